#pragma once
// A 2-D library shape (".s2d", library kind 1): closed planar curves, a
// cross-section, normalised to the unit square with its real width and
// height in dim. Made from the curves of the scene, read (versions 1 and
// 2) and written (version 2), drawn as a thumbnail and as a viewport
// preview.

#include "library/ShapeCurves.h"

class Shape2D : public CurveShape {
    CELL_DECLARE_KEYS(CurveShape, "Shape2D")
    // Made by class key: a shape of library kind 1 on no element set.
    static Cell* Create() { return new Shape2D(nullptr, 1); }
    static constexpr int kVersion = 2;
    // Made from one curve (counted) or from all curves of the scene.
    enum : int { kSingle = 0, kMultiple = 1 };

    Shape2D(Elements* elements, int kind) : CurveShape(elements, kind) {}

    // Writes version 2; the old file is replaced only by a whole write.
    bool SaveFile(const char* path) const override;
    bool IsPresetValid() const override { return CurveCount() > 0; }
    const char* Ext() const override { return ".s2d"; }
    int getShapeID() const override { return 1; }

    // From obj's curves: mode kMultiple all of them, kSingle curve (counter
    // mod count), which then moves the counter on. Every curve taken must
    // be closed; they are flattened into their plane and scaled into the
    // unit square. False (the shape unchanged) with a message for no curve
    // or an open one, silently for another mode or curves that cross
    // themselves.
    bool CreateShape(const GObj* obj, int* counter, int mode);
    // Takes curves already in the unit square, of size dim.
    void TakeCurves(std::unique_ptr<Curs> unit, const Vec3<double>& size) { Take(std::move(unit), 0, size); }
    // Label "s" or "m", then the curves keeping the aspect of dim.
    void drawShapeThumb(BThumbDraw& canvas, bool label) override;
    // The bottom rectangle of the box CreateShape would take, in the
    // viewport's working frame.
    void drawShapeViewport(Vpt<double>& vpt, int mode, const GObj* obj, const int* counter) const;

private:
    const char* HeaderDims() const override { return "2D"; }
    bool ReadBody(BFile& f, int version, long size) override;
};
