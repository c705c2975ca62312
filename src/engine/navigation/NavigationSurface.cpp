/*
 * Puts walkable ground into use in Navigation while a surface is active, taken from a baked file
 * or else surveyed from the active terrain.
 */
#include "engine/navigation/NavigationSurface.h"

#include "engine/navigation/Navigation.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"

namespace engine {

std::shared_ptr<NavigationFile> NavigationFile::Load(const std::string& path) {
    return std::make_shared<NavigationFile>(NavigationData::Parse(Content::Read(path), path));
}

void NavigationSurface::Describe(TypeBuilder<NavigationSurface>& type) {
    type.Starts(StartOrder::Ground).Setting("data", &NavigationSurface::_data);
}

void NavigationSurface::SetFile(std::shared_ptr<const NavigationFile> file) {
    _data = std::move(file);
    // Runs the activation again so that a new file replaces the ground in use at once; an inactive
    // surface just keeps the file for later.
    if (IsActiveAndEnabled()) OnActivated();
}

void NavigationSurface::OnActivated() {
    if (_data) {
        _inUse = _data->Data();
    } else if (const Terrain* const terrain = Terrain::Active()) {
        _inUse = std::make_shared<NavigationData>(NavigationData::Survey(terrain->Data()));
    }
    World::Get<Navigation>().Use(_inUse);
}

void NavigationSurface::OnDeactivated() {
    Navigation& navigation = World::Get<Navigation>();
    // Another surface may have put its own ground into use since, and that has to stay.
    if (navigation._data == std::exchange(_inUse, nullptr)) navigation.Use(nullptr);
}

} // namespace engine
