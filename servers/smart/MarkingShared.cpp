// What the two marking tools share: their legacy rows held by one rule
// wherever they are read or set, and the messages of a build cut short.

#include <cmath>
#include <cstdio>

#include "foundation/ArrayHelpers.h"
#include "foundation/system/SysIO.h"
#include "options/OptLeg.h"
#include "servers/smart/MarkingTools.h"

namespace markrows {

namespace {

// The record's defaults: a value that is not a number reads as these.
const OptLeg& Defaults() {
    // Made at the first call and kept until the program ends, so references to it stay valid.
    static const OptLeg defaults;
    return defaults;
}

// Readers always get a record, the defaults if none is set, and need no null test. RowSet goes to
// g_opt_leg itself, so the defaults are never written.
const OptLeg& Leg() {
    const OptLeg* leg = g_opt_leg.Get();
    return leg ? *leg : Defaults();
}

}  // namespace

int LegInt(const MarkRow& r) {
    // A negative position marks a row without a record field, which reads as 0.
    if (r.at < 0)
        return 0;
    const int v = Leg().GetInt(r.at);
    // Held again on reading, so a number that got into the record by another way than RowSet still
    // gives a valid choice.
    if (r.kind == Kind::kChoice)
        return WrapIndex(v, r.count);
    return r.kind == Kind::kSwitch ? (v != 0 ? 1 : 0) : v;
}

double LegDouble(const MarkRow& r) {
    if (r.at < 0)
        return 0;
    const double v = Leg().GetDouble(r.at);
    // This has to come before the sign test: a NaN is not below 0 and would pass it.
    if (!std::isfinite(v))
        return Defaults().GetDouble(r.at);
    // A stored -2 reads as 0 for a size and stays -2 for a signed value such as the zebra offset.
    return r.kind == Kind::kSize && v < 0 ? 0.0 : v;
}

void* RowGet(const MarkRow& r) {
    // Null means the row has no value to show; a row without a condition shows always.
    if (r.at < 0 || (r.shown && !r.shown(Leg())))
        return nullptr;
    if (r.kind == Kind::kSize || r.kind == Kind::kSigned)
        return toolpanel::DblOut(LegDouble(r));
    return toolpanel::IntOut(LegInt(r));
}

// The row's condition is not asked, so a hidden row can be written too. False means that nothing
// was stored: no record, no field, or a value that could not be read.
bool RowSet(const MarkRow& r, const void* value) {
    OptLeg* leg = g_opt_leg.GetM();
    if (!leg || r.at < 0)
        return false;
    int i = 0;
    double d = 0;
    switch (r.kind) {
        case Kind::kChoice:
            if (!toolpanel::IntIn(value, i))
                return false;
            leg->SetInt(r.at, WrapIndex(i, r.count));
            return true;
        case Kind::kSwitch:
            if (!toolpanel::IntIn(value, i))
                return false;
            leg->SetInt(r.at, i != 0 ? 1 : 0);
            return true;
        case Kind::kSize:
        case Kind::kSigned:
            if (!toolpanel::DblIn(value, d))
                return false;
            leg->SetDouble(r.at, r.kind == Kind::kSize && d < 0 ? 0.0 : d);
            return true;
        default:
            return false;
    }
}

void* MarkGet(const MarkRow& r) {
    // The sketch colour is kept outside the legacy record, so it has to be caught before RowGet.
    if (r.row.id == toolpanel::kCtlSketchColor)
        return toolpanel::GetSketchColor();
    return RowGet(r);
}

bool MarkSet(const MarkRow& r, const void* value) {
    int i = 0;
    // The colour is set only if the value could be read.
    if (r.row.id == toolpanel::kCtlSketchColor)
        return toolpanel::IntIn(value, i) && toolpanel::SetSketchColor(i);
    return RowSet(r, value);
}

// The hints for the colour and the choices follow the order of the rows, the dividers come after
// them, and the end hint has to close the list.
std::vector<HostXPanelHint> RowHints(const MarkRow* rows, std::size_t n, const uint32_t* dividers,
                                     std::size_t nd) {
    std::vector<HostXPanelHint> out;
    for (std::size_t i = 0; i < n; ++i) {
        if (rows[i].row.id == toolpanel::kCtlSketchColor)
            out.push_back(toolpanel::SketchColorHint());
        if (rows[i].items)
            out.push_back(toolpanel::ChoicesHint(rows[i].row.id, rows[i].items));
    }
    for (std::size_t i = 0; i < nd; ++i)
        out.push_back(toolpanel::DividerHint(dividers[i]));
    out.push_back(toolpanel::EndHint());
    return out;
}

}  // namespace markrows

void TellMarkingCut(GObj::MarkingCut cut, GObj::MarkingCut& last) {
    if (cut == last)
        return;
    // Stored before any return below, so a build without a cut makes the next one speak again: no
    // step, no step, none, no step gives a message at the first and the fourth.
    last = cut;
    SysIO* sys = SysM();
    if (!sys || cut == GObj::MarkingCut::kNone || cut == GObj::MarkingCut::kRefused)
        return;
    if (cut == GObj::MarkingCut::kNoStep) {
        sys->MessageInfo("Markings of no length left out!",
                         "A pattern's piece and space lengths must add up to more than 0.");
        return;
    }
    // The fixed text takes 61 characters and a 32-bit number at most 11, so it fits; snprintf
    // would cut it short rather than run over.
    char text[96];
    std::snprintf(text, sizeof text, "Make the lengths or spaces larger: at most %d pieces are built.",
                  GObj::kMaxMarkingPieces);
    sys->MessageError("Too many marking pieces: nothing was built!", text);
}
