// Polygon cut sets: cutting two sets against each other through a box tree
// of one of them, and cutting one face with a segment (a piece of the other
// set's face, or a polyline segment). Points an earlier cut made are found
// again in CutEdgLegCutFind.cpp.

#include <utility>

#include "foundation/spatial/BBtree.h"
#include "foundation/Sort.h"
#include "foundation/VecNear.h"
#include "geometry/volumes/CutEdgLeg.h"

namespace {

// A face of the set with its projection, built when missing; null for a slot
// outside, an empty slot or a face without a plane.
Pol* CelCutFace(Polys& s, int pol) {
    Pol* f = pol >= 0 && pol < s.pols.Count() ? s.pols[pol] : nullptr;
    if (!f || f->Count() < 2 || (!f->Is2D() && !f->Alloc2d()))
        return nullptr;
    return f;
}

void CelCutSort(CutEdgLeg::Cuts& c) {
    if (c.Count() > 1)
        SortArray(c.data, 0, c.Count() - 1);
}

PNTEDGPARAMPARAM CelCutFree(const Vec3<double>& pos, double lineT) {
    return PNTEDGPARAMPARAM{-1, -1, pos, -1, -1.0, lineT};
}

}  // namespace

void CutEdgLeg::fixEdgeCuts(const Pol& face, Cuts& cuts, double tol) {
    const int n = cuts.Count();
    if (n < 2)
        return;
    const PNTEDGPARAMPARAM first = cuts[0], last = cuts[n - 1];
    int j = 0;
    while (j + 1 < n) {
        PNTEDGPARAMPARAM& c = cuts[j];
        PNTEDGPARAMPARAM& d = cuts[j + 1];
        const int de = c.edg > d.edg ? c.edg - d.edg : d.edg - c.edg;
        if (IsNearEach(c.pos, d.pos, tol) && de >= 3 && !face.IsCutEdgInsidePolygon(c, first, tol) &&
            !face.IsCutEdgInsidePolygon(d, last, tol)) {
            std::swap(c, d);
            j += 2;
            continue;
        }
        ++j;
    }
}

void CutEdgLeg::CUT_A_B(CutEdgLeg& b, const FaceTree& tree, double tol, const int* first, const int* near) {
    DynamicArray<int> list;
    for (int j = 0; j < pols.Count(); ++j) {
        if (!pols[j])
            continue;
        list.Reset();
        if (!first || !near) {
            tree.CalcBoxOverlap(list, pols[j]->box, tol);
        } else {
            // The tree's test on each face's box.
            const Box3<double>& q = pols[j]->box;
            for (int i = first[j]; i < first[j + 1]; ++i) {
                const Pol* f = near[i] >= 0 && near[i] < b.pols.Count() ? b.pols[near[i]] : nullptr;
                bool apart = !f;
                for (int a = 0; a < 3 && !apart; ++a)
                    apart = f->box.min[a] - tol > q.max[a] || q.min[a] - tol > f->box.max[a];
                if (!apart)
                    list.Add(near[i], 16);
            }
        }
        if (list.Count() > 0)
            b.cutPolysWithPolygon(list, *this, j, tol);
    }
}

void CutEdgLeg::cutPolysWithPolygon(const DynamicArray<int>& list, CutEdgLeg& other, int polOther,
                                    double tol) {
    const Pol* fo = CelCutFace(other, polOther);
    if (!fo)
        return;
    for (int i = 0; i < list.Count(); ++i) {
        const int k = list[i];
        const Pol* f = k >= 0 && k < pols.Count() ? pols[k] : nullptr;
        if (!f || f->Count() < 2)
            continue;
        if (fo->IsPntOnPolygonCS(f->CornerPos(0), tol) && fo->IsPntOnPolygonCS(f->CornerPos(1), tol) &&
            fo->IsPntOnPolygonCS(f->CornerPos(f->Count() - 1), tol)) {
            // Faces in one plane are parted where the faces around them
            // cross; along an open border nothing crosses, so the border
            // cuts the other face itself.
            cutAlongOpenEdges(k, other, polOther, tol);
            other.cutAlongOpenEdges(polOther, *this, k, tol);
            continue;
        }
        cutBwithAPolygon3D(k, polOther, *this, other, tol);
    }
}

