// Curve sets: bridging and closing gaps between open curve ends.

#include <cstdint>

#include "geometry/loops/Curs.h"

namespace {

using EndList = Container<PairObj<BRay3<double>, CurPick<double>>>;

// Fails without touching start or end when the first or last segment is missing or holds no
// points.
bool CurveEnds(const Cur& c, Vec3<double>& start, Vec3<double>& end) {
    const BaseSeg<double>* s0 = c.SegAt(0);
    const BaseSeg<double>* s1 = c.SegAt(c.SegCount() - 1);
    if (!s0 || !s1 || s0->Count() == 0 || s1->Count() == 0)
        return false;
    s0->CalcStartPos(start);
    s1->CalcEndPos(end);
    return true;
}

// Two ends may pair unless they are the two ends of one segment.
bool IsPairable(const EndList& e, int x, int y) {
    // Ends are told apart by curve and segment. Both ends of a one-segment curve share elem and
    // edge 0, so they can't pair; a four-segment curve has edges 0 and 3, so its own gap may be
    // closed.
    const CurPick<double>& a = e[x]->second;
    const CurPick<double>& b = e[y]->second;
    return x != y && (a.elem != b.elem || a.edge != b.edge);
}

double EndDist(const EndList& e, int x, int y) {
    return (e[x]->first.o - e[y]->first.o).Length();
}

// The nearest free end x may pair with (the first on ties), -1 when none.
int NearestFree(const EndList& e, const DynamicArray<uint8_t>& taken, int x) {
    int best = -1;
    double bd = 0;
    for (int y = 0; y < e.Count(); ++y) {
        if (taken[y] || !IsPairable(e, x, y))
            continue;
        const double d = EndDist(e, x, y);
        // The test on best accepts the first candidate whatever its distance; the strict
        // comparison then keeps the lower index on ties.
        if (best < 0 || d < bd) {
            best = y;
            bd = d;
        }
    }
    return best;
}

}  // namespace

// Two open curves are joined by two lines. Otherwise each open curve is closed on its own, by
// extending it to where its end rays cross, and a closed one is left alone.
void Curs::Connect2Curs(int c1, int c2, int colour, e_PAxis axis) {
    Touch();
    Cur* a = CurAt(c1);
    Cur* b = CurAt(c2);
    if (!a || !b)
        return;
    if (!a->closed && !b->closed) {
        V3 as, ae, bs, be;
        if (!CurveEnds(*a, as, ae) || !CurveEnds(*b, bs, be))
            return;
        AddLine(ae, be, colour, 2);
        AddLine(as, bs, colour, 2);
        return;
    }
    Cur* both[2] = {a, b};
    for (Cur* c : both) {
        const BaseSeg<double>* s0 = c->SegAt(0);
        if (c->closed || !s0 || c->SegCount() == 0)
            continue;
        BRay3<double> start, end;
        s0->CalcTan(start, s0->StartT());
        c->CalcEndTan(end);
        // Turned so that this ray, like the one at the start, points from the end back into the
        // curve.
        end.d = -end.d;
        V3 p;
        if (!start.IntersectRayRayAxis(p, end, axis))
            continue;
        // The new point may close the curve, so the closed state is refreshed only afterwards.
        c->ExtendCurve(PntStore->AddPoint(p, 2), true, true);
        c->RefreshClosed();
    }
}

void Curs::CalculateUnconnectedEnds(EndList& ends, double dist) const {
    for (int j = 0; j < CurList.Count(); ++j) {
        const Cur* c = CurList[j];
        const int n = c ? c->SegCount() : 0;
        if (!c || c->closed || n == 0 || !c->SegAt(0) || !c->SegAt(n - 1))
            continue;
        // Bit 1 means the start meets another curve, bit 2 the end; at 3 the search stops. With
        // met at 1, only the end is listed.
        uint32_t met = 0;
        for (int k = 0; k < CurList.Count() && met != 3; ++k)
            if (k != j && CurList[k])
                met |= c->IsCurEndsConnectBB(*CurList[k], dist);
        if (!(met & 1)) {
            const BaseSeg<double>& s = *c->SegAt(0);
            auto& e = *ends[ends.AddEmpty(16)];
            s.CalcTan(e.first, s.StartT());
            e.second = CurPick<double>(j, 0, 0, s.StartT());
        }
        if (!(met & 2)) {
            auto& e = *ends[ends.AddEmpty(16)];
            c->CalcEndTan(e.first);
            e.first.d = -e.first.d;
            c->CalculateEndPick(e.second, j);
        }
    }
}

// Greedy pairing: an end nearer than dist to its partner is moved onto it, and farther pairs get a
// line. Ends are measured once beforehand, so distances ignore points moved since.
void Curs::ConnectCurs(DynamicArray<int>& newLines, int colour, double dist) {
    Touch();
    if (CurList.Count() == 0)
        return;
    EndList e;
    CalculateUnconnectedEnds(e, dist);
    const int m = e.Count();
    DynamicArray<uint8_t> taken;
    taken.ReAlloc(m);
    for (int i = 0; i < m; ++i)
        taken[i] = 0;
    for (int j = 0; j < m; ++j) {
        if (taken[j])
            continue;
        const int b = NearestFree(e, taken, j);
        if (b < 0)
            continue;
        if (EndDist(e, j, b) < dist) {
            // The end takes the other end's point.
            const CurPick<double>& pj = e[j]->second;
            const CurPick<double>& pb = e[b]->second;
            Cur* cj = CurAt(pj.elem);
            const Cur* cb = CurAt(pb.elem);
            const BaseSeg<double>* sb = cb ? cb->SegAt(pb.edge) : nullptr;
            BaseSeg<double>* sj = cj ? cj->SegAtM(pj.edge) : nullptr;
            if (sj && sb && pj.pnt >= 0 && pj.pnt < sj->Count() && pb.pnt >= 0 && pb.pnt < sb->Count()) {
                // Sharing the point's id makes the joint one point. Position, cached queries and
                // boxes depend on it and are refreshed after, the closed state last.
                sj->PM(pj.pnt).CopyId(sb->PC(pb.pnt));
                sj->RefreshP(*PntStore, pj.pnt);
                sj->DropQueryCache();
                sj->RefreshBox();
                cj->RefreshBox();
                cj->RefreshClosed();
            }
            taken[j] = taken[b] = 1;
            continue;
        }
        // The partner may have a closer free end than j. With dist 1 and ends of separate curves
        // at 0, 10 and 12, end 0 picks 10, but 10 picks 12: the line joins those two and end 0
        // stays free.
        int d = NearestFree(e, taken, b);
        if (d < 0)
            d = j;
        taken[d] = taken[b] = 1;
        const int line = AddLine(e[d]->first.o, e[b]->first.o, colour, m);
        if (line >= 0)
            newLines.Add(line, m);
    }
}
