// Polygon cut sets: every cut face replaced by the faces its cut edges
// divide it into. The face's boundary with its cut points and the cut edges
// become half-edges in the face's own 2-D frame; faces are traced taking the
// sharpest turn towards the inside at every node. A loop traced against the
// face's winding is a hole of the face around it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/Sort.h"
#include "geometry/mesh/PntT.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/volumes/CutEdgLeg.h"
#include "geometry/volumes/CutEdgLegWork.h"

namespace {

using CelSplitP2 = Vec2<double>;

// Per-call working data, sized to the point ids and reused face by face.
struct CelSplitWork {
    VectorArray<CelSplitP2, double> pos2;  // per point id
    Polys::Maps::Values uv;                // per map, per point id
    DynamicArray<int> mark;                // per point id: face being split when last met
    DynamicArray2D<int> outHe;             // per point id: outgoing half-edges
    DynamicArray2D<PntT<double>> edgCuts;  // per face edge: its cut points
    DynamicArray2D<int> loopPos;           // per point id: its loop positions
    DynamicArray<int> loop;
    DynamicArray<int> heFrom, heTo;
    DynamicArray<bool> heTaken;
};

// The row emptied, when it exists.
template <class T>
void CelSplitClear(DynamicArray2D<T>& t, int row) {
    if (row >= 0 && row < t.rowCap)
        t.counts[row] = 0;
}

bool CelSplitHasHe(const CelSplitWork& w, int from, int to) {
    const int n = CutEdgLeg::RowLen(w.outHe, from);
    const int* r = CutEdgLeg::RowAt(w.outHe, from);
    for (int i = 0; i < n; ++i)
        if (w.heTo[r[i]] == to)
            return true;
    return false;
}

void CelSplitAddHe(CelSplitWork& w, int from, int to) {
    const int h = w.heFrom.Count();
    w.heFrom.Add(from, 64);
    w.heTo.Add(to, 64);
    w.heTaken.Add(false, 64);
    w.outHe.Add(from, h, 4, 16);
}

// The turn from the way back (u) to the way on (v), less a half turn: the
// sharpest turn towards the inside is the largest.
double CelSplitTurn(const CelSplitP2& u, const CelSplitP2& v, bool acw) {
    const double l = u.Length() * v.Length();
    const double a = l == 0 ? -1.0 : std::acos(std::clamp(u.Dot(v) / l, -1.0, 1.0));
    const double z = u.x * v.y - u.y * v.x;
    double turn = acw ? (z < 0 ? 2 * std::numbers::pi - a : a) : (z > 0 ? 2 * std::numbers::pi - a : a);
    return turn - std::numbers::pi;
}

}  // namespace