void CutEdgLeg::cutAlongOpenEdges(int pol, CutEdgLeg& other, int polOther, double tol) {
    const Pol* fo = CelCutFace(other, polOther);
    if (!fo || !CelCutFace(*this, pol) || !other.polTopo.IsBuilt())
        return;
    const int m = fo->Count();
    for (int e = 0; e < m; ++e) {
        if (!other.IsPolEdgOpen(polOther, e, false))
            continue;
        const int e1 = WrapIndex(e + 1LL, m);
        // The edge's ends as corners of the other face, as a plane cut
        // records them.
        const PNTEDGPARAMPARAM p{fo->corners[e], e, fo->CornerPos(e), e, 0.0, 0.0};
        const PNTEDGPARAMPARAM q{fo->corners[e1], e1, fo->CornerPos(e1), e1, 0.0, 1.0};
        cutPolygonWithEdge(pol, other, polOther, p, q, tol);
    }
}

void CutEdgLeg::cutBwithAPolygon3D(int polB, int polA, CutEdgLeg& b, CutEdgLeg& a, double tol) {
    const Pol* fb = CelCutFace(b, polB);
    const Pol* fa = CelCutFace(a, polA);
    if (!fa || !fb)
        return;
    Cuts c;
    fb->intersectPolygonPlanePrecise(c, fa->cache->cs, tol);
    if (c.Count() < 2)
        return;
    CelCutSort(c);
    fixEdgeCuts(*fb, c, tol);
    for (int i = 0; i + 1 < c.Count(); ++i) {
        PNTEDGPARAMPARAM p = c[i], q = c[i + 1];
        if (p.pntId != -1 && p.pntId == q.pntId && p.pos.Dist(q.pos) > tol)
            p.pntId = q.pntId = -1;
        if (b.IsCutEdgInsidePolygon(polB, p, q, tol))
            a.cutPolygonWithEdge(polA, b, polB, p, q, tol);
    }
}

