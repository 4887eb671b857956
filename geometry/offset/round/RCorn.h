#pragma once
// Round corner: the sharp corner between an incoming and an outgoing segment
// replaced by a fillet arc, a chamfer line or a blend curve. The corner cuts
// both segments back from the corner point (setback cuts), may be limited by
// its neighbours where the setbacks of both overlap on a shared segment
// (limit cuts), and builds its round segment between the two cuts.
//
// Calling order: AllocSeg, AllocCuts, then AllocLimits with the next corner
// when both share a segment; CalcRoundSeg and Draw at any time after. A
// corner never owns segments: the operation's container does, and two
// neighbours that share an edge share one segment in it.
//
// Bodies in RCornSetback.h (cuts and limits) and RCornSeg.h (segments, round
// segments, drawing); built once for double in RCorn.cpp.

#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "options/drawing/OffsetOpt.h"

template <class T>
class Nurbs;

// The round a corner builds (the "Mode" of the round options).
enum e_RoundMode : int32_t {
    e_RoundMode_Fillet = 0,
    e_RoundMode_Chamfer = 1,
    e_RoundMode_Blend = 2,
};

// How overlapping setbacks of two neighbours are limited (the "Limits").
enum e_RoundLimit : int32_t {
    e_RoundLimit_Center = 0,
    e_RoundLimit_Weighted = 1,
};

// Flag bit of a round segment in a rebuilt curve; its id is the corner's.
inline constexpr f_SegFlag kRoundSegFlag = 0x1000;

// The round options read through their tags; a missing cell reads as -1 (no
// mode, no limit) and a scale of 0.
e_RoundMode RoundModeOf(const RoundOpt& opt);
e_RoundLimit RoundLimitOf(const RoundOpt& opt);
double RoundBlendScaleOf(const RoundOpt& opt);

template <class T>
class RCorn {
public:
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using CutT = Cut<T, Vec3<T>>;

    int32_t cornI = -1;      // own index in the corner container
    int32_t prevCornI = -1;  // previous corner of the loop, -1 none
    int32_t nextCornI = -1;  // next corner of the loop, -1 none
    Container<Seg>* segs;    // the operation's segments; not owned
    V3 cornPnt;
    EdgTopo etpIn{-1, 0, 0};   // the edge that ends at the corner
    EdgTopo etpOut{-1, 0, 0};  // the edge that starts at the corner
    int32_t segInI = -1;       // incoming segment in segs
    int32_t segOutI = -1;      // outgoing segment in segs
    CutT cutIn;                // setback cut on the incoming segment
    CutT cutOut;               // setback cut on the outgoing segment
    CutT limitIn;              // set by the limits with the previous corner
    CutT limitOut;             // set by the limits with the next corner

    explicit RCorn(Container<Seg>& s) : segs(&s) {}

    static bool IsSet(const CutT& c) { return c.t != std::numeric_limits<T>::max(); }
    // Where the round starts and ends: the limit when set, else the setback.
    const CutT& StartCut() const { return IsSet(limitIn) ? limitIn : cutIn; }
    const CutT& EndCut() const { return IsSet(limitOut) ? limitOut : cutOut; }
    // The incoming and outgoing segments; null for an index outside segs.
    Seg* SegIn() const { return SegAt(segInI); }
    Seg* SegOut() const { return SegAt(segOutI); }

    // ==== segments (RCornSeg.h)

    // The segments on both sides of a picked point of the model, shared with
    // the linked neighbours where they hold the same edge. False, with
    // nothing taken, when the point does not name an edge of an element of
    // the model.
    bool AllocSeg(const Container<RCorn>& corns, const Nurbs<T>& model, const PntTopo& pt);
    // Appends both to segs, which owns them from then on, and takes them.
    void AllocSeg(Seg* in, Seg* out);
    // Takes two segments of segs; the corner lies between them.
    void AllocSeg(int32_t in, int32_t out);

    // ==== setbacks and limits (RCornSetback.h)

    // Places the setback cuts for a round of value v; nothing when v is below
    // minVal or the corner has no setback.
    void AllocCuts(e_RoundMode mode, T v, T minVal);
    // The round spans both segments whole.
    void AllocCuts();
    // Limits a and its next corner b on their shared segment.
    static void AllocLimits(e_RoundLimit limit, RCorn& a, RCorn& b);
    // The fillet of radius r (chamfer of length v) on curved sides, through
    // the crossing of the sides' offsets in the corner plane cs.
    void CalcFilletCuts(CutT& in, CutT& out, const CSys<T>& cs, const Seg& A, const Seg& B, T r) const;
    void CalcChamferCuts(CutT& in, CutT& out, const CSys<T>& cs, const Seg& A, const Seg& B, T v) const;

    // ==== round segment and drawing (RCornSeg.h)

    // A new segment of kind between the start and the end cut, owned by the
    // caller; null for a fillet whose tangents do not meet or another mode.
    Seg* CalcRoundSeg(const RoundOpt& opt, e_SegType kind) const;
    // Both segments exist and both setback cuts are set.
    bool IsValid() const;
    // The cut points; a limit larger than a setback (local to cs when given).
    void Draw(Vpt<T>& vpt, int mode, const CSys<T>* cs) const;

private:
    Seg* SegAt(int32_t i) const { return i >= 0 && i < segs->Count() ? (*segs)[i] : nullptr; }
    // The centres the offsets of A and B by d give in cs, in world
    // coordinates, in the order of the offset pieces and their cuts.
    static void CalcOffsetCentres(DynamicArray<V3>& out, const CSys<T>& cs, const Seg& A, const Seg& B, T d);
    // The fillet search over the centres: radius for the feet, their least
    // distance; X takes the centre kept. False when none passes.
    static bool CalcCentreCuts(CutT& in, CutT& out, V3* X, const CSys<T>& cs, const Seg& A, const Seg& B, T d,
                               T radius, T accept);
};

// The value function of the chamfer search: at s, the distance between the
// points where the plane through ray origin + s ray direction, normal to the
// ray, cuts the incoming and the outgoing segment.
template <class T>
class IterChamValF : public IterVal<T> {
public:
    using Seg = BaseSeg<T>;
    using CutT = Cut<T, Vec3<T>>;

    const BRay3<T>* ray;
    const Seg* segIn;
    const Seg* segOut;
    CutT cutIn;
    CutT cutOut;

    IterChamValF(const BRay3<T>& r, const Seg& in, const Seg& out) : ray(&r), segIn(&in), segOut(&out) {
        this->t = std::numeric_limits<T>::max();
    }
    ~IterChamValF() override = default;

    // Takes every field of another chamfer value but its ray and segments.
    void Copy(const IterVal<T>& v) override {
        IterVal<T>::Copy(v);
        const auto& o = static_cast<const IterChamValF&>(v);
        cutIn = o.cutIn;
        cutOut = o.cutOut;
    }
    std::pair<bool, T> CalcVal(T s) override;
};

extern template class RCorn<double>;
extern template class IterChamValF<double>;
extern template BaseSeg<double>* RoundOpt::CalcRoundSeg<double>(const BRay3<double>&, const BRay3<double>&,
                                                                e_SegType) const;
