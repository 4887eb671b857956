#pragma once
// Offset segment: one element of an offset loop's chain. It keeps the base
// segment in the loop's local coordinates, the offset sampled at the base's
// iso parameters, and the offset segment made from them. The chain owns its
// elements through their prev and next links.
//
// Calling order for one segment: AllocBaseSeg; one of the AllocOIso* fills
// (or a loop parameter's CalcAllocOsegOIso); AllocOffsetSeg; on failure the
// loop divides the base with CalcDivOffsetSegmnets and offsets the pieces.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "foundation/SRef.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/surfaces/OIso.h"

// The edge cut record the intersection pass gives an offset segment.
template <class T>
class SegCutEdg;

// How an offset segment came about (OSeg::kind).
enum e_OSegKind : int32_t {
    e_OSegKind_None = -1,
    e_OSegKind_Offset = 0,    // made from the samples
    e_OSegKind_Copy = 1,      // every offset zero: an unchanged copy of the base
    e_OSegKind_ExtStart = 2,  // line extending the start of the following offset to a junction
    e_OSegKind_ExtEnd = 3,    // line extending the end of the preceding offset to a junction
    e_OSegKind_Bridge = 4,    // line between two offsets whose bases meet
};

// How an offset end is moved onto a junction: 1 a line moves its end, any
// other kind gets an extension line; 2 every kind moves its end; any other
// value: an extension line always.
enum e_OSegExtend : int32_t {
    e_OSegExtend_None = 0,
    e_OSegExtend_Line = 1,
    e_OSegExtend_All = 2,
};

template <class T>
class OSeg {
public:
    using Seg = BaseSeg<T>;
    using Iso = OIso<T>;

    // Built and destroyed in the library, where the cut record is complete.
    OSeg();
    OSeg(const OSeg&) = delete;
    OSeg& operator=(const OSeg&) = delete;
    virtual ~OSeg();

    // An offset segment hands out no own link: weak links to it are copies
    // of the chain's links.
    virtual const SMaster<OSeg>* ThisSLC() const { return nullptr; }
    virtual SMaster<OSeg>* ThisSL() { return nullptr; }

    SMaster<OSeg> prev;              // to the predecessor
    SMaster<OSeg> next;              // to the successor
    e_FwdRev fwdRev{-1};             // 1: base reversed to follow the loop; 0 forward; -1 unset
    SObject<Seg> base;               // in the loop's local coordinates
    int32_t kind = e_OSegKind_None;  // e_OSegKind
    SObject<Seg> offset;             // null when no offset could be made
    int32_t side = -1;               // 1 first offset positive, 0 negative, -1 zero or unset
    DynamicArray<Iso> isos;          // one per true control point of the base
    SObject<SegCutEdg<T>> cutRec;    // made by the intersection pass
    Container<Seg> pieces;           // parts of the offset kept by the intersection pass

    // Takes seg as the base: into cs's local coordinates, reversed for
    // fwdRev 1, refined for refine > 0 (knots inserted so that the tangent
    // turns by about refine at most between them).
    void AllocBaseSeg(Seg* seg, e_FwdRev dir, T refine, const CSys<T>& cs);

    // Sample fills; each needs the base. Every sample gets d.
    void AllocOIsoVal(T d);
    // Sample j gets value j of vals when vals holds one per sample, else
    // every sample the first value (0 for none); a reversed base takes them
    // reversed (a closed one also turned by its degree), so each value stays
    // with its control point; then the rule.
    void AllocOIsoEdgParam(const IntrArr<T>& vals, e_OIso rule);
    // On a piece cut from src's base: each sample interpolated between the
    // pair of src's samples that covers its parameter (where none does, the
    // offset of src's nearest sample).
    void AllocOIsoInterp(const OSeg& src);

    // Builds the offset: a line for a two-point base, else the refit. True
    // when an offset exists afterwards. tol is not used.
    bool AllocOffsetSeg(bool fixTan, T tol);
    bool OffsetLine();
    bool OffsetCur(bool fixTan);

    // Appends to out the pieces of the base where the offset is valid; true
    // when out is then non-empty. A piece no shorter than the base is not
    // appended, so dividing a failed piece again always ends.
    bool CalcDivOffsetSegmnets(Container<Seg>& out, T tol) const;

    // On a piece cut from orig: the cut ends keep orig's tangents.
    void FixBaseSegTan(const Seg& orig);

    // Brings the end (Right) or the start (Left) of the linked element's
    // offset to the junction, by mode; built with the offset loops.
    static void ExtendToRight(NewPntCnt& cnt, const SSlave<OSeg>& link, const PntPos<T>& junction,
                              e_OSegExtend mode);
    static void ExtendToLeft(NewPntCnt& cnt, const SSlave<OSeg>& link, const PntPos<T>& junction,
                             e_OSegExtend mode);

private:
    // Sample j at t with d, completed at the validity threshold.
    void SetIso(int j, T t, T d);
};

extern template class OSeg<double>;
