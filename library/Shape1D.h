#pragma once
// A 1-D library shape (".s1d", library kind 0): one open curve, a profile,
// normalised ("Aligned": from (0, 0, 0) to (1, 0, 0); "Freeform": its box
// the unit square) with the size of its box before scaling in dim. Made
// from a curve of the scene, read (versions 1 and 2) and written (version
// 2), drawn as a thumbnail and as a viewport preview.

#include "library/ShapeCurves.h"

class Shape1D : public CurveShape {
    CELL_DECLARE_KEYS(CurveShape, "Shape1D")
    // Made by class key: a shape of library kind 0 on no element set.
    static Cell* Create() { return new Shape1D(nullptr, 0); }
    static constexpr int kVersion = 2;
    enum : int { kAligned = 0, kFreeform = 1 };

    Shape1D(Elements* elements, int kind) : CurveShape(elements, kind) {}

    // Writes version 2 of a shape of exactly one curve (false otherwise,
    // and an existing file stays); the old file is replaced only by a whole
    // write.
    bool SaveFile(const char* path) const override;
    // The last curve has a segment.
    bool IsPresetValid() const override;
    const char* Ext() const override { return ".s1d"; }
    int getShapeID() const override { return 0; }

    // From curve (counter mod count) of obj, which must be open; the
    // counter moves on either way. False (the shape unchanged) with a
    // message for no curve or a closed one, silently when the curve does
    // not normalise (crossing itself, or in mode kAligned ends that meet).
    bool CreateShape(const GObj* obj, int* counter, int mode);
    // Label "a" or "f", then the curve keeping the aspect of dim.
    void drawShapeThumb(BThumbDraw& canvas, bool label) override;
    // Mode kAligned: the line from the counted curve's start to its end;
    // kFreeform: the bottom rectangle of its box in the viewport's frame.
    void drawShapeViewport(Vpt<double>& vpt, int mode, const GObj* obj, const int* counter) const;

private:
    const char* HeaderDims() const override { return "1D"; }
    bool ReadBody(BFile& f, int version, long size) override;
};
