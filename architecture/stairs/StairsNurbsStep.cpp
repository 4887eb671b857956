// A NURBS stairs step: its top and bottom curves, the faces of its body
// (top, underside, front, sides and the flight's back), the surface count,
// and what it writes.

#include "architecture/stairs/StairsNurbsStep.h"

#include <cmath>
#include <memory>
#include <utility>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/patch/PatchSurface.h"

namespace stairsstep_detail {

using namespace stairsnurbs;

// The corners of the loop front, right, back reversed, left reversed
// welded, skipping missing curves; then new points for the rest.
template <class T>
void WeldLoop(NewPntCnt& cnt, std::unique_ptr<NurbsCurve<T>> (&c)[4], bool number) {
    using S = StairsStep<T>;
    // Both pointers reach into the curves themselves, so welding through them changes the curves
    // in place; they hold only while the curves and their segments stay put.
    struct End {
        PRef<T>* entry;
        PRef<T>* exit;
    };
    End ring[4];
    int n = 0;
    // The walk round the loop differs from the enum's order: the enum counts front 0, back 1, left
    // 2, right 3, so this visits 0, 3, 1, 2. Front and back both run left to right and the sides
    // front to back, hence the last two are walked against their own direction.
    const int order[4] = {S::kFront, S::kRight, S::kBack, S::kLeft};
    for (int k = 0; k < 4; ++k) {
        NurbsCurve<T>* cur = c[order[k]].get();
        if (!cur || cur->SegCount() == 0)
            continue;
        const bool rev = order[k] == S::kBack || order[k] == S::kLeft;
        ring[n++] = rev ? End{LastRef(cur), FirstRef(cur)} : End{FirstRef(cur), LastRef(cur)};
    }
    // Each exit is joined to the next present curve's entry, and the modulo closes the loop. With
    // the left piece missing, n is 3 and the back's first point is joined straight to the front's
    // first point. A lone curve is left alone, or its own two ends would be welded together.
    for (int k = 0; n > 1 && k < n; ++k)
        if (ring[k].exit && ring[(k + 1) % n].entry)
            PRef<T>::WeldNew(cnt, *ring[k].exit, *ring[(k + 1) % n].entry);
    // This has to follow the welding: it numbers the references that still have no point, so the
    // corners keep the point they share.
    if (number)
        for (auto& cur : c)
            if (cur)
                cur->AllocNewPntNoPnt(cnt);
}

// The segments of the loop of four curves, copies with their references:
// front, right, back reversed, left reversed.
template <class T>
void LoopSegs(Container<BaseSeg<T>>& out, const std::unique_ptr<NurbsCurve<T>> (&c)[4]) {
    using S = StairsStep<T>;
    const int order[4] = {S::kFront, S::kRight, S::kBack, S::kLeft};
    for (int k = 0; k < 4; ++k) {
        const NurbsCurve<T>* cur = c[order[k]].get();
        if (!cur)
            continue;
        const bool rev = order[k] == S::kBack || order[k] == S::kLeft;
        const int n = cur->SegCount();
        for (int i = 0; i < n; ++i) {
            // The clone keeps its point references, so faces built from the same tops or bots meet
            // on the same welded corners.
            BaseSeg<T>* s = cur->Seg()[rev ? n - 1 - i : i]->Clone();
            if (rev)
                s->Reverse();
            out.Add(s, 8);
        }
    }
}

// Turns a surface to face away from a point inside the body.
template <class T>
Surface<T>* Outwards(Surface<T>* s, const Vec3<T>& inside) {
    if (!s)
        return nullptr;
    // The direction from the inner point to the face's centre stands for outwards. The surface is
    // changed in place and handed back, so the caller still owns it.
    Vec3<T> c;
    s->CalcCenter(c);
    s->AlignNorm(c - inside, true);
    return s;
}

}  // namespace stairsstep_detail

