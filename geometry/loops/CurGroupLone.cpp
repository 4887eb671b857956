// Curve groups: a lone closed polyline whose joining would change nothing
// (the sketch's rectangles and outlines) made into its loops directly, as
// the general walk over its exploded copies makes them.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "foundation/VecNear.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/CurGroup.h"

namespace {

// Room for a lone curve's corners: on the stack for the few lines of most
// outlines, left unset (every corner is written before it is read; zeroing
// the room was a twentieth of a drag's grouping).
class CornerRoom {
public:
    CornerRoom() {}
    Vec3<double>* At(int n) {
        if (n <= kFew)
            return m_few.v;
        m_many.ReAlloc(n);
        return m_many.Data();
    }

private:
    static constexpr int kFew = 16;
    union Few {
        Few() {}
        Vec3<double> v[kFew];
    } m_few;
    DynamicArray<Vec3<double>> m_many;
};

// The same position bit for bit: a zero and a negative zero are equal, yet
// a walk reading one end of a joint gives other bits than one reading the
// other end.
bool SamePos(const Vec3<double>& a, const Vec3<double>& b) {
    using std::bit_cast;
    return bit_cast<uint64_t>(a.x) == bit_cast<uint64_t>(b.x) &&
           bit_cast<uint64_t>(a.y) == bit_cast<uint64_t>(b.y) &&
           bit_cast<uint64_t>(a.z) == bit_cast<uint64_t>(b.z);
}

// Every segment a line whose cached ends are its stored points and whose
// box is theirs, each starting exactly where the one before ends (the last
// closing onto the first): the copies then share those joints and read the
// same positions whichever table they come from. corner[k] gets the start
// of segment k.
bool IsPlainChain(const Cur& c, Vec3<double>* corner) {
    const Points<double>& store = *c.points;
    const Container<BaseSeg<double>>& chain = c.Seg();
    const int m = chain.Count();
    for (int k = 0; k < m; ++k) {
        const BaseSeg<double>* s = chain[k];
        if (!s || typeid(*s) != typeid(LineSegment<double>))
            return false;
        // A line: its two ends read directly.
        const auto& l = static_cast<const LineSegment<double>&>(*s);
        if (l.closed)
            return false;
        for (const PntPos<double>* r : {&l.a, &l.b})
            if (!store.IsPnt(r->PntI()) || !SamePos(store.Pos(r->PntI()), r->pos) || !r->pos.IsFinite())
                return false;
        Box3<double> b;
        b.Set2Pnt(l.a.pos, l.b.pos);
        if (!l.box.set || !(l.box.min == b.min) || !(l.box.max == b.max))
            return false;
        corner[k] = l.a.pos;
        if (k > 0 && !SamePos(corner[k], corner[k - 1 + m]))
            return false;
        corner[k + m] = l.b.pos;
    }
    return SamePos(corner[0], corner[2 * m - 1]);
}

// Two of the m corners within dist; sorted by first coordinate (in
// sorted), only neighbours in that order can be.
bool HasNearCorners(const Vec3<double>* corner, int m, double dist, Vec3<double>* sorted) {
    std::copy(corner, corner + m, sorted);
    std::sort(sorted, sorted + m, [](const Vec3<double>& a, const Vec3<double>& b) { return a.x < b.x; });
    for (int k = 0; k < m; ++k)
        for (int j = k + 1; j < m && sorted[j].x - sorted[k].x < dist; ++j)
            if (IsNearEach(sorted[k], sorted[j], dist))
                return true;
    return false;
}

// IsLonePlain with room for 2 m corners in corner (the starts, then the
// ends of the segments) and m in sorted.
bool IsPlain(const Cur& c, double dist, Vec3<double>* corner, Vec3<double>* sorted) {
    // Ends meet only within a positive distance; fewer than three corners
    // fold back on themselves.
    // The chain test finds every segment a line (two control points).
    if (!(dist > 0) || !std::isfinite(dist) || !c.closed || !c.points || c.SegCount() < 3)
        return false;
    return IsPlainChain(c, corner) && !HasNearCorners(corner, c.SegCount(), dist, sorted);
}

// Curs::AddCurSeg(in's index, c, store, k, reverse, grow) for line k of a
// plain chain, its steps named directly (no dispatch per step); prev is the
// line this one follows in in (null for the first). The curve's closed flag
// is left to the caller: each add refreshes it from the whole chain, so the
// last one alone decides.
LineSegment<double>& AddLoneLine(Curs& to, Cur& in, const LineSegment<double>& src,
                                 const Points<double>& store, const LineSegment<double>* prev, bool reverse,
                                 int grow) {
    using Line = LineSegment<double>;
    to.Touch();
    std::unique_ptr<BaseSeg<double>> own(Cur::CopySeg(src, to.blocks));
    // The copy of a line is a line.
    Line& k = static_cast<Line&>(*own);
    if (reverse)
        k.Line::Reverse();
    // Positions as the source's table holds them.
    k.Line::RefreshP(store);
    const int last = prev && to.PntStore->IsPnt(prev->b.PntI()) ? prev->b.PntI() : -1;
    k.a.ResetId();
    k.b.ResetId();
    if (last >= 0)
        k.a.CopyId(prev->b);
    k.Line::RefreshNoPnt(*to.PntStore);
    if (last >= 0)
        k.Line::RefreshP(*to.PntStore, 0);
    k.Line::RefreshBox();
    in.NurbsCurve<double>::MoveSegBB(own.release(), std::clamp(grow, 1, Curs::kMaxGrowHint));
    return k;
}

// The seed, indices[0], when it is a curve that IsPlain (else null), and
// its 2 m corners.
class PlainSeed {
public:
    PlainSeed(const DynamicArray<int>& indices, const Container<Cur>& curves, double dist) {
        const int seedI = indices.Count() > 0 ? indices[0] : -1;
        const Cur* c = seedI >= 0 && seedI < curves.Count() ? curves[seedI] : nullptr;
        if (!c)
            return;
        m = c->SegCount();
        Vec3<double>* at = m_corner.At(2 * m);
        corner = at;
        seed = IsPlain(*c, dist, at, m_sorted.At(m)) ? c : nullptr;
    }

