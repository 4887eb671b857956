#pragma once
// The snap filter's bounds of an engine's geometry, kept between queries:
// every curve segment, polygon, surface and real surface edge with its box
// and the sphere around the box, and trees over the segments, polygons and
// surfaces so that a query visits only the boxes near the cursor's line. A
// query answers exactly what testing every item would (SnapBound::IsNear).

#include <cstdint>
#include <type_traits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/spatial/NearBoxes.h"

class BEvent;
struct GObjGeom;

struct SnapBound {
    Vec3<double> lo, hi;  // the box's corners as stored
    Vec3<double> cent;    // the sphere around the box
    double rad;
    bool set;  // the box's set flag: an unset box is never near

    static SnapBound Of(const Box3<double>& b);
    // Whether the item may hold a candidate: in 3D views its sphere against
    // the snap radius of pix pixels at its centre, in axis views its box
    // against twice the radius around the cursor in the view plane.
    bool IsNear(const BEvent& ev, int pix) const;
};

static_assert(std::is_trivially_copyable_v<SnapBound>, "kept in flat arrays");

// SnapBound::IsNear with what it reads of the event taken once, for the
// many items of one query: the same answers, bit for bit.
class SnapNearTest {
public:
    SnapNearTest(const BEvent& ev, int pix);
    bool operator()(const SnapBound& b) const;
    bool operator()(const Box3<double>& b) const { return (*this)(SnapBound::Of(b)); }
    // An axis view's answer for a set box of these corners, without the
    // sphere it does not read.
    bool NearCorners(const double lo[3], const double hi[3]) const;

private:
    bool m_axis;
    int m_h = 0, m_v = 0;
    double m_m = 0;  // the radius in scene units
    Vec3<double> m_at;
    BRay3<double> m_ray;
    Vec3<double> m_cam;
    double m_thresh = 0, m_camDist = 0;
};

class SnapBounds {
public:
    // Whether the bounds were read from this geometry as it stands, in
    // constant time: the same read (stamp), the same revision of the curve
    // set and the same numbers of curves, polygons and surfaces. A face or
    // surface edited in place is not seen (the engine's DropBounds).
    bool IsFor(const GObjGeom& g, unsigned stamp) const;
    void Build(const GObjGeom& g, unsigned stamp);

    // Segment j of curve i, and the box of all its segments.
    const SnapBound& Seg(int cur, int seg) const { return segs[curFirst[cur] + seg]; }
    const SnapBound& CurSegs(int cur) const { return curSegs[cur]; }
    // Segment j of curve i, null when either is out of range.
    const SnapBound* SegIf(int cur, int seg) const {
        if (cur < 0 || cur >= m_curCount || seg < 0 || seg >= curFirst[cur + 1] - curFirst[cur])
            return nullptr;
        return &segs[curFirst[cur] + seg];
    }
    const SnapBound& PolB(int i) const { return pols[i]; }
    const SnapBound& SurfB(int i) const { return surfs[i]; }
    // Edge e of loop l of surface i; real edges only (others are never near).
    const SnapBound& Edg(int surf, int loop, int e) const {
        return edgs[loopFirst[surfLoop[surf] + loop] + e];
    }
    bool IsEdgReal(int surf, int loop, int e) const {
        return edgReal[loopFirst[surfLoop[surf] + loop] + e] != 0;
    }

    // The segments (numbered curve after curve), polygons and surfaces whose
    // bounds are near the cursor, ascending.
    void FindSegs(DynamicArray<int>& out, const BEvent& ev, int pix) const;
    void FindPols(DynamicArray<int>& out, const BEvent& ev, int pix) const;
    void FindSurfs(DynamicArray<int>& out, const BEvent& ev, int pix) const;
    // Curve and segment of an index FindSegs gave, and its bound.
    const SnapBound& SegAt(int k) const { return segs[k]; }
    int SegCur(int k) const { return segCur[k]; }
    int SegIndex(int k) const { return k - curFirst[segCur[k]]; }

private:
    static int SegTotal(const GObjGeom& g);
    // What the tree holds of an item: its box joined with its sphere's, so
    // that a node's box holds every sphere below it.
    static Box3<double> TreeBox(const Box3<double>& b);
    void Find(DynamicArray<int>& out, const NearBoxes& tree, const DynamicArray<SnapBound>& bounds,
              const BEvent& ev, int pix) const;

    unsigned m_stamp = 0;
    uint32_t m_curRev = 0;
    const GObjGeom* m_geom = nullptr;
    int m_curCount = -1, m_segCount = -1, m_polCount = -1, m_surfCount = -1;

    DynamicArray<SnapBound> segs;  // curve after curve
    DynamicArray<int> segCur;      // the curve of each segment
    DynamicArray<int> curFirst;    // first segment of each curve, then the total
    DynamicArray<SnapBound> curSegs;
    DynamicArray<SnapBound> pols;
    DynamicArray<SnapBound> surfs;
    DynamicArray<SnapBound> edgs;  // surface after surface, loop after loop
    DynamicArray<char> edgReal;
    DynamicArray<int> loopFirst;  // first edge of each loop of every surface
    DynamicArray<int> surfLoop;   // first loop record of each surface
    NearBoxes segTree, polTree, surfTree;
};
