// Softens stair-stepped edges by blurring along them, where multisampling would cost too much.

uniform sampler2D picture;
uniform vec2 texel;
// Of each of the pictures that lie side by side, which must not blur into each other.
uniform float eyeWidth; // pixels

out vec4 result;

vec4 Sample(vec2 point, vec2 low, vec2 high) {
    return textureLod(picture, clamp(point, low, high), 0.0);
}

void main() {
    float left = floor(gl_FragCoord.x / eyeWidth) * eyeWidth;
    vec2 low = vec2(left + 0.5, 0.5) * texel;
    vec2 high = vec2(left + eyeWidth - 0.5, 1.0 / texel.y - 0.5) * texel;
    vec2 point = gl_FragCoord.xy * texel;
    float a = Sample(point + vec2(-0.5, -0.5) * texel, low, high).g;
    float b = Sample(point + vec2(0.5, -0.5) * texel, low, high).g;
    float c = Sample(point + vec2(-0.5, 0.5) * texel, low, high).g;
    float d = Sample(point + vec2(0.5, 0.5) * texel, low, high).g;
    vec2 along = vec2((c + d) - (a + b), (a + c) - (b + d));
    vec2 reach = clamp(along / (min(abs(along.x), abs(along.y)) + 0.03), -3.0, 3.0) * texel * 0.4;
    result = 0.5 * (Sample(point - reach, low, high) + Sample(point + reach, low, high));
}
