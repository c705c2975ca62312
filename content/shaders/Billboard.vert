layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;

out vec2 texturePoint;
flat out vec3 shade;
flat out vec3 air;

void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    texturePoint = uv;
    vec4 haze = Haze(position);
    shade = tint.rgb * haze.a;
    air = haze.rgb;
}
