// The drill solid of a library window or door and the corners of the wall
// at the rectangle's sides.

#include <cfloat>
#include <cmath>

#include "architecture/walls/WinDoor.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"
#include "tools/sketch/RectCorn.h"

namespace {

using V3 = Vec3<double>;

bool AnyFace(const CVolumes& vols) {
    for (int v = 0; v < vols.Count(); ++v)
        if (vols.objects[v] && vols.objects[v]->pols.Count() > 0)
            return true;
    return false;
}

// The listed faces stand for the host element e: cut faces made from them
// take its surface.
void StandFor(Polys& p, const DynamicArray<int>& list, int e) {
    for (int i = 0; i < list.Count(); ++i)
        if (Pol* f = list[i] >= 0 && list[i] < p.pols.Count() ? p.pols[list[i]] : nullptr)
            f->elem = e;
}

}  // namespace

void WinDoor::CalculateWallDrillCorners(SObject<Polys>& drill, const CSys<double>& cs,
                                        const Shape3D& /*shape*/, double offset, double tol) {
    RectCorn* corn = m_corn.Get();
    if (corn)
        corn->ShowCorners(false, false);
    leftAngle = rightAngle = 0;
    leftNeighbour = rightNeighbour = -1;
    CVolumes* vols = Walls();
    if (!vols || !AnyFace(*vols))
        return;
    const int n = outlineWorld.Count();
    VectorArray<V3, double> dirs;
    for (int i = 0; i < n; ++i)
        dirs.Add(cs.K, n);

    // Outer corners where the front face ends on the rectangle's sides.
    const bool enabled = corn && corn->GetTag(RectCorn::kEnabled)->Int() != 0;
    if (enabled && frontFace >= 0) {
        struct Side {
            V3 a, b;
            double& angle;
            int32_t& neighbour;
            bool on;
            double u;
        };
        Side sides[2] = {{cs.O, cs.O + cs.J, leftAngle, leftNeighbour, IsLeftCorn(), 0.0},
                         {cs.O + cs.I, cs.O + cs.I + cs.J, rightAngle, rightNeighbour, IsRightCorn(), 1.0}};
        for (Side& s : sides) {
            int q = -1;
            s.angle = FindCornerAngle(q, s.a, s.b, tol);
            s.neighbour = q;
            V3 mitre;
            if (q < 0 || !s.on || !FindCornerEdgNorm(mitre, q))
                continue;
            for (int i = 0; i < n; ++i)
                if (std::fabs(outlineUnit[i].x - s.u) < tol)
                    dirs[i] = mitre;
        }
        corn->ShowCorners(leftNeighbour >= 0, rightNeighbour >= 0);
    }

    if (drillMode == kDrillOff || wallDepth == 0 || wallDepth == DBL_MAX || !std::isfinite(wallDepth) ||
        n < 3 || !GeomSet())
        return;
    if (drill.IsNull())
        drill.MoveObj(new Polys(*GeomSet()));
    Polys& p = *drill.GetM();
    p.Reset();
    for (int i = 0; i < n; ++i)
        p.pnts.AddPoint(outlineWorld[i], n);
    DynamicArray<int> ring;
    for (int i = 0; i < n; ++i)
        ring.Add(i, n);
    if (!p.AddPol(ring, 1))
        return;
    // The drill's faces stand for the wall face they cut through, so the
    // faces the cut makes of them take its surface.
    if (frontPol >= 0)
        p.pols[0]->elem = frontPol;
    p.AlignPolygonUV(0, cs.K);
    p.ResetTopo();
    p.polTopo.AllocPntPolI();
    DynamicArray<int> tops, sides;
    if (offset > 0 && offset < wallDepth) {
        // A ring on the shape's front plane: the reveal in front of it is
        // the front face's, the rest the back face's.
        p.ExtrudePolysUV(tops, sides, -offset, nullptr, &dirs, false, nullptr, false);
        if (backPol >= 0)
            StandFor(p, tops, backPol);
        p.polTopo.AllocPntPolI(tops);
        VectorArray<V3, double> twice;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < n; ++i)
                twice.Add(dirs[i], 2 * n);
        DynamicArray<int> ends, walls;
        p.ExtrudePolysUV(ends, walls, -(wallDepth - offset), &tops, &twice, true, nullptr, false);
        p.ShrinkPolNull();
    } else {
        p.ExtrudePolysUV(tops, sides, -wallDepth, nullptr, &dirs, false, nullptr, false);
    }
    p.ResetTopo();
    p.polTopo.AllocPntPolI();
}
