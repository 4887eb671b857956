#pragma once
// The sketch curve: a curve of a curve set. Besides the curve element it
// carries its own sketch colour, the index of the host element it was read
// from and a cut list made on first use.
//
// Bodies by operation: Cur.cpp (construction, copies, colour, cut list),
// CurEdit.cpp (segments, ends, joining, freezing), CurSplit.cpp (division,
// crops, runs of segments), CurOffset.cpp (offsets), CurQuery.cpp (draw
// positions, orientation, planes, inside and end tests).

#include <cstdint>

#include "data_structures/cell/ValueCells.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/CutCurve.h"

// A curve end named by curve, segment and control point.
struct CSP {
    int32_t cur = -1;
    int32_t seg = -1;
    int32_t pnt = -1;
};

// The blocks one operation makes its many curve and line copies in (kinds
// kCurBlock and kLineBlock), one heap call for many objects; each object
// keeps its block until the last of them goes, wherever it moved.
using CurBlocks = ObjBlockMaker<2>;
inline constexpr int kCurBlock = 0;
inline constexpr int kLineBlock = 1;

class Cur : public NurbsCurve<double> {
public:
    using Base = NurbsCurve<double>;
    using CutList = CutCurve<double, CutSegLeg<double>, SegCutLeg<double>, Container<Index>>;
    using V3 = Vec3<double>;

    // 0 to 12 are the host's sketch colours, -1 none.
    int32_t sketchCol = -1;
    // The host element the curve was read from, -1 for curves made here;
    // carried into crops, freezes and segment copies, never interpreted.
    int32_t hostElem = -1;
    // The curve's cuts, made by IniCutCur; its records point at this
    // curve's segments.
    SObject<CutList> cutCur;

    // An empty open curve.
    Cur(Points<double>& points, int colour, int elemIndex);
    // One segment (ownership passes; may be null); closed when the segment
    // is locked or closed itself.
    Cur(Points<double>& points, BaseSeg<double>* seg, int colour);
    Cur(const Cur&) = delete;
    Cur& operator=(const Cur&) = delete;
    ~Cur() override;

    // ---- copies (colour from the source's element sketch colour)

    // Element fields and segments copied; element index -1, no cut list.
    Cur* Clone(Points<double>& points) const override;
    // The same with the curve and its lines made in blocks when given.
    Cur* Clone(Points<double>& points, CurBlocks* blocks) const;
    // A copy of s: a line in blocks when given, any other kind its own clone.
    static BaseSeg<double>* CopySeg(const BaseSeg<double>& s, CurBlocks* blocks);
    // No segments; the element index kept.
    Cur* CloneEmpty(Points<double>& points) const;
    // The element part and segments of other; the element index stays. The
    // cut list goes: its records named the replaced segments.
    void Copy(const Element<double>& other) override;

    // ---- colour

    int SketchColorLeg() const override { return sketchCol; }
    bool IsSketchColorLw() const override { return uint32_t(sketchCol) < 13u; }

    // ---- cut list

    // Makes the cut list when there is none, or afresh when the chain
    // changed since it was made.
    void IniCutCur();
    // Appends the position of every cut (segment order, cut order); with
    // picks, a pick per cut whose point index is the cut's shared point,
    // which is numbered here by the position count when it has none yet.
    // Returns the position count; nothing without a cut list. With params,
    // each cut's segment parameter too.
    int ExportCutPoints(VectorArray<V3, double>& positions, int curveIndex, Container<CurPick<double>>* picks,
                        DynamicArray<double>* params = nullptr);
    // The pick of the curve's end; returns its parameter. Without segments
    // the pick names the curve alone and the none parameter comes back.
    double CalculateEndPick(CurPick<double>& pick, int curveIndex) const;
    // Drops the cut records (the list stays).
    void ResetCuts();
    // The crossings of a and b seen along axis, recorded on both cut lists
    // (made when missing); a curve with itself records its self-crossings.
    // list holds the crossings' shared points; the caller empties it.
    static void CutCurveBB(Container<Index>& list, Cur& a, Cur& b, e_PAxis axis, double tol);

    // ---- appending segments (CurEdit.cpp); the segments keep their point
    // indices

