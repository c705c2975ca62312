/*
 * Numbers every edit and notes its rows, so that a holder of an older copy can ask ChangedSince
 * for just the rows it lacks.
 */
#include "engine/render/assets/Texture.h"

#include "engine/scene/content/Content.h"

#include <algorithm>

namespace engine {
namespace {

Texture::Span Union(Texture::Span a, Texture::Span b) {
    // An empty span is passed over, not merged: its 0 would stretch a union with rows 40 to 50
    // down to row 0.
    if (a.begin >= a.end) return b;
    if (b.begin >= b.end) return a;
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

} // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    return std::make_shared<Texture>(Image::Decode(Content::Read(path), path));
}

Image& Texture::Edit(Span rows) {
    ++_revision;
    // The two oldest are merged: a copy made between them then sends a few rows too many.
    if (_changes.size() == KeptChanges) {
        Change& second = _changes[1];
        second.rows = Union(_changes.front().rows, second.rows);
        _changes.erase(_changes.begin());
    }
    _changes.push_back({_revision, rows});
    return _image;
}

Texture::Span Texture::ChangedSince(int revision) const {
    // A number that this texture has not reached yet tells nothing about the rows, so all of them
    // count as changed.
    if (revision > _revision) return {0, _image.Height()};
    Span changed;
    for (const Change& change : _changes) {
        if (change.revision > revision) changed = Union(changed, change.rows);
    }
    return changed;
}

} // namespace engine
