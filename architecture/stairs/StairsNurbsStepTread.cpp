// The tread and the riser of a NURBS stairs step: the plan widened by the
// tread's overhangs and raised into a plate, and the riser as a band along
// the front line (or a single ruled face without a thickness).

#include <cmath>
#include <memory>

#include "architecture/stairs/StairsNurbsStep.h"
#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/loops/OffsetLoop.h"

namespace stairstread_detail {

// Copies of a curve's segments on no points, reversed when asked, appended
// with one offset each.
template <class T>
void AddSegs(Container<BaseSeg<T>>& out, DynamicArray<T>& ds, const NurbsCurve<T>* c, bool rev, T d) {
    if (!c)
        return;
    const int n = c->SegCount();
    for (int i = 0; i < n; ++i) {
        BaseSeg<T>* s = c->Seg()[rev ? n - 1 - i : i]->Clone();
        s->ClearPnt();
        if (rev)
            s->Reverse();
        out.Add(s, 8);
        ds.Add(d, 8);
    }
}

// The anticlockwise sense of a chain's control points in the frame's I-J
// plane.
template <class T>
bool IsAcw(const Container<BaseSeg<T>>& chain, const CSys<T>& cs) {
    DynamicArray<Vec2<T>> pts;
    for (const BaseSeg<T>* s : chain)
        for (int i = 0; i + 1 < s->Count(); ++i) {
            const Vec3<T> p = s->PC(i).CalcCp();
            pts.Add(Vec2<T>(p.Dot(cs.I), p.Dot(cs.J)), 16);
        }
    return CalcAcwOrient2dFnc(pts);
}

// The plate between two closed curves (copies, on new points) extruded by
// dist along dir, into out.
template <class T>
void AddRingSlab(Container<Surface<T>>& out, Points<T>& table, NewPntCnt& cnt, const NurbsCurve<T>* a,
                 const NurbsCurve<T>* b, const CSys<T>& cs, T dist, const Vec3<T>& dir) {
    std::unique_ptr<Surface<T>> face(stairsnurbs::RingFace(table, a, b, cs, dir, true));
    if (!face)
        return;
    face->AllocNewPntNoPnt(cnt);
    face->AlignNorm(dir, false);
    std::unique_ptr<Container<Surface<T>>> solid(face->CreateExtrude(table, cnt, dist, true));
    solid->ExcludeIntr(out, Interval(0, solid->Count()));
}

}  // namespace stairstread_detail

template <class T>
void StairsStep<T>::CalcTreadSurf(Surfs& out, Points<T>& table, NewPntCnt& cnt) const {
    using namespace stairstread_detail;
    if (opt.IntAt(StairsNurbsOpt::kTreads) == 0)
        return;
    const int type = opt.IntAt(StairsNurbsOpt::kType);
    const T front = T(opt.DblAt(StairsNurbsOpt::kTreadExtendFront));
    const T thick = T(opt.DblAt(StairsNurbsOpt::kTreadThick));
    const Vec3<T> top = Up(T(opt.CalcStepTop(levels)));
    if (IsRing()) {
        // The plate between the front ring, pushed away from the back ring
        // by the front overhang, and the back ring. A positive offset runs
        // to the left: into an anticlockwise loop.
        std::unique_ptr<Cur> edge;
        if (front > T(0)) {
            Container<Seg> ring;
            DynamicArray<T> unused;
            AddSegs(ring, unused, plan[kFront], false, front);
            const bool acw = stairsnurbs::PlanArea(*plan[kFront], frame) > 0;
            const T d = acw == IsFrontOuter() ? -front : front;
            edge.reset(OffsetLoop<T>::CalcOffsetCur(table, cnt, ring, true, d, T(0), T(1e-10), frame));
            if (!edge || !edge->closed)
                return;
        } else {
            edge.reset(stairsnurbs::FreeCopy(table, plan[kFront]));
        }
        std::unique_ptr<Cur> back(stairsnurbs::FreeCopy(table, plan[kBack]));
        edge->MoveCp(top);
        back->MoveCp(top);
        AddRingSlab(out, table, cnt, edge.get(), back.get(), frame, thick, frame.K);
        return;
    }
    const T side = T(opt.DblAt(StairsNurbsOpt::kTreadExtendSide));
    const T back = type == 2 ? T(opt.DblAt(StairsNurbsOpt::kTreadExtendBack)) : T(0);
    Container<Seg> loop;
    DynamicArray<T> ds;
    AddSegs(loop, ds, plan[kFront], false, front);
    AddSegs(loop, ds, plan[kRight], false, side);
    AddSegs(loop, ds, plan[kBack], true, back);
    AddSegs(loop, ds, plan[kLeft], true, side);
    if (loop.Count() < 2)
        return;
    // Outwards: against the side a positive offset takes, the left of the
    // loop's direction.
    const T sign = IsAcw(loop, frame) ? T(-1) : T(1);
    for (int i = 0; i < ds.Count(); ++i)
        ds[i] *= sign;
    std::unique_ptr<Cur> plate(
        OffsetLoop<T>::CalcOffsetCur(table, cnt, loop, true, ds, T(0), T(1e-10), frame));
    if (!plate || !plate->closed)
        return;
    plate->MoveCp(top);
    std::unique_ptr<Surfs> solid(Surface<T>::CreateExtrude(table, cnt, thick, frame.K, plate.release()));
    solid->ExcludeIntr(out, Interval(0, solid->Count()));
}

