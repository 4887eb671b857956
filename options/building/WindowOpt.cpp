/*
 * Sets the tag tables of the window, door-and-window and frame-line option sets, with their
 * defaults and bounds, and computes the outline offsets, thickness and frame segments that follow
 * from a window's options. The calculations read the tags at the time of the call through Switch
 * and Number, which turn a missing cell into zero, so an incomplete set yields a plainer window
 * instead of a null access. No result is cached.
 */
#include "options/building/WindowOpt.h"

#include "data_structures/cell/BMaterial.h"

// Rows stand in the order of the tag list in the header. TopSlope is in radians, starting at 45
// degrees and bounded by flat and vertical.
OPT_SET_TABLE(WindowShapeOpt, OptVal<IntCell>("HCount", 1).In(1, kMaxCount),
              OptVal<IntCell>("VCount", 1).In(1, kMaxCount), OptItem<ec_WindowTopType>("TopType", 0),
              OptVal<AngleCell>("TopSlope", 0.7853981633974483).In(0.0, 1.5707963267948966))

OPT_SET_TABLE(WindowOpt, OptItem<ec_WinGeom>("GeomType", 2), OptVal<IntCell>("Sides", 8).In(2, kMaxSides),
              OptVal<IntCell>("Materials", 0), OptKeep<BMaterial>("FrameMat"), OptKeep<BMaterial>("GlassMat"),
              OptNested<WindowShapeOpt>("WindowShape"), OptVal<IntCell>("InFrame", 1),
              OptVal<DistCell>("InFrameSize", 0.08).Size(), OptVal<DistCell>("InFrameDepth", 0.08).Size(),
              OptVal<IntCell>("OutFrame", 0), OptVal<IntCell>("OutFrameLeft", 1),
              OptVal<IntCell>("OutFrameRight", 1), OptVal<IntCell>("OutFrameDown", 1),
              OptVal<IntCell>("OutFrameUp", 1), OptVal<DistCell>("OutFrameSize", 0.1).Size(),
              OptVal<DistCell>("OutFrameDepth", 0.02).Size(), OptItem<ec_WinAlign>("OutFrameDepthFrom", 1),
              OptVal<IntCell>("Sill", 0), OptVal<IntCell>("SillWall", 0),
              OptVal<DistCell>("SillHeight", 0.02).Size(), OptVal<DistCell>("SillDepth", 0.05).Size(),
              OptVal<DistCell>("SillExtend", 0.0).Size(), OptItem<ec_WinAlign>("SillDepthFrom", 1),
              OptVal<IntCell>("Glass", 1), OptVal<DistCell>("GlassThick", 0.004).Size())

OPT_SET_TABLE(WindowObjOpt, OptKeep<StringCell>("Name"), OptItem<ec_DrillMode>("DrillMode", 1),
              OptVal<DistCell>("DrillDepth", 0.0).Size(), OptVal<DblCell>("Offset", 0.0).Length(),
              OptNested<PopupRectToolSize>("Size"), OptVal<IntCell>("ShowDim", 0),
              OptNested<PopupWindowOpt>("Preset"))

OPT_SET_TABLE(WinDoorObjOpt, OptItem<ec_DrillMode>("DrillMode", 1),
              OptVal<DistCell>("DrillDepth", 0.0).Size(), OptNested<PopupRectToolSize>("Size"),
              OptVal<IntCell>("ShowDim", 0), OptVal<BoolCell>("Enabled0", 1), OptNested<WinDoorView>("View0"),
              OptVal<DistCell>("Offset0", 0.0).Length(), OptVal<IntCell>("Rot0", 0),
              OptVal<BoolCell>("Enabled1", 0), OptNested<WinDoorView>("View1"),
              OptVal<DistCell>("Offset1", 0.0).Length(), OptVal<IntCell>("Rot1", 0),
              OptVal<BoolCell>("Enabled2", 0), OptNested<WinDoorView>("View2"),
              OptVal<DistCell>("Offset2", 0.0).Length(), OptVal<IntCell>("Rot2", 0))

OPT_SET_TABLE(FrameLinesOpt, OptVal<DblCell>("Width", 1.0), OptVal<DblCell>("WidthMin", 0.3),
              OptVal<DblCell>("WallGap", 0.5), OptVal<DblCell>("WinGap", 0.2), OptVal<DblCell>("Bottom", 0.2),
              OptVal<DblCell>("Height", 1.8))

bool WindowShapeOpt::IsVCount() const {
    const EnumICell* top = At<EnumICell>(kTopType);
    const IntCell* h = At<IntCell>(kHCount);
    // A missing TopType cell does not count as flat; the answer then rests on HCount, and is false
    // when that is missing too.
    if (top && top->m_val == 0)
        return true;
    return h && h->m_val > 1;
}

