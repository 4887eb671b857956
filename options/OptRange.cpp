/*
 * Decides whether a number lies in a closed range and words the refusal when it does not.
 * Comparisons end in OptRangeCheck, which fills a fault; callers stop at the first one, and
 * OptRefusal turns it into text. Length limits are written in metres and pass through a distance
 * cell before comparing, because the record holds host units.
 */
#include "options/OptRange.h"

#include <cmath>
#include <cstdio>

#include "data_structures/cell/ValueCells.h"
#include "options/OptLeg.h"

void OptRangeFault::Message(DynamicString<char>& out) const {
    char text[256];
    // Tested first, since bounds would say nothing useful about a NaN or an infinity.
    if (!std::isfinite(value))
        std::snprintf(text, sizeof text, "\"%s\" is not a number.", name ? name : "");
    else
        std::snprintf(text, sizeof text, "\"%s\" %g is out of range (%g to %g).", name ? name : "", value, lo,
                      hi);
    out.AddString(text);
}

bool OptRangeCheck(const char* name, double v, double lo, double hi, OptRangeFault* fault) {
    // The finite test is needed beside the comparisons: a caller may give infinite bounds, which
    // an infinite v would pass.
    if (std::isfinite(v) && v >= lo && v <= hi)
        return true;
    if (fault) {
        // Only the pointer is kept, so the name must outlive the fault.
        fault->name = name;
        fault->set = nullptr;
        fault->value = v;
        fault->lo = lo;
        fault->hi = hi;
    }
    return false;
}

double OptMaxLengthInUnits() {
    DistCell d;
    d.Ini(kOptMaxLength);
    return d.m_val;
}

// clang-format off
const LegRange kLegRanges[] = {
    {OptLeg::kOffsetTolerance, "Offset Tolerance", false, 0.0, 1e3, true},
    {OptLeg::kWinOffset, "Offset 1", false, -kOptMaxLength, kOptMaxLength, true},
    {OptLeg::kWinOffset + 8, "Offset 2", false, -kOptMaxLength, kOptMaxLength, true},
    {OptLeg::kWinOffset + 16, "Offset 3", false, -kOptMaxLength, kOptMaxLength, true},
    {OptLeg::kWinDepth, "Drill Depth", false, 0.0, kOptMaxLength, true},
    {OptLeg::kFenceDepth, "Fence Depth", false, 0.0, kOptMaxLength, true},
    {OptLeg::kFenceColumnDepth, "Column Depth", false, 0.0, kOptMaxLength, true},
    {OptLeg::kSidesPerSeg, "Sides per Seg", true, 2, 512, false},
};
// clang-format on
const int kLegRangeCount = int(sizeof(kLegRanges) / sizeof(kLegRanges[0]));

namespace {

// A length bound in metres as the record holds it (host units).
double LegBound(const LegRange& r, double metres) {
    if (!r.isLength)
        return metres;
    DistCell d;
    d.Ini(metres);
    return d.m_val;
}

}  // namespace

bool CheckLegField(const OptLeg& leg, int at, OptRangeFault* fault) {
    for (int i = 0; i < kLegRangeCount; ++i) {
        const LegRange& r = kLegRanges[i];
        if (r.at != at)
            continue;
        const double v = r.isInt ? double(leg.GetInt(at)) : leg.GetDouble(at);
        // The first matching row decides. "Sides per Seg" keeps its plain bounds, so 2 and 512
        // pass and 1 is refused; a length row has both bounds converted.
        return OptRangeCheck(r.name, v, LegBound(r, r.lo), LegBound(r, r.hi), fault);
    }
    return true;
}

bool CheckLegUvBlock(const OptLeg& leg, int block, OptRangeFault* fault) {
    const st_UV_OPTIONS& uv = leg.UvBlock(block);
    // Sizes left in an inactive block cannot refuse a build.
    if (!uv.Active)
        return true;
    const double most = OptMaxLengthInUnits();
    // The chain stops at the first failure, so fault describes that one; the ratio is no length
    // and keeps its plain bound.
    return OptRangeCheck("U Size", uv.SizeU, 0.0, most, fault) &&
           OptRangeCheck("V Size", uv.SizeV, 0.0, most, fault) &&
           OptRangeCheck("UV Ratio", uv.Ratio, 0.0, 1e6, fault);
}

void OptRefusal(const OptRangeFault& fault, DynamicString<char>& why) {
    // Message appends, so the old text has to go first.
    why.SetString("");
    fault.Message(why);
    why.AddString(" Nothing is built.");
}

bool CheckLegBuild(std::initializer_list<int> fields, std::initializer_list<int> uvBlocks,
                   DynamicString<char>& why) {
    const OptLeg* leg = g_opt_leg.Get();
    if (!leg)
        return true;
    OptRangeFault fault;
    for (int at : fields)
        if (!CheckLegField(*leg, at, &fault)) {
            OptRefusal(fault, why);
            return false;
        }
    for (int at : uvBlocks)
        if (!CheckLegUvBlock(*leg, at, &fault)) {
            OptRefusal(fault, why);
            return false;
        }
    return true;
}
