#pragma once

#include "game/scenario/remote/ScenarioService.h"

#include <filesystem>
#include <functional>
#include <optional>

/// A scenario author's account at the scenario service. An authoring tool signs in; the game only
/// reads the token that this leaves in the user's folder.
namespace Zelkova::ScenarioEditorAuthenticator {

inline constexpr int MaxNameLength = 26;
inline constexpr int MinPasswordLength = 6;
inline constexpr int MaxPasswordLength = 50;

/// Gets none on success.
using AuthHandler = std::function<void(const std::optional<std::string>& error)>;

std::filesystem::path AuthTokenDirectory();
std::filesystem::path AuthTokenFilename();

/// From the token file, unless one is held already.
std::optional<std::string> AuthToken();
/// Anything but a token of 32 characters deletes the file. Throws an `Error` if it cannot be
/// written.
void SetAuthToken(const std::optional<std::string>& token);
/// Read with the token, or else the name last tried.
const std::string& Username();
bool IsLoggedIn();
void Logout();

void Login(const std::string& name, const std::string& password, AuthHandler handler);
void Register(const std::string& name, const std::string& password,
              const std::string& confirmPassword, AuthHandler handler);
/// Tells `handler` the first thing that is wrong.
bool Validate(const std::string& username, const std::string& password,
              const std::string& confirmPassword, const AuthHandler& handler);

/// Whoever signs in calls this regularly; it passes the answer to `Handle`, once.
void OnEditorUpdate();
void Handle(const std::optional<LoginResponse>& response);

} // namespace Zelkova::ScenarioEditorAuthenticator
