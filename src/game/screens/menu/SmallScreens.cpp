/*
 * Three small screens: one records votes, one starts the expansion download, and one logs the
 * player in ahead of another screen. The login screen has two ways in, `ShowAuthenticatedView` and
 * its own activation with a destination set in advance, and for a player who is logged out both
 * lead to `Login`, whose result arrives in `HandleLogin`. `_isLoggingIn` keeps the two ways from
 * starting two logins, and `_destination` has to be set before the screen is activated.
 */
#include "game/screens/menu/SmallScreens.h"

#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/storage/Storage.h"
#include "game/online/AnalyticsReporter.h"
#include "game/online/AuthenticationManager.h"
#include "game/shell/Messages.h"
#include "game/shell/display/CanvasTuner.h"

namespace Zelkova {

using namespace engine;

void FeedbackViewModel::Describe(TypeBuilder<FeedbackViewModel>& type) {
    type.Extends<MenuScreen>()
        .Property("ShowThanks", &FeedbackViewModel::_showThanks)
        .Method("VoteMoreScenarios", &FeedbackViewModel::VoteMoreScenarios)
        .Method("VoteMultiplayer", &FeedbackViewModel::VoteMultiplayer)
        .Method("VoteTooHard", &FeedbackViewModel::VoteTooHard)
        .Method("VoteControls", &FeedbackViewModel::VoteControls)
        .Method("VoteBugs", &FeedbackViewModel::VoteBugs);
}

void FeedbackViewModel::OnWillTransitionIn() {
    MenuScreen::OnWillTransitionIn();
    // Clears the thanks left from an earlier visit.
    Announce("ShowThanks", _showThanks, false);
}

void FeedbackViewModel::OnFirstFrame() {
    MenuScreen::OnFirstFrame();
    Object().SetActive(false);
}

// The name is both the analytics event and the storage key, so a renamed vote would be reported
// anew. Voting "VoteBugs" twice reports it once, as the second call finds the key, yet the thanks
// are shown both times.
void FeedbackViewModel::Vote(std::string_view name) {
    if (!Storage::Plain().HasKey(name)) {
        AnalyticsReporter::ReportCustomEvent(name);
        Storage::Plain().SetInt(name, 1);
    }
    Announce("ShowThanks", _showThanks, true);
}

void DownloadObbViewModel::Describe(TypeBuilder<DownloadObbViewModel>& type) {
    type.Extends<ViewModel>().Method("Download", &DownloadObbViewModel::Download);
}

void DownloadObbViewModel::Download() {
    Log::Info("Downloading Obb...");
    Messages::Raise(ObbDownloadingMessage{.IsDownloading = true});
    Platform::Current().Expansion().Fetch();
}

void DownloadObbViewModel::OnFirstFrame() {
    ViewModel::OnFirstFrame();
    CanvasTuner::TuneCanvas(GetCanvas());
}

void AuthenticateViewModel::Describe(TypeBuilder<AuthenticateViewModel>& type) {
    using Screen = AuthenticateViewModel;
    type.Extends<MenuScreen>()
        .Setting("_destination", &Screen::_destination)
        .Property("PromptText", &Screen::_promptText)
        .Property("OfferLogin", &Screen::_offerLogin, &Screen::SetOfferLogin)
        .Method("Login", &Screen::Login);
}

void AuthenticateViewModel::Login() {
    // A missing manager returns before the flag is set, because `||` stops at its first true
    // operand, so a later call can still log in.
    auto* const account = Services::Find<AuthenticationManager>();
    // Two logins at once would each move on, and the second would bring this screen back.
    if (!account || std::exchange(_isLoggingIn, true)) return;
    Announce("PromptText", _promptText, "Logging In...");
    account->Login(TiedTo(this, [this](bool isSuccess) { HandleLogin(isSuccess); }));
}

void AuthenticateViewModel::ShowAuthenticatedView(ViewModel& from, ViewModel& authenticatedView) {
    SetShownFrom(&from);
    _destination = &authenticatedView;
    if (AuthenticationManager::IsLoggedIn()) return from.TransitionTo(&authenticatedView);
    // The destination is set by now, since `OnActivated` reads it. If activation logs in too, the
    // flag turns the second call away.
    from.TransitionTo(this);
    Login();
}

void AuthenticateViewModel::OnActivated() {
    MenuScreen::OnActivated();
    if (!_destination) return;
    if (!AuthenticationManager::IsLoggedIn()) return Login();
    StartRoutine(MoveOn());
}

void AuthenticateViewModel::OnFirstFrame() {
    MenuScreen::OnFirstFrame();
    CanvasTuner::TuneCanvas(GetCanvas());
    // With a destination set in advance the screen stays active. Without one it hides, and is
    // found through `Services` instead.
    if (_destination) return;
    Services::Register(this);
    Object().SetActive(false);
}

Routine AuthenticateViewModel::MoveOn() {
    co_await NextFrame();
    EnterDestination();
}

void AuthenticateViewModel::EnterDestination() {
    // This screen only stands in front of its destination, so the way back from there is ours.
    if (auto* const screen = dynamic_cast<MenuScreen*>(_destination.Get())) {
        screen->SetShownFrom(ShownFrom());
    }
    TransitionTo(_destination);
}

void AuthenticateViewModel::HandleLogin(bool isSuccess) {
    // Cleared on failure too, so that `Login` can be tried again.
    _isLoggingIn = false;
    Announce("PromptText", _promptText,
             isSuccess ? "Logged In!" : "We weren't able to login with your Google Play account.");
    // A login that ends after the player has left this screen must not pull him to the
    // destination.
    if (isSuccess && Object().IsActiveInHierarchy()) EnterDestination();
}

} // namespace Zelkova
