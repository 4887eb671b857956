#version 450
#extension GL_GOOGLE_include_directive : require
#include "Head.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in uint color;
layout(location = 0) out vec4 vColor;

void main() {
    int k = FindHead(uint(gl_VertexIndex), true);
    mat4 model = k >= 0 ? heads[k].matrix : mat4(1.0);
    gl_Position = cam.projection * cam.view * model * vec4(position, 1.0);
    vColor = UnpackColor(color);
}
