/*
 * Logs the device in to the online backend and handles the player's display name, XP, scores and
 * leaderboards there. A login runs from `Login` through `Authenticate` to `HandleAuthentication`,
 * which settles the name and then calls the caller's handler. The user id and name live in
 * `LoginState`, which the static methods and reply callbacks fetch anew through `State`; the name
 * is also kept in storage for the next run. Work that needs an account goes through
 * `ExecuteWithLogin`, as `ReportScore` does.
 */
#include "game/online/AuthenticationManager.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/names/Names.h"
#include "engine/scene/Services.h"
#include "engine/scene/World.h"
#include "engine/services/Online.h"
#include "engine/storage/Storage.h"
#include "game/online/Leaderboards.h"
#include "game/online/UsernameGenerator.h"
#include "game/scenario/XpManager.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::string_view DisplayNameKey = "DisplayName";
constexpr std::string_view HasAuthenticatedKey = "UserHasAuthenticated";
/// 1 while the name the player chose may not have reached the account: it was set when the service
/// could not be reached, or the game ended before the service answered.
constexpr std::string_view UnsentNameKey = "DisplayNameUnsent";

using LoginHandler = AuthenticationManager::LoginHandler;

struct LoginState : System {
    /// Empty while logged out.
    std::string userId;
    // Has no value until a login sets it or `DisplayName` first loads it from storage.
    std::optional<std::string> displayName;
};

LoginState& State() {
    return World::Get<LoginState>();
}

/// The scene's `XpManager`, as long as the player has no XP.
XpManager* FindEmptyXpManager() {
    auto* const xpManager = Services::Find<XpManager>();
    // Restoring only ever fills in a zero, so XP already earned on this device is not overwritten.
    return xpManager && xpManager->DevicePlayerXp() == 0 ? xpManager : nullptr;
}

// Saves a request when there is nothing to restore. `HandleAccountDetails` checks again, since the
// player may have earned XP before the reply comes.
void CompleteLogin(const LoginHandler& handler) {
    if (handler) handler(true);
    if (FindEmptyXpManager()) AuthenticationManager::RestoreXp();
}

void HandleNameChange(const BackendReply& reply, const std::string& name);

/// A login names only a new account, so a name chosen while the service could not be reached goes
/// to it again now, rather than giving way to the account's older name.
void SendUnsentName(const AuthenticationReply& reply) {
    const std::string chosen = Storage::Plain().GetString(DisplayNameKey);
    if (Storage::Plain().GetInt(UnsentNameKey) != 1 || chosen.empty()) {
        // With nothing waiting to be sent, the account's name holds for this run; the stored one
        // stays as it was.
        State().displayName = reply.displayName;
        return;
    }
    // Sent before all the same, its answer lost: left marked, it would rename the account back
    // at a later login, after the player had renamed it on another copy of the game.
    if (chosen == reply.displayName) {
        State().displayName = reply.displayName;
        Storage::Plain().SetInt(UnsentNameKey, 0);
        return;
    }
    // The chosen name shows at once, without waiting for the answer. The mark stays until
    // `HandleNameChange` sees a success, so a failed attempt is repeated at the next login.
    State().displayName = chosen;
    Online::Backend().ChangeDisplayName(
        chosen, [chosen](const BackendReply& renamed) { HandleNameChange(renamed, chosen); });
}

void HandleAuthentication(const AuthenticationReply& reply, const LoginHandler& handler) {
    if (reply.HasErrors()) {
        Log::Error("Error Authenticating Device: {}", reply.errors);
        if (handler) handler(false);
        return;
    }
    Log::Info("Got auth response with displayName [{}]", reply.displayName);
    // Set before the handler is called, so that `IsLoggedIn` is already true inside it. A failed
    // login leaves the id empty, and the next `Login` tries again.
    State().userId = reply.userId;
    SendUnsentName(reply);
    CompleteLogin(handler);
}

// The handler is taken by value because a coroutine keeps its own copy of such a parameter, which
// outlives the caller during the wait for the next frame.
Routine Authenticate(LoginHandler handler) {
    co_await NextFrame();
    Online::Backend().AuthenticateDevice(
        AuthenticationManager::DisplayName(),
        [handler](const AuthenticationReply& reply) { HandleAuthentication(reply, handler); });
}

void HandleAccountDetails(const AccountDetailsReply& reply) {
    XpManager* const xpManager = FindEmptyXpManager();
    if (!xpManager || reply.HasErrors() || reply.scriptData.IsNull()) return;
    try {
        // An account without this entry leaves the XP at zero. An `Error` thrown while reading it
        // ends only the restoring, not the login.
        if (const Json* const xp = reply.scriptData.Find("xp")) {
            xpManager->OverwriteDevicePlayerXp(xp->As<int>());
        }
    } catch (const Error& error) {
        Log::Warning("Failed to restore xp from server: {}", error.what());
    }
}

// Changes the running state and the stored name together. The unsent mark is left to the caller: a
// generated name needs none, since `Authenticate` passes it along with the login.
void KeepDisplayName(std::string_view name) {
    State().displayName = name;
    Storage::Plain().SetString(DisplayNameKey, name);
}

void HandleNameChange(const BackendReply& reply, const std::string& name) {
    if (reply.HasErrors()) {
        Log::Error("Error updating display name: {}", reply.errors);
        return;
    }
    Log::Info("Persisted display name change {}", AuthenticationManager::DisplayName());
    // A later change may still be on its way.
    if (Storage::Plain().GetString(DisplayNameKey) == name) {
        Storage::Plain().SetInt(UnsentNameKey, 0);
    }
}

