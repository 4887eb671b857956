// What the NURBS stairs read of their option set: switches, heights of
// levels and steps, stringer intervals and the level table.

#include <algorithm>
#include <cstdint>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "options/building/StairOpt.h"

namespace {

// Both the tag offset and the index into m_levelSteps pass through here, so neither can leave the
// ten levels: -1 reads level 0 and 12 reads level 9.
int LevelIndex(int level) {
    return std::clamp(level, 0, StairsNurbsOpt::kLevelCount - 1);
}

}  // namespace

// Plain integers and enumerations sit in different cell types, so both are tried. The fallbacks
// passed by the queries below repeat the defaults of the option table; keep the two in step.
int StairsNurbsOpt::IntAt(int tag, int missing) const {
    if (const IntCell* c = At<IntCell>(tag))
        return c->m_val;
    if (const EnumICell* e = At<EnumICell>(tag))
        return e->m_val;
    return missing;
}

double StairsNurbsOpt::DblAt(int tag) const {
    const DblCell* c = At<DblCell>(tag);
    return c ? c->m_val : 0.0;
}

bool StairsNurbsOpt::IsStringers() const {
    return IntAt(kOpenStringers, 0) != 0 && IntAt(kType, 1) == 2;
}

bool StairsNurbsOpt::IsRisesBack() const {
    return IntAt(kType, 1) == 2 && IntAt(kRiserType, 1) == 1;
}

double StairsNurbsOpt::CalcStringersLength() const {
    return IntAt(kOpenStrCnt, 1) * DblAt(kOpenStrThick) + 2 * DblAt(kOpenStrSideOffset);
}

double StairsNurbsOpt::CalcLevelHeight(int level) const {
    // Works by offset from the first level tag, so the ten level tags must stay consecutive.
    return DblAt(kStepLevel0 + LevelIndex(level));
}

double StairsNurbsOpt::CalcLandingHeight(int level) const {
    if (IntAt(kStepHeightMode, 0) == 1)
        return CalcLevelHeight(level);
    // Needs ReAllocLevelBuff to have run for the current flights; until then the entries are 0 and
    // so is each landing.
    return m_levelSteps[LevelIndex(level)] * DblAt(kStepHeight);
}

double StairsNurbsOpt::CalcStepBase(const StairsStepLevels& s) const {
    return CalcLandingHeight(s.levelFrom);
}

double StairsNurbsOpt::CalcStepRise(const StairsStepLevels& s) const {
    if (IntAt(kStepHeightMode, 0) != 1)
        return DblAt(kStepHeight);
    // A flight of no steps has no rise to share out.
    const int n = s.count > 0 ? s.count : 1;
    // From level 0 at 0.0 to level 1 at 1.3 in 10 steps, each rise is 0.13. A flight that leads
    // down gets a negative rise.
    return (CalcLevelHeight(s.levelTo) - CalcLevelHeight(s.levelFrom)) / n;
}

double StairsNurbsOpt::CalcStepTop(const StairsStepLevels& s) const {
    // Step 0 ends one rise above the base: with a rise of 0.15 and a tread of 0.05 its top is at
    // 0.10, leaving room for the tread. The 1.0 moves the sum into double, so a large step index
    // cannot overflow.
    const double top = (s.step + 1.0) * CalcStepRise(s) + CalcStepBase(s);
    return IntAt(kTreads, 1) != 0 ? top - DblAt(kTreadThick) : top;
}

double StairsNurbsOpt::CalcStepBottom(const StairsStepLevels& s, int shift) const {
    const double k = double(s.step) - shift;
    if (k < 1 && s.levelFrom < 1)
        return CalcStepBase(s);
    return k * CalcStepRise(s) + CalcStepBase(s);
}

bool StairsNurbsOpt::CalcStringerRange(Range<double>& out, bool closed, int i, double width) const {
    const int c = IntAt(kOpenStrCnt, 1);
    const double t = DblAt(kOpenStrThick), o = DblAt(kOpenStrSideOffset);
    if (i < 0 || i >= c || !(width > 0) || c <= 0)
        return false;
    double lo, hi;
    if (c == 1) {
        lo = width / 2 - t;
        hi = width / 2 + t;
    } else if (closed) {
        lo = i * width / c;
        hi = lo + t;
    } else if (i == 0) {
        lo = o;
        hi = o + t;
    } else if (i == c - 1) {
        lo = width - o - t;
        hi = width - o;
    } else {
        // Spreads the centres evenly between those of the two outer stringers. Width 1.0, offset
        // 0.1, thickness 0.1 and three stringers put the middle one at 0.15 + 0.7 / 2 = 0.5. The
        // single stringer is handled above, so c - 1 is not zero.
        const double mid = o + t / 2 + i * (width - 2 * o - t) / (c - 1);
        lo = mid - t / 2;
        hi = mid + t / 2;
    }
    out = Range<double>(std::clamp(lo, 0.0, width), std::clamp(hi, 0.0, width));
    return true;
}

// A flight from level 0 to 2 with 11 lines has 10 rises, 5 for each level, so the entries for
// levels 0, 1 and 2 become 0, 5 and 10. A null list leaves the table at zero.
void StairsNurbsOpt::ReAllocLevelBuff(const StairsFlightLevels* flights, int count) {
    std::fill(std::begin(m_levelSteps), std::end(m_levelSteps), 0);
    for (int f = 0; flights && f < count; ++f) {
        const StairsFlightLevels& l = flights[f];
        const int a = l.levelFrom, b = l.levelTo;
        // Flights that do not climb, or that end past the last level, add nothing; this also keeps
        // the divisor positive and k + 1 inside the table.
        if (!(a < b && b < kLevelCount))
            continue;
        // Marks are any int32: the span is taken in 64 bits.
        const int c = int(std::max(l.lines - 1, 0) / (int64_t(b) - a));
        // Nothing lies below level 0, so its entry stays 0.
        for (int k = std::max(a, 0); k < b; ++k)
            m_levelSteps[k + 1] = std::max(m_levelSteps[k + 1], c);
    }
    // Summing waits until all flights are in: where flights share a level the largest need counts,
    // not their total.
    for (int k = 1; k < kLevelCount; ++k)
        m_levelSteps[k] += m_levelSteps[k - 1];
}
