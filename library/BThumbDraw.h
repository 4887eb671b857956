#pragma once
// The surface a library file draws its thumbnail on: a unit square (y up)
// that the surface maps onto whatever it draws into. A point (x, y) of the
// square stands for (x scale.x + offset.x, y scale.y + offset.y); a file
// sets scale and offset before it draws. Colours are the host's panel
// colour numbers, passed through (3 geometry, 10 labels and outlines, 15
// reference points).

#include "foundation/Vec.h"

class Cur;

class BThumbDraw {
public:
    // Geometry, labels and reference points.
    static constexpr int kColGeom = 3;
    static constexpr int kColLabel = 10;
    static constexpr int kColRef = 15;
    // Pieces a curve segment is drawn in per control point beyond its
    // degree; a segment of two control points is one line.
    static constexpr int kCurvePieces = 8;

    BThumbDraw() = default;
    BThumbDraw(const BThumbDraw&) = delete;
    BThumbDraw& operator=(const BThumbDraw&) = delete;
    virtual ~BThumbDraw() = default;

    virtual void DRAW_LINE_SEG(const Vec2<double>& p, const Vec2<double>& q, int colour) = 0;
    virtual void DRAW_TEXT(const char* text, const Vec2<double>& p, int colour) = 0;
    // Every segment of the curve as lines in colour kColGeom.
    void DRAW_CURVE(const Cur& cur);

    Vec2<double> scale{0, 0};
    Vec2<double> offset{0, 0};
};
