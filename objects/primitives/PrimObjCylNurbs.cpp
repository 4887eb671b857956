// The cylinder's NURBS body: the section as trimmed flat faces, then a cone
// of ruled surfaces to the apex or an extrusion to the top.

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/base/PRef.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Cur.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimCyl.h"
#include "objects/primitives/PrimObj.h"

namespace PrimCyl {

namespace {

bool BuildSectionFaces(GObj& o, int kind, double rx, double ry, bool elliptic, double t) {
    GObjGeom* g = o.GeomM();
    if (!g)
        return false;
    Curs& curs = g->curs;
    const int c = elliptic ? curs.AddEllipse(rx, ry, -1, 1) : curs.AddCircle(rx, -1, 1);
    if (c < 0)
        return false;
    if (kind == kTube && std::fabs(t) > kTiny && std::min(rx, ry) + t > kTiny) {
        // The offset is taken into a set of its own, then appended: the
        // groups it reads stand on the section's list.
        Curs section;
        section.AddCurEx(*section.PntStore, *curs.CurAt(c), 1);
        Curs offset;
        section.OffsetCurs(offset, t, 0, e_OffsetMode_Side, false, e_PAxis_Front, 1e-10);
        curs.AddCurs(*curs.PntStore, offset);
    }
    CGroups groups(curs, e_PAxis_Front, 1e-10);
    const int before = g->polys.surfs.Count();
    GObj::CONVERT_Groups_Nurbs(g->polys, groups, true, Vec3<double>(0, 0, 1), 1e-10);
    return g->polys.surfs.Count() > before;
}

bool BuildConeWalls(Polys& m, int face, const Vec3<double>& apex) {
    const Surf* b = face >= 0 && face < m.surfs.Count() ? m.surfs[face] : nullptr;
    if (!b || b->IhCount() < 1)
        return false;
    const int a = m.pnts.AddPoint(apex, 1);
    const PntPos<double> top(apex, a);
    bool any = false;
    for (int e = 0; e < b->EdgCount(0); ++e) {
        const BaseSeg<double>* edge = (*b)[0][e];
        if (!edge)
            continue;
        std::unique_ptr<BaseSeg<double>> single(edge->CloneSingular(top));
        if (!single)
            continue;
        std::unique_ptr<NSurf> w(new NSurf(m.pnts));
        if (!w->surf->Alloc2SegU(*edge, *single, Vec2<double>(0, 1)))
            continue;
        w->CopyAttributes(*b);
        w->elemIndex = -1;
        m.surfs.Add(w.release(), 16);
        any = true;
    }
    return any;
}

}  // namespace

bool BuildNurbs(GObj& o, int kind, int mode, double r, const double* r2, double top, double t, bool flat,
                bool flipFlat, bool flipCone) {
    double rx = 0;
    double ry = 0;
    if (!SectionRadii(rx, ry, kind, mode, r, r2, top, t) || !o.GeomM())
        return false;
    Polys& m = o.GeomM()->polys;
    const int first = m.surfs.Count();
    if (!BuildSectionFaces(o, kind, rx, ry, mode == kModeElliptic, t))
        return false;
    auto flipNew = [&m](int from) {
        for (int i = from; i < m.surfs.Count(); ++i)
            if (m.surfs[i])
                m.surfs[i]->FlipSurf();
    };
    if (flat) {
        for (int i = first; i < m.surfs.Count(); ++i)
            if (m.surfs[i])
                m.surfs[i]->AlignSurf(Vec3<double>(0, 0, 1));
        if (flipFlat)
            flipNew(first);
        return true;
    }
    if (kind == kCone) {
        if (flipCone)
            flipNew(first);
        return BuildConeWalls(m, first, Vec3<double>(0, 0, top));
    }
    // A height the extrusion refuses (not above 1e-10) leaves the faces flat.
    o.ExtrudeUV(nullptr, Vec3<double>(0, 0, top), 0, 1e-10, nullptr);
    return true;
}

}  // namespace PrimCyl

bool _PrimObj::AllocCylinderNurbs(int kind, int mode, double r, const double* r2, double h, double t) {
    // The section faces +z; a cone's base turns to face away from its apex.
    return PrimCyl::BuildNurbs(*this, kind, mode, r, r2, h, t, std::fabs(h) < PrimCyl::kTiny, false, true);
}
