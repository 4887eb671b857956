#pragma once
// The offset record of a flat surface (triangle, quad, polygon island or
// flat surface): its boundary loops offset inward along the selected edges
// in the surface's own frame, and the new flat surfaces that replace it:
// the inner surfaces bounded by the offset loops (with the source's holes)
// and, for edge offsets, the strips and rings between the source boundary
// and the offset loops.
//
// Built once for double: FOSur.cpp (loops, export, shared cuts, edge
// pieces), FOSurOut.cpp (output surfaces, strips and rings), FOSurRound.cpp
// (the rounding's queries and the normals).

#include <cstdint>
#include <memory>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/Surface.h"
#include "geometry/offset/loops/OLoops.h"
#include "geometry/offset/surfaces/OSur.h"

class GrpNewPntCnt;

// An output surface and the source loop it stands for.
struct EIH {
    int32_t elem = -1;  // index in the output list
    int32_t loop = -1;  // source loop: 0 the outline, then the holes
};
static_assert(sizeof(EIH) == 8);

template <class T>
class FOSur : public OSur<T> {
public:
    using Seg = BaseSeg<T>;
    using Chain = Container<Seg>;

    CSys<T> rcsys;                          // the source's frame, the plane of the loops
    std::unique_ptr<OLoops<T>> oloops;      // one per source loop, outline first
    Container<Container<Chain>> oloopSegs;  // per offset loop, its closed chains of pieces
    DynamicArray<OSeg<T>*> oSegs;           // per exported piece (by its id), its OSeg; not owned
    Container<Chain> baseEdgSegs;           // per source edge, its pieces in the element's direction
    DynamicArray<EIH> surOut;               // surfaces made from the offset loops
    Interval oloopSurIntr{-1, 0};           // run of surOut made from the outline's loop
    Interval oloopHoleIntr{-1, 0};          // run of surOut naming holes added to those
    DynamicArray<int> surOutBaseEdg;        // strips and rings

    FOSur(Container<ShaEdg<T>>* edgs, const Surface<T>& src);
    ~FOSur() override;

    bool IsFlatSur() const override { return true; }
    const Surface<T>& Src() const { return static_cast<const Surface<T>&>(*this->srcElem); }
    // The offset loops' samples; the frame given is not passed on.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    // ---- phase 1 (FOSur.cpp)

    // Offset loops over the offset edges' values, connected by extend.
    void AllocOLoops(NewPntCnt& cnt, Container<Element<T>>& elems, const Container<ShaEdg<T>>& oedges,
                     e_OSegExtend extend, T angle, T tol);
    // Every loop's chains exported; piece ends without a point get one.
    void AllocOLoopsSegOut(NewPntCnt& cnt);
    // New points where offset loops meet edges that are not offset become
    // cuts of those edges, so the neighbour is divided at the same points.
    void AddSharedCuts(GrpNewPntCnt& cnt, T tol);

    // ---- phase 5 (FOSur.cpp, FOSurOut.cpp)

    // Per source edge, the pieces of its offset edge in the element's
    // direction.
    void AllocBaseEdgSegOut(const Container<ShaEdg<T>>& oedges);
    // The surfaces of the offset loops, then with strips the strips and
    // rings; grow is the output list's growth step.
    void AllocSurOut(Points<T>& table, Container<Element<T>>& out, bool strips, int grow);
    void AllocSurOutOloop(Points<T>& table, Container<Element<T>>& out, int grow);
    void AllocSurOutBaseEdg(Points<T>& table, Container<Element<T>>& out, int grow);

    // Runs of non-null pieces of a cyclic list, each starting after a null
    // slot; the whole list when none is null, nothing when all are.
    static void CalcChunksOfSegBuff(DynamicArray<Interval>& out, const Chain& segs);
    // The chain's pieces from the last one starting at S to the last one
    // ending at E (cyclic, at most one turn); false when either is missing.
    static bool CalcOloopsOutChunk(DynamicArray<int>& out, const Chain& chain, const PRef<T>& S,
                                   const PRef<T>& E);
    // Same point index, not negative, and both or neither made here.
    static bool IsSamePnt(const PRef<T>& a, const PRef<T>& b) {
        return a.pnt >= 0 && a.pnt == b.pnt && (a.state == 3) == (b.state == 3);
    }

    // ---- rounding's queries and normals (FOSurRound.cpp)

    Interval CalcREdgIsoSegLeft(Container<Seg>& out, const SurfEtp& edge, const Seg& seg) const override;
    Interval CalcREdgIsoSegRight(Container<Seg>& out, const SurfEtp& edge, const Seg& seg) const override;
    bool CalcRailSeg(Container<Seg>& out, DynamicArray<EdgRail>& rails, const Container<Element<T>>& outElems,
                     const SurfEtp& edge) const override;
    void AlignSurfOut(Container<Element<T>>& out) override;

    // ---- the calling thread's lists, each emptied

    static Chain& SegBuffM_Reset() {
        thread_local Chain s_buff;
        s_buff.Reset();
        return s_buff;
    }
    static Chain& ChunkBuffM_Reset() {
        thread_local Chain s_buff;
        s_buff.Reset();
        return s_buff;
    }
    static DynamicArray<Interval>& IntrBuffM_Reset() {
        thread_local DynamicArray<Interval> s_buff;
        s_buff.Reset();
        return s_buff;
    }

private:
    // A flat surface over the closed boundary, with the source's host
    // polygon, orientation and carried attributes; appended to out.
    int AddSurf(Points<T>& table, Container<Element<T>>& out, Chain& boundary, int grow) const;
    Interval CalcREdgIsoSeg(Container<Seg>& out, const SurfEtp& edge, bool left) const;
};

extern template class FOSur<double>;
