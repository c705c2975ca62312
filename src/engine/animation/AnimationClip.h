#pragma once

#include "engine/core/Json.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// How a joint departs from the pose that it was authored in.
struct JointOffset {
    Vec3 position{};
    Quat rotation = NoRotation;
    Vec3 scale{1.0f};

    static JointOffset Mix(const JointOffset& from, const JointOffset& to, float t);
};

/// A movement of some objects below an animator, and the methods to call along the way.
class AnimationClip : public Asset {
public:
    struct Track {
        std::string joint;
        bool moves = false;
        bool turns = false;
        bool scales = false;
        /// Evenly spaced from the clip's start to its end; at least two.
        std::vector<JointOffset> samples;

        /// `progress` runs from 0 to 1.
        JointOffset At(float progress) const;
    };
    struct Event {
        float time = 0.0f;
        std::string method;
    };

    static std::shared_ptr<AnimationClip> Load(const std::string& path);
    static std::shared_ptr<AnimationClip> FromInline(const Json& json);

    float Seconds() const { return _seconds; }
    bool Loops() const { return _loops; }
    const std::vector<Track>& Tracks() const { return _tracks; }
    /// In order of time.
    const std::vector<Event>& Events() const { return _events; }

private:
    float _seconds = 1.0f;
    bool _loops = false;
    std::vector<Track> _tracks;
    std::vector<Event> _events;
};

} // namespace engine
