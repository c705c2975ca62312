// rgb: the ground's colour; a: how squarely the sun falls on it.
uniform sampler2D groundMap;
// How much of each channel of `detailMap` shows.
uniform sampler2D weightMap;
// The grain of four kinds of ground, each around one half.
uniform sampler2D detailMap;
uniform sampler2DShadow shadowMap;
// The width of a texel of the two maps.
uniform float mapTexel;

in vec2 mapPoint;
in vec3 detailPoint;
in vec4 haze;
in vec4 shadowLookup;

out vec4 result;

void main() {
#ifdef DETAILED
    vec4 grain = (texture(detailMap, detailPoint.xy) - 0.5) * detailPoint.z;
    // The grain also frays the borders between layers, which hides how coarse the maps are.
    vec2 point = mapPoint + (grain.xz + grain.yw) * mapTexel * 3.0;
    vec4 ground = textureLod(groundMap, point, 0.0);
    ground.rgb *= 1.0 + 2.0 * dot(grain, textureLod(weightMap, point, 0.0));
#else
    vec4 ground = textureLod(groundMap, mapPoint, 0.0);
#endif
#ifdef SHADOWED
    ground.a *= Sunshine(shadowMap, shadowLookup);
#endif
    result = vec4(ground.rgb * sqrt(skyLight + sunLight * ground.a) * haze.a + haze.rgb, 1.0);
}
