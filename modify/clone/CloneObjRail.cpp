// Clones along a rail: the spacing rules give the count and the arc-length
// step; each clone stands on the rail with its I axis along the measuring
// curve (the rail, or its flat copy with "Align" "Ucs").

#include <cmath>

#include "geometry/loops/Cur.h"
#include "modify/clone/CloneObj.h"
#include "modify/clone/CloneSteps.h"
#include "options/drawing/CloneOpt.h"
#include "view/Vpt.h"

namespace {

int CloneRailInt(const OptSet* set, int i) {
    const Tag* t = set && i < set->TagCount() ? set->GetTagT(i) : nullptr;
    return t ? t->Int() : 0;
}

double CloneRailDbl(const OptSet* set, int i) {
    const Cell* c = set && i < set->TagCount() ? set->GetTagT(i)->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

// The segment and parameter at arc length s; false on a curve without
// segments.
bool CloneRailAt(const Cur& cur, double s, int& seg, double& t) {
    BaseSeg<double>::CalcLengthSegISegT(cur.Seg(), seg, t, s, nullptr);
    return seg >= 0 && cur.SegAt(seg) != nullptr;
}

// The segment is used unchecked, so call this only for an index that CloneRailAt or a SegAt test
// has accepted.
Vec3<double> CloneRailPnt(const Cur& cur, int seg, double t) {
    Vec3<double> p;
    cur.SegAt(seg)->CalcPnt(p, t);
    return p;
}

}  // namespace

// Walks the measuring curve by arc length and uses the segment and parameter found there on the
// rail too, so both curves must be split into matching segments. Positions come from the rail,
// directions from the measuring curve.
void CloneObj::AllocRailClone(Cur& rail, Cur& flat, const CSys<double>& cs, const CloneRailOpt& opt,
                              double scaleEnd, double tol) {
    const bool closed = rail.closed != 0;
    const Cur& meas = CloneRailInt(RailOptC(), CloneRailOpt::kAlign) == 1 ? flat : rail;
    const double len = meas.CalcLength();
    SrcCloneDat dat;
    // When there is no source the record stays zeroed, so sx is 0 and the divisions by it below
    // are guarded.
    CalcSrcCloneDat(dat);
    const double sx = dat.size.x;
    const double g = CloneRailDbl(&opt, CloneRailOpt::kGap);
    // The mean clone length when sizes run from full to scaleEnd: sx 10 and scaleEnd 0.5 give 7.5.
    const double t = scaleEnd != 1 ? (scaleEnd + 1) * 0.5 * sx : sx;
    const int spacing = CloneRailInt(&opt, CloneRailOpt::kSpacing);
    const int priority = CloneRailInt(&opt, CloneRailOpt::kPriority);
    const int scaling = CloneRailInt(&opt, CloneRailOpt::kScaling);
    CloneRailStep step;
    m_rays.Reset();
    if (!CloneRailSpacing(step, spacing, priority, scaling, closed, len,
                          CloneRailInt(&opt, CloneRailOpt::kCount), g, t)) {
        // No usable step was found. An infinite count makes CheckCloneCount note the request as
        // past the limit.
        CheckCloneCount(HUGE_VAL);
        return;
    }
    const int n = step.n;
    const double d = step.d;
    if (n <= 0)
        return;
    // Arc length at which the next clone starts; used by spacing 1 alone.
    double a = 0;
    for (int j = 0; j < n; ++j) {
        const double v = CloneRailScale(j, n, closed, scaleEnd);
        Vec3<double> s(v, v, v);
        Vec3<double> P, D;
        // Even steps: with d 25 the clones stand at 0, 25, 50 and so on, each along the tangent,
        // whatever their size.
        if (spacing == 0) {
            int seg = -1;
            double u = 0;
            if (!CloneRailAt(meas, j * d, seg, u) || !rail.SegAt(seg))
                continue;
            P = CloneRailPnt(rail, seg, u);
            meas.SegAt(seg)->CalcTan(D, u);
            Vec3<double> o, dir;
            cs.CalcPntIjkToWorld(o, P);
            cs.CalcVectorIjkToWorld(dir, D);
            // The drawn ray is square to the tangent and lies in the sketch plane, as K is that
            // frame's normal.
            m_rays.Add(BRay3<double>(o, dir.Cross(cs.K)), n);
        } else if (spacing == 1) {
            // Length of this clone along the rail. With priority 1 and scaling on, it takes up
            // what the step leaves over, and only x is stretched: sx and t 10, g 2 and d 13 give c
            // 11 and s.x 1.1, so c + g is again 13.
            double c = s.x * sx;
            if (priority == 1 && scaling != 0) {
                c += d - g - t;
                s.x = sx != 0 ? c / sx : s.x;
            }
            int s0 = -1, s1 = -1;
            double u0 = 0, u1 = 0;
            if (!CloneRailAt(meas, a, s0, u0) || !CloneRailAt(meas, a + c, s1, u1) || !rail.SegAt(s0) ||
                !rail.SegAt(s1))
                continue;
            Vec3<double> R0 = CloneRailPnt(rail, s0, u0);
            const Vec3<double> R1 = CloneRailPnt(rail, s1, u1);
            const Vec3<double> M0 = CloneRailPnt(meas, s0, u0);
            const Vec3<double> M1 = CloneRailPnt(meas, s1, u1);
            // The clone lies along the straight chord between its start and end points, not along
            // the tangent, so it follows a bend from end to end.
            const Vec3<double> chord = M1 - M0;
            const double cl = chord.Length();
            double advance = c + g;
            // Priority 0 keeps the clone's size and lets the gap give way: with d 13 and t 10 the
            // gap becomes 3 instead of g. On a bend the chord is shorter than the arc, so the last
            // clone is shifted to finish at the chord's end: cl 9 and c 10 move it back by 1.
            if (priority == 0) {
                if (j == n - 1 && cl > 0)
                    R0 += chord * ((cl - c) / cl);
                advance = c + d - t;
            }
            P = R0;
            D = cl > 0 ? chord / cl : Vec3<double>();
            Vec3<double> w0, w1;
            cs.CalcPntIjkToWorld(w0, R0);
            cs.CalcPntIjkToWorld(w1, R1);
            m_chords.Add(w0, 2 * n);
            m_chords.Add(w1, 2 * n);
            a += advance;
        } else {
            continue;
        }
        // A zero direction, as from a chord whose ends coincide, cannot give a frame. In spacing 1
        // the position has already advanced, so the clones after it keep their places.
        if (D.Length() == 0)
            continue;
        CSys<double> frame;
        // The up direction is z of the sketch frame, in which the clones are built.
        frame.AllocI_RCSysInRight(P, D, Vec3<double>(0, 0, 1));
        AddClone(&frame, &s, dat, RandOptC(), tol, n);
    }
}

void CloneObj::DrawRail(Vpt<double>& vpt, const CSys<double>& frame) const {
    // Curve 0 is the rail itself; with any count other than two nothing is drawn.
    const Cur* c = m_rail.CurCount() == 2 ? m_rail.CurAt(0) : nullptr;
    if (!c)
        return;
    constexpr int kSteps = 16;
    for (int k = 0; k < c->SegCount(); ++k) {
        const auto* seg = c->SegAt(k);
        if (!seg)
            continue;
        Vec3<double> a, b, wa, wb;
        seg->CalcPnt(a, seg->StartT());
        frame.CalcPntIjkToWorld(wa, a);
        for (int j = 1; j <= kSteps; ++j) {
            // Sixteen equal parameter steps from the segment's start to its end; on a curve these
            // need not be equal lengths.
            seg->CalcPnt(b, seg->StartT() + (seg->EndT() - seg->StartT()) * j / kSteps);
            frame.CalcPntIjkToWorld(wb, b);
            vpt.DRAW_LINE(wa, wb, e_Col(3));
            wa = wb;
        }
    }
}
