// The add-to-library marks: one process at a time, and what completes each.

#include "library/AddLibMarks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "library/ShapeGeom.h"

bool AddLibMarks::AnyProcess() const {
    for (int t : kAddLibProcesses)
        if (Tag(t) != 0)
            return true;
    return false;
}

void AddLibMarks::ResetProcesses() {
    for (int t : kAddLibProcesses)
        Tag(t) = 0;
}

void AddLibMarks::KeepOneProcess(const bool* changed) {
    for (int t : kAddLibProcesses)
        if (changed[t - kAlBase] && Tag(t) != 0) {
            ResetProcesses();
            Tag(t) = 1;
            return;
        }
}

double AxisParam(const Vec3<double>& p, const Vec3<double>& o, const Vec3<double>& v) {
    const double vv = v.Dot(v);
    return vv == 0 ? 0 : (p - o).Dot(v) / vv;
}

namespace {

void Consume(AddLibPicks& picks) {
    picks.consumed = true;
    picks.phase = 1;
}

// The closed rectangle A, C1, B, C2, A with C1, C2 the feet of A on the
// lines through B along I and J.
void RectOutline(VectorArray<Vec3<double>, double>& out, const Vec3<double>& a, const Vec3<double>& b,
                 const CSys<double>& f) {
    Vec3<double> c1, c2;
    projectionPntToLineII(c1, a, b, f.I);
    projectionPntToLineII(c2, a, b, f.J);
    for (const Vec3<double>& p : {a, c1, b, c2, a})
        out.Add(p, 5);
}

void AscendingAlong(double out[2], const AddLibPicks& picks, const CSys<double>& f, const Vec3<double>& v) {
    const double ta = AxisParam(picks.a, f.O, v), tb = AxisParam(picks.b, f.O, v);
    out[0] = std::min(ta, tb);
    out[1] = std::max(ta, tb);
}

// Pivots and direction points, projected along the UCS normal onto its
// plane; a direction needs a first pivot to measure from.
void PivotStep(AddLibMarks& m, AddLibPicks& picks, Shape3dSettings& set, const Vec3<double>& u,
               const Vec3<double>& n) {
    if (!(m.Tag(kAlPivot) || m.Tag(kAlPivot2) || m.Tag(kAlDirUp) || m.Tag(kAlDirStraight) ||
          m.Tag(kAlDirDown)) ||
        picks.phase < 2)
        return;
    Consume(picks);
    const Vec3<double> q = picks.a - n * AxisParam(picks.a, u, n);
    const bool any = set.pivots.Count() > 0;
    const double d = any ? (set.pivots[0] - q).Length() : 0;
    if (m.Tag(kAlPivot)) {
        m.Tag(kAlPivot) = 0;
        set.pivots.Add(q, 4);
    } else if (m.Tag(kAlPivot2)) {
        m.Tag(kAlPivot2) = 0;
        set.pivots.Add(q, 4);
    } else if (m.Tag(kAlDirUp) && any) {
        m.Tag(kAlDirUp) = 0;
        set.pivots.Add(q + n * d, 4);
    } else if (m.Tag(kAlDirStraight) && any) {
        m.Tag(kAlDirStraight) = 0;
        set.pivots.Add(q, 4);
    } else if (m.Tag(kAlDirDown) && any) {
        m.Tag(kAlDirDown) = 0;
        set.pivots.Add(q - n * d, 4);
    }
}

}  // namespace

void CompleteAddLibProcess(AddLibMarks& m, AddLibPicks& picks, Shape3dSettings& set, const CSys<double>& f,
                           const Vec3<double>& u, const Vec3<double>& n, int kind, int subtype,
                           double thresh) {
    picks.consumed = false;
    auto one = [&] { return picks.phase >= 2; };
    auto two = [&] { return picks.phase >= 3; };
    // 1. The hole outline: a rectangle of two picks, or a poly-line point by
    // point, closed by picking its first point again.
    if (m.Tag(kAlHole)) {
        if (m.Tag(kAlHoleRectLine) == 0 && two()) {
            Consume(picks);
            set.hole.Reset();
            if (!(picks.a == picks.b))
                RectOutline(set.hole, picks.a, picks.b, f);
        } else if (m.Tag(kAlHoleRectLine) == 1 && one()) {
            if (set.hole.Count() >= 2 && set.hole[0] == set.hole.Last())
                set.hole.Reset();
            Consume(picks);
            set.hole.Add(picks.a, set.hole.Count() + 1);
        }
    }
    // 2. The tool rectangle: two opposite corners.
    if (m.Tag(kAlToolRect) && two()) {
        Consume(picks);
        set.toolRect.Reset();
        if (!(picks.a == picks.b)) {
            set.toolRect.Add(picks.a, 2);
            set.toolRect.Add(picks.b, 2);
        }
    }
    // 3. A rigid interval along the chosen axis; a pick shorter than the
    // view threshold is taken for a slip.
    if (m.Tag(kAlInt) && two()) {
        Consume(picks);
        const int axis = m.Tag(kAlIntAxis);
        const bool known = axis >= 0 && axis <= 2;
        const Vec3<double> v = axis == 0 ? f.I : axis == 1 ? f.J : f.K;
        const double ta = known ? AxisParam(picks.a, f.O, v) : 0, tb = known ? AxisParam(picks.b, f.O, v) : 0;
        if (known && std::fabs(tb - ta) > thresh)
            set.AddInterval(axis, ta, tb);
    }
    // 4. The base: a level along K, or for an opening in a front and back
    // wall the two wall faces, the larger first.
    if (m.Tag(kAlBase)) {
        if ((kind == 3 || kind == 4) && subtype == 1) {
            if (two()) {
                Consume(picks);
                m.Tag(kAlBase) = 0;
                const double ta = AxisParam(picks.a, f.O, f.K), tb = AxisParam(picks.b, f.O, f.K);
                set.base[0] = std::max(ta, tb);
                set.base[1] = std::min(ta, tb);
                set.baseSet = true;
            }
        } else if (one()) {
            Consume(picks);
            m.Tag(kAlBase) = 0;
            set.base[0] = set.base[1] = AxisParam(picks.a, f.O, f.K);
            set.baseSet = true;
        }
    }
    // 5. Pivots and directions.
    PivotStep(m, picks, set, u, n);
    // 6. to 8. Start and end, the ground, the pattern of fences.
    if (m.Tag(kAlStartEnd) && two()) {
        Consume(picks);
        m.Tag(kAlStartEnd) = 0;
        AscendingAlong(set.startEnd, picks, f, f.I);
        set.startEndSet = true;
    }
    if (m.Tag(kAlBottom) && one()) {
        Consume(picks);
        m.Tag(kAlBottom) = 0;
        set.ground = AxisParam(picks.a, f.O, f.J);
        set.groundSet = true;
    }
    if (m.Tag(kAlPattern) && two()) {
        Consume(picks);
        m.Tag(kAlPattern) = 0;
        AscendingAlong(set.pattern, picks, f, f.I);
        set.patternSet = true;
    }
    // 9. The base from one point on the centre axis.
    if (m.Tag(kAlCentAxis) && one()) {
        Consume(picks);
        m.Tag(kAlCentAxis) = 0;
        set.base[0] = set.base[1] = AxisParam(picks.a, f.O, f.K);
        set.baseSet = true;
    }
}
