// Polygon cut sets: finding again the point an earlier cut made at a
// crossing, so that the cut edges of neighbouring faces meet at one point.
// Only the points registered on one face of the other set and the ends of
// one edge are candidates.

#include "foundation/Sort.h"
#include "foundation/SurfNorm.h"
#include "geometry/intersect/PntPosT.h"
#include "geometry/mesh/faces/QuadGrids.h"
#include "geometry/volumes/CutEdgLeg.h"

namespace {

using CelV = Vec3<double>;

// Candidate directions further than this from a face's normal lead nowhere.
constexpr double kCelFindAng = 1.5697963267948967;  // a right angle less 0.001
constexpr double kCelRightAng = 1.5707963267948966;
constexpr double kCelNormTol = 0.001;

// The face's corner-triple normal; zero without one.
CelV CelFindNorm(const Polys& s, const Pol& f) {
    CelV n;
    if (!CalcSurfNormFnc(s.pnts, f.corners, n, kCelNormTol))
        n = CelV();
    return n;
}

// Unit vector along edge e of the face; zero for a zero edge or one outside.
CelV CelFindEdgTan(const Pol& f, int e) {
    const int m = f.Count();
    if (e < 0 || e >= m || !f.points)
        return CelV();
    const CelV d = f.CornerPos(WrapIndex(e + 1LL, m)) - f.CornerPos(e);
    const double l = d.Length();
    return l > 0 ? d / l : CelV();
}

// First corner position of point id in the face, or -1.
int CelFindCorner(const Pol& f, int id) {
    if (id < 0)
        return -1;
    for (int k = 0; k < f.Count(); ++k)
        if (f.corners[k] == id)
            return k;
    return -1;
}

// The first record of face pol in point id's row, or null.
const st_POLEDGPARAM* CelFindRec(const CutEdgLeg& s, int id, int pol) {
    const int n = CutEdgLeg::RowLen(s.pntpoledgt, id);
    const st_POLEDGPARAM* r = CutEdgLeg::RowAt(s.pntpoledgt, id);
    for (int i = 0; i < n; ++i)
        if (r[i].pol == pol)
            return &r[i];
    return nullptr;
}

const Pol* CelFindFace(const Polys& s, int pol) {
    return pol >= 0 && pol < s.pols.Count() ? s.pols[pol] : nullptr;
}

CelV CelFindPos(const CutEdgLeg& s, int id) {
    return id >= 0 && id < s.cutPnts.Count() ? s.cutPnts[id] : CelV();
}

}  // namespace

