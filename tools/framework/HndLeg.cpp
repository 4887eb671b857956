/*
 * Keeps the number behind a drag handle, moves and draws the handle, and finds the handle meant by
 * the cursor. The number lives in a cell reached through a tag, while a second tag leads to
 * options that choose its type, when it may be adjusted and its range. DownHnd must come first in
 * a drag: it stores the starting value from which AdjustValue computes each new one. Picking tries
 * a direct grip hit before it settles for the nearest handle.
 */
#include "tools/framework/HndLeg.h"

#include <cmath>
#include <cstdio>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/Units.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"

// --- value -------------------------------------------------------------------------------

HVal::HVal(Tag* value, Tag* option) {
    if (value)
        valTag = *value;
    if (option)
        optTag = *option;
}

HVal& HVal::operator=(const HVal& o) {
    valTag = o.valTag;
    down = o.down;
    optTag = o.optTag;
    minVal = o.minVal;
    maxVal = o.maxVal;
    return *this;
}

// On false, out is untouched: the tag is empty or its cell holds no double.
bool HVal::Value(double& out) const {
    const Tag* t = valTag.Get();
    const Cell* c = t ? t->Get() : nullptr;
    if (!c || !c->IsInherited(DblCell::kCellKey))
        return false;
    out = static_cast<const DblCell*>(c)->m_val;
    return true;
}

// Slot 0 is the value type, 1 the adjust rule and 2 the range rule. The -1 covers a missing option
// tag, a cell of another class and a set too short for the slot.
int HVal::OptInt(int i) const {
    const Tag* t = optTag.Get();
    const Cell* c = t ? t->Get() : nullptr;
    if (!c || !c->IsInherited(HCell::kCellKey))
        return -1;
    const HCell* set = static_cast<const HCell*>(c);
    return i < set->TagCount() ? set->GetTag(i)->Int() : -1;
}

void HVal::MouseDown() {
    double v;
    if (Value(v))
        down = v;
}

void HVal::CalcMinMax(double& lo, double& hi) const {
    lo = std::numeric_limits<double>::lowest();
    hi = std::numeric_limits<double>::max();
    // Range 1 allows zero and up, 2 zero and down, and 3 the span from minVal to maxVal. Other
    // settings leave the full range of a double.
    switch (optTag.Get() ? OptInt(2) : -1) {
        case 1:
            lo = 0;
            break;
        case 2:
            hi = 0;
            break;
        case 3:
            lo = minVal;
            hi = maxVal;
            break;
        default:
            break;
    }
}

double HVal::CalcLimitedVal(double v) const {
    const int range = OptInt(2);
    if (!optTag.Get() || range == 0 || range == -1)
        return v;
    double lo, hi;
    CalcMinMax(lo, hi);
    if (v > hi)
        v = hi;
    // The lower limit is applied last, so it wins if the two limits ever cross.
    if (v < lo)
        v = lo;
    return v;
}

void HVal::SetValLimitDirt(double v) {
    Tag* t = valTag.Get();
    double cur;
    // The value read into cur is not used. The read proves that the cell is a DblCell, which the
    // cast below relies on.
    if (!t || !Value(cur))
        return;
    static_cast<DblCell*>(t->GetDirt())->m_val = CalcLimitedVal(v);
}

bool HVal::IsValAdjust(int key) const {
    if (!optTag.Get())
        return false;
    const int adjust = OptInt(1);
    // Rule 0 allows adjusting at any time, rule 1 only with the key held, and anything else, the
    // -1 of a missing setting included, forbids it.
    return adjust == 0 || (adjust == 1 && key != 0);
}

