#pragma once
// The drag tool's curve set: a changed copy of every picked curve, made
// afresh from the unchanged source curves at each build. All copies live on
// one new point table; a point takes a drag step by its state (Pnt::Drag),
// so a point shared by two picked curves moves once.
//
// Bodies: DragCurs.cpp (copies, drags, writing), DragCursDraw.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "view/GeomPick.h"

class Viewport;

// One picked curve's copy with the picks applied to it.
class DragCur : public Cur {
public:
    using V3 = Vec3<double>;

    const Cur* src = nullptr;               // not owned
    Container<CurPick<double>> picks;       // clones of the picks that changed the copy, in order
    Container<DynamicArray<int>> movedCps;  // per segment, null until one of its control points moves

    // A copy of source (element data, host element, segments) on the remap's
    // target, its points marked changed and renumbered through the remap.
    DragCur(Remap<double>& remap, const Cur& source);
    ~DragCur() override;

    // A control-point pick moves that point to target (nothing when the point
    // moved already); a curve-point pick changes the segment so that its
    // point at t reaches target, once per segment (dual: two control points
    // of a cubic, a whole line). Other picks do nothing.
    void DragPos(Points<double>& pts, const CurPick<double>& pick, const V3& target, e_PAxis view, bool dual);
    // A control-point pick takes weight w; a curve-point pick changes the
    // weight of the control point that pulls the curve towards target.
    void DragWeight(const CurPick<double>& pick, const V3& target, double w, e_PAxis view);

    // Crosses at the picked source points, the source spans the moved control
    // points act on, and the moved control points of the copy.
    using Cur::Draw;
    void Draw(Viewport& vpt) const;
    // Weight mode: for a curve-point pick that changed one weight, the foot
    // of target on the line from that control point through the picked
    // point, and the new weight beside the control point.
    void DrawShift(Viewport& vpt, const V3& target, e_PAxis view) const;

    // The moved control points of segment s (null: none).
    const DynamicArray<int>* MovedOf(int s) const {
        return s >= 0 && s < movedCps.Count() ? movedCps[s] : nullptr;
    }

private:
    // Segment s's moved list, made on first use; null outside the chain.
    DynamicArray<int>* MovedM(int s);
    // i appended to segment s's moved list unless it is there.
    void AddMoved(int s, int i);
    void KeepPick(const CurPick<double>& pick) { picks.Add(new CurPick<double>(pick), 4); }
};

class DragCurs : public Curs {
public:
    using V3 = Vec3<double>;

    V3 target;
    e_PAxis view = e_PAxis_Persp;
    bool weightMode = false;

    // Copies of the curves the curve picks name (one copy per curve, however
    // many picks name it) on table, with every pick applied in order: weight
    // w in weight mode, else the position target. Picks of other kinds, or
    // naming no curve of source, are passed over.
    DragCurs(Points<double>& table, const Curs& source, const Container<GeomPick<double>>& picks,
             const V3& target, double w, e_PAxis view, bool dual, bool weightMode);
    ~DragCurs() override;

    // The copy of source curve c, null when it has none.
    DragCur* CopyOf(const Cur* c) const;

    void Draw(Viewport& vpt) const;
    // Writes the copies, then removes the elements of their sources, but only
    // when every copy was written: false, nothing removed, when one was not
    // (the caller drops the edit and tells the user).
    bool WriteRemove(Elements& elems);
};
