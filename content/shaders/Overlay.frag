// Variants: PICTURES, GLYPHS.

uniform sampler2D picture;
uniform sampler2D glyphs;

in vec2 texturePoint;
flat in vec2 kind;
in vec4 shade;

out vec4 result;

void main() {
    result = shade;
#ifdef PICTURES
    result *= mix(vec4(1.0), texture(picture, texturePoint), kind.x);
#endif
#ifdef GLYPHS
    // Two samples, a quarter of a pixel to either side, keep the thin strokes of small text.
    vec2 quarter = (dFdx(texturePoint) + dFdy(texturePoint)) * 0.25;
    vec2 inside = vec2(textureLod(glyphs, texturePoint - quarter, 0.0).a,
                       textureLod(glyphs, texturePoint + quarter, 0.0).a) - 0.5;
    float perPixel = length(vec4(dFdx(inside), dFdy(inside))) * 0.7;
    vec2 coverage = clamp(inside / clamp(perPixel, 0.001, 0.5) + 0.5, 0.0, 1.0);
    result.a *= mix(1.0, (coverage.x + coverage.y) * 0.5, kind.y);
#endif
}
