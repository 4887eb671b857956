/*
 * Turns a length, a count or gap, and the clones' own size into a clone count and a pivot step,
 * for an array axis or for a rail. Both solvers reset their output first but can leave it half
 * filled on a false answer, so it is to be read only after true. Where the gap decides, the count
 * is a quotient rounded to the nearest whole number.
 */
#include "modify/clone/CloneSteps.h"

#include <cmath>

namespace {

// A count from a quotient: false when it is not finite or past the limit.
bool CloneCountOf(int& n, double q) {
    // Tested before the cast below: converting a NaN or an out-of-range double to int is
    // undefined.
    if (!std::isfinite(q) || q > double(kMaxClones))
        return false;
    n = q > 0 ? int(q) : 0;
    return true;
}

}  // namespace

bool CloneArrayAxis(CloneAxisStep& out, int spacing, int priority, int scaling, double w, int n, double g,
                    double c) {
    out = CloneAxisStep();
    out.size = w;
    if (!std::isfinite(w) || !std::isfinite(g) || !std::isfinite(c))
        return false;
    if (w == 0)
        return true;
    if (n > kMaxClones)
        return false;
    if (spacing == 0) {
        out.n = n;
        out.d = n > 1 ? w / (n - 1) : 0;
    } else if (spacing == 1 && priority == 0) {
        out.n = n;
        out.d = n > 1 ? (w - n * c) / (n - 1) + c : 0;
    } else if (spacing == 1 && priority == 1) {
        const double step = c + g;
        if (step == 0)
            return true;
        // The half step rounds to nearest: w 10, c 2 and g 1 give 12.5 / 3 = 4.17, so 4 clones,
        // and without scaling w grows to 4 * 3 - 1 = 11.
        if (!CloneCountOf(out.n, (0.5 * step + w + g) / step))
            return false;
        if (scaling == 0) {
            out.d = step;
            out.size = out.n * step - g;
            out.resize = true;
        } else {
            // Those 4 clones step 11 / 4 = 2.75, which leaves each 1.75 of its 2, a scale of
            // 0.875.
            out.d = out.n > 0 ? (w + g) / out.n : 0;
            out.scale = c != 0 ? (out.d - g) / c : 1;
        }
    }
    return std::isfinite(out.d) && std::isfinite(out.scale);
}

bool CloneRailSpacing(CloneRailStep& out, int spacing, int priority, int scaling, bool closed, double len,
                      int n, double g, double t) {
    out = CloneRailStep();
    if (!std::isfinite(len) || !std::isfinite(g) || !std::isfinite(t) || n > kMaxClones)
        return false;
    const int c1 = closed ? 0 : 1;
    out.n = n;
    out.d = g + t;
    if (spacing == 0) {
        out.d = n - c1 != 0 ? len / (n - c1) : 0;
    } else if (spacing == 1 && priority == 0) {
        out.d = n - c1 != 0 ? (len - n * t) / (n - c1) + t : 0;
    } else if (spacing == 1 && priority == 1) {
        // The count follows from the step: a step of 0 would make no end.
        if (out.d == 0)
            return false;
        // An open rail needs no gap after its last clone, so one gap is credited to its length.
        const double reach = closed ? len : len + g;
        if (!CloneCountOf(out.n, (0.5 * out.d + reach) / out.d))
            return false;
        if (scaling != 0 && out.n > 0)
            out.d = reach / out.n;
    }
    return std::isfinite(out.d);
}

double CloneRailScale(int j, int n, bool closed, double scaleEnd) {
    const int span = n - (closed ? 0 : 1);
    if (scaleEnd == 1 || span == 0)
        return 1;
    return j * (scaleEnd - 1) / span + 1;
}
