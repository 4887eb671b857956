// The knife: the layer's curves cut where a straight blade (and parallel
// side blades) crosses them, and its faces split by walls standing on the
// blades along the UCS normal through the whole depth of every volume.

#include <cmath>

#include "foundation/spatial/BBtree.h"
#include "foundation/VecNear.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

using V3 = Vec3<double>;

// The line a -> b and, for i = 1 .. count, its copies moved by +i s n and
// then -i s n; lines whose ends coincide are left out.
void AddKnifeBlades(Curs& set, const V3& a, const V3& b, const V3& n, int count, double s) {
    const int grow = 2 * count + 1;
    auto add = [&](const V3& p, const V3& q) {
        if (!IsNearEach(p, q, 1e-10))
            set.AddLine(p, q, -1, grow);
    };
    add(a, b);
    for (int i = 1; i <= count; ++i) {
        const V3 d = n * (i * s);
        add(a + d, b + d);
        add(a - d, b - d);
    }
}

}  // namespace

bool GObj::Knife(const V3& a, const V3& b, int count, double spacing, Curs& loops, double tol,
                 const CSys<double>& ucs) {
    if (!m_geomSet || !IsCurBoolTol(tol) || !a.IsFinite() || !b.IsFinite() || count > kMaxKnifeBlades)
        return false;
    const double kLen = ucs.K.Length();
    if (!(kLen > 0) || !std::isfinite(kLen) || !ucs.O.IsFinite())
        return false;
    const V3 k = ucs.K / kLen;
    V3 u = a - b;
    const double uLen = u.Length();
    u = uLen > 0 ? u / uLen : V3();
    V3 n = k.Cross(u);
    const double nLen = n.Length();
    n = nLen > 0 ? n / nLen : V3();
    // Side blades need a side to stand on and a spacing the tolerance sees;
    // a blade along K would repeat the first one.
    if (count < 0 || !(spacing >= tol) || !std::isfinite(spacing) || !(nLen > 0))
        count = 0;

    Elements& es = *m_geomSet;
    int refused = 0;
    DynamicArray<int> gone;
    if (m_geom && m_geom->curs.CurCount() > 0) {
        Curs blades;
        AddKnifeBlades(blades, a, b, n, count, spacing);
        Curs pieces;
        DynamicArray<int> cut;
        RT_CURS_bool(pieces, &cut, loops, blades, e_RTBOOL_Cut, tol, ucs, nullptr);
        if (pieces.CurCount() > 0)
            refused += es.WriteCurs(pieces.CurList, *pieces.PntStore, nullptr);
        for (int j = 0; j < cut.Count(); ++j)
            if (const Cur* c = m_geom->curs.CurAt(cut[j]); c && c->hostElem >= 0)
                gone.Add(c->hostElem, 16);
    }

    CVolumes none;
    CVolumes& vols = m_geom ? m_geom->vols : none;
    ForEachVolume(vols, [&](CutEdgLeg& obj, const BBtree3d& tree) {
        obj.ReAllocEdgesMem();
        if (!tree.box.set)
            return;
        // The blades set on the near side of the volume's bounding sphere
        // along K, and walls raised from there across the whole sphere.
        const V3 c = tree.box.Center();
        const double r = (tree.box.max - tree.box.min).Length() / 2;
        const double depth = (c - ucs.O).Dot(k) - r;
        const V3 a0 = a - k * ((a - ucs.O).Dot(k) - depth), b0 = b - k * ((b - ucs.O).Dot(k) - depth);
        Curs blades;
        AddKnifeBlades(blades, a0, b0, n, count, spacing);
        if (blades.CurCount() == 0 || !(r > 0))
            return;
        GObj walls(es);
        walls.extrudeCurs_Polys(blades, 1.0, k * (2 * r));
        if (!walls.m_geom)
            return;
        CutEdgLeg cutter(walls.m_geom->polys, false);
        Box3<double> box;
        cutter.CalcBox(box);
        if (!box.set || !tree.box.IsBoxOverlap(box, tol))
            return;
        cutter.ReAllocEdgesMem();
        cutter.CUT_A_B(obj, tree, tol);
        refused += WriteSplitFaces(es, obj, gone, false, tol);
    });
    return RemoveWhenWritten(es, refused, gone);
}