void HandleScorePosted(const BackendReply& reply) {
    if (reply.HasErrors()) {
        Log::Warning("Error Posting Score: {}", reply.errors);
    } else {
        Log::Info("Score Posted Successfully...");
    }
}

} // namespace

void AuthenticationManager::OnCreated() {
    Services::Register(this);
}

bool AuthenticationManager::IsLoggedIn() {
    return !State().userId.empty();
}

// When already logged in, the handler runs before this returns; otherwise it runs after the next
// frame at the earliest, once the backend has answered.
void AuthenticationManager::Login(LoginHandler handler) {
    if (IsLoggedIn()) {
        CompleteLogin(handler);
    } else {
        StartRoutine(Authenticate(std::move(handler)));
    }
}

// If the login fails, the action is dropped and the caller is not told.
void AuthenticationManager::ExecuteWithLogin(std::function<void()> action) {
    if (IsLoggedIn()) {
        action();
        return;
    }
    Login([action = std::move(action)](bool isSuccess) {
        if (isSuccess) action();
    });
}

void AuthenticationManager::RestoreXp() {
    Online::Backend().RequestAccountDetails(HandleAccountDetails);
}

bool AuthenticationManager::UserHasAuthenticated() {
    return Storage::Plain().GetInt(HasAuthenticatedKey) == 1;
}

void AuthenticationManager::SetUserHasAuthenticated(bool hasAuthenticated) {
    Storage::Plain().SetInt(HasAuthenticatedKey, hasAuthenticated ? 1 : 0);
}

std::string AuthenticationManager::DisplayName() {
    std::optional<std::string>& name = State().displayName;
    if (name) return *name;
    name = Storage::Plain().GetString(DisplayNameKey);
    // Writes to the same state that `name` refers to, so the return below gives the new name.
    // Storing it makes the next run find it again.
    if (name->empty()) KeepDisplayName(UsernameGenerator::GenerateUsername());
    return *name;
}

void AuthenticationManager::SetDisplayName(std::string_view name) {
    const std::string_view candidate = Text::Trim(name);
    // A refused name changes nothing and is not reported here; a caller that wants the reason asks
    // `GetDisplayNameErrors` itself.
    if (GetDisplayNameErrors(candidate)) return;
    KeepDisplayName(candidate);
    // Must precede the request: set afterwards, it could mark a name whose success had already
    // been handled.
    Storage::Plain().SetInt(UnsentNameKey, 1);
    // The callback holds its own string, as `candidate` is only a view into the caller's text.
    Online::Backend().ChangeDisplayName(candidate,
                                        [name = std::string(candidate)](const BackendReply& reply) {
                                            HandleNameChange(reply, name);
                                        });
}

std::optional<std::string> AuthenticationManager::GetDisplayNameErrors(std::string_view candidate) {
    // The service's own rules, so that a name typed here is never refused there.
    return Names::DisplayNameObjection(candidate);
}

void AuthenticationManager::EarnXp(int amount) {
    Online::Backend().LogEvent("earnxp", {{"xp", amount}}, [amount](const BackendReply& reply) {
        if (reply.HasErrors()) {
            Log::Error("Error tracking earned xp: {}", reply.errors);
        } else {
            Log::Info("Persisted earned xp {}", amount);
        }
    });
}

void AuthenticationManager::ReportScore(const ScenarioPtr& scenario, int amount,
                                        int totalPlayerXp) {
    if (!scenario) return;
    // The code is worked out now and captured with the numbers, so the action needs nothing of the
    // scenario if the login takes a while.
    ExecuteWithLogin([code = GetScoreEventShortCode(*scenario), amount, totalPlayerXp] {
        Online::Backend().LogEvent(code, {{"XpEarned", amount}, {"XpTotal", totalPlayerXp}},
                                   HandleScorePosted);
    });
}

void AuthenticationManager::GetLeaderboardTopEntries(const Scenario& scenario, int numberOfEntries,
                                                     LeaderboardHandler handler) {
    const auto deliver = [handler = std::move(handler)](const LeaderboardReply& reply) {
        // The user id is looked up when the reply arrives, not when the request is made.
        handler(Leaderboards::ReadEntries(reply, State().userId));
    };
    Online::Backend().RequestLeaderboard(GetLeaderboardShortCode(scenario), numberOfEntries,
                                         deliver);
}

void AuthenticationManager::GetLeaderboardAroundMeEntries(const Scenario& scenario,
                                                          int numberOfEntries,
                                                          LeaderboardHandler handler) {
    const auto deliver = [handler = std::move(handler)](const LeaderboardReply& reply) {
        auto entries = Leaderboards::ReadEntries(reply, State().userId);
        // Entries that could not be read skip the trimming, and the handler gets the empty result.
        if (entries) entries = Leaderboards::TrimAroundMe(*entries);
        handler(entries);
    };
    Online::Backend().RequestLeaderboardAroundMe(GetLeaderboardShortCode(scenario), numberOfEntries,
                                                 deliver);
}

// The title " Red Hill " gives "RedHillSolo", and its score event "RedHillSoloScore". Renaming a
// scenario therefore points it at another leaderboard.
std::string AuthenticationManager::GetLeaderboardShortCode(const Scenario& scenario) {
    return Text::Replace(Text::Trim(scenario.title), " ", "") + "Solo";
}

std::string AuthenticationManager::GetScoreEventShortCode(const Scenario& scenario) {
    return GetLeaderboardShortCode(scenario) + "Score";
}

} // namespace Zelkova
