// The faces of a wall network: division points of their edges, the outline
// pieces of straight faces, the face surfaces and the bridges to the
// opposite face.

#include "architecture/walls/WallSur.h"

#include <limits>

#include "architecture/walls/WallsNurbs.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace wallsur_detail {

// Turns the faces of a wall network into surfaces. A face joins its bottom and top segments by two
// vertical edges; DivideOutline cuts the four edges at the division lists, CalcSideElemOut fills
// the closed chains of pieces, and CalcBridgeElemOut spans the gap to the opposite face. The steps
// share state through the id and flags of the segments: pieces inherit both from their edge, and
// division replaces the outline, so marks set on older pieces are lost. Bridging clears the paired
// flag on both faces, so the strips between them are built once.
template <class T>
const PRef<T>& FirstP(const BaseSeg<T>& s) {
    return s.PC(0);
}
template <class T>
const PRef<T>& LastP(const BaseSeg<T>& s) {
    return s.PC(s.Count() - 1);
}

// Two references name one point: the same number (not negative), the same
// kind. Positions are not compared.
template <class T>
bool SamePnt(const PRef<T>& a, const PRef<T>& b) {
    return a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state;
}

// The point of a division entry on edge: the edge's own end reference when
// the entry names it, else a new point at the parameter.
template <class T>
PntPos<T> DivRef(const BaseSeg<T>& edge, const IdT<T>& d) {
    for (const PRef<T>* r : {&FirstP(edge), &LastP(edge)})
        if (r->pnt == d.id && r->state == e_PRefState_NewPnt) {
            // The position comes from the edge's own end reference, not from evaluating the edge
            // at d.t, so rounding in the parameter cannot move a corner.
            PntPos<T> p(r->CalcCp(), d.id);
            p.state = r->state;
            return p;
        }
    Vec3<T> pos;
    edge.CalcPnt(pos, d.t);
    PntPos<T> p(pos, d.id);
    // Same number and same state are what SamePnt compares, so pieces of two edges divided at one
    // id (not negative) chain together.
    p.state = e_PRefState_NewPnt;
    return p;
}

// Line pieces between consecutive entries of divs on edge, forwards or
// backwards, appended to out with the edge's id and flags; the count.
template <class T>
int AddPieces(Container<BaseSeg<T>>& out, const BaseSeg<T>& edge, const DynamicArray<IdT<T>>& divs,
              bool back) {
    const int n = divs.Count();
    int made = 0;
    for (int k = 0; k + 1 < n; ++k) {
        // With four entries, forwards gives the pairs 0-1, 1-2, 2-3 and backwards 3-2, 2-1, 1-0,
        // so the pieces chain end to start either way.
        const int a = back ? n - 1 - k : k, b = back ? n - 2 - k : k + 1;
        auto* s = new LineSegment<T>(DivRef(edge, divs[a]), DivRef(edge, divs[b]));
        // CalcBridgeSur finds partners by this id and these flags.
        s->id = edge.id;
        s->flags = edge.flags;
        out.Add(s, 8);
        ++made;
    }
    return made;
}

template <class T>
BaseSeg<T>* Reversed(const BaseSeg<T>& s) {
    BaseSeg<T>* c = s.Clone();
    if (c)
        c->Reverse();
    return c;
}

// A planar surface of one closed chain (consumed); null for fewer than two
// pieces.
template <class T>
Surface<T>* FlatOf(Points<T>& table, Container<BaseSeg<T>>& chain) {
    if (chain.Count() < 2)
        return nullptr;
    auto* cur = new NurbsCurve<T>(table, chain, true);
    return new FlatSurface<T>(table, nullptr, cur);
}

// Appends a line from a to b unless both name one point.
template <class T>
void AddJoin(Container<BaseSeg<T>>& chain, const PRef<T>& a, const PRef<T>& b) {
    if (!SamePnt(a, b))
        chain.Add(new LineSegment<T>(a, b), 4);
}

template <class T>
T Dist(const PRef<T>& a, const PRef<T>& b) {
    return (a.CalcCp() - b.CalcCp()).Length();
}

template <class T>
Vec3<T> Mid(const BaseSeg<T>& s) {
    // Halfway by parameter, which on a curve need not be halfway by length.
    Vec3<T> p;
    s.CalcPnt(p, (s.StartT() + s.EndT()) / 2);
    return p;
}

}  // namespace wallsur_detail

