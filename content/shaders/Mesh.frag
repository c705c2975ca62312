uniform sampler2D picture;
uniform sampler2DShadow shadowMap;

in vec4 sunlit;
in vec3 shaded;
in vec3 air;
in vec4 shadowLookup;
in vec2 texturePoint;

out vec4 result;

void main() {
    vec4 color = sunlit;
#ifdef SHADOWED
    color.rgb = mix(shaded, color.rgb, Sunshine(shadowMap, shadowLookup));
#endif
#ifdef TEXTURED
    color = color * texture(picture, texturePoint) + vec4(air, 0.0);
#endif
#ifdef CUTOUT
    if (color.a < 0.5) discard;
#endif
#ifndef SEE_THROUGH
    color.a = 1.0;
#endif
#ifndef DEPTH_ONLY
    result = color;
#endif
}
