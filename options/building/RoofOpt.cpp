#include "options/building/RoofOpt.h"

#include <cmath>

#include "data_structures/cell/BMaterial.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/Vec.h"
#include "options/GlobalOpt.h"
#include "options/PresetOpt.h"
#include "options/drawing/ShapeOpt.h"

OPT_SET_TABLE(RoofOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RoofMat"),
              OptItem<ec_RoofType>("Type", 0), OptVal<DblCell>("SideSlope", kPi / 4).In(0.0, kMaxSlope),
              OptVal<IntCell>("CustFrontBack", 0), OptVal<DblCell>("FrontSlope", kPi / 4).In(0.0, kMaxSlope),
              OptVal<DblCell>("BackSlope", kPi / 4).In(0.0, kMaxSlope), OptVal<IntCell>("RectShowDim", 0),
              OptVal<IntCell>("NGonShowDim", 0), OptVal<IntCell>("LineShowId", 0),
              OptVal<IntCell>("LineShowDist", 0), OptVal<IntCell>("LineShowAng", 0),
              OptVal<IntCell>("Unify", 0))

namespace {

bool IsSlopeTag(int tag) {
    return tag == RoofOpt::kSideSlope || tag == RoofOpt::kFrontSlope || tag == RoofOpt::kBackSlope;
}

// Item v of an enumeration tag wrapped by its count, the tag marked.
bool SetWrappedItem(OptSet& set, int tag, int v) {
    EnumICell* c = set.At<EnumICell>(tag);
    if (!c || c->Cnt() < 1)
        return false;
    c->m_val = WrapIndex(v, c->Cnt());
    set.GetTagTM(tag)->Dirty();
    return true;
}

}  // namespace

double RoofOpt::ClampSlope(double v) {
    if (!(v > 0))
        return 0;
    return v < kMaxSlope ? v : kMaxSlope;
}

bool RoofOpt::SetSlope(int tag, double v) {
    DblCell* c = IsSlopeTag(tag) ? At<DblCell>(tag) : nullptr;
    if (!c)
        return false;
    c->m_val = ClampSlope(v);
    GetTagTM(tag)->Dirty();
    return true;
}

bool RoofOpt::SetType(int v) {
    return SetWrappedItem(*this, kType, v);
}

double RoofOpt::Slope(int tag) const {
    const DblCell* c = IsSlopeTag(tag) ? At<DblCell>(tag) : nullptr;
    return c ? ClampSlope(c->m_val) : 0;
}

int RoofOpt::Type() const {
    const EnumICell* c = At<EnumICell>(kType);
    return c ? c->m_val : -1;
}

bool RoofOpt::IsCustFrontBack() const {
    const IntCell* c = At<IntCell>(kCustFrontBack);
    return c && c->m_val != 0;
}

void RoofOpt::FollowSideSlope() {
    const DblCell* side = At<DblCell>(kSideSlope);
    if (IsCustFrontBack() || !side)
        return;
    for (int tag : {kFrontSlope, kBackSlope}) {
        DblCell* end = At<DblCell>(tag);
        if (!end || IsSameCellValue(end->m_val, side->m_val))
            continue;
        end->m_val = side->m_val;
        GetTagTM(tag)->Dirty();
    }
}

OPT_SET_TABLE(LineRoofObjOpt, OptItem<ec_LRC>("Side", 2), OptVal<DistCell>("Width", 1.0).Length())

OPT_SET_TABLE(RectRoofObjOpt, OptItem<ec_TRectMode>("Mode", 1).Opt(), OptNested<PopupRectToolSize>("Size"),
              OptItem<ec_HV>("OrientHV", 0).Opt())

OPT_SET_TABLE(NGonRoofObjOpt, OptItem<ec_TCirMode>("Mode", 0).Opt(), OptItem<ec_RoofTipEdge>("TipEdge", 0),
              OptVal<IntCell>("Sides", 8).In(kMinSides, kMaxSides))

int NGonRoofObjOpt::ClampSides(int v) {
    return v < kMinSides ? kMinSides : (v > kMaxSides ? kMaxSides : v);
}

int NGonRoofObjOpt::Sides() const {
    const IntCell* c = At<IntCell>(kSides);
    return c ? c->m_val : 0;
}

bool NGonRoofObjOpt::SetSides(int v) {
    IntCell* c = At<IntCell>(kSides);
    if (!c)
        return false;
    c->m_val = ClampSides(v);
    GetTagTM(kSides)->Dirty();
    return true;
}

bool NGonRoofObjOpt::SetTipEdge(int v) {
    return SetWrappedItem(*this, kTipEdge, v);
}

OPT_SET_TABLE(AutoRoofObjOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RoofMat"),
              OptNested<PortAxisOpt>("ObjPortAxis"), OptVal<IntCell>("MaxIter", 10000).In(1, 1000000))

OPT_SET_TABLE(ExtendRoofObjOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RoofMat"),
              OptNested<PortAxisOpt>("ObjPortAxis"), OptVal<DistCell>("Extend", 0.5).Size(),
              OptVal<DistCell>("Thickness", 0.1).Size(), OptVal<IntCell>("Reduce", 1))

OPT_SET_TABLE(RoofNurbsOpt, OptVal<IntCell>("Axis", 1), OptItem<ec_HipGable>("Type", 0),
              OptVal<DblCell>("Slope", kPi / 4), OptItem<ec_RoofGableMode>("GableMode", 0),
              OptVal<DblCell>("Ratio", 0.5), OptNested<Shape1dOpt>("Shape"), OptVal<IntCell>("Iter", 128))

OPT_SET_TABLE(ShinglesPresetCell, OptVal<BoolCell>("Scaling", 0), OptVal<BoolCell>("OverlayYFix", 0),
              OptVal<DistCell>("OverlayX", 0.0).Length(), OptVal<DblCell>("DriftX", 0.0).In(0.0, 1.0),
              OptVal<DistCell>("OverhangX", 0.0).Length(), OptVal<DistCell>("OverlayY", 0.0).Length(),
              OptVal<DistCell>("OverhangY", 0.0).Length(), OptVal<DistCell>("OverlayTop", 0.0).Length(),
              OptVal<DistCell>("OverhangTop", 0.0).Length(), OptVal<DistCell>("OffsetTop", 0.0).Length(),
              OptVal<DistCell>("OverlaySlope", 0.0).Length(), OptVal<DistCell>("OffsetSlope", 0.0).Length(),
              OptVal<DistCell>("OverlayBarge", 0.0).Length(), OptVal<DistCell>("OverhangBarge", 0.0).Length(),
              OptVal<DistCell>("OffsetBarge", 0.0).Length(), OptVal<DistCell>("InnerOffset", 0.0).Length())