void CutEdgLeg::solveCutEdgBasePol_FindExisting(int pol, CutEdgLeg& other, int polOther,
                                                PNTEDGPARAMPARAM& rec, PNTEDGPARAMPARAM& oRec) {
    const Pol* f = CelFindFace(*this, pol);
    const Pol* fo = CelFindFace(other, polOther);
    if (!f || !fo || fo->Count() < 2)
        return;
    const int mo = fo->Count();
    const CelV n = CelFindNorm(*this, *f);
    const CelV tan = CelFindEdgTan(*fo, oRec.edg);
    using Cand = PntPosT<double>;
    DynamicArray<Cand> cands;
    const bool onEdge = oRec.vtx == -1;
    if (onEdge) {
        if (oRec.edg >= 0 && oRec.edg < mo)
            for (int id : {fo->corners[oRec.edg], fo->At(oRec.edg + 1LL)})
                cands.Add(Cand{id, tan, CelFindPos(other, id).Dist(oRec.pos)}, 8);
    } else {
        cands.Add(Cand{oRec.pntId, n, 0.0}, 8);
    }
    // The other face's edges around the crossing, each with its tangent.
    DynamicArray<int> around;
    DynamicArray<CelV> aroundTan;
    if (onEdge) {
        DynamicArray<int> multi;
        if (oRec.edg >= 0 && oRec.edg < mo)
            fo->GetEdgMultiEdg(multi, oRec.edg);
        if (multi.Count() == 2) {
            for (int k = 0; k < 2; ++k) {
                around.Add(multi[k], 2);
                aroundTan.Add(tan, 2);
            }
        } else if (multi.Count() == 1) {
            around.Add(multi[0], 1);
            aroundTan.Add(CelFindEdgTan(*fo, multi[0]), 1);
        }
    } else if (oRec.vtx < mo) {
        for (int e : {WrapIndex(oRec.vtx - 1LL, mo), oRec.vtx}) {
            around.Add(e, 2);
            aroundTan.Add(CelFindEdgTan(*fo, e), 2);
        }
    }
    const int nx = RowLen(other.polEdgPnts, polOther);
    const int* xs = RowAt(other.polEdgPnts, polOther);
    for (int i = 0; i < nx; ++i) {
        const st_POLEDGPARAM* r = CelFindRec(other, xs[i], polOther);
        if (!r)
            continue;
        for (int k = 0; k < around.Count(); ++k)
            if (r->edg == around[k]) {
                cands.Add(Cand{xs[i], aroundTan[k], CelFindPos(other, xs[i]).Dist(oRec.pos)}, 8);
                break;
            }
    }
    if (tan.Angle(n) > kCelRightAng)
        for (int i = 0; i < cands.Count(); ++i)
            cands[i].dir = -cands[i].dir;
    if (cands.Count() > 1)
        SortArray(cands.data, 0, cands.Count() - 1);
    // This set's faces around pol with their normals.
    DynamicArray<int> nbrs;
    polTopo.PolIncidPolys(pol, nbrs);
    DynamicArray<CelV> nbrNorm;
    nbrNorm.ReAllocMem(nbrs.Count());
    for (int i = 0; i < nbrs.Count(); ++i) {
        const Pol* w = CelFindFace(*this, nbrs[i]);
        nbrNorm.Add(w ? CelFindNorm(*this, *w) : CelV(), nbrs.Count());
    }
    bool found = false;
    for (int ci = 0; ci < cands.Count() && !found; ++ci) {
        const Cand& cand = cands[ci];
        if (n.Angle(cand.dir) > kCelFindAng && cand.dist != 0)
            continue;
        const int h = findEquivalentEdgePnt(other, cand.id);
        if (h < 0 || h >= cutPnts.Count())
            continue;
        const int m = CelFindCorner(*f, h);
        if (m >= 0) {
            rec = PNTEDGPARAMPARAM{h, m, cutPnts[h], -1, -1.0, rec.lineT};
            found = true;
            break;
        }
        if (const st_POLEDGPARAM* r = CelFindRec(*this, h, pol)) {
            rec = PNTEDGPARAMPARAM{h, -1, cutPnts[h], r->edg, r->edgT, rec.lineT};
            found = true;
            break;
        }
        // Only the first neighbour facing the candidate's way that holds h.
        const Pol* w = nullptr;
        st_POLEDGPARAM wr{};
        for (int i = 0; i < nbrs.Count() && !w; ++i) {
            if (!(nbrNorm[i].Angle(cand.dir) < kCelFindAng))
                continue;
            const st_POLEDGPARAM* r = CelFindRec(*this, h, nbrs[i]);
            const Pol* wf = CelFindFace(*this, nbrs[i]);
            if (r && wf) {
                w = wf;
                wr = *r;
            }
        }
        if (!w)
            continue;
        if (wr.edg == -1) {
            const int k = f->calculateNearestEdgIndex(cutPnts[h]);
            if (k < 0 || ArrayFindTwoNeighbourItemsLoop(w->corners.data, w->Count(), f->corners[k],
                                                        f->At(k + 1LL)) == -1)
                continue;
            const double t = f->CalculateEdg_t(k, cutPnts[h]);
            const st_POLEDGPARAM on{pol, k, t};
            modifyExistingEdgPnt(h, -1, &on);
            rec = PNTEDGPARAMPARAM{h, -1, cutPnts[h], k, t, rec.lineT};
            found = true;
            break;
        }
        if (wr.edg < 0 || wr.edg >= w->Count())
            continue;
        for (int a : {w->corners[wr.edg], w->At(wr.edg + 1LL)}) {
            const int ma = CelFindCorner(*f, a);
            if (ma < 0 || a >= cutPnts.Count())
                continue;
            modifyExistingEdgPnt(h, a, nullptr);
            rec = PNTEDGPARAMPARAM{a, ma, cutPnts[a], -1, -1.0, rec.lineT};
            found = true;
            break;
        }
    }
    if (rec.pntId == -1)
        return;
    const int z = other.findEquivalentEdgePnt(*this, rec.pntId);
    const int mz = CelFindCorner(*fo, z);
    if (mz >= 0) {
        oRec = PNTEDGPARAMPARAM{z, mz, CelFindPos(other, z), -1, -1.0, oRec.lineT};
        return;
    }
    const st_POLEDGPARAM* r = z < 0 ? nullptr : CelFindRec(other, z, polOther);
    if (!r)
        return;
    oRec = PNTEDGPARAMPARAM{z, -1, CelFindPos(other, z), r->edg, r->edgT, oRec.lineT};
}
