// Welding between the faces of a polygon set. The plain walk lets every
// later face take, pair by pair in the order of the double loop, the
// indices of an earlier face's corners it coincides with. A face is changed
// only by earlier faces, and every corner of it on its own: in order, each
// earlier face whose box meets its box offers its corners in turn, and the
// corner takes one that is another point within tol of the point it holds
// by then. So the faces are welded one after another, each corner asking the
// cells of space its reach meets (NearCells) for the corners of earlier
// faces held there that lie near it; the offers are kept in the plain order,
// and asked again from where a corner moved to when it moved.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/spatial/NearBoxes.h"
#include "foundation/spatial/NearCells.h"
#include "foundation/VecNear.h"
#include "foundation/system/ThreadScratch.h"
#include "geometry/polys/PolysJoin.h"

namespace {

// The plain double loop through the box tree: for faces whose points are
// not the set's own table, where corners index another table.
void JoinFaceWeldPlain(Polys& set, DynamicArray<char>& marks, double tol) {
    const int n = set.pols.Count();
    NearBoxes tree;
    for (int i = 0; i < n; ++i)
        if (const Pol* f = set.pols[i]; f && f->box.set)
            tree.Add(f->box, i);
    tree.Build();
    DynamicArray<int> near;
    for (int i = 0; i < n; ++i) {
        const Pol* a = set.pols[i];
        if (!a || !a->box.set)
            continue;
        near.Reset();
        tree.FindOverlap(near, a->box, tol);
        std::sort(near.begin(), near.end());
        for (int k = 0; k < near.Count(); ++k) {
            const int j = near[k];
            if (j > i && set.pols[j]->MergePolPointsBB(a->box, a->corners, tol))
                marks[j] = 1;
        }
    }
}

// A corner of a welded face, on the list of the cell of the point it holds.
struct Holder {
    int32_t face;
    int32_t corner;
    int32_t pnt;
    int32_t next;  // the next holder in the same cell, -1 none
};

// An offer to a corner: corner `corner` of face `face`, holding pnt.
struct Offer {
    int32_t face;
    int32_t corner;
    int32_t pnt;

    bool operator<(const Offer& o) const { return face != o.face ? face < o.face : corner < o.corner; }
};

// A place whose cell is known: its coordinates' bits and CellOf's answer.
struct Seen {
    uint64_t bits[3];
    int32_t code;  // INT32_MAX: nothing remembered

    bool Is(const uint64_t* b) const {
        return code != INT32_MAX && bits[0] == b[0] && bits[1] == b[1] && bits[2] == b[2];
    }
};

// A face's box without the box's own fields, its low corner less the
// tolerance as every offer's test subtracts it.
struct FlatBox {
    Vec3<double> minTol, max;
};

class Welder {
public:
    // One pass over the faces reads whether any indexes another table, their
    // corners, the scale and the boxes; the cells are made only when the
    // faces weld here (Ready).
    Welder(Polys& set, double tol) : set_(set), pnts_(set.pnts), tol_(tol), np_(set.pnts.Count()) {
        // A large set's cells go after it, as the thread's other kept
        // indexes do.
        cellsKept_.Keep(set.pols.Count() <= kThreadKeptItems);
        const int np = pnts_.Count();
        int corners = 0;
        double scale = 0;
        // The boxes every offer is checked against, side by side.
        boxes_.ReAlloc(set.pols.Count());
        for (int j = 0; j < set.pols.Count(); ++j) {
            // The face records lie apart in memory: load a few ahead.
            if (j + 16 < set.pols.Count())
                JoinPrefetchRecord(set.pols[j + 16]);
            const Pol* f = set.pols[j];
            if (!f || !f->box.set)
                continue;
            if (f->points != &set.pnts) {
                foreign_ = true;
                return;
            }
            corners += f->Count();
            for (int c = 0; c < 3; ++c)
                if (std::isfinite(f->box.min[c]) && std::isfinite(f->box.max[c]))
                    scale = std::max({scale, std::abs(f->box.min[c]), std::abs(f->box.max[c])});
            const Vec3<double>& lo = f->box.min;
            boxes_[j] = FlatBox{Vec3<double>(lo.x - tol, lo.y - tol, lo.z - tol), f->box.max};
        }
        // No two points are within a tolerance that is not above 0.
        if (!(tol > 0))
            return;
        // Points mostly come several to a cell: four corners to a point on a
        // sheet of quads, a few more at its rim. The places remembered below
        // ask the cells about once a place: the cells remember none.
        cells_.Reset(tol, scale, std::min(corners, np) / 8 * 5, false);
        cellOf_.ReAlloc(np);
        std::fill(cellOf_.begin(), cellOf_.end(), kUnknown);
        // Room for the places of a few hundred faces back, about one per
        // place in small sets (a place mostly comes with a few points).
        int seen = 16;
        while (seen < kSeen && seen < np / 4)
            seen *= 2;
        seen_.ReAlloc(seen);
        std::fill(seen_.begin(), seen_.end(), Seen{{0, 0, 0}, kUnknown});
        holders_.ReAlloc(corners);
        held_ = 0;
        ready_ = true;
    }

