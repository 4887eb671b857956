// Where a railing's posts and sub-posts stand, and their swept profiles.

#include <cmath>

#include "architecture/stairs/RailingBuilder.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/polys/Polys.h"

using namespace railing_detail;

namespace {

// D turned into the mitre of D and prev: their mean scaled by 1 / cos of
// half the angle between them; zero when they cancel.
void Mitre(V3& D, const V3& prev) {
    // Opposite directions have no finite mitre, since the cosine of half of 180 degrees is 0, so
    // they are caught before the scaling. The zero left here makes a foot arm of no length, which
    // AddProfile then drops, and the post stands without its arm.
    if ((D + prev).Length() < 1e-10) {
        D = V3();
        return;
    }
    V3 m;
    m.MeanVecScale(D, prev);
    D = m;
}

V3 PerpAt(const Seg& s, double t, const V3& K) {
    BRay3<double> r;
    s.CalcPerp(r, t, K, e_CwAcw_Acw);
    return r.d;
}

// The joint from a's end to b's start turns by more than 1 degree.
bool IsCorner(const Seg& a, const Seg& b) {
    // Only the tangents at the joint count, so an arc that bends widely but joins smoothly makes
    // no corner. The angle is taken in space, not in plan: a slope running straight on into a
    // level piece is a corner as well.
    V3 u, v;
    a.CalcTan(u, a.EndT());
    b.CalcTan(v, b.StartT());
    return std::acos(V3::AngleCos(u, v)) > kDeg1;
}

// The post's lines: the foot arm from foot back to bottom when asked, then
// bottom to top.
void PostLines(Chain& lines, const V3& bottom, const V3& top, bool arm, const V3& foot) {
    // The foot comes first so that the pieces join end to end, foot to bottom to top, and are
    // swept as one chain.
    if (arm)
        lines.Add(new LineSegment<double>(foot, bottom), 2);
    lines.Add(new LineSegment<double>(bottom, top), 2);
}

}  // namespace

// Puts a post at the start of each segment, or with cornersOnly just at the first start and at
// real corners, plus one at the end of an open line. Positions are lengths along the line and
// always close with its total. Segments of 2, 3 and 4 give positions 0, 2, 5 and 9, with four
// pivots when open but three when closed, so the two lists may differ in count.
void RailingBuilder::CalcPostSeg(DynamicArray<RailPostPivot>& pivots, DynamicArray<double>& positions,
                                 const Chain& line, bool closed, bool cornersOnly) const {
    const int n = line.Count();
    if (n == 0)
        return;
    const bool step = m_prm.postStep != 0;
    RailPostPivot p;
    p.SetPost(*line[0], line[0]->StartT(), m_up, step);
    pivots.Add(p, n + 1);
    positions.Add(0.0, n + 2);
    double at = line[0]->CalcLength();
    for (int j = 1; j < n; ++j) {
        const double len = line[j]->CalcLength();
        // A smooth joint gets no post, yet its length still counts, or each later position would
        // come out too small.
        if (cornersOnly && !IsCorner(*line[j - 1], *line[j])) {
            at += len;
            continue;
        }
        RailPostPivot q;
        q.SetPost(*line[j], line[j]->StartT(), m_up, false);
        // Both segments have their own perpendicular at the joint; the post takes the mitre of the
        // two so that its arm suits both sides.
        Mitre(q.D, PerpAt(*line[j - 1], line[j - 1]->EndT(), m_up));
        pivots.Add(q, n + 1);
        positions.Add(at, n + 2);
        at += len;
    }
    if (closed) {
        // On a closed line the last segment ends where the first post stands. That post is mitred
        // afterwards instead of a second one being added on the same spot.
        Mitre(pivots[0].D, PerpAt(*line[n - 1], line[n - 1]->EndT(), m_up));
    } else {
        RailPostPivot e;
        e.SetPost(*line[n - 1], line[n - 1]->EndT(), m_up, step);
        pivots.Add(e, n + 1);
    }
    positions.Add(at, n + 2);
}

