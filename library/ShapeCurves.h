#pragma once
// What the 1-D and 2-D shapes share: their curve set, the segments of a
// curve in the file (control points with weights), the thumbnail's label
// and aspect, and the preview box in a viewport.

#include <memory>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Curs.h"
#include "library/Shape.h"
#include "library/ShapeText.h"
#include "view/Vpt.h"

class GObj;

// Most segments one curve and most control points one segment of a curve
// shape may hold, beyond the check against the bytes left.
inline constexpr int kMaxShapeCurveSegs = 1 << 16;
inline constexpr int kMaxShapeSegPoints = 1 << 16;

// A shape made of curves: its set of curves and how it was made.
class CurveShape : public Shape {
    CELL_DECLARE_KEYS(Shape, "CurveShape")
    static Cell* Create() { return nullptr; }
    CurveShape(Elements* elements, int kind);
    ~CurveShape() override;

    bool LoadFile(const char* root, const char* folder, const char* file) override;
    // Reads the file at path, versions 1 and 2. False, the shape exactly
    // as it was, without a file or header, for another version, and for
    // any damaged count, segment or value.
    bool LoadPath(const char* path);
    Curs* CursMP() override { return curves.get(); }
    const Curs& Curves() const { return *curves; }
    int CurveCount() const { return curves->CurCount(); }

    Box3<double> box;  // kept beside the 3-D shape's; not used
    int32_t subType = 0;

protected:
    // "1D" or "2D" of the header line, and the body after it.
    virtual const char* HeaderDims() const = 0;
    virtual bool ReadBody(BFile& f, int version, long size) = 0;
    // What a whole read or a made shape gives becomes the shape's.
    void Take(std::unique_ptr<Curs> read, int sub, const Vec3<double>& size);
    // The curves of obj's geometry; null (with the message "No curve in
    // scene!") when it has none.
    static const Curs* SceneCurves(const GObj* obj);
    // Curve (counter mod count) of the set; null without curves.
    static const Cur* CountedCurve(const Curs& curs, const int* counter);

    std::unique_ptr<Curs> curves;
};

// The segments of one curve as the file lays them out: a count, then per
// segment a count of control points and one line each, "x y z w" (the
// labelled layout of version 1: "segcount", "segpntcount" and "w x y z").
// Each becomes a rational segment of degree 3 (lower for fewer points), a
// weight not positive reading 1. False for a count the rest of the file
// cannot hold, a segment of fewer than two points, or a value that is not
// finite.
bool ReadShapeSegs(ShapeReader& r, Container<BaseSeg<double>>& chain, bool labelled);
// The labelled head of a version-1 file: "origin dim" (x and y, metres,
// into host units; z 0) and "sketch color".
bool ReadShapeHeadV1(FILE* f, Vec3<double>& dim, int& colour);
// Appends a curve made of chain (its slots emptied) to curs, its points
// stored, closed or open; false when the chain is empty.
bool AddShapeCurve(Curs& curs, Container<BaseSeg<double>>& chain, bool closed, int colour);
// The segment count and every segment's control points with weights.
bool WriteShapeSegs(BFile& f, const Cur& cur);
// Resets the canvas, draws the label at the top-left corner and keeps the
// aspect of dim's x and y in the unit square.
void BeginShapeThumb(BThumbDraw& canvas, const Vec3<double>& dim, const char* label);
// The rectangle of the bottom face of box, taken into the viewport's
// working frame, in the geometry colour.
void DrawShapeBox(Vpt<double>& vpt, const Box3<double>& box);
