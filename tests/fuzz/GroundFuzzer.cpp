// The terrain and the navigation data in a bundle.

#include "Fuzzer.h"
#include "engine/core/Error.h"
#include "engine/navigation/NavigationData.h"

using namespace engine;

namespace {

// Tries two opposite corners and the centre. One check covers both values, as an infinity or a NaN
// in either keeps the sum from being finite.
void Probe(const HeightField& ground) {
    for (const Vec3 point : {ground.Corner(), Vec3(0.0f), -ground.Corner()}) {
        fuzz::Require(std::isfinite(ground.HeightAt(point) + ground.NormalAt(point).y),
                      "the ground has a height and a normal everywhere");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText({data, size});
    try {
        if (bytes.starts_with("Zelkova navigation")) {
            Probe(NavigationData::Parse(bytes, "input").Ground());
        } else {
            const TerrainData terrain = TerrainData::Parse(bytes, "input");
            Probe(terrain.heights);
            // Holds the parser to a single encoding: input that it accepts but would write
            // differently, such as with ignored trailing bytes, is a finding.
            fuzz::Require(terrain.Serialize() == bytes, "a terrain is written as it was read");
        }
    } catch (const Error&) {
        // The player is told so.
    }
    return 0;
}