namespace stairsnurbs {

template <class T>
Surface<T>* RingFace(Points<T>& table, const NurbsCurve<T>* a, const NurbsCurve<T>* b, const CSys<T>& cs,
                     const Vec3<T>& up, bool clear) {
    if (!a || !b || a->SegCount() == 0 || b->SegCount() == 0)
        return nullptr;
    // The areas keep their sign and are not swapped along with the curves. That does no harm
    // below, as the test for turning the hole only asks whether the two signs agree: areas 4 and 1
    // turn it, 4 and -1 leave it as it runs.
    const T areaA = PlanArea(*a, cs), areaB = PlanArea(*b, cs);
    if (std::abs(areaA) < std::abs(areaB))
        std::swap(a, b);
    // The hole runs against the outline.
    const bool turn = (areaA > 0) == (areaB > 0);
    auto loop = [&](const NurbsCurve<T>* c, bool rev) {
        const int n = c->SegCount();
        Container<BaseSeg<T>> segs;
        for (int i = 0; i < n; ++i) {
            BaseSeg<T>* y = c->Seg()[rev ? n - 1 - i : i]->Clone();
            if (clear)
                y->ClearPnt();
            if (rev)
                y->Reverse();
            segs.Add(y, n);
        }
        return new NurbsCurve<T>(table, segs, true);
    };
    // Oriented by the outline, as a face of one loop, then given the hole.
    auto* s = new FlatSurface<T>(table, nullptr, loop(a, false));
    s->loopCurs.Add(loop(b, turn), 2);
    s->RefreshBox();
    s->AlignNorm(up, true);
    return s;
}

// The header declares this instantiation extern, so the tread and riser code links against this
// one; another number type would need its own line here.
template Surface<double>* RingFace(Points<double>&, const NurbsCurve<double>*, const NurbsCurve<double>*,
                                   const CSys<double>&, const Vec3<double>&, bool);

}  // namespace stairsnurbs

template <class T>
StairsStep<T>::StairsStep(const StairsNurbsOpt& options, const StairsStepLevels& l, const CSys<T>& cs,
                          const StairsStep* previous, const Cur* front, const Cur* back, const Cur* leftPiece,
                          const Cur* rightPiece)
    : opt(options), levels(l), frame(cs), prev(previous) {
    // The step keeps bare pointers to the plan curves and the previous step, and a reference to
    // the options, so all of these must outlive it. The ring orientation stays at -1, which means
    // no ring, unless front and back are both present and closed.
    plan[kFront] = front;
    plan[kBack] = back;
    plan[kLeft] = leftPiece;
    plan[kRight] = rightPiece;
    if (front && back && front->closed && back->closed)
        ringOrient = front->CalcLoopCp2dOrient(&frame);
}

template <class T>
void StairsStep<T>::AllocTopCurves(Points<T>& table, NewPntCnt& cnt) {
    using namespace stairsstep_detail;
    // Without tops, CalcStepRangeSum leaves its range untouched. Tread and riser are still
    // written, since they are built from the plan and not from these curves.
    if (opt.IntAt(StairsNurbsOpt::kType) == 2 && !opt.IsStringers())
        return;
    const Vec3<T> v = Up(T(opt.CalcStepTop(levels)));
    for (int s = 0; s < 4; ++s)
        tops[s].reset(FreeCopy(table, plan[s], v));
    // Two rings share no corner.
    if (!IsRing())
        WeldLoop(cnt, tops, true);
    else
        for (auto& c : tops)
            if (c)
                c->AllocNewPntNoPnt(cnt);
}

