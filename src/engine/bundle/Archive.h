#pragma once

#include "engine/bundle/BundleLimits.h"
#include "engine/scene/content/Content.h"

/// Zip files, wholly in memory.
namespace engine::Archive {

inline constexpr int MaxEntries = 128;
/// Of a zip file, and of all its entries together once unpacked.
inline constexpr std::size_t MaxBytes = MaxBundleBytes;

/// Throws an `Error` when the file is damaged or too large, or names an entry that is not a plain
/// relative path.
Content::FileSet Unpack(std::string_view zip);

/// The same files always give the same bytes.
std::string Pack(const Content::FileSet& files);

} // namespace engine::Archive
