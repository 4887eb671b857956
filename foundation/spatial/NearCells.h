#pragma once
// Cells for finding points near a point within one distance: space is cut
// into cubes many times that distance wide, numbered as points first fall
// in them, and a point's reach (each coordinate within the distance) meets
// at most two cells on an axis. Every point within reach of p lies in a
// cell Reach(p) gives, whatever rounding does: cell keys are a monotone
// function of the coordinates. NearPoints indexes points by them; callers
// that add points as they go keep their own lists per cell.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

class NearCells {
public:
    // No cells, for reaches of dist (above 0) around points whose
    // coordinates are at most about scale in size (larger ones only cost
    // more); room for about hint cells.
    void Reset(double dist, double scale, int hint);
    // The same, remembering no cells ahead of the table when recall is
    // false: for callers that ask each place about once (a new cell's key
    // would only miss there).
    void Reset(double dist, double scale, int hint, bool recall);

    // The cell of p, made when new; -1 when p is not finite. inside tells
    // whether p's reach lies in that cell alone.
    int32_t Cell(const Vec3<double>& p, bool& inside);
    // Starts loading what Cell(p) reads first: a caller that knows its
    // points ahead hides the trips to memory of a large table.
    void Prefetch(const Vec3<double>& p) const;
    // The second step of reading ahead, some points after Prefetch(p): the
    // keys of the cells its slots now name.
    void PrefetchKeys(const Vec3<double>& p) const;
    // Whether the table is large enough for Prefetch to start anything.
    bool IsLarge() const;
    // The cells made so far that p's reach meets (at most 8, in no order);
    // 0 when p is not finite.
    int Reach(const Vec3<double>& p, int32_t* out) const;
    // Reach(p), the same cells in the same order, for a p that Cell put in
    // cell: an axis on which the reach clears the cell's sides by far needs
    // no ends computed, and the cell itself no look-up.
    int ReachIn(const Vec3<double>& p, int32_t cell, int32_t* out) const;

    int Count() const { return keys.Count(); }

    struct Key {
        int64_t k[3];
        bool operator==(const Key&) const = default;
    };

private:
    double Scaled(double v) const;
    int64_t KeyOf(double v) const;
    // The key of a scaled value.
    static int64_t FloorKey(double x);
    static uint32_t HashOf(const Key& key);
    // The cell of key, -1 when none was made.
    int32_t Find(const Key& key) const;
    // A slot table of at least size slots (a power of two) over the cells.
    void Rehash(int size);

    DynamicArray<Key> keys;        // of each cell
    DynamicArray<int32_t> slots;   // hash of the keys: a cell or -1
    DynamicArray<int32_t> recent;  // the cell last met by each hash's low bits
    double dist_ = 0;
    double inv_ = 0;    // 1 / cell width; 0: one cell holds everything
    double reach_ = 0;  // dist_ in cell widths
    uint32_t mask_ = 0;
};
