// Variants: SHADOWED.

// w: metres above the root.
layout(location = 0) in vec4 position;
// z: the layer of the texture.
layout(location = 1) in vec3 uv;
// rgb: the colour of the ground here; a: how squarely the sun falls on it.
layout(location = 2) in vec4 ground;

uniform sampler2DShadow shadowMap;
uniform float range;

out vec3 texturePoint;
out vec3 shade;
out vec3 base;

void main() {
    vec3 root = position.xyz;
    // Blades sink into the ground with distance, so that the meadow has no edge.
    float height = position.w * clamp((1.0 - distance(root, eye) / range) * 2.5, 0.0, 1.0);
    float gust = 0.6 + 0.5 * sin(time * 2.1 + root.x * 0.35 + root.z * 0.23);
    vec3 point = root + vec3(0.0, height, 0.0) + wind * (gust * height * 0.07);
    gl_Position = viewProjection * vec4(point, 1.0);

    float sun = ground.a;
#ifdef SHADOWED
    sun *= Sunshine(shadowMap, ShadowLookup(point, vec3(0.0, 1.0, 0.0)));
#endif
    vec4 haze = Haze(point);
    vec3 light = sqrt(skyLight + sunLight * sun) * haze.a;
    // A plant grows out of the ground's colour into its own, and out of its own shade.
    light *= mix(0.9, 1.14, uv.y);
    float own = mix(0.25, 0.9, uv.y);
    shade = light * own;
    base = ground.rgb * light * (1.0 - own) + haze.rgb;
    texturePoint = uv;
}
