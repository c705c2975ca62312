/*
 * Reads animation clips from JSON and evaluates them. Each joint's keyed curves are sampled at
 * even steps over the whole clip while loading, with missing ones filled by the value that changes
 * nothing, so that playback only blends two neighbouring samples. The length is read and checked
 * first, since both the sampling and the allowed times of events depend on it.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/scene/content/Content.h"

#include <array>

namespace engine {
namespace {

/// Curves are sampled once, when the clip is read, so that playing it is a mere blend.
constexpr float SamplesPerSecond = 60.0f;
// Also bounds the size of a track: 600 seconds make 36001 samples.
constexpr float LongestClip = 600.0f;

/// Three curves through keys of the form [time, x, y, z].
class VectorCurve {
public:
    // Without keys each axis becomes a constant curve at `fallback`: 0 for position and rotation,
    // 1 for scale.
    VectorCurve(const std::vector<Json>& keys, float fallback) {
        std::array<std::vector<Curve::Key>, 3> axes;
        for (const Json& item : keys) {
            const auto key = item.As<Vec4>();
            // Equal times are refused too, so no two keys of a curve coincide.
            if (!axes[0].empty() && key.x <= axes[0].back().time)
                item.Fail("keys must be in order of time");
            for (int axis = 0; axis < 3; ++axis) {
                axes[axis].push_back({key.x, key[axis + 1]});
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            _axes[axis] = keys.empty() ? Curve({{0.0f, fallback}}) : Curve(std::move(axes[axis]));
        }
    }

    Vec3 At(float time) const {
        return {_axes[0].Evaluate(time), _axes[1].Evaluate(time), _axes[2].Evaluate(time)};
    }

private:
    std::array<Curve, 3> _axes;
};

AnimationClip::Track ReadTrack(const std::string& joint, const Json& json, float seconds) {
    json.AllowOnly({"position", "rotation", "scale"});
    const VectorCurve position(json.Items("position"), 0.0f);
    const VectorCurve rotation(json.Items("rotation"), 0.0f);
    const VectorCurve scale(json.Items("scale"), 1.0f);

    AnimationClip::Track track{joint, json.Find("position") != nullptr,
                               json.Find("rotation") != nullptr, json.Find("scale") != nullptr};
    // Rounds up, so 0.51 seconds give 31 steps and 32 samples. A length above 0 gives at least one
    // step, hence the two samples that Track::At needs.
    const int steps = CeilToInt(seconds * SamplesPerSecond);
    for (int step = 0; step <= steps; ++step) {
        const float time = seconds * static_cast<float>(step) / static_cast<float>(steps);
        track.samples.push_back({position.At(time), FromEuler(rotation.At(time)), scale.At(time)});
    }
    return track;
}

} // namespace

JointOffset JointOffset::Mix(const JointOffset& from, const JointOffset& to, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative blends along the shorter arc.
    const Quat target = glm::dot(from.rotation, to.rotation) < 0.0f ? -to.rotation : to.rotation;
    return {Lerp(from.position, to.position, t),
            glm::normalize(from.rotation * (1.0f - t) + target * t), Lerp(from.scale, to.scale, t)};
}

JointOffset AnimationClip::Track::At(float progress) const {
    const float place = progress * static_cast<float>(samples.size() - 1);
    // With 31 samples, a progress of 0.25 is place 7.5, halfway from sample 7 to 8. At 1 the index
    // is held at 29 and the weight becomes 1, which gives the last sample without reading past it.
    const std::size_t index = std::min(static_cast<std::size_t>(place), samples.size() - 2);
    return JointOffset::Mix(samples[index], samples[index + 1], place - static_cast<float>(index));
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    return FromInline(Content::ReadJson(path));
}

std::shared_ptr<AnimationClip> AnimationClip::FromInline(const Json& json) {
    json.AllowOnly({"seconds", "loops", "joints", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->_seconds = json["seconds"].As<float>();
    if (clip->_seconds <= 0.0f || clip->_seconds > LongestClip) {
        json["seconds"].Fail("a clip lasts more than 0 and at most 600 seconds");
    }
    clip->_loops = json.Get("loops", false);
    if (const Json* const joints = json.Find("joints")) {
        for (const auto& [joint, track] : joints->Members()) {
            clip->_tracks.push_back(ReadTrack(joint, track, clip->_seconds));
        }
    }
    for (const Json& event : json.Items("events")) {
        event.AllowOnly({"time", "method"});
        const auto time = event["time"].As<float>();
        if (time < 0.0f || time > clip->_seconds) event.Fail("the event lies outside the clip");
        clip->_events.push_back({time, event["method"].AsText()});
    }
    // Stable, so events at the same time keep the order in which they were read.
    std::ranges::stable_sort(clip->_events, {}, &Event::time);
    return clip;
}

} // namespace engine
