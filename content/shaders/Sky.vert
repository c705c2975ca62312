// Variants: HILLS for the ridges on the horizon, else the dome.

layout(location = 0) in vec3 direction;
// Of a ridge: how much of its own colour shows through the haze.
layout(location = 1) in float clarity;

uniform vec3 hillColor;

out vec3 color;
out vec3 sight;

void main() {
    // On the far plane, so that only what nothing else covers is shaded.
    gl_Position = (viewProjection * vec4(direction, 0.0)).xyww;
    sight = direction;
    vec3 haze = HazeColor(normalize(direction));
#ifdef HILLS
    color = mix(haze, hillColor, clarity);
#else
    float height = 1.0 - exp(-max(direction.y, 0.0) * 3.6);
    float halo = pow(max(dot(direction, toSun), 0.0), 14.0);
    color = mix(mix(haze, zenithColor, height), glowColor, halo * 0.6);
#endif
}
