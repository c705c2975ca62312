// Variants: DETAILED, SHADOWED.

layout(location = 0) in vec3 position;

uniform float terrainSize;
uniform float detailRange;
uniform float detailTiling;

out vec2 mapPoint;
// xy: where in the detail texture; z: how much it shows.
out vec3 detailPoint;
out vec4 haze;
out vec4 shadowLookup;

void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    mapPoint = position.xz / terrainSize + 0.5;
    float nearness = clamp((1.0 - distance(position, eye) / detailRange) * 2.0, 0.0, 1.0);
    detailPoint = vec3(position.xz * detailTiling, nearness);
    haze = Haze(position);
    shadowLookup = ShadowLookup(position, vec3(0.0, 1.0, 0.0));
}
