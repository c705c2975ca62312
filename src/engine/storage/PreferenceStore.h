#pragma once

#include "engine/core/Json.h"

#include <filesystem>
#include <string_view>

namespace engine {

/// Integers and texts under text keys, kept in one file. Changes reach the disk by themselves at
/// the end of the frame. Trouble with the file is logged; the store then works on in memory.
///
/// Each save keeps the generation before it as "<file>.previous". A file that cannot be read, as a
/// crash or a full disk may leave it, is set aside and the previous generation taken instead. A
/// missing file is a fresh start.
class PreferenceStore {
public:
    enum class Saving { On, Off };

    /// What the player is told while changes are lost.
    static constexpr std::string_view NotSavingText = "Progress and settings are not being saved.";

    /// With a `keyFile` the store is encrypted under the random key kept there. With saving off,
    /// the store reads its files and never touches them.
    explicit PreferenceStore(std::filesystem::path file, std::filesystem::path keyFile = {},
                             Saving saving = Saving::On);
    ~PreferenceStore() { Save(); }
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const { return _values.Find(key); }
    /// An entry of the other kind reads as `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file now if anything has changed.
    void Save();
    /// False once a change could not be written, until one is.
    bool IsSaving() const { return _mayWrite && !_hasReportedFailure; }

private:
    bool IsEncrypted() const { return !_keyFile.empty(); }
    std::filesystem::path Previous() const { return _file.string() + ".previous"; }
    void ReadKey();
    void LoadNewest();
    Json Load(const std::filesystem::path& file) const;
    void SetAside(const std::filesystem::path& file, std::string_view reason);
    const std::string& Key();

    std::filesystem::path _file;
    std::filesystem::path _keyFile;
    std::string _key;
    Json _values = Json::Object();
    bool _hasChanged = false;
    /// False when writing would destroy a file that could be neither read nor moved, and while
    /// another program owns the files.
    bool _mayWrite = true;
    bool _hasReportedFailure = false;
};

} // namespace engine
