// The extended roof: sloped faces taken from the source, thickened, their
// free strips pushed out in two passes (sloped, then upright), merged.

#include "architecture/roofs/ExtendRoofObj.h"

#include <cmath>

#include "architecture/roofs/RoofMaterial.h"
#include "geometry/loops/Cur.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/RoofOpt.h"

namespace {

using V3 = Vec3<double>;

// Single-precision 1e-5: the ground normal's axis test.
constexpr double kAxisTol = double(1e-5f);
// Thicknesses and overhangs below this are none.
constexpr double kMinLength = 1e-10;

// A face whose normal cannot be calculated counts as not upright, so the split of the sides puts
// it with the sloped strips.
bool IsUpright(const Pol& f, const V3& n) {
    V3 fn;
    return f.CalcNorm(fn) && std::fabs(fn.Angle(n) - kPi / 2) < ExtendRoofObj::kAngleTol;
}

// The topology built over list alone (every other face is outside it), so
// list's point normals and free edges are its own.
void TopoOf(Polys& p, const DynamicArray<int>& list) {
    p.ResetTopo();
    // One entry per point of the whole model, since the listed faces keep their indices into the
    // shared point table.
    p.polTopo.pntPolI.ReAlloc(p.pnts.Count());
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] >= 0 && list[i] < p.pols.Count() && p.pols[list[i]])
            p.polTopo.AddPolPntPolI(list[i]);
}

}  // namespace

ExtendRoofObj::ExtendRoofObj(Elements& elems) : GObj(elems) {
    AllocTags();
}

void ExtendRoofObj::AllocTags() {
    GObj::AllocTags();
    if (FindTag("Data") < 0)
        AddTag("Data", new ExtendRoofObjOpt);
}

void ExtendRoofObj::DefaultTags() {
    GObj::DefaultTags();
    if (ExtendRoofObjOpt* data = DataM())
        data->DefaultTags();
}

ExtendRoofObjOpt* ExtendRoofObj::DataM() {
    const int i = FindTag("Data");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(ExtendRoofObjOpt::kCellKey) ? static_cast<ExtendRoofObjOpt*>(c) : nullptr;
}

bool ExtendRoofObj::CalcObjRCSys(CSys<double>& out) {
    out = ParentRCSys();
    return true;
}

void ExtendRoofObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    GObj::Draw(vpt, cs);
    CSys<double> frame;
    if (!Geom() || !CalcObjRCSys(frame))
        return;
    const Curs& curs = Geom()->curs;
    for (int i = 0; i < curs.CurCount(); ++i)
        if (const Cur* c = curs.CurAt(i))
            c->Draw(vpt, e_Col(3), &frame);
}

// A result of 0 also covers an object with no element set or no geometry, where nothing is
// written.
int ExtendRoofObj::WriteRoof() {
    Elements* es = GeomSet();
    if (!es || !Geom())
        return 0;
    return WriteModel(*es, Geom()->polys);
}

bool ExtendRoofObj::AllocExtendRoof(DynamicArray<int>& used, GObj& source, double extend, double thickness,
                                    bool reduce, const CSys<double>& ground) {
    const V3 n = ground.K.Normalized();
    const Polys* src = source.Geom() ? &source.Geom()->polys : nullptr;
    // A slab needs a thickness; an overhang of 0 leaves the strips where
    // they are.
    if (!src || !GeomSet() || n.CalcPAxis(kAxisTol) >= e_PAxis_Persp || !std::isfinite(extend) ||
        !std::isfinite(thickness) || !(std::fabs(thickness) >= kMinLength))
        return false;
    // The sign of extend is kept and only its size is tested, so a negative value still runs both
    // pushes.
    const bool overhang = std::fabs(extend) >= kMinLength;
    DynamicArray<int> taken;
    // At 0.001 radians, about 0.057 degrees, a face pitched 0.05 degrees is left out as flat and
    // one pitched 0.1 degrees is taken.
    src->ExportOrientedPoly(taken, n, kPi / 2 - kAngleTol, kAngleTol);
    if (taken.Count() == 0)
        return false;
    // The old model is dropped only once there are faces to take, so a refusal above leaves it as
    // it was. The source must be another object, because src points into its polygons while p is
    // emptied and filled.
    Polys& p = GeomM()->polys;
    p.Reset();
    src->ExportPolysUVslow(p, taken);
    p.polTopo.AllocPntPolI();
    p.surfTopo.AllocPntSurfI();
    p.surfTopo.AllocEdges();

    DynamicArray<int> tops, sides;
    p.ExtrudePolysUV(tops, sides, thickness, nullptr, nullptr, false, nullptr, false);
    DynamicArray<int> sloped, upright;
    // On a single plane pitched 30 degrees, the side along the level eave faces down the slope and
    // goes to sloped, while the side along the gable edge faces level and goes to upright.
    for (int i = 0; i < sides.Count(); ++i)
        if (const Pol* f = p.pols[sides[i]])
            (IsUpright(*f, n) ? upright : sloped).Add(sides[i], sides.Count());

    DynamicArray<int> tops2, sides2;
    if (overhang) {
        TopoOf(p, sloped);
        p.ExtrudePolysUV(tops2, sides2, extend, &sloped, nullptr, true, nullptr, false);
    }
    // Pushing the sloped strips gives them ends of their own. The upright ones join the second
    // push, so the gable overhang also runs along the part the first push added. With no upright
    // side from the thickening this pass is skipped.
    if (overhang && upright.Count() > 0) {
        for (int i = 0; i < sides2.Count(); ++i)
            if (const Pol* f = p.pols[sides2[i]]; f && IsUpright(*f, n))
                upright.Add(sides2[i], sides2.Count());
        DynamicArray<int> tops3, sides3;
        TopoOf(p, upright);
        p.ExtrudePolysUV(tops3, sides3, extend, &upright, nullptr, true, nullptr, false);
    }
    p.ResetTopo();
    // Removing null faces renumbers the rest, so the index lists gathered above must not be used
    // after this.
    p.ShrinkNull();
    if (reduce) {
        p.polTopo.AllocPntPolI();
        p.ReducePolysUV(true, true, kAngleTol);
    }
    ExtendRoofObjOpt* data = DataM();
    ApplyRoofMaterial(p, *GeomSet(), data ? data->At<IntCell>(ExtendRoofObjOpt::kCustMat) : nullptr,
                      data ? data->At<BMaterial>(ExtendRoofObjOpt::kRoofMat) : nullptr);
    // These are indices into the source's polygons, not p's, and are appended to whatever used
    // already holds. A refused build adds none.
    for (int i = 0; i < taken.Count(); ++i)
        used.Add(taken[i], taken.Count());
    return true;
}
