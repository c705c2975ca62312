// Variants: LIT, SHADOWED, TEXTURED, CUTOUT, SEE_THROUGH, ADDITIVE, HAZY, DEPTH_ONLY.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;
layout(location = 4) in mat4x3 model;
layout(location = 8) in vec4 tint;
layout(location = 9) in vec4 uvScaleAndOffset;

out vec4 sunlit;
out vec3 shaded;
out vec3 air;
out vec4 shadowLookup;
out vec2 texturePoint;

vec3 LampLight(vec3 point, vec3 facing) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < int(lampCount); ++i) {
        vec3 toLamp = lampSpheres[i].xyz - point;
        float range = max(length(toLamp), 0.001);
        float reach = max(1.0 - range / lampSpheres[i].w, 0.0);
        sum += lampLights[i].rgb * reach * reach * max(dot(facing, toLamp / range) * 0.8 + 0.2, 0.0);
    }
    return sum;
}

void main() {
    vec3 point = model * vec4(position, 1.0);
    gl_Position = viewProjection * vec4(point, 1.0);
    texturePoint = uv * uvScaleAndOffset.xy + uvScaleAndOffset.zw;
    sunlit = color * tint;
    shaded = sunlit.rgb;
    air = vec3(0.0);

#ifdef LIT
    // The cofactors keep normals upright under uneven scales.
    mat3 cofactors =
        mat3(cross(model[1], model[2]), cross(model[2], model[0]), cross(model[0], model[1]));
    vec3 facing = normalize(cofactors * normal);
    // Without the second term, all walls that face away from the sun would look alike.
    float sunward = dot(facing, toSun);
    vec3 ambient = AmbientLight(facing) * (1.0 + 0.22 * sunward) + LampLight(point, facing);
    shaded *= sqrt(ambient);
    sunlit.rgb *= sqrt(ambient + sunLight * max(sunward, 0.0));
    shadowLookup = ShadowLookup(point, facing);
#endif

#ifdef HAZY
    vec4 haze = Haze(point);
    sunlit.rgb *= haze.a;
    shaded *= haze.a;
#ifndef ADDITIVE
    air = haze.rgb;
#endif
#endif

#ifndef TEXTURED
    sunlit.rgb += air;
    shaded += air;
#endif
}