    // A rational segment through the stored points (weights optional);
    // returns its index, -1 when no segment can be made.
    int AddCurSegBB(const DynamicArray<int>& indices, const DynamicArray<double>* weights, e_p degree,
                    bool closedSeg, int growth);
    // Copies of every segment of other; returns other's segment count.
    int AddExCurSeg(const Cur& other);
    // A copy of other's segment k; returns its index, -1 for no segment k.
    int AddExCurSeg(const Cur& other, int k, int growth);

    // ---- ends (CurEdit.cpp)

    // The first (atStart) and/or last (atEnd) control point re-pointed to
    // stored point pnt.
    void ExtendCurve(int pnt, bool atStart, bool atEnd);
    // The ends moved len along their tangents onto new stored points.
    void ExtendCurve(Points<double>& points, double len, bool atStart, bool atEnd);
    // The ends moved to where their tangents meet ray in the view plane; an
    // end whose tangent is parallel to ray stays.
    void ExtendCurve(Points<double>& points, const BRay3<double>& ray, bool atStart, bool atEnd,
                     e_PAxis axis);

    // ---- joining (CurEdit.cpp)

    // Appends to dest the join of this curve and other at the stored point
    // of this curve's control point at; both sources are left without
    // segments. Returns the new curve's index, -1 when at names no point.
    int JoinCurveExclude(Points<double>& points, Container<Cur>& dest, Cur& other, const CSP& at,
                         const CSP& second, int growth);

    // ---- freezing (CurEdit.cpp)

    // Appends the curve as lines through its iso points (n divisions);
    // false for a curve without segments or of lines only.
    bool Freeze(Container<Cur>& dest, Points<double>& points, int n, int growth);

    // ---- splitting and cropping (CurSplit.cpp)

    // Divides at the collected cuts into curves on the remap's target;
    // true for two pieces or more.
    bool DivideFromCuts(Remap<double>& remap, Container<Cur>& dest, f_CutCurFlag flags, double tol);
    // Every segment into n pieces of equal length; nothing for n < 1.
    bool SubDivide(Remap<double>& remap, Container<Cur>& dest, int n);
    // The part of segment k between t0 and t1 as a new curve in dest; null
    // when there is none or k names no segment.
    Cur* CropSegment(Container<Cur>& dest, Points<double>& points, int k, double t0, double t1);
    // Every run (start, count) moved into a new curve of dest, its index
    // appended to newIndices; a run outside the chain, or touching a
    // segment already moved, is refused (no curve). Returns the runs moved.
    int ExcludeSegments(Points<double>& points, Container<Cur>& dest, DynamicArray<int>& newIndices,
                        const DynamicArray<Interval>& ranges);
    // Copies the runs of segments whose offsets[id] is not 0 into new curves;
    // a segment whose id lies outside offsets breaks the runs. Returns the
    // segment count.
    int OffsetCurExplode(Points<double>& points, Container<Cur>& dest, DynamicArray<double>& offsets,
                         DynamicArray<int>& unused);

    // ---- offsets (CurOffset.cpp)

    // Offsets the curve in the plane of cs (distance d, or offsets[id] per
    // segment) and appends the curves; returns their number. A segment
    // whose id lies outside offsets is not offset.
    int OffsetCurve(Container<Cur>& dest, Points<double>& points, double d, DynamicArray<double>* offsets,
                    e_CwAcw side, const CSys<double>& cs, double shapeTol, double tol);

    // ---- queries (CurQuery.cpp)

    // Where control point i of segment k is drawn: ends len inside the
    // curve along the tangent, others at their position; the origin for an
    // index outside the chain.
    V3 CalculateCPDrawPosition(int k, int i, double len) const;
    // 1 when the control polygon runs anticlockwise in cs's plane.
    int CalculateCurveACWOrient(const CSys<double>& cs) const;
    bool IsCurveOnCS(const CSys<double>& cs, double tol) const;
    // Inside the closed curve loop seen along axis (crossing parity).
    bool IsCurveInsideLoop(Cur& loop, double tol, e_PAxis axis);
    // 1: this curve's start meets a segment end of other, 2: its end does.
    uint32_t IsCurEndsConnectBB(const Cur& other, double dist) const;
    // Any segment end meets any segment end of other; false when either is
    // closed.
    bool IsCurSegEndsConnectBB(const Cur& other, double dist) const;
    // Every segment re-reads its points from store; then the boxes.
    void RefreshSegsP(const Points<double>& store) {
        for (int j = 0; j < SegCount(); ++j)
            if (BaseSeg<double>* s = SegM()[j])
                s->RefreshP(store);
        RefreshBoxRecur();
    }
};
