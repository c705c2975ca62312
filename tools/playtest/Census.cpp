/*
 * Takes a snapshot of the process's memory and of the live things the engine holds, as one JSON
 * object. The scene counts come from a walk down from the root objects, the memory from the kernel
 * and the allocator, and the rest from counters the engine keeps. Nothing is remembered between
 * calls, so two snapshots can be compared field by field.
 */
#include "playtest/Census.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/MessageRouter.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Assets.h"
#include "engine/ui/Canvas.h"

#include <malloc.h>
#include <unistd.h>

namespace playtest {

using namespace engine;

namespace {

/// The pages of the process that are in memory now, where `getrusage` gives only the most ever.
double ResidentMegabytes() {
    // The second of its numbers, in pages.
    const std::vector<std::string> pages = Text::Split(Files::Read("/proc/self/statm"), ' ');
    // A file that gives no second number yields 0 rather than an error. With pages of 4096 bytes,
    // a count of 25600 comes out as 100 MB.
    const double count = pages.size() > 1 ? Text::ParseNumber(pages[1]).value_or(0.0) : 0.0;
    return count * static_cast<double>(sysconf(_SC_PAGESIZE)) / BytesPerMegabyte;
}

struct Population {
    int objects = 0;
    int components = 0;
    int canvases = 0;
};

// Adds to the totals and never resets them, so one Population can gather several roots. A root
// with two childless children adds three objects.
void Count(const SceneObject& object, Population& population) {
    ++population.objects;
    population.components += object.ComponentCount();
    for (int index = 0; index < object.ComponentCount(); ++index) {
        // The cast also finds classes derived from Canvas, and its outcome adds 0 or 1.
        population.canvases += dynamic_cast<const Canvas*>(&object.ComponentAt(index)) != nullptr;
    }
    for (int index = 0; index < object.ChildCount(); ++index) {
        Count(object.Child(index), population);
    }
}

Json CountAssets() {
    std::vector<Json::Member> counts;
    int total = 0;
    for (const auto& [className, count] : Assets::CountLoaded()) {
        counts.emplace_back(className, count);
        total += count;
    }
    // The sum is known only after the loop, yet it goes in front: counts of 3 and 4 are led by a
    // total of 7.
    counts.emplace(counts.begin(), "total", total);
    return Json::Object(std::move(counts));
}

} // namespace

double HeapMegabytes() {
    // In every arena and in mapped blocks. Unlike the resident size, it does not depend on whether
    // freed memory was handed back.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / BytesPerMegabyte;
}

Json TakeCensus() {
    Population population;
    for (const SceneObject* root : Scenes::AllRoots())
        Count(*root, population);
    const Lifecycle& lifecycle = World::Get<Lifecycle>();
    // These two may be absent, and their counts are then 0.
    const auto* const router = Services::Find<MessageRouter>();
    const auto* const audio = World::Find<AudioSystem>();

    return Json::Object({{"scene", Scenes::Active().Name()},
                         {"rss_mb", ResidentMegabytes()},
                         {"heap_mb", HeapMegabytes()},
                         {"objects", population.objects},
                         {"components", population.components},
                         {"canvases", population.canvases},
                         {"tracked", Tracked::CountLive()},
                         {"routines", lifecycle.CountWaitingRoutines()},
                         {"hooks", lifecycle.CountListedHooks()},
                         {"services", Services::CountRegistered()},
                         {"subscriptions", router ? router->CountHandlers() : 0},
                         {"sounds", audio ? audio->CountPlaying() : 0},
                         {"assets", CountAssets()}});
}

} // namespace playtest
