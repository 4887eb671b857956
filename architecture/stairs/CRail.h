#pragma once
// The stairs' rail: the rail sweep (geometry/polys/RailSweep.h, which the
// pipe primitive sweeps with, a layer below) with what the stairs add: frames
// of a curve one per segment start (plus its end when open), set upright in
// the plane of a view or carried along a bend in space; sizes and turns set
// from handles along the rail; and the sweep whose faces and caps are turned
// by the profile's own orientation.

#include "geometry/polys/RailSweep.h"

class CRail : public RailSweep {
public:
    using RailSweep::AllocCoordSys;

    // One frame per segment of curve at its start point, and one at the
    // end of an open curve. K bisects the incoming and outgoing tangents;
    // a corner gets the mitre across it (1 / cos of half the turn long),
    // none where it runs on within 1 degree. flat takes the tangents into
    // the plane of axis (0 right ... 5 back) and stands every frame upright
    // (J the view's up); otherwise the frame whose bend axis lies nearest
    // the up gets its I and J from the bend, and the others follow it.
    // Segments without length count for nothing, a closed curve of two
    // lines (there and back) is its first line, and a corner within 1
    // degree of folding back gets no mitre and stands square to its
    // incoming segment. Sizes and turns are not touched. False, no frames,
    // when no segment has length.
    bool AllocCoordSys(const Cur& curve, e_PAxis axis, bool flat);

    // Sizes and turns from handles: mode 0 takes every listed handle, mode
    // 1 the first (and on an open rail with more than one, the last);
    // entries naming no position, size or turn are skipped. One handle sets
    // every frame; several are matched in order to the frames standing on
    // their positions (within 1e-10 per coordinate), the frames between
    // two matched ones interpolated by count, and on a closed rail whose
    // every handle matched, the frames after the last towards the first
    // handle. A handle matching no frame leaves it and the later ones
    // unmatched; frames outside every interval keep what they had.
    void SetDimAngleFromHnd(int mode, const DynamicArray<Vec3<double>>& positions,
                            const DynamicArray<Vec2<double>>& sizes, const DynamicArray<double>& turns,
                            const int* indices, int count);

    // The sweep of RailSweep::ExtrudeShapePnts with the quads turned by the
    // profile: for an anticlockwise one (or one of fewer than three points)
    // each quad runs (row, col), (row, col + 1), (next row, col + 1), (next
    // row, col), else the other way round. With wantCaps, an open rail and
    // a closed profile, two caps: the first row facing back along frame 0's
    // K and the last row facing on along the last frame's, each with the UV
    // frame of its section's size centred on the rail; a cap that cannot be
    // made keeps index -1.
    bool ExtrudeShapePnts(Polys& polys, DynamicGrid<int>& grid, DynamicArray<PlanarUVCS<double>>& caps,
                          VectorArray<Vec2<double>, double>& profile, bool profileClosed,
                          const Vec2<double>& pivot, bool wantCaps, bool flagged);
};