template <class T>
void StairsStep<T>::CalcRiserSurf(Surfs& out, Points<T>& table, NewPntCnt& cnt) const {
    using namespace stairstread_detail;
    if (opt.IntAt(StairsNurbsOpt::kRisers) == 0 || opt.IntAt(StairsNurbsOpt::kTreads) == 0)
        return;
    const Cur* base = plan[kFront];
    if (!base || base->SegCount() == 0)
        return;
    const bool atBack = opt.IsRisesBack();
    const bool veryFirst = levels.step == 0 && levels.levelFrom <= 0;
    const T thick = T(opt.DblAt(StairsNurbsOpt::kTreadThick));
    const T h = T(opt.CalcStepRise(levels)) - (atBack && !veryFirst ? T(0) : thick);
    if (!(std::abs(h) > T(0)))
        return;
    const Vec3<T> top = Up(T(opt.CalcStepTop(levels)));
    Container<Seg> line;
    DynamicArray<T> ds;
    AddSegs(line, ds, base, false, T(0));
    if (!IsRing()) {
        const T ext = T(opt.DblAt(StairsNurbsOpt::kRiserExtendSide));
        line[0]->ExtendEnd(ext, e_StartEnd_Start);
        line.Last()->ExtendEnd(ext, e_StartEnd_End);
    }
    const T rt = T(opt.DblAt(StairsNurbsOpt::kRiserThick));
    if (rt > T(0) && IsRing()) {
        // The band between the front ring and its offset into the step
        // (towards the back ring), or away from it for a riser at the back.
        const bool acw = stairsnurbs::PlanArea(*base, frame) > 0;
        const bool into = IsFrontOuter() != atBack;
        std::unique_ptr<Cur> off(OffsetLoop<T>::CalcOffsetCur(table, cnt, line, true, into == acw ? rt : -rt,
                                                              T(0), T(1e-10), frame));
        if (!off || !off->closed)
            return;
        std::unique_ptr<Cur> ring(stairsnurbs::FreeCopy(table, base, top));
        off->MoveCp(top);
        AddRingSlab(out, table, cnt, ring.get(), off.get(), frame, h, -frame.K);
        return;
    }
    if (rt > T(0)) {
        // Into the step for a riser under the tread's front, towards the
        // step below for one at the back; a positive offset runs to the left.
        const Vec3<T> s = line[0]->PC(0).CalcCp(), e = line.Last()->PC(line.Last()->Count() - 1).CalcCp();
        Vec3<T> inner = s;
        if (const Cur* b = plan[kBack]; b && b->SegCount() > 0)
            inner = (b->Seg()[0]->PC(0).CalcCp() + b->LastP().CalcCp()) * T(0.5);
        const Vec3<T> d = e - s, q = inner - s;
        const T left = d.Dot(frame.I) * q.Dot(frame.J) - d.Dot(frame.J) * q.Dot(frame.I);
        T off = left >= 0 ? rt : -rt;
        if (atBack)
            off = -off;
        std::unique_ptr<Cur> band(
            OffsetLoop<T>::CalcOffsetCur(table, cnt, line, false, off, T(0), T(1e-10), frame));
        if (!band || band->closed || band->SegCount() == 0)
            return;
        // Offset, across to the line's end, the line backwards, across back.
        Cur baseCur(table, line, false);
        baseCur.AllocNewPntNoPnt(cnt);
        Container<Seg> loop;
        for (Seg* x : band->SegM())
            loop.Add(x->Clone(), 8);
        loop.Add(new LineSegment<T>(band->LastP(), baseCur.LastP()), 8);
        for (int i = baseCur.SegCount() - 1; i >= 0; --i) {
            Seg* x = baseCur.Seg()[i]->Clone();
            x->Reverse();
            loop.Add(x, 8);
        }
        loop.Add(new LineSegment<T>(baseCur.Seg()[0]->PC(0), band->Seg()[0]->PC(0)), 8);
        auto* ring = new Cur(table, loop, true);
        ring->MoveCp(top);
        std::unique_ptr<Surfs> solid(Surface<T>::CreateExtrude(table, cnt, h, -frame.K, ring));
        solid->ExcludeIntr(out, Interval(0, solid->Count()));
        return;
    }
    // No thickness: one ruled face per segment from the step top down by h.
    for (Seg* x : line) {
        x->MoveCpBB(top);
        std::unique_ptr<Seg> low(x->Clone());
        low->MoveCpBB(Up(-h));
        if (Surface<T>* s = Surface<T>::CreateLoftU(table, *low, *x, 1))
            out.Add(s, 8);
    }
}

template void StairsStep<double>::CalcTreadSurf(Surfs&, Points<double>&, NewPntCnt&) const;
template void StairsStep<double>::CalcRiserSurf(Surfs&, Points<double>&, NewPntCnt&) const;
