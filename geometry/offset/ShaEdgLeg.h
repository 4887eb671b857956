#pragma once
// The cut bookkeeping of one shared edge of the older mesh offset: the
// unified cuts that the polygon offsets on both sides make on it (a
// parameter in [0, 1] along the edge's segment and the sources cutting
// there), and the edge's pieces between them once split. Exports hand the
// pieces out in the direction of the asking shared point's polygon.
// Bodies: ShaEdgLeg.cpp.

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "geometry/base/CutSrcObj.h"
#include "geometry/base/UniCut.h"
#include "geometry/curve/segments/BaseSeg.h"

class SEdg;
class SPnt;
template <class T>
class Remap;

class ShaEdgLeg {
public:
    using Seg = BaseSeg<double>;
    using UCut = UniCut<double>;

    SEdg* edge = nullptr;   // not owned
    SObject<Seg> seg;       // from the start point's polygon edge
    Container<UCut> cuts;   // unified cuts
    Container<Seg> pieces;  // the segment between its cuts, in order

    explicit ShaEdgLeg(SEdg& e);
    ShaEdgLeg(const ShaEdgLeg&) = delete;
    ShaEdgLeg& operator=(const ShaEdgLeg&) = delete;
    virtual ~ShaEdgLeg() = default;

    // A cut at parameter t of p's polygon edge, made by src: nothing (null)
    // within tol of the segment's ends on each axis; the cut already there
    // within tol (src added unless it holds it); else a new cut.
    SSlave<UCut> AddUniCutT(double t, const CutSrcObj& src, const SPnt& p, double tol);
    // 0 for the start point, 1 for the end point, -1 otherwise.
    int CheckOrder(const SPnt& p) const;
    // By mesh points: 0 when a is the start's (or b the end's), 1 when b is
    // the start's (or a the end's), -1 when neither.
    int CheckOrder(int a, int b) const;
    // i counted from the other end when order is 1.
    int CalcCutIOriented(int i, int order) const;
    // The first cut holding src, oriented by CheckOrder(a, b); -1 none.
    int FindOrientedCutI(const CutSrcObj& src, int a, int b) const;

    // Sorts the cuts, divides the segment at them (one clone without cuts)
    // and brings the pieces onto the remap's target table: the points of the
    // segment's ends through the remap, each cut one new point that the two
    // pieces at it share.
    void SplitToChunkAndRemapPnts(Remap<double>& remap, double tol);

    // Clones of the pieces appended to out in p's direction (from the start
    // point forwards, from the end point backwards, each reversed): all of
    // them; those before the cut c; those between cuts a and b; those after
    // the cut c. A cut not on this edge exports nothing.
    void ExportAllBaseChunks(Container<Seg>& out, const SPnt& p) const;
    void ExportStartPartBaseChunk(Container<Seg>& out, const UCut* c, const SPnt& p) const;
    void ExportMidPartsBaseChunks(Container<Seg>& out, const UCut* a, const UCut* b, const SPnt& p) const;
    void ExportEndPartBaseChunk(Container<Seg>& out, const UCut* c, const SPnt& p) const;
    // A new cut with cut i's sources at its parameter seen from p (1 - t
    // from the end point) mapped into p's polygon edge's range; null for an
    // index outside the list.
    UCut* ExportUniCutOrient(int i, const SPnt& p) const;
    // The tangent at the segment's end, reversed; false without a segment.
    bool CalcTanEndRev(BRay3<double>& out) const;

private:
    // Index of c in the sorted cuts, -1 when it is none of them.
    int CutIndex(const UCut* c) const;
    // Pieces [first, last) appended in p's direction.
    void ExportRange(Container<Seg>& out, int first, int last, const SPnt& p) const;
};
