#pragma once
// A profile swept along a polyline rail into the faces of a polygon set:
// one frame per rail point (its cross plane bisecting the two segments at an
// inner point, with a mitre vector that keeps the walls' thickness through
// the bend), a size and rotation per frame, then one section per frame,
// quads between consecutive sections and caps at an open rail's ends.
//
// The pipe primitive sweeps with it; the stairs' rails extend it (CRail), so
// it lives below both.

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/PlaneGeom.h"
#include "foundation/Vec.h"

class Cur;
class Polys;

struct RailFrame {
    // O the rail point, K along the rail (at an inner point the normal of the
    // bisecting plane), I and J the cross plane.
    CSys<double> cs;
    // Across the bend, length 1 / sin(phi / 2) for the angle phi between the
    // two segments at the point; zero at the ends, on a straight run and at a
    // corner that folds back.
    Vec3<double> mitre;
    Vec2<double> size{1.0, 1.0};
    double rot = 0.0;
};

class RailSweep {
public:
    // The most points one sweep makes (rows times columns, checked by
    // division): past it a sweep is refused.
    static constexpr int kMaxPnts = 1 << 22;
    // Rail points closer than this in every coordinate are one point.
    static constexpr double kSamePnt = 9.999999747378752e-06;

    DynamicArray<RailFrame> frames;
    // The rail was closed: the last section joins the first and there are no
    // caps.
    bool closed = false;

    // One frame per point of the polyline rail (a curved segment gives its
    // control points): repeated points count once, a closed rail's closing
    // point too. The first frame's J is the part of the view axis's up
    // direction (y for Top, z for Front and Back, x for Right and Left, as
    // the view's plane normal) square to the rail, or another axis when the
    // rail runs along it; the others follow it without twist. A corner
    // within 1 degree of folding back gets no mitre and stands square to
    // its incoming segment. False, no frames, for fewer than two distinct
    // points. upright is kept for the stairs' rails and not read here.
    bool AllocCoordSys(const Cur& rail, e_PAxis axis, bool upright);
    // The same from a list of positions.
    bool AllocCoordSys(const DynamicArray<Vec3<double>>& pts, bool closedRail, e_PAxis axis);
    // Every frame gets the section size (width along I, height along J) and
    // rotation 0.
    void SetDimAll(const Vec2<double>& size);
    // Every frame's section: each profile point less the anchor, scaled by
    // the frame's size and turned by its rotation, in the frame's cross
    // plane, stretched along the mitre by its length; the points are added
    // to polys and grid gets their indices (a row per frame, the first column
    // repeated at the end with closeProfile, the first row repeated at the
    // end on a closed rail). Consecutive rows are joined by a quad per
    // profile edge (the host's clockwise order seen from outside for an
    // anticlockwise profile) with kind mark 8 with kind8, else 1. With
    // addCaps, an open rail and a closed profile, a cap from the first row
    // facing back along the rail and one from the last facing on, each with
    // a planar UV frame in caps (kind mark left -1). False, nothing added,
    // without frames, with fewer than two profile points (three for a closed
    // profile) or past kMaxPnts.
    bool ExtrudeShapePnts(Polys& polys, DynamicGrid<int>& grid, DynamicArray<PlanarUVCS<double>>& caps,
                          VectorArray<Vec2<double>, double>& profile, bool closeProfile,
                          const Vec2<double>& anchor, bool addCaps, bool kind8);

    // The world position of profile point q (anchor taken off) in frame f.
    Vec3<double> SectionPnt(const RailFrame& f, const Vec2<double>& q) const;

protected:
    // The sweeps' phases: every frame's section added to polys with its
    // indices in grid (false, nothing added, for the refusals above), and
    // the quads between consecutive rows, turned the other way round with
    // reversed.
    bool SweepPnts(Polys& polys, DynamicGrid<int>& grid, const VectorArray<Vec2<double>, double>& profile,
                   bool closeProfile, const Vec2<double>& anchor) const;
    void SweepQuads(Polys& polys, const DynamicGrid<int>& grid, bool reversed, bool kind8) const;
};
