// Tests on built region loops: a chain running along a loop's samples, and
// whether an element's loop lies in one of the clockwise loops (a hole).

#include <cmath>

#include "foundation/IntrArr.h"
#include "geometry/curve/Element.h"
#include "geometry/loops/Loops.h"

// Compares point chains with the samples of built loops, and orders the corners that meet at a
// point. The hole test projects an element's first loop, then asks of each clockwise loop whose
// box overlaps whether the samples run along it and, failing that, whether an edge midpoint lies
// inside. It reads the positions, boxes and lists that step 3 fills, so it has to come after that
// step. The corner linking works from the point table and the elements alone and shares no state
// with the loops.
template <class T>
template <class C>
bool Loop<T>::IsChainBoundary(const DynamicArray<Vec2<T>>& positions, const C& chain, T tol) const {
    const IntrArr<Vec2<T>> vert(positions, pos);
    const int n = vert.Count(), m = chain.Count();
    if (n == 0 || m == 0)
        return false;
    auto near = [&](const Vec2<T>& a, const Vec2<T>& b) {
        return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
    };
    // The chain may begin anywhere on the loop, so the first sample within tol of chain[0] anchors
    // the comparison.
    int v = -1;
    for (int i = 0; i < n && v < 0; ++i)
        if (near(vert[i], chain[0]))
            v = i;
    if (v < 0)
        return false;
    bool fwd = true, back = true;
    for (int k = 1; k < m && (fwd || back); ++k) {
        // Both directions are followed at once, as the chain may run with or against the loop.
        // With n = 4 and v = 3, step k = 1 compares sample 0 forwards and sample 2 backwards.
        fwd = fwd && near(vert[WrapIndex(v + (long long)k, n)], chain[k]);
        back = back && near(vert[WrapIndex(v - (long long)k, n)], chain[k]);
    }
    return fwd || back;
}

// Returns 2 if the element's loop runs along a hole, 0 if it lies inside one, otherwise 1. count
// grows by one per containing hole and is not reset here, so the caller sets its start value.
template <class T>
int Loops<T>::IsCurInsideHoles(int& count, const Element<T>& elem, const CSys<T>* cs, T tol) const {
    auto to2d = [&](const Vec3<T>& p) {
        if (!cs)
            return Vec2<T>(p.x, p.y);
        Vec3<T> q;
        cs->CalcPntWorldToIjk(q, p);
        return Vec2<T>(q.x, q.y);
    };
    DynamicArray<Vec2<T>> A, B;
    Box2<T> boxA;
    if (elem.IhCount() > 0 && elem.EdgCount(0) > 0) {
        PntTopo pt = elem.FirstTopo();
        do {
            Vec3<T> p;
            elem.CalcIsoPnt(p, pt);
            A.Add(to2d(p), 16);
            boxA += A.Last();
        } while (elem.IterElemLpEdgPnt(pt));
        const EdgTopo e0{elem.elemIndex, 0, 0};
        const Range<T> r = elem.CalcEdgRangeT(e0);
        Vec3<T> mid;
        if (elem.CalcEdgPnt(mid, SurfEtp{e0.elem, 0, 0, -1}, (r.low + r.high) * T(0.5)))
            B.Add(to2d(mid), 1);
    }
    int answer = 1;
    for (int i = 0; i < otherLoops.Count(); ++i) {
        const Loop<T>* l = LoopAt(otherLoops[i]);
        // An element without samples leaves boxA unset, so no hole is tested and the answer stays
        // 1.
        if (!l || !boxA.set || !l->box.IsBoxOverlap(boxA, tol))
            continue;
        if (l->IsChainBoundary(positions, A, tol)) {
            answer = 2;
        } else if (B.Count() > 0 && l->IsChainInside(positions, B, true, tol)) {
            ++count;
            // A boundary answer of 2 outranks 0 and is kept, although count still rises.
            if (answer == 1)
                answer = 0;
        }
    }
    return answer;
}

template bool Loop<double>::IsChainBoundary(const DynamicArray<Vec2<double>>&,
                                            const DynamicArray<Vec2<double>>&, double) const;
template bool Loop<double>::IsChainBoundary(const DynamicArray<Vec2<double>>&, const IntrArr<Vec2<double>>&,
                                            double) const;
template int Loops<double>::IsCurInsideHoles(int&, const Element<double>&, const CSys<double>*, double) const;

// Appends one record per corner at p. self, next and prev are indices into out itself, so records
// already there stay valid.
template <class T>
void CalcPntPtConnectedAcw(DynamicArray<PtIPntTopo>& out, const Points<T>& table,
                           const Container<Element<T>>& elems, int p) {
    const Interval run = table.CornerRun(p);
    const int first = out.Count();
    for (int k = run.start; k < run.start + run.count; ++k) {
        PtIPntTopo r;
        r.pt = table.topo[k];
        r.point = p;
        r.self = out.Count();
        r.corner = k;
        out.Add(r, run.count);
    }
    auto link = [&](int a, int b) {
        PtIPntTopo& x = out[a];
        PtIPntTopo& y = out[b];
        // A record takes at most one successor and one predecessor; the first match wins.
        if (x.next >= 0 || y.prev >= 0)
            return;
        if (Element<T>::IsPtCornAcw(elems, x.pt, y.pt) || Element<T>::IsPtCornShaEdgAcw(elems, x.pt, y.pt)) {
            x.next = b;
            y.prev = a;
        }
    };
    for (int j = first; j < out.Count(); ++j)
        for (int k = j + 1; k < out.Count(); ++k) {
            if (out[j].prev >= 0 && out[j].next >= 0 && out[k].prev >= 0 && out[k].next >= 0)
                continue;
            link(j, k);
            link(k, j);
        }
}

template void CalcPntPtConnectedAcw(DynamicArray<PtIPntTopo>&, const Points<double>&,
                                    const Container<Element<double>>&, int);
