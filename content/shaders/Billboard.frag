// Trees as they look in this scene's light.
uniform sampler2D atlas;

in vec2 texturePoint;
flat in vec3 shade;
flat in vec3 air;

out vec4 result;

void main() {
    vec4 tree = texture(atlas, texturePoint);
    if (tree.a < 0.45) discard;
    // The atlas is black around the trees, which filtering would smear into their rims.
    result = vec4(tree.rgb / tree.a * shade + air, 1.0);
}