void CutEdgLeg::cutPolygonWithEdge(int pol, CutEdgLeg& other, int polOther, const PNTEDGPARAMPARAM& p,
                                   const PNTEDGPARAMPARAM& q, double tol) {
    const Pol* f = CelCutFace(*this, pol);
    if (!f)
        return;
    const bool line = polOther == -1;
    const Pol* fo = line ? nullptr : CelCutFace(other, polOther);
    if (!line && !fo)
        return;
    Cuts c;
    f->intersectPolygonEdge(c, p.pos, q.pos, tol);
    if (c.Count() >= 2) {
        CelCutSort(c);
        fixEdgeCuts(*f, c, tol);
    }
    const int nc = c.Count();
    // The other set's ends, which the point search may move onto points
    // an earlier cut made.
    PNTEDGPARAMPARAM po = p, qo = q;
    PNTEDGPARAMPARAM s, e;
    Cuts d;  // the other set's record of each crossing
    const auto inside = [&](const Vec3<double>& pos) { return f->IsPntInsidePolygon(pos, tol); };
    if (line) {
        s = CelCutFree(p.pos, -1.0);
        e = CelCutFree(q.pos, -1.0);
        s.pntId = findPntInsidePol_threshold(pol, p.pos, tol);
        e.pntId = findPntInsidePol_threshold(pol, q.pos, tol);
        for (int i = 0; i < nc; ++i)
            if (c[i].pntId == -1)
                c[i].pntId = findConnectionPntOnPolygonEdges(pol, c[i].edg, c[i].pos, tol);
    } else {
        const auto end = [&](PNTEDGPARAMPARAM& r, PNTEDGPARAMPARAM& o, int k, double lineT) {
            if (nc > 0 && c[k].pos.Dist(o.pos) < tol) {
                r = c[k];
                solveCutEdgBasePol_FindExisting(pol, other, polOther, r, o);
            } else {
                r = CelCutFree(o.pos, lineT);
                if (inside(o.pos))
                    solveCutEdgBasePol_FindExisting(pol, other, polOther, r, o);
            }
        };
        end(s, po, 0, 0.0);
        end(e, qo, nc - 1, 1.0);
        if (nc > 0) {
            // The other face's edge when the segment runs along one.
            const int m = fo->Count();
            int oEdg = -1;
            if (po.vtx >= 0 && qo.vtx >= 0 && po.vtx < m && qo.vtx < m) {
                if (qo.vtx == WrapIndex(po.vtx + 1LL, m))
                    oEdg = po.vtx;
                else if (po.vtx == WrapIndex(qo.vtx + 1LL, m))
                    oEdg = qo.vtx;
            }
            d.ReAllocMem(nc);
            for (int i = 0; i < nc; ++i) {
                PNTEDGPARAMPARAM& ci = c[i];
                if (ci.pos.Dist(s.pos) < tol) {
                    ci.pntId = s.pntId;
                    d.Add(po, nc);
                } else if (ci.pos.Dist(e.pos) < tol) {
                    ci.pntId = e.pntId;
                    d.Add(qo, nc);
                } else {
                    PNTEDGPARAMPARAM r = CelCutFree(ci.pos, -1.0);
                    if (oEdg >= 0) {
                        r.edg = oEdg;
                        r.edgT = fo->CalculateEdg_t(oEdg, ci.pos);
                    }
                    other.solveCutEdgBasePol_FindExisting(polOther, *this, pol, r, ci);
                    d.Add(r, nc);
                }
            }
        }
    }
    // One cut edge on each set, or none.
    const auto addPair = [&](PNTEDGPARAMPARAM& x, PNTEDGPARAMPARAM& y, PNTEDGPARAMPARAM* xo,
                             PNTEDGPARAMPARAM* yo, bool testInside) {
        if (x.pntId != -1 && x.pntId == y.pntId)
            return false;  // both ends on one point: no edge
        if (testInside && !f->IsCutEdgInsidePolygon(x, y, tol))
            return false;
        if (edgeAlreadyExist(0, x.pntId, y.pntId))
            return false;
        if (xo && yo && other.edgeAlreadyExist(0, xo->pntId, yo->pntId))
            return false;
        if (addEdge(pol, x, y, tol) < 0)
            return false;
        if (!line && xo && yo)
            other.addEdge(polOther, *xo, *yo, tol);
        return true;
    };
    if (nc == 0) {
        if (inside(p.pos) && inside(q.pos)) {
            if (line)
                addPair(s, e, nullptr, nullptr, false);
            else
                addPair(s, e, &po, &qo, false);
        }
        return;
    }
    PNTEDGPARAMPARAM* d0 = line ? nullptr : &d[0];
    PNTEDGPARAMPARAM* dl = line ? nullptr : &d[nc - 1];
    // Start piece: from the segment's start to the first crossing.
    if (p.pos.Dist(c[0].pos) > tol && c[0].lineT > 0 && f->IsCutEdgInsidePolygon(c[0], s, tol))
        addPair(s, c[0], line ? nullptr : &po, d0, false);
    for (int i = 0; i + 1 < nc; ++i) {
        if (addPair(c[i], c[i + 1], line ? nullptr : &d[i], line ? nullptr : &d[i + 1], true))
            continue;
        if (f->IsJumperEdg(c[i].edg, c[i + 1].edg))
            c[i + 1].pntId = c[i].pntId;
    }
    PNTEDGPARAMPARAM& l = c[nc - 1];
    if (q.pos.Dist(l.pos) > tol && l.lineT < 1 && f->IsCutEdgInsidePolygon(l, e, tol))
        addPair(l, e, dl, line ? nullptr : &qo, false);
}
