/*
 * Opens a menu of the player's comrades and turns a press into an order that is spoken first and
 * carried out afterwards. Present picks whom to address, and Address stores the choice, restarts
 * the timeout and refreshes the bindings. Issue queues the call signs and the word for the order,
 * then starts a routine that waits for silence and calls Apply, which gives the order to the units
 * selected at that time. Slots are numbered from 1, while _availableUnits is indexed from 0.
 */
#include "game/screens/battle/UnitOrdersViewModel.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/render/assets/Texture.h"
#include "engine/scene/Time.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/units/UnitManifest.h"
#include "game/input/PickForOrderMessage.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/platoon/PlatoonUnit.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/velagui/VelaApplication.h"

#include <fmt/core.h>

namespace Zelkova {

using namespace engine;

namespace {

constexpr float MenuDistance = 16.0f;
constexpr float DeactivateSeconds = 6.0f;
constexpr float ReactionSeconds = 0.7f;
constexpr float VoiceVolume = 0.75f;

// Reads the unit without a test for null, unlike IsVehicle. OrderableUnit tests first, and
// SelectedUnits leaves nulls out.
bool IsInfantry(const Unit* unit) {
    return unit->Classification() == TargetClassification::Infantry;
}

bool IsVehicle(const Unit* unit) {
    return unit && IsVehicleClass(unit->Classification());
}

/// Who takes the orders meant for `unit`: a soldier's are given to his squad's leader.
Unit* OrderableUnit(Unit* unit) {
    const UnitGroup* const squad =
        unit && IsInfantry(unit) ? unit->FindAbove<UnitGroup>() : nullptr;
    // Vehicles, soldiers with no UnitGroup above them and null all come back unchanged.
    return squad ? squad->Leader() : unit;
}

bool LeadsMobileInfantry(Unit* unit) {
    // This last test keeps a squad from being listed once for each soldier: only its leader is his
    // own orderable unit. A soldier without a squad passes too.
    return IsInfantry(unit) && !unit->IsFortified() && unit->Find<NavigationAgent>() &&
           OrderableUnit(unit) == unit;
}

/// The rest of the player's side.
std::vector<Unit*> Comrades() {
    Unit* const player = Unit::DevicePlayerUnit();
    const auto* const manifest = Services::Find<UnitManifest>();
    if (!player || !manifest) return {};
    // The list is a local one, so taking the player out does not change what the manifest holds.
    std::vector<Unit*> units = manifest->GetUnits(player->ForceIndex());
    std::erase(units, player);
    return units;
}

} // namespace

const ClipPtr& OrderVoice::WordFor(Order order) const {
    // Formation orders are sorted out first. Of the rest only HoldPosition has a word of its own,
    // and others, such as MoveTo, share moveOutClip.
    if (OrderExtensions::IsFormationOrder(order)) return fallInClip;
    return order == Order::HoldPosition ? holdClip : moveOutClip;
}

// A false is ignored, because a slot loses its selection when Address moves to another unit.
// Switching a toggle off does not clear the choice.
template <int Slot>
void UnitOrdersViewModel::SetUnitSelected(bool isSelected) {
    if (isSelected) SelectUnit(Slot);
}

/// Describes the clips of one language, whose settings end in `suffix`.
void UnitOrdersViewModel::DescribeVoice(TypeBuilder<UnitOrdersViewModel>& type,
                                        OrderVoice UnitOrdersViewModel::*voice,
                                        std::string_view suffix) {
    using Self = UnitOrdersViewModel;
    // Both member pointers are captured by value, so the accessor does not depend on the locals of
    // this function.
    const auto clip = [voice](ClipPtr OrderVoice::*field) {
        return [voice, field](Self& menu) -> ClipPtr& { return (menu.*voice).*field; };
    };
    // Slot 1 with the suffix "German" gives the setting unit1ClipGerman, which refers to
    // unitClips[0].
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 1);
        type.Setting(
            fmt::format("unit{}Clip{}", slot, suffix).c_str(),
            [voice, index](Self& menu) -> ClipPtr& { return (menu.*voice).unitClips[index]; });
    }
    type.Setting(fmt::format("moveOutClip{}", suffix).c_str(), clip(&OrderVoice::moveOutClip))
        .Setting(fmt::format("holdClip{}", suffix).c_str(), clip(&OrderVoice::holdClip))
        .Setting(fmt::format("fallInClip{}", suffix).c_str(), clip(&OrderVoice::fallInClip))
        .Setting(fmt::format("acknowledgeClips{}", suffix).c_str(),
                 [voice](Self& menu) -> std::vector<ClipPtr>& {
                     return (menu.*voice).acknowledgeClips;
                 });
}

