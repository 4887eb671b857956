// The walls surfaces: closed walls raised from the outlines.

#include "architecture/walls/tests/WallsTestModel.h"

namespace WallsNurbsTest {

namespace {

using namespace wallstest;

void Print(const Nurbs<double>& w) {
    printf("points %d elems %d\n", w.pnts.Count(), w.elems.Count());
    for (int i = 0; i < w.elems.Count(); ++i) {
        const Element<double>* e = w.elems[i];
        Vec3<double> n;
        const auto* sf = dynamic_cast<const Surface<double>*>(e);
        const bool hn = sf && sf->CalcSurfNorm(n);
        printf("elem %d type %d loops %d norm %d (%g %g %g)\n", i, e->Type(), e->IhCount(), hn, n.x, n.y,
               n.z);
        for (int l = 0; l < e->IhCount(); ++l)
            for (int k = 0; k < e->EdgCount(l); ++k) {
                const EdgTopo et{i, l, k};
                const auto& a = e->PC(e->EdgPT(et, 0));
                const auto& b = e->EtpEndP(et);
                const V pa = a.CalcCp(), pb = b.CalcCp();
                printf("   %d[%d] (%g %g %g) -> %d[%d] (%g %g %g)\n", a.pnt, a.state, pa.x, pa.y, pa.z, b.pnt,
                       b.state, pb.x, pb.y, pb.z);
            }
    }
}

TEST(WallsNurbs, Explore) {
    Model M;
    M.Line({{0, 0}, {4, 0}});
    auto o = Opt(2, 0.2, 0.1, 2.6);
    Walls w = Build(M.m, o);
    Print(*w.walls);
}

}  // namespace

}  // namespace WallsNurbsTest
