/*
 * Turns a bundle file into a checked copy in memory. The file is read once, and both the manifest
 * and the hash come from those same bytes. A fault in the size, the zip or the manifest is thrown,
 * so a caller gets a whole bundle or none.
 */
#include "server/scenarios/OfferedBundle.h"

#include "engine/bundle/BundleLimits.h"
#include "engine/core/Crypto.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"

#include <zip.h>

#include <utility>

namespace server {
namespace {

using engine::Error;

constexpr const char* ManifestName = "manifest.json";
constexpr std::size_t MaxManifestSize = 64 << 10;
/// In UTF-8 this still leaves a legal file name on the player's side.
constexpr int MaxTitleLength = 50;
constexpr int MaxAuthorLength = 50;
constexpr int MaxDescriptionLength = 2000;

std::string ReadManifest(std::string_view bundle) {
    // The 0 leaves the bytes with the caller, so `bundle` must outlive the archive.
    zip_source_t* const source = zip_source_buffer_create(bundle.data(), bundle.size(), 0, nullptr);
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open_from_source(source, ZIP_RDONLY, nullptr), &zip_discard);
    if (!archive) {
        // A failed open does not take over the source; after a successful one the archive frees
        // it.
        zip_source_free(source);
        throw Error("not a zip file");
    }
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen(archive.get(), ManifestName, 0), &zip_fclose);
    if (!entry) throw Error("no {}", ManifestName);

    // The spare byte tells a manifest of exactly 65536 bytes, which passes, from a longer one,
    // which fills 65537 and is refused.
    std::string text(MaxManifestSize + 1, '\0');
    const zip_int64_t size = zip_fread(entry.get(), text.data(), text.size());
    if (size < 0 || std::cmp_greater(size, MaxManifestSize)) {
        throw Error("{} is damaged or too large", ManifestName);
    }
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::string ReadField(const engine::Json& manifest, std::string_view key, int maxLength) {
    std::string text = manifest.Get(key, "");
    if (engine::Text::Length(text) > maxLength) {
        manifest[key].Fail(fmt::format("longer than {} characters", maxLength));
    }
    return text;
}

} // namespace

OfferedBundle OfferedBundle::Load(const std::filesystem::path& file) {
    std::error_code error;
    // On failure `file_size` returns the largest value there is, so one comparison catches both an
    // unreadable size and an oversized file, before the bytes are read into memory.
    if (std::filesystem::file_size(file, error) > engine::MaxBundleBytes) {
        throw Error("{}", error ? error.message() : "too large");
    }
    std::string bytes = engine::Files::Read(file);
    const auto manifest = engine::Json::Parse(ReadManifest(bytes), ManifestName);
    // Must come before `bytes` is moved away below.
    std::string hash = engine::Crypto::Base64(engine::Crypto::Md5(bytes));
    OfferedBundle bundle{.title = ReadField(manifest, "Title", MaxTitleLength),
                         .description = ReadField(manifest, "Description", MaxDescriptionLength),
                         .author = ReadField(manifest, "Author", MaxAuthorLength),
                         .hash = std::move(hash),
                         .bytes = std::move(bytes)};
    // A missing title reads as empty, and one of blanks is refused alike.
    if (engine::Text::Trim(bundle.title).empty()) manifest.Fail("no Title");
    return bundle;
}

} // namespace server