template <class T>
void StairsStep<T>::AllocBotCurves(Points<T>& table, NewPntCnt& cnt) {
    using namespace stairsstep_detail;
    const int type = opt.IntAt(StairsNurbsOpt::kType);
    const bool stringers = opt.IsStringers();
    if (type == 2 && !stringers)
        return;
    if (type == 0 && !stringers) {
        // The plan itself, on its own points: the body stands on the ground.
        for (int s = 0; s < 4; ++s)
            if (plan[s])
                bots[s].reset(static_cast<Cur*>(plan[s]->Clone(table)));
        return;
    }
    // The second argument picks the edge: 1 is the front, 0 the back. The two heights may differ,
    // which is why the sides cannot simply be moved up like the front and the back.
    const T hf = T(opt.CalcStepBottom(levels, 1)), hb = T(opt.CalcStepBottom(levels, 0));
    bots[kFront].reset(FreeCopy(table, plan[kFront], Up(hf)));
    bots[kBack].reset(FreeCopy(table, plan[kBack], Up(hb)));
    if (IsRing()) {
        for (Cur* c : {bots[kFront].get(), bots[kBack].get()})
            if (c)
                c->AllocNewPntNoPnt(cnt);
        return;
    }
    for (int s : {kLeft, kRight}) {
        const Cur* p = plan[s];
        if (!p || p->SegCount() == 0)
            continue;
        auto* c = static_cast<Cur*>(p->Clone(table));
        c->ClearPnt();
        // A side piece may have several segments or be curved, so it is projected along K onto the
        // slope, which keeps its place in plan. For a straight piece with hf 0.2 and hb 0.4, the
        // point halfway along lands at 0.3.
        const Vec3<T> a = p->Seg()[0]->PC(0).CalcCp(), b = p->LastP().CalcCp();
        const Vec3<T> d = b - a;
        if (std::abs(d.x) >= T(1e-10) || std::abs(d.y) >= T(1e-10) || std::abs(d.z) >= T(1e-10)) {
            // Along K onto the slope through the raised ends.
            const Vec3<T> s0 = a + Up(hf), s1 = b + Up(hb);
            CSys<T> slope;
            slope.AllocI(s0, s1 - s0, frame.K);
            c->ProjectToCSys(slope, frame.K);
        } else {
            // Ends that coincide give no direction to build the slope's frame from, so the piece
            // is raised level to the front height.
            c->MoveCp(Up(hf));
        }
        bots[s].reset(c);
    }
    Cur* fb = bots[kFront].get();
    Cur* bb = bots[kBack].get();
    if (fb && bb) {
        // Front and back may meet in plan and so have no side piece there, yet their bottoms can
        // lie at different heights and leave the loop open. A line from front to back, the way a
        // plan piece runs, closes it. It must exist before the weld, which ties its ends to the
        // neighbouring corners.
        if (!bots[kLeft])
            bots[kLeft] =
                std::make_unique<Cur>(table, new LineSegment<T>(*FirstRef(fb), *FirstRef(bb)), false);
        if (!bots[kRight])
            bots[kRight] =
                std::make_unique<Cur>(table, new LineSegment<T>(*LastRef(fb), *LastRef(bb)), false);
    }
    WeldLoop(cnt, bots, true);
}

template <class T>
Vec3<T> StairsStep<T>::Inside() const {
    using namespace stairsstep_detail;
    // The mean of the plan's control points, lifted to half height. For a sloped body with its top
    // at 0.4 and bottoms at 0 and 0.2, the bottom counts as 0.1 and the point lies at 0.25. A
    // solid body counts from height 0.
    Vec3<T> sum;
    int n = 0;
    for (const Cur* c : plan)
        if (c)
            for (const BaseSeg<T>* s : c->Seg())
                for (int i = 0; i < s->Count(); ++i) {
                    sum += s->PC(i).CalcCp();
                    ++n;
                }
    const Vec3<T> mid = n > 0 ? sum * (T(1) / T(n)) : sum;
    const T top = T(opt.CalcStepTop(levels));
    const T bot = opt.IntAt(StairsNurbsOpt::kType) == 0
                      ? T(0)
                      : T((opt.CalcStepBottom(levels, 1) + opt.CalcStepBottom(levels, 0)) / 2);
    return mid + Up((top + bot) / 2);
}

