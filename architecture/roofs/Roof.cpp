#include "architecture/roofs/Roof.h"

#include <cmath>

#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/RoofOpt.h"

Roof::~Roof() = default;

Polys& Roof::BeginRoof() {
    m_is2d = false;
    m_refusal.SetString("");
    Polys& p = GeomM()->polys;
    p.Reset();
    return p;
}

bool Roof::CalcSlopes(Slopes& out, const RoofOpt& opt, double width) {
    const int type = opt.Type();
    const double side = opt.Slope(RoofOpt::kSideSlope);
    const double t = std::tan(side);
    // Gabled and hipped roofs rise to a ridge over the middle.
    const double run = type == 2 ? width : width / 2;
    if (!(t <= kMaxRiseRatio) || !std::isfinite(run))
        return false;
    Slopes s;
    s.rise = t * run;
    const bool hips = type == 1 || (type == 2 && opt.IsCustFrontBack());
    if (hips && s.rise > 0) {
        // An end slope of 0 gives an inset without end (the rectangle holds
        // it to the middle, the chain refuses it).
        s.frontInset = s.rise / std::tan(opt.Slope(RoofOpt::kFrontSlope));
        s.backInset = s.rise / std::tan(opt.Slope(RoofOpt::kBackSlope));
    }
    out = s;
    return true;
}
