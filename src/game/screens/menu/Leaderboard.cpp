/*
 * Loads the scores of one scenario and shows them as two blocks of rows, either as a menu screen
 * or inside the panel that follows a solo battle. OnWillTransitionIn starts a load: it logs in,
 * asks for the top three, and lets that reply decide whether the second block holds the player's
 * neighbours or the next three. The callbacks of a load are tied to its Load object, so replacing
 * or resetting _load cuts off replies still on their way. Row pictures come from the badge
 * service, by the level that the entry's XP amounts to.
 */
#include "game/screens/menu/Leaderboard.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Texture.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/online/AuthenticationManager.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/XpManager.h"
#include "game/shell/Messages.h"
#include "game/shell/display/CanvasTuner.h"

namespace Zelkova {

using namespace engine;

namespace {

// Both blocks have this many rows. It is also the number of leaders that RequestRunnersUp skips.
constexpr int RowsPerBlock = 3;
constexpr float HostDistance = 8.0f;

constexpr std::string_view NoScoresKept = "Custom battles keep no scores.";
constexpr std::string_view NoScoresYet = "Nobody has a score here yet.";
constexpr std::string_view NoScoresFetched = "The scores could not be fetched.";

} // namespace

void LevelBadgeManager::Describe(TypeBuilder<LevelBadgeManager>& type) {
    type.Setting("_badges", &LevelBadgeManager::_badges);
}

std::shared_ptr<Texture> LevelBadgeManager::GetBadgeForLevel(int level) {
    const auto* const manager = Services::Find<LevelBadgeManager>();
    // The empty case has to leave first: with no badges the upper bound below would be -1, under
    // the lower bound of 0, which std::clamp does not allow.
    if (!manager || manager->_badges.empty()) return nullptr;
    // With five badges, level 9 gives index 4 and level -1 gives index 0.
    return manager->_badges[std::clamp(level, 0, static_cast<int>(manager->_badges.size()) - 1)];
}

void LevelBadgeManager::OnCreated() {
    Services::Register(this);
}

void LeaderboardEntryViewModel::Describe(TypeBuilder<LeaderboardEntryViewModel>& type) {
    using Row = LeaderboardEntryViewModel;
    type.Extends<ViewModel>()
        .Setting("_defaultFrameColor", &Row::_defaultFrameColor)
        .Setting("_meFrameColor", &Row::_meFrameColor)
        .Property("PlayerName", &Row::PlayerName)
        .Property("Score", &Row::Score)
        .Property("Rank", &Row::Rank)
        .Property("IsFriend", &Row::IsFriend)
        .Property("Picture", &Row::Picture)
        .Property("FrameColor", &Row::FrameColor)
        .Property("IsFirst", &Row::IsFirst)
        .Property("IsSecond", &Row::IsSecond)
        .Property("IsThird", &Row::IsThird)
        .Property("IsAboveThird", &Row::IsAboveThird);
}

void LeaderboardEntryViewModel::SetData(const Value& data) {
    ViewModel::SetData(data);
    const auto* const entry = data.AsObject<LeaderboardEntry>();
    // Falls back to a default entry, so a row that is given other data does not keep the previous
    // player's values.
    _entry = entry ? *entry : LeaderboardEntry();
    RaiseAllPropertiesChanged();
}

std::shared_ptr<Texture> LeaderboardEntryViewModel::Picture() const {
    // Rank 0 counts as a blank row. Without this test its XP would still be turned into a level
    // and a badge looked up.
    if (Rank() == 0) return nullptr;
    return LevelBadgeManager::GetBadgeForLevel(XpManager::GetLevelForXp(_entry.TotalXp));
}

void LeaderboardViewModel::Describe(TypeBuilder<LeaderboardViewModel>& type) {
    using Screen = LeaderboardViewModel;
    type.Extends<MenuScreen>()
        .Setting("_startInactive", &Screen::_startInactive)
        .Property("LeaderboardScenario", &Screen::_leaderboardScenario,
                  &Screen::SetLeaderboardScenario)
        .Property("Title", &Screen::_title)
        .Property("IsLoading", &Screen::_isLoading)
        .Property("EmptyReason", &Screen::_emptyReason)
        .Property("TopThreeEntries", &Screen::_topThree)
        .Property("AroundMeEntries", &Screen::_aroundMe);
}

void LeaderboardViewModel::OnWillTransitionIn() {
    MenuScreen::OnWillTransitionIn();
    const auto* const match = Services::Find<ScenarioState>();
    // A scenario that was set explicitly wins over the one being played. With neither, this stays
    // null.
    const ScenarioPtr scenario =
        _leaderboardScenario || !match ? _leaderboardScenario : match->CurrentScenario();
    auto* const account = Services::Find<AuthenticationManager>();
    if (!scenario) {
        // A battle of one's own making has no board of its own, and the board says so.
        Announce("Title", _title, "Leaderboard");
        Announce("EmptyReason", _emptyReason, std::string(NoScoresKept));
    }
    if (!scenario || !account) return;

    Log::Info("Loading leaderboard entries...");
    // Destroys the previous Load, if any, and so drops its callbacks. This must come before Login,
    // whose callback is tied to the new object.
    _load = std::make_unique<Load>();
    _load->scenario = scenario;
    Announce("Title", _title, "Loading Leaderboard...");
    Announce("IsLoading", _isLoading, true);
    // Both blocks are emptied at once, so that the rows of an earlier scenario do not stand under
    // the new title while the replies are awaited.
    Announce("TopThreeEntries", _topThree, {});
    Announce("AroundMeEntries", _aroundMe, {});
    // The login's result is ignored: the scores are requested whatever it reports.
    account->Login(TiedTo(_load.get(), [this](bool) { RequestTopThree(); }));
}

void LeaderboardViewModel::OnFirstFrame() {
    MenuScreen::OnFirstFrame();
    CanvasTuner::TuneCanvas(GetCanvas());
    Services::Register(this);
    if (_startInactive) Object().SetActive(false);
}

void LeaderboardViewModel::OnDestroyed() {
    // Released before the base class finishes, so that a late reply cannot reach a destroyed
    // screen.
    _load.reset();
    MenuScreen::OnDestroyed();
}

void LeaderboardViewModel::RequestTopThree() {
    const auto handle = [this](const Reply& reply) { HandleTopThree(reply); };
    // _load is not checked here or in the later steps, because they run from callbacks tied to it.
    AuthenticationManager::GetLeaderboardTopEntries(*_load->scenario, RowsPerBlock,
                                                    TiedTo(_load.get(), handle));
}

void LeaderboardViewModel::HandleTopThree(const Reply& reply) {
    // A reply without a value is a failed fetch, while an empty list means that nobody has a
    // score. The reason is set even when rows arrive, since it only matters to an empty board.
    Announce("EmptyReason", _emptyReason, std::string(reply ? NoScoresYet : NoScoresFetched));
    if (reply) {
        Announce("TopThreeEntries", _topThree, *reply);
        // A player among the top three would appear again among the neighbours, so the second
        // block then carries on from the fourth entry instead.
        if (std::ranges::any_of(_topThree, &LeaderboardEntry::IsMe)) {
            RequestRunnersUp();
        } else {
            RequestAroundMe();
        }
    }
    // Loading ends with the first block. The second fills in when its own reply comes, and after a
    // failed first reply it is not requested at all.
    Announce("IsLoading", _isLoading, false);
    Announce("Title", _title, _load->scenario->title + " Leaders");
}

void LeaderboardViewModel::RequestAroundMe() {
    const auto handle = [this](const Reply& reply) {
        // A failed or empty reply about the neighbours falls back to the next three, so the second
        // block still gets a chance to fill.
        if (!reply || reply->empty()) return RequestRunnersUp();
        Announce("AroundMeEntries", _aroundMe, *reply);
    };
    AuthenticationManager::GetLeaderboardAroundMeEntries(*_load->scenario, RowsPerBlock,
                                                         TiedTo(_load.get(), handle));
}

void LeaderboardViewModel::RequestRunnersUp() {
    const auto handle = [this](const Reply& reply) {
        if (!reply) return;
        // The bounded step stops at the end of a short list: five entries leave two rows for this
        // block, and two entries leave none.
        const auto fourth = std::ranges::next(reply->begin(), RowsPerBlock, reply->end());
        Announce("AroundMeEntries", _aroundMe, LeaderboardEntries(fourth, reply->end()));
    };
    AuthenticationManager::GetLeaderboardTopEntries(*_load->scenario, 2 * RowsPerBlock,
                                                    TiedTo(_load.get(), handle));
}

void ScenarioLeaderboardViewModel::Describe(TypeBuilder<ScenarioLeaderboardViewModel>& type) {
    type.Extends<ViewModel>().Method("Quit", &ScenarioLeaderboardViewModel::Quit);
}

void ScenarioLeaderboardViewModel::Quit() {
    TransitionOut();
    ReturnToBase();
}

void ScenarioLeaderboardViewModel::OnFirstFrame() {
    ClosingPanel::OnFirstFrame();
    Messages::Subscribe<ShowScenarioLeaderboardMessage>(this, &ScenarioLeaderboardViewModel::Show);
    Hide();
}

void ScenarioLeaderboardViewModel::OnFrame() {
    if (_rig) Follow(*_rig);
}

void ScenarioLeaderboardViewModel::Show() {
    // The parent of the main camera is what the panel is placed by and follows. Without a camera
    // the panel still opens, but is not placed, and OnFrame leaves it alone.
    _rig = Camera::Main() ? Camera::Main()->Object().Parent() : nullptr;
    if (_rig) OpenAndGather(*_rig, OffsetOfOpeningPanel(*_rig, _rig->Forward(), HostDistance));
    RaiseAllPropertiesChanged();
    Transition();

    auto* const leaderboard = FindBelow<LeaderboardViewModel>(Inactive::Include);
    if (!leaderboard) return;
    // The board may have switched itself off in its first frame, which is why the search includes
    // inactive objects. OnWillTransitionIn is called by hand because it is what starts the load.
    leaderboard->Object().SetActive(true);
    leaderboard->OnWillTransitionIn();
}

} // namespace Zelkova
