// A model in a bundle. The input is its JSON, a NUL and its buffer; the framing is added here,
// since hardly any mutation would leave the lengths in it true.

#include "Fuzzer.h"
#include "engine/core/Error.h"
#include "engine/render/assets/DecodeBudget.h"
#include "engine/render/assets/Model.h"

using namespace engine;

namespace {

std::string Word(std::size_t value) {
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

std::string Chunk(const std::string& kind, std::string content, char padding) {
    content.resize((content.size() + 3) / 4 * 4, padding);
    return Word(content.size()) + kind + content;
}

std::string Framed(const std::string& input) {
    constexpr std::size_t HeaderSize = 12;
    const std::size_t end = input.find('\0');
    std::string chunks = Chunk("JSON", input.substr(0, end), ' ');
    if (end != input.npos) chunks += Chunk({'B', 'I', 'N', '\0'}, input.substr(end + 1), '\0');
    return "glTF" + Word(2) + Word(HeaderSize + chunks.size()) + chunks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::AsText({data, size}));
    const DecodeBudget budget(16 << 20);
    try {
        const auto noTexture = [](const std::string&) { return nullptr; };
        Model::Parse(input.starts_with("glTF") ? input : Framed(input), "input", noTexture)
            .Flattened();
    } catch (const Error&) {
        // The player is told so.
    }
    return 0;
}
