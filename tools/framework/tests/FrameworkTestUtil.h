#pragma once
// Shared checks of the framework tests: point comparisons and the world system.

#include <gtest/gtest.h>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "servers/table/CellClasses.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"

namespace fwtest {

// The value types the view tests name most.
using V2 = Vec2<double>;
using V3 = Vec3<double>;
using CS = CSys<double>;
using Ray = BRay3<double>;

inline const CSys<double> kWorld(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                                 Vec3<double>());

inline void ExpectV2(const Vec2<double>& a, const Vec2<double>& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
inline void ExpectV3(const Vec3<double>& a, const Vec3<double>& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A global option tree for the life of the object (the one before it comes
// back afterwards), and its snap options.
class ScopedOptTree {
public:
    ScopedOptTree() {
        RegisterCellClasses();
        m_saved.MoveObj(g_opt.ExcludeObj());
        g_opt.MoveObj(new Opt);
    }
    ~ScopedOptTree() {
        g_opt.ResetObj();
        g_opt.MoveObj(m_saved.ExcludeObj());
    }
    ScopedOptTree(const ScopedOptTree&) = delete;
    ScopedOptTree& operator=(const ScopedOptTree&) = delete;
    SnapOpt& Snap() { return *g_opt->At<SnapOpt>(Opt::kSnap); }
    void SetSnapInt(int tag, int v) {
        if (IntCell* c = Snap().At<IntCell>(tag))
            c->m_val = v;
        else if (EnumICell* e = Snap().At<EnumICell>(tag))
            e->m_val = v;
    }

private:
    SObject<Opt> m_saved;
};

// A legacy option record with its defaults for the life of the object.
class ScopedOptLeg {
public:
    ScopedOptLeg() {
        m_saved.MoveObj(g_opt_leg.ExcludeObj());
        g_opt_leg.MoveObj(new OptLeg);
    }
    ~ScopedOptLeg() {
        g_opt_leg.ResetObj();
        g_opt_leg.MoveObj(m_saved.ExcludeObj());
    }
    ScopedOptLeg(const ScopedOptLeg&) = delete;
    ScopedOptLeg& operator=(const ScopedOptLeg&) = delete;
    SNAP_OPTIONS& Snap() { return g_opt_leg->Snap(); }

private:
    SObject<OptLeg> m_saved;
};

}  // namespace fwtest
