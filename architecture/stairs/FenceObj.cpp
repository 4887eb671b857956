#include "architecture/stairs/FenceObj.h"

#include <cmath>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/polys/Polys.h"
#include "library/Shape3D.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace {

using V3 = Vec3<double>;

constexpr double kMinSegment = 1e-10;

V3 Pos(const Vec4<double>& p) {
    return V3(p.x, p.y, p.z);
}

void SetDist(Tag* t, double v) {
    Cell* c = t ? t->GetDirt() : nullptr;
    if (c && c->IsInherited(DblCell::kCellKey))
        static_cast<DblCell*>(c)->m_val = v;
}

// A frame along dir (I), up as J and I x J as K (unit), at origin.
CSys<double> Frame(const V3& origin, const V3& dir, const V3& up) {
    const V3 I = dir.Normalized();
    return CSys<double>(I, up, I.Cross(up).Normalized(), origin);
}

}  // namespace

FenceObj::FenceObj(Elements& elems) : GObj(elems) {
    AllocTags();
}

void FenceObj::AllocTags() {
    GObj::AllocTags();
    if (FindTag("NetT") < 0)
        AddTag("NetT", NetTool::Create());
    if (FindTag("Data") < 0)
        AddTag("Data", new FenceObjOpt);
    if (FindTag("LastSeg") < 0)
        AddTag("LastSeg", new BoolCell(false));
    if (FindTag("Terrain") < 0)
        AddTag("Terrain", new BoolCell(false));
}

void FenceObj::DefaultTags() {
    for (const char* name : {"Terrain", "LastSeg"}) {
        const int i = FindTag(name);
        Cell* c = i >= 0 ? GetTagTM(i)->GetM() : nullptr;
        if (c && c->IsInherited(BoolCell::kCellKey))
            static_cast<BoolCell*>(c)->m_val = 0;
    }
    for (const char* name : {"Data", "NetT"}) {
        const int i = FindTag(name);
        Cell* c = i >= 0 ? GetTagTM(i)->GetM() : nullptr;
        if (c && c->IsInherited(HCell::kCellKey))
            static_cast<HCell*>(c)->DefaultTags();
    }
    GObj::DefaultTags();
}

const Cell* FenceObj::ToolC() const {
    const int i = FindTag("NetT");
    return i >= 0 ? GetTagT(i)->Get() : nullptr;
}

Cell* FenceObj::ToolM() {
    const int i = FindTag("NetT");
    return i >= 0 ? GetTagTM(i)->GetM() : nullptr;
}

FenceObjOpt* FenceObj::DataM() {
    const int i = FindTag("Data");
    Cell* c = i >= 0 ? GetTagTM(i)->GetM() : nullptr;
    return c && c->IsInherited(FenceObjOpt::kCellKey) ? static_cast<FenceObjOpt*>(c) : nullptr;
}

void FenceObj::Write() {
    GObjGeom* g = Geom();
    if (g && GeomSet())
        WriteModel(*GeomSet(), g->polys);
    GObj::Write();
}

bool FenceObj::AllocFence(Tag* stepDist, Tag* stepOffset, const VectorArray<V4, double>& pts,
                          const VectorArray<V3, double>* endVecs, Shape3D* column, Shape3D* fence,
                          double columnSize, double fenceSize, bool start, bool end, bool lastOnly,
                          int mode) {
    const int n = pts.Count();
    GObjGeom* g = GeomM();
    if (n < 2 || !g)
        return true;
    column = Shape3D::Ready(column);
    fence = Shape3D::Ready(fence);
    Polys& out = g->polys;
    const V3 up(0, 0, 1);
    const bool turned = endVecs && endVecs->Count() == 2;

    DynamicArray<V3> d;
    d.ReAlloc(n);
    for (int i = 0; i + 1 < n; ++i)
        d[i] = (Pos(pts[i + 1]) - Pos(pts[i])).Normalized();
    d[n - 1] = d[n - 2];
    // Repeated last points leave the end column the last direction there is.
    for (int i = n - 2; i >= 0 && d[n - 1].IsZero(); --i)
        d[n - 1] = d[i];

    V3 c;
    if (column) {
        c = column->dim;
        if (columnSize != 0)
            c.y = columnSize;
    }
    const auto place = [&](Shape3D& s, const CSys<double>& cs, const V3& size, bool asFence) {
        const int before = out.pols.Count();
        bool whole = true;
        if (asFence)
            whole = s._TransfFence(out, cs, size, mode);
        else
            s._TransfShape(out, cs, size, mode);
        out.RemapMat(Interval(before, out.pols.Count() - before), s.materials);
        return whole;
    };
    const auto placeColumn = [&](const V3& at, V3 dir) {
        if (dir.IsZero())
            return;
        dir.Normalize();
        place(*column, Frame(at - dir * (c.x / 2), dir, up), c, false);
    };

    bool whole = true;
    for (int j = lastOnly ? n - 2 : 0; j + 1 < n; ++j) {
        const V3 a = Pos(pts[j]), b = Pos(pts[j + 1]);
        const double len = (b - a).Length();
        if (!(len >= kMinSegment))
            continue;
        if (column && (j > 0 || start))
            placeColumn(a, j == 0 && turned ? up.Cross((*endVecs)[0]) : d[j]);
        if (fence) {
            V3 s(len - c.x, fence->dim.y, fence->dim.z);
            if (fenceSize != 0)
                s.y = fenceSize;
            if (s.x > 0)
                whole = place(*fence, Frame(a + d[j] * (c.x / 2), d[j], up), s, true) && whole;
        }
    }
    const V4 &first = pts[0], &last = pts[n - 1];
    const bool open = first.x != last.x || first.y != last.y || first.z != last.z || first.w != last.w;
    if (column && open && end)
        placeColumn(Pos(last), turned ? up.Cross((*endVecs)[1]) : d[n - 1]);
    double dist = 0, offset = 0;
    Shape3D::FenceSteps(fence, column, dist, offset);
    SetDist(stepDist, dist);
    SetDist(stepOffset, offset);
    return whole;
}
