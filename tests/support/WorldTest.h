#pragma once

#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace support {

/// A test with a world of its own, storage in a temporary folder and a record of the log. Register
/// the classes that it needs with `Types()`.
class WorldTest : public testing::Test {
protected:
    WorldTest();

    static engine::TypeRegistry& Types() { return engine::World::Get<engine::TypeRegistry>(); }

    /// Adds a file to the content.
    void AddFile(const std::string& path, std::string contents);
    /// Makes an object in the active scene from a template's JSON.
    static engine::SceneObject& Spawn(std::string_view json, engine::SceneObject* parent = nullptr);
    /// Replaces the loaded scenes by one made from a scene's JSON.
    engine::Scene& LoadScene(std::string json);

    void Step(int frames = 1);
    /// Plays that much game time.
    void Play(float seconds);
    /// Plays until `condition` holds, for at most `seconds`; returns whether it came to hold.
    bool PlayUntil(const std::function<bool()>& condition, float seconds);

    TempFolder folder;
    LogCapture log;
    engine::World world{1};

private:
    engine::Content::FileSet _files;
};

} // namespace support
