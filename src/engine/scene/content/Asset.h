#pragma once

#include "engine/scene/reflection/Reflected.h"

#include <memory>

namespace engine {

/// Shared data that is no part of a scene: a mesh, a clip, a template, a scenario's rules. It is
/// held by `shared_ptr` and made by `Assets::Load` or by a setting that names it.
///
/// By default an asset is a JSON file of its settings, with "class" when it is of a subclass and
/// "extends" to start from another file. A class with a format of its own says so with
/// `static std::shared_ptr<T> Load(const std::string& path)`, and if a setting may also spell it
/// out in place, with `static std::shared_ptr<T> FromInline(const Json&)`.
class Asset : public Reflected {
public:
    /// Empty for one that was written in place or made at run time.
    const std::string& Path() const { return _path; }
    /// The file's name without folder and extension.
    std::string Name() const;

private:
    friend class Assets;

    std::string _path;
};

} // namespace engine
