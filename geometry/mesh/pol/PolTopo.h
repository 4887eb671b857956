#pragma once
// Point-to-face incidence of a polygon set: per stored point the face
// corners that use it, in the order the faces were added. From it the set
// answers which faces share an edge, a point or a neighbour. Derived data:
// built on request, stale as soon as corners or the point table change.
// Queries start from the lists of one or two points, so they cost what
// those points carry, not the set's size.
//
// BTopo is what the face-merging walk reads of any such table. Built once
// for the polygon set's faces in PolTopo.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/RunLists.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolIds.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/SurfElemIds.h"

template <class I>
class BTopo {
public:
    BTopo() = default;
    BTopo(const BTopo&) = delete;
    BTopo& operator=(const BTopo&) = delete;
    virtual ~BTopo() = default;

    // Face slots, null ones included.
    virtual int PolCount() const = 0;
    virtual int PolPntCount(int pol) const = 0;
    // The face's corner list; null for a null slot or an index outside.
    virtual const DynamicArray<I>* PolPntArray(int pol) const = 0;
    // Appends {face, 0, edge, 0} for a face running a to b at edge, {face,
    // 0, edge, 1} for one running b to a. With toggle a face met a second
    // time leaves the list (its last record moves into the gap), so a
    // bridge walked both ways does not count.
    virtual void TwoPntIncidPolys(int a, int b, DynamicArray<SIEP>& out, bool toggle) const = 0;

    // The outline of the union of a group of edge-connected faces: the first
    // face's corners, grown by every group face (same id in groupIds, by
    // face slot, else listed) that shares an edge with it, doubled points
    // and cracks removed. Faces touching only at a point stay out. merged
    // (optional) is replaced by the faces taken in, first face first.
    // Returns their count; 0, outline empty, without a first face. Scratch
    // is per thread. Built for int point indices (PolysUnify.cpp).
    int UnifyPolys(DynamicArray<I>& outline, const DynamicArray<int>& group,
                   const DynamicArray<int>* groupIds, DynamicArray<int>* merged = nullptr) const;
};

template <>
int BTopo<int>::UnifyPolys(DynamicArray<int>& outline, const DynamicArray<int>& group,
                           const DynamicArray<int>* groupIds, DynamicArray<int>* merged) const;

template <class T = double, class P = Pol>
class PolTopo : public BTopo<int> {
public:
    const Container<P>* pols = nullptr;  // borrowed
    const Points<T>* pnts = nullptr;     // borrowed
    RunLists<PPI> pntPolI;               // per point its records, in the order the faces were added

    PolTopo() = default;
    PolTopo(const Container<P>& p, const Points<T>& t) : pols(&p), pnts(&t) {}

    // One list per point of the table.
    bool IsBuilt() const { return pnts && pntPolI.Count() == pnts->Count(); }
    void Reset() { pntPolI.Reset(); }

    // Lists sized to the point table, every non-null face added (a point's
    // list is made with its first record); nothing for an empty table.
    // Lists that exist are extended.
    void AllocPntPolI();
    // Lists sized to the point table holding only the listed faces that
    // exist (the lists before are dropped): the incidence of a part.
    void AllocPntPolI(const DynamicArray<int>& list);
    // {pol, k} on the list of the point at every corner k.
    void AddPolPntPolI(int pol);
    // Every record of the face taken off its points' lists.
    void RemovePol(int pol);
    // A record of the face at corner idx on the point's list, the lists
    // grown to hold it; nothing for a negative point.
    void AddPolIncid(int pnt, int pol, int idx = -1);

    int PolCount() const override { return pols ? pols->Count() : 0; }
    int PolPntCount(int pol) const override;
    const DynamicArray<int>* PolPntArray(int pol) const override;
    void TwoPntIncidPolys(int a, int b, DynamicArray<SIEP>& out, bool toggle) const override;
    // The count of faces TwoPntIncidPolys(a, b, out, true) lists, found
    // without a list on the heap.
    int TwoPntIncidPolysCount(int a, int b) const;

    // Records at a point; 0 for a point without any or outside the lists.
    int PolCountAt(int pnt) const;
    // The point's records, in the order added; empty for none.
    RunSpan<const PPI> PntRecords(int pnt) const { return ListAt(pnt); }
    bool IsPolIncid(int pnt, int pol) const;
    // Faces at the point not in out yet, appended in record order.
    void PntIncidPolys(int pnt, DynamicArray<int>& out) const;
    void PntIncidPolys(int pnt, DynamicArray<PPI>& out) const;
    // The points joined to pnt by an edge, ascending without repeats; out
    // is replaced.
    void PntIncidPnts(int pnt, DynamicArray<int>& out) const;
    // The other faces sharing a point with pol, ascending without repeats,
    // appended.
    void PolIncidPolys(int pol, DynamicArray<int>& out) const;
    // The faces on the edge (pol included), replacing out; out untouched
    // when none.
    void PolEdgIncidPolys(const PE& e, DynamicArray<int>& out) const;
    // The face on the other side of the edge; -1 unless exactly two faces
    // have it.
    int PolEdgIncidPol(const PE& e) const;
    // Some corner point of the face is used by another face.
    bool IsTopoPol(int pol) const;
    // Some corner point of face a is used by face b; false for a missing face.
    bool IsPolConnectedPol(int a, int b) const;
    // The first face, in the first point's record order, using every listed
    // point; -1 for an empty list or when none does.
    int FindNPntSharedPol(const DynamicArray<int>& list) const;
    // The corner positions of pol at pnt, ascending; out replaced.
    void PntInPolIncid(DynamicArray<int>& out, int pnt, int pol) const;

private:
    const P* PolAt(int pol) const { return pols && pol >= 0 && pol < pols->Count() ? (*pols)[pol] : nullptr; }
    RunSpan<const PPI> ListAt(int pnt) const { return pntPolI[pnt]; }
};

extern template class PolTopo<double, Pol>;
