#pragma once
// References to an edge segment taken in a direction, as the rail and round
// patch stages of the smart edge tools read them: the bare segment, an edge
// of an element, and an edge of a flat face. Clones are owned by the caller.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/ObjectArray.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/Element.h"

class SegRef {
public:
    using V3 = Vec3<double>;
    using Seg = BaseSeg<double>;

    const Seg* seg = nullptr;    // not owned
    e_FwdRev rev = e_FwdRev(0);  // 1: the segment taken from its end

    SegRef() = default;
    SegRef(const Seg* s, e_FwdRev r) : seg(s), rev(r) {}
    virtual ~SegRef() = default;

    virtual SegRef* Clone() const { return new SegRef(*this); }
    // The same segment taken the other way.
    virtual SegRef* CloneRev() const { return new SegRef(seg, e_FwdRev(rev == 1 ? 0 : 1)); }
    virtual bool IsSurfEdg() const { return false; }
    // The ray out of the face at control point i counted from the reference's
    // start, across the edge; a bare segment knows no face: the zero ray.
    virtual BRay3<double> CalcPerpOut(int /*i*/) const { return BRay3<double>(); }

    // Unit tangent at the reference's start pointing into the segment;
    // zero for a zero tangent or no segment.
    V3 StartInNorm() const;
    // Unit tangent at the reference's end pointing back into the segment;
    // zero for a zero tangent or no segment.
    V3 EndInNorm() const;
    // Position of the reference's first control point (the segment's last
    // when reversed); the origin without a segment.
    V3 StartPnt() const;
};

// An edge of an element, reversed where the directed edge runs against the
// element's own orientation.
class ElemEdgRef : public SegRef {
public:
    const Element<double>* elem = nullptr;  // not owned
    SurfEtp etp{-1, -1, -1, -1};

    ElemEdgRef(const Element<double>* e, const SurfEtp& edge);

    SegRef* Clone() const override { return new ElemEdgRef(*this); }
    // The same edge with its orientation flipped (0 becomes 1, any other 0).
    SegRef* CloneRev() const override;
    bool IsSurfEdg() const override { return true; }
    // The element's outward ray across the edge, in its surface, at control
    // point i counted from the reference's start; the zero ray without an
    // element, for an index out of range or where the element gives none.
    BRay3<double> CalcPerpOut(int i) const override;
};

// An edge of a flat face with the face normal; side picks which way across
// the edge is out of the face.
class FlatSurEdgRef : public SegRef {
public:
    V3 norm;
    int32_t side = 0;

    FlatSurEdgRef(const Seg* s, e_FwdRev r, const V3& n, int32_t sd) : SegRef(s, r), norm(n), side(sd) {}

    SegRef* Clone() const override { return new FlatSurEdgRef(*this); }
    SegRef* CloneRev() const override {
        return new FlatSurEdgRef(seg, e_FwdRev(rev == 1 ? 0 : 1), norm, side);
    }
    bool IsSurfEdg() const override { return true; }
    // At control point i's iso parameter: unit(N x tangent) for a side other
    // than 0, unit(tangent x N) for side 0, the tangent taken the reference's
    // way; the zero ray without a segment or for an index out of range.
    BRay3<double> CalcPerpOut(int i) const override;
};
