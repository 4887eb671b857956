// The steps of every flight, with whole landings and corner landings.

#include <cmath>

#include "architecture/stairs/StairGeom.h"
#include "architecture/stairs/Stair.h"
#include "geometry/curve/segments/LineSegment.h"
#include "options/building/StepOpt.h"

using namespace stairgeom;

namespace {

using Line = LineSegment<double>;

// A foot parameter counts as inside a side strictly between these (the
// single-precision 1e-5 and 0.99999).
constexpr double kInsideLo = 9.999999747378752e-06;
constexpr double kInsideHi = 0.9999899864196777;

// The bounds are fractions of the side's length: on a side 10 long, a foot within about 0.0001 of
// an end counts as being at that end and gives no landing.
bool Inside(double t) {
    return t > kInsideLo && t < kInsideHi;
}

// The parameter of p's foot on the line a-b (0 at a, 1 at b).
double FootT(const V3& p, const V3& a, const V3& b) {
    // The result is not clamped: a foot beyond either end gives a value below 0 or above 1. For a
    // = (0, 0, 0), b = (4, 0, 0) and p = (1, 3, 0) it is 4 / 16 = 0.25. A line of no length gives
    // 0, which Inside rejects.
    const V3 d = b - a;
    const double dd = d.Dot(d);
    return dd > 0 ? (p - a).Dot(d) / dd : 0.0;
}

Seg* LineOrNull(const V3& a, const V3& b, double tol) {
    return a.Dist(b) > tol ? new Line(a, b) : nullptr;
}

}  // namespace

// Needs a finished layout, as it reads cross, lefts and rights in pairs. An empty layout gives a
// negative or zero flight count and adds nothing.
void Stair::AllocCurveSteps(double height, double tol) {
    const StepsOpt* opt = StepsC();
    if (!opt || !cs)
        return;
    const int flights = std::min(cross.Count() - 1, std::min(lefts.Count(), rights.Count()));
    const bool platforms = opt->IsPlatform();
    const EnumICell* platf = opt->At<EnumICell>(StepsOpt::kPlatf);
    const int mode = platf ? platf->m_val : 0;
    const V3 up = Up();
    m_tooMany = false;
    for (int k = 0; k < flights && !m_tooMany; ++k) {
        if (!platforms) {
            const Step::Flight f{{cross[k], rights[k], cross[k + 1], lefts[k]}};
            Step::e_Refusal why = Step::e_Refusal_None;
            Step::AllocSteps(steps, f, false, *opt, up, tol, &why);
            m_tooMany = why == Step::e_Refusal_TooMany;
        } else {
            // k counts from 0, so mode 2 makes the second and fourth flights landings, and mode 3
            // the first and third. With three flights and mode 2, k = 1 is the landing; a negative
            // height swaps the modes, so k = 0 and k = 2 are.
            bool even = mode == 2, odd = mode == 3;
            if (height < 0)
                std::swap(even, odd);
            const bool landing = (even && k % 2 == 1) || (odd && k % 2 == 0);
            AddPlatformSteps(lefts[k], rights[k], cross[k], cross[k + 1], landing, tol);
        }
    }
    static_assert(Step::kMaxSteps == 4096, "the refusal names the limit");
    if (m_tooMany) {
        // Steps of earlier flights may already be in the list, so the whole list is dropped rather
        // than leaving part of a stair.
        steps.Reset();
        SetRefusal("The stair would have more than 4096 steps: nothing is built");
        return;
    }
    if (platforms)
        Step::ReducePlatformSteps(steps);
}

