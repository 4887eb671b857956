#pragma once
// The Profile tool's geometry, apart from the host: a library shape's curves
// made ready (point links dropped, mirrored), the polygon sweep of every
// shape curve along the picked rails (handle sizes and turns, end caps, UV
// maps) and the NURBS loft along the same rails. The tool (ProfileSweepTool.cpp)
// reads the mesh and the options, calls these and writes what they give.

#include <functional>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

class Curs;
class Elements;
class Polys;
class ProfileZone;
struct st_UV_OPTIONS;

namespace profilesweep {

// Rail divisions a sweep takes: below 1 is 1, above kMaxRailDivisions is
// held there (a frozen rail segment gives one frame per division).
inline constexpr int kMaxRailDivisions = 256;
// The count held to 1 .. kMaxRailDivisions; held tells whether it changed.
int RailDivisionsInRange(int v, bool* held = nullptr);

// The picked rails as the pick tool exports them: one curve each in rails,
// the handle positions with their diameters and angles, and per rail the
// indices of its handles.
struct RailHandles {
    VectorArray<Vec3<double>, double> pts;
    DynamicArray<double> diameters;
    DynamicArray<double> angles;
    Container<DynamicArray<int>> idx;
};

// What the polygon sweep reads of the options.
struct PolySweepOptions {
    int groundAxis = 1;        // view axis 0 .. 7 (the ground viewport)
    bool alignGround = false;  // "Align To Ground"
    int handleMode = 0;        // 0 every handle, 1 the first and an open rail's last
    bool caps = false;         // end caps of a closed shape on an open rail
    Vec2<double> pivot{0.5, 0.5};
    int railDivisions = 1;
    double freezeErr = 0.05;      // the shape curves' line approximation
    double proportion = 1;        // the shape's height over its width
    st_UV_OPTIONS* uv = nullptr;  // with "Active" set: a map per sweep
    const char* uvName = nullptr;
};

// The shape's curves copied into work (on its own store) with their point
// links dropped, mirrored across the middle of the unit square (x becoming
// 1 - x with flipH, y becoming 1 - y with flipV, so the pivot keeps its
// place on the shape) and their segment points rebuilt, each keeping its
// closed flag. False when the shape has no curve.
bool PrepareShape(Curs& work, const Curs& shape, bool flipH, bool flipV);

// The polygon sweep: the shape curves frozen within the freeze error, the
// rails into polylines of railDivisions a segment; per rail its frames
// (appended to frames) sized (d, proportion x d) and turned from its
// handles (a rail whose sections all have no size, or one not finite, is
// skipped), then per shape curve one polygon set over es, swept with its UV
// map and caps, handed to write (which answers the writes it could not
// make). Shape and rails are frozen in place. The refused writes, summed.
int SweepPolys(Elements& es, Curs& shape, Curs& rails, const RailHandles& handles, const PolySweepOptions& o,
               DynamicArray<CSys<double>>& frames, const std::function<int(Polys&)>& write);

// The ground normal and x axis of a view axis (0 .. 7): a unit axis with its
// sign, zero vectors for the 3D views and anything else.
void GroundAxes(int viewAxis, Vec3<double>& normal, Vec3<double>& xAxis);

// The NURBS loft of every shape curve along one profile zone's rail into
// out's surfaces (on out's points): the rail's frames by the ground axes
// (appended to frames), the handles' radii and angles, the rail's closed
// flag. False, nothing added, when the rail or its handle values cannot be
// exported.
struct LoftOptions {
    int groundAxis = 1;
    bool alignGround = false;
    int railDivisions = 1;
    double proportion = 1;
    Vec2<double> pivot{0.5, 0.5};
};
bool LoftZone(Polys& out, const ProfileZone& zone, const Curs& shape, const DynamicArray<int>& closedFlags,
              const LoftOptions& o, DynamicArray<CSys<double>>& frames);

}  // namespace profilesweep