bool HVal::AdjustValue(const BEvent& event) {
    double cur;
    if (!Value(cur))
        return false;
    const int type = optTag.Get() ? OptInt(0) : 1;
    const SnapOpt& opt = SnapOptOfTree();
    double d = 0;
    double step = 0;
    switch (type) {
        case 0:
            d = event.DeltaWeightRawX(opt);
            // For a starting value of zero or less the movement is mirrored, so it acts on the
            // magnitude, which is what DrawValue shows: -0.5 with a raw delta of 0.2 becomes -0.7
            // and is drawn as 0.7.
            if (!(down > 0))
                d = -d;
            step = 1.0 / std::pow(10.0, opt.Int(SnapOpt::kDeltaWeightPrec));
            break;
        case 1: {
            d = event.EventVpt().x - event.DownVpt().x;
            const SNAP_OPTIONS& leg = LegSnapOptions();
            if (leg.GRID_MODE == 2)
                step = leg.GRID_VALUE;
            break;
        }
        case 2:
            d = event.DeltaAngleRawX(opt);
            // One degree in radians, divided by the displayed precision: with one decimal the step
            // is a tenth of a degree.
            step = 0.017453292519943295 / std::pow(10.0, opt.Int(SnapOpt::kDeltaAnglePrec));
            break;
        default:
            break;
    }
    // Written as a negated >= so that a NaN delta is refused along with a tiny one. The cell is
    // then neither written nor marked.
    if (!(std::fabs(d) >= 1e-10))
        return false;
    // Starts from the value at mouse-down, not the current one, so repeated moves do not add up.
    // Rounding precedes limiting, hence a limit off the grid is still reached exactly: 1.4 with
    // step 0.5 rounds to 1.5, and a maximum of 1.3 then gives 1.3.
    double v = down + d;
    RoundToGridStep(v, step);
    static_cast<DblCell*>(valTag.Get()->GetDirt())->m_val = CalcLimitedVal(v);
    return true;
}

// --- handle ------------------------------------------------------------------------------

bool HndLeg::Draw(Vpt<double>& vpt) {
    if (hidden || !enabled)
        return false;
    vpt.DRAW_PNT(Pos(), e_BrushSize(3), e_Col(3));
    return true;
}

void HndLeg::DownHnd() {
    downPos = pos;
    val.MouseDown();
}

void HndLeg::MoveHnd_leg(const BEvent& event) {
    enabled = true;
    const V3 s = event.CalcSnapOut_leg();
    if (!IsPAxisView(event.axis)) {
        pos = s;
        return;
    }
    // The two in-plane coordinates of the view; the depth one stays.
    static constexpr int kPlane[3][2] = {{2, 1}, {0, 2}, {0, 1}};
    // Views three apart share a plane. For an index of 2, x and y follow the snapped point and z
    // keeps its value; for 0, z and y follow and x stays.
    const int i = event.axis % 3;
    pos[kPlane[i][0]] = s[kPlane[i][0]];
    pos[kPlane[i][1]] = s[kPlane[i][1]];
}

void HndLeg::DrawValue(Vpt<double>& vpt) const {
    double v;
    if (hidden || !enabled || !val.Value(v))
        return;
    const int type = val.optTag.Get() ? val.OptInt(0) : 1;
    const SnapOpt& opt = SnapOptOfTree();
    char text[64];
    switch (type) {
        case 1: {
            int system = 0, digits = 0;
            GlobalDistUnits(system, digits);
            DynamicString<char> s;
            Units::PrintfDist(s, v, system, digits);
            vpt.DRAW_TEXT_UP(Pos(), 10, s.Count() > 0 ? s.Data() : "", e_Col(3));
            return;
        }
        case 2:
            std::snprintf(text, sizeof text, "%.*f deg", opt.Int(SnapOpt::kDeltaAnglePrec),
                          v * 180.0 / 3.141592653589793);
            vpt.DRAW_TEXT_UP(Pos(), 10, text, e_Col(3));
            return;
        case 0:
            std::snprintf(text, sizeof text, "%.*f", opt.Int(SnapOpt::kDeltaWeightPrec), std::fabs(v));
            vpt.DRAW_TEXT_RIGHT(Pos(), 30, text, e_Col(3));
            return;
        default:
            return;
    }
}

// --- hit tests ---------------------------------------------------------------------------

double intersectLinePlaneNorm(Vec3<double>& out, const Vec3<double>& o, const Vec3<double>& d,
                              const Vec3<double>& p, const Vec3<double>& n) {
    // Returns the ray parameter, measured in lengths of d and negative behind o. From (0,0,5)
    // along (0,0,-1) to the plane z = 0, den is -1 and t is 5. A line parallel to the plane
    // returns the lowest double and leaves out unset, so callers must test for that first.
    const double den = n.Dot(d);
    if (den == 0)
        return std::numeric_limits<double>::lowest();
    const double t = n.Dot(p - o) / den;
    out = o + d * t;
    return t;
}