    const Cur* seed = nullptr;
    const Vec3<double>* corner = nullptr;
    int m = 0;

private:
    CornerRoom m_corner, m_sorted;
};

// The walk of a plain seed from the start's segment: forwards from a
// start, backwards from an end, m segments round.
struct LoneWalk {
    LoneWalk(const Cur& seed, const st_CURPNT& start)
        : chain(seed.Seg()),
          m(chain.Count()),
          step(start.end == 0 ? 1 : m - 1),
          rev(start.end == 1),
          // The walk's loops take their fields from the exploded input they
          // start on: the gathered copy (the source's element fields) for
          // the first segment, a new curve of none for the others; the
          // inner loop is that input's copy, turned when walked backwards.
          head(start.cur == 0) {}
    // IsPlain found every segment a line.
    const LineSegment<double>& Line(int k) const {
        return static_cast<const LineSegment<double>&>(*chain[k]);
    }
    int Next(int k) const { return (k + step) % m; }

    const Container<BaseSeg<double>>& chain;
    const int m;
    const int step;
    const bool rev;
    const bool head;
};

// The element fields a loop takes from the source it starts on.
void TakeElementFields(Cur& loop, const Cur& src) {
    loop.hostPol = src.hostPol;
    loop.mat = src.mat;
    loop.sketch = src.sketch;
    loop.elemIndex = src.elemIndex;
}

// The seed's index removed: the last index takes its place.
void RemoveSeed(DynamicArray<int>& indices) {
    indices[0] = indices.Last();
    indices.ReAlloc(indices.Count() - 1);
}

}  // namespace

bool CurGroup::IsLonePlain(const Cur& c, double dist) {
    CornerRoom corner, sorted;
    const int m = c.SegCount();
    return IsPlain(c, dist, corner.At(2 * m), sorted.At(m));
}