template <class T>
WallSur<T>::WallSur(Seg* bottomSeg, Seg* topSeg, int planeAxis)
    : bottom(bottomSeg), top(topSeg), axis(planeAxis) {
    using namespace wallsur_detail;
    right = std::make_unique<LineSegment<T>>(LastP(*bottom), LastP(*top));
    left = std::make_unique<LineSegment<T>>(FirstP(*bottom), FirstP(*top));
    Vec3<T> up, along;
    // Both tangents are taken at the corner where the bottom ends, so on a curved face the normal
    // need not hold elsewhere.
    right->CalcTan(up, right->StartT());
    bottom->CalcTan(along, bottom->EndT());
    norm.CrossRightInPlatfNorm(up, along);
}

template <class T>
void WallSur<T>::CalcEdgNewPnt(Divs& out, const Seg& line, bool end) const {
    if (!end)
        return;
    const IdT<T> ends[2] = {{line.PC(0).pnt, line.StartT()}, {line.PC(line.Count() - 1).pnt, line.EndT()}};
    for (const IdT<T>& e : ends) {
        bool there = false;
        // Parameters are compared exactly and ids not at all: an entry already at an end keeps its
        // own id. New entries go to the tail unsorted, so a list holding 0.5 on a line from 0 to 1
        // becomes 0.5, 0, 1. AddPieces joins neighbours in the list, so it must be in parameter
        // order before DivideOutline.
        for (int k = 0; k < out.Count() && !there; ++k)
            there = out[k].t == e.t;
        if (!there)
            out.Add(e, 8);
    }
}

template <class T>
WallFSur<T>::WallFSur(Seg* bottomSeg, Seg* topSeg, int planeAxis) : WallSur<T>(bottomSeg, topSeg, planeAxis) {
    // Until divided: the bottom, the right edge, the top and the left edge.
    outline.Add(this->bottom->Clone(), 4);
    outline.Add(this->right->Clone(), 4);
    outline.Add(wallsur_detail::Reversed(*this->top), 4);
    outline.Add(wallsur_detail::Reversed(*this->left), 4);
    rightI = 1;
    rightN = 1;
    leftI = 3;
    leftN = 1;
}

template <class T>
void WallFSur<T>::DivideOutline() {
    using namespace wallsur_detail;
    // An edge with fewer than two entries would give no piece and leave a gap, so unless all four
    // lists can be used the former outline stays.
    if (this->divBottom.Count() < 2 || this->divRight.Count() < 2 || this->divTop.Count() < 2 ||
        this->divLeft.Count() < 2)
        return;
    outline.Reset();
    AddPieces(outline, *this->bottom, this->divBottom, false);
    // Read before the edge's pieces are added, so it is the index of the first one: three bottom
    // entries make pieces 0 and 1, rightI is 2, and four right entries make rightN 3.
    rightI = outline.Count();
    rightN = AddPieces(outline, *this->right, this->divRight, false);
    AddPieces(outline, *this->top, this->divTop, true);
    leftI = outline.Count();
    leftN = AddPieces(outline, *this->left, this->divLeft, true);
}

template <class T>
bool WallFSur<T>::IterOutlineOut(DynamicArray<int>& chain, int start) {
    using namespace wallsur_detail;
    const int n = outline.Count();
    chain.Reset();
    int i = start;
    while (i >= 0 && i < n && !(outline[i]->flags & kWallSegVisited)) {
        // The mark ends the walk when it comes round to its start. It is left set, so the caller
        // clears it before and after a round of walks.
        outline[i]->flags |= kWallSegVisited;
        chain.Add(i, 4);
        const int j = (i + 1) % n;
        if (!SamePnt(LastP(*outline[i]), FirstP(*outline[j])))
            break;
        i = j;
    }
    // Empty when start is out of range or already visited.
    if (chain.Count() == 0)
        return false;
    return SamePnt(LastP(*outline[chain.Last()]), FirstP(*outline[chain[0]]));
}

template <class T>
bool WallFSur<T>::CalcSideElemOut(WallsNurbs<T>& m) {
    for (Seg* s : outline)
        s->flags &= ~f_SegFlag(kWallSegVisited);
    bool made = false;
    DynamicArray<int> chain;
    for (int i = 0; i < outline.Count(); ++i) {
        if (outline[i]->flags & kWallSegVisited)
            continue;
        // The pieces of an open chain stay marked, so a later start does not take them up again.
        if (!IterOutlineOut(chain, i))
            continue;
        Container<Seg> loop;
        // Clones, because FlatOf consumes the chain while the outline is still needed for the
        // bridges.
        for (int k = 0; k < chain.Count(); ++k)
            loop.Add(outline[chain[k]]->Clone(), chain.Count());
        // AddSurf stands left of the || so that it runs for each loop, also after one has
        // succeeded.
        made = m.AddSurf(wallsur_detail::FlatOf(m.pnts, loop)) || made;
    }
    for (Seg* s : outline)
        s->flags &= ~f_SegFlag(kWallSegVisited);
    return made;
}

