/*
 * Sets the starting values of the sketch sub-tools and builds the label of a rectangle size. A
 * tool's options and its last size are separate sets with their own tables. The rectangle starts
 * at 1.0 by 1.0 with both signs positive, whereas the circle and arc sizes start at 0.
 */
#include "options/drawing/SketchOpt.h"

#include "options/GlobalOpt.h"

// This mode starts at item 1, like "RectMode" in CutUtilOpt, but the arc tool below starts at 2
// where "ArcMode" there starts at 1.
OPT_SET_TABLE(RectToolOpt, OptItem<ec_TRectMode>("Mode", 1), OptItem<ec_HV>("OrientHV", 0),
              OptVal<IntCell>("ShowDim", 0))

OPT_SET_TABLE(RectToolSize, OptVal<DistCell>("X", 1.0).Length(), OptVal<DistCell>("Y", 1.0).Length(),
              OptVal<DblCell>("SignX", 1.0), OptVal<DblCell>("SignY", 1.0))

OPT_SET_TABLE(CircToolOpt, OptWrapItem<ec_TCirMode>("Mode", 0, 4), OptVal<IntCell>("Width", 0),
              OptVal<DistCell>("WidthVal", 1.0), OptItem<ec_HV>("OrientHV", 0).Opt(),
              OptVal<IntCell>("ShowRad", 0))

OPT_SET_TABLE(CircToolSize, OptVal<DistCell>("RadiusA", 0.0), OptVal<DistCell>("RadiusB", 0.0))

OPT_SET_TABLE(ArcToolOpt, OptItem<ec_TArcMode>("Mode", 2), OptItem<ec_2D3D>("DepthType", 0),
              OptVal<DistCell>("Depth", 0.0), OptVal<IntCell>("Width", 0), OptVal<DistCell>("WidthVal", 1.0),
              OptItem<ec_HV>("OrientHV", 0).Opt(), OptVal<IntCell>("ShowDim", 0),
              OptVal<IntCell>("ShowAng", 0))

OPT_SET_TABLE(ArcToolSize, OptVal<DistCell>("Radius", 0.0), OptVal<DblCell>("Angle", 0.0),
              OptVal<IntCell>("Spiral", 0), OptVal<DblCell>("RadiusEnd", 0.0))

OPT_SET_TABLE(ChainToolOpt, OptItem<ec_LineType>("LineType", 0), OptVal<IntCell>("SmoothEnds", 1),
              OptVal<IntCell>("Degree", 3), OptItem<ec_LRC>("Side", 0), OptVal<DistCell>("Width", 1.0),
              OptItem<ec_HV>("OrientHV", 0).Opt(), OptVal<IntCell>("ShowDist", 0),
              OptVal<IntCell>("ShowAng", 0), OptVal<IntCell>("ShowWi", 0), OptVal<IntCell>("ShowId", 0))

bool RectToolSize::PopupIniName(DynamicString<char>& name) const {
    // Both tags are declared as DistCell but asked for as DblCell, so this relies on a distance
    // cell passing as a DblCell.
    const DblCell* x = At<DblCell>(kX);
    const DblCell* y = At<DblCell>(kY);
    // The name is built by appending, so the order of calls is the order of the text: sizes 2 and
    // 3 give the text for 2, then " x ", then the text for 3. A missing cell counts as 0, and the
    // signs are left out.
    AddGlobalDistText(name, x ? x->m_val : 0.0);
    name.AddString(" x ");
    AddGlobalDistText(name, y ? y->m_val : 0.0);
    return true;
}
