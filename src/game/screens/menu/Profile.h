#pragma once

#include "game/scenario/Medal.h"
#include "game/screens/menu/MenuScreen.h"
#include "game/velagui/bindings/PointerBindings.h"

namespace Zelkova {

/// A key of an on-screen keyboard: it passes its character to its command.
class CharClickBinding : public ClickBinding {
public:
    static void Describe(engine::TypeBuilder<CharClickBinding>& type);

private:
    void ReadCharacter(const engine::Json& json);
    void Invoke(const engine::Value&) override { ClickBinding::Invoke(_character); }

    char32_t _character = U' ';
};

/// Edits the display name, tidying and checking it at every key.
class ChangeDisplayNameViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<ChangeDisplayNameViewModel>& type);

    const std::string& DisplayName() const { return _displayName; }
    void SetDisplayName(const std::string& name);
    void AppendCharacter(char32_t character);
    void Backspace();
    /// Closes either way; the account ignores a name with errors.
    void Commit();

    void OnWillTransitionIn() override;

private:
    std::string _displayName;
    std::optional<std::string> _validationError;
};

/// A row of the profile's medals.
class ProfileAwardViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<ProfileAwardViewModel>& type);

    void SetData(const engine::Value& data) override;

    std::shared_ptr<engine::Texture> Icon() const {
        return _medal.Medal ? _medal.Medal->icon : nullptr;
    }
    std::string Name() const { return _medal.Medal ? _medal.Medal->medalName : ""; }
    std::string Description() const { return _medal.Medal ? _medal.Medal->medalDescription : ""; }
    int Quantity() const { return _medal.Quantity; }

private:
    OwnedMedal _medal;
};

/// The player's name, level, XP and medals.
class ProfileViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<ProfileViewModel>& type);

    std::string DisplayName() const;
    int DevicePlayerLevel() const;
    int DevicePlayerXp() const;
    /// The bounds of the present level.
    int PreviousLevelXp() const;
    int NextLevelXp() const;
    std::shared_ptr<engine::Texture> LevelBadgeImage() const;
    void ChangeDisplayName() { Open(_changeNameViewModel); }

    void OnWillTransitionIn() override;

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void ListMedals();
    void AnnounceStanding();
    /// The gauge is a slider, which sends back what it was given.
    void IgnoreValue(int) {}

    /// All that can be shown, in order.
    std::vector<MedalPtr> _medals;
    /// The name editor, or a login screen that stands in front of it.
    engine::Ref<MenuScreen> _changeNameViewModel;

    engine::Ref<class XpManager> _xpManager;
    std::vector<std::shared_ptr<OwnedMedal>> _ownedMedals;
    std::optional<int> _announcedXp;
};

} // namespace Zelkova