    bool Foreign() const { return foreign_; }
    bool Ready() const { return ready_; }

    // Starts loading the points of face j + 2, whose corners have been
    // asked for already (a face's own points come cold), and the cells of
    // face j's places not met yet, a few faces ahead of their weld (a place
    // remembered needs none).
    void Prefetch(int j) {
        if (j + 2 < set_.pols.Count())
            if (const Pol* f = set_.pols[j + 2])
                for (int q : f->corners)
                    if (IsPnt(q))
                        __builtin_prefetch(&pnts_.Pos(q));
        if (!cells_.IsLarge())
            return;
        const Pol* f = j < set_.pols.Count() ? set_.pols[j] : nullptr;
        if (!f || !f->box.set)
            return;
        for (int q : f->corners)
            if (IsPnt(q) && cellOf_[q] == kUnknown) {
                uint64_t b[3];
                if (!SeenOf(pnts_.Pos(q), b).Is(b))
                    cells_.Prefetch(pnts_.Pos(q));
            }
    }

    // Welds face j onto the earlier faces; true when a corner changed.
    bool Weld(int j) {
        Pol& f = *set_.pols[j];
        bool changed = false;
        for (int k = 0; k < f.Count(); ++k)
            // A corner that moves away and back still counts as changed.
            if (IsPnt(f.corners[k]) && Corner(f.corners[k], boxes_[j]))
                changed = true;
        // Its corners are final: later faces may take them.
        for (int k = 0; k < f.Count(); ++k) {
            const int q = f.corners[k];
            if (!IsPnt(q))
                continue;
            const int32_t c = CellOf(q);
            if (c == kNone)
                continue;
            const int32_t cell = c >= 0 ? c : ~c;
            if (cell >= first_.Count()) {
                const int from = first_.Count();
                // Cells come one by one: room grows geometrically.
                if (cells_.Count() > first_.Capacity())
                    first_.ReAllocMem(std::max(cells_.Count(), 2 * first_.Capacity()));
                first_.ReAlloc(cells_.Count());
                std::fill(first_.begin() + from, first_.end(), -1);
            }
            holders_[held_] = Holder{j, k, q, first_[cell]};
            first_[cell] = held_++;
        }
        return changed;
    }

private:
    bool IsPnt(int q) const { return uint32_t(q) < uint32_t(np_); }

    static constexpr int32_t kUnknown = INT32_MAX;
    static constexpr int32_t kNone = INT32_MIN;
    static constexpr int kSeen = 4096;

    // The cell of point q, ~cell when q's reach leaves it, kNone when q is
    // not finite; found once per point.
    // The remembered place p's bits b map to.
    Seen& SeenOf(const Vec3<double>& p, uint64_t* b) {
        std::memcpy(b, &p.x, sizeof(double));
        std::memcpy(b + 1, &p.y, sizeof(double));
        std::memcpy(b + 2, &p.z, sizeof(double));
        // Round values keep their low bits 0: the high bits are mixed down.
        uint64_t h = b[0] ^ std::rotl(b[1], 21) ^ std::rotl(b[2], 42);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return seen_[int(h & uint64_t(seen_.Count() - 1))];
    }

