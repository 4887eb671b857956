#pragma once
// Offset loop: one chain of segments offset sideways in the XY plane of a
// local frame, one OSeg per segment, linked in order (a ring when closed).
// Built from a curve, a region loop, the offset edges of a flat surface or
// two segments; then its joints are connected and its self-crossings cut
// away (OffsetLoopConnect.h, OffsetLoopIntersect.h).

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SPointer.h"
#include "foundation/SRef.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/curves/OSeg.h"

template <class T>
class Element;
template <class T>
class Loops;
template <class T>
class NurbsCurve;
template <class T>
class OffsetLoopParam;
template <class T>
class ShaEdg;
struct FwdEdgI;

// Origin bits the offsets write into a segment's flags word.
enum f_OSegOrigin : uint32_t {
    f_OSegOrigin_Src = 0x10,       // offset of one source segment; the id names it
    f_OSegOrigin_FSur = 0x20,      // offset of an edge of a flat surface
    f_OSegOrigin_Export = 0x40,    // a piece handed out by the export
    f_OSegOrigin_LoopCw = 0x80,    // from a region loop of orientation other than 1
    f_OSegOrigin_LoopAcw = 0x100,  // from a region loop of orientation 1
    f_OSegOrigin_Both = 0x200,     // the source branch lies on loops of both orientations
    f_OSegOrigin_Rev = 0x400,      // the loop runs along the branch backwards
};

template <class T>
class OffsetLoop {
public:
    using Seg = BaseSeg<T>;
    using OS = OSeg<T>;
    using Link = SSlave<OS>;

    CSys<T> cs;                           // every segment of the loop is in its coordinates
    int32_t closed = 0;                   // the last segment joins the first
    SMaster<OS> head;                     // first element; owns the chain
    DynamicArray<SegCutEdg<T>*> records;  // the intersection pass's; each owned by its OSeg

    OffsetLoop(const CSys<T>& c, bool isClosed) : cs(c), closed(isClosed ? 1 : 0) {}
    OffsetLoop(const OffsetLoop&) = delete;
    OffsetLoop& operator=(const OffsetLoop&) = delete;
    ~OffsetLoop();

    // ==== walking the chain

    OS* First() const { return head.Get(); }
    // The element after o, null after the last (also back at the head).
    OS* Next(const OS* o) const {
        OS* n = o->next.Get();
        return n == head.Get() ? nullptr : n;
    }
    OS* Last() const;
    int Count() const;
    // A weak link to o: its predecessor's next, or the head for the first.
    Link LinkOf(const OS* o) const;
    // Unlinks and destroys o, joining its neighbours; the head follows.
    void RemoveOSeg(OS* o);

    // ==== building (OffsetLoopCreate.h)

    // Offsets a chain of world segments; D is one offset (T) for every
    // segment or a DynamicArray<T> of one per segment (0 for a missing one).
    // A new loop, or null when no segment could be offset.
    template <class D>
    static OffsetLoop* CreateFromCur(const Container<Seg>& chain, bool isClosed, const D& d, bool fixTan,
                                     T refine, T tol, const CSys<T>& cs);
    // Offsets loop loopI of a region loop set over the model's elements.
    static OffsetLoop* CreateFromLoop(const Container<Element<T>>& elems, const OffsetLoopParam<T>& param,
                                      const Loops<T>& loops, int loopI, bool fixTan, T refine, T tol,
                                      const CSys<T>& cs);
    // Appends the offsets of the offset edges edgs[intr] of a flat surface
    // of orientation orient (the loop is closed by the caller).
    void AllocFromFSur(const DynamicArray<FwdEdgI>& edgs, const Interval& intr, e_CwAcw orient,
                       const Container<ShaEdg<T>>& oedgs, bool fixTan, T refine, T tol);
    // Two elements on an empty loop: a offset by da, b by db. True when both
    // got an offset; a failed one stays in the chain without one.
    bool AllocFrom2Seg(const Seg& a, const Seg& b, T da, T db, T refine, T tol);

    // Replaces the linked element, whose offset failed, by offsets of the
    // valid pieces of its base (OffsetLoopDivInv.h). The link after which
    // building goes on; empty when nothing of the chain lies before.
    Link DivInvOffsetSeg(const Link& link, bool fixTan, T tol);

    // ==== connecting and intersecting (OffsetLoopConnect.h, OffsetLoopIntersect.h)

    void ConnectOSeg(NewPntCnt& cnt, e_OSegExtend extend, T tol);
    // Fills each element's pieces with the parts it keeps; an element that
    // keeps nothing holds only empty slots (OffsetLoopClean.h).
    void IntersectOSeg(NewPntCnt& cnt, T tol);

    // ==== export (OffsetLoopExport.h, OffsetCur.h); the loop stays as it is