template <class T>
void StairsStep<T>::CalcBodySurf(Surfs& out, Points<T>& table, bool last) const {
    using namespace stairsstep_detail;
    const int type = opt.IntAt(StairsNurbsOpt::kType);
    if (type != 0 && type != 1)
        return;
    if (IsRing()) {
        CalcRingBodySurf(out, table, last);
        return;
    }
    const Vec3<T> in = Inside();
    // Top: the flat region of the four top curves, facing up.
    {
        Container<Seg> segs;
        LoopSegs(segs, tops);
        if (segs.Count() >= 2) {
            auto* s = new FlatSurface<T>(table, nullptr, new Cur(table, segs, true));
            s->AlignNorm(frame.K, true);
            out.Add(s, 16);
        }
    }
    // The underside: a patch over a sloped quadrilateral of lines, else flat.
    {
        Container<Seg> segs;
        LoopSegs(segs, bots);
        // Two control points mark a straight segment. Only four of them under a sloped body get
        // the patch; a solid body's underside is the plan itself and stays flat, and a patch that
        // comes back null falls through to the flat face too.
        bool lines = segs.Count() <= 4;
        for (const Seg* s : segs)
            lines = lines && s->Count() == 2;
        Surface<T>* s = nullptr;
        if (type == 1 && lines && segs.Count() == 4)
            s = PatchSurface<T>::CreatePatchCoons(table, segs);
        if (!s && segs.Count() >= 2)
            s = new FlatSurface<T>(table, nullptr, new Cur(table, segs, true));
        if (s) {
            s->AlignNorm(-frame.K, true);
            out.Add(s, 16);
        }
    }
    // Ruled faces between two curves of equal segment counts, segment by
    // segment.
    auto ruled = [&](const Cur* lo, const Cur* hi, int o) {
        // Segments are paired by index, so curves with different counts, or a missing one, give no
        // face at all here.
        if (!lo || !hi || lo->SegCount() != hi->SegCount())
            return;
        for (int k = 0; k < lo->SegCount(); ++k)
            if (Surface<T>* s = Outwards(Surface<T>::CreateLoftU(table, *lo->Seg()[k], *hi->Seg()[k], o), in))
                out.Add(s, 16);
    };
    // The front face starts at the previous step's top, not at this step's own bottom: with tops
    // at 0.2 and 0.4 it spans just 0.2 to 0.4, as the previous body adjoins below. The previous
    // step must therefore have its top curves before this runs.
    const Cur* below = prev && prev->TopC(kBack) ? prev->TopC(kBack) : BotC(kFront);
    ruled(below, TopC(kFront), 1);
    ruled(BotC(kLeft), TopC(kLeft), 1);
    ruled(BotC(kRight), TopC(kRight), 0);
    // Between two steps the back is left open, because the next step's body adjoins it; the
    // flight's last step has to close it.
    if (last)
        ruled(BotC(kBack), TopC(kBack), 1);
}

template <class T>
bool StairsStep<T>::IsFrontOuter() const {
    using namespace stairsnurbs;
    // Absolute areas are compared, so the direction of either ring does not matter; equal areas
    // count as front outside.
    return plan[kFront] && plan[kBack] &&
           std::abs(PlanArea(*plan[kFront], frame)) >= std::abs(PlanArea(*plan[kBack], frame));
}

// A ring's middle lies in its hole, so the single inner point used for other steps cannot orient
// these faces; the direction is worked out per segment instead.
template <class T>
Vec3<T> StairsStep<T>::AwayFromRing(const Seg& s, bool front) const {
    using namespace stairsnurbs;
    // Out of the loop lies to the right of an anticlockwise loop's run.
    const Cur* ring = plan[front ? kFront : kBack];
    const Vec3<T> run = s.PC(s.Count() - 1).CalcCp() - s.PC(0).CalcCp();
    const Vec3<T> right = frame.I * run.Dot(frame.J) - frame.J * run.Dot(frame.I);
    const bool acw = ring && PlanArea(*ring, frame) > 0;
    const bool outer = front == IsFrontOuter();
    return (acw == outer) ? right : -right;
}