SSlave<HndLeg> HndLeg::CalcSnapToHnd(const Tool<double>& tool, const BEvent& event, e_Alignment a) {
    SSlave<HndLeg> best;
    const Vpt<double>* vpt = event.VptDC();
    if (!vpt)
        return best;
    const double g = vpt->GripSize();
    const BRay3<double>& ray = event.EventRay();
    const int v = event.axis;
    const bool is3D = v == e_PAxis_Persp || v == e_PAxis_3D;
    // The two compared coordinates of an axis view.
    static constexpr int kCmp[3][2] = {{2, 1}, {2, 0}, {1, 0}};
    // Folds the axis into 0 to 2 even when it is negative, as -1 is before the first mouse-down:
    // that gives 2, where a plain remainder would index outside the table.
    const int i = ((v % 3) + 3) % 3;
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (tool.IterHnd(link, id, 0)) {
        const HndLeg* h = link.Get();
        if (!h || h->IsDisabledVpt(a))
            continue;
        const V3 p = h->Pos();
        bool hit;
        // In a 3D view the ray is met with the plane through the handle facing along K, and the
        // hit area is round. In an axis view it is a square of half-width g around the ray's
        // origin, with the depth coordinate ignored.
        if (is3D) {
            V3 q;
            hit = intersectLinePlaneNorm(q, ray.o, ray.d, p, event.RCSysC().K) !=
                      std::numeric_limits<double>::lowest() &&
                  (q - p).Length() < g;
        } else {
            hit = true;
            for (int c : kCmp[i])
                hit = hit && ray.o[c] - g <= p[c] && p[c] <= ray.o[c] + g;
        }
        // Where grips overlap the higher number wins, and of equal numbers the first met stays.
        if (hit && (!best.Get() || h->number > best.Get()->number))
            best = link;
    }
    return best;
}

SSlave<HndLeg> HndLeg::CalcSnapToNearest(const Tool<double>& tool, const BEvent& event, e_Alignment a,
                                         const BUcs& ucs) {
    const float kTol = 1e-5f;
    SSlave<HndLeg> best;
    double bestD = 0;
    const BRay3<double>& ray = event.EventRay();
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (tool.IterHnd(link, id, 0)) {
        const HndLeg* h = link.Get();
        if (!h || h->IsDisabledVpt(a) || h->IsGripONLY(a))
            continue;
        const V3 p = h->Pos();
        double d;
        if (a == 0) {
            const V3& k = ucs.RCSysC().K;
            const double kk = k.Dot(k);
            // A zero K gives every handle distance 0, which leaves the choice to the handle
            // numbers.
            d = kk == 0 ? 0 : std::fabs((ray.o - p).Dot(k)) / kk;
        } else if (h->IsUcsHnd()) {
            V3 q;
            ucs.ProjectEventToCSys(q, ray, e_PAxis(event.axis));
            d = (q - p).Length();
        } else {
            d = ray.Dist(p);
        }
        const HndLeg* b = best.Get();
        // Distances closer than the tolerance count as equal and the higher number decides: at
        // 1.000005 against a best of 1.0, a higher-numbered handle still takes over.
        if (!b || d < bestD - kTol || (std::fabs(d - bestD) < kTol && h->number > b->number)) {
            best = link;
            bestD = d;
        }
    }
    return best;
}

SSlave<HndLeg> HndLeg::CalcSnapHnd(const Tool<double>& tool, const BEvent& event, const BUcs& ucs) {
    const Vpt<double>* vpt = event.VptDC();
    // Without a viewport the alignment defaults to 2. The grip test then returns empty, as it
    // needs a grip size, and the nearest handle is used.
    const e_Alignment a = vpt ? vpt->CalcAlignment(ucs.RCSysC()) : 2;
    SSlave<HndLeg> hit = CalcSnapToHnd(tool, event, a);
    if (hit.Get())
        return hit;
    return CalcSnapToNearest(tool, event, a, ucs);
}
