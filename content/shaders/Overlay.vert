layout(location = 0) in vec3 position;
// How far inside each side of the clipping rectangle.
layout(location = 1) in vec4 margins;
// z: 1 for a picture; w: 1 for a glyph.
layout(location = 2) in vec4 uvAndKind;
layout(location = 3) in vec4 color;

out vec2 texturePoint;
flat out vec2 kind;
out vec4 shade;
out float gl_ClipDistance[4];

void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    gl_ClipDistance[0] = margins.x;
    gl_ClipDistance[1] = margins.y;
    gl_ClipDistance[2] = margins.z;
    gl_ClipDistance[3] = margins.w;
    texturePoint = uvAndKind.xy;
    kind = uvAndKind.zw;
    shade = color;
}
