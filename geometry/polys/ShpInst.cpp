// Shape instances: construction from a placement or an "SHP3" polygon.

#include "geometry/polys/ShpInst.h"

#include <cmath>

// The initialiser list has to set kind, cs and size first: SetAngles reads kind, and AllocBox
// reads the frame and the sizes. The id stays -1, as no element was read.
ShpInst::ShpInst(const CSys<double>& frame, const V3& sz, const VectorArray<V3, double>* extra,
                 const double* angles, int libKind, const char* dir, const char* partName)
    : cs(frame), size(sz), kind(libKind), folder(dir ? dir : ""), part(partName ? partName : "") {
    if (extra)
        points = *extra;
    SetAngles(angles);
    AllocBox();
}

// All the corner indices are checked before a member is written, so a refused polygon leaves the
// instance with its default values and an unset box.
ShpInst::ShpInst(const VectorArray<V3, double>& pts, RunSpan<const int> corners, int elem,
                 const double* angles, int libKind, const char* dir, const char* partName) {
    const int n = corners.Count();
    bool ok = n >= 4;
    for (int k = 0; k < n && ok; ++k)
        ok = corners[k] >= 0 && corners[k] < pts.Count();
    if (!ok)
        return;
    const V3 o = pts[corners[0]];
    V3* axes[3] = {&cs.I, &cs.J, &cs.K};
    double* len[3] = {&size.x, &size.y, &size.z};
    for (int a = 0; a < 3; ++a) {
        // The edge from the origin to corner a + 1 gives both the axis and the size: an edge of
        // (0, 3, 0) for a = 0 gives I = (0, 1, 0) and size.x = 3. A zero edge gives size 0 and a
        // default axis instead of a division by zero.
        const V3 d = pts[corners[a + 1]] - o;
        const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        *len[a] = l;
        *axes[a] = l > 0 ? d / l : V3();
    }
    cs.O = o;
    points.ReAllocMem(n - 4);
    for (int k = 4; k < n; ++k)
        points.Add(pts[corners[k]], n - 4);
    id = elem;
    kind = libKind;
    folder = dir ? dir : "";
    part = partName ? partName : "";
    // It reads kind, so it has to follow the assignment above.
    SetAngles(angles);
    AllocBox();
}

void ShpInst::SetAngles(const double* angles) {
    for (int k = 0; k < 4; ++k)
        cornAngles[k] = angles && (kind == 3 || kind == 4) ? angles[k] : 0;
}

// The box is emptied first, so a second call replaces the old extent instead of growing it. Each
// of a, b and c is 0 or 1 and picks the near or far end along its axis.
void ShpInst::AllocBox() {
    box = Box3<double>();
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c)
                box += cs.O + cs.I * (a * size.x) + cs.J * (b * size.y) + cs.K * (c * size.z);
}

void ShpInst::TransfCStoWorld(const CSys<double>& frame) {
    frame.CalcCSysIjkToWorld(cs);
    for (int k = 0; k < points.Count(); ++k) {
        // The copy is needed because the result is written over the same element.
        const V3 p = points[k];
        frame.CalcPntIjkToWorld(points[k], p);
    }
    if (!box.set)
        return;
    // The new box encloses the eight turned corners of the old one, not those of the placement, so
    // it can come out larger than the one AllocBox would give: a unit square turned by 45 degrees
    // gets sides of about 1.414.
    Box3<double> w;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) {
                V3 p;
                frame.CalcPntIjkToWorld(
                    p, V3(a ? box.max.x : box.min.x, b ? box.max.y : box.min.y, c ? box.max.z : box.min.z));
                w += p;
            }
    box = w;
}

void ShpInst::CalcPivots(VectorArray<V3, double>& out) const {
    if (points.Count() == 0) {
        out.Add(cs.O, 4);
        return;
    }
    for (int i = 0; i < points.Count(); ++i)
        out.Add(points[i], points.Count());
}

void ShpInst::CalcSnapPnt(VectorArray<V3, double>& out) const {
    const V3 x = cs.I * size.x, y = cs.J * size.y;
    switch (kind) {
        case 5:  // fence
            out.Add(cs.O, 4);
            out.Add(cs.O + x, 4);
            break;
        case 6:  // column
            out.Add(cs.O + x * 0.5, 4);
            break;
        case 8:  // element
            CalcPivots(out);
            break;
        case 3:  // window
        case 4:  // door
        case 7:  // shingle
        case 9:  // furniture
            out.Add(cs.O, 4);
            out.Add(cs.O + y, 4);
            out.Add(cs.O + x, 4);
            out.Add(cs.O + x + y, 4);
            break;
        default:
            break;
    }
}
