// r: the density of cloud; g and b: its slopes along x and z.
uniform sampler2D noise;
uniform vec3 cloudColor;
uniform vec3 cloudShade;

in vec3 color;
in vec3 sight;

out vec4 result;

void main() {
#ifdef HILLS
    result = vec4(color, 1.0);
#else
    vec3 direction = normalize(sight);
    float sun = clamp((dot(direction, toSun) - 0.9996) * 5000.0, 0.0, 1.0);
    vec3 sky = color + sun * clamp(1.6 - cloudCover * 2.0, 0.0, 1.0) * sunLight;

    // A layer that bends down to the horizon, as the real one does with the earth.
    vec2 overhead = direction.xz / (max(direction.y, 0.0) + 0.2);
    vec3 cloud = textureLod(noise, overhead * 0.13 - wind.xz * time * 0.0003, 0.0).rgb;
    float depth = cloud.r - (0.8 - cloudCover * 0.72);
    float sunward = dot(0.5 - cloud.gb, toSun.xz) + dot(cloud.gb - 0.5, direction.xz) * 0.6;
    float brightness = clamp(0.95 - depth * 1.3 + sunward * 1.5, 0.0, 1.0);
    float opacity = clamp(depth * 13.0, 0.0, 0.96) * clamp(direction.y * 7.0 - 0.15, 0.0, 1.0);
    result = vec4(mix(sky, mix(cloudShade, cloudColor, brightness), opacity), 1.0);
#endif
}
