#pragma once

#include "engine/navigation/NavigationData.h"
#include "engine/scene/Component.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// A baked ".navigation" file.
class NavigationFile : public Asset {
public:
    static std::shared_ptr<NavigationFile> Load(const std::string& path);

    explicit NavigationFile(NavigationData data)
        : _data(std::make_shared<NavigationData>(std::move(data))) {}

    const std::shared_ptr<const NavigationData>& Data() const { return _data; }

private:
    std::shared_ptr<const NavigationData> _data;
};

/// Gives the agents their ground for as long as it is active. Without a file it surveys the active
/// terrain.
class NavigationSurface : public Component {
public:
    static void Describe(TypeBuilder<NavigationSurface>& type);

    void SetFile(std::shared_ptr<const NavigationFile> file);

private:
    void OnActivated() override;
    void OnDeactivated() override;

    std::shared_ptr<const NavigationFile> _data;
    std::shared_ptr<const NavigationData> _inUse;
};

} // namespace engine
