// What both vertex shaders share: the eye's camera, the object heads and
// the mesh storage, and the search of a vertex's object.

layout(push_constant) uniform Camera {
    mat4 projection;
    mat4 view;
} cam;

struct MeshHead {
    mat4 matrix;
    vec4 low;
    vec4 high;
    uint lineFirst;
    uint triFirst;
    uint colorFirst;
    uint zero0;
    uint blockSize;
    uint lineCount;
    uint triCount;
    uint zero1;
};

layout(std430, set = 0, binding = 0) readonly buffer Heads {
    MeshHead heads[];
};

layout(std430, set = 0, binding = 1) readonly buffer Mesh {
    uint words[];
};

// Heads come in storage order and the rest of the buffer is zero (a
// received head has low = -1), so the object of a vertex is the last
// received head that starts at or before it.
int FindHead(uint vertex, bool lines) {
    int lo = 0;
    int hi = int(heads.length());
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        uint first = lines ? heads[mid].lineFirst : heads[mid].triFirst;
        if (heads[mid].low.x < -0.5 && first <= vertex)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

// 0xRRGGBBAA to a linear colour for the sRGB target.
vec4 UnpackColor(uint c) {
    vec4 v = vec4(float((c >> 24) & 255u), float((c >> 16) & 255u), float((c >> 8) & 255u), float(c & 255u)) / 255.0;
    return vec4(pow(v.rgb, vec3(2.2)), v.a);
}
