// Projection tree of grid surfaces, built once for double surfaces.

#include "geometry/intersect/GSurTree.h"

#include <mutex>

#include "geometry/surface/GridSurface.h"

namespace {

// Start of every distinct knot span inside the domain, then the domain end.
template <class T>
void SpanBounds(DynamicArray<T>& out, const BKnot<T>& k) {
    out.Reset();
    if (!k.IsValidKnot())
        return;
    const T a = k.StartT(), b = k.EndT();
    if (!(a < b))
        return;
    out.Add(a, 8);
    for (int i = k.p + 1; i < k.Count() - k.p - 1; ++i)
        if (k[i] > out[out.Count() - 1] && k[i] < b)
            out.Add(k[i], 8);
    out.Add(b, 8);
}

// The cell bounds of one direction: kDiv equal parts of every span.
template <class T>
void CellBounds(DynamicArray<T>& out, const BKnot<T>& k) {
    DynamicArray<T> spans;
    SpanBounds(spans, k);
    out.Reset();
    if (spans.Count() < 2)
        return;
    for (int i = 0; i + 1 < spans.Count(); ++i)
        for (int j = 0; j < GSurTree<T>::kDiv; ++j)
            out.Add(spans[i] + (spans[i + 1] - spans[i]) * T(j) / T(GSurTree<T>::kDiv), 16);
    out.Add(spans[spans.Count() - 1], 16);
}

// Surfaces are edited in place and may be projected from several threads;
// one lock for all of them keeps the first build single.
std::mutex& TreeLock() {
    static std::mutex m;
    return m;
}

}  // namespace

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
            q.uv = Box2<T>(Vec2<T>(us[i], vs[j]), Vec2<T>(us[i + 1], vs[j + 1]));
            q.pnt[0] = cp[i][j];
            q.pnt[1] = cp[i + 1][j];
            q.pnt[2] = cp[i][j + 1];
            q.pnt[3] = cp[i + 1][j + 1];
            q.box = Box3<T>(q.pnt[0], q.pnt[3]);
            q.box.AddPntFast(q.pnt[1]);
            q.box.AddPntFast(q.pnt[2]);
        }
}

template <class T>
void GSurTree<T>::Alloc(const GridSurface<T>& sur) {
    IterQuad<T>::Alloc(quads, sur);
    if (quads.CountU() > 0 && quads.CountV() > 0)
        tree.AllocQuadsBBtree(quads,
                              Box2<int>(Vec2<int>(0, 0), Vec2<int>(quads.CountU() - 1, quads.CountV() - 1)));
}

template <class T>
const GSurTree<T>& GridSurface<T>::TreeDefer() const {
    std::lock_guard<std::mutex> g(TreeLock());
    if (tree.Get() == nullptr)
        tree.MoveObj(new GSurTree<T>(*this));
    return *tree.Get();
}

template struct IterQuad<double>;
template class GSurTree<double>;
template const GSurTree<double>& GridSurface<double>::TreeDefer() const;
