// Rays and lines through polygon sets: the hits on faces, with the edge
// when a hit lies on one, and the normal across a hit edge.

#include <cfloat>
#include <cmath>
#include <numbers>

#include "geometry/volumes/CVolumes.h"

namespace {

// Faces whose normal is within this angle of a right angle to the line lie
// along it.
constexpr double kRayParallelAng = 0.0001;

}  // namespace

int CRay::CutFaces(int obj, Polys& set, double tol, bool line) {
    const Pos3 ahead = origin + dir;
    for (int i = 0; i < set.pols.Count(); ++i) {
        Pol* f = set.pols[i];
        if (!f || f->Count() < 3)
            continue;
        const double reach = double(f->bubble.rad) + (line ? 0.0 : tol);
        if (!(f->bubble.cent.DistLine(origin, ahead) < reach))
            continue;
        Pos3 n;
        if (!f->CalcNorm(n))
            continue;
        if (line) {
            const double ang = n.Angle(dir);
            if (ang > std::numbers::pi / 2 - kRayParallelAng && ang < std::numbers::pi / 2 + kRayParallelAng)
                continue;
        }
        const double l = n.Dot(dir);
        // Along the plane (or without a direction) the ray meets no point of it.
        if (l == 0)
            continue;
        const double dist = n.Dot(f->CornerPos(0) - origin) / l;
        if (!line && !(dist > -tol))
            continue;
        const Pos3 hit = origin + dir * dist;
        if (!f->Is2D() && !f->Alloc2d())
            continue;
        int edg = -1;
        double edgT = -1;
        if (!f->IsPntOnEdgePolygon(hit, edg, edgT, tol)) {
            edg = -1;
            edgT = -1;
            if (!f->IsPntInsidePolygon(hit, tol))
                continue;
        }
        cuts.Add(RayObjCut{line ? -1 : obj, i, edg, edgT, f->elem, n, dist}, 16);
    }
    return cuts.Count();
}

int CRay::CutRay(int obj, Polys& set, double tol) {
    return CutFaces(obj, set, tol, false);
}

int CRay::CutRay(CVolumes& vols, double tol) {
    for (int j = 0; j < vols.objects.Count(); ++j)
        if (CutEdgLeg* o = vols.objects[j])
            CutRay(j, *o, tol);
    return cuts.Count();
}

int CRay::CutAxis(Polys& set, double tol) {
    return CutFaces(-1, set, tol, true);
}

bool CRay::FindPolEdge(TEdgI& out, int obj, int pol) const {
    for (int k = 0; k < cuts.Count(); ++k) {
        const RayObjCut& c = cuts[k];
        if (c.obj == obj && c.pol == pol && c.edg != -1) {
            out.edge = c.edg;
            out.t = c.edgT;
            return true;
        }
    }
    return false;
}

bool CRay::CalcEdgeNorm(Pos3& out, const CVolumes& vols, int obj, int pol, int other, const CRay& /*a*/,
                        const CRay& b, const CRay& /*c*/) {
    if (obj < 0 || pol < 0 || obj >= vols.objects.Count() || !vols.objects[obj])
        return false;
    TEdgI hit;
    if (!b.FindPolEdge(hit, obj, pol))
        return false;
    const CutEdgLeg& o = *vols.objects[obj];
    if (pol >= o.pols.Count() || !o.pols[pol])
        return false;
    const int across = o.polTopo.PolEdgIncidPol(PE{pol, hit.edge});
    if (across < 0)
        return false;
    const int pass = o.polTopo.IsPolConnectedPol(across, other) ? across : -1;
    return o.CalcEdgeScaleNormal(out, pol, hit.edge, pass);
}
