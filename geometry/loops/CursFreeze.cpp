// Curve sets: curves replaced by chains of lines, flattened by triangle
// area or frozen through their iso points.

#include <cmath>
#include <memory>

#include "geometry/loops/Curs.h"

namespace {

// Parameter steps shorter than this add nothing (the single-precision 1e-5).
constexpr double kMinStep = double(1e-5f);

// Flattens one segment of a curve into lines appended to another curve of
// the same set. Every evaluated point is checked: a non-finite one stops the
// whole walk, since no triangle through it is ever flat and the halving
// would only end at the smallest step.
class SegFlattener {
public:
    SegFlattener(Curs& set, int outCur, const Cur& src, int seg, double area)
        : set_(set), out_(outCur), src_(src), seg_(seg), area_(area) {}

    bool Run(double t0, double t1) {
        if (!std::isfinite(t0) || !std::isfinite(t1))
            return false;
        Vec3<double> p0, p1;
        if (!At(p0, t0) || !At(p1, t1))
            return false;
        return Span(t0, t1, p0, p1);
    }

private:
    bool At(Vec3<double>& p, double t) {
        src_.CalcPnt(p, seg_, t);
        return p.IsFinite();
    }
    // Half the cross product of two edges, below the limit.
    bool Flat(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c) const {
        Vec3<double> n;
        n.CrossRightInPlatf(b - a, c - a);
        return 0.5 * n.Length() < area_;
    }
    bool Line(const Vec3<double>& a, const Vec3<double>& b) { return set_.AddLineSeg(out_, a, b, 16) >= 0; }

    bool Span(double t0, double t1, const Vec3<double>& p0, const Vec3<double>& p1) {
        const double d = t1 - t0;
        if (d < kMinStep)
            return true;
        Vec3<double> m;
        if (!At(m, t0 + d / 2))
            return false;
        if (Flat(p0, m, p1))
            return Line(p0, p1);
        Vec3<double> q1, q3;
        if (!At(q1, t0 + d / 4) || !At(q3, t0 + 3 * d / 4))
            return false;
        const bool flat1 = Flat(p0, q1, m), flat2 = Flat(m, q3, p1);
        if (flat1 && flat2)
            return Line(p0, m) && Line(m, p1);
        Vec3<double> s1, s2, s4, s5;
        if (!At(s1, t0 + d / 6) || !At(s2, t0 + 2 * d / 6) || !At(s4, t0 + 4 * d / 6) ||
            !At(s5, t0 + 5 * d / 6))
            return false;
        if (Flat(p0, s1, s2) && Flat(s2, m, s4) && Flat(s4, s5, p1))
            return Line(p0, s2) && Line(s2, s4) && Line(s4, p1);
        if (!(flat1 ? Line(p0, m) : Span(t0, t0 + d / 2, p0, m)))
            return false;
        return flat2 ? Line(m, p1) : Span(t0 + d / 2, t1, m, p1);
    }

    Curs& set_;
    int out_;
    const Cur& src_;
    int seg_;
    double area_;
};

// The last curve of the list takes slot at; the curve there goes.
void MoveLastInto(Container<Cur>& list, int at) {
    Cur* keep = list.Last();
    list.items[list.Count() - 1] = nullptr;
    list.DeleteLast();
    list.Replace(keep, at);
}

}  // namespace

bool Curs::FreezeCurSeg(int outCur, int srcCur, int seg, double t0, double t1, double area) {
    const Cur* src = CurAt(srcCur);
    if (!CurAt(outCur) || !src || !src->SegAt(seg))
        return false;
    return SegFlattener(*this, outCur, *src, seg, area).Run(t0, t1);
}

void Curs::FreezeCurs(double tol) {
    Touch();
    if (!std::isfinite(tol))
        return;
    const double area = tol * tol;
    DynamicArray<double> ts;
    for (int j = 0; j < CurList.Count(); ++j) {
        Cur* c = CurList[j];
        if (!c || c->SegCount() == 0)
            continue;
        const int k = CurList.Count();
        CurList.Add(c->CloneEmpty(*PntStore), 16);
        Cur& out = *CurList[k];
        bool sound = true;
        for (int i = 0; sound && i < c->SegCount(); ++i) {
            const BaseSeg<double>* s = c->SegAt(i);
            if (!s)
                continue;
            if (s->Count() == 2) {
                const int last = LastPnt(out);
                const int at = out.AddExCurSeg(*c, i, 16);
                // The copied line starts where the chain ends, so that the
                // joint stays one point after a flattened segment.
                if (at >= 0 && last >= 0) {
                    out.SegM()[at]->PM(0).pnt = last;
                    out.SegM()[at]->RefreshP(*PntStore, 0);
                    out.SegM()[at]->RefreshBox();
                }
                continue;
            }
            s->Knot().CalcSpanDivT(ts, 2, false);
            for (int m = 0; sound && m + 1 < ts.Count(); ++m)
                sound = FreezeCurSeg(k, j, i, ts[m], ts[m + 1], area);
        }
        if (sound && c->closed && out.SegCount() > 0)
            out.LockCurve();
        if (sound && out.SegCount() > 0) {
            out.RefreshBoxRecur();
            MoveLastInto(CurList, j);
        } else {
            CurList.DeleteLast();
        }
    }
}

void Curs::FreezeCurs(int level) {
    Touch();
    const int n = CurList.Count();
    for (int j = 0; j < n; ++j) {
        Cur* c = CurList[j];
        if (!c)
            continue;
        Container<Cur> made;
        if (!c->Freeze(made, *PntStore, level, 1) || made.Count() == 0 || !made[0])
            continue;
        Cur* first = made.items[0];
        made.items[0] = nullptr;
        CurList.Replace(first, j);
    }
}

void Curs::FreezeCurs(Curs& out, DynamicArray<int>& frozen, int level) {
    const int n = CurList.Count();
    for (int j = 0; j < n; ++j)
        if (Cur* c = CurList[j]; c && c->Freeze(out.CurList, *out.PntStore, level, n))
            frozen.Add(j, n);
}
