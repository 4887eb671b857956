// Curve sets: runs of nearly straight line segments merged into one line.

#include <cstdint>

#include "geometry/loops/Curs.h"

namespace {

bool IsLine(const Cur& c, int l) {
    return c.SegAt(l)->Count() == 2;
}

// The unit direction of line l; a zero-length line carries the direction of
// the lines before it, so that it joins them and leaves the corner after it
// standing. Zero when no line before it has a length.
Vec3<double> LineDirIn(const Cur& c, int l) {
    const int n = c.SegCount();
    for (int k = 0; k < n && IsLine(c, l); ++k) {
        Vec3<double> a, b, d;
        c.SegAt(l)->CalcCp(a, 0);
        c.SegAt(l)->CalcCp(b, 1);
        if (d.AllocNorm(a, b))
            return d;
        if (l == 0 && !c.closed)
            break;
        l = (l - 1 + n) % n;
    }
    return Vec3<double>();
}

// Marks each joint l (after segment l) that may go: both neighbours are
// lines and turn by less than angle (a joint before a zero-length line
// always may). An open curve's last joint never goes. True when any may.
bool MarkRemovableJoints(const Cur& c, DynamicArray<uint8_t>& removable, double angle) {
    const int n = c.SegCount();
    removable.ReAlloc(n);
    for (int l = 0; l < n; ++l)
        removable[l] = 0;
    bool any = false;
    for (int l = 0; l < n; ++l) {
        if (!c.closed && l == n - 1)
            break;
        const BaseSeg<double>& a = *c.SegAt(l);
        const BaseSeg<double>& b = *c.SegAt((l + 1) % n);
        if (a.Count() != 2 || b.Count() != 2)
            continue;
        Vec3<double> p0, p1, p2, d0, d1;
        a.CalcCp(p0, 0);
        b.CalcCp(p1, 0);
        b.CalcCp(p2, 1);
        d0.SubNorm(p1, p0);
        d1.SubNorm(p2, p1);
        // A zero-length line once merged the corner after it away: an L
        // became its diagonal.
        if (d0.Length() == 0)
            d0 = LineDirIn(c, l);
        if (d0.Angle(d1) < angle) {
            removable[l] = 1;
            any = true;
        }
    }
    return any;
}

}  // namespace

void Curs::ReduceLines(Curs& out, DynamicArray<int>& reduced, double angle) {
    // Copies appended to this set are not looked at again.
    const int count = CurList.Count();
    DynamicArray<uint8_t> removable;
    for (int i = 0; i < count; ++i) {
        const Cur* c = CurList[i];
        const int n = c ? c->SegCount() : 0;
        if (n < 2)
            continue;
        bool whole = true;
        for (int l = 0; l < n && whole; ++l)
            whole = c->SegAt(l) && c->SegAt(l)->Count() > 0;
        if (!whole || !MarkRemovableJoints(*c, removable, angle))
            continue;
        const bool closedCur = c->closed != 0;
        const int nc = out.AddEmptyCur(c->sketch, -1, count);
        // A closed curve starts after a joint that stays.
        int start = 0;
        if (closedCur)
            for (int v = 0; v < n; ++v)
                if (!removable[(v - 1 + n) % n]) {
                    start = v;
                    break;
                }
        int runStart = start;
        for (int step = 0; step < n; ++step) {
            const int p = (start + step) % n;
            if (removable[p] && step < n - 1)
                continue;
            if (p == runStart) {
                out.AddCurSeg(nc, *this, i, p, false, n);
            } else {
                V3 a, b;
                c->SegAt(runStart)->CalcStartPos(a);
                c->SegAt(p)->CalcEndPos(b);
                out.AddLineSeg(nc, a, b, n);
            }
            runStart = (p + 1) % n;
        }
        if (closedCur)
            if (Cur* r = out.CurAt(nc))
                r->LockCurve();
        reduced.Add(i, count);
    }
}

void Curs::ReduceLines(double /*unused*/) {
    Touch();
    DynamicArray<int> reduced;
    ReduceLines(*this, reduced, 0.001);
    if (reduced.Count() > 0)
        CurList.Delete(reduced);
}
