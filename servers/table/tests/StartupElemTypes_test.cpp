// Start-up registers the element kinds that the model reader builds: the
// curve, faces and surfaces.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "geometry/mesh/nurbs/Nurbs.h"
#include "servers/table/Startup.h"

namespace StartupElemTypesTest {

namespace {

// With the kinds' makers cleared, start-up registers each again: it makes an
// element of its kind over the given table, empty for the reader to fill
// (what empty means for the kind, isEmpty).
template <class IsEmpty>
void ExpectStartupRegisters(std::initializer_list<int> kinds, IsEmpty isEmpty) {
    for (int k : kinds)
        Nurbs<double>::RegisterElemType(k, nullptr);
    void* v = Startup();
    for (int k : kinds) {
        const Nurbs<double>::ElemFactory make = Nurbs<double>::ElemFactoryOf(k);
        ASSERT_NE(make, nullptr) << k;
        Points<double> table;
        std::unique_ptr<Element<double>> e(make(table));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Type(), k);
        EXPECT_EQ(e->points, &table);
        isEmpty(*e);
    }
    Shutdown(v);
}

}  // namespace

TEST(Startup, RegistersTheCurveAndSurfaceKindsWithTheModelReader) {
    ExpectStartupRegisters(
        {e_ElemType_Curve, e_ElemType_FlatSurface, e_ElemType_BezierSurface, e_ElemType_NurbsSurface},
        [](const Element<double>& e) { EXPECT_FALSE(e.IsValid()); });
}

TEST(Startup, RegistersTheFaceKindsWithTheModelReader) {
    // Corners without points.
    ExpectStartupRegisters({e_ElemType_Triangle, e_ElemType_Quad, e_ElemType_PolygonIsland},
                           [](const Element<double>& e) { EXPECT_EQ(e.Pnt(PntTopo()), -1); });
}

}  // namespace StartupElemTypesTest
