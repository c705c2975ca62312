// Premultiplied by alpha.
uniform sampler2DArray sprites;

in vec3 texturePoint;
in vec4 shade;

out vec4 result;

void main() {
    result = shade * texture(sprites, texturePoint);
}
