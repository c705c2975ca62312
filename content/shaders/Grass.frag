// Premultiplied by alpha.
uniform sampler2DArray sprites;

in vec3 texturePoint;
in vec3 shade;
in vec3 base;

out vec4 result;

void main() {
    vec4 plant = texture(sprites, texturePoint);
    if (plant.a < 0.4) discard;
    result = vec4(plant.rgb / plant.a * shade + base, 1.0);
}
