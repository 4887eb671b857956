#pragma once
// A building as one object record, for the drawing tests and the frame
// benchmark: a ring of four walls (boxes 8 by 6 m about the origin, 0.3 m
// wide, 2.6 m high), each face cut into a grid of quads, the boxes' edges
// as lines; triangles wound counter-clockwise seen from outside.

#include <cstdint>

#include "bridge/AddObjLowSC.h"

namespace buildingrecord {

struct V3 {
    float x, y, z;
};

inline V3 Along(const V3& o, const V3& u, const V3& v, float s, float t) {
    return V3{o.x + u.x * s + v.x * t, o.y + u.y * s + v.y * t, o.z + u.z * s + v.z * t};
}

// One face from corner o along u and v (u x v points out), cut n by n.
inline void Face(AddObjLowSC& rec, const V3& o, const V3& u, const V3& v, const V3& normal, int n,
                 uint32_t color) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float s0 = float(i) / float(n), s1 = float(i + 1) / float(n);
            const float t0 = float(j) / float(n), t1 = float(j + 1) / float(n);
            const V3 q[4] = {Along(o, u, v, s0, t0), Along(o, u, v, s1, t0), Along(o, u, v, s1, t1),
                             Along(o, u, v, s0, t1)};
            for (int k : {0, 1, 2, 0, 2, 3})
                rec.tris.Add(SceneTriVtx{q[k].x, q[k].y, q[k].z, normal.x, normal.y, normal.z, {0, 0}}, 1024);
            rec.colors.Add(color, 512);
            rec.colors.Add(color, 512);
        }
}

inline void Box(AddObjLowSC& rec, const V3& lo, const V3& hi, int n, uint32_t color, uint32_t edge) {
    const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
    Face(rec, V3{lo.x, lo.y, hi.z}, V3{dx, 0, 0}, V3{0, dy, 0}, V3{0, 0, 1}, n, color);    // +z
    Face(rec, V3{hi.x, lo.y, lo.z}, V3{-dx, 0, 0}, V3{0, dy, 0}, V3{0, 0, -1}, n, color);  // -z
    Face(rec, V3{hi.x, lo.y, hi.z}, V3{0, 0, -dz}, V3{0, dy, 0}, V3{1, 0, 0}, n, color);   // +x
    Face(rec, V3{lo.x, lo.y, lo.z}, V3{0, 0, dz}, V3{0, dy, 0}, V3{-1, 0, 0}, n, color);   // -x
    Face(rec, V3{lo.x, hi.y, hi.z}, V3{dx, 0, 0}, V3{0, 0, -dz}, V3{0, 1, 0}, n, color);   // +y
    Face(rec, V3{lo.x, lo.y, lo.z}, V3{dx, 0, 0}, V3{0, 0, dz}, V3{0, -1, 0}, n, color);   // -y
    const V3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                     {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges)
        for (int k : e)
            rec.lines.Add(SceneLineVtx{c[k].x, c[k].y, c[k].z, edge}, 256);
}

// The ring of walls; n cuts each face (n = 4: 1152 triangle vertices).
inline void FillBuilding(AddObjLowSC& rec, int n = 4) {
    const uint32_t wall = 0xCCC7B3FFu, edge = 0xFFFFFFFFu;
    Box(rec, V3{-4, 0, 2.7f}, V3{4, 2.6f, 3}, n, wall, edge);          // front
    Box(rec, V3{-4, 0, -3}, V3{4, 2.6f, -2.7f}, n, wall, edge);        // back
    Box(rec, V3{-4, 0, -2.7f}, V3{-3.7f, 2.6f, 2.7f}, n, wall, edge);  // left
    Box(rec, V3{3.7f, 0, -2.7f}, V3{4, 2.6f, 2.7f}, n, wall, edge);    // right
}

}  // namespace buildingrecord