/// Describes this slot and all that follow it.
template <int Slot>
void UnitOrdersViewModel::DescribeSlot(TypeBuilder<UnitOrdersViewModel>& type) {
    using Self = UnitOrdersViewModel;
    // The slot is a template argument because the setter is a member function that takes only the
    // new value. Each slot therefore needs a setter of its own.
    type.Property(fmt::format("HasUnit{}", Slot).c_str(),
                  [](const Self& menu) { return menu.HasUnit(Slot); })
        .Property(fmt::format("Unit{}Icon", Slot).c_str(),
                  [](const Self& menu) { return menu.IconOf(Slot); })
        .Property(fmt::format("Unit{}Clip", Slot).c_str(),
                  [](const Self& menu) { return menu.Voice().CallSign(Slot); })
        .Property(
            fmt::format("IsUnit{}Selected", Slot).c_str(),
            [](const Self& menu) { return menu.IsUnitSelected(Slot); },
            &Self::SetUnitSelected<Slot>);
    // The test has to be made at compile time. With a plain if, the compiler would go on
    // instantiating slots past the last one.
    if constexpr (Slot < SlotCount) DescribeSlot<Slot + 1>(type);
}

void UnitOrdersViewModel::Describe(TypeBuilder<UnitOrdersViewModel>& type) {
    using Self = UnitOrdersViewModel;
    DescribeVoice(type.Extends<ViewModel>(), &Self::_voice, "");
    DescribeVoice(type, &Self::_voiceGerman, "German");
    type.Property("HasFourOrMoreUnits", &Self::HasFourOrMoreUnits)
        .Property("AreAllUnitsSelected", &Self::AreAllUnitsSelected, &Self::SetAllUnitsSelected)
        .Property("CanIssueFormationOrder", &Self::CanIssueFormationOrder)
        .Property("SelectedUnits", &Self::SelectedUnits)
        .Property("MoveOutClip", [](const Self& menu) { return menu.Voice().moveOutClip; })
        .Property("HoldClip", [](const Self& menu) { return menu.Voice().holdClip; })
        .Property("FallInClip", [](const Self& menu) { return menu.Voice().fallInClip; })
        .Method("Attack", &Self::Attack)
        .Method("Hold", &Self::Hold)
        .Method("MoveTo", &Self::MoveTo)
        .Method("SetVeeFormation", &Self::SetVeeFormation)
        .Method("SetLineFormation", &Self::SetLineFormation)
        .Method("SetColumnFormation", &Self::SetColumnFormation)
        .Method("Dismiss", &Self::Dismiss);
    DescribeSlot<1>(type);
}

// Accepts null, which opens the menu with no single unit chosen and places it straight ahead. It
// does nothing without a main camera or while a closing panel is up.
void UnitOrdersViewModel::Present(Unit* selectedUnit) {
    const SceneObject* const camera = MainCameraObject();
    if (!camera || ClosingPanel::IsAnyUp()) return;
    MakeWayForCalledPanel(*this);
    // The exchange returns the old value of the flag, so the units are listed at the first
    // successful opening and not again.
    if (!std::exchange(_hasListedUnits, true)) ListUnits();

    // Has to precede the placing, since the offset below points towards the _selectedUnit that
    // this sets.
    Address(OrderableUnit(selectedUnit));
    _hasDeactivated = false;
    _cameraOffset = MenuDistance * (_selectedUnit ? DirectionTo(*camera, _selectedUnit->Object())
                                                  : FlatForward(*camera));
    PlacePanel(Object(), *camera, _cameraOffset);
    Transition();
}

bool UnitOrdersViewModel::IsUnitSelected(int slot) const {
    // The first test matters: UnitIn gives null for an empty slot, and without a selection two
    // nulls would count as a match.
    return _selectedUnit && UnitIn(slot) == _selectedUnit;
}

void UnitOrdersViewModel::SelectUnit(int slot) {
    // An empty slot, or one whose unit is gone, leaves the selection and the timeout as they were.
    if (UnitIn(slot)) Address(UnitIn(slot));
}

bool UnitOrdersViewModel::CanIssueFormationOrder() const {
    // Also true when nothing is selected, since none_of holds for an empty list.
    return std::ranges::none_of(SelectedUnits(), IsInfantry);
}

