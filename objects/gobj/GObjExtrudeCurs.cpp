// Curves swept along a vector: polyline walls with caps on closed curves,
// and ruled NURBS walls over each curve's control chain.

#include <memory>

#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjExtrude.h"
#include "objects/gobj/GObjGeom.h"

namespace {

using V3 = Vec3<double>;

// The face over idx (its first count entries) in every UV map too, with
// the colour; its index, or -1 when the set refused it.
int AddFace(Polys& m, const DynamicArray<int>& idx, int count, int colour) {
    if (!m.AddPol(idx.data, count, 16))
        return -1;
    Pol* f = m.pols.Last();
    f->sketch = colour;
    for (int j = 0; j < m.uvMaps.Count(); ++j)
        if (Polys::Map* map = m.uvMaps[j])
            map->AddEmptyUVPol(f->Count(), 16);
    return m.pols.Count() - 1;
}

// The loop of the listed points runs anticlockwise seen from the side v
// points to (the sign of its area vector along v).
bool IsAcwAlong(const Points<double>& pnts, const DynamicArray<int>& loop, int count, const V3& v) {
    V3 area;
    for (int i = 0; i < count; ++i)
        area += pnts.Pos(loop[i]).Cross(pnts.Pos(loop[(i + 1) % count]));
    return area.Dot(v) > 0;
}

// Chain positions of curve c: segment k's control point r is chain entry
// at[k] + r (the true point of a periodic segment), wrapping on a closed
// chain.
int ChainIndex(const BaseSeg<double>& s, int start, int r, int chainCount) {
    const int tp = s.TpCount();
    const int i = start + (s.closed && tp > 0 ? r % tp : r);
    return chainCount > 0 ? i % chainCount : i;
}

}  // namespace

void GObj::extrudeCurs_Polys(const Curs& curs, double freezeTol, const Vec3<double>& v) {
    if (!gobjextrude::IsExtrudeVector(v, 0) || !GeomM())
        return;
    Polys& m = m_geom->polys;
    Curs frozen(curs);
    frozen.FreezeCurs(freezeTol);
    DynamicArray<int> B, T, quad;
    quad.ReAlloc(4);
    for (int c = 0; c < frozen.CurCount(); ++c) {
        const Cur* cur = frozen.CurAt(c);
        if (!cur || cur->SegCount() == 0)
            continue;
        // Freezing replaces each curve in its place; the copy may not carry
        // the colour.
        const int colour = curs.CurAt(c) ? curs.CurAt(c)->sketchCol : cur->sketchCol;
        const int segs = cur->SegCount();
        if (!gobjextrude::FitsDoubled(segs + 1) || !gobjextrude::FitsDoubled(m.pnts.Count() + 2 * segs + 2))
            return;
        B.Reset();
        T.Reset();
        V3 p;
        for (int k = 0; k < segs; ++k) {
            cur->Seg()[k]->CalcCp(p, 0);
            B.Add(m.pnts.AddPoint(p, 2 * segs + 2), segs + 1);
            T.Add(m.pnts.AddPoint(p + v, 2 * segs + 2), segs + 1);
        }
        const bool closed = cur->closed != 0;
        if (closed) {
            B.Add(B[0], 1);
            T.Add(T[0], 1);
        } else {
            const BaseSeg<double>& last = *cur->Seg()[segs - 1];
            last.CalcCp(p, last.Count() - 1);
            B.Add(m.pnts.AddPoint(p, 2), 1);
            T.Add(m.pnts.AddPoint(p + v, 2), 1);
        }
        // Walls walk each cap edge backwards; an open curve's run as it comes.
        bool acw = false;
        if (closed && segs > 2) {
            const int bottom = AddFace(m, B, segs, colour);
            const int top = AddFace(m, T, segs, colour);
            if (bottom >= 0)
                m.AlignPolygonUV(bottom, -v);
            if (top >= 0)
                m.AlignPolygonUV(top, v);
            acw = IsAcwAlong(m.pnts, B, segs, v);
        }
        for (int j = 0; j + 1 < B.Count(); ++j) {
            if (acw) {
                quad[0] = B[j], quad[1] = B[j + 1], quad[2] = T[j + 1], quad[3] = T[j];
            } else {
                quad[0] = B[j + 1], quad[1] = B[j], quad[2] = T[j], quad[3] = T[j + 1];
            }
            AddFace(m, quad, 4, colour);
        }
    }
}

void GObj::ExtrudeOpenCurs_Nurbs(const Curs& curs, const Vec3<double>& v) {
    if (!gobjextrude::IsExtrudeVector(v, 0) || !GeomM())
        return;
    Polys& m = m_geom->polys;
    VectorArray<V3, double> chain;
    DynamicGrid<int> idx;
    DynamicGrid<double> wgt;
    for (int c = 0; c < curs.CurCount(); ++c) {
        const Cur* cur = curs.CurAt(c);
        if (!cur || cur->SegCount() == 0)
            continue;
        chain.Reset();
        BaseSeg<double>::ExportChainCp(chain, cur->Seg(), cur->closed != 0);
        const int N = chain.Count();
        if (N == 0 || !gobjextrude::FitsDoubled(m.pnts.Count() + N))
            continue;
        const int first = m.pnts.Count();
        m.pnts.ReAllocMem(first + 2 * N);
        for (int i = 0; i < N; ++i)
            m.pnts.AddPoint(chain[i], N);
        for (int i = 0; i < N; ++i)
            m.pnts.AddPoint(chain[i] + v, N);
        int a = 0;
        for (int k = 0; k < cur->SegCount(); ++k) {
            const BaseSeg<double>& s = *cur->Seg()[k];
            const int cnt = s.Count();
            if (cnt < 2)
                continue;
            idx.Alloc(cnt, 2);
            wgt.Alloc(cnt, 2);
            for (int r = 0; r < cnt; ++r) {
                const int ci = ChainIndex(s, a, r, cur->closed ? N : 0);
                idx[r][0] = first + (ci < N ? ci : N - 1);
                idx[r][1] = idx[r][0] + N;
                wgt[r][0] = wgt[r][1] = s.Weight(r);
            }
            a += s.closed ? s.TpCount() : cnt - 1;
            std::unique_ptr<NSurf> e(new NSurf(m.pnts));
            if (!e->surf->AllocGrid(idx, &wgt))
                continue;
            // The net's default knots follow the segment only for Bezier
            // spans: take the segment's own, so the wall runs on the curve.
            BKnot<double> k0;
            s.CalcKnot(k0);
            if (k0.CpCount() == e->surf->CountU()) {
                e->surf->KnotUM() = k0;
                e->surf->RefreshBox();
            }
            e->sketch = cur->sketchCol;
            m.surfs.Add(e.release(), 16);
        }
    }
}
