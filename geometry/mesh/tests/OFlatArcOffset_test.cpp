// Flat faces whose arc edges are not centred on the origin: the face's
// offset of such an arc lies the value from it all along.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/tests/RoundFixtures.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"

namespace OFlatArcOffsetTest {

namespace {

using roundfix::kTol;
using roundfix::Seg;
using roundfix::V3;
using OSL = OffsetSegLegacy<double>;

// A square prism of side 1 with corner (x0, y0) whose side 0 bulges out by
// an arc of sweep phi (a patch); the other sides and the caps are flat.
// The arc's circle has centre c and radius r.
struct ArcSquare : solidfix::Solid {
    std::vector<int> B, T;
    FSurf* top = nullptr;
    V3 c;
    double r = 0;

    ArcSquare(double x0, double y0, double phi, double h) {
        const std::vector<V3> xy = {V3(x0, y0, 0), V3(x0 + 1, y0, 0), V3(x0 + 1, y0 + 1, 0),
                                    V3(x0, y0 + 1, 0)};
        for (double z : {0.0, h})
            for (const V3& p : xy)
                (z == 0 ? B : T).push_back(P(p.x, p.y, z));
        const V3 a = xy[0], b = xy[1];
        const V3 out(0, -1, 0);
        const V3 mid = (a + b) * 0.5 + out * (0.5 * std::tan(phi / 2));
        r = 0.5 / std::sin(phi / 2);
        c = (a + b) * 0.5 - out * (r * std::cos(phi / 2));
        const int mb = P(mid.x, mid.y, 0), mt = P(mid.x, mid.y, h);
        const double w = std::cos(phi / 2);
        const std::vector<std::vector<double>> ws = {{1, w, 1}, {1, w, 1}};
        NSurf* ns = Patch({{B[0], mb, B[1]}, {T[0], mt, T[1]}}, &ws);
        for (int i = 1; i < 4; ++i)
            Face({B[i], B[(i + 1) % 4], T[(i + 1) % 4], T[i]});
        Container<Seg> up, down;
        up.Add((*ns)[0][1]->Clone(), 4);
        for (int i = 1; i < 4; ++i)
            up.Add(new LineSegment<double>(polys.pnts, T[i], T[(i + 1) % 4]), 4);
        for (int i = 0; i > -3; --i)
            down.Add(new LineSegment<double>(polys.pnts, B[(i + 4) % 4], B[(i + 3) % 4]), 4);
        down.Add((*ns)[0][3]->Clone(), 4);
        top = new FSurf(polys.pnts, up);
        polys.surfs.Add(top, 16);
        polys.surfs.Add(new FSurf(polys.pnts, down), 16);
    }
};

}  // namespace

// The top arc moved by the value: the cap's offset of it lies on the circle
// the value inside the arc, all along, wherever the square lies. The arc
// meets its still neighbours at slanted corners, so the offset is carried
// on to them.
TEST(OFlatArcOffset, CapOffsetOfAnArcLiesAtTheValue) {
    const double h = 1, v = 0.15;
    for (auto [x0, y0, phi] :
         {std::tuple{0.0, 0.0, M_PI / 3}, std::tuple{2.5, -1.0, M_PI / 3}, std::tuple{-3.0, 4.0, M_PI / 2}}) {
        ArcSquare s(x0, y0, phi, h);
        SMesh sm(s.polys);
        s.Pick(sm, {{s.T[0], s.T[1]}}, {v});
        for (SEdg* e : sm.sedgs)
            for (int k = 0; e->picked && k < 2; ++k)
                if (SPnt* p = e->SPntMP(k))
                    p->InitializeOffsetParam(v, nullptr, 0);
        SPol* tp = nullptr;
        for (SPol* p : sm.spols)
            if (p->surf == s.top)
                tp = p;
        ASSERT_NE(tp, nullptr);
        std::unique_ptr<OPol> op(OPol::Create(*tp, true, kTol));
        auto* f = dynamic_cast<OFlat*>(op.get());
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->osegs.Count(), 1);
        const std::string what = "corner " + std::to_string(x0) + " " + std::to_string(y0);
        int arcs = 0;
        for (const OSL* o : *f->osegs[0]) {
            if (o->kind != OSL::kOffset)
                continue;
            ++arcs;
            std::unique_ptr<Seg> w(o->CloneCsToWorld(f->frame, e_CloneP_NoPnt));
            for (int i = 0; i <= 32; ++i) {
                V3 q;
                w->CalcPnt(q, w->StartT() + (w->EndT() - w->StartT()) * i / 32);
                EXPECT_NEAR(std::hypot(q.x - s.c.x, q.y - s.c.y), s.r - v, 1e-6) << what << " sample " << i;
                EXPECT_NEAR(q.z, h, 1e-9) << what;
            }
        }
        EXPECT_EQ(arcs, 1) << what;
    }
}

// The top arc filleted: the cap's rail lies the value inside the arc.
TEST(OFlatArcOffset, FilletCapRailLiesAtTheValue) {
    const double h = 1, v = 0.15;
    for (auto [x0, y0] : {std::pair{0.0, 0.0}, std::pair{2.5, -1.0}}) {
        ArcSquare s(x0, y0, M_PI / 3, h);
        SMesh sm(s.polys);
        s.Pick(sm, {{s.T[0], s.T[1]}}, {v});
        Polys res(s.elems);
        Container<Seg> segs;
        sm.Round(res, 0, segs, kTol);
        int rails = 0;
        for (const SEdg* e : sm.sedgs) {
            if (e->round.IsNull())
                continue;
            for (const Container<Seg>* rail : {&e->round->railA, &e->round->railB})
                for (const Seg* r : *rail) {
                    if (std::fabs(r->PC(0).CalcCp().z - h) > 1e-9)
                        continue;
                    ++rails;
                    for (int i = 0; i <= 16; ++i) {
                        V3 q;
                        r->CalcPnt(q, r->StartT() + (r->EndT() - r->StartT()) * i / 16);
                        EXPECT_NEAR(std::hypot(q.x - s.c.x, q.y - s.c.y), s.r - v, 1e-6)
                            << x0 << " sample " << i;
                    }
                }
        }
        EXPECT_GT(rails, 0) << x0;
    }
}

}  // namespace OFlatArcOffsetTest
