// The box and four-sided pyramid of the primitive generators, as faces
// with their UV grids or as bilinear patches.

#include <cmath>

#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimPatch.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptLeg.h"

namespace {

using V3 = Vec3<double>;

// Heights below the single-precision 1e-5 make a flat rectangle.
constexpr double kBoxFlat = double(1e-5f);

bool IsBoxInput(double X, double Y, double Z) {
    return std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z) && X != 0 && Y != 0;
}

// A 2 x 2 grid of columns (a, b) and (c, d), mirrored as the signs of the
// sides say: X < 0 swaps the columns, Y < 0 each column's ends.
DynamicGrid<int> SignedQuadGrid(int a, int b, int c, int d, double X, double Y) {
    // For (P0, P2, P1, P3) the columns are {P0, P2} and {P1, P3}; X < 0 alone makes them {P1, P3}
    // and {P0, P2}, Y < 0 alone {P2, P0} and {P3, P1}. Only the UV layout changes, since the
    // points are built from absolute sizes.
    if (X < 0) {
        std::swap(a, c);
        std::swap(b, d);
    }
    if (Y < 0) {
        std::swap(a, b);
        std::swap(c, d);
    }
    return PrimIdxGrid({{a, b}, {c, d}});
}

// Shifts the tables' corner numbers by base, so they also hold for a set that already has points.
// With corners at 3 the fourth entry of a row is not read.
void AddBoxFaces(Polys& p, const int (*faces)[4], int count, int corners, int base) {
    for (int f = 0; f < count; ++f) {
        int idx[4];
        for (int k = 0; k < corners; ++k)
            idx[k] = base + faces[f][k];
        p.AddPol(idx, corners, count);
    }
}

}  // namespace

