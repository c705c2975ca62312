/*
 * Shows the player's name, level, XP and medals, and lets the name be edited with on-screen keys.
 * A key passes its character to the editor, where both typing and deleting go through
 * SetDisplayName, which tidies, capitalises and checks the whole name before Commit hands it to
 * the account. The profile lists its medals on opening, logs in if need be, and then announces the
 * figures together. After that it compares the XP on each frame, to catch a change that comes
 * later.
 */
#include "game/screens/menu/Profile.h"

#include "engine/core/Text.h"
#include "engine/render/assets/Texture.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/online/AuthenticationManager.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/XpManager.h"
#include "game/screens/menu/Leaderboard.h"

namespace Zelkova {

using namespace engine;

namespace {

std::string SanitizeDisplayName(std::string name) {
    // One pass is not enough for a long run: four spaces become two, and the next pass makes them
    // one.
    while (Text::Contains(name, "  ")) {
        name = Text::Replace(name, "  ", " ");
    }
    // Line breaks and tabs are removed without leaving a space, so a tab between two letters joins
    // them.
    std::erase_if(name, [](char c) { return c == '\n' || c == '\t'; });
    return name;
}

std::string ProperCaseDisplayName(std::string_view name) {
    std::string result;
    bool startsWord = true;
    // Goes by code point, not by byte, so that a letter of several bytes is raised as a whole.
    for (const char32_t character : Text::Decode(name)) {
        const std::string letter = Text::Encode({&character, 1});
        result += startsWord ? Text::ToUpper(letter) : letter;
        // A character that trims to nothing is white space, so the next one starts a word. Other
        // letters keep their case: "john mcKAY" becomes "John McKAY".
        startsWord = Text::Trim(letter).empty();
    }
    return result;
}

} // namespace

void CharClickBinding::Describe(TypeBuilder<CharClickBinding>& type) {
    // The key's character can be given as text or as a code point, and both end up in _character.
    type.Extends<ClickBinding>()
        .Shorthand("_character", &CharClickBinding::ReadCharacter)
        .Setting("_codePoint", &CharClickBinding::_character);
}

void CharClickBinding::ReadCharacter(const Json& json) {
    // Checked first, since front() below needs at least one character.
    if (Text::Length(json.AsText()) != 1) json.Fail("expected one character");
    _character = Text::Decode(json.AsText()).front();
}

void ChangeDisplayNameViewModel::Describe(TypeBuilder<ChangeDisplayNameViewModel>& type) {
    using Editor = ChangeDisplayNameViewModel;
    type.Extends<MenuScreen>()
        .Property("DisplayName", &Editor::DisplayName, &Editor::SetDisplayName)
        .Property("ValidationError", &Editor::_validationError)
        .Method("AppendCharacter", &Editor::AppendCharacter)
        .Method("Backspace", &Editor::Backspace)
        .Method("Commit", &Editor::Commit);
}

void ChangeDisplayNameViewModel::SetDisplayName(const std::string& name) {
    Announce("DisplayName", _displayName, ProperCaseDisplayName(SanitizeDisplayName(name)));
    // The check is made on the tidied name just stored, not on the raw input, so the error fits
    // what the player sees.
    Announce("ValidationError", _validationError,
             AuthenticationManager::GetDisplayNameErrors(_displayName));
}

void ChangeDisplayNameViewModel::AppendCharacter(char32_t character) {
    SetDisplayName(_displayName + Text::Encode({&character, 1}));
}

void ChangeDisplayNameViewModel::Backspace() {
    // Counts characters rather than bytes, so a letter of several bytes goes in one press. An
    // empty name is left alone, as its length less one would be no valid count.
    if (!_displayName.empty())
        SetDisplayName(Text::Left(_displayName, Text::Length(_displayName) - 1));
}

void ChangeDisplayNameViewModel::Commit() {
    AuthenticationManager::SetDisplayName(_displayName);
    Dismiss();
}

void ChangeDisplayNameViewModel::OnWillTransitionIn() {
    MenuScreen::OnWillTransitionIn();
    // The account's name is taken as it is, without tidying, and any error from an earlier visit
    // is cleared. Checking begins with the first edit.
    Announce("DisplayName", _displayName, AuthenticationManager::DisplayName());
    Announce("ValidationError", _validationError, std::nullopt);
}

void ProfileAwardViewModel::Describe(TypeBuilder<ProfileAwardViewModel>& type) {
    type.Extends<ViewModel>()
        .Property("Icon", &ProfileAwardViewModel::Icon)
        .Property("Name", &ProfileAwardViewModel::Name)
        .Property("Description", &ProfileAwardViewModel::Description)
        .Property("Quantity", &ProfileAwardViewModel::Quantity);
}

void ProfileAwardViewModel::SetData(const Value& data) {
    ViewModel::SetData(data);
    const auto* const medal = data.AsObject<OwnedMedal>();
    // Data that is not a medal gives an empty one, for which the getters return blank values.
    _medal = medal ? *medal : OwnedMedal();
}

void ProfileViewModel::Describe(TypeBuilder<ProfileViewModel>& type) {
    using Screen = ProfileViewModel;
    type.Extends<MenuScreen>()
        .Setting("_medals", &Screen::_medals)
        .Setting("_changeNameViewModel", &Screen::_changeNameViewModel)
        .Property("AwardsEarned", &Screen::_ownedMedals)
        .Property("DisplayName", &Screen::DisplayName)
        .Property("DevicePlayerLevel", &Screen::DevicePlayerLevel, &Screen::IgnoreValue)
        .Property("PreviousLevelXp", &Screen::PreviousLevelXp, &Screen::IgnoreValue)
        .Property("NextLevelXp", &Screen::NextLevelXp, &Screen::IgnoreValue)
        .Property("DevicePlayerXp", &Screen::DevicePlayerXp, &Screen::IgnoreValue)
        .Property("LevelBadgeImage", &Screen::LevelBadgeImage)
        .Method("ChangeDisplayName", &Screen::ChangeDisplayName);
}

std::string ProfileViewModel::DisplayName() const {
    return AuthenticationManager::IsLoggedIn() ? AuthenticationManager::DisplayName()
                                               : "Logging in...";
}

int ProfileViewModel::DevicePlayerLevel() const {
    return _xpManager ? _xpManager->DevicePlayerLevel() : 0;
}

int ProfileViewModel::DevicePlayerXp() const {
    return _xpManager ? _xpManager->DevicePlayerXp() : 0;
}

int ProfileViewModel::PreviousLevelXp() const {
    return _xpManager ? XpManager::GetXpForLevel(DevicePlayerLevel()) : 0;
}

int ProfileViewModel::NextLevelXp() const {
    // The gauge runs from the XP of the present level to that of the next, so at level 4 from
    // level 4's to level 5's. Without a manager the bounds are 0 and 1, which keeps the range from
    // being empty.
    return _xpManager ? XpManager::GetXpForLevel(DevicePlayerLevel() + 1) : 1;
}

std::shared_ptr<Texture> ProfileViewModel::LevelBadgeImage() const {
    return LevelBadgeManager::GetBadgeForLevel(DevicePlayerLevel());
}

void ProfileViewModel::OnWillTransitionIn() {
    MenuScreen::OnWillTransitionIn();
    // ListMedals appends, so it must not run again over a filled list. A player without medals is
    // looked up anew at each opening.
    if (_ownedMedals.empty()) ListMedals();
    auto* const account = Services::Find<AuthenticationManager>();
    // With no account service, or when already logged in, there is nothing to wait for.
    if (!account || AuthenticationManager::IsLoggedIn()) return AnnounceStanding();
    // The figures are announced whatever the login reports. The callback is tied to this screen,
    // so it does not outlive it.
    account->Login(TiedTo(this, [this](bool) { AnnounceStanding(); }));
}

void ProfileViewModel::OnFirstFrame() {
    MenuScreen::OnFirstFrame();
    // Until this lookup, or if it finds nothing, the getters report level 0 and XP 0.
    _xpManager = Services::Find<XpManager>();
    Object().SetActive(false);
}

// _announcedXp is empty until the first announcement, so nothing is compared before then.
// AnnounceStanding stores the new figure, so one change is announced once.
void ProfileViewModel::OnFrame() {
    // XP restored from the account arrives some time after the login that asked for it.
    if (_announcedXp && *_announcedXp != DevicePlayerXp()) AnnounceStanding();
}

void ProfileViewModel::ListMedals() {
    const auto* const inventory = Services::Find<Inventory>();
    for (const MedalPtr& medal : _medals) {
        // Without an inventory each medal counts as not owned, and the list stays empty.
        const int quantity = inventory ? inventory->GetQuantityOwned(medal->medalName) : 0;
        if (quantity > 0) _ownedMedals.push_back(std::make_shared<OwnedMedal>(medal, quantity));
    }
    RaisePropertyChanged("AwardsEarned");
}

void ProfileViewModel::AnnounceStanding() {
    // Recorded along with the announcement, as the figure that OnFrame compares against.
    _announcedXp = DevicePlayerXp();
    // These must match the property names in Describe. The medals are left out because ListMedals
    // announces them itself.
    for (const char* name : {"DisplayName", "DevicePlayerLevel", "PreviousLevelXp", "NextLevelXp",
                             "DevicePlayerXp", "LevelBadgeImage"}) {
        RaisePropertyChanged(name);
    }
}

} // namespace Zelkova