void RailingBuilder::CalcPostRail(DynamicArray<RailPostPivot>& pivots, DynamicArray<double>& positions,
                                  const Chain& line, bool closed) const {
    const int n = line.Count();
    // A closed line has no ends to put posts at, so both lists stay as they came.
    if (n == 0 || closed)
        return;
    const bool step = m_prm.postStep != 0;
    RailPostPivot a, b;
    a.SetPost(*line[0], line[0]->StartT(), m_up, step);
    b.SetPost(*line[n - 1], line[n - 1]->EndT(), m_up, step);
    pivots.Add(a, 2);
    pivots.Add(b, 2);
    positions.Add(0.0, 2);
    positions.Add(ChainLength(line), 2);
}

// The interval counts surfaces, not posts. It is empty when the profile gives curves or nothing,
// though positions is filled all the same.
Interval RailingBuilder::AllocPost(DynamicArray<double>& positions, const Chain& line, bool closed) {
    const int first = m_polys.surfs.Count();
    DynamicArray<RailPostPivot> pivots;
    switch (m_prm.postPlace) {
        case 0:
        case 1:
            CalcPostSeg(pivots, positions, line, closed, m_prm.postPlace == 1);
            break;
        case 2:
            CalcPostRail(pivots, positions, line, closed);
            break;
        default:
            return Interval(first, 0);
    }
    const bool arm = m_prm.postLShape != 0 && m_prm.offset != 0;
    for (int i = 0; i < pivots.Count(); ++i) {
        const RailPostPivot& p = pivots[i];
        const V3 bottom = p.B + m_up * m_prm.low, top = p.P + m_up * m_prm.high;
        Chain lines;
        // The arm follows p.D, which Mitre may have changed at a corner, while the sweep below is
        // oriented by p.D0, which Mitre leaves alone.
        PostLines(lines, bottom, top, arm, bottom - p.D * m_prm.offset);
        AddProfile(lines, false, 1, p.D0, V3(), m_prm.post, m_prm.postSize);
    }
    return Interval(first, m_polys.surfs.Count() - first);
}

