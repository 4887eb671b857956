// Welding between faces whose near points lie at one place. Faces read
// from a soup or a mesh mostly hold their shared corners on copies of one
// place to the bit, each place far beyond the tolerance from the next.
// There the plain walk is simple: every corner at a place is offered only
// corners at that place, by faces whose boxes meet its own (both hold the
// place), so it ends on the point the earlier faces' corners there hold,
// which is the point of the first corner at the place. Such sets are
// recognised in one pass over the corners, which names their places by a
// hash of the coordinates, and one over the places, which asks the cells
// whether any two lie within the tolerance; a set that fails either keeps
// its faces as they were, for the walk through the cells.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/spatial/NearCells.h"
#include "foundation/system/ThreadScratch.h"
#include "foundation/VecNear.h"
#include "geometry/polys/PolysJoin.h"

namespace {

// A place the faces' corners hold.
struct Place {
    Vec3<double> at;
    int32_t pnt;   // the point of the first corner there of a face with a box, -1 none yet
    int32_t next;  // the place before it in the same cell, -1 none
};

bool IsFinitePlace(const Vec3<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool InBox(const Box3<double>& b, const Vec3<double>& p) {
    return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y && b.min.z <= p.z &&
           p.z <= b.max.z;
}

class PlaceWeld {
public:
    PlaceWeld(Polys& set, double tol) : set_(set), pnts_(set.pnts), tol_(tol), np_(set.pnts.Count()) {
        cellsKept_.Keep(set.pols.Count() <= kThreadKeptItems);
    }

    bool Run(DynamicArray<char>& marks) {
        // The slots stay within an int's range.
        if (np_ > (1 << 28))
            return false;
        // Places mostly come several corners to one: a quarter of the
        // points seldom needs the table grown.
        uint32_t size = 16;
        while (size < uint32_t(np_) / 8 * 5)
            size *= 2;
        places_.Reset();
        Rehash(size);
        // A set whose points are near without being at one place mostly
        // shows it among its first faces: they are checked before the rest
        // are read (and again with the rest, in cells sized for all).
        const int n = set_.pols.Count(), first = std::min(n, kFirstFaces);
        if (!Gather(0, first) || (first < n && (!Apart() || !Gather(first, n))) || !Apart())
            return false;
        Apply(marks);
        return true;
    }

private:
    bool IsPnt(int q) const { return uint32_t(q) < uint32_t(np_); }

    static uint64_t HashOf(const Vec3<double>& p) {
        // -0 and 0 are one place: both hash as 0.
        const double v[3] = {p.x + 0.0, p.y + 0.0, p.z + 0.0};
        uint64_t b[3];
        std::memcpy(b, v, sizeof(b));
        // Round values keep their low bits 0: the high bits are mixed down.
        uint64_t h = b[0] ^ std::rotl(b[1], 21) ^ std::rotl(b[2], 42);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

    // The place of a finite p, made when new.
    int32_t PlaceOf(const Vec3<double>& p) {
        for (uint32_t s = uint32_t(HashOf(p)) & mask_;; s = (s + 1) & mask_) {
            const int32_t at = slots_[int(s)];
            if (at < 0) {
                const int32_t made = places_.Count();
                places_.Add(Place{p, -1, -1}, std::max(64, made));
                slots_[int(s)] = made;
                scale_ = std::max({scale_, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
                if (2 * uint32_t(places_.Count()) > mask_)
                    Rehash(2 * (mask_ + 1));
                return made;
            }
            if (places_[at].at == p)
                return at;
        }
    }

    void Rehash(uint32_t size) {
        mask_ = size - 1;
        slots_.ReAlloc(int(size));
        std::fill(slots_.begin(), slots_.end(), -1);
        for (int32_t k = 0; k < places_.Count(); ++k) {
            uint32_t s = uint32_t(HashOf(places_[k].at)) & mask_;
            while (slots_[int(s)] >= 0)
                s = (s + 1) & mask_;
            slots_[int(s)] = k;
        }
    }

    // The place of every corner of faces from..to-1, in order, after those
    // gathered (-1: no point of the set, or one not finite, which is near
    // nothing); false when a face with a box does not hold its corners or
    // indexes another table.
    bool Gather(int from, int to) {
        const int n = set_.pols.Count();
        int k = gathered_;
        for (int j = from; j < to; ++j) {
            JoinPrefetchFace(set_.pols, j, 1);
            if (j + 4 < n)
                if (const Pol* g = set_.pols[j + 4])
                    for (int q : g->corners)
                        if (IsPnt(q))
                            __builtin_prefetch(&pnts_.Pos(q));
            const Pol* f = set_.pols[j];
            if (!f)
                continue;
            const bool boxed = f->box.set;
            if (boxed && f->points != &set_.pnts)
                return false;
            const int m = f->Count();
            if (m > INT_MAX / 2 - k)
                return false;
            if (k + m > corner_.Count())
                corner_.ReAlloc(std::max(k + m, 2 * corner_.Count()));
            for (int c = 0; c < m; ++c) {
                const int q = f->corners[c];
                int32_t place = -1;
                if (IsPnt(q) && IsFinitePlace(pnts_.Pos(q))) {
                    const Vec3<double>& p = pnts_.Pos(q);
                    if (boxed && !InBox(f->box, p))
                        return false;
                    place = PlaceOf(p);
                    if (boxed && places_[place].pnt < 0)
                        places_[place].pnt = q;
                }
                corner_[k + c] = place;
            }
            k += m;
        }
        gathered_ = k;
        return true;
    }

    // Whether no two places lie within tol of each other: each is checked
    // against the earlier ones in the cells its reach meets.
    bool Apart() {
        const int count = places_.Count();
        cells_.Reset(tol_, scale_, 2 * count, false);
        heads_.Reset();
        for (int32_t k = 0; k < count; ++k) {
            Place& pl = places_[k];
            bool inside = false;
            const int32_t cell = cells_.Cell(pl.at, inside);
            if (cell < 0)
                return false;
            // Cells come one by one.
            while (cell >= heads_.Count())
                heads_.Add(-1, std::max(64, heads_.Count()));
            int32_t reach[8] = {cell};
            const int r = inside ? 1 : cells_.ReachIn(pl.at, cell, reach);
            for (int i = 0; i < r; ++i)
                for (int32_t h = reach[i] < heads_.Count() ? heads_[reach[i]] : -1; h >= 0;
                     h = places_[h].next)
                    if (IsNearEach(places_[h].at, pl.at, tol_))
                        return false;
            pl.next = heads_[cell];
            heads_[cell] = k;
        }
        return true;
    }

    // A face without a box only welds its own points; the corners of one
    // with a box take the point of their place.
    void Apply(DynamicArray<char>& marks) {
        const int n = set_.pols.Count();
        int k = 0;
        for (int j = 0; j < n; ++j) {
            JoinPrefetchFace(set_.pols, j, 1);
            Pol* f = set_.pols[j];
            if (!f)
                continue;
            const int m = f->Count();
            bool changed = false;
            if (!f->box.set) {
                changed = pnts_.MergeArr(f->corners, tol_);
            } else {
                for (int c = 0; c < m; ++c)
                    if (const int32_t place = corner_[k + c];
                        place >= 0 && f->corners[c] != places_[place].pnt) {
                        f->corners[c] = places_[place].pnt;
                        changed = true;
                    }
            }
            k += m;
            if (changed) {
                f->Reset2D();
                marks[j] = 1;
            }
        }
    }

    Polys& set_;
    const Points<double>& pnts_;
    const double tol_;
    const int np_;
    static constexpr int kFirstFaces = 64;
    int gathered_ = 0;  // corners of the faces gathered so far
    double scale_ = 0;
    uint32_t mask_ = 0;
    ThreadScratch<NearCells> cellsKept_;
    NearCells& cells_ = *cellsKept_;
    DynamicArray<int32_t> slots_;   // hash of the places: a place or -1
    DynamicArray<Place> places_;    // in the order their first corners come
    DynamicArray<int32_t> corner_;  // the place of each corner, see Gather
    DynamicArray<int32_t> heads_;   // the last place of each cell, -1 none
    JoinKept<int32_t, struct PlaceSlotsUse> slotsKept_{slots_};
    JoinKept<Place, PlaceWeld> placesKept_{places_};
    JoinKept<int32_t, struct PlaceCornersUse> cornerKept_{corner_};
    JoinKept<int32_t, struct PlaceHeadsUse> headsKept_{heads_};
};

}  // namespace

bool JoinFaceWeldPlaces(Polys& set, DynamicArray<char>& marks, double tol) {
    // No two points are near under a tolerance that is not above 0.
    if (!(tol > 0) || !std::isfinite(tol))
        return false;
    PlaceWeld w(set, tol);
    return w.Run(marks);
}

void JoinFaceWeld(Polys& set, DynamicArray<char>& marks, double tol) {
    if (!JoinFaceWeldPlaces(set, marks, tol))
        JoinFaceWeldCells(set, marks, tol);
}
