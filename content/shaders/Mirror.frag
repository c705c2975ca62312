// A part of a picture over the whole window, each pixel the mean of what it covers.

uniform sampler2D picture;
// The part shown: its bottom left corner and its size, in texture coordinates.
uniform vec4 area;
uniform vec2 surface; // pixels
// Samples along each side of a pixel.
uniform float taps;

out vec4 result;

void main() {
    vec2 footprint = area.zw / surface;
    vec2 corner = area.xy + (gl_FragCoord.xy - 0.5) * footprint;
    vec4 sum = vec4(0.0);
    for (float y = 0.5; y < taps; y += 1.0) {
        for (float x = 0.5; x < taps; x += 1.0) {
            sum += textureLod(picture, corner + vec2(x, y) / taps * footprint, 0.0);
        }
    }
    result = sum / (taps * taps);
}
