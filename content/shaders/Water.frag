// r: height; g and b: its slopes along x and z.
uniform sampler2D noise;
// The world height of the ground.
uniform sampler2D bedMap;
uniform vec3 shallowColor;
uniform vec3 deepColor;
uniform float foam;

in vec3 toEye;
in vec4 ripplePoints;
in vec3 bedPoint;
in vec4 haze;

out vec4 result;

void main() {
    vec3 ripple = texture(noise, ripplePoints.xy).rgb + texture(noise, ripplePoints.zw).rgb - 1.0;
    vec3 normal = normalize(vec3(ripple.g * 0.32, 1.0, ripple.b * 0.32));
    vec3 mirrored = reflect(-normalize(toEye), normal);
    float depth = bedPoint.z - textureLod(bedMap, bedPoint.xy, 0.0).r;

    vec3 daylight = sqrt(skyLight + sunLight * toSun.y);
    vec3 body = mix(shallowColor, deepColor, clamp(depth * 0.35, 0.0, 1.0)) * daylight;
    float grazing = 1.0 - abs(mirrored.y);
    grazing *= grazing;
    grazing *= grazing;
    vec3 color = mix(body, mix(zenithColor, hazeColor, grazing), 0.08 + grazing * grazing * 0.6);
    color += sunLight * clamp((dot(mirrored, toSun) - 0.985) * 60.0, 0.0, 0.7);

    // Lines of surf follow the contours of the bed and run up the shore.
    float surf = abs(fract(depth * 1.7 + time * 0.16 + ripple.r * 0.5) - 0.5) * 2.0;
    float white = clamp((surf * 0.62 + 0.12 + ripple.r * 0.5 - depth * 0.9) * 7.0, 0.0, 1.0) * foam;
    color = mix(color, daylight * 0.92, white);
    float opacity = min(clamp(0.45 + depth * 0.7 + white, 0.0, 1.0), max(depth * 14.0, 0.0));
    result = vec4(color * haze.a + haze.rgb, opacity);
}
