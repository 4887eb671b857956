#include "geometry/mesh/faces/EarClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/faces/TriPredicates.h"

namespace {

// Turns within this share of the squared size of the polygon (or of the
// ear, for the blocking test) are straight; corners within this share of
// the size are one corner.
constexpr double kTurnRel = 1e-12;
constexpr double kSameRel = 1e-10;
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
    const Vec2<T> ext = box.max - box.min;
    const T near = T(kSameRel) * std::max(ext.x, ext.y);
    if (hits)
        hits->ReAlloc(0);
    for (const BStack<I>* n = c->next; n != a; n = n->next) {
        const int vn = PntIdxOf(n->value);
        const Vec2<T>& N = pos[n->index];
        // A corner at a neighbour's place (a doubled corner, a hole touching
        // there) is that neighbour; one at the tip's place comes back
        // through the tip.
        if (vn == va || vn == vc || N == A || N == C)
            continue;
        if (vn == vp || N == P) {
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
        if (!box.IsPntInsideB(N, near) || !IsPntInTriangleFnc(N, A, P, C, acw))
            continue;
        if (!hits)
            return true;
        hits->AddUnique(vn, 8);
    }
    return hits && hits->Count() > 0;
}

namespace {

// The ring without repeated places: corners within the size's share of
// each other take one position, and a corner at its predecessor's place
// (a zero-length edge) goes. orig maps the kept corners to list positions.
template <class T, class I>
void EarRingClean(DynamicArray<Vec2<T>>& q, DynamicArray<I>& items, DynamicArray<int>& orig,
                  const DynamicArray<Vec2<T>>& pos, const DynamicArray<I>& src, T& size) {
    const int n = src.Count();
    Box2<T> box;
    for (int i = 0; i < n; ++i)
        box += pos[i];
    const Vec2<T> ext = box.max - box.min;
    size = std::max(ext.x, ext.y);
    const T same = T(kSameRel) * size;
    DynamicArray<Vec2<T>> snapped;
    snapped.ReAlloc(n);
    DynamicArray<int> order;
    order.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        snapped[i] = pos[i];
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return pos[a].x < pos[b].x; });
    DynamicArray<bool> moved;
    moved.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        moved[i] = false;
    for (int k = 0; k < n; ++k) {
        const int a = order[k];
        if (moved[a])
            continue;
        for (int m = k + 1; m < n && pos[order[m]].x - pos[a].x <= same; ++m) {
            const int b = order[m];
            if (!moved[b] && std::abs(pos[b].y - pos[a].y) <= same) {
                snapped[b] = pos[a];
                moved[b] = true;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (q.Count() > 0 && snapped[i] == q.Last())
            continue;
        q.Add(snapped[i], n);
        items.Add(src[i], n);
        orig.Add(i, n);
    }
    while (q.Count() > 1 && q.Last() == q[0]) {
        q.ReAlloc(q.Count() - 1);
        items.ReAlloc(items.Count() - 1);
        orig.ReAlloc(orig.Count() - 1);
    }
}

}  // namespace

template <class T, class I>
bool TripleLwPolygon(DynamicArray<Vec3<I>>& tris, DynamicArray<Vec3<int>>* posTris,
                     const DynamicArray<Vec2<T>>& pos, const DynamicArray<I>& items, e_CwAcw orient) {
    if (items.Count() < 3 || pos.Count() < items.Count() || (orient != e_CwAcw_Acw && orient != e_CwAcw_Cw))
        return false;
    DynamicArray<Vec2<T>> q;
    DynamicArray<I> its;
    DynamicArray<int> orig;
    T size = 0;
    EarRingClean(q, its, orig, pos, items, size);
    const int n = its.Count();
    if (n < 3 || !(size > 0))
        return false;
    const T turnTol = T(kTurnRel) * size * size;
    const bool acw = orient == e_CwAcw_Acw;
    Ring<I> ring(its.data, n);
    auto emit = [&](const BStack<I>* a, const BStack<I>* p, const BStack<I>* c) {
        tris.Add(Vec3<I>(a->value, p->value, c->value), n);
        if (posTris)
            posTris->Add(Vec3<int>(orig[a->index], orig[p->index], orig[c->index]), n);
    };
    int examined = 0;
    while (examined <= n && ring.cur) {
        BStack<I>*p = ring.cur, *a = p->prev, *c = p->next;
        ++examined;
        const Vec2<T>&A = q[a->index], &P = q[p->index], &C = q[c->index];
        const T turn = (P - A).Cross(C - P);
        const bool convex = acw ? turn > turnTol : turn < -turnTol;
        if (!convex || TriangleIntersectWithRestPolygon<T, I>(p, q, nullptr, acw)) {
            ring.cur = c;
            continue;
        }
        BStack<I>* d = c->next;
        if (PntIdxOf(a->value) == PntIdxOf(d->value) || q[a->index] == q[d->index]) {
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