// Addressing all yields the listed units that IsVehicle accepts. A single unit is found through
// its slot, so one that is not in the list yields an empty result.
std::vector<Unit*> UnitOrdersViewModel::SelectedUnits() const {
    std::vector<Unit*> units;
    if (AreAllUnitsSelected()) {
        std::ranges::copy_if(Existing(_availableUnits), std::back_inserter(units), IsVehicle);
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // The leader is looked up again here, so if a listed soldier no longer leads his squad,
        // the order goes to the one who does.
        Unit* const unit = IsUnitSelected(slot) ? OrderableUnit(UnitIn(slot)) : nullptr;
        if (unit) units.push_back(unit);
    }
    return units;
}

void UnitOrdersViewModel::MoveTo() {
    // The order needs a point, so nothing is issued yet. The menu leaves at once, and the handler
    // issues the order when it is called with a point.
    Messages::Raise(PickForOrderMessage{
        .IsActive = true,
        .PickHandler = TiedTo(this, [this](Vec3 point) { Issue(Order::MoveTo, point); }),
        .Order = Order::MoveTo});
    Dismiss();
}

void UnitOrdersViewModel::OnFirstFrame() {
    PressablePanel::OnFirstFrame();
    Services::Register(this);
    // The source sits on an object of its own, apart from the menu's, because the words go on
    // after the menu has left.
    _voiceCommandsAudioSource = &SceneObject::Create("UnitOrdersAudio").Add<AudioSource>();
    _voiceCommandsAudioSource->SetVolume(VoiceVolume);
    _voiceCommandsAudioSource->SetSpatial(false);
    _voiceCommandsAudioSource->SetVoice(true);
    Messages::Subscribe<SelectedMessage>(this, &UnitOrdersViewModel::HandleSelected);
    Hide();
}

void UnitOrdersViewModel::OnFrame() {
    // Keeps the timeout from calling TransitionOut in each later frame. Present clears the flag,
    // and Address puts the clock back to 6 seconds, so choosing another slot also keeps the menu
    // open longer.
    if (_hasDeactivated) return;
    _activeTimeRemaining -= Time::Delta();
    if (_activeTimeRemaining > 0.0f) return;
    _hasDeactivated = true;
    TransitionOut();
}

void UnitOrdersViewModel::OnLateFrame() {
    PressablePanel::OnLateFrame();
    const SceneObject* const camera = MainCameraObject();
    if (camera && !IsZero(_cameraOffset)) PlacePanel(Object(), *camera, _cameraOffset);
}

void UnitOrdersViewModel::HandleSelected(const SelectedMessage& message) {
    if (message.Disposition != OverObjectDisposition::Friendly || !message.SelectedObject) return;
    // The selected object can be a part of a unit, so the unit is searched for upwards from it.
    if (Unit* const unit = message.SelectedObject->FindAbove<Unit>()) Present(unit);
}

// Tanks take the first slots and infantry leaders follow. With two tanks and one leader, the
// leader is in slot 3. It appends without clearing, so a second call would list the units twice;
// the flag in Present prevents that.
void UnitOrdersViewModel::ListUnits() {
    const std::vector<Unit*> comrades = Comrades();
    for (Unit* const unit : comrades) {
        if (unit->Classification() == TargetClassification::Tank)
            _availableUnits.emplace_back(unit);
    }
    std::ranges::copy_if(comrades, std::back_inserter(_availableUnits), LeadsMobileInfantry);
    RaisePropertyChanged("HasFourOrMoreUnits");
}

void UnitOrdersViewModel::Address(Unit* unit) {
    _selectedUnit = unit;
    // Kept apart from _selectedUnit, which can turn null when the unit is destroyed. The flag
    // still tells that one unit had been chosen.
    _isOneUnitSelected = unit != nullptr;
    _activeTimeRemaining = DeactivateSeconds;
    // The icons, the selection of each slot and the formation orders on offer all hang on the
    // choice or the list, so everything is announced together.
    RaiseAllPropertiesChanged();
}

Unit* UnitOrdersViewModel::UnitIn(int slot) const {
    // Slot 1 reads element 0. The reference may be null even for a filled slot, so callers have to
    // test the result.
    return HasUnit(slot) ? _availableUnits[static_cast<std::size_t>(slot - 1)].Get() : nullptr;
}

std::shared_ptr<Texture> UnitOrdersViewModel::IconOf(int slot) const {
    const Unit* const unit = UnitIn(slot);
    // Null is passed along at each step, so an empty slot, a lost unit and a unit without a
    // definition all give no icon.
    const PlatoonUnitPtr definition = unit ? unit->PlatoonUnitDefinition() : nullptr;
    return definition ? definition->ThumbnailImage() : nullptr;
}

