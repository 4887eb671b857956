#pragma once
// Shared pieces of the stair tests: the step options in a holder whose tag a
// stair forwards to, a height tag, and checks of the built body.

#include <cmath>
#include <map>
#include <utility>

#include "architecture/stairs/Stair.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/tests/PrimSolidCheck.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"

namespace stairtest {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;

constexpr double kTol = 1e-6;

// The option tree's part a stair build reads: "Steps", a height and the
// railing options.
struct Opts {
    HCell root;
    Tag* steps;
    Tag* height;
    Tag* railing;

    Opts() {
        static const bool registered = RegisterCellClasses();
        (void)registered;
        steps = root.AddTag("Steps", new StepsOpt);
        height = root.AddTag("Height", new DistCell);
        railing = root.AddTag("Railing", new PopupRailingObjOpt);
    }
    StepsOpt& S() { return *static_cast<StepsOpt*>(steps->GetM()); }
    RailingOpt& R() { return *static_cast<RailingOpt*>(railing->GetM()); }
    double& H() { return static_cast<DistCell*>(height->GetM())->m_val; }
    void Set(int tag, double v) { S().At<DistCell>(tag)->m_val = v; }
    void SetInt(int tag, int v) {
        if (EnumICell* e = S().At<EnumICell>(tag))
            e->m_val = v;
        else
            S().At<IntCell>(tag)->m_val = v;
    }
    void SetRail(int tag, double v) { R().At<DistCell>(tag)->m_val = v; }
};

// The stair's polygon set with every surface tessellated through the
// surfaces' shared edges, its own surfaces dropped.
inline void Freeze(Polys& p, int sides = 4) {
    Stair::SurfacesToFaces(p, sides);
}

// Every corner of every face within tol of the plane through o with unit
// normal n, signed distances above it at least lo.
inline double MinHeight(const Polys& p, const V3& o, const V3& n) {
    double lo = 1e300;
    for (int i = 0; i < p.pnts.Count(); ++i)
        lo = std::min(lo, (p.pnts.Pos(i) - o).Dot(n));
    return lo;
}

inline double MaxHeight(const Polys& p, const V3& o, const V3& n) {
    double hi = -1e300;
    for (int i = 0; i < p.pnts.Count(); ++i)
        hi = std::max(hi, (p.pnts.Pos(i) - o).Dot(n));
    return hi;
}

// Control point i, the last one and the point at the middle parameter.
inline V3 Cp(const Seg& s, int i) {
    V3 p;
    s.CalcCp(p, i);
    return p;
}
inline V3 EndCp(const Seg& s) {
    return Cp(s, s.Count() - 1);
}
inline V3 Mid(const Seg& s) {
    V3 p;
    s.CalcPnt(p, (s.StartT() + s.EndT()) / 2);
    return p;
}

// The kind of the random chain stair of a trial: "Type", "Platf" and the
// side run through all their values as the trials go.
struct ChainKind {
    int type, platf, side;
    explicit ChainKind(int trial) : type(trial % 3), platf((trial / 3) % 4), side((trial / 12) % 3) {}
    // Set on the options, landings made for the chain tool linked.
    void Apply(Opts& o, const Cell& chainTool) const {
        o.S().SetTool(&chainTool);
        o.SetInt(StepsOpt::kType, type);
        o.SetInt(StepsOpt::kPlatf, platf);
    }
};

// A chain from at, first heading dir (radians, in the xy plane), of n
// segments of random lengths, each turning by a random angle; now and then
// a collinear run or a repeated point.
template <class Rng, class Dist>
VectorArray<V3, double> RandomChain(Rng& rng, V3 at, double dir, int n, Dist& len, Dist& turn) {
    VectorArray<V3, double> p;
    p.Add(at, 8);
    for (int k = 0; k < n; ++k) {
        const int kind = int(rng() % 6);
        if (kind == 0)
            p.Add(at, 8);
        else if (kind != 1)
            dir += turn(rng);
        at += V3(std::cos(dir), std::sin(dir), 0) * len(rng);
        p.Add(at, 8);
    }
    return p;
}

inline Seg* Line(const V3& a, const V3& b) {
    return new LineSegment<double>(a, b);
}

}  // namespace stairtest
