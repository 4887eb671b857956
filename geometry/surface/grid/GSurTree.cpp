// Projection tree of grid surfaces, built once for double surfaces.

#include "geometry/surface/grid/GSurTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "geometry/surface/grid/GridSurface.h"

namespace {

// Stack room of the cell bounds (eight spans a direction) and of the corner
// points (two spans each way).
constexpr int kBoundRoom = 8 * GSurTree<double>::kDiv + 1;
constexpr int kCornRoom = (2 * GSurTree<double>::kDiv + 1) * (2 * GSurTree<double>::kDiv + 1);

// The cell bounds of one direction: every span of the valid range, empty
// ones included, cut into kDiv equal steps; then the range end.
template <class T>
void CellBounds(DynamicArray<T>& out, const BKnot<T>& k) {
    out.Reset();
    if (!k.IsValidKnot())
        return;
    const int n = GSurTree<T>::kDiv;
    for (int s = k.p; s < k.Count() - k.p - 1; ++s) {
        const T a = k[s], b = k[s + 1], d = (b - a) / T(n);
        for (int j = 0; j < n; ++j)
            out.Add(std::min(b, a + T(j) * d), 16);
    }
    out.Add(k[k.Count() - k.p - 1], 16);
}

}  // namespace

std::mutex& GSurTreeLock() {
    static std::mutex m;
    return m;
}

template <class T>
void IterQuad<T>::Alloc(ObjectGrid<IterQuad>& quads, const GridSurface<T>& sur) {
    // Work arrays on the stack for surfaces of a few spans (the heap past
    // them); the cells themselves stay with the tree.
    T uRoom[kBoundRoom], vRoom[kBoundRoom];
    Vec3<T> pRoom[kCornRoom];
    DynamicArray<T> us(uRoom, kBoundRoom), vs(vRoom, kBoundRoom);
    CellBounds(us, sur.knotU);
    CellBounds(vs, sur.knotV);
    const int nu = us.Count() - 1, nv = vs.Count() - 1;
    if (nu < 1 || nv < 1) {
        quads.Alloc(0, 0);
        return;
    }
    // Points on the cell corners, evaluated once each; corner i, j at
    // i * (nv + 1) + j.
    DynamicArray<Vec3<T>> cp(pRoom, kCornRoom);
    const int rowLen = nv + 1;
    cp.ReAllocMem((nu + 1) * rowLen);
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j) {
            Vec3<T> p;
            if (!sur.CalcPnt(p, us[i], vs[j]))
                p = Vec3<T>();
            cp.Add(p, 1);
        }
    const auto corn = [&](int i, int j) -> const Vec3<T>& { return cp[i * rowLen + j]; };
    quads.Alloc(nu, nv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            IterQuad& q = quads[i][j];
            q.uvBox = Box2<T>(Vec2<T>(us[i], vs[j]), Vec2<T>(us[i + 1], vs[j + 1]));
            q.cornPnt[0] = corn(i, j);
            q.cornPnt[1] = corn(i + 1, j);
            q.cornPnt[2] = corn(i + 1, j + 1);
            q.cornPnt[3] = corn(i, j + 1);
            q.box = Box3<T>(q.cornPnt[0], q.cornPnt[0]);
            for (int c = 1; c < 4; ++c)
                q.box.AddPntFast(q.cornPnt[c]);
        }
}

template <class T>
void GSurTree<T>::Alloc(const GridSurface<T>& sur) {
    IterQuad<T>::Alloc(quads, sur);
    if (quads.CountU() > 0 && quads.CountV() > 0)
        tree.AllocQuadsBBtreeBlock(
            quads, Box2<int>(Vec2<int>(0, 0), Vec2<int>(quads.CountU() - 1, quads.CountV() - 1)));
    AllocSeeds();
    // The largest half diagonal; a cell of no number reaches everywhere.
    cellReach = 0;
    for (int i = 0; i < seedHalf.Count(); ++i)
        cellReach =
            std::isnan(seedHalf[i]) ? std::numeric_limits<T>::infinity() : std::max(cellReach, seedHalf[i]);
}

template <class T>
void GSurTree<T>::AllocSeeds() {
    const int n = Count(), nu = quads.CountU();
    const T nan = std::numeric_limits<T>::quiet_NaN();
    DynamicArray<T>* cols[5] = {&seedX, &seedY, &seedZ, &seedRad, &seedHalf};
    for (DynamicArray<T>* c : cols) {
        c->ReAllocMem(n);
        c->ReAlloc(n);
        for (int i = 0; i < n; ++i)
            (*c)[i] = nan;
    }
    if (n < 1)
        return;
    for (int i = 0; i < n; ++i) {
        const Box3<T>& b = quads[i % nu][i / nu].box;
        seedHalf[i] = b.min.Dist(b.max) / 2;
    }
    DynamicArray<const GSurBBtree<T>*> stack;
    stack.Add(&tree, 64);
    while (stack.Count() > 0) {
        const GSurBBtree<T>* nd = stack.Last();
        stack.ReAlloc(stack.Count() - 1);
        if (nd->index >= 0) {
            if (nd->index < n) {
                seedX[nd->index] = nd->bubble.cent.x;
                seedY[nd->index] = nd->bubble.cent.y;
                seedZ[nd->index] = nd->bubble.cent.z;
                seedRad[nd->index] = nd->bubble.rad;
            }
            continue;
        }
        for (int k = 0; k < nd->children.Count(); ++k)
            stack.Add(nd->children[k], 64);
    }
}

template struct IterQuad<double>;
template class GSurTree<double>;
template struct IterQuad<float>;
template class GSurTree<float>;