void CutEdgLeg::splitPolysUV(DynamicArray<int>& split, Polys& out, bool fix, double tol) {
    // Point ids of this set must stay ids in out.
    if (out.pnts.Count() != 0 || &out == this)
        return;
    const int n = pnts.Count();
    const int N = cutPnts.Count();
    // Room for the cut points first: the copy is then not moved to grow.
    out.pnts.ReAllocMem(N);
    CelCopyPntTable(out.pnts, pnts);
    for (int i = n; i < N; ++i)
        out.pnts.AddPoint(cutPnts[i], N - n);
    out.uvMaps.Unify(uvMaps, out.pols.Count());

    CelSplitWork w;
    w.pos2.ReAlloc(N);
    w.mark.ReAlloc(N);
    for (int i = 0; i < N; ++i) {
        w.pos2[i] = CelSplitP2();
        w.mark[i] = -1;
    }
    w.outHe.ReAllocMem(N);
    w.loopPos.ReAllocMem(N);
    const auto markPnt = [&](int p, int v) {
        w.mark[p] = v;
        CelSplitClear(w.outHe, p);
    };
    const auto isPnt = [&](int p) { return p >= 0 && p < N; };

    DynamicArray<int> newPols;
    Container<DynamicArray<int>> holes;
    DynamicArray<int> face;
    for (int v = 0; v < pols.Count(); ++v) {
        Pol* f = pols[v];
        if (!f || v >= polCut.Count() || !polCut[v] || f->Count() <= 2)
            continue;
        if (!f->Is2D() && !f->Alloc2d())
            continue;
        const Polygon2D<double>& pr = *f->cache;
        const int m = f->Count();
        if (pr.Count() != m)
            continue;
        bool valid = true;
        for (int k = 0; k < m && valid; ++k)
            valid = isPnt(f->corners[k]);
        if (!valid)
            continue;
        split.Add(v, 16);
        for (int k = 0; k < m; ++k)
            CelSplitClear(w.edgCuts, k);

        // Corners.
        for (int k = 0; k < m; ++k) {
            const int p = f->corners[k];
            w.pos2[p] = pr.pnts[k];
            uvMaps.EvalPnt(w.uv, p, v, k);
            markPnt(p, v);
        }
        // Cut points on the boundary, listed on their edges.
        const int ne = RowLen(polEdgPnts, v);
        const int* re = RowAt(polEdgPnts, v);
        for (int i = 0; i < ne; ++i) {
            const int c = re[i];
            if (!isPnt(c))
                continue;
            f->ConvertPntToPolygon2D(w.pos2[c], cutPnts[c]);
            markPnt(c, v);
            const int nr = RowLen(pntpoledgt, c);
            const st_POLEDGPARAM* rr = RowAt(pntpoledgt, c);
            for (int k = 0; k < nr; ++k) {
                if (rr[k].pol != v || rr[k].edg < 0 || rr[k].edg >= m)
                    continue;
                w.edgCuts.Add(rr[k].edg, PntT<double>{c, rr[k].edgT}, 4, 16);
                uvMaps.EvalOnPolEdg(w.uv, c, v, rr[k].edg, rr[k].edgT);
            }
        }
        // Cut points inside.
        const int ni = RowLen(polInPnts, v);
        const int* ri = RowAt(polInPnts, v);
        for (int i = 0; i < ni; ++i) {
            const int c = ri[i];
            if (!isPnt(c))
                continue;
            f->ConvertPntToPolygon2D(w.pos2[c], cutPnts[c]);
            uvMaps.EvalInsidePol(w.uv, c, v, pr.pnts, w.pos2[c]);
            markPnt(c, v);
        }
        // Boundary loop: corners with the cut points of their edges in
        // order; a cut point's position is listed under its edge's corner.
        for (int i = 0; i < w.loop.Count(); ++i)
            CelSplitClear(w.loopPos, w.loop[i]);
        w.loop.Reset();
        for (int k = 0; k < m; ++k) {
            const int p = f->corners[k];
            w.loopPos.Add(p, w.loop.Count(), 4, 16);
            w.loop.Add(p, 64);
            const int nc = RowLen(w.edgCuts, k);
            if (nc > 1)
                SortArray(w.edgCuts.Row(k), 0, nc - 1);
            for (int i = 0; i < nc; ++i) {
                w.loopPos.Add(p, w.loop.Count(), 4, 16);
                w.loop.Add(w.edgCuts.Item(k, i).id, 64);
            }
        }
        // Half-edges: the boundary, then both ways along every cut edge.
        w.heFrom.Reset();
        w.heTo.Reset();
        w.heTaken.Reset();
        const int nl = w.loop.Count();
        const auto otherEnd = [&](const EDGPNTI& r) {
            const DynamicArray<int>& ends = r.end == 0 ? edgPnt1 : edgPnt0;
            return r.edge >= 0 && r.edge < ends.Count() ? ends[r.edge] : -1;
        };
        for (int i = 0; i < nl; ++i) {
            const int d = w.loop[i];
            const int s = w.loop[WrapIndex(i + 1LL, nl)];
            const int r = w.loop[WrapIndex(i - 1LL, nl)];
            if (s != d)
                CelSplitAddHe(w, d, s);
            const int nPos = RowLen(w.loopPos, d);
            const int* lp = RowAt(w.loopPos, d);
            const int nx = RowLen(pntEdges, d);
            for (int k = 0; k < nx; ++k) {
                const int x = otherEnd(pntEdges.Item(d, k));
                if (!isPnt(x) || w.mark[x] != v || x == d)
                    continue;
                bool skip = false;
                if (nPos > 1) {
                    for (int j = 0; j < nPos && !skip; ++j)
                        skip = x == w.loop[WrapIndex(lp[j] + 1LL, nl)] ||
                               x == w.loop[WrapIndex(lp[j] - 1LL, nl)];
                } else {
                    skip = x == s || x == r;
                }
                if (!skip && !CelSplitHasHe(w, d, x))
                    CelSplitAddHe(w, d, x);
            }
        }
        for (int i = 0; i < ni; ++i) {
            const int c = ri[i];
            if (!isPnt(c))
                continue;
            f->ConvertPntToPolygon2D(w.pos2[c], cutPnts[c]);
            const int nx = RowLen(pntEdges, c);
            for (int k = 0; k < nx; ++k) {
                const int x = otherEnd(pntEdges.Item(c, k));
                if (isPnt(x) && x != c && w.mark[x] == v && !CelSplitHasHe(w, c, x))
                    CelSplitAddHe(w, c, x);
            }
        }

        // Tracing.
        newPols.Reset();
        holes.Reset();
        const int nh = w.heFrom.Count();
        for (int h0 = 0; h0 < nh; ++h0) {
            if (w.heTaken[h0])
                continue;
            face.Reset();
            face.Add(w.heFrom[h0], 16);
            double sum = 0;
            int cur = h0;
            // A repeated corner makes a half-edge of no length: the turn is
            // taken from the last way back that has one, and the step onto
            // such a corner adds no turn.
            CelSplitP2 u;
            // Every step takes a free half-edge, so a face has at most nh.
            for (int guard = 0; guard <= nh; ++guard) {
                w.heTaken[cur] = true;
                const int fe = w.heTo[cur], b = w.heFrom[cur];
                const int no = RowLen(w.outHe, fe);
                if (no == 0)
                    break;
                if (w.pos2[b] != w.pos2[fe])
                    u = w.pos2[b] - w.pos2[fe];
                const int* ro = RowAt(w.outHe, fe);
                int kept = -1;
                double best = std::numeric_limits<double>::lowest();
                for (int k = 0; k < no; ++k) {
                    const int o = ro[k];
                    if (o != h0 && w.heTaken[o])
                        continue;
                    const double turn = CelSplitTurn(u, w.pos2[w.heTo[o]] - w.pos2[fe], pr.acw);
                    if (turn > best) {
                        best = turn;
                        kept = o;
                    }
                }
                if (kept == -1 || kept == h0)
                    break;
                face.Add(w.heFrom[kept], 16);
                if (w.pos2[w.heTo[kept]] != w.pos2[fe])
                    sum += best;
                cur = kept;
            }
            if (sum > 0 && face.Count() >= 3) {
                if (out.AddPol(face, 16)) {
                    out.pols[out.pols.Count() - 1]->SetElemSketchMat(*f);
                    newPols.Add(out.pols.Count() - 1, 8);
                }
            } else if (sum <= 0 && face.Count() >= 2) {
                holes.Add(new DynamicArray<int>(face), 4);
            }
        }
        // The projection's frame stands at the first corner, whose normal
        // points the wrong way when that corner is reflex: the new faces are
        // turned to a frame facing as the whole outline does.
        CSys<double> cs = pr.cs;
        Vec3<double> wn;
        if (CalcPolWindNormFnc(pnts, f->corners, wn) && wn.Dot(cs.K) < 0) {
            cs.J = -cs.J;
            cs.K = -cs.K;
        }
        if (holes.Count() > 0 && newPols.Count() > 0)
            out.AddPolysHoles(newPols, holes, false, cs, tol);
        for (int i = 0; i < newPols.Count(); ++i) {
            const int g = newPols[i];
            out.uvMaps.AddUVPol_pntUVext(w.uv, out.pols[g]->corners, 16, v, uvMaps);
        }
        if (fix)
            for (int i = 0; i < newPols.Count(); ++i) {
                out.FixPolygonCracksUV_angle(newPols[i], tol);
                out.AlignPolygonUV(newPols[i], cs.K);
            }
    }
}