template <class T>
void StairsStep<T>::CalcRingBodySurf(Surfs& out, Points<T>& table, bool last) const {
    using namespace stairsnurbs;
    const int type = opt.IntAt(StairsNurbsOpt::kType);
    if (Surface<T>* s = RingFace(table, TopC(kFront), TopC(kBack), frame, frame.K, false))
        out.Add(s, 16);
    const Cur* bf = BotC(kFront);
    const Cur* bb = BotC(kBack);
    // A solid stair has both bottom rings level, so one flat face with a hole will do; otherwise
    // the rings may lie at different heights and need ruled faces between them.
    if (type == 0) {
        if (Surface<T>* s = RingFace(table, bf, bb, frame, -frame.K, false))
            out.Add(s, 16);
    } else if (bf && bb && bf->SegCount() == bb->SegCount()) {
        // The sloped underside, ruled segment by segment between the rings.
        for (int k = 0; k < bf->SegCount(); ++k)
            if (Surface<T>* s = Surface<T>::CreateLoftU(table, *bf->Seg()[k], *bb->Seg()[k], 1)) {
                s->AlignNorm(-frame.K, true);
                out.Add(s, 16);
            }
    }
    // Ruled faces on one ring between two of its heights, each facing away
    // from the other ring.
    auto ruled = [&](const Cur* lo, const Cur* hi, bool front) {
        if (!lo || !hi || lo->SegCount() != hi->SegCount())
            return;
        for (int k = 0; k < lo->SegCount(); ++k)
            if (Surface<T>* s = Surface<T>::CreateLoftU(table, *lo->Seg()[k], *hi->Seg()[k], 1)) {
                s->AlignNorm(AwayFromRing(*hi->Seg()[k], front), true);
                out.Add(s, 16);
            }
    };
    const Cur* below = prev && prev->TopC(kBack) ? prev->TopC(kBack) : BotC(kFront);
    ruled(below, TopC(kFront), true);
    if (last)
        ruled(BotC(kBack), TopC(kBack), false);
}

template <class T>
int StairsStep<T>::CalcSurfCnt() const {
    // Counted from the plan alone, so it can be asked before any curve is built. Four sides of one
    // segment each give 6 + 4 * 7 = 34. Stringer slices are not part of WriteOut and are not
    // counted.
    int n = 6;
    for (const Cur* c : plan)
        if (c)
            n += 3 * c->SegCount() + 4;
    return n;
}

template <class T>
void StairsStep<T>::CalcStepRangeSum(Range<T>& range) const {
    // Despite the name nothing is added up: the longest curve wins. A high end of 3.5 met by
    // lengths 3 and 4 becomes 4, and the low end is not touched.
    for (e_Side s : {kFront, kBack})
        if (const Cur* c = TopC(s)) {
            const T l = c->CalcLength();
            if (l > range.high)
                range.high = l;
        }
}

template <class T>
void StairsStep<T>::WriteOut(Nurbs<T>& out, NewPntCnt& cnt, bool last) const {
    using namespace stairsstep_detail;
    const bool mats = opt.IntAt(StairsNurbsOpt::kMaterials) != 0;
    // The top and bottom curves must have been allocated by now, as the body is made from them.
    // For open stairs the body container simply stays empty.
    auto* body = new Surfs();
    CalcBodySurf(*body, out.pnts, last);
    out.MoveElems(body, mats ? "Stairs" : nullptr, 16);
    auto* tread = new Surfs();
    CalcTreadSurf(*tread, out.pnts, cnt);
    out.MoveElems(tread, mats ? "Treads" : nullptr, 16);
    auto* riser = new Surfs();
    CalcRiserSurf(*riser, out.pnts, cnt);
    out.MoveElems(riser, mats ? "Risers" : nullptr, 16);
}

// This covers the members whose bodies are visible here; those for the tread, the riser and the
// stringers are instantiated next to their own definitions.
template class StairsStep<double>;
