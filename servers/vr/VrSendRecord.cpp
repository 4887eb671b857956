/*
 * Fills one scene record from two forms of the same model: edges of the frozen one become line
 * vertices, triangles and quads of the triangulated one become triangle vertices with a colour per
 * triangle. A first pass counts both so that the arrays are enlarged once, and a second pass
 * appends. Material colours come through the caller's colour source, sketch colours from the table
 * here.
 */
#include "servers/vr/VrSendRecord.h"

#include <cstdint>
#include <new>

#include "geometry/mesh/Surface.h"

// clang-format off
const uint32_t kVrSketchColors[13] = {
    0x000000FFu,  // "Black"
    0x003080FFu,  // "DkBlu"
    0x006000FFu,  // "DkGrn"
    0x700000FFu,  // "DkRed"
    0x702070FFu,  // "Purple"
    0x705000FFu,  // "Brown"
    0xB0B0B0FFu,  // "Gray"
    0x20A0F0FFu,  // "Blue"
    0x20E020FFu,  // "Green"
    0xF02020FFu,  // "Red"
    0xF060F0FFu,  // "Magen"
    0xF0C020FFu,  // "Orang"
    0xFFFFFFFFu,  // "White"
};
// clang-format on

namespace {

SceneLineVtx LineVtx(const Vec3<double>& p, uint32_t color) {
    return SceneLineVtx{float(p.x), float(p.y), float(p.z), color};
}

SceneTriVtx TriVtx(const Vec3<double>& p, const Vec3<float>& n) {
    return SceneTriVtx{float(p.x), float(p.y), float(p.z), n.x, n.y, n.z, {0, 0}};
}

// The corner k of a face's outline.
Vec3<double> Corner(const Element<double>& e, int k) {
    return e.PC(PntTopo{e.elemIndex, 0, k, 0}).CalcCp();
}

}  // namespace

void BuildVrSendRecord(AddObjLowSC& rec, const Nurbs<double>& frozen, const Nurbs<double>& triangulated,
                       VrSurfaceColors& colors) {
    rec.id = 0;
    // An identity matrix except for z: (1, 2, 3) becomes (1, 2, -3). Such a mirror reverses
    // winding, which is why the triangle corners below are written backwards.
    const float mirrorZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k)
        rec.matrix[k] = mirrorZ[k];
    // Arrays grow by a fixed step: their sizes are counted first.
    long long lines = 0, tris = 0;
    for (const Element<double>* e : frozen.elems)
        if (e)
            lines += 2LL * e->CalcElemEdgCount();
    for (const Element<double>* e : triangulated.elems)
        if (e && (e->Type() == e_ElemType_Triangle || e->Type() == e_ElemType_Quad))
            tris += e->Type() == e_ElemType_Quad ? 2 : 1;
    // The totals are 64-bit, so they can be compared before the casts to int. At three vertices
    // each, 715827882 triangles still pass.
    if (lines > INT32_MAX || 3 * tris > INT32_MAX)
        throw std::bad_alloc();
    rec.lines.ReAllocMem(rec.lines.Count() + int(lines));
    rec.tris.ReAllocMem(rec.tris.Count() + int(3 * tris));
    rec.colors.ReAllocMem(rec.colors.Count() + int(tris));
    for (const Element<double>* e : frozen.elems) {
        if (!e)
            continue;
        const uint32_t color =
            IsSketchColorLwIndex(e->sketch) ? kVrSketchColors[e->sketch] : kVrNoSketchColor;
        EdgTopo edge{e->elemIndex, 0, 0};
        // The loop below runs its body before testing, so an element without an edge must be
        // skipped here.
        if (e->IhCount() < 1 || e->EdgCount(0) < 1)
            continue;
        do {
            // In a do-while, continue jumps to the condition, so the iterator still advances to
            // the next edge.
            if (e->EdgPntCount(edge) < 1)
                continue;
            rec.lines.Add(LineVtx(e->PC(e->EdgPT(edge, 0)).CalcCp(), color), 64);
            rec.lines.Add(LineVtx(e->EtpEndP(edge).CalcCp(), color), 64);
        } while (e->IterElemEdgFwd(edge));
    }
    for (const Element<double>* e : triangulated.elems) {
        const int type = e ? e->Type() : 0;
        if (type != e_ElemType_Triangle && type != e_ElemType_Quad)
            continue;
        uint32_t color = kVrNoSurfaceColor;
        if (e->mat >= 0 && e->mat < triangulated.matNames.Count() && triangulated.matNames[e->mat])
            color = colors.ColorOf(triangulated.matNames[e->mat]->GetString());
        Vec3<double> nd;
        // Without a computable normal the face is kept, with a zero normal.
        if (!static_cast<const Surface<double>*>(e)->CalcSurfNorm(nd))
            nd = Vec3<double>();
        const Vec3<float> n(float(nd.x), float(nd.y), float(nd.z));
        const Vec3<double> p0 = Corner(*e, 0), p1 = Corner(*e, 1), p2 = Corner(*e, 2);
        rec.tris.Add(TriVtx(p2, n), 64);
        rec.tris.Add(TriVtx(p1, n), 64);
        rec.tris.Add(TriVtx(p0, n), 64);
        rec.colors.Add(color, 64);
        // The second triangle shares the diagonal p0 to p2 and keeps the reversed order: (2, 1,
        // 0), then (0, 3, 2). A quad thus adds six vertices and two colours.
        if (type == e_ElemType_Quad) {
            const Vec3<double> p3 = Corner(*e, 3);
            rec.tris.Add(TriVtx(p0, n), 64);
            rec.tris.Add(TriVtx(p3, n), 64);
            rec.tris.Add(TriVtx(p2, n), 64);
            rec.colors.Add(color, 64);
        }
    }
}