// Splits the line into runs and spreads sub-posts over each. False means that the limit shared
// through m_subPosts would be passed; pivots and runs may then already hold earlier runs, so the
// caller must not build from them.
bool RailingBuilder::CalcSubPost(DynamicArray<RailPostPivot>& pivots, Container<DynamicArray<double>>& runs,
                                 const Chain& line) {
    const int n = line.Count();
    const int place = m_prm.subPostPlace, divide = m_prm.subPostDivide;
    const double s = m_prm.subPostDistance, d = m_prm.subPostStartEndDrift;
    // An unknown kind or division, or "Absolute" without a spacing, places
    // nothing on the whole line.
    if (n == 0 || place < 0 || place > 5 || (divide != 0 && divide != 1) || (divide == 0 && !(s > 0)))
        return true;
    // Places 0 to 2 keep the posts between the run's ends, 3 to 5 put them on the ends too. Within
    // each group a run is one segment, then the segments up to a corner, then the whole line.
    const bool inside = place <= 2;
    DynamicArray<double> len;
    len.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        len[j] = line[j]->CalcLength();
    DynamicArray<double> pos;
    for (int j = 0; j < n;) {
        // The run of segments [j, last].
        int last = j;
        if (place == 2 || place == 5)
            last = n - 1;
        else if (place == 1 || place == 4)
            while (last + 1 < n && !IsCorner(*line[last], *line[last + 1]))
                ++last;
        double L = 0;
        for (int k = j; k <= last; ++k)
            L += len[k];
        // The drift is taken off both ends. It may exceed half the run and make this negative; the
        // clamp further down still keeps the posts on the run.
        const double Lp = L - 2 * d;
        // How many first, so that a huge count or a tiny spacing is refused
        // before anything is made.
        double count = 0;
        // The number of gaps, rounded to the nearest whole so that the spacing bends to fit. With
        // Lp 10 and a distance of 3, 3.83 becomes 3 gaps of 3.33: two posts inside, or four with
        // the ends.
        const double m = divide == 0 ? std::floor(Lp / s + 0.5) : 0;
        const int c = m_prm.subPostCount;
        if (inside)
            count = divide == 1 ? (c < 2 ? 1 : c) : (m > 0 ? m - 1 : 0);
        else
            count = divide == 1 ? (c <= 0 ? 2 : c) : (m > 0 ? m + 1 : 1);
        // Compared as a double, because casting a huge count to int would be undefined. The
        // negated form refuses NaN too.
        if (!(count <= double(RailingObj::kMaxSubPosts - m_subPosts)))
            return false;
        pos.Reset();
        const int cnt = int(count);
        for (int i = 0; i < cnt; ++i) {
            // N posts inside leave N + 1 gaps, N posts including the ends leave N - 1. A lone post
            // of the second kind has no gap to divide by and stands at the run's start, without
            // drift.
            double p;
            if (inside)
                p = divide == 1 ? d + (i + 1) * (Lp / (cnt + 1)) : d + (i + 1) * (Lp / m);
            else if (divide == 1)
                p = cnt == 1 ? 0.0 : d + i * (Lp / (cnt - 1));
            else
                p = m > 0 ? d + i * (Lp / m) : 0.0;
            pos.Add(p, cnt);
        }
        // Added even when it stays empty, so that runs keeps one entry per run in line order.
        auto* run = new DynamicArray<double>;
        runs.Add(run, n);
        for (int i = 0; i < pos.Count(); ++i) {
            // Walked along the run; outside it the position stays on its
            // first or last segment.
            double p = pos[i];
            int k = j;
            // With lengths 4 and 5, a position of 6 moves on to the second segment at 2. A
            // position of exactly 4 stays at the end of the first.
            while (k < last && p > len[k]) {
                p -= len[k];
                ++k;
            }
            p = p < 0 ? 0 : (p > len[k] ? len[k] : p);
            const double t = line[k]->CalcLengthT(p);
            RailPostPivot pv;
            pv.SetPost(*line[k], t, m_up, m_prm.subPostStep != 0);
            pivots.Add(pv, pos.Count());
            run->Add(Seg::CalcLength(line, k, t), pos.Count());
        }
        // Raised after every run, so the next run, and the next line built by the same builder,
        // has only the remainder of the limit.
        m_subPosts += pos.Count();
        j = last + 1;
    }
    return true;
}

bool RailingBuilder::AllocSubPost(Interval& added, Container<DynamicArray<double>>& runs, const Chain& line,
                                  bool /*closed*/) {
    const int first = m_polys.surfs.Count();
    // Set before anything can fail, so the caller gets a valid empty interval along with false.
    added = Interval(first, 0);
    DynamicArray<RailPostPivot> pivots;
    if (!CalcSubPost(pivots, runs, line))
        return false;
    const bool arm = m_prm.subPostLShape != 0 && m_prm.offset != 0;
    for (int i = 0; i < pivots.Count(); ++i) {
        const RailPostPivot& p = pivots[i];
        V3 bottom = p.B + m_up * m_prm.low, top = p.P + m_up * m_prm.high;
        if (m_prm.subPostLowDrift != 0)
            bottom += m_up * m_prm.subPostLowDrift;
        if (m_prm.subPostHighDrift != 0)
            top += m_up * m_prm.subPostHighDrift;
        Chain lines;
        PostLines(lines, bottom, top, arm, bottom - p.D0 * m_prm.offset);
        AddProfile(lines, false, 1, p.D0, V3(), m_prm.subPost, m_prm.subPostSize);
    }
    added = Interval(first, m_polys.surfs.Count() - first);
    return true;
}
