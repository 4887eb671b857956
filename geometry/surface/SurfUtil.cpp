#include "geometry/surface/SurfUtil.h"

#include <cmath>
#include <limits>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/Surf.h"
#include "view/ESurPick.h"

int Surf::CalcEdgCount() const {
    int n = 0;
    for (int l = 0; l < IhCount(); ++l)
        n += EdgCount(l);
    return n;
}

bool Surf::SnapPickToCenter(ESurPick<double>& pick) const {
    const int l = pick.Ih(), e = pick.EdgI();
    if (l < 0 || l >= IhCount() || e < 0 || e >= (*this)[l].Count() || !(*this)[l][e])
        return false;
    pick.SetEdgT_leg((*this)[l][e]->MidT());
    return true;
}

void Surf::ExportEdges(Segs& out, bool noPnt) const {
    const int step = CalcEdgCount();
    for (int l = 0; l < IhCount(); ++l) {
        const Segs& loop = (*this)[l];
        for (int e = 0; e < EdgCount(l) && e < loop.Count(); ++e) {
            const Seg* s = loop[e];
            if (!s || !IsEdgOuterNotSing(l, e))
                continue;
            out.Add(noPnt ? s->CloneNoPnt() : s->Clone(), step);
        }
    }
}

SIEO Surf::FindMostAlignedSurfI(const Vec3<double>& dir, const Container<Surf>& elems,
                                DynamicArray<SIEO> cands) {
    if (cands.Count() == 0)
        return SIEO{-1, -1, -1, -1};
    // A candidate naming no element counts as the worst possible angle.
    auto angle = [&](const SIEO& c) {
        if (c.elem < 0 || c.elem >= elems.Count() || !elems[c.elem])
            return std::numeric_limits<double>::infinity();
        Vec3<double> n;
        elems[c.elem]->CalcNorm(n);
        return std::acos(Vec3<double>::AngleCos(n, dir));
    };
    int best = 0;
    double bestAngle = angle(cands[0]);
    for (int i = 1; i < cands.Count(); ++i) {
        const double a = angle(cands[i]);
        if (a < bestAngle) {
            best = i;
            bestAngle = a;
        }
    }
    return cands[best];
}

bool CalculateDistancesFromPntGrid(DynamicGrid<Vec2<double>>& out, const Points<double>& pnts,
                                   const DynamicGrid<int>& idx) {
    const int nu = idx.CountU(), nv = idx.CountV();
    out.Alloc(nu, nv);
    bool ok = true;
    auto dist = [&](int a, int b) {
        if (!pnts.IsPnt(a) || !pnts.IsPnt(b)) {
            ok = false;
            return 0.0;
        }
        return pnts.Pos(a).Dist(pnts.Pos(b));
    };
    for (int j = 0; j < nv; ++j)
        for (int k = 0; k < nu; ++k)
            out[k][j].x = k == 0 ? 0.0 : out[k - 1][j].x + dist(idx[k][j], idx[k - 1][j]);
    for (int j = 0; j < nu; ++j)
        for (int k = 0; k < nv; ++k)
            out[j][k].y = k == 0 ? 0.0 : out[j][k - 1].y + dist(idx[j][k], idx[j][k - 1]);
    return ok;
}
