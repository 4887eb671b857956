#pragma once
// The round point: a model point where rounded edges end. It lists the
// shared edges around the point and closes the gaps the strips of the
// rounded edges leave there: rail ends welded across unrounded edges, the
// replaced face edges collected as removals. Bodies in RPntRails.cpp.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/ShaEdg.h"

template <class T>
class Nurbs;
template <class T>
class SrcShaElem;
template <class T>
class Points;
template <class T>
class Vpt;
class NewPntCnt;
class RoundOpt;

template <class T>
class RPnt {
public:
    using Edges = Container<ShaEdg<T>>;
    using Records = Container<SrcShaElem<T>>;

    int32_t pntI = -1;
    DynamicArray<FwdEdgI> incidEdgs;  // anticlockwise; reversed 0: the edge starts here
    SObject<BaseSeg<T>> cornRound;    // on a flat face between two rounded edges
    int32_t cornRoundPos = -1;        // position of the second of its two edges
    Vec3<T> faceNorm{};
    int32_t faceEtp[2] = {-1, -1};  // element and loop that take cornRound
    int32_t vertexI = -1;           // where the two rails met
    int32_t patchI = -1;            // the corner patch in the output
    Container<BaseSeg<T>> patchIsoSegs;

    RPnt() = default;
    RPnt(const Edges& edges, const Records& records, const Nurbs<T>& model, int p) {
        AllocIncidREdg(edges, records, model, p);
    }

    bool HasCornRound() const {
        return cornRound.Get() != nullptr && cornRoundPos != -1 && faceEtp[0] != -1 && faceEtp[1] != -1 &&
               vertexI != -1;
    }

    // The calling thread's segment list, emptied.
    static Container<BaseSeg<T>>& SegBuffM_Reset() {
        thread_local Container<BaseSeg<T>> s_buff;
        s_buff.Reset();
        return s_buff;
    }

    // One slot per model point; a round point at each end of every shared
    // edge that is neither closed nor locked.
    static void CreateRPnt(Container<RPnt>& pnts, const Edges& edges, const Records& records,
                           const Nurbs<T>& model);
    // The shared edges at p, anticlockwise, each once, from the corners of
    // elements that have an offset record.
    void AllocIncidREdg(const Edges& edges, const Records& records, const Nurbs<T>& model, int p);
    // Across every unrounded edge between two rounded ones, the rail ends
    // of both sides become one point and the face edge joining them is
    // listed for removal.
    static void MergeRailSegEndP_ShaEdg(DynamicArray<RemEdgTopo>& rem, Edges& edges,
                                        Container<Element<T>>& out, Container<RPnt>& pnts);

    // ---- corner rounds and patches (RPntCorn.cpp, RPntCornPatch.cpp)

    // Rail ends beside an unrounded edge keep their own ends; between two
    // rounded edges on a flat face the rails are cropped at their cross
    // projections and joined by a corner round. Stops every point after a
    // pair whose rails do not end on one model point.
    static void AllocBoundAndCornRound(NewPntCnt& cnt, Edges& edges, Container<RPnt>& pnts,
                                       const RoundOpt& opt);
    // The corner patch of every round point; the shared-edge count is the
    // growth step of out.
    static void AllocCornPatch(Container<RPnt>& pnts, NewPntCnt& cnt, DynamicArray<RemEdgTopo>& rem,
                               Container<Element<T>>& out, Points<T>& table, Edges& edges,
                               const RoundOpt& opt);
    // This point's patch: four or three round edges, a corner round in place
    // of a side, a weld of two strip ends or a fill round one strip end.
    void AllocCornPatch(NewPntCnt& cnt, DynamicArray<RemEdgTopo>& rem, Container<Element<T>>& out,
                        Points<T>& table, Edges& edges, const RoundOpt& opt, int grow);
    // cornRound goes into the face loop where its two rails met; the
    // position it took there, -1 when no joint of the loop matches.
    int InsertCornSeg(Container<Element<T>>& out) const;
    // The corner patch's inner iso segments.
    void DrawIso(Vpt<T>& vpt) const;
};

// Applies removals sorted by element, loop and edge; each element drops its
// removed edges after its last one. Entries naming no element are skipped.
template <class T>
void EditElemEdg(Container<Element<T>>& out, const DynamicArray<RemEdgTopo>& list);

extern template class RPnt<double>;
extern template void EditElemEdg<double>(Container<Element<double>>&, const DynamicArray<RemEdgTopo>&);
