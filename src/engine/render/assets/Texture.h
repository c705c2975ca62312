#pragma once

#include "engine/render/assets/Image.h"
#include "engine/scene/content/Asset.h"

#include <memory>
#include <vector>

namespace engine {

/// A picture to draw with. It lives in ordinary memory and needs no graphics device; the renderer
/// makes its own copy when it first meets it. Texture coordinates run from (0, 0) at the bottom
/// left to (1, 1) at the top right. Always held by a shared pointer.
class Texture : public Asset, public std::enable_shared_from_this<Texture> {
public:
    /// Rows from the bottom, the end excluded.
    struct Span {
        int begin = 0;
        int end = 0;
    };

    /// From a PNG or JPEG file.
    static std::shared_ptr<Texture> Load(const std::string& path);

    Texture() = default;
    explicit Texture(Image image) : _image(std::move(image)) {}

    Int2 Size() const { return _image.Size(); }
    const Image& GetImage() const { return _image; }
    /// For changing the picture, such as adding glyphs to an atlas, at the same size. The renderer
    /// copies it again.
    Image& Edit() { return Edit({0, _image.Height()}); }
    /// For changing only the rows `rows` (bottom first, end excluded), which is all the renderer
    /// then copies again.
    Image& Edit(Span rows);
    /// Grows with every `Edit`.
    int Revision() const { return _revision; }

    /// The rows that may have changed since `revision`: none when it is the latest. Long runs of
    /// edits are remembered merged, so the rows may be a few too many.
    Span ChangedSince(int revision) const;

private:
    // Each the rows changed after the one before it, up to and including its revision.
    struct Change {
        int revision;
        Span rows;
    };
    static constexpr std::size_t KeptChanges = 16;

    Image _image;
    int _revision = 0;
    std::vector<Change> _changes;
};

} // namespace engine
