// The floor object's tags and its build: the outline made into a slab,
// repeated over storeys.

#include "architecture/walls/FloorObj.h"

#include <cmath>
#include <cstdio>

#include "data_structures/cell/BMaterial.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/ObjMaterial.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "options/building/WallOpt.h"

namespace floor_obj {

// Tags are read by position, so these values must match the order in which AllocTags adds them.
enum : int { kUV = 0, kPortAxis = 1, kFloor = 2, kParentGeom = 3, kFreezeErr = 4, kTags = 5 };
constexpr double kFreezeErrDefault = 0.05;  // metres

// Gives null for an index out of range, an empty tag or a cell of another kind, so the cast is
// reached only after the kind test.
template <class T>
T* TagCell(HCell& h, int i) {
    Tag* t = i >= 0 && i < h.TagCount() ? h.GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(T::kCellKey) ? static_cast<T*>(c) : nullptr;
}

}  // namespace floor_obj

FloorObj::FloorObj(Elements& elems) : GObj(elems) {
    AllocTags();
}

void FloorObj::AllocTags() {
    using namespace floor_obj;
    // With all five tags present there is nothing to do. Otherwise each tag is looked up by name
    // before it is added, so a second call makes no duplicates.
    if (TagCount() > kTags - 1)
        return;
    if (TagCount() == 0)
        GObj::AllocTags();
    if (FindTag("ObjPortAxis") < 0)
        AddTag("ObjPortAxis", new PortAxisOpt);
    if (FindTag("Floor") < 0)
        AddTag("Floor", new FloorObjOpt);
    if (FindTag("ParentGeom") < 0)
        AddTag("ParentGeom", new FloorObjOpt);
    if (FindTag("FreezeErr") < 0) {
        auto* d = new DistCell;
        d->Ini(kFreezeErrDefault);
        AddTag("FreezeErr", d);
    }
}

void FloorObj::DefaultTags() {
    using namespace floor_obj;
    if (DistCell* d = TagCell<DistCell>(*this, kFreezeErr))
        d->Ini(kFreezeErrDefault);
    for (const int i : {kParentGeom, kFloor, kPortAxis, kUV})
        if (HCell* h = TagCell<HCell>(*this, i))
            h->DefaultTags();
}

bool FloorObj::CalcObjRCSys(CSys<double>& out) {
    out = ParentRCSys();
    return true;
}

void FloorObj::Write() {
    if (GeomSet() && Geom())
        WriteModel(*GeomSet(), Geom()->polys);
}

FloorObjOpt* FloorObj::FloorOptM() {
    return floor_obj::TagCell<FloorObjOpt>(*this, floor_obj::kFloor);
}

