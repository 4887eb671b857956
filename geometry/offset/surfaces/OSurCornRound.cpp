// Corner fills round the end of one rounded edge: the face there takes the
// end round in place of its two edges at the corner, a grid cell at the
// corner gives way to a flat face, or a flat triangle closes the gap.

#include <cmath>
#include <memory>

#include "geometry/curve/Element.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"

namespace {

// A reference to model point p itself, not to a point the operation made.
bool OSurCornIsModelPnt(const PRef<double>& r, int p) {
    return p >= 0 && r.pnt == p && r.state != e_PRefState_NewPnt;
}

template <class T>
BaseSeg<T>* OSurCornRev(const BaseSeg<T>& s) {
    BaseSeg<T>* c = s.Clone();
    c->Reverse();
    c->RefreshBox();
    return c;
}

}  // namespace

template <class T>
bool OSur<T>::CalcCornRoundFSUR(RemEdgTopo& rem, FlatSurface<T>& F, int e, const BaseSeg<T>& round, int p) {
    if (round.Count() < 2)
        return false;
    const PRef<T>& g0 = round.PC(0);
    const PRef<T>& g1 = round.PC(round.Count() - 1);
    for (int l = 0; l < F.IhCount(); ++l) {
        Container<BaseSeg<T>>& segs = F.LoopCurM(l).SegM();
        const int m = segs.Count();
        // A loop of two edges would be left with one.
        if (m < 3)
            continue;
        for (int j = 0; j < m; ++j) {
            const int b = (j + 1) % m;
            const BaseSeg<T>* sj = segs[j];
            const BaseSeg<T>* sb = segs[b];
            if (sj == nullptr || sb == nullptr || sj->Count() < 1 || sb->Count() < 1 ||
                !OSurCornIsModelPnt(sj->PC(sj->Count() - 1), p))
                continue;
            const PRef<T>& jFirst = sj->PC(0);
            const PRef<T>& bLast = sb->PC(sb->Count() - 1);
            BaseSeg<T>* g = nullptr;
            if (jFirst.NamesSamePnt(g0) && bLast.NamesSamePnt(g1)) {
                g = round.Clone();
                g->RefreshBox();
            } else if (jFirst.NamesSamePnt(g1) && bLast.NamesSamePnt(g0)) {
                g = OSurCornRev(round);
            } else {
                continue;
            }
            segs.Replace(g, j);
            F.RefreshBox();
            rem = RemEdgTopo{e, l, b, 0};
            return true;
        }
    }
    return false;
}

template <class T>
FlatSurface<T>* OSur<T>::CalcCornRoundGSUR(const GridSurface<T>& S, int e, const BaseSeg<T>& round, int p) {
    if (round.Count() < 2 || S.CountU() < 1 || S.CountV() < 1 || S.points == nullptr)
        return nullptr;
    int j = -1;
    for (int k = 0; k < 4 && j < 0; ++k) {
        int u = 0, v = 0;
        GridEdgPntToUV(u, v, S, e_AcwEdg4(k), 0);
        if (u >= 0 && u < S.CountU() && v >= 0 && v < S.CountV() && OSurCornIsModelPnt(S.GridPC(u, v), p))
            j = k;
    }
    if (j < 0)
        return nullptr;
    std::unique_ptr<BaseSeg<T>> a(S.CalcGridEdg(e_AcwEdg4((j + 1) % 4)));
    std::unique_ptr<BaseSeg<T>> b(S.CalcGridEdg(e_AcwEdg4((j + 2) % 4)));
    if (!a || !b || a->Count() < 1 || b->Count() < 1)
        return nullptr;
    const PRef<T>& g0 = round.PC(0);
    const PRef<T>& g1 = round.PC(round.Count() - 1);
    const PRef<T>& aFirst = a->PC(0);
    const PRef<T>& bLast = b->PC(b->Count() - 1);
    BaseSeg<T>* g = nullptr;
    if (aFirst.NamesSamePnt(g1) && bLast.NamesSamePnt(g0))
        g = OSurCornRev(round);
    else if (aFirst.NamesSamePnt(g0) && bLast.NamesSamePnt(g1)) {
        g = round.Clone();
        g->RefreshBox();
    } else {
        return nullptr;
    }
    Container<BaseSeg<T>> chain;
    chain.Add(g, 3);
    b->Reverse();
    a->Reverse();
    b->RefreshBox();
    a->RefreshBox();
    chain.Add(b.release(), 3);
    chain.Add(a.release(), 3);
    auto* f = new FlatSurface<T>(*S.points, S.hostPol, chain, 0, nullptr);
    f->mat = S.mat;
    f->sketch = S.sketch;
    f->elemIndex = e;
    return f;
}

