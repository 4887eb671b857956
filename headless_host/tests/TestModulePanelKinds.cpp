// A tool whose panel shows the control kinds the tool panels rely on: a
// "Weight" number, a "Share" percentage, a "Thumb" canvas drawn and
// clicked through callbacks, a "Side" popup whose items come from count
// and name callbacks, two buttons: "Count" reads the record attached to
// it, "Loose" has none attached and does nothing, and a "Tint" colour;
// dividers follow "Share" and "Count".

#include <cmath>
#include <string>

#include "foundation/system/SysIO.h"
#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/HostGlobals.h"
#include "host/shell/LwToolRecord.h"
#include "tools/framework/EditTool.h"

namespace {

LwViewport s_kindsDownVpt;

constexpr uint32_t kCtlWeight = 0x8601, kCtlShare = 0x8602, kCtlThumb = 0x8603, kCtlSide = 0x8604,
                   kCtlCount = 0x8605, kCtlLoose = 0x8606, kCtlTint = 0x8607;

// The index into this list is what the record stores as its side. The count of three is also
// written out in Set, ZoomThumb, SideCount and SideName, so a new entry means changing all of
// them.
const char* const kSides[] = {"North", "East", "South"};

// Declared early because Panel, inside the record, puts both popup callbacks into its hints.
int SideCount(void* data);
// The data attached to a control of the panel, through the panel service.
void* Attached(HostXPanelID panel, uint32_t cid) {
    // The service is looked up anew on each call. A missing host function, service or controlData
    // entry gives null, just like a control with nothing attached, so callers need a single test.
    const auto* f = globalm
                        ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                        : nullptr;
    return f && f->controlData ? f->controlData(panel, cid) : nullptr;
}
const char* SideName(void* data, int index);

// Callbacks find the record by three routes: Get and Set receive it as the instance, the popup
// functions as their hint's data, and the canvas and button callbacks through Attached.
struct KindsRecord : public LwToolRecord {
    KindsRecord() : LwToolRecord(new EditTool, s_kindsDownVpt) {}

    double weight = 1.5;
    double share = 0.25;
    int side = 0;
    double tint[3] = {0.7, 0.7, 0.7};
    int presses = 0;
    int clicks = 0;
    // Kept in the record, not in Panel, so that a later call hands OpenViewPanel the same two
    // variables again.
    const HostXPanelFuncs* funcs = nullptr;
    HostXPanelID panel = nullptr;

    HostXPanelID Panel() override {
        static const HostXPanelControl controls[] = {{kCtlWeight, "Weight", HOST_XCTL_FLOAT, nullptr},
                                                     {kCtlShare, "Share", HOST_XCTL_PERCENT, nullptr},
                                                     {kCtlThumb, "Thumb", HOST_XCTL_THUMBNAIL, nullptr},
                                                     {kCtlSide, "Side", HOST_XCTL_POPUP, nullptr},
                                                     {kCtlCount, "Count", HOST_XCTL_BUTTON, nullptr},
                                                     {kCtlLoose, "Loose", HOST_XCTL_BUTTON, nullptr},
                                                     {kCtlTint, "Tint", HOST_XCTL_COLOR, nullptr},
                                                     {0, nullptr, nullptr, nullptr}};
        static const HostXPanelData data[] = {
            {kCtlWeight, "Weight", HOST_XCTL_FLOAT},   {kCtlShare, "Share", HOST_XCTL_PERCENT},
            {kCtlThumb, "Thumb", HOST_XCTL_THUMBNAIL}, {kCtlSide, "Side", HOST_XCTL_INTEGER},
            {kCtlCount, "Count", HOST_XCTL_BUTTON},    {kCtlLoose, "Loose", HOST_XCTL_BUTTON},
            {kCtlTint, "Tint", HOST_XCTL_COLOR},       {0, nullptr, nullptr}};
        HostXPanelHint hints[9] = {};
        hints[0].kind = HOST_XHINT_THUMBDRAW;
        hints[0].cid = kCtlThumb;
        hints[0].draw = DrawThumb;
        hints[1].kind = HOST_XHINT_THUMBZOOM;
        hints[1].cid = kCtlThumb;
        hints[1].zoom = ZoomThumb;
        hints[2].kind = HOST_XHINT_POPFUNCS;
        hints[2].cid = kCtlSide;
        // The popup functions only test this pointer for null; the names themselves come from
        // kSides.
        hints[2].data = this;
        hints[2].popCount = SideCount;
        hints[2].popName = SideName;
        hints[3].kind = HOST_XHINT_BUTTON;
        hints[3].cid = kCtlCount;
        hints[3].button = Press;
        // This attachment serves two callbacks: Press for the Count button, and ZoomThumb, which
        // looks the record up under Count's id because the canvas has no data of its own.
        hints[4].kind = HOST_XHINT_CTLDATA;
        hints[4].cid = kCtlCount;
        hints[4].data = this;
        hints[5].kind = HOST_XHINT_BUTTON;
        hints[5].cid = kCtlLoose;
        // Same callback as Count but without a data hint, so Press finds no record and returns.
        hints[5].button = Press;
        hints[6].kind = HOST_XHINT_DIVIDER;
        hints[6].cid = kCtlShare;
        hints[7].kind = HOST_XHINT_DIVIDER;
        hints[7].cid = kCtlCount;
        hints[8].kind = HOST_XHINT_END;
        return OpenViewPanel(funcs, panel, this, controls, data, Get, Set, hints);
    }