template <class T>
void WallFSur<T>::CalcBridgeElemOut(WallsNurbs<T>& m, WallSur<T>& opp) {
    for (int i = 0; i < outline.Count(); ++i)
        CalcBridgeSur(m, opp, i);
}

template <class T>
void WallFSur<T>::CalcBridgeSur(WallsNurbs<T>& m, WallSur<T>& opp, int i) {
    using namespace wallsur_detail;
    Seg& p = *outline[i];
    // Passes only when paired is set and linked is not: 0x10000 goes on, 0x14000 and 0x4000
    // return.
    if ((p.flags & (kWallSegPaired | kWallSegLinked)) != kWallSegPaired)
        return;
    // Null from a face that keeps no outline, such as a WallGSur.
    Container<Seg>* other = opp.OutlineDivM();
    if (!other)
        return;
    const Vec3<T> pm = Mid(p);
    int best = -1;
    T bestD = std::numeric_limits<T>::max();
    for (int k = 0; k < other->Count(); ++k) {
        const Seg& q = *(*other)[k];
        if (!(q.flags & kWallSegPaired) || q.id != p.id)
            continue;
        // All pieces cut from one edge share its id, so distance decides. The start of p is
        // measured against the end of q: for p from 0 to 2 and a wall 1 thick, the piece from 2 to
        // 0 scores 3 and its neighbour from 4 to 2 about 6.7.
        const T d = Dist(FirstP(p), LastP(q)) + (pm - Mid(q)).Length() + Dist(LastP(p), FirstP(q));
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    if (best < 0)
        return;
    Seg& q = *(*other)[best];
    // Both pieces are taken out before building, so neither a later piece nor the opposite face's
    // own pass can match them again.
    p.flags &= ~f_SegFlag(kWallSegPaired);
    q.flags &= ~f_SegFlag(kWallSegPaired);
    p.id = -1;
    q.id = -1;
    if (p.Count() == 2 && q.Count() == 2) {
        // Both pieces against the way their faces walk them.
        Container<Seg> loop;
        loop.Add(Reversed(p), 4);
        // The loop runs from p's end to its start, across to q's end, along to q's start and back
        // across to p's end.
        AddJoin(loop, FirstP(p), LastP(q));
        loop.Add(Reversed(q), 4);
        AddJoin(loop, FirstP(q), LastP(p));
        // Where the pieces touch at one end a join drops out and a triangle remains; touching at
        // both ends leaves two lines and no area.
        if (loop.Count() >= 3)
            m.AddSurf(FlatOf(m.pnts, loop));
        return;
    }
    // Turned round so that the ruling joins p's start to q's end, the same matching as in the
    // search.
    std::unique_ptr<Seg> rq(Reversed(q));
    if (rq)
        m.AddSurf(Surface<T>::CreateLoftU(m.pnts, p, *rq, 0));
}

template <class T>
bool WallGSur<T>::CalcSideElemOut(WallsNurbs<T>& m) {
    return m.AddSurf(Surface<T>::CreateLoftU(m.pnts, *this->bottom, *this->top, 0));
}

template <class T>
void WallGSur<T>::CalcBridgeElemOut(WallsNurbs<T>& m, WallSur<T>& opp) {
    using namespace wallsur_detail;
    // The opposite face builds the same strips: only the first of the two.
    if (!(this->bottom->flags & kWallSegPaired) || !opp.bottom || !opp.top)
        return;
    {
        Container<Seg> loop;
        // Both tops are walked in their own direction, so the joins cross the wall when the two
        // faces run opposite ways.
        loop.Add(opp.top->Clone(), 4);
        AddJoin(loop, LastP(*opp.top), FirstP(*this->top));
        loop.Add(this->top->Clone(), 4);
        AddJoin(loop, LastP(*this->top), FirstP(*opp.top));
        m.AddSurf(FlatOf(m.pnts, loop));
    }
    {
        Container<Seg> loop;
        // Walked against both bottoms, the reverse sense of the top strip.
        loop.Add(Reversed(*this->bottom), 4);
        AddJoin(loop, FirstP(*this->bottom), LastP(*opp.bottom));
        loop.Add(Reversed(*opp.bottom), 4);
        AddJoin(loop, FirstP(*opp.bottom), LastP(*this->bottom));
        m.AddSurf(FlatOf(m.pnts, loop));
    }
    // With the flag gone from its bottom, the opposite face returns at the first test when its own
    // turn comes.
    for (WallSur<T>* f : {static_cast<WallSur<T>*>(this), &opp})
        for (Seg* s : {f->bottom.get(), f->top.get()})
            s->flags &= ~f_SegFlag(kWallSegPaired);
}

template class WallSur<double>;
template class WallFSur<double>;
template class WallGSur<double>;
