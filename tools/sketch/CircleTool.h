#pragma once
// The circle sketcher: a circle or ellipse in the work UCS plane, by its
// radius, a diameter, points on it or two semi-axes ("Mode" of its option
// set). The tool system's origin is the centre and its I the first radius;
// the radii live in the "Size" set. Owners forward the mouse protocol and
// draw with DrawCirc and DrawHelpers.

#include <cstdint>

#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/cs/CsSlotTool.h"
#include "view/DrawTypes.h"

class CircToolOpt;
class CircToolSize;
class Viewport;

// The circle sketcher's handle slots, in the order IterHnd hands them out.
struct CircToolSlots {
    enum : int { kCentre, kRadA, kRadB, kPnt1, kPnt2, kPnt3, kHndCount };
};

class CircTool : public CsSlotTool<CircToolSlots, CircToolSlots::kCentre> {
    CELL_DECLARE_KEYS(CsTool, "CircTool")
    static CircTool* Create() { return new CircTool; }

    enum : int { kOpt = CsTool::kTagCount, kGeom, kSize, kCircTagCount };
    enum : int { kModeRad, kModeDiam, kMode3Pnt, kModeElps };
    // Two positions coincide when every coordinate differs by less than
    // the single-precision 1e-5.
    static constexpr double kSame = double(1e-5f);

    // Binds "Opt" and "Size" to the global "Circ" and "CircSize" sets when
    // the option tree is there.
    CircTool();
    ~CircTool() override;

    // The base tags first when missing, then "Opt", "Geom" (1), "Size".
    void AllocTags() override;
    // "Size", "Geom", "Opt", the base tags, last "Fix" off.
    void DefaultTags() override;

    // Panel pointers to the values, null whenever the tool is not phased:
    // the size set's "RadiusA"; "RadiusB" only in mode 3; the tool's "Depth"
    // only while "DepthType" is 1 and the depth is not 0. Host thread only.
    double* RadiusA_MP();
    double* RadiusB_MP();
    double* RadiusC_MP();

    CircToolOpt* OptM();
    CircToolSize* SizeM();
    // "Mode" of the option set (0 without one), the two radii (0 without a
    // size set).
    int Mode() const;
    double RadiusA() const;
    double RadiusB() const;

    // While dirty and phased: the handle set of a changed mode, handles
    // moved to changed radii, the centre back on a moved system; then the
    // base.
    void Refresh() override;
    void Reset() override;
    // The base drag, then the radii and axis from the dragged handle; 8.
    int MouseMove(BEvent& event, BScene& scene) override;
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;

    // The panel's mode switch: a different n is wrapped into the four modes,
    // an ellipse gets its second radius from the first; refreshes either way.
    void ChangeMode(int n);
    // With create, the mode buttons "Rad", "Diam", "3pnt", "Elps", the
    // orientation pop-up and the "Width" and "Dim" toggles in the current
    // group (the last two on "Width" and "ShowRad"); the pop-up and "Width"
    // work only while the global "CircPrim" holds item 1.
    void IniOglButs(bool create);
    // A radius circle at the pattern's centre, I towards its direction
    // point, phase 2. False, the tool untouched, for an empty link, a
    // pattern that is no circle, or a tool without options or a work UCS.
    bool AllocFromPattern(const SSlave<BasePattern<double>>& pattern) override;
    // Construction lines from the centre (and dimensions when dims): in an
    // edge-on view only the depth dimension.
    void DrawHelpers(Viewport& vpt, bool dims);
    // The outline in col, dotted or solid; an ellipse needs both radii.
    void DrawCirc(Vpt<double>& vpt, e_Col col, bool dotted);

    void ResetCircHnds();
    // The handle set of a dirty "Mode", built at the origin and placed by
    // the radii.
    void RefreshMode();
    void RefreshRadiusA();
    void RefreshRadiusB();
    // The second semi-axis handle at O + RadiusB along J.
    void RefreshBHnd();
    void RefreshDiamCenter();
    // The centre of the circle through the point handles; with fewer, or
    // coinciding, points a midpoint. Points on one line (no centre) and a
    // centre that is not finite leave it where it was.
    void Refresh3PntCenter();
    // The radii and the I axis from the active handle after a drag.
    void ChangeActiveHnd();

protected:
    void SetRadius(int tag, double v);
};