    // Returns addresses inside the record, so they hold only while it lives. The canvas and the
    // buttons are in the data table too but carry no value and get null.
    static void* Get(void* inst, uint32_t vid) {
        auto* r = static_cast<KindsRecord*>(inst);
        switch (vid) {
            case kCtlWeight:
                return &r->weight;
            case kCtlShare:
                return &r->share;
            case kCtlSide:
                return &r->side;
            case kCtlTint:
                return r->tint;
            default:
                return nullptr;
        }
    }

    static int Set(void* inst, uint32_t vid, void* value) {
        auto* r = static_cast<KindsRecord*>(inst);
        // The value is read as a double only for the two ids that carry a single one; Side passes
        // an int. The other ids get 0, which passes the finite test below.
        const double d = vid == kCtlWeight || vid == kCtlShare ? *static_cast<const double*>(value) : 0;
        if (!std::isfinite(d))
            return HOST_XSET_REFUSED;
        if (vid == kCtlWeight)
            r->weight = d;
        else if (vid == kCtlShare)
            r->share = d < 0 ? 0 : d > 1 ? 1 : d;
        else if (vid == kCtlSide)
            r->side = (*static_cast<const int*>(value) % 3 + 3) % 3;
        else if (vid == kCtlTint)
            for (int k = 0; k < 3; ++k)
                r->tint[k] = static_cast<const double*>(value)[k];
        else
            return HOST_XSET_REFUSED;
        return HOST_XSET_REFRESH_ALL;
    }

    // A grey canvas with one line per click so far.
    static void DrawThumb(HostXPanelID, uint32_t, const HostXPanelDrawFuncs* draw, int w, int h) {
        if (!draw || !draw->drawRGBBox)
            return;
        // The box fills the whole canvas, so it has to be drawn before the text. The text function
        // is optional, the box function is not.
        draw->drawRGBBox(draw->data, 130, 130, 130, 0, 0, w, h);
        if (draw->drawText)
            draw->drawText(draw->data, 0, 0, 0, 2, 2, "thumbs");
    }

    // A click picks the side of the canvas's third it falls in.
    static void ZoomThumb(HostXPanelID panel, uint32_t, int x, int, int* region, int) {
        auto* r = static_cast<KindsRecord*>(Attached(panel, kCtlCount));
        // The region's third entry is the divisor below, so zero or less must be turned away here.
        if (!r || !region || region[2] <= 0)
            return;
        r->side = x * 3 / region[2];
        SysM()->MessageInfo("kinds click", kSides[r->side]);
    }

    // Only a button with the record attached acts.
    static void Press(HostXPanelID panel, uint32_t cid) {
        // Looks up the data of the button that was pressed, which is how one function can serve
        // both buttons.
        auto* r = static_cast<KindsRecord*>(Attached(panel, cid));
        if (!r)
            return;
        ++r->presses;
        SysM()->MessageInfo("kinds presses", std::to_string(r->presses).c_str());
    }
};

// Without data the popup is empty, and SideName likewise returns null for missing data or an index
// outside 0 to 2.
int SideCount(void* data) {
    return data ? 3 : 0;
}

const char* SideName(void* data, int index) {
    return data && index >= 0 && index < 3 ? kSides[index] : nullptr;
}

}  // namespace

int ActPanelKinds(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<KindsRecord>::Activate(v, g, l, true);
}

const HostTagInfo kPanelKinds[] = KEMDO_TAGS("PanelKinds", "Test", "PanelKinds");
