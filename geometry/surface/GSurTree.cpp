// Projection tree of grid surfaces, built once for double surfaces.

#include "geometry/surface/GSurTree.h"

#include <algorithm>
#include <mutex>

#include "geometry/surface/GridSurface.h"

namespace {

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
    DynamicArray<T> us, vs;
    CellBounds(us, sur.knotU);
    CellBounds(vs, sur.knotV);
    const int nu = us.Count() - 1, nv = vs.Count() - 1;
    if (nu < 1 || nv < 1) {
        quads.Alloc(0, 0);
        return;
    }
    // Points on the cell corners, evaluated once each.
    DynamicGrid<Vec3<T>> cp;
    cp.Alloc(nu + 1, nv + 1);
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j)
            if (!sur.CalcPnt(cp[i][j], us[i], vs[j]))
                cp[i][j] = Vec3<T>();
    quads.Alloc(nu, nv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            IterQuad& q = quads[i][j];
            q.uvBox = Box2<T>(Vec2<T>(us[i], vs[j]), Vec2<T>(us[i + 1], vs[j + 1]));
            q.cornPnt[0] = cp[i][j];
            q.cornPnt[1] = cp[i + 1][j];
            q.cornPnt[2] = cp[i + 1][j + 1];
            q.cornPnt[3] = cp[i][j + 1];
            q.box = Box3<T>(q.cornPnt[0], q.cornPnt[0]);
            for (int c = 1; c < 4; ++c)
                q.box.AddPntFast(q.cornPnt[c]);
        }
}

template <class T>
void GSurTree<T>::Alloc(const GridSurface<T>& sur) {
    IterQuad<T>::Alloc(quads, sur);
    if (quads.CountU() > 0 && quads.CountV() > 0)
        tree.AllocQuadsBBtree(quads,
                              Box2<int>(Vec2<int>(0, 0), Vec2<int>(quads.CountU() - 1, quads.CountV() - 1)));
}

template struct IterQuad<double>;
template class GSurTree<double>;
template struct IterQuad<float>;
template class GSurTree<float>;