// Outline, optional offset, flat regions, slab, then storeys, each stage feeding the next. False
// means no floor was built; m_refusal then holds a text for an empty result or storeys too thin,
// and stays empty for an unusable box, view or number.
bool FloorObj::AllocFloor(const GObj& background, int polyType, int mode, bool reduce, int count,
                          double offset, int mode2D3D, double thickness, double freezeTol, double offsetTol,
                          double tol, const CSys<double>& cs, const char* uvName, st_UV_OPTIONS* uv) {
    m_refusal.SetString("");
    const Box3<double> box = CalcFloorCurs(*this, background, mode, cs, tol);
    const e_PAxis view = cs.K.CalcPAxis(tol);
    if (IsBoxEmpty(box) || int(view) < 0 || int(view) > 5 || !std::isfinite(offset) ||
        !std::isfinite(thickness))
        return false;
    // Views 0 to 5 pair up on three axes: view 5 gives component 2, the same as view 2.
    const int c = int(view) % 3;
    count = FloorObjOpt::ClampCount(count);
    GObjGeom& g = *GeomM();
    Elements& es = *GeomSet();

    // The thickness grows downwards from a floor, upwards from a ceiling.
    Vec3<double> ext;
    // With thickness 0.3 and mode 0, view 2 gives -0.3 on component 2 and view 5 gives +0.3; mode
    // 1 swaps both signs.
    ext[c] = (mode == 1 ? thickness : -thickness) * (int(view) >= 3 ? -1 : 1);

    if (offset != 0) {
        Curs off;
        g.curs.OffsetCurs(off, offset, offsetTol, e_OffsetMode_Side, false, view, tol);
        if (reduce)
            off.ReduceLines(0.0);
        // The drawn outline goes before the offset one is added, otherwise both would be grouped
        // into regions.
        g.curs.CurList.Reset();
        g.curs.OwnPnts.Reset();
        g.curs.AddCurs(*g.curs.PntStore, off);
        if (g.curs.CurCount() == 0) {
            m_refusal.SetString("The offset leaves no outline: nothing is built.");
            return false;
        }
    }
    if (g.curs.CurCount() == 0)
        return false;

    // The regions as faces or flat surfaces.
    CGroups groups(g.curs, view, tol);
    GObj flat(es);
    Polys& f = flat.GeomM()->polys;
    // Type 1 makes surfaces and type 0 polygons, with freezeTol passed for the latter. Any other
    // type returns true here, before a slab, storeys or material exist.
    if (polyType == 1)
        CONVERT_Groups_Nurbs(f, groups, false, cs.K, tol);
    else if (polyType == 0)
        CONVERT_Groups_Polys(f, groups, freezeTol, false, ext, tol, nullptr);
    else
        return true;  // the outline alone
    if (f.pols.Count() == 0 && f.surfs.Count() == 0) {
        m_refusal.SetString(offset != 0 ? "The offset leaves no outline: nothing is built."
                                        : "The outline has no area: nothing is built.");
        return false;
    }
    f.polTopo.AllocPntPolI();
    f.surfTopo.AllocPntSurfI();
    f.surfTopo.AllocEdges();

    // UVs in the ground plane, from the slab's lower corner.
    if (uv && uv->Active && f.pols.Count() > 0) {
        const int j = f.uvMaps.AddEmptyMap(uvName && *uvName ? uvName : "1", 0);
        Polys::Map* map = j >= 0 && j < f.uvMaps.Count() ? f.uvMaps[j] : nullptr;
        if (map) {
            map->AddEmptyUVPolys(f);
            Box3<double> b;
            f.CalcBoxCS(b, cs);
            Vec3<double> o;
            cs.CalcPntIjkToWorld(o, b.min);
            PlanarUVCS<double> frame;
            frame.o = o;
            frame.u = o + cs.I * std::max(b.max.x - b.min.x, 1e-10);
            frame.v = o + cs.J * std::max(b.max.y - b.min.y, 1e-10);
            for (int p = 0; p < f.pols.Count(); ++p) {
                frame.index = p;
                map->MapPlanar(frame, f, *uv);
            }
        }
    }
    for (int p = 0; p < f.pols.Count(); ++p)
        if (f.pols[p])
            f.AlignPolygonUV(p, cs.K);
    f.Join(tol);

    // The slab: grown by its thickness, or flat.
    GObj slab(es);
    Polys& s = slab.GeomM()->polys;
    // Without 3D mode, or with zero thickness, the flat regions themselves are the slab.
    if (mode2D3D == 1 && thickness != 0)
        slab.ExtrudeUV(&f, ext, 0, tol, uv);
    else
        s.AddPolysNurbsUV(f, true, true, true);
    if (reduce)
        s.ReducePolysUV(true, true, tol);

    if (s.pols.Count() == 0 && s.surfs.Count() == 0) {
        m_refusal.SetString("The outline has no area: nothing is built.");
        return false;
    }
    // Storeys one step apart from the first slab, upwards from a floor and
    // downwards from a ceiling; storeys thinner than the slab would overlap.
    double step = std::abs(BoxExtent(box, c)) / count;
    if (count > 1 && mode2D3D == 1 && !(step >= std::abs(thickness))) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%d storeys of %g are thinner than the slab of %g: nothing is built.", count, step,
                      std::abs(thickness));
        m_refusal.SetString(text);
        return false;
    }
    if (mode == 1)
        step = -step;
    // Each storey is a fresh copy of the slab moved by its whole distance, so shifts don't add up:
    // a step of 3 places them at 0, 3 and 6 along cs.K, or 0, -3 and -6 for a ceiling.
    for (int k = 0; k < count; ++k) {
        Polys storey(es);
        storey.AddPolysNurbsUV(s, true, true, true);
        if (k > 0)
            storey.MoveVex(cs.K * (step * k));
        g.polys.AddPolysNurbsUV(storey, true, true, true);
    }

    // Without the floor tag both material cells are passed as null, leaving the name and colour
    // given here.
    FloorObjOpt* fo = FloorOptM();
    ApplyObjMaterial(g.polys, es, fo ? fo->At<IntCell>(FloorObjOpt::kCustMat) : nullptr,
                     fo ? fo->At<BMaterial>(FloorObjOpt::kFloorMat) : nullptr, "floor",
                     Vec3<double>(0.61328125, 0.6171875, 0.55859375));
    return true;
}
