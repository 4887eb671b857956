#include "geometry/mesh/EarClip.h"

#include <cmath>
#include <numbers>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/TriPredicates.h"

namespace {

// Turns within this of zero are straight.
constexpr double kTurnTol = 1e-10;
// Corners flatter than this are not cut.
constexpr double kFlatAngle = std::numbers::pi - 0.001;

// Strictly inside the angle a-p-c at p, for the polygon's orientation.
template <class T>
bool InsideAngle(const Vec2<T>& a, const Vec2<T>& p, const Vec2<T>& c, const Vec2<T>& q, bool acw) {
    const T s1 = (a - p).Cross(q - p), s2 = (q - p).Cross(c - p);
    return acw ? (s1 < 0 && s2 < 0) : (s1 > 0 && s2 > 0);
}

// The ring owns its nodes: every node is allocated, and what is left at the
// end goes with the node that holds it.
template <class I>
struct Ring {
    BStack<I>* cur = nullptr;
    int count = 0;

    Ring(const I* items, int n) : cur(new BStack<I>(items, n)), count(n) {}
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    ~Ring() { delete cur; }

    // Takes x out; returns its successor (null when the ring is empty).
    BStack<I>* Remove(BStack<I>* x) {
        BStack<I>* succ = x->Unlink();
        delete x;
        --count;
        if (x == cur)
            cur = succ;
        return succ;
    }
};

}  // namespace

template <class T, class I>
bool TriangleIntersectWithRestPolygon(const BStack<I>* tip, const DynamicArray<Vec2<T>>& pos,
                                      DynamicArray<int>* hits, bool acw) {
    const BStack<I>*a = tip->prev, *c = tip->next;
    const int va = PntIdxOf(a->value), vp = PntIdxOf(tip->value), vc = PntIdxOf(c->value);
    const Vec2<T>&A = pos[a->index], &P = pos[tip->index], &C = pos[c->index];
    Box2<T> box(A, P);
    box += C;
    if (hits)
        hits->ReAlloc(0);
    for (const BStack<I>* n = c->next; n != a; n = n->next) {
        const int vn = PntIdxOf(n->value);
        if (vn == va || vn == vc)
            continue;
        if (vn == vp) {
            // The ring comes back through the tip, as on the far side of a bridge.
            for (const BStack<I>* q : {n->next, n->prev}) {
                const int vq = PntIdxOf(q->value);
                if (vq == va || vq == vc || !InsideAngle(A, P, C, pos[q->index], acw))
                    continue;
                if (hits)
                    hits->AddUnique(vq, 8);
                return true;
            }
            continue;
        }
        const Vec2<T>& N = pos[n->index];
        if (!box.IsPntInsideB(N, kTurnTol) || !IsPntInTriangleFnc(N, A, P, C, acw))
            continue;
        if (!hits)
            return true;
        hits->AddUnique(vn, 8);
    }
    return hits && hits->Count() > 0;
}

template <class T, class I>
bool TripleLwPolygon(DynamicArray<Vec3<I>>& tris, DynamicArray<Vec3<int>>* posTris,
                     const DynamicArray<Vec2<T>>& pos, const DynamicArray<I>& items, e_CwAcw orient) {
    const int n = items.Count();
    if (n < 3 || pos.Count() < n || (orient != e_CwAcw_Acw && orient != e_CwAcw_Cw))
        return false;
    const bool acw = orient == e_CwAcw_Acw;
    Ring<I> ring(items.data, n);
    auto emit = [&](const BStack<I>* a, const BStack<I>* p, const BStack<I>* c) {
        tris.Add(Vec3<I>(a->value, p->value, c->value), n);
        if (posTris)
            posTris->Add(Vec3<int>(a->index, p->index, c->index), n);
    };
    int examined = 0;
    while (examined <= n && ring.cur) {
        BStack<I>*p = ring.cur, *a = p->prev, *c = p->next;
        ++examined;
        const Vec2<T>&A = pos[a->index], &P = pos[p->index], &C = pos[c->index];
        const T turn = (P - A).Cross(C - P);
        const bool convex = acw ? turn > kTurnTol : turn < -kTurnTol;
        if (!convex || TriangleIntersectWithRestPolygon<T, I>(p, pos, nullptr, acw)) {
            ring.cur = c;
            continue;
        }
        BStack<I>* d = c->next;
        if (PntIdxOf(a->value) == PntIdxOf(d->value)) {
            // The ear closes a pocket: the last three nodes, or a bridge
            // coming back to a's point.
            emit(a, p, c);
            BStack<I>* follow = d->next;
            const bool empties = ring.count <= 3;
            ring.Remove(p);
            ring.Remove(c);
            ring.Remove(d);
            ring.cur = empties ? nullptr : follow;
            examined = 0;
            continue;
        }
        const T theta = Angle3pnt2D(A, P, C);
        if (theta == 0) {
            ring.Remove(p);
            ring.cur = c;
        } else if (theta > kFlatAngle) {
            ring.cur = c;
        } else {
            emit(a, p, c);
            ring.Remove(p);
            ring.cur = a;
            examined = 0;
        }
    }
    return ring.count < 3;
}

STAVORA_EARCLIP_INSTANCE(, double, int)
STAVORA_EARCLIP_INSTANCE(, double, PntIhPntI)
STAVORA_EARCLIP_INSTANCE(, float, int)
