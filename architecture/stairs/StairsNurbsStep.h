#pragma once
// One step of a NURBS stairs flight. Its plan is bounded by a front and a
// back line (two neighbouring step lines, running from the left side to the
// right side) and a left and a right piece (running from front to back);
// any of them may be missing. From the plan and the options it builds the
// step body (solid to the ground, sloped underside, or none for open
// stairs), the tread, the riser and its slices of the open stringers, as
// surfaces. Every loop runs front, right, back reversed, left reversed.
//
// Bodies by phase: StairsNurbsStep.cpp (curves, body, counts),
// StairsNurbsStepTread.cpp (tread and riser), StairsNurbsStepStringer.cpp
// (stringer slices).

#include <cstdint>
#include <memory>

#include "foundation/Container.h"
#include "foundation/CSys.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Surface.h"
#include "options/building/StairOpt.h"

template <class T>
class Nurbs;

namespace stairsnurbs {

// The first and the last control-point reference of a curve; null without.
template <class T>
PRef<T>* FirstRef(NurbsCurve<T>* c) {
    return c && c->SegCount() > 0 && c->SegM()[0]->Count() > 0 ? &c->SegM()[0]->PM(0) : nullptr;
}
template <class T>
PRef<T>* LastRef(NurbsCurve<T>* c) {
    return c && c->SegCount() > 0 && c->SegM().Last()->Count() > 0 ? &c->LastPM() : nullptr;
}

// A copy of the curve on no points, moved by v (the caller owns it); null
// for none.
template <class T>
NurbsCurve<T>* FreeCopy(Points<T>& table, const NurbsCurve<T>* c, const Vec3<T>& v = Vec3<T>()) {
    if (!c)
        return nullptr;
    auto* copy = static_cast<NurbsCurve<T>*>(c->Clone(table));
    copy->ClearPnt();
    if (!v.IsZero())
        copy->MoveCp(v);
    return copy;
}

// The signed area of a curve's control polygon in the frame's I-J plane:
// positive for an anticlockwise loop.
template <class T>
T PlanArea(const NurbsCurve<T>& c, const CSys<T>& cs) {
    T a = 0;
    for (const BaseSeg<T>* s : c.Seg())
        for (int i = 0; i + 1 < s->Count(); ++i) {
            const Vec3<T> p = s->PC(i).CalcCp(), q = s->PC(i + 1).CalcCp();
            a += p.Dot(cs.I) * q.Dot(cs.J) - q.Dot(cs.I) * p.Dot(cs.J);
        }
    return a / 2;
}

// The flat region between two closed curves, the one of the larger area
// its outline, the other its hole: copies of their segments, on their
// points (on none with clear); facing along up. Null without both.
template <class T>
Surface<T>* RingFace(Points<T>& table, const NurbsCurve<T>* a, const NurbsCurve<T>* b, const CSys<T>& cs,
                     const Vec3<T>& up, bool clear);
extern template Surface<double>* RingFace(Points<double>&, const NurbsCurve<double>*,
                                          const NurbsCurve<double>*, const CSys<double>&, const Vec3<double>&,
                                          bool);

}  // namespace stairsnurbs

// A stringer's corner carried from one step to the next: a position with
// its new point.
template <class T>
using StairsStrPnt = PntPos<T>;

// The four positions a stringer slice hands on: bottom and top at the low
// and the high side of the stringer's interval.
template <class T>
struct StairsStrCarry {
    StairsStrPnt<T> b0, b1, t0, t1;
    bool valid = false;
};

template <class T>
class StairsStep {
public:
    using Seg = BaseSeg<T>;
    using Cur = NurbsCurve<T>;
    using Surfs = Container<Surface<T>>;

    enum e_Side : int { kFront = 0, kBack = 1, kLeft = 2, kRight = 3 };

    StairsStep(const StairsNurbsOpt& options, const StairsStepLevels& levels, const CSys<T>& cs,
               const StairsStep* previous, const Cur* front, const Cur* back, const Cur* leftPiece,
               const Cur* rightPiece);
    StairsStep(const StairsStep&) = delete;
    StairsStep& operator=(const StairsStep&) = delete;
    ~StairsStep() = default;

    // ---- curves (StairsNurbsStep.cpp)

    // The plan curves raised to the step top, corners welded, on new
    // points; none for open stairs without stringers.
    void AllocTopCurves(Points<T>& table, NewPntCnt& cnt);
    // The underside: sloped from one rise below the step's bottom at the
    // front to its bottom at the back, or the plan itself for a solid stair;
    // none for open stairs without stringers.
    void AllocBotCurves(Points<T>& table, NewPntCnt& cnt);

    // An upper bound of the surfaces WriteOut adds.
    int CalcSurfCnt() const;
    // Widens the range's high end to the lengths of the front and back top
    // curves.
    void CalcStepRangeSum(Range<T>& range) const;
    // Body, tread and riser, into out; the body's under "Stairs", the
    // tread's under "Treads", the riser's under "Risers" when "Materials" is
    // on. last closes the flight at the back.
    void WriteOut(Nurbs<T>& out, NewPntCnt& cnt, bool last) const;

    // The body's surfaces (StairsNurbsStep.cpp).
    void CalcBodySurf(Surfs& out, Points<T>& table, bool last) const;
    // The tread, and the riser (StairsNurbsStepTread.cpp).
    void CalcTreadSurf(Surfs& out, Points<T>& table, NewPntCnt& cnt) const;
    void CalcRiserSurf(Surfs& out, Points<T>& table, NewPntCnt& cnt) const;
    // This step's slice of stringer i (StairsNurbsStepStringer.cpp): from
    // the carried positions to the back of the step, which it hands on.
    // Step 0 starts the carried positions; last closes the stringer.
    void CalcStringerSurf(Surfs& out, Points<T>& table, NewPntCnt& cnt, StairsStrCarry<T>& carry, bool last,
                          int i) const;

    // The top and bottom curve of a side; null when missing.
    const Cur* TopC(e_Side s) const { return tops[s].get(); }
    const Cur* BotC(e_Side s) const { return bots[s].get(); }
    const Cur* PlanC(e_Side s) const { return plan[s]; }
    bool IsRing() const { return ringOrient != -1; }
    // Of a ring step: whether the front ring holds the back ring (the
    // body lies inside the front ring), else the back ring the front.
    bool IsFrontOuter() const;

    const StairsNurbsOpt& opt;
    StairsStepLevels levels;
    CSys<T> frame;
    const StairsStep* prev = nullptr;
    int32_t ringOrient = -1;
    const Cur* plan[4] = {};  // front, back, left, right; not owned
    std::unique_ptr<Cur> tops[4], bots[4];

private:
    Vec3<T> Up(T h) const { return frame.K * h; }
    // The body of a ring step: the plate between the two top rings, the
    // underside between the two bottom rings, the risers at the front (and
    // the flight's back).
    void CalcRingBodySurf(Surfs& out, Points<T>& table, bool last) const;
    // A ruled face on a segment of the front ring (or the back one) faces
    // away from the other ring: the direction of that across the plan.
    Vec3<T> AwayFromRing(const Seg& s, bool front) const;
    // A point inside the step's body, to turn its faces outwards.
    Vec3<T> Inside() const;
};

extern template class StairsStep<double>;