bool _PrimObj::BoxPolysInto(Polys& p, int kind, double X, double Y, double Z, bool down, const char* uvName,
                            st_UV_OPTIONS& uv) {
    if (!IsBoxInput(X, Y, Z))
        return false;
    const double x = std::fabs(X) / 2, y = std::fabs(Y) / 2, h = down ? -Z : Z;
    const bool flat = std::fabs(Z) < kBoxFlat;
    const bool box = kind == e_BoxPrim_Box;
    const int b = p.pnts.Count();
    const V3 corner[4] = {V3(-x, -y, 0), V3(x, -y, 0), V3(-x, y, 0), V3(x, y, 0)};
    // Corner numbers work as bits: 1 for +x, 2 for +y, 4 for height h, so 6 is (-x, y, h). The
    // pyramid's apex follows as 8, behind four upper corners that no face uses and that only frame
    // its UVs.
    const int n = flat ? 4 : box ? 8 : 9;
    p.pnts.ReAllocMem(b + n);
    for (const V3& c : corner)
        p.pnts.AddPoint(c, n);
    if (!flat)
        for (const V3& c : corner)
            p.pnts.AddPoint(V3(c.x, c.y, h), n);
    if (!flat && !box)
        p.pnts.AddPoint(V3(0, 0, h), n);

    static constexpr int kFlatFace[1][4] = {{0, 2, 3, 1}};
    // Each down row is its up row turned with the first corner kept, as {0, 4, 5, 1} becomes {0,
    // 1, 5, 4}. A top below z = 0 mirrors the solid, and an unchanged order would swap the inner
    // and outer side of its faces.
    static constexpr int kBoxUp[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {1, 5, 7, 3}, {3, 7, 6, 2}, {2, 6, 4, 0}};
    static constexpr int kBoxDown[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                           {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    static constexpr int kPyrBaseUp[1][4] = {{0, 1, 3, 2}};
    static constexpr int kPyrBaseDown[1][4] = {{0, 2, 3, 1}};
    static constexpr int kPyrUp[4][4] = {{0, 8, 1}, {1, 8, 3}, {3, 8, 2}, {2, 8, 0}};
    static constexpr int kPyrDown[4][4] = {{0, 1, 8}, {1, 3, 8}, {3, 2, 8}, {2, 0, 8}};
    const int firstFace = p.pols.Count();
    if (flat) {
        AddBoxFaces(p, kFlatFace, 1, 4, b);
    } else if (box) {
        AddBoxFaces(p, h > 0 ? kBoxUp : kBoxDown, 6, 4, b);
    } else {
        // The base must go in before the triangles: the UV step below looks for triangle t at
        // firstFace + 1 + t.
        AddBoxFaces(p, h > 0 ? kPyrBaseUp : kPyrBaseDown, 1, 4, b);
        AddBoxFaces(p, h > 0 ? kPyrUp : kPyrDown, 4, 3, b);
    }
    p.polTopo.Reset();
    p.polTopo.AllocPntPolI();

    const int P0 = b, P1 = b + 1, P2 = b + 2, P3 = b + 3;
    DynamicGrid<int> grids[3];
    int gridCount = 0;
    if (flat) {
        grids[gridCount++] = SignedQuadGrid(P0, P2, P1, P3, X, Y);
    } else if (box) {
        // Top, then base, then the side strip, whose fifth column repeats the first edge so that
        // the fourth side has both its ends.
        grids[gridCount++] = SignedQuadGrid(b + 4, b + 6, b + 5, b + 7, X, Y);
        grids[gridCount++] = SignedQuadGrid(P0, P2, P1, P3, X, Y);
        // The side strip runs once round the solid whatever the signs.
        grids[gridCount++] = PrimIdxGrid({{P0, b + 4}, {P1, b + 5}, {P3, b + 7}, {P2, b + 6}, {P0, b + 4}});
    } else {
        grids[gridCount++] = SignedQuadGrid(P0, P2, P1, P3, X, Y);
    }
    Polys::Map* map = PrimUvBegin(p, uvName, uv, 1);
    // Without a map the body is complete all the same, so the result stays true.
    if (!map)
        return true;
    for (int g = 0; g < gridCount; ++g)
        PrimUvGrid(*map, p, grids[g], uv);
    // Each triangle of the pyramid mapped on the vertical side of the
    // bounding box behind it.
    if (!flat && kind == e_BoxPrim_Pyr) {
        // Each row holds a triangle's base edge, in the order of the face tables, and the upper
        // corner over that edge's first point: row 1 is P1, P3 and b + 5, which lies above P1.
        const int frame[4][3] = {{P0, P1, b + 4}, {P1, P3, b + 5}, {P3, P2, b + 7}, {P2, P0, b + 6}};
        for (int t = 0; t < 4; ++t)
            PrimUvPlanar(*map, p, p.pnts.Pos(frame[t][0]), p.pnts.Pos(frame[t][1]), p.pnts.Pos(frame[t][2]),
                         firstFace + 1 + t, uv);
    }
    return true;
}

bool _PrimObj::BoxNurbsInto(Polys& p, int kind, double X, double Y, double Z, bool down) {
    // Library kinds never reach the generators, and would leave the top
    // without points.
    if (!IsBoxInput(X, Y, Z) || (kind != e_BoxPrim_Box && kind != e_BoxPrim_Pyr))
        return false;
    const double x = std::fabs(X) / 2, y = std::fabs(Y) / 2, h = down ? -Z : Z;
    const int B00 = p.pnts.AddPoint(V3(-x, -y, 0), 8);
    const int B10 = p.pnts.AddPoint(V3(x, -y, 0), 8);
    const int B01 = p.pnts.AddPoint(V3(-x, y, 0), 8);
    const int B11 = p.pnts.AddPoint(V3(x, y, 0), 8);
    DynamicArray<int> made;
    // Records just the surfaces that were made, so a later flip touches neither a patch that
    // failed nor surfaces p already had.
    const auto patch = [&](std::initializer_list<std::initializer_list<int>> rows) {
        const int s = AddPrimPatch(p, PrimIdxGrid(rows), nullptr, 8);
        if (s >= 0)
            made.Add(s, 8);
    };
    const auto flipMade = [&]() {
        for (int i = 0; i < made.Count(); ++i)
            p.surfs[made[i]]->FlipSurf();
    };
    patch({{B00, B01}, {B10, B11}});
    if (std::fabs(Z) > kBoxFlat) {
        // Only the base exists at this point, so it is turned alone. For a negative Z the flip at
        // the end turns it back while turning the top and sides for the first time.
        flipMade();
        int T00, T10, T01, T11;
        if (kind == e_BoxPrim_Box) {
            T00 = p.pnts.AddPoint(V3(-x, -y, h), 8);
            T10 = p.pnts.AddPoint(V3(x, -y, h), 8);
            T01 = p.pnts.AddPoint(V3(-x, y, h), 8);
            T11 = p.pnts.AddPoint(V3(x, y, h), 8);
            patch({{T00, T01}, {T10, T11}});
        } else {
            // All four upper corners share one index, so each side patch shrinks to the apex along
            // its upper edge and no top patch is needed.
            T00 = T10 = T01 = T11 = p.pnts.AddPoint(V3(0, 0, h), 8);
        }
        // The four lower edges, B00 to B10, B10 to B11, B11 to B01 and B01 to B00, run round the
        // base in one sense, so the sides agree on which way they face.
        patch({{B00, T00}, {B10, T10}});
        patch({{B11, T11}, {B01, T01}});
        patch({{B10, T10}, {B11, T11}});
        patch({{B01, T01}, {B00, T00}});
    }
    // On the sign of Z itself in both forms.
    if (Z < 0)
        flipMade();
    return true;
}

bool _PrimObj::AllocBoxPolys(int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                             st_UV_OPTIONS& uv) {
    GObjGeom* g = GeomM();
    if (!g || !BoxPolysInto(g->polys, kind, X, Y, Z, false, uvName, uv))
        return false;
    g->polys.SetSketchColor(sketchColor);
    return true;
}

bool _PrimObj::AllocBoxNurbs(int kind, double X, double Y, double Z, int sketchColor) {
    GObjGeom* g = GeomM();
    if (!g || !BoxNurbsInto(g->polys, kind, X, Y, Z, false))
        return false;
    g->polys.SetSketchColor(sketchColor);
    return true;
}

bool _PrimObj::AllocBox(int type, int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                        st_UV_OPTIONS& uv) {
    if (!IsBoxInput(X, Y, Z))
        return false;
    // The static bodies cannot reach the object, so its flat flag is settled here.
    m_is2d = std::fabs(Z) < kBoxFlat;
    if (type == e_PolysType_Nurbs)
        return AllocBoxNurbs(kind, X, Y, Z, sketchColor);
    if (type == e_PolysType_Polygons)
        return AllocBoxPolys(kind, X, Y, Z, sketchColor, uvName, uv);
    return false;
}