bool CurGroup::AllocLone(DynamicArray<int>& indices, Container<Cur>& curves, double dist) {
    const PlainSeed plain(indices, curves, dist);
    if (!plain.seed)
        return false;
    const Cur& c = *plain.seed;
    const int m = plain.m;
    start = LoneStart(plain.corner, m);
    const LoneWalk w(c, start);
    const int sketch = w.head ? c.sketch : -1;
    if (!loopsOnly) {
        ReservePnts(*outline.PntStore, m + 1);
        outline.AddEmptyCur(sketch, -1, 1);
    }
    ReservePnts(*inlines.PntStore, m + 1);
    const int first = inlines.AddEmptyCur(sketch, -1, 1);
    Cur& in = *inlines.CurAt(first);
    if (w.head)
        TakeElementFields(in, c);
    const LineSegment<double>* prev =
        &AddLoneLine(inlines, in, w.Line(start.cur), *c.points, nullptr, false, CurGroupGrowStep(m));
    if (w.rev)
        in.Reverse();
    for (int s = 0, k = start.cur; s < m; ++s, k = w.Next(k)) {
        if (!loopsOnly)
            outline.AddCurSeg(0, c, *c.points, k, w.rev, CurGroupGrowStep(m));
        if (s > 0)
            prev = &AddLoneLine(inlines, in, w.Line(k), *c.points, prev, w.rev, 8);
    }
    in.RefreshClosed();
    if (!loopsOnly)
        outline.CurAt(0)->LockCurve();
    in.LockCurve();
    // The gathered copy's box, as its segments' boxes make it.
    const Container<BaseSeg<double>>& chain = c.Seg();
    Box3<double> cb = chain[0]->box;
    for (int k = 1; k < m; ++k)
        cb.AddBoxFast(chain[k]->box);
    if (cb.set)
        box.AddBoxFast(cb);
    RemoveSeed(indices);
    return true;
}

bool CurGroup::ExportLone(DynamicArray<int>& indices, Container<Cur>& curves, e_PAxis ax, double dist,
                          CurBlocks& blocks, Curs& out) {
    using Line = LineSegment<double>;
    const PlainSeed plain(indices, curves, dist);
    if (!plain.seed)
        return false;
    const Cur& c = *plain.seed;
    const int m = plain.m;
    const st_CURPNT from = LoneStart(ax, plain.corner, m);
    const LoneWalk w(c, from);
    // The room the export takes for a group table of m + 1 points and one
    // loop.
    Points<double>& table = *out.PntStore;
    if (const int64_t need = int64_t(table.Count()) + m + 1; need > table.pnts.Capacity())
        table.ReAllocMem(CurGroupRoomFor(need, table.pnts.Capacity()));
    if (const int64_t need = int64_t(out.CurCount()) + 1; need > out.CurList.Capacity())
        out.CurList.ReAllocMem(CurGroupRoomFor(need, out.CurList.Capacity()));
    std::unique_ptr<Cur> own(blocks.Make<Cur>(kCurBlock, blocks.bound, table, w.head ? c.sketch : -1, -1));
    Cur& in = *own;
    if (w.head)
        TakeElementFields(in, c);
    // Each line as AddLoneLine makes it, the first turned after it is in.
    const Points<double>& store = *c.points;
    const Line* prev = nullptr;
    for (int s = 0, k = from.cur; s < m; ++s, k = w.Next(k)) {
        std::unique_ptr<BaseSeg<double>> copy(blocks.Make<Line>(kLineBlock, blocks.bound, w.Line(k)));
        Line& l = static_cast<Line&>(*copy);
        if (s > 0 && w.rev)
            l.Line::Reverse();
        l.Line::RefreshP(store);
        l.a.ResetId();
        l.b.ResetId();
        // Its start at the point the line before ends on.
        if (prev)
            l.a.pos = prev->b.pos;
        l.Line::RefreshBox();
        in.NurbsCurve<double>::MoveSegBB(copy.release(),
                                         s == 0 ? std::clamp(CurGroupGrowStep(m), 1, Curs::kMaxGrowHint) : 8);
        if (s == 0 && w.rev)
            l.Line::Reverse();
        prev = &l;
    }
    // The lock and the export's remap then leave line s from out point s to
    // point s + 1, the last back to point 0 (the first line's start welded
    // onto the last one's end), every state unchanged, and the points in
    // that order at the lines' ends.
    const Container<BaseSeg<double>>& chain = in.NurbsCurve<double>::Seg();
    auto line = [&chain](int s) -> Line& { return static_cast<Line&>(*chain.items[s]); };
    const int base = table.Count();
    line(0).a.pos = line(m - 1).b.pos;
    for (int s = 0; s < m; ++s) {
        Line& l = line(s);
        l.a.pnt = base + s;
        l.b.pnt = base + (s + 1 < m ? s + 1 : 0);
        l.a.state = e_PRefState_None;
        l.b.state = e_PRefState_None;
        table.AddPoint(l.a.pos, 2);
    }
    in.closed = 1;
    // What handing the loop over sets (the rest as a new curve has it).
    in.sketchCol = in.sketch;
    in.hostElem = -1;
    in.bubble = Bubble3<double>();
    out.Touch();
    out.CurList.Add(own.release(), 1);
    RemoveSeed(indices);
    return true;
}
