#pragma once
// The curve groups of a whole curve set: one CurGroup per connected set of
// curves, read in the plane of one view axis, and the mass offset of every
// group's outline, inner loops and open curve into another set.
//
// Building the groups renumbers the segment IDs of the set (a running count
// over all its segments, curve after curve): the mass offset's distance
// lists are indexed by these IDs, so the caller's curves change.
//
// Bodies: CGroups.cpp (grouping, hole picks), MassOffset.cpp (the offset).

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "geometry/loops/CurGroup.h"
#include "geometry/loops/Curs.h"
#include "view/GeomPick.h"

// How the mass offset treats a loop; other values offset nothing.
enum OffsetMode : int32_t {
    // One side: outlines by the positive distances, inner loops by the
    // negative ones, open curves to the side the sign says.
    e_OffsetMode_Side = 0,
    // Both sides of every curve by the distances' sizes.
    e_OffsetMode_Both = 1,
};

class CGroups {
public:
    // Groups all curves of curs (which must outlive this) seen along axis,
    // curve ends meeting within dist.
    CGroups(Curs& curs, e_PAxis axis, double dist);
    // With lone false every group takes the general walk (CurGroup::Alloc).
    CGroups(Curs& curs, e_PAxis axis, double dist, bool lone);
    CGroups(const CGroups&) = delete;
    CGroups& operator=(const CGroups&) = delete;
    ~CGroups();

    // Renumbers the segment IDs and builds one group per connected set;
    // nothing for axis -1 (or a set without curves seen from a 3D view,
    // whose plane is the thinnest axis of the set's box).
    void Alloc(e_PAxis axis, double dist);
    // The same over copies of the runs of segments whose offsets entry is
    // not 0 (an ID the list does not reach counts as 0).
    void AllocOffset(DynamicArray<double>& offsets, e_PAxis axis, double dist);

    // Offsets every group into dest, offsets[ID] per segment: mode 0 one
    // side (outlines by max(0, d), inner loops by min(0, d), open curves to
    // the side the sign says), mode 1 both sides by |d| (open curves once to
    // each side, with caps lines joining their ends when caps is set). In
    // mode 1 with usedCurves, the source curves with an offset segment are
    // listed there and their segments within tol of no offset are copied into
    // dest, one curve each. Distances that are not finite offset nothing.
    // False, with nothing added, for a list shorter than the set's segment
    // count.
    bool MassOffset(Curs& dest, DynamicArray<int>* usedCurves, OffsetMode mode, bool caps,
                    DynamicArray<double>& offsets, double shapeTol, double tol);

    // Copies of every group's inner loops (the closed regions the curves
    // bound) appended to out, group after group, on out's points.
    void ExportIloops(Curs& out) const;
    // The same as CGroups(set, axis, dist, lone).ExportIloops(out) (set's
    // segment IDs renumbered too), each group exported as it is made: no
    // groups kept.
    static void ExportIloops(Curs& set, e_PAxis axis, double dist, Curs& out, bool lone = true);

    // Appends a curve pick (no parameter) for every segment of each inner
    // loop holding the picked segment. False for a missing pick or one
    // naming no segment of the set.
    bool CalculateHoleLoop(Container<GeomPick<double>>& picks, const GeomPick<double>* pick) const;

    Curs& curs;
    // For each segment ID, the index of the curve holding that segment.
    DynamicArray<int> segCur;
    Container<CurGroup> groups;

private:
    bool m_lone = true;
    // The plane axis for grouping: 3D views take the set's thinnest axis.
    e_PAxis GroupAxis(e_PAxis axis) const;
    // The start of a grouping: no groups, and for an axis other than -1 the
    // segment IDs renumbered; the plane axis to group along, or one that is
    // no view axis when there is nothing to group.
    e_PAxis Restart(e_PAxis axis);
    // One group after another until every index of curves is taken; with
    // exportTo each group's inner loops go there as it is made, and no
    // group is kept.
    void Build(Container<Cur>& curves, e_PAxis axis, double dist, Curs* exportTo = nullptr);
    // A group's inner loops appended to out.
    static void ExportGroupIloops(const CurGroup& grp, Curs& out);
    // The same with the loops of movable (grp itself, about to be remade)
    // moved over rather than copied where the copy would be the same, and
    // through reuse (from grp's table to out's) when given.
    static void ExportGroupIloops(const CurGroup& grp, CurGroup* movable, Curs& out, Remap<double>* reuse);
};
