#pragma once
// The flat outlines of a window in its own plane (X right, Y up, Z = 0):
// the frame lines that divide it into panes (rows left to right, columns
// bottom to top), the shaped top, and closed loops, loop 0 the window's
// boundary and one loop per pane after it. On request the outer frame's
// loop, the glass openings inside an inner frame and the sill's outline.
//
// Every segment carries the side it belongs to in its id: 0 a mullion or
// transom, 1 left, 2 bottom, 3 right, 4 top, 5 to 8 a corner piece of the
// outer frame beside side 1 to 4. The loops hold copies; rows, columns, top
// and side extensions stay the shape's.
//
// Bodies: WindowShape.cpp (frame lines and loops), WindowShapeOffset.cpp
// (outer frame, glass openings, sill, lowering the bottom).

#include <vector>

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/LineSegment.h"

class RectToolSize;
class WallDepthEdge;
class WindowOpt;
class WindowShapeOpt;

class WindowShape {
public:
    using Seg = BaseSeg<double>;
    using Chain = Container<Seg>;
    using V3 = Vec3<double>;

    // Side ids.
    enum : int { kInner = 0, kLeft = 1, kBottom = 2, kRight = 3, kTop = 4, kCornerShift = 4 };
    // Widths or heights below this make no shape.
    static constexpr double kMinSize = 9.999999747378752e-6;
    // Lines turning less than this merge in the loops.
    static constexpr double kReduceAngle = 0.001;
    // Up to this "TopSlope" a round top is one arc.
    static constexpr double kOneArcSlope = 1.0471975511965979;
    // A straight top rising more than this per unit of run (a slope of a
    // quarter turn) is taken as flat, as the roofs take theirs.
    static constexpr double kMaxTopRise = 1e8;

    Container<Chain> rows;
    Container<Chain> columns;
    Chain top;
    SObject<LineSegment<double>> leftExt, rightExt;
    Container<Chain> loops;

    WindowShape() = default;
    // The frame lines, then the loops. drifts move the rectangle's left,
    // bottom, right and top edges (x, y, z, w).
    WindowShape(const WindowShapeOpt& opt, const RectToolSize& size, const Vec4<double>& drifts);
    WindowShape(const WindowShape&) = delete;
    WindowShape& operator=(const WindowShape&) = delete;

    bool IsEmpty() const { return rows.Count() == 0; }

    void AllocFrameHV(const WindowShapeOpt& opt, const RectToolSize& size, const Vec4<double>& drifts);
    void AllocOutInLoops();

    // The outer frame's outside loop, frame wide beside every side switched
    // on and along loop 0 elsewhere, appended to out when the offset gives
    // exactly one loop.
    void CalcOuterLoop(Chain& out, double frame, int left, int right, int bottom, int topSide,
                       double tol) const;
    // Per pane one chain of the loops of its glass opening inside an inner
    // frame that wide (half as wide along mullions and transoms). False
    // when a pane is too narrow for the frame: its opening would come out
    // turned over (a side running against the pane's, or no area).
    // Panes marked in skip (per pane, when given) get an empty chain.
    bool CalcInnerLoops(Container<Chain>& out, double frame, double tol,
                        const std::vector<char>* skip = nullptr) const;
    // The sill's outline under the frame lines: closed, or open with its
    // side extensions from the frame's bottom corners.
    void CalcSill(Chain& out, const WindowOpt& opt, const WallDepthEdge& probe, bool closed) const;
    // The bottom side (id 2) of a closed loop lowered by d, its neighbours
    // following.
    static void OffsetDownSeg(Chain& loop, double d);

    // Appends to out a copy of every segment of src in order, or reversed
    // and in reverse order.
    static void AddCopies(Chain& out, const Chain& src, bool reversed);
    // A new chain of such copies.
    static Chain* NewCopy(const Chain& src, bool reversed);
    // Each segment's end meets the next one's start within 1e-10 (the last
    // the first's when closed); false when empty.
    static bool IsConnected(const Chain& chain, bool closed);
};