    int32_t CellOf(int q) {
        int32_t& c = cellOf_[q];
        if (c != kUnknown)
            return c;
        // Faces welded from a soup hold each place several times over, as
        // points of their own: a place met a little earlier, to the bit,
        // has the same cell and reach, remembered by a hash of its bits.
        const Vec3<double>& p = pnts_.Pos(q);
        uint64_t b[3];
        Seen& seen = SeenOf(p, b);
        if (seen.Is(b))
            return c = seen.code;
        bool inside = false;
        const int32_t cell = cells_.Cell(p, inside);
        c = cell < 0 ? kNone : inside ? cell : ~cell;
        seen = Seen{{b[0], b[1], b[2]}, c};
        return c;
    }

    // Moves a corner holding c along the offers in order; true when it took
    // any.
    bool Corner(int& c, const FlatBox& box) {
        bool took = false;
        Offer after{-1, -1, -1};
        Vec3<double> at = pnts_.Pos(c);
        for (bool first = true;; first = false) {
            const int32_t own = CellOf(c);
            if (first && own >= 0)
                if (const int r = InCell(c, own, at, box); r != kMoves)
                    return r != 0;
            Gather(c, own, box, after);
            bool moved = false;
            for (int i = 0; i < offerCount_; ++i) {
                const Offer& o = offers_[i];
                // An offer of the point c holds changes nothing, whether it
                // would pass or not; the others are tested only now, against
                // `at`, where c lies until it moves.
                if (o.pnt == c || !IsNearEach(pnts_.Pos(o.pnt), at, tol_) || !Meets(box, boxes_[o.face]))
                    continue;
                c = o.pnt;
                after = o;
                took = true;
                // Offers near the new point that were not near the old one
                // are found by asking again from there.
                if (!(pnts_.Pos(c) == at)) {
                    at = pnts_.Pos(c);
                    moved = true;
                    break;
                }
            }
            if (!moved)
                return took;
        }
    }

    // Corner walk of a point c whose reach stays in its cell `own`, where
    // every offer lies at c's place `at` or moves it (kMoves: the walk in
    // order decides). While c stays at `at`, taking an offer only changes
    // which point it holds: it ends on the last offer in order that is near
    // and whose box meets, and took any when one of them holds another
    // point than c. The holders come newest first, so the first that passes
    // is the last in order; after it only offers of other points can still
    // move c.
    static constexpr int kMoves = -1;
    int InCell(int& c, int32_t own, const Vec3<double>& at, const FlatBox& box) const {
        const int c0 = c;
        int last = -1;
        bool took = false;
        for (int h = own < first_.Count() ? first_[own] : -1; h >= 0; h = holders_[h].next) {
            const Holder& x = holders_[h];
            if (x.pnt == last || (last >= 0 && x.pnt == c0))
                continue;
            if (x.pnt == c0) {
                if (Meets(box, boxes_[x.face]))
                    last = c0;
                continue;
            }
            const Vec3<double>& p = pnts_.Pos(x.pnt);
            if (!IsNearEach(p, at, tol_) || !Meets(box, boxes_[x.face]))
                continue;
            if (!(p == at))
                return kMoves;
            took = true;
            if (last < 0)
                last = x.pnt;
        }
        if (last >= 0)
            c = last;
        return took ? 1 : 0;
    }

    // Box3::IsBoxOverlap(b, tol) of a face's box a, given as FlatBox.
    static bool Meets(const FlatBox& a, const FlatBox& b) {
        return !(b.minTol.x > a.max.x || a.minTol.x > b.max.x || b.minTol.y > a.max.y ||
                 a.minTol.y > b.max.y || b.minTol.z > a.max.z || a.minTol.z > b.max.z);
    }

