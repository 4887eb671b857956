// Splitting a one-loop island into quads and triangles.

#include <cmath>

#include "geometry/mesh/faces/ConvexSplit.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"

namespace {

// A four-cornered piece that turns one way at every corner (straight
// corners allowed).
bool IqIsConvex4(const DynamicArray<Vec2<double>>& pts2, const DynamicArray<int>& pos, bool acw) {
    for (int i = 0; i < 4; ++i) {
        const Vec2<double>& a = pts2[pos[WrapIndex(i - 1LL, 4)]];
        const Vec2<double>& b = pts2[pos[i]];
        const Vec2<double>& c = pts2[pos[WrapIndex(i + 1LL, 4)]];
        const double turn = (b - a).Cross(c - b);
        if (acw ? turn < -polpred_detail::kTurnTol : turn > polpred_detail::kTurnTol)
            return false;
    }
    return true;
}

// Drops the corners of a rest that enclose nothing: a repeat of the corner
// before it, or the tip of a spike where the ring turns straight back.
void IqDropSpikes(const DynamicArray<Vec2<double>>& pts2, DynamicArray<int>& ring) {
    for (bool changed = true; changed && ring.Count() >= 3;) {
        changed = false;
        const int r = ring.Count();
        for (int i = 0; i < r && !changed; ++i) {
            const Vec2<double>& a = pts2[ring[WrapIndex(i - 1LL, r)]];
            const Vec2<double>& b = pts2[ring[i]];
            const Vec2<double>& c = pts2[ring[WrapIndex(i + 1LL, r)]];
            Vec2<double> u = b - a, v = c - b;
            const double size = 1 + b.Length();
            if (u.Length() <= 1e-12 * size)
                changed = true;
            else if (v.Length() > 1e-12 * size && u.Normalize() && v.Normalize())
                changed = u.Dot(v) < -1 + 1e-12 && std::fabs(u.Cross(v)) < polpred_detail::kTurnTol;
            if (changed) {
                for (int j = i; j + 1 < r; ++j)
                    ring[j] = ring[j + 1];
                ring.ReAlloc(r - 1);
            }
        }
    }
}

// Splits a ring that passes twice through one place into its two loops:
// the first such pair found; false when there is none.
bool IqSplitPinch(const DynamicArray<Vec2<double>>& pts2, DynamicArray<int>& ring, DynamicArray<int>& other) {
    const int r = ring.Count();
    for (int i = 0; i < r; ++i)
        for (int j = i + 2; j < r; ++j) {
            if (i == 0 && j == r - 1)
                continue;
            const Vec2<double>& a = pts2[ring[i]];
            if ((pts2[ring[j]] - a).Length() > 1e-12 * (1 + a.Length()))
                continue;
            other.Reset();
            for (int k = j; k < r + i; ++k)
                other.Add(ring[WrapIndex(k, r)], r);
            for (int k = i; k < j; ++k)
                ring[k - i] = ring[k];
            ring.ReAlloc(j - i);
            return true;
        }
    return false;
}

}  // namespace

template <class T>
bool PolygonIsland<T>::CalcQuad(Points<T>& table, Container<Elem>& out, T /*tol*/) const {
    if (loops.Count() != 1 || loops[0].count <= 3 || loops[0].count != corners.Count())
        return false;
    const int n = corners.Count();
    SSlave<SMBuff<DynamicArray<int>>> intBuff = Elem::IntBuff_GetScopeSL();
    SSlave<SMBuff<DynamicArray<Vec2<T>>>> vecBuff = Elem::Vec2Buff_GetScopeSL();
    DynamicArray<int>& ids = intBuff.Get()->buff;
    DynamicArray<Vec2<T>>& pts2 = vecBuff.Get()->buff;
    ids.Reset();
    ExportPnt(ids);
    // The split skips ring corners of a piece's own points when it looks for
    // corners inside a piece: corners without a point get ids of their own.
    for (int k = 0; k < n; ++k)
        if (ids[k] < 0)
            ids[k] = -2 - k;
    CSys<T> cs;
    if (!this->CalcSurfRCSys(cs))
        return false;
    pts2.ReAlloc(n);
    for (int k = 0; k < n; ++k) {
        const Vec3<T> d = corners[k].pos - cs.O;
        pts2[k] = Vec2<T>(d.Dot(cs.I), d.Dot(cs.J));
    }
    // The winding as the corners run in this frame: the stored orientation
    // may be unset, or belong to a normal taken at a reflex corner.
    const int wind = CalcCwAcw2dFnc(pts2);
    if (wind != e_CwAcw_Acw && wind != e_CwAcw_Cw)
        return false;
    const bool acw = wind == e_CwAcw_Acw;
    Container<DynamicArray<int>> polys, positions;
    _ConvertPolygon2(polys, positions, pts2, ids, 4, 0, acw);
    const int before = out.Count();
    // The pieces' corners are changed; new-point numbers stay what they are.
    auto ref = [&](int k) {
        PntPos<T> r = corners[k];
        if (r.pnt >= 0 && r.state == e_PRefState_None)
            r.state = e_PRefState_Dirty;
        return r;
    };
    auto add = [&](Elem* e) { out.Add(e, out.Count() + 1); };
    auto tri = [&](int a, int b, int c) { add(new Triangle<T>(table, *this, ref(a), ref(b), ref(c))); };
    DynamicArray<Vec3<int>> tris, posTris;
    DynamicArray<Vec2<T>> piece2;
    DynamicArray<int> items, other;
    Container<DynamicArray<int>> todo;
    for (const DynamicArray<int>* pos : positions)
        if (pos && pos->Count() >= 3)
            todo.Add(new DynamicArray<int>(*pos), positions.Count());
    // Pieces of the split are convex; a rest it could not cover loses what
    // encloses nothing, is parted where it passes twice through one place,
    // and is cut into triangles, so no part of the face is lost.
    for (int t = 0; t < todo.Count(); ++t) {
        DynamicArray<int>& ring = *todo[t];
        const bool piece = ring.Count() == 3 || (ring.Count() == 4 && IqIsConvex4(pts2, ring, acw));
        if (!piece) {
            IqDropSpikes(pts2, ring);
            if (IqSplitPinch(pts2, ring, other)) {
                todo.Add(new DynamicArray<int>(other), todo.Count() + 1);
                --t;  // the shortened ring again
                continue;
            }
        }
        const int m = ring.Count();
        if (m == 3) {
            tri(ring[0], ring[1], ring[2]);
            continue;
        }
        if (m == 4 && IqIsConvex4(pts2, ring, acw)) {
            add(new Quad<T>(table, *this, ref(ring[0]), ref(ring[1]), ref(ring[2]), ref(ring[3])));
            continue;
        }
        if (m < 3)
            continue;
        piece2.ReAlloc(m);
        items.ReAlloc(m);
        for (int i = 0; i < m; ++i) {
            piece2[i] = pts2[ring[i]];
            items[i] = i;
        }
        tris.Reset();
        posTris.Reset();
        TripleLwPolygon<T, int>(tris, &posTris, piece2, items, e_CwAcw(wind));
        for (const Vec3<int>& k : posTris)
            tri(ring[k.x], ring[k.y], ring[k.z]);
    }
    return out.Count() > before;
}

template bool PolygonIsland<double>::CalcQuad(Points<double>&, Container<Element<double>>&, double) const;