const OrderVoice& UnitOrdersViewModel::Voice() const {
    // Both conditions are needed. In a solo game the first voice is used whatever the stored force
    // index is.
    const bool isGerman =
        ScenarioState::GetGameMode() != GameMode::Solo && MultiplayerPreferences::ForceIndex() != 0;
    return isGerman ? _voiceGerman : _voice;
}

void UnitOrdersViewModel::Command(Order order) {
    Issue(order, std::nullopt);
    Dismiss();
}

void UnitOrdersViewModel::Issue(Order order, std::optional<Vec3> point) {
    AnnounceOrder(order);
    // The menu has left long before the words are out.
    VelaApplication::Instance().StartApplicationRoutine(ApplyAfterSpeech(order, point));
}

void UnitOrdersViewModel::AnnounceOrder(Order order) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const bool isAddressed = AreAllUnitsSelected() ? HasUnit(slot) : IsUnitSelected(slot);
        // Units that cannot join a formation are not called. With tanks in slots 1 and 2 and
        // infantry in 3, a formation order to all speaks call signs 1 and 2 and then fallInClip.
        const bool canObey = !OrderExtensions::IsFormationOrder(order) || IsVehicle(UnitIn(slot));
        if (isAddressed && canObey) Speak(Voice().CallSign(slot));
    }
    Speak(Voice().WordFor(order));
}

Routine UnitOrdersViewModel::ApplyAfterSpeech(Order order, std::optional<Vec3> point) {
    // Both references are taken before the first wait, because the menu or the source can be
    // destroyed while the words play. If the source is gone the wait ends, and if the menu is gone
    // the order lapses.
    const Ref self(this);
    const Ref<AudioSource> radio = _voiceCommandsAudioSource;
    co_await While([&] { return radio && radio->IsPlaying(); });
    co_await Seconds(ReactionSeconds);
    if (self) Apply(order, point);
}

void UnitOrdersViewModel::Apply(Order order, std::optional<Vec3> point) {
    const std::vector<Unit*> units = SelectedUnits();
    Unit* const player = Unit::DevicePlayerUnit();
    // The player's formation is replaced by the addressed units, before any of them gets the
    // order.
    if (player && OrderExtensions::IsFormationOrder(order)) player->SetFormationMembers(units);

    // No clip has the index -1, so the first unit may answer with any of them.
    int acknowledgement = -1;
    for (Unit* const unit : units) {
        acknowledgement = Acknowledge(acknowledgement);
        unit->SetCurrentOrder(order);
        // Orders without a point, such as those from Command, do not touch the target position
        // here.
        if (point) unit->SetCurrentOrderTargetPos(*point);
    }
}

// Queues a random answer that differs from the previous one and returns its index for the next
// call. With no clips it says nothing and hands the previous index back.
int UnitOrdersViewModel::Acknowledge(int previous) {
    const std::vector<ClipPtr>& clips = Voice().acknowledgeClips;
    const int count = static_cast<int>(clips.size());
    if (count == 0) return previous;

    RandomSource& random = SoundRandom();
    int index = random.Range(0, count);
    // Draws again until the clip is a new one. The test of count is needed because a single clip
    // would repeat itself for ever.
    while (count > 1 && index == previous) {
        index = random.Range(0, count);
    }
    Speak(clips[static_cast<std::size_t>(index)]);
    return index;
}

void UnitOrdersViewModel::Speak(const ClipPtr& clip) {
    auto* const audio = Services::Find<AudioUtils>();
    // Clips are queued, so call signs, the word for the order and the answers follow one another.
    // A clip that is not set is skipped, and the order still goes through.
    if (audio && clip) audio->EnqueueClips(_voiceCommandsAudioSource, {clip});
}

void OnboardCommandsViewModel::Describe(TypeBuilder<OnboardCommandsViewModel>& type) {
    type.Extends<ViewModel>().Method("OpenOrdersView", &OnboardCommandsViewModel::OpenOrdersView);
}

void OnboardCommandsViewModel::OpenOrdersView() {
    if (auto* const orders = Services::Find<UnitOrdersViewModel>()) orders->Present(nullptr);
}

void OnboardCommandsViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    StartRoutine(HideIfAlone());
}

Routine OnboardCommandsViewModel::HideIfAlone() {
    // Waiting a frame lets units that enter the manifest during the first one be counted.
    co_await NextFrame();
    // Comrades is also empty when there is no player unit or no manifest, and the panel hides then
    // too.
    if (Comrades().empty()) Hide();
}

} // namespace Zelkova