int WindowOpt::Switch(int tag) const {
    const IntCell* c = At<IntCell>(tag);
    return c ? c->m_val : 0;
}

double WindowOpt::Number(int tag) const {
    // The sizes are declared as DistCell and read here through DblCell; 0.0 for a missing one
    // drops it from sums and maxima.
    const DblCell* c = At<DblCell>(tag);
    return c ? c->m_val : 0.0;
}

bool WindowOpt::IsOutFrame() const {
    return Switch(kOutFrame) &&
           (Switch(kOutFrameLeft) || Switch(kOutFrameRight) || Switch(kOutFrameDown) || Switch(kOutFrameUp));
}

// Left and bottom are positive, right and top negative, so positive sizes move all four edges
// inward. With all sides on, frame size 0.1 and a sill 0.02 high, the result is 0.1, 0.12, -0.1,
// -0.1.
void WindowOpt::CalcDrifts(double d[4]) const {
    d[0] = d[1] = d[2] = d[3] = 0.0;
    if (Switch(kOutFrame)) {
        const double s = Number(kOutFrameSize);
        if (Switch(kOutFrameLeft))
            d[0] = s;
        if (Switch(kOutFrameDown))
            d[1] = s;
        if (Switch(kOutFrameRight))
            d[2] = -s;
        if (Switch(kOutFrameUp))
            d[3] = -s;
    }
    // Added to the lower frame, not put in its place, and applied even with the outer frame off.
    if (Switch(kSill))
        d[1] += Number(kSillHeight);
}

double WindowOpt::CalcMaxThick() const {
    double t = 0.0;
    if (Switch(kGlass) && Number(kGlassThick) > t)
        t = Number(kGlassThick);
    if (Switch(kInFrame) && Number(kInFrameDepth) > t)
        t = Number(kInFrameDepth);
    // Only alignment 0 lets the outer frame's depth count; with the default 1 it is left out
    // however deep it is.
    const EnumICell* from = At<EnumICell>(kOutFrameDepthFrom);
    if (Switch(kOutFrame) && from && from->m_val == 0 && Number(kOutFrameDepth) > t)
        t = Number(kOutFrameDepth);
    return t;
}

double WindowOpt::CalcOutFrameDrift(double d) const {
    const EnumICell* from = At<EnumICell>(kOutFrameDepthFrom);
    // Alignment 1 ignores both d and the window's thickness. Otherwise half the difference of the
    // depths is added to d: thickness 0.08 and frame depth 0.02 give 0.03 + d.
    if (from && from->m_val == 1)
        return -Number(kOutFrameDepth);
    return 0.5 * CalcMaxThick() - 0.5 * Number(kOutFrameDepth) + d;
}

bool WindowOpt::IsOutSegFrame(int kind) const {
    // Clearing bit 4 folds kinds 5, 6 and 7 onto 1, 2 and 3, so both groups share the side
    // switches. Kinds 4 and 8 become 0 and 8, match no side and fall through to the OutFrameUp
    // test.
    const int k = kind & ~4;
    int sw = 0;
    if (k == 1)
        sw = Switch(kOutFrameLeft);
    else if (k == 2)
        sw = Switch(kOutFrameDown);
    else if (k == 3)
        sw = Switch(kOutFrameRight);
    if (sw)
        return true;
    if (kind == 4 || kind == 8)
        return Switch(kOutFrameUp) != 0;
    return false;
}

void WindowOpt::CalcOutFrameSegI(DynamicArray<int>& out, const DynamicArray<int>& kinds) const {
    out.Reset();
    const int n = kinds.Count();
    if (n <= 0)
        return;
    out.ReAlloc(n);
    // Positions are kept, so out runs parallel to kinds: with only left and up on, kinds 1, 2, 4
    // give 0, -1, 2.
    for (int j = 0; j < n; ++j)
        out[j] = IsOutSegFrame(kinds[j]) ? j : -1;
}

void WinDoorObjOpt::Rotate90(int placement) {
    if (placement < 0 || placement > 2)
        return;
    // Each placement owns four consecutive tags (Enabled, View, Offset, Rot), hence the step of 4.
    // Adding a tag per placement means changing this factor as well.
    const int tag = kRot0 + 4 * placement;
    IntCell* r = At<IntCell>(tag);
    if (!r)
        return;
    // A stored turn out of range still lands on 0 to 3.
    r->m_val = ((r->m_val + 1) % 4 + 4) % 4;
    // The value was written straight into the cell, so the tag has to be marked as changed here.
    GetTagTM(tag)->Dirty();
}
