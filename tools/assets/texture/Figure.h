#pragma once

#include "assets/driver/Vocabulary.h"

#include <optional>
#include <vector>

namespace assets {

/// A flat shape of a picture recipe: a polygon or a path, grown by a radius. A circle is a grown
/// point and a stroke is a grown path.
class Figure {
public:
    /// None when the layer names no figure.
    static std::optional<Figure> Read(const Json& layer);

    /// From the outline; negative inside.
    float Distance(Vec2 point) const;
    /// The distance from the origin within which the figure lies.
    float Reach() const;

private:
    Figure(std::vector<Vec2> points, bool isClosed, float radius);

    std::vector<Vec2> _points;
    bool _isClosed;
    float _radius;
};

} // namespace assets
