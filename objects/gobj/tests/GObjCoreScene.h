#pragma once
// The element set the object model's read and write tests share: faces and
// polyline curves over shared points, a selection, an output box, and a
// writer that records what a build wrote and removed (or refuses it all).

#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace gobjtest {

class CoreScene : public meshtest::NoElems {
public:
    using V = Vec3<double>;

    std::vector<bool> curve;  // per element: a polyline curve, else a face
    std::vector<bool> sel;
    bool anySel = false;
    mutable int uvReads = 0;
    Box3<double> outBox;
    bool outValid = false;

    bool refuse = false;                  // every write refused
    std::vector<std::vector<V>> written;  // faces written, by corner positions
    int newPnts = 0;                      // points the writes made
    int surfCalls = 0, surfsWritten = 0;  // WriteSurfaces calls and surfaces
    std::vector<int> removed;

    int AddPnt(const V& p) {
        points.Add(p, 16);
        return points.Count() - 1;
    }
    int Elem(const std::vector<int>& c, bool isCurve = false) {
        elements.AddList(c.data(), int(c.size()));
        curve.push_back(isCurve);
        sel.push_back(false);
        return elements.Count() - 1;
    }
    // The box's eight corners (corner 0 may be an existing point) and six
    // outward quads.
    void Box(const V& lo, const V& hi, int corner0 = -1) {
        int c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = i == 0 && corner0 >= 0
                       ? corner0
                       : AddPnt(V(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
        const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : q)
            Elem({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
    }
    // Every point's users; call after the last element.
    void Users() { AllocPntUsers(); }

    bool IsFace(int e) const override { return !curve[e] && ElemPntCount(e) > 2; }
    bool IsNurbsCurve2(int e) const override { return curve[e]; }
    bool IsElemSel(int e) const override { return sel[e]; }
    bool IsElemSel() const override { return anySel; }
    void ReadUv(Polys& /*set*/) const override { ++uvReads; }
    const Box3<double>* OutBox() const override { return &outBox; }
    bool IsOutBoxValid() const override { return outValid; }

    // A polyline over the corners, closed when the last repeats the first.
    Cur* AcquireNCur2(Points<double>& table, int e, DynamicArray<int>& map) const override {
        const RunSpan<const int> c = elements[e];
        const bool closed = c.Count() > 2 && c[0] == c[c.Count() - 1];
        DynamicArray<int> idx;
        for (int k = 0; k < c.Count() - (closed ? 1 : 0); ++k) {
            const int p = AcquirePnt(table, c[k], map);
            if (p < 0)
                return nullptr;
            idx.Add(p, 4);
        }
        auto* cur = new Cur(table, -1, e);
        cur->AllocPolyLine(idx, closed);
        return cur;
    }

    int WritePolys(Container<Pol>& pols, const PolMaps& /*maps*/, const DynamicArray<int>* list) override {
        const int n = list ? list->Count() : pols.Count();
        int refused = 0;
        for (int j = 0; j < n; ++j) {
            Pol* f = pols[list ? (*list)[j] : j];
            if (!f)
                continue;
            if (refuse) {
                ++refused;
                continue;
            }
            std::vector<V> face;
            for (int k = 0; k < f->Count(); ++k) {
                ::Pnt<double>& r = (*f->points)[f->corners[k]];
                if (r.state == e_PntState_New) {
                    r.state = e_PntState_Written;
                    ++newPnts;
                }
                face.push_back(r.pos);
            }
            written.push_back(face);
        }
        return refused;
    }
    int WriteSurfaces(const Container<Surf>& surfs, Points<double>& /*table*/) override {
        ++surfCalls;
        int n = 0;
        for (int i = 0; i < surfs.Count(); ++i)
            n += surfs[i] ? 1 : 0;
        if (refuse)
            return n;
        surfsWritten += n;
        return 0;
    }
    void Remove(int e) override { removed.push_back(e); }
};

}  // namespace gobjtest
