// Put before every shader.
//
// Pictures hold display values throughout. Treating those as the square root of linear light makes
// shading a single product, sqrt(albedo^2 * light) = albedo * sqrt(light), so most of it can be
// done for each vertex. That matters on a software rasteriser.

const int MaxLamps = 4;

// Filled by gl::Device. Lights are linear; colours are display values.
layout(std140) uniform View {
    mat4 viewProjection;
    mat4 shadowProjection;
    vec3 eye;
    float time;
    vec3 toSun;
    float shadowTexel; // metres
    vec3 sunLight;
    float shadowRange; // metres from the eye
    vec3 skyLight;
    float hazeDensity; // per metre
    vec3 groundLight;
    float lampCount;
    vec3 hazeColor;
    float shadowStrength;
    vec3 glowColor;
    float cloudCover;
    vec3 zenithColor;
    vec3 wind;
    vec4 lampSpheres[MaxLamps];
    vec4 lampLights[MaxLamps];
};

// The air's own colour, warmer toward the sun.
vec3 HazeColor(vec3 direction) {
    float towardSun = max(dot(direction, toSun), 0.0);
    towardSun *= towardSun;
    return mix(hazeColor, glowColor, towardSun * towardSun * 0.85);
}

// rgb: what the air adds on the way from `position`; a: the share of the surface's colour left.
vec4 Haze(vec3 position) {
    vec3 offset = position - eye;
    float range = max(length(offset), 0.001);
    float clarity = exp(-range * hazeDensity);
    return vec4(HazeColor(offset / range) * (1.0 - clarity), clarity);
}

vec3 AmbientLight(vec3 normal) {
    return mix(groundLight, skyLight, normal.y * 0.5 + 0.5);
}

// xyz: where to look in the shadow map; w: how much its answer counts, none at the map's rim.
vec4 ShadowLookup(vec3 position, vec3 normal) {
    vec3 lifted = position + normal * shadowTexel * 1.5;
    float fade = clamp((1.0 - distance(position, eye) / shadowRange) * 5.0, 0.0, 1.0);
    return vec4((shadowProjection * vec4(lifted, 1.0)).xyz, fade * shadowStrength);
}

float Sunshine(sampler2DShadow map, vec4 lookup) {
    return mix(1.0, textureLod(map, lookup.xyz, 0.0), lookup.w);
}
