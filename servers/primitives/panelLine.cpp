/*
 * Connects the line tool to a host panel whose controls mostly edit the global line option set
 * instead of the tool. The line type in that set decides which controls have a value, so GetLine
 * reads it before looking at the id. Weight is the exception among the panel's own controls and
 * goes through the record's net. The close and undo buttons bypass the two value callbacks and
 * reach the chain through ChainButton.
 */
#include "foundation/system/EntryGuard.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace LinePanel {

using namespace primpanel;

// The ids must stay distinct from those of the shared rows joined into the same table, since one
// switch on the id has to tell them apart.
constexpr uint32_t kCtlMode = 0x8001, kCtlSmoothEnds = 0x8002, kCtlDegree = 0x8003, kCtlWeight = 0x8808,
                   kCtlShowId = 0x8021, kCtlShowDist = 0x8022, kCtlShowAng = 0x8023, kCtlShowWi = 0x8024;

constexpr auto kLineRows =
    Join<PanelRow>(kDrawHead,
                   {{kCtlMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                    {kCtlSmoothEnds, "Smooth Ends", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                    kRowFreezeErr,
                    {kCtlDegree, "max curve degree", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER}},
                   kChainRows,
                   {{kCtlWeight, "Weight", HOST_XCTL_FLOAT, HOST_XCTL_FLOAT},
                    kRowDistance,
                    {kCtlAngle, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_FLOAT},
                    {kCtlShowId, "Show Point Index", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                    {kCtlShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                    {kCtlShowWi, "Show Weight", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
constexpr PanelTables tablesLine{kLineRows.items};

// The result is an index into kLineModes: 0 is "Line", 1 is "Curve" and 2 is "Spline". The type
// tests in GetLine rest on that order.
int LineType() {
    return OptInt(Opt::kLine, ChainToolOpt::kLineType);
}

}  // namespace LinePanel

HostXPanelID st_LineData::Panel() {
    return PanelLine(*this);
}

HostXPanelID PanelLine(st_LineData& data) {
    using namespace LinePanel;
    // The record is attached to the delete control because the button callbacks receive only the
    // panel and a control id. Unlike the fixed hint lists of the arc and circle panels, this one
    // holds the address of a particular record and is built for each call.
    const HostXPanelHint attach[] = {DataHint(kCtlDelete, &data), EndHint()};
    const auto hints = DrawHints({
        ButtonNotifyHint(kCtlClose, BtnLineCloseClickFunc),
        ButtonNotifyHint(kCtlDelete, BtnLineUndoClickFunc),
        ChoicesHint(kCtlMode, kLineModes),
        DividerHint(kCtlDegree),
        DividerHint(kCtlDelete),
        DividerHint(kCtlWeight),
        DividerHint(kCtlAngle),
    });
    return OpenView(&data, tablesLine.controls, tablesLine.data, GetLine, SetLine, hints.items, attach);
}

void* GetLine(void* inst, uint32_t vid) {
    using namespace LinePanel;
    return DrawPanelGet<st_LineData>(inst, vid, tablesLine.controls, [&](st_LineData& d) -> void* {
        const int type = LineType();
        switch (vid) {
            case kCtlMode:
                return TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kLineType));
            // Smooth ends apply to type 2, "Spline", and only while the net's kLocked value is 0;
            // otherwise the control has no value.
            case kCtlSmoothEnds:
                return type == 2 && d.Net().Int(NetTool::kLocked) == 0
                           ? TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kSmoothEnds))
                           : nullptr;
            case kCtlDegree:
                return type == 1 ? TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kDegree)) : nullptr;
            // A weight exists only for type 1, "Curve". The pointer comes straight from the net
            // for its active handle and not from an option tag.
            case kCtlWeight:
                return type == 1 ? d.Net().GetActiveHndValueP() : nullptr;
            case kCtlShowId:
                return TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kShowId));
            case kCtlShowDist:
                return TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kShowDist));
            case kCtlShowAng:
                return TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kShowAng));
            case kCtlShowWi:
                return type == 1 ? TagIntOut(SetTag(Opt::kLine, ChainToolOpt::kShowWi)) : nullptr;
            default:
                // The last argument is freezeOn, so type 0, "Line", gets no freeze error, while
                // "Curve" and "Spline" may.
                return GetDrawShared(d, d.autoBool.GetM(), vid, type > 0);
        }
    });
}

int SetLine(void* inst, uint32_t vid, void* value) {
    using namespace LinePanel;
    return DrawnPanelSet<st_LineData>(
        inst, vid, value, tablesLine.controls, nullptr, [&](st_LineData& d, const int* iv, const double* dv) {
            switch (vid) {
                // WriteChoice is used for the type because it is a list index; the on/off options
                // below are reduced to 0 or 1 and go through WriteInt.
                case kCtlMode:
                    if (iv)
                        WriteChoice(SetTag(Opt::kLine, ChainToolOpt::kLineType), *iv);
                    break;
                case kCtlSmoothEnds:
                    if (iv)
                        WriteInt(SetTag(Opt::kLine, ChainToolOpt::kSmoothEnds), *iv != 0 ? 1 : 0);
                    break;
                // The input is clamped before the write: 7 is stored as 3, 0 and 1 as 2, while 2
                // and 3 pass unchanged.
                case kCtlDegree:
                    // Curves of degree 2 and 3 only.
                    if (iv)
                        WriteInt(SetTag(Opt::kLine, ChainToolOpt::kDegree), *iv > 3 ? 3 : *iv <= 1 ? 2 : *iv);
                    break;
                // The new weight goes to the net's ChangeValue, the counterpart of
                // GetActiveHndValueP in the getter, and no option is written.
                case kCtlWeight:
                    if (dv)
                        d.Net().ChangeValue(*dv);
                    break;
                case kCtlShowId:
                case kCtlShowDist:
                case kCtlShowAng:
                case kCtlShowWi: {
                    // The last branch stands for kCtlShowWi without testing it. A further id added
                    // to these case labels needs its own branch here, or it would write the weight
                    // switch.
                    const int tag = vid == kCtlShowId     ? ChainToolOpt::kShowId
                                    : vid == kCtlShowDist ? ChainToolOpt::kShowDist
                                    : vid == kCtlShowAng  ? ChainToolOpt::kShowAng
                                                          : ChainToolOpt::kShowWi;
                    if (iv)
                        WriteInt(SetTag(Opt::kLine, tag), *iv != 0 ? 1 : 0);
                    break;
                }
                default:
                    return false;
            }
            return true;
        });
}

// Differs from the undo callback only in the flag, true here and false there. Both name
// kCtlDelete, even for the close button, because that is the control PanelLine attaches the record
// to.
void BtnLineCloseClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    using namespace LinePanel;
    GuardEntry([&] { ChainButton(panel, kCtlDelete, true); });
}

void BtnLineUndoClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    using namespace LinePanel;
    GuardEntry([&] { ChainButton(panel, kCtlDelete, false); });
}
