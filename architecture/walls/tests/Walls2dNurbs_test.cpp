// The walls outline network: outlines offset from the centre lines at the
// widths, their segment ids paired across each wall piece.

#include "architecture/walls/tests/WallsTestModel.h"

namespace Walls2dNurbsTest {

namespace {

using namespace wallstest;

void Print(const Walls2dNurbs<double>& w) {
    for (int k = 0; k < w.elems.Count(); ++k) {
        const auto* c = dynamic_cast<const Cur*>(w.elems[k]);
        printf("curve %d closed %d segs %d\n", k, c ? int(c->closed) : -1, c ? c->SegCount() : -1);
        for (int l = 0; c && l < c->SegCount(); ++l) {
            const BaseSeg<double>& s = *c->Seg()[l];
            const V a = s.PC(0).CalcCp(), b = s.PC(s.Count() - 1).CalcCp();
            printf("  seg %d id %d flags %x n %d  (%g %g %g)[%d/%d] -> (%g %g %g)[%d/%d]\n", l, s.id,
                   unsigned(s.flags), s.Count(), a.x, a.y, a.z, s.PC(0).pnt, s.PC(0).state, b.x, b.y, b.z,
                   s.PC(s.Count() - 1).pnt, s.PC(s.Count() - 1).state);
        }
    }
    for (int i = 0; i < w.pairs.Count(); ++i)
        printf("pair %d count %d\n", i, w.pairs[i].count);
}

TEST(Walls2dNurbs, Explore) {
    {
        Model M;
        M.Line({{0, 0}, {4, 0}});
        auto o = Opt(2, 0.2, 0.1, 2.6);
        auto w = Outlines(M.m, o);
        Print(*w);
    }
    {
        Model M;
        M.Line({{0, 0}, {4, 0}, {4, 3}});
        M.Line({{2, 0}, {2, -3}});
        auto o = Opt(2, 0.2, 0.1, 2.6);
        auto w = Outlines(M.m, o);
        Print(*w);
    }
}

}  // namespace

}  // namespace Walls2dNurbsTest
