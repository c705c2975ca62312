layout(location = 0) in vec3 position;
// z: the layer of the texture.
layout(location = 1) in vec3 uv;
layout(location = 2) in vec4 color;
// x: 1 to add light, 0 to cover; y: 1 to be lit by the day, 0 to shine by itself.
layout(location = 3) in vec2 style;

out vec3 texturePoint;
out vec4 shade;

void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    texturePoint = uv;
    vec3 daylight = mix(vec3(1.0), sqrt(skyLight + sunLight * 0.5), style.y);
    vec4 haze = Haze(position);
    float covers = 1.0 - style.x;
    // With premultiplied alpha, fire and smoke can be drawn in one sorted run.
    shade = vec4(color.rgb * daylight * haze.a + haze.rgb * covers, covers) * color.a;
}
