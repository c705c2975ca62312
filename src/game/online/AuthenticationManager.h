#pragma once

#include "engine/scene/Component.h"
#include "game/online/LeaderboardEntry.h"
#include "game/scenario/Scenario.h"

#include <functional>
#include <optional>

namespace Zelkova {

/// The player's online account: the login, the display name, the XP kept there and the
/// leaderboards. It is a service of every scene, but the login and the name last for the whole run.
///
/// A reply may come after its scene is gone, so wrap a handler that touches a component in
/// `engine::TiedTo`.
class AuthenticationManager : public engine::Component {
public:
    using LoginHandler = std::function<void(bool isSuccess)>;
    /// Called once; with none on any failure.
    using LeaderboardHandler = std::function<void(const std::optional<LeaderboardEntries>&)>;

    // The login

    static bool IsLoggedIn();
    /// Answers at once when logged in. After a success, a player without XP gets the account's.
    void Login(LoginHandler handler);
    /// Never runs the action after a failed login.
    void ExecuteWithLogin(std::function<void()> action);
    static void RestoreXp();

    static bool UserHasAuthenticated();
    static void SetUserHasAuthenticated(bool hasAuthenticated);
    static bool UserAllowsAuthentication() { return true; }

    // The display name

    /// Made up on first use.
    static std::string DisplayName();
    /// Trims the name, and ignores it if it has errors.
    static void SetDisplayName(std::string_view name);
    /// None for a valid name.
    static std::optional<std::string> GetDisplayNameErrors(std::string_view candidate);

    // Scores

    static void EarnXp(int amount);
    /// Does nothing without a scenario.
    void ReportScore(const ScenarioPtr& scenario, int amount, int totalPlayerXp);

    /// These two do not log in first, and `IsMe` needs a login.
    static void GetLeaderboardTopEntries(const Scenario& scenario, int numberOfEntries,
                                         LeaderboardHandler handler);
    /// The player's row and its two neighbours.
    static void GetLeaderboardAroundMeEntries(const Scenario& scenario, int numberOfEntries,
                                              LeaderboardHandler handler);

    static std::string GetLeaderboardShortCode(const Scenario& scenario);
    static std::string GetScoreEventShortCode(const Scenario& scenario);

private:
    void OnCreated() override;
};

} // namespace Zelkova
