// A bundle, as the server offers it and the game opens it. Checksums keep mutations out of a zip
// file's entries, so an input that is no zip file is taken for a bundle's scene.

#include "Fuzzer.h"
#include "engine/bundle/Archive.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/SceneRules.h"
#include "engine/core/Error.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/scene/World.h"
#include "server/scenarios/OfferedBundle.h"

#include <fstream>

using namespace engine;

namespace {

void Offer(std::string_view zip) {
    static const TemporaryFolder folder;
    const std::filesystem::path file = folder / "offered.scenario";
    std::ofstream(file, std::ios::binary) << zip;
    try {
        server::OfferedBundle::Load(file);
    } catch (const Error&) {
        // The server leaves it out.
    }
}

Content::FileSet Unpack(std::string_view zip) {
    Content::FileSet entries = Archive::Unpack(zip);
    for (const auto& entry : entries) {
        const std::filesystem::path path = entry.first;
        fuzz::Require(path.is_relative() && path == path.lexically_normal() &&
                          !entry.first.starts_with(".."),
                      "an entry stays inside its bundle");
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SceneRules rules{.classes = {{"MeshRenderer", 3}, {"Terrain", 1}},
                                  .layers = {0},
                                  .folders = {Bundle::Folder, "models/"}};
    const World world;
    const std::string bytes(fuzz::AsText({data, size}));
    const bool isZip = bytes.starts_with("PK");
    if (isZip) Offer(bytes);
    try {
        const Bundle bundle(isZip ? Unpack(bytes) : Content::FileSet{{"scenes/A.json", bytes}},
                            rules);
    } catch (const Error&) {
        // The player is told so.
    }
    return 0;
}
