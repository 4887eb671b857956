#pragma once
// The phases of Polys::Join that have faster forms than their plain walks
// (bodies PolysJoinWeld.cpp, PolysJoin.cpp).

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/system/ThreadScratch.h"
#include "geometry/mesh/pol/PolsReadAhead.h"
#include "geometry/polys/Polys.h"

// Starts loading every line of a face record the passes read (its start,
// the corners' table, the point table and the box). Always inlined, as the
// two below: g++ drops a call to a function that only reads ahead.
[[gnu::always_inline]] inline void JoinPrefetchRecord(const Pol* f) {
    if (f)
        PolRecordAhead(f, sizeof(Pol));
}

// Starts loading the faces a pass over the set reads a few places after j
// (dir 1) or before it (dir -1).
[[gnu::always_inline]] inline void JoinPrefetchFace(const Container<Pol>& pols, int j, int dir) {
    // Faces a little ahead, and the corners of a face whose record has had
    // time to arrive: the passes over a large set wait on memory.
    const int face = j + 16 * dir, corners = j + 8 * dir;
    if (face >= 0 && face < pols.Count())
        JoinPrefetchRecord(pols[face]);
    if (corners >= 0 && corners < pols.Count())
        if (const Pol* f = pols[corners])
            __builtin_prefetch(f->corners.Data());
}

// Starts loading the points of face j's first corner and its two sides,
// which the start repair reads: after a weld they lie among earlier faces'
// points, apart from each other.
[[gnu::always_inline]] inline void JoinPrefetchFirstSides(const Polys& set, int j) {
    if (j >= set.pols.Count())
        return;
    const Pol* f = set.pols[j];
    if (!f || f->Count() < 3)
        return;
    const int np = set.pnts.Count(), m = f->Count();
    for (int q : {f->corners[0], f->corners[1], f->corners[m - 1]})
        if (uint32_t(q) < uint32_t(np))
            __builtin_prefetch(&set.pnts.Pos(q));
}

// What a weld fills is kept by the thread from join to join (up to
// kThreadKeptItems items an array): a set of 10^4 faces fills some
// megabytes, and storage given back would come again as fresh pages, one
// fault each (half the weld's time, measured).
template <class T, class Use>
struct JoinKept {
    explicit JoinKept(DynamicArray<T>& a) : a_(a) { ThreadKeptArray<T, Use>::Take(a_); }
    JoinKept(const JoinKept&) = delete;
    JoinKept& operator=(const JoinKept&) = delete;
    ~JoinKept() { ThreadKeptArray<T, Use>::Give(a_, (long long)kThreadKeptItems * (long long)sizeof(T)); }

    DynamicArray<T>& a_;
};

// Welding the faces: the points of each face within tol of each other
// (Points::MergeArr), then every face with a box, in order, takes the
// indices of the corners of every earlier face whose box meets its own
// within tol that its corners coincide with, as if each later face called
// MergePolPointsBB with every earlier one in the order of the plain double
// loop. marks[j] is set for a face that changed.
void JoinFaceWeld(Polys& set, DynamicArray<char>& marks, double tol);
// The same two ways. Through the places: when every two points of the faces
// within tol of each other lie at one place (equal coordinates) and every
// face's box holds its corners, each corner of a face with a box ends on the
// point of the first such corner at its place, in the order of the faces
// and their corners; false, nothing changed, otherwise. Through the cells:
// any faces, each corner walking the offers of earlier faces near it.
bool JoinFaceWeldPlaces(Polys& set, DynamicArray<char>& marks, double tol);
void JoinFaceWeldCells(Polys& set, DynamicArray<char>& marks, double tol);

// The faces that duplicate a face (Polys::CalculateRedundantPol), read
// from the faces as they are (null faces are skipped): the same answers,
// in the same order, as a freshly built incidence table gives. A face
// equal to another holds the same points as often: faces are grouped by a
// key of their corner count and points taken in any order.
class JoinFaceDuplicates {
public:
    explicit JoinFaceDuplicates(const Polys& set);
    JoinFaceDuplicates(const JoinFaceDuplicates&) = delete;
    JoinFaceDuplicates& operator=(const JoinFaceDuplicates&) = delete;
    ~JoinFaceDuplicates();
    // Keys face j as it is (a walk that passes the faces anyway keys them);
    // Build keys the faces left without one.
    void Count(int j, const Pol& f);
    void Build();
    // Appends the faces equal to face j.
    void Find(DynamicArray<int>& out, int j) const;
    // Starts loading the slot Find(j) reads first: slots lie far apart.
    void Prefetch(int j) const {
        if (j >= 0 && j < keys_.Count() && heads_.Count() > 0)
            __builtin_prefetch(&heads_[int(uint32_t(keys_[j] >> 32) & mask_)]);
    }

private:
    // Never 0: 0 marks a face not keyed.
    static uint64_t KeyOf(const Pol& f);

    const Polys& set_;
    // Kept by the thread from join to join, as the weld's tables.
    DynamicArray<uint64_t> keys_;  // of each face, 0 none
    DynamicArray<int32_t> heads_;  // the first face of each slot, -1 none
    DynamicArray<int32_t> next_;   // the next face (higher) in the same slot, -1 none
    uint32_t mask_ = 0;
};
