// The window shape's derived outlines: the outer frame's loop and the glass
// openings (per-segment offsets of the loops), the sill, the lowered bottom.

#include <cmath>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/WindowShape.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/TagValues.h"

namespace {

using Seg = WindowShape::Seg;
using Chain = WindowShape::Chain;
using V3 = WindowShape::V3;
using WinOSeg = OffsetSegLegacy<double>;
using WinChunks = Container<Container<WinOSeg>>;

// The loop offset by one distance per segment to side (0 right, outside
// an anticlockwise loop; 1 left, inside).
void OffsetWindowLoop(WinChunks& out, const Chain& loop, const DynamicArray<double>& dist, e_CwAcw side,
                      double tol) {
    // The entries follow the loop's segment order, so dist must hold one distance for each
    // segment, null segments included.
    Container<NOffsetParam> params;
    for (int k = 0; k < loop.Count(); ++k) {
        auto* p = new NOffsetParam;
        p->dist = dist[k];
        p->thresh = tol;
        p->side = side;
        params.Add(p, loop.Count());
    }
    WinOSeg::OffsetNSegToOSegCS(true, out, loop, params, true, nullptr, tol);
}

// A piece with a source segment takes that segment's side id; one without falls back to its own.
int OffsetSourceId(const WinOSeg& s) {
    return s.base ? s.base->id : s.id;
}

// An offset piece runs the way its source does (a frame wider than its pane
// turns the piece over).
bool RunsAlong(const Seg& piece, const Seg& source) {
    // The test compares end-to-end chords, so a piece with no length fails as well. A piece from x
    // = 0.06 to 0.04 on a side running from 0 to 0.1 gives -0.02 * 0.1 < 0.
    V3 a0, a1, b0, b1;
    piece.CalcStartPos(a0);
    piece.CalcEndPos(a1);
    source.CalcStartPos(b0);
    source.CalcEndPos(b1);
    return (a1 - a0).Dot(b1 - b0) > 0;
}

// The signed area a loop encloses in its plane (anticlockwise positive),
// from its segments' ends and middles.
double LoopArea(const Chain& loop) {
    // Shoelace sum over each segment's start and middle, so an arc counts as two chords. A 2 x 1
    // rectangle run anticlockwise from the origin sums to 4 and returns 2; an empty loop returns
    // 0.
    double twice = 0;
    V3 prev;
    bool first = true;
    V3 start;
    auto add = [&](const V3& p) {
        if (first) {
            start = p;
            first = false;
        } else {
            twice += prev.x * p.y - p.x * prev.y;
        }
        prev = p;
    };
    for (int k = 0; k < loop.Count(); ++k)
        if (const Seg* s = loop[k]) {
            V3 a, m;
            s->CalcStartPos(a);
            s->CalcPnt(m, (s->StartT() + s->EndT()) / 2);
            add(a);
            add(m);
        }
    // The step from the last middle back to the first start closes the polygon.
    if (!first)
        twice += prev.x * start.y - start.x * prev.y;
    return twice / 2;
}

}  // namespace

void WindowShape::CalcOuterLoop(Chain& out, double frame, int left, int right, int bottom, int topSide,
                                double tol) const {
    if (loops.Count() == 0 || !loops[0] || !std::isfinite(frame))
        return;
    const Chain& loop = *loops[0];
    DynamicArray<double> dist;
    for (int k = 0; k < loop.Count(); ++k) {
        // Only the four side ids can be switched off; a segment with id 0, or a null one, keeps
        // the full frame width.
        const int id = loop[k] ? loop[k]->id : kInner;
        const bool off = (id == kLeft && !left) || (id == kRight && !right) || (id == kBottom && !bottom) ||
                         (id == kTop && !topSide);
        dist.Add(off ? 0.0 : frame, loop.Count());
    }
    WinChunks chunks;
    OffsetWindowLoop(chunks, loop, dist, e_CwAcw_Cw, tol);
    // Anything but a single loop leaves out untouched, which is how a caller can tell that the
    // offset failed.
    if (chunks.Count() != 1 || !chunks[0])
        return;
    const Container<WinOSeg>& c = *chunks[0];
    const int n = c.Count();
    for (int k = 0; k < n; ++k) {
        const WinOSeg* s = c[k];
        if (!s)
            continue;
        int id = OffsetSourceId(*s);
        if (s->kind == WinOSeg::kLineBefore || s->kind == WinOSeg::kLineAfter) {
            // A corner piece belongs to the side it turns into from a copied
            // (unframed) one.
            const WinOSeg* prev = c[(k + n - 1) % n];
            // The neighbours wrap round because the loop is closed: the first piece's predecessor
            // is the last.
            const WinOSeg* next = c[(k + 1) % n];
            if (prev && next) {
                if (next->kind == WinOSeg::kOffset && prev->kind == WinOSeg::kCopy)
                    id = OffsetSourceId(*next);
                else if (next->kind == WinOSeg::kCopy && prev->kind == WinOSeg::kOffset)
                    id = OffsetSourceId(*prev);
            }
            // Only ids 1 to 4 are shifted, so 0 and ids already from 5 to 8 stay as they are. A
            // piece between a copied bottom (2) and an offset right side (3) takes 3 and leaves as
            // 7.
            id %= 9;
            if (id >= kLeft && id <= kTop)
                id += kCornerShift;
        }
        Seg* copy = s->Clone();
        copy->id = id;
        out.Add(copy, n);
    }
}

