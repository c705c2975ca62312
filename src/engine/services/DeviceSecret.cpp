#include "engine/services/DeviceSecret.h"

#include "engine/core/Crypto.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/services/DeviceCredential.h"

namespace engine {
namespace {

std::string RandomHex(std::size_t digits) {
    return Crypto::Hex(Crypto::RandomBytes(digits / 2));
}

namespace fs = std::filesystem;

/// Another copy of the game may make the file between the look and the write.
constexpr int MaxAttempts = 3;

/// A name that nothing has, so that the move replaces nothing, whatever shape the two have.
fs::path FreeName(const fs::path& file) {
    std::error_code error;
    fs::path name = file.string() + ".damaged";
    for (int number = 2; fs::symlink_status(name, error).type() != fs::file_type::not_found;
         ++number) {
        name = fmt::format("{}.damaged-{}", file.string(), number);
    }
    return name;
}

void SetAside(const fs::path& file) {
    const fs::path damaged = FreeName(file);
    std::error_code error;
    fs::rename(file, damaged, error);
    if (error) throw Error("Cannot move {}: {}", file.string(), error.message());
    Log::Warning("The device secret is damaged; it was moved to {}", damaged.string());
}

/// Anything by that name, a link to nowhere too: writing a new secret there would fail.
bool IsTaken(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() != fs::file_type::not_found;
}

/// None when the file cannot be read at all: a folder, a device or a file without access.
std::optional<std::string> ReadStored(const fs::path& file) {
    try {
        return std::string(Text::Trim(Files::Read(file)));
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

std::string LoadDeviceSecret(const std::filesystem::path& file) {
    // Two copies of the game that start at once must not each make a secret: the one made first
    // would be lost, and the device's account with it.
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        if (IsTaken(file)) {
            const std::optional<std::string> stored = ReadStored(file);
            if (stored && DeviceCredential::Parse(*stored)) return *stored;
            SetAside(file);
        }
        std::string made =
            RandomHex(DeviceCredential::IdDigits) + "." + RandomHex(DeviceCredential::SecretDigits);
        if (Files::WriteNew(file, made, Files::Access::OwnerOnly)) return made;
    }
    throw Error("{} keeps changing; another program is writing it", file.string());
}

} // namespace engine
