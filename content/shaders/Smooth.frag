// Softens stair-stepped edges by blurring along them, where multisampling would cost too much.

uniform sampler2D picture;
uniform vec2 texel;

out vec4 result;

void main() {
    vec2 point = gl_FragCoord.xy * texel;
    float a = textureLod(picture, point + vec2(-0.5, -0.5) * texel, 0.0).g;
    float b = textureLod(picture, point + vec2(0.5, -0.5) * texel, 0.0).g;
    float c = textureLod(picture, point + vec2(-0.5, 0.5) * texel, 0.0).g;
    float d = textureLod(picture, point + vec2(0.5, 0.5) * texel, 0.0).g;
    vec2 along = vec2((c + d) - (a + b), (a + c) - (b + d));
    vec2 reach = clamp(along / (min(abs(along.x), abs(along.y)) + 0.03), -3.0, 3.0) * texel * 0.4;
    result = 0.5 * (textureLod(picture, point - reach, 0.0) + textureLod(picture, point + reach, 0.0));
}