bool WindowShape::CalcInnerLoops(Container<Chain>& out, double frame, double tol,
                                 const std::vector<char>* skip) const {
    // A shape without panes has nothing that could be too narrow, so this counts as success with
    // out unchanged.
    if (loops.Count() < 2 || !std::isfinite(frame))
        return true;
    bool sound = true;
    for (int p = 1; p < loops.Count(); ++p) {
        // Loop 0 is the boundary, so pane p has index p - 1 in both skip and out. The empty chain
        // keeps that numbering; panes past the end of skip are built.
        if (!loops[p] || (skip && p - 1 < int(skip->size()) && (*skip)[size_t(p - 1)])) {
            out.Add(new Chain, loops.Count());
            continue;
        }
        const Chain& pane = *loops[p];
        DynamicArray<double> dist;
        // A mullion or transom lies between two panes and each gives half: a 0.06 frame takes 0.03
        // on either side of it.
        for (int k = 0; k < pane.Count(); ++k)
            dist.Add(pane[k] && pane[k]->id != kInner ? frame : 0.5 * frame, pane.Count());
        WinChunks chunks;
        OffsetWindowLoop(chunks, pane, dist, e_CwAcw_Acw, tol);
        auto* glass = new Chain;
        for (int j = 0; j < chunks.Count(); ++j)
            for (int k = 0; chunks[j] && k < chunks[j]->Count(); ++k)
                if (const WinOSeg* s = (*chunks[j])[k]) {
                    // Area alone misses an opening turned over both ways: a 0.1 x 0.1 pane with a
                    // 0.06 frame leaves -0.02 x -0.02, a positive 0.0004. The direction of its
                    // sides shows it.
                    if (s->kind == WinOSeg::kOffset && s->base && !RunsAlong(*s, *s->base))
                        sound = false;
                    Seg* copy = s->Clone();
                    copy->id = OffsetSourceId(*s);
                    glass->Add(copy, chunks[j]->Count());
                }
        // Written as negated comparisons so that a NaN area also fails. The chain is still added,
        // and the remaining panes are still worked out.
        if (!(LoopArea(*glass) > 0) || !(LoopArea(*glass) < LoopArea(pane)))
            sound = false;
        out.Add(glass, loops.Count());
    }
    return sound;
}

void WindowShape::CalcSill(Chain& out, const WindowOpt& opt, const WallDepthEdge& probe, bool closed) const {
    if (rows.Count() == 0 || !rows[0] || rows[0]->Count() == 0)
        return;
    const Chain& first = *rows[0];
    const double h = DblOf(&opt, WindowOpt::kSillHeight), e = DblOf(&opt, WindowOpt::kSillExtend);
    V3 P0, P1;
    first[0]->CalcStartPos(P0);
    first[first.Count() - 1]->CalcEndPos(P1);
    // The sill hangs from the outer frame's corners where that frame is present. With f = 0.1 and
    // all three sides on, a row starting at (-1, -0.5) gives P0 = (-1.1, -0.6).
    if (IntOf(opt, WindowOpt::kOutFrame)) {
        const double f = DblOf(&opt, WindowOpt::kOutFrameSize);
        if (IntOf(opt, WindowOpt::kOutFrameLeft))
            P0.x -= f;
        if (IntOf(opt, WindowOpt::kOutFrameRight))
            P1.x += f;
        if (IntOf(opt, WindowOpt::kOutFrameDown)) {
            P0.y -= f;
            P1.y -= f;
        }
    }
    // Taken after the frame shift and before the extension: Q0 and Q1 lie h below the frame
    // corners, while A0 and A1 keep those corners for the open outline.
    V3 Q0 = P0 - V3(0, h, 0), Q1 = P1 - V3(0, h, 0);
    const V3 A0 = P0, A1 = P1;
    if (e != 0) {
        // A closed sill stops at a wall end.
        if (!(closed && probe.leftEnd)) {
            Q0.x -= e;
            P0.x -= e;
        }
        if (!(closed && probe.rightEnd)) {
            Q1.x += e;
            P1.x += e;
        }
    }
    auto line = [&](const V3& a, const V3& b) { out.Add(new LineSegment<double>(a, b, kInner), 6); };
    // The open outline runs A0, P0, Q0, Q1, P1, A1. Without an extension A0 equals P0 and A1
    // equals P1, so the end lines are left out rather than added with no length.
    if (!closed && e != 0)
        line(A0, P0);
    line(P0, Q0);
    line(Q0, Q1);
    line(Q1, P1);
    if (!closed && e != 0)
        line(P1, A1);
    if (closed)
        line(P1, P0);
}

void WindowShape::OffsetDownSeg(Chain& loop, double d) {
    const int n = loop.Count();
    const V3 down(0, -d, 0);
    auto isBottom = [&](int k) { return loop[k] && loop[k]->id == kBottom; };
    // All bottom segments move before any neighbour is touched, so the second pass reads lowered
    // ends only. Joints inside a run of bottom segments hold because both sides move by the same
    // d.
    for (int k = 0; k < n; ++k)
        if (isBottom(k))
            loop[k]->MoveCpBB(down);
    // The neighbours of a lowered run follow its ends.
    for (int k = 0; k < n; ++k) {
        if (!isBottom(k))
            continue;
        Seg& s = *loop[k];
        const int prev = (k + n - 1) % n, next = (k + 1) % n;
        if (!isBottom(prev) && loop[prev] && loop[prev] != &s) {
            Seg& p = *loop[prev];
            // Only the control point at the joint moves; the far end stays. A left side running
            // from y = 1 to 0 ends at -0.2 when d is 0.2.
            p.PM(p.Count() - 1).ChangeCpByState(s.PC(0).CalcCp());
        }
        if (!isBottom(next) && loop[next] && loop[next] != &s)
            loop[next]->PM(0).ChangeCpByState(s.PC(s.Count() - 1).CalcCp());
    }
    // Neighbours were changed point by point, so the boxes are renewed once all points are final.
    for (int k = 0; k < n; ++k)
        if (loop[k])
            loop[k]->RefreshBox();
}