template <class T>
void OSur<T>::CalcCornRoundElemOut(DynamicArray<RemEdgTopo>& rem, Container<Element<T>>& out,
                                   Points<T>& table, const OSur* S, const OSur* R, const BaseSeg<T>& round,
                                   int p) {
    if (S == nullptr || S != R || round.Count() < 2 || p < 0 || p >= table.Count())
        return;
    // Nothing is built from a round with a point that is not finite.
    for (int i = 0; i < round.Count(); ++i) {
        const Vec3<T> c = round.PC(i).CalcCp();
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
            return;
    }
    if (const auto* f = dynamic_cast<const FOSur<T>*>(S)) {
        for (int i = 0; i < f->surOut.Count(); ++i) {
            const int idx = f->surOut[i].elem;
            auto* F = idx >= 0 && idx < out.Count() ? dynamic_cast<FlatSurface<T>*>(out[idx]) : nullptr;
            RemEdgTopo r{-1, -1, -1, 0};
            if (F != nullptr && CalcCornRoundFSUR(r, *F, idx, round, p)) {
                rem.Add(r, 4);
                return;
            }
        }
    } else if (const auto* g = dynamic_cast<const GOSur<T>*>(S)) {
        for (int u = 0; u < g->surOutGrid.CountU(); ++u)
            for (int v = 0; v < g->surOutGrid.CountV(); ++v) {
                const int idx = g->surOutGrid[u][v];
                Element<T>* el = idx >= 0 && idx < out.Count() ? out[idx] : nullptr;
                const int type = el != nullptr ? el->Type() : -1;
                if (type != e_ElemType_BezierSurface && type != e_ElemType_NurbsSurface)
                    continue;
                const auto* cell = dynamic_cast<const GridSurface<T>*>(el);
                if (cell == nullptr)
                    continue;
                if (FlatSurface<T>* F = CalcCornRoundGSUR(*cell, idx, round, p)) {
                    out.Replace(F, idx);
                    return;
                }
            }
    }
    // Nothing of the record reaches the corner: a triangle of the round and p.
    Container<BaseSeg<T>> chain;
    BaseSeg<T>* g = round.Clone();
    g->RefreshBox();
    chain.Add(g, 3);
    PntPos<T> a, b, c;
    a.Copy(round.PC(round.Count() - 1));
    b.AllocCpPnt(table.Pos(p), p);
    b.state = e_PRefState_None;
    c.Copy(round.PC(0));
    chain.Add(new LineSegment<T>(a, b), 3);
    chain.Add(new LineSegment<T>(b, c), 3);
    auto* F = new FlatSurface<T>(table, nullptr, chain, 1, nullptr);
    F->elemIndex = out.Count();
    out.Add(F, 4);
}

// The class is instantiated in the first of its files by name
// (round/REdgRound.cpp) and the members of the files after it one by one: a
// unity batch holding several of them then instantiates each member once
// (clang refuses a member instantiated before its class in one unit).
template bool OSur<double>::CalcCornRoundFSUR(RemEdgTopo&, FlatSurface<double>&, int, const BaseSeg<double>&,
                                              int);
template FlatSurface<double>* OSur<double>::CalcCornRoundGSUR(const GridSurface<double>&, int,
                                                              const BaseSeg<double>&, int);
template void OSur<double>::CalcCornRoundElemOut(DynamicArray<RemEdgTopo>&, Container<Element<double>>&,
                                                 Points<double>&, const OSur<double>*, const OSur<double>*,
                                                 const BaseSeg<double>&, int);
