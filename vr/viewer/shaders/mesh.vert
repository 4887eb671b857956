#version 450
#extension GL_GOOGLE_include_directive : require
#include "Head.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 extra;
layout(location = 0) out vec4 vColor;

void main() {
    uint v = uint(gl_VertexIndex);
    int k = FindHead(v, false);
    mat4 model = mat4(1.0);
    vec4 base = vec4(0.94, 0.94, 0.94, 1.0);
    if (k >= 0) {
        model = heads[k].matrix;
        base = UnpackColor(words[heads[k].colorFirst + (v - heads[k].triFirst) / 3u]);
    }
    gl_Position = cam.projection * cam.view * model * vec4(position, 1.0);
    // Both sides lit alike: a light from above and to the side, and some ambient.
    vec3 n = normalize(mat3(model) * normal + vec3(0.0, 0.0, 1e-9));
    float light = 0.35 + 0.65 * abs(dot(n, normalize(vec3(0.4, 0.8, 0.45))));
    vColor = vec4(base.rgb * light, base.a);
}
