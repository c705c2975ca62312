layout(location = 0) in vec3 position;

uniform float bedSize;

out vec3 toEye;
out vec4 ripplePoints;
out vec3 bedPoint;
out vec4 haze;

void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    toEye = eye - position;
    ripplePoints = vec4(position.xz * 0.021 + time * vec2(0.011, 0.006),
                        position.xz * 0.083 - time * vec2(0.009, 0.021));
    bedPoint = vec3(position.xz / bedSize + 0.5, position.y);
    haze = Haze(position);
}
