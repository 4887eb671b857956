#pragma once
// The base of the shape classes (1-D, 2-D and 3-D library shapes): the size
// along the three axes, and the slots every shape answers, the curves of a
// curve shape and the polygons of a 3-D one among them.

#include "foundation/Vec.h"
#include "geometry/mesh/Elements.h"
#include "library/OldLibFile.h"

class BThumbDraw;
class Curs;
class Polys;

// The element set of a shape made on none: it reads nothing from a host.
class ShapeElements : public Elements {
public:
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
};

class Shape : public OldLibFile {
    CELL_DECLARE_KEYS(OldLibFile, "Shape")
    static Cell* Create() { return nullptr; }
    Shape(Elements* elements, int kind) : OldLibFile(elements, kind) {}
    bool IsGeometry() const override { return true; }
    // 0 a 1-D, 1 a 2-D, 2 a 3-D shape.
    virtual int getShapeID() const = 0;
    // Always true for curve shapes; a 3-D shape of one closed volume.
    virtual bool IsSHapeRTBool() const { return true; }
    // The thumbnail in the unit square of the canvas; label asks for the
    // shape's type letter (curve shapes always draw it).
    virtual void drawShapeThumb(BThumbDraw& /*canvas*/, bool /*label*/) {}
    // The curves of a 1-D or 2-D shape, the polygons of a 3-D one; null
    // where the shape holds none.
    virtual Curs* CursMP() { return nullptr; }
    virtual Polys* PolysMP() { return nullptr; }

    Vec3<double> dim{1.0, 1.0, 1.0};  // host units
};