bool Stair::AddPlatformSteps(const Seg* left, const Seg* right, const Seg* front, const Seg* back,
                             bool landing, double tol) {
    const StepsOpt* opt = StepsC();
    if (!opt || !front || !back || (!left && !right))
        return false;
    const V3 up = Up();
    if (landing || !left || !right) {
        // A whole landing is added without AllocSteps, so the limit has to be checked here as
        // well.
        if (steps.Count() >= Step::kMaxSteps) {
            m_tooMany = true;
            return false;
        }
        auto* s = new Step(true, left ? left->CloneNoPnt() : nullptr, right ? right->CloneNoPnt() : nullptr);
        s->front.reset(front->CloneNoPnt());
        if (left && right)
            s->back.reset(LineOrNull(LastCp(*left), LastCp(*right), tol));
        steps.Add(s, 16);
        return true;
    }
    // The feet below are found on straight lines, so only sides of two control points can be
    // divided.
    if (left->Count() != 2 || right->Count() != 2)
        return false;
    const V3 L0 = FirstCp(*left), L1 = LastCp(*left), R0 = FirstCp(*right), R1 = LastCp(*right);
    // With the left side from (0, 0) to (0, 10) and the right from (3, 2) to (3, 8), a0 = 0.2 and
    // a1 = 0.8 are inside, while b0 and b1 fall outside. The result is a landing up to y = 2, a
    // flight from 2 to 8 and a landing from 8 to 10.
    const double a0 = FootT(R0, L0, L1), a1 = FootT(R1, L0, L1);
    const double b0 = FootT(L0, R0, R1), b1 = FootT(L1, R0, R1);
    const V3 fR0 = L0 + (L1 - L0) * a0, fR1 = L0 + (L1 - L0) * a1;
    const V3 fL0 = R0 + (R1 - R0) * b0, fL1 = R0 + (R1 - R0) * b1;
    const bool in0a = Inside(a0), in0b = Inside(b0), in1a = Inside(a1), in1b = Inside(b1);
    const int first = steps.Count();
    auto alloc = [&](const Seg* f, const Seg* r, const Seg* b, const Seg* l, bool isLanding) {
        const Step::Flight fl{{f, r, b, l}};
        Step::e_Refusal why = Step::e_Refusal_None;
        if (Step::AllocSteps(steps, fl, isLanding, *opt, up, tol, &why))
            return true;
        m_tooMany = m_tooMany || why == Step::e_Refusal_TooMany;
        Reset();
        return false;
    };
    // Comparing with first keeps a step of an earlier flight from supplying the front edge.
    auto lastBack = [&]() -> const Seg* {
        return steps.Count() > first && steps.Last()->back ? steps.Last()->back.get() : nullptr;
    };

    // The landing before the flight, where one side starts ahead of the other.
    const V3 sL = in0a ? fR0 : L0, sR = in0b ? fL0 : R0;
    if (in0a || in0b) {
        SegPtr l(in0a ? LineOrNull(L0, fR0, tol) : nullptr), r(in0b ? LineOrNull(R0, fL0, tol) : nullptr);
        SegPtr b(LineOrNull(sL, sR, tol));
        if (!alloc(front, r.get(), b.get(), l.get(), true))
            return false;
    }
    // The flight between the feet.
    const V3 eL = in1a ? fR1 : L1, eR = in1b ? fL1 : R1;
    {
        // The flight starts on the landing's back edge when there is one, otherwise on the given
        // cross edge. The edge stays owned by its step, hence the copy.
        const Seg* f = lastBack() ? lastBack() : front;
        SegPtr fCopy(f->CloneNoPnt());
        // A side that was not cut keeps its own segment; a cut one is redrawn between the feet.
        SegPtr l((in0a || in1a) ? LineOrNull(sL, eL, tol) : left->CloneNoPnt());
        SegPtr r((in0b || in1b) ? LineOrNull(sR, eR, tol) : right->CloneNoPnt());
        SegPtr b((in1a || in1b) ? LineOrNull(eL, eR, tol) : back->CloneNoPnt());
        if (!alloc(fCopy.get(), r.get(), b.get(), l.get(), false))
            return false;
    }
    // The landing after it, where one side ends beyond the other.
    if (in1a || in1b) {
        const Seg* f = lastBack();
        SegPtr fCopy(f ? f->CloneNoPnt() : nullptr);
        SegPtr l(in1a ? LineOrNull(fR1, L1, tol) : nullptr), r(in1b ? LineOrNull(fL1, R1, tol) : nullptr);
        // The closing landing ends on the given cross edge, so it meets the next flight there.
        if (!alloc(fCopy.get(), r.get(), back, l.get(), true))
            return false;
    }
    return true;
}
