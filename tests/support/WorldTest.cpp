/*
 * Opens storage in the test's folder, mounts content from memory and advances the world by whole
 * frames, into which seconds are converted first.
 */
#include "support/WorldTest.h"

#include "engine/scene/content/Template.h"
#include "engine/storage/Storage.h"

namespace support {
namespace {

int FramesIn(float seconds) {
    // Rounds to the nearest frame, so less than half a frame plays nothing.
    return static_cast<int>(std::lround(seconds / engine::World::FrameSeconds));
}

} // namespace

WorldTest::WorldTest() {
    engine::Storage::Open(engine::UserFolders::Under(folder.Path()));
}

void WorldTest::AddFile(const std::string& path, std::string contents) {
    _files[path] = std::move(contents);
    // Passes the whole set, with the files added earlier, and not just the new one.
    engine::Content::Mount("test", _files);
}

engine::SceneObject& WorldTest::Spawn(std::string_view json, engine::SceneObject* parent) {
    return Instantiate(*engine::Template::FromInline(engine::Json::Parse(json, "test")), parent);
}

engine::Scene& WorldTest::LoadScene(std::string json) {
    AddFile("scenes/Test.json", std::move(json));
    return engine::Scenes::LoadNow("Test");
}

void WorldTest::Step(int frames) {
    for (; frames > 0; --frames) {
        world.Step();
    }
}

void WorldTest::Play(float seconds) {
    Step(FramesIn(seconds));
}

bool WorldTest::PlayUntil(const std::function<bool()>& condition, float seconds) {
    for (int frames = FramesIn(seconds); frames > 0 && !condition(); --frames) {
        world.Step();
    }
    // Asked once more, since the last frame may have made it hold, or no frame was played at all.
    return condition();
}

} // namespace support
