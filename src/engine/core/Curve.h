#pragma once

#include <optional>
#include <vector>

namespace engine {

/// A smooth function through a list of keys. It holds its end values outside them, and its values
/// are not confined to 0..1, so an easing curve may overshoot.
class Curve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        /// Left out, the slope follows the neighbours without making new peaks; two such keys give
        /// a straight line.
        std::optional<float> slope;
    };

    Curve() = default;
    /// `keys` are in order of time.
    explicit Curve(std::vector<Key> keys);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }

private:
    float ChordSlope(std::size_t from) const;
    float NaturalSlope(std::size_t index) const;

    std::vector<Key> _keys;
};

} // namespace engine