    // Segments the exports hand out: pieces, else 1 for an offset; 2 more
    // for the caps of an open loop when withEnds.
    int CalcFinalSegCount(bool withEnds) const;
    // World copies of the pieces (or offsets), id = their OSeg's index in
    // oSegs, flags 0x40, grouped into chains that share their joints.
    void ExportOloopSegments(DynamicArray<OS*>& oSegs, Container<Container<Seg>>& chains) const;
    // Curves over points made of the world copies, appended to out (E is the
    // element type). caps: lines from the source ends to the offset ends of
    // an open loop; skipCopies: zero-offset parts left out; closedOnly: open
    // curves dropped; filter: pieces without one of its bits left out.
    template <class E>
    void ExportOloopCurs(Points<T>& points, Container<E>& out, bool caps, bool skipCopies, bool closedOnly,
                         const f_SegFlag* filter, int hint) const;
    // The offset of one chain as one curve, built, connected, intersected
    // and exported; its free ends numbered from cnt. Null when nothing came
    // of it; the caller owns the curve.
    template <class D>
    static NurbsCurve<T>* CalcOffsetCur(Points<T>& points, NewPntCnt& cnt, const Container<Seg>& segs,
                                        bool isClosed, const D& d, T refine, T tol, const CSys<T>& cs);
    // The same always through the loop's elements (CalcOffsetCur takes a
    // chain of lines without them when the answer is the same).
    template <class D>
    static NurbsCurve<T>* CalcOffsetCurLoop(Points<T>& points, NewPntCnt& cnt, const Container<Seg>& segs,
                                            bool isClosed, const D& d, T refine, T tol, const CSys<T>& cs);
    // CalcOffsetCur's chain of lines without the loop's elements
    // (OffsetLoopLines.h): 1 with the export's curves appended to curves (2
    // for one closed curve whose ends are all numbered and shared), 0 when
    // the loop would make nothing, -1 (cnt untouched) when the chain
    // needs the loop: a segment not a line, a zero offset, refinement, a
    // joint to trim, a crossing, or a part the intersection check repairs.
    template <class D>
    static int OffsetLinesToCurs(Points<T>& points, NewPntCnt& cnt, Container<Element<T>>& curves,
                                 const Container<Seg>& chain, bool isClosed, const D& d, T refine, T tol,
                                 const CSys<T>& cs);
    // ExportOloopCurs (no caps, no filter) over world copies already in chain
    // order, which it takes over.
    template <class E>
    static void ExportCopiesCurs(Points<T>& points, Container<E>& out, Container<Seg>& copies,
                                 bool closedOnly, int hint);

    // The calling thread's work list of the segment export.
    SMBUFF_SCOPE_SL(SegBuff_GetScopeSL, Container<BaseSeg<T>>)
    // The calling thread's box list (scratch accessor table).
    SMBUFF_SCOPE_SL(Box2Buff_GetScopeSL, DynamicArray<Box2<double>>)

private:
    // The building loop's placing of a new element o: first into an empty
    // chain, else after last (after the chain's last element when last is
    // empty). A link to o; empty, with o destroyed, when it found no place.
    Link Place(const Link& last, OS* o);
    // The loop when its chain holds anything, else null (the loop deleted).
    static OffsetLoop* KeepBuilt(OffsetLoop* loop);
    // Offsets the placed element; last becomes it, or on failure what the
    // division of its base returns.
    void OffsetPlaced(Link& last, const Link& self, bool fixTan, T tol);
    // The joint of cur and nxt; the element after which the walk goes on
    // (a bridge inserted there, else nxt).
    OS* ConnectJoint(NewPntCnt& cnt, OS* cur, OS* nxt, e_OSegExtend extend, T tol);
};

extern template class OffsetLoop<double>;
extern template OffsetLoop<double>* OffsetLoop<double>::CreateFromCur<double>(
    const Container<BaseSeg<double>>&, bool, const double&, bool, double, double, const CSys<double>&);
extern template OffsetLoop<double>* OffsetLoop<double>::CreateFromCur<DynamicArray<double>>(
    const Container<BaseSeg<double>>&, bool, const DynamicArray<double>&, bool, double, double,
    const CSys<double>&);
extern template void OffsetLoop<double>::ExportOloopCurs<Element<double>>(Points<double>&,
                                                                          Container<Element<double>>&, bool,
                                                                          bool, bool, const f_SegFlag*,
                                                                          int) const;
extern template void OffsetLoop<double>::ExportCopiesCurs<Element<double>>(Points<double>&,
                                                                           Container<Element<double>>&,
                                                                           Container<BaseSeg<double>>&, bool,
                                                                           int);
extern template int OffsetLoop<double>::OffsetLinesToCurs<double>(Points<double>&, NewPntCnt&,
                                                                  Container<Element<double>>&,
                                                                  const Container<BaseSeg<double>>&, bool,
                                                                  const double&, double, double,
                                                                  const CSys<double>&);
extern template int OffsetLoop<double>::OffsetLinesToCurs<DynamicArray<double>>(
    Points<double>&, NewPntCnt&, Container<Element<double>>&, const Container<BaseSeg<double>>&, bool,
    const DynamicArray<double>&, double, double, const CSys<double>&);
extern template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCurLoop<double>(
    Points<double>&, NewPntCnt&, const Container<BaseSeg<double>>&, bool, const double&, double, double,
    const CSys<double>&);
extern template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCurLoop<DynamicArray<double>>(
    Points<double>&, NewPntCnt&, const Container<BaseSeg<double>>&, bool, const DynamicArray<double>&, double,
    double, const CSys<double>&);
extern template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCur<double>(
    Points<double>&, NewPntCnt&, const Container<BaseSeg<double>>&, bool, const double&, double, double,
    const CSys<double>&);
extern template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCur<DynamicArray<double>>(
    Points<double>&, NewPntCnt&, const Container<BaseSeg<double>>&, bool, const DynamicArray<double>&, double,
    double, const CSys<double>&);
