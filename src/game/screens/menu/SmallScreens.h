#pragma once

#include "game/screens/menu/MenuScreen.h"

namespace Zelkova {

/// Five votes, each reported once a device.
class FeedbackViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<FeedbackViewModel>& type);

    void VoteMoreScenarios() { Vote("VoteMoreScenarios"); }
    void VoteMultiplayer() { Vote("VoteMultiplayer"); }
    void VoteTooHard() { Vote("VoteTooHard"); }
    void VoteControls() { Vote("VoteControls"); }
    void VoteBugs() { Vote("VoteBugs"); }

    void OnWillTransitionIn() override;

private:
    void OnFirstFrame() override;
    void Vote(std::string_view name);

    bool _showThanks = false;
};

/// Has the app store fetch the missing expansion file.
class DownloadObbViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<DownloadObbViewModel>& type);

    void Download();

private:
    void OnFirstFrame() override;
};

/// Stands before a screen that needs the account, logs in and moves on. Without a destination it is
/// a hidden service that waits for `ShowAuthenticatedView`.
class AuthenticateViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<AuthenticateViewModel>& type);

    void SetOfferLogin(bool offerLogin) { Announce("OfferLogin", _offerLogin, offerLogin); }
    void Login();
    /// Skips this screen for a player who is logged in.
    void ShowAuthenticatedView(ViewModel& from, ViewModel& authenticatedView);

private:
    void OnActivated() override;
    void OnFirstFrame() override;
    engine::Routine MoveOn();
    void EnterDestination();
    void HandleLogin(bool isSuccess);

    engine::Ref<ViewModel> _destination;
    std::string _promptText;
    bool _offerLogin = false;
    bool _isLoggingIn = false;
};

} // namespace Zelkova
