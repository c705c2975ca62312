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

void SetAside(const std::filesystem::path& file) {
    const std::string damaged = file.string() + ".damaged";
    std::error_code error;
    std::filesystem::rename(file, damaged, error);
    if (error) throw Error("Cannot move {}: {}", file.string(), error.message());
    Log::Warning("The device secret is damaged; it was moved to {}", damaged);
}

} // namespace

std::string LoadDeviceSecret(const std::filesystem::path& file) {
    if (Files::Exists(file)) {
        std::string stored(Text::Trim(Files::Read(file)));
        if (DeviceCredential::Parse(stored)) return stored;
        SetAside(file);
    }
    std::string made =
        RandomHex(DeviceCredential::IdDigits) + "." + RandomHex(DeviceCredential::SecretDigits);
    Files::Write(file, made, Files::Access::OwnerOnly);
    return made;
}

} // namespace engine
