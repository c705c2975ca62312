/*
 * Keeps a JSON object of integers and texts in memory and carries it to and from one file, sealed
 * when there is a key file. Construction reads the key first, since loading needs it, and then the
 * newest generation that loads. Setters and deletions edit the values in memory and mark them
 * changed; Save clears that mark and writes the whole object. A file that cannot be read is
 * renamed out of the way, and if even that fails, the store stops writing so that the file
 * survives.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Crypto.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file, std::filesystem::path keyFile,
                                 Saving saving)
    : _file(std::move(file)), _keyFile(std::move(keyFile)), _mayWrite(saving == Saving::On) {
    ReadKey();
    LoadNewest();
}

void PreferenceStore::ReadKey() {
    // A missing key file leaves the key empty; Save has one made when it first needs it.
    if (!IsEncrypted() || !Files::Exists(_keyFile)) return;
    try {
        _key = Files::Read(_keyFile);
        if (_key.size() != Crypto::KeySize) throw Error("{} is no key", _keyFile.string());
    } catch (const Error& error) {
        _key.clear();
        SetAside(_keyFile, error.what());
    }
}

void PreferenceStore::LoadNewest() {
    if (!Files::Exists(_file)) return;
    std::string failure;
    try {
        _values = Load(_file);
        return;
    } catch (const Error& error) {
        failure = error.what();
    }
    if (Files::Exists(Previous())) {
        try {
            _values = Load(Previous());
            Log::Warning("{}. The generation before it, {}, is taken instead", failure,
                         Previous().string());
            // Saved again at once, so that the damaged file is not what the next start finds.
            _hasChanged = true;
        } catch (const Error& error) {
            SetAside(Previous(), error.what());
        }
    }
    // Moved before any save can run, which would otherwise keep the damaged file as the previous
    // generation. If neither generation loads, the values stay empty.
    SetAside(_file, failure);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const Json* const value = _values.Find(key);
    return value && value->IsInteger() ? value->As<int>() : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const Json* const value = _values.Find(key);
    return value && value->IsText() ? value->AsText() : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    const Json* const old = _values.Find(key);
    if (old && old->IsInteger() && old->As<int>() == value) return;
    _values.Set(key, value);
    _hasChanged = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    const Json* const old = _values.Find(key);
    if (old && old->IsText() && old->AsText() == value) return;
    _values.Set(key, value);
    _hasChanged = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Asked before the erase, after which the answer would be no; the |= keeps an earlier unsaved
    // change marked.
    _hasChanged |= HasKey(key);
    _values.Erase(key);
}

void PreferenceStore::DeleteAll() {
    _values = Json::Object();
    _hasChanged = true;
}

void PreferenceStore::Save() {
    // The mark is cleared before the write, so after a failure the next attempt waits for another
    // change.
    if (!std::exchange(_hasChanged, false) || !_mayWrite) return;
    try {
        const std::string text = _values.Dump(true);
        Files::Write(_file, IsEncrypted() ? Crypto::Seal(Key(), text) : text,
                     Files::Access::OwnerOnly, Previous());
        _hasReportedFailure = false;
    } catch (const Error& error) {
        // Each later change tries again with all the values, but one report will do.
        if (!std::exchange(_hasReportedFailure, true)) {
            Log::Error("{} {}", NotSavingText, error.what());
        }
    }
}

Json PreferenceStore::Load(const std::filesystem::path& file) const {
    std::optional<std::string> text = Files::Read(file);
    if (IsEncrypted()) text = _key.empty() ? std::nullopt : Crypto::Unseal(_key, *text);
    if (!text) throw Error("{} is damaged or its key is lost", file.string());

    const Json values = Json::Parse(*text, file.string());
    for (const auto& [key, value] : values.Members()) {
        // The number is dropped; the call is there so that an entry As rejects fails the whole
        // load rather than a later GetInt.
        if (!value.IsText()) value.As<int>();
    }
    return values;
}

void PreferenceStore::SetAside(const std::filesystem::path& file, std::string_view reason) {
    if (!_mayWrite) return Log::Error("{}. It is left as it is", reason);
    std::string aside;
    // Takes the first free number: with .unreadable-1 present, the file becomes .unreadable-2. The
    // test for empty lets the first pass run.
    for (int number = 1; aside.empty() || Files::Exists(aside); ++number) {
        aside = fmt::format("{}.unreadable-{}", file.string(), number);
    }
    std::error_code failure;
    std::filesystem::rename(file, aside, failure);
    if (failure) {
        _mayWrite = false;
        return Log::Error("{}. It is left as it is, and nothing will be saved", reason);
    }
    Log::Error("{}. It was set aside as {}", reason, aside);
}

const std::string& PreferenceStore::Key() {
    if (!_key.empty()) return _key;
    std::string key = Crypto::RandomBytes(Crypto::KeySize);
    // On disk before it is kept in memory: if this throws, _key stays empty and nothing is sealed
    // under a key that was never stored.
    Files::Write(_keyFile, key, Files::Access::OwnerOnly);
    return _key = std::move(key);
}

} // namespace engine