    // The offers after `after` of the corners held in the cells point c's
    // reach meets, in the plain order. Those of c's own cell are left for
    // the caller to test for nearness and boxes (most hold c's point by
    // then); over cell sides only those near c whose face's box meets me
    // (the welding face's) are sorted.
    void Gather(int c, int32_t own, const FlatBox& me, const Offer& after) {
        offerCount_ = 0;
        if (own == kNone)
            return;
        if (own >= 0) {
            // A cell's holders come last first, so its list runs against
            // the plain order: the offers after `after` are a head of it.
            for (int h = own < first_.Count() ? first_[own] : -1; h >= 0; h = holders_[h].next) {
                const Holder& x = holders_[h];
                const Offer o{x.face, x.corner, x.pnt};
                if (!(after < o))
                    break;
                Add(o);
            }
            std::reverse(offers_.begin(), offers_.begin() + offerCount_);
            return;
        }
        const Vec3<double>& p = pnts_.Pos(c);
        int32_t reach[8];
        const int n = cells_.ReachIn(p, ~own, reach);
        for (int r = 0; r < n; ++r)
            for (int h = reach[r] < first_.Count() ? first_[reach[r]] : -1; h >= 0; h = holders_[h].next) {
                const Holder& x = holders_[h];
                const Offer o{x.face, x.corner, x.pnt};
                if (!(after < o))
                    break;
                if (IsNearEach(pnts_.Pos(x.pnt), p, tol_) && Meets(me, boxes_[x.face]))
                    Add(o);
            }
        // Few offers: insertion keeps it cheap.
        for (int i = 1; i < offerCount_; ++i)
            for (int k = i; k > 0 && offers_[k] < offers_[k - 1]; --k)
                std::swap(offers_[k], offers_[k - 1]);
    }

    void Add(const Offer& o) {
        if (offerCount_ == offers_.Count())
            offers_.ReAlloc(std::max(16, 2 * offerCount_));
        offers_[offerCount_++] = o;
    }

    Polys& set_;
    const Points<double>& pnts_;
    double tol_;
    const int np_;  // the weld adds no points
    ThreadScratch<NearCells> cellsKept_;
    NearCells& cells_ = *cellsKept_;
    DynamicArray<int32_t> cellOf_;  // see CellOf, kUnknown until asked
    DynamicArray<Seen> seen_;
    DynamicArray<int32_t> first_;  // the last holder of each cell, -1 none
    DynamicArray<Holder> holders_;
    int held_ = 0;
    DynamicArray<FlatBox> boxes_;  // of the faces with a box
    DynamicArray<Offer> offers_;
    int offerCount_ = 0;
    JoinKept<int32_t, struct CellOfUse> cellOfKept_{cellOf_};
    JoinKept<Seen, Welder> seenKept_{seen_};
    JoinKept<int32_t, struct FirstUse> firstKept_{first_};
    JoinKept<Holder, Welder> holdersKept_{holders_};
    JoinKept<FlatBox, Welder> boxesKept_{boxes_};
    bool foreign_ = false;
    bool ready_ = false;
};

}  // namespace

void JoinFaceWeldCells(Polys& set, DynamicArray<char>& marks, double tol) {
    const int n = set.pols.Count();
    // A face's own points first: they read nothing of other faces.
    auto own = [&](int j) {
        if (Pol* f = set.pols[j]; f && set.pnts.MergeArr(f->corners, tol)) {
            f->Reset2D();
            marks[j] = 1;
        }
    };
    Welder w(set, tol);
    if (!w.Ready()) {
        for (int j = 0; j < n; ++j)
            own(j);
        if (w.Foreign())
            JoinFaceWeldPlain(set, marks, tol);
        return;
    }
    // Face j welds after its own points and those of every earlier face.
    constexpr int kAhead = 4;
    for (int j = 0; j < n; ++j) {
        JoinPrefetchFace(set.pols, j, 1);
        w.Prefetch(j + kAhead);
        own(j);
        Pol* f = set.pols[j];
        if (!f || !f->box.set)
            continue;
        if (w.Weld(j)) {
            f->Reset2D();
            marks[j] = 1;
        }
    }
}
