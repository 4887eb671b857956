// Welding between the faces of a polygon set. The plain walk lets every
// later face take, pair by pair in the order of the double loop, the
// indices of an earlier face's corners it coincides with. A face is changed
// only by earlier faces, and every corner of it on its own: in order, each
// earlier face whose box meets its box offers its corners in turn, and the
// corner takes one that is another point within tol of the point it holds
// by then. So the faces are welded one after another, each corner asking a
// hash of the points for the corners of earlier faces that lie near it;
// the offers are kept in the plain order, and asked again from where a
// corner moved to when it moved.

#include <algorithm>

#include "foundation/NearBoxes.h"
#include "foundation/NearPoints.h"
#include "foundation/VecNear.h"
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

// A corner of a welded face, on the list of the point it holds.
struct Holder {
    int32_t face;
    int32_t corner;
    int32_t next;  // the next holder of the same point, -1 none
};

// An offer to a corner: corner `corner` of face `face`, holding pnt.
struct Offer {
    int32_t face;
    int32_t corner;
    int32_t pnt;

    bool operator<(const Offer& o) const { return face != o.face ? face < o.face : corner < o.corner; }
};

class Welder {
public:
    Welder(Polys& set, double tol) : set_(set), pnts_(set.pnts), tol_(tol) {
        const int np = pnts_.Count();
        DynamicArray<uint8_t> indexed;
        indexed.ReAlloc(np);
        std::fill(indexed.begin(), indexed.end(), uint8_t(0));
        int corners = 0;
        for (int j = 0; j < set.pols.Count(); ++j)
            if (const Pol* f = set.pols[j]; f && f->box.set)
                corners += f->Count();
        near_.Reserve(std::min(corners, np));
        // Every point a corner holds now: the only points a corner can take.
        item_.ReAlloc(np);
        for (int j = 0; j < set.pols.Count(); ++j)
            if (const Pol* f = set.pols[j]; f && f->box.set)
                for (int q : f->corners)
                    if (pnts_.IsPnt(q) && !indexed[q]) {
                        indexed[q] = 1;
                        item_[q] = near_.Count();
                        near_.Add(pnts_.Pos(q), q);
                    }
        near_.Build(tol);
        first_.ReAlloc(np);
        std::fill(first_.begin(), first_.end(), -1);
        holders_.ReAllocMem(corners);
    }

    // Welds face j onto the earlier faces; true when a corner changed.
    bool Weld(int j) {
        Pol& f = *set_.pols[j];
        bool changed = false;
        for (int k = 0; k < f.Count(); ++k) {
            const int c = f.corners[k];
            if (!pnts_.IsPnt(c))
                continue;
            // A corner that moves away and back still counts as changed.
            if (Corner(f.corners[k], f.box))
                changed = true;
        }
        // Its corners are final: later faces may take them.
        for (int k = 0; k < f.Count(); ++k)
            if (const int q = f.corners[k]; pnts_.IsPnt(q)) {
                holders_.Add(Holder{j, k, first_[q]}, f.Count());
                first_[q] = holders_.Count() - 1;
            }
        return changed;
    }

private:
    // Moves a corner holding c along the offers in order; true when it took
    // any.
    bool Corner(int& c, const Box3<double>& box) {
        bool took = false;
        Offer after{-1, -1, -1};
        Vec3<double> at = pnts_.Pos(c);
        for (;;) {
            Gather(c, box, after);
            bool moved = false;
            for (const Offer& o : offers_) {
                if (o.pnt == c || !IsNearEach(pnts_.Pos(o.pnt), pnts_.Pos(c), tol_))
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

    // The offers after `after` of the points near point c, from faces whose
    // box meets box, in the plain order.
    void Gather(int c, const Box3<double>& box, const Offer& after) {
        offers_.Reset();
        near_.ForEachNearPoint(item_[c], [&](int q) {
            for (int h = first_[q]; h >= 0; h = holders_[h].next) {
                const Holder& r = holders_[h];
                const Offer o{r.face, r.corner, q};
                if (after < o && box.IsBoxOverlap(set_.pols[r.face]->box, tol_))
                    offers_.Add(o, 16);
            }
        });
        // Few offers: insertion keeps it cheap.
        for (int i = 1; i < offers_.Count(); ++i)
            for (int k = i; k > 0 && offers_[k] < offers_[k - 1]; --k)
                std::swap(offers_[k], offers_[k - 1]);
    }

    Polys& set_;
    const Points<double>& pnts_;
    double tol_;
    NearPoints near_;
    DynamicArray<int32_t> item_;   // each corner point's place in near_
    DynamicArray<int32_t> first_;  // the last holder of each point, -1 none
    DynamicArray<Holder> holders_;
    DynamicArray<Offer> offers_;
};

}  // namespace

void JoinFaceWeld(Polys& set, DynamicArray<char>& marks, double tol) {
    const int n = set.pols.Count();
    for (int j = 0; j < n; ++j)
        if (const Pol* f = set.pols[j]; f && f->box.set && f->points != &set.pnts) {
            JoinFaceWeldPlain(set, marks, tol);
            return;
        }
    // No two points are within a tolerance that is not above 0.
    if (!(tol > 0))
        return;
    Welder w(set, tol);
    for (int j = 0; j < n; ++j) {
        Pol* f = set.pols[j];
        if (!f || !f->box.set)
            continue;
        if (w.Weld(j)) {
            f->Reset2D();
            marks[j] = 1;
        }
    }
}
