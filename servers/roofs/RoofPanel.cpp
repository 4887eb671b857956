/*
 * Carries values between the roof panels' controls and the options behind them. Each get or set
 * first decides whether the control id is its own and answers false if not, so a panel can try one
 * handler after another. For an id that is its own, a get answers true even when out stays null,
 * and a set reports a refused value through ok.
 */
#include "servers/roofs/RoofPanel.h"

#include "servers/walls/ArchPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/RoofOpt.h"

namespace roofpanel {

const char* const kRoofTypes[] = {"gabled", "hipped", "side", nullptr};

RoofOpt* RoofOptM() {
    return g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RoofOpt>(Opt::kRoof);
}

namespace {

int SlopeTag(uint32_t vid) {
    switch (vid) {
        case kCtlSideSlope:
            return RoofOpt::kSideSlope;
        case kCtlFrontSlope:
            return RoofOpt::kFrontSlope;
        case kCtlBackSlope:
            return RoofOpt::kBackSlope;
        default:
            // The -1 doubles as the test for "not a slope control" in ShapeGet and ShapeSet.
            return -1;
    }
}

}  // namespace

bool ShapeGet(uint32_t vid, void*& out) {
    using namespace toolpanel;
    out = nullptr;
    if (vid != kCtlRoofType && vid != kCtlCustFrontBack && SlopeTag(vid) < 0)
        return false;
    const RoofOpt* r = RoofOptM();
    // The control is known but has no value to show, so the answer is true with out left null.
    if (!r)
        return true;
    // With type 1 and the switch off, the switch shows 0, the front and back slopes give null and
    // the side slope still gives its value. With type 0 the switch gives null too.
    const bool ends = r->Type() != 0;
    if (vid == kCtlRoofType)
        out = IntOut(r->Type());
    else if (vid == kCtlCustFrontBack)
        out = ends ? IntOut(r->IsCustFrontBack() ? 1 : 0) : nullptr;
    else if (vid == kCtlSideSlope || (ends && r->IsCustFrontBack()))
        out = DblOut(r->Slope(SlopeTag(vid)));
    return true;
}

bool ShapeSet(uint32_t vid, const void* value, bool& ok) {
    using namespace toolpanel;
    ok = true;
    if (vid != kCtlRoofType && vid != kCtlCustFrontBack && SlopeTag(vid) < 0)
        return false;
    RoofOpt* r = RoofOptM();
    int i = 0;
    double d = 0;
    if (vid == kCtlRoofType || vid == kCtlCustFrontBack) {
        // The assignment inside the condition is intended: ok takes the result of the conversion.
        // A good value without roof options leaves ok true and writes nothing.
        if ((ok = IntIn(value, i)) && r) {
            if (vid == kCtlRoofType)
                r->SetType(i);
            else
                WriteInt(r->GetTagTM(RoofOpt::kCustFrontBack), i != 0 ? 1 : 0);
        }
        return true;
    }
    if ((ok = DblIn(value, d)) && r)
        r->SetSlope(SlopeTag(vid), d);
    return true;
}

bool CommonGet(uint32_t vid, void*& out) {
    // The UV block is asked only when the sketch and surface controls do not claim the id.
    return archpanel::SketchSurfaceGet(vid, out) || toolpanel::UvBlockGet(OptLeg::kRoofUV, vid, out);
}

bool CommonSet(uint32_t vid, void* value, bool& ok) {
    return archpanel::SketchSurfaceSet(vid, value, ok) ||
           toolpanel::UvBlockSet(OptLeg::kRoofUV, vid, value, ok);
}

void* LegSwitchGet(int at) {
    const OptLeg* leg = g_opt_leg.Get();
    return leg ? toolpanel::IntOut(leg->GetInt(at) != 0 ? 1 : 0) : nullptr;
}

bool LegSwitchSet(int at, const void* value) {
    OptLeg* leg = g_opt_leg.GetM();
    int i = 0;
    if (!leg || !toolpanel::IntIn(value, i))
        return false;
    // Stored as 0 or 1 whatever comes in, so 7 is kept as 1.
    leg->SetInt(at, i != 0 ? 1 : 0);
    return true;
}

}  // namespace roofpanel
