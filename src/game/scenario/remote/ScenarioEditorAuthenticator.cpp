#include "game/scenario/remote/ScenarioEditorAuthenticator.h"

#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/device/Platform.h"
#include "engine/scene/World.h"
#include "engine/storage/Storage.h"
#include "game/scenario/remote/Requester.h"

namespace Zelkova::ScenarioEditorAuthenticator {

using namespace engine;

namespace {

constexpr int TokenLength = 32;
constexpr const char* ServerTrouble = "Our server seems to be having trouble. Please check your "
                                      "internet connection and try again soon.";

struct Account : System {
    std::optional<std::string> authToken;
    std::string username;
    AuthHandler authHandler;
    std::unique_ptr<Requester<LoginResponse>> requester;
};

Account& State() {
    return World::Get<Account>();
}

/// In 16-bit units, which is how the service's limits are meant.
std::ptrdiff_t LengthOf(std::string_view text) {
    const std::u32string characters = Text::Decode(text);
    return std::ssize(characters) +
           std::ranges::count_if(characters, [](char32_t each) { return each > 0xffff; });
}

bool IsToken(std::string_view text) {
    return LengthOf(Text::Trim(text)) == TokenLength;
}

void ReadTokenFile() {
    if (!Files::Exists(AuthTokenFilename())) return;
    try {
        std::vector<std::string> pieces = Text::Split(Files::Read(AuthTokenFilename()), ',');
        std::erase(pieces, "");
        if (pieces.size() != 2 || !IsToken(pieces[0])) return;
        State().authToken = pieces[0];
        State().username = pieces[1];
    } catch (const Error& error) {
        Log::Warning("{}", error.what());
    }
}

std::optional<std::string> FindFault(const std::string& username, const std::string& password,
                                     const std::string& confirmPassword) {
    if (username.empty()) return "Name cannot be empty";
    if (password.empty()) return "Password cannot be empty";
    if (confirmPassword.empty()) return "Confirm password cannot be empty";
    if (password != confirmPassword) {
        return "Password and confirm password do no match - please retype them both";
    }
    if (LengthOf(username) > MaxNameLength) {
        return fmt::format("Name must be less than {} characters", MaxNameLength);
    }
    if (LengthOf(password) > MaxPasswordLength) {
        return fmt::format("Password must be less than {} characters", MaxPasswordLength);
    }
    if (LengthOf(password) < MinPasswordLength) {
        return fmt::format("Password must be at least {} characters", MinPasswordLength);
    }
    return std::nullopt;
}

void Send(const std::string& path, const LoginRequest& body, AuthHandler handler) {
    Account& account = State();
    account.username = body.Name;
    account.authHandler = std::move(handler);
    account.requester = std::make_unique<Requester<LoginResponse>>();
    account.requester->Request(Online::ServiceUrl() + path, "POST", body.ToJson(), Handle);
}

/// Returns what went wrong, if anything did.
std::optional<std::string> Accept(const std::optional<LoginResponse>& response) {
    if (response && !response->ErrorMessage.empty()) return response->ErrorMessage;
    if (!response || !IsToken(response->Token)) return ServerTrouble;
    try {
        SetAuthToken(response->Token);
        return std::nullopt;
    } catch (const Error& error) {
        return error.what();
    }
}

} // namespace

std::filesystem::path AuthTokenDirectory() {
    const UserFolders& folders = Storage::Folders();
    return Platform::Current().system == OperatingSystem::Windows
               ? folders.localApplicationData / "Zelkova"
               : folders.documents / ".zelkova";
}

std::filesystem::path AuthTokenFilename() {
    return AuthTokenDirectory() / "ZelkovaAuthToken.dat";
}

std::optional<std::string> AuthToken() {
    if (!State().authToken) ReadTokenFile();
    return State().authToken;
}

void SetAuthToken(const std::optional<std::string>& token) {
    if (token && IsToken(*token)) {
        Files::Write(AuthTokenFilename(), *token + "," + Username(), Files::Access::OwnerOnly);
        State().authToken = token;
        return;
    }
    std::error_code error;
    std::filesystem::remove(AuthTokenFilename(), error);
    if (error) Log::Error("Cannot delete {}: {}", AuthTokenFilename().string(), error.message());
    State().authToken.reset();
}

const std::string& Username() {
    return State().username;
}

bool IsLoggedIn() {
    return AuthToken().has_value();
}

void Logout() {
    SetAuthToken(std::nullopt);
}

void Login(const std::string& name, const std::string& password, AuthHandler handler) {
    if (!Validate(name, password, password, handler)) return;
    Send("/api/login", LoginRequest{name, password}, std::move(handler));
}

void Register(const std::string& name, const std::string& password,
              const std::string& confirmPassword, AuthHandler handler) {
    if (!Validate(name, password, confirmPassword, handler)) return;
    Send("/api/register", RegisterRequest{name, password}, std::move(handler));
}

bool Validate(const std::string& username, const std::string& password,
              const std::string& confirmPassword, const AuthHandler& handler) {
    const std::optional<std::string> fault = FindFault(username, password, confirmPassword);
    if (fault) handler(fault);
    return !fault;
}

void OnEditorUpdate() {
    auto& requester = State().requester;
    if (requester && requester->IsDone()) std::exchange(requester, nullptr)->OnEditorUpdate();
}

void Handle(const std::optional<LoginResponse>& response) {
    const std::optional<std::string> error = Accept(response);
    // A copy, because the handler may sign in again.
    if (const AuthHandler handler = State().authHandler) handler(error);
}

} // namespace Zelkova::ScenarioEditorAuthenticator
