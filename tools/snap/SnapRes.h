#pragma once
// The result of one query of the legacy snap engine: the candidate snap
// points in the order they came, the index of the best one and the label of
// the mode that won. Least: the work-plane UCS and constraint, projection
// points and rays, the radius test, grid and ruler rounding come with the
// snap modes; what is stored here is drawn.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "options/OptLeg.h"
#include "view/Vpt.h"

class CSnap;

// One candidate: position, squared distance, flags (1 on a ruler division,
// 2 hidden behind a nearer point, 4 an intersection).
struct SnapPnt {
    Vec3<double> pos;
    double dist = 0;
    int32_t flags = 0;
};

class SnapRes {
public:
    static constexpr int kCommentSize = 8;

    // Reads the legacy snap block (not owned) at every query.
    explicit SnapRes(SNAP_OPTIONS& options) : m_options(options) {}
    SnapRes(const SnapRes&) = delete;
    SnapRes& operator=(const SnapRes&) = delete;

    // Empties the result at the start of a query.
    void Reset();
    // Appends a candidate; the first one becomes the best until one nearer
    // (smaller squared distance) comes.
    void AddSnapPnt(const SnapPnt& p);
    // The label of the winning mode, at most 8 characters ("end", "int", ...).
    void SetComment(const char* text);
    const char* Comment() const { return m_comment; }

    int BestIndex() const { return m_best; }
    int Count() const { return m_points.Count(); }
    const SnapPnt& At(int i) const { return m_points[i]; }
    const SnapPnt* Best() const {
        return m_best >= 0 && m_best < m_points.Count() ? &m_points[m_best] : nullptr;
    }
    SNAP_OPTIONS& Options() const { return m_options; }

    // The best point as a marker with its label beside it; nothing without
    // one.
    void Draw(Vpt<double>& vpt, const CSnap& snap) const;

private:
    SNAP_OPTIONS& m_options;
    DynamicArray<SnapPnt> m_points;
    int m_best = -1;
    char m_comment[kCommentSize + 1] = {};
};
