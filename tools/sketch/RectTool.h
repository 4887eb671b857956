#pragma once
// The rectangle sketcher: a rectangle in the work UCS plane by its centre
// ("Cent"), opposite corners ("Corn") or a base edge and a height ("Rot").
// The size lives in an outside RectToolSize the owner binds to "Size"; while
// it is unbound the tool answers no rectangle and moves no handle. Owners
// forward the mouse protocol and draw with DrawRect and DrawHelpers.

#include <cstdint>

#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/cs/CsSlotTool.h"
#include "options/OptLeg.h"
#include "view/DrawTypes.h"

class RectToolOpt;
class RectToolSize;
class Viewport;

// The rectangle sketcher's handle slots, in the order IterHnd hands them
// out: corners c0..c3 at -I-J, +I-J, +I+J, -I+J of the signed rectangle,
// edges e0 (c0-c1), e1 (c1-c2), e2 (c3-c2), e3 (c0-c3), the centre.
struct RectToolSlots {
    enum : int { kC0, kC1, kC2, kC3, kE0, kE1, kE2, kE3, kPivot, kHndCount };
};

class RectTool : public CsSlotTool<RectToolSlots, RectToolSlots::kPivot> {
    CELL_DECLARE_KEYS(CsTool, "RectTool")
    static RectTool* Create() { return new RectTool; }

    enum : int { kMode = CsTool::kTagCount, kCorn, kSize, kRectTagCount };
    enum : int { kModeCent, kModeCorn, kModeRot, kModeCount };
    // Sides below this make no rectangle.
    static constexpr double kMinSide = 1e-10;
    // Two positions coincide when every coordinate differs by less than
    // the single-precision 1e-5.
    static constexpr double kSame = double(1e-5f);

    RectTool();
    ~RectTool() override;

    // The base tags first when missing, then "Mode" (1), "Corn", "Size".
    void AllocTags() override;
    // "Corn", "Mode" 1, then the base (last "Fix" off).
    void DefaultTags() override;
    void ModeDefault();

    void SetSize(Tag& target) { SetExTagAt(kSize, target); }
    void ReleaseSize() { ReleaseExTagAt(kSize); }
    // The size set behind "Size" for writing, after every live cell linked to
    // its tag is marked dirty; null while "Size" is unbound.
    RectToolSize* SizeDirtSynap();
    const RectToolSize* SizeC() const;
    // The widths and signs of the size set; 0 while "Size" is unbound.
    double SizeX() const;
    double SizeY() const;
    double SignX() const;
    double SignY() const;
    // "X" times "SignX", "Y" times "SignY": the signed sides.
    double SizeOrientX() const;
    double SizeOrientY() const;

    int Mode() const { return GetTag(kMode)->Int(); }
    int32_t AnchorCorner() const { return m_index; }
    const SSlave<UcsBut>& OrientBut(int value) const { return m_links[value == 0 ? 0 : 1]; }

    // While dirty and phased: the handle set of a changed mode, "Def"
    // cleared, typed sizes, the handles back around a moved system; then
    // the base.
    void Refresh() override;
    void Reset() override;
    // The base drag, then the rectangle from the dragged handle; 8.
    int MouseMove(BEvent& event, BScene& scene) override;
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;

    // Binds "Mode" both ways to the option set's; with addButtons a new
    // right-down group of the "Cent", "Corn", "Rot" choices and the "Dim"
    // toggle on the set's "ShowDim".
    void IniModeDim(RectToolOpt& opt, bool addButtons);
    // The panel's mode switch: a different m is wrapped into the three
    // modes; refreshes either way.
    void ChangeMode(int m);

    // The anchor cleared and every handle deleted.
    void ResetRectHnd();
    // The handle set of a dirty "Mode", built at the origin and placed from
    // the centre.
    void RefreshMode();
    // Corners and edges from the centre and the size; the handle in slot
    // keep (-1 none) stays where it is.
    void RefreshCornerHndsFromCenterXY(int keep);
    void RefreshEdgeHnds(int keep);
    // A pressed "DEF": cleared, and the library shape's plan size taken as
    // X and Y (swapped unless "OrientHV" is 0).
    void RefreshDef();
    // The "%-" and "%|" buttons on "OrientHV", shown while it is not -1.
    void RefreshOrientButs();
    // A typed "X" or "Y": the anchor corner stays, the rest follows.
    void RefreshX();
    void RefreshY();
    // The rectangle from the current handle after a drag.
    void ChangeActiveHnd();

    // The edge handle on the -I, +I, +J, -J side of the signed rectangle.
    const HndLeg* LeftEdgHndSL() const;
    const HndLeg* RightEdgHndSL() const;
    const HndLeg* UpEdgHndSL() const;
    const HndLeg* DownEdgHndSL() const;

    // The four corners c0..c3, anticlockwise about K while SignX·SignY > 0;
    // false (out untouched) unphased, without a system or a side below
    // kMinSide.
    bool CalcRectangle(VectorArray<Vec3<double>, double>& out);
    // The frame mapping the unit square onto the rectangle in tool space,
    // centred on the tool origin, depth along -K.
    void CalcTransfCSysXY(CSys<double>& out) const;
    // The same in the world from the corners ("OrientHV" 1 turns it a
    // quarter); out untouched when there is no rectangle.
    void CalcTransfCS(CSys<double>& out, bool noDepth);
    // The planar UV frame: origin, U and V points of the placement frame's
    // unit axes times the UV sizes, from the anchor corner when one is set
    // outside "Cent"; each axis turned, where it must, to run from the
    // origin into the rectangle, so the first tile lies on the rectangle;
    // expressed in frame when given. All zero (or at the anchor) without a
    // rectangle.
    void CalcUvCSys(PlanarUVCS<double>& out, const st_UV_OPTIONS& uv, const CSys<double>* frame = nullptr);

    // The closed outline, solid or dashed 5 on 5 pixels.
    void DrawRect(Vpt<double>& vpt, e_Col col, bool dashed);
    // The anchor marker, the side dimensions when withDims, the step arrows
    // with their "s %d" labels while "OrientHV" is set.
    void DrawHelpers(Viewport& vpt, bool withDims);

    // A "Corn" rectangle on the pattern's corners: c0..c3 on p0..p3, the
    // centre on the middle of p0p2, I along p0p1, phase 1. False, the tool
    // untouched, for an empty link, a pattern that is no rectangle, or a
    // tool without a size or a work UCS.
    bool AllocFromPattern(const SSlave<BasePattern<double>>& pattern) override;

protected:
    // The slot's handle on the work plane, moving with pivot (in frame when
    // set); with a frame and a library shape, the corner constraint.
    void PivotConstrain(int slot, int pivot, const CSys<double>* frame);
    void PlaceHnd(int slot, const Vec3<double>& p, int keep);
    Vec3<double> PosAt(int slot) const;
    // Writes a size value, marked for the next refresh or in place.
    void SetSizeVal(int tag, double v, bool marked);
    // RefreshX or RefreshY: a marked side cleared, then (unless Y is 0) the
    // centre from the anchor corner and every corner and edge around it.
    void RefreshTypedSize(int tag);
    void ChangeActiveRot(const CSys<double>& cs);
    void ChangeActiveBox(const CSys<double>& cs);
    // The step along X (OrientHV 0) or Y (OrientHV 1), when snapping is on.
    bool StepOn(bool alongX, double& step) const;

    // The "%-" and "%|" buttons.
    SSlave<UcsBut> m_links[2];
    int32_t m_index = -1;
    // The frame the corner constraints turn in, taken at the mode refresh.
    CSys<double> m_frame;
};
