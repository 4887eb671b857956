// Dividing the edges of straight-edged faces into an island: the fall-back of
// triangles and quads and the island's own division.

#include <memory>

#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/faces/FaceDiv.h"
#include "geometry/mesh/faces/PolygonIsland.h"

// Works in two passes: the first copies every loop of src and inserts the dividing corners, the
// second welds divided edges that are shared with other faces. divCounts is indexed by a running
// edge number that goes on across the loops, so hole edges follow the outline's edges.
template <class T>
PolygonIsland<T>* PolygonIsland<T>::CloneDivEdg(Points<T>& table, NewPntCnt& counter,
                                                Container<Container<Seg>>& cuts,
                                                const DynamicArray<ShaEtpI>& shaEtp, const Elem& src,
                                                const DynamicArray<int>& divCounts) {
    using Loop = Container<PRef<T>>;  // holds PntPos records
    Container<Loop> loops;
    // Per divided flat edge: its loop, the edge's first corner in that loop.
    struct DivEdge {
        // first counts in the new loop, not in src, because pieces inserted by earlier edges shift
        // the later corners.
        Loop* loop;
        int first, n, flat;
    };
    DynamicArray<DivEdge> divided;
    int flat = 0;
    for (int l = 0; l < src.IhCount(); ++l) {
        auto* loop = new Loop();
        loops += loop;
        for (int e = 0; e < src.EdgCount(l); ++e, ++flat) {
            const EdgTopo edge{src.elemIndex, l, e};
            const PRef<T>& a = src.PC(src.EdgPT(edge, 0));
            auto* c = new PntPos<T>();
            c->Copy(a);
            // Only an unmarked corner that has a table point becomes dirty; a state already set is
            // kept.
            if (c->state == e_PRefState_None && c->pnt >= 0)
                c->state = e_PRefState_Dirty;
            const int first = loop->Count();
            *loop += c;
            // An edge beyond the end of divCounts counts as 0 and, like a count of 1, stays whole.
            const int n = flat < divCounts.Count() ? divCounts[flat] : 0;
            if (n < 2)
                continue;
            const Vec3<T> pa = a.CalcCp(), pb = src.EtpEndP(edge).CalcCp();
            // Only inner corners are added, since the next edge brings the end corner: n = 4 gives
            // positions at 1/4, 1/2 and 3/4.
            for (int m = 1; m < n; ++m)
                *loop += new PntPos<T>(pa + (pb - pa) * (T(m) / T(n)));
            // Welding has to wait until the loop is complete, as the edge's end corner is not in
            // it yet.
            divided.Add(DivEdge{loop, first, n, flat}, 4);
        }
    }
    // Shared edges weld their corners to the pieces in the edge's cut list.
    for (const DivEdge& d : divided) {
        if (d.flat >= shaEtp.Count() || shaEtp[d.flat].group < 0)
            continue;
        Loop& loop = *d.loop;
        auto at = [&](int i) -> PntPos<T>& {
            // The last edge ends at the loop's first corner: a triangle with only its last edge
            // cut in 3 has 5 corners, first = 2, and i = 0..3 reaches 2, 3, 4, 0.
            return static_cast<PntPos<T>&>(*loop[WrapIndex((long long)d.first + i, loop.Count())]);
        };
        Container<PntPos<T>> r;
        r.AllocNew(d.n + 1);
        for (int i = 0; i <= d.n; ++i)
            *r[i] = at(i);
        CloneDivDirtyPnt_WeldEdge(r, counter, cuts, shaEtp[d.flat]);
        // Both end corners are written back too, so a neighbouring edge welded later starts from
        // the updated corner.
        for (int i = 0; i <= d.n; ++i)
            at(i) = *r[i];
    }
    auto* isl = new PolygonIsland(table, src.hostPol, loops, src.Orient());
    isl->mat = src.mat;
    isl->sketch = src.sketch;
    return isl;
}

template <class T>
Container<Element<T>>* PolygonIsland<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                                          Container<Container<Seg>>& cuts,
                                                          const DynamicArray<ShaEtpI>& shaEtp,
                                                          const DynamicArray<int>& divCounts) const {
    std::unique_ptr<Container<Elem>> out(new Container<Elem>());
    PolygonIsland* isl = CloneDivEdg(table, counter, cuts, shaEtp, *this, divCounts);
    // CloneDivEdg leaves elemIndex alone, so it is carried over here.
    isl->elemIndex = this->elemIndex;
    *out += isl;
    return out.release();
}

template PolygonIsland<double>* PolygonIsland<double>::CloneDivEdg(Points<double>&, NewPntCnt&,
                                                                   Container<Container<BaseSeg<double>>>&,
                                                                   const DynamicArray<ShaEtpI>&,
                                                                   const Element<double>&,
                                                                   const DynamicArray<int>&);
template Container<Element<double>>* PolygonIsland<double>::CloneDivDirtyPnt(
    Points<double>&, NewPntCnt&, Container<Container<BaseSeg<double>>>&, const DynamicArray<ShaEtpI>&,
    const DynamicArray<int>&) const;
