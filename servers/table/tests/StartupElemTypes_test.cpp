// Start-up registers the element kinds that the model reader builds: the
// curve, faces and surfaces.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/mesh/nurbs/Nurbs.h"
#include "servers/table/Startup.h"

namespace StartupElemTypesTest {

TEST(Startup, RegistersTheCurveAndSurfaceKindsWithTheModelReader) {
    const int kinds[] = {e_ElemType_Curve, e_ElemType_FlatSurface, e_ElemType_BezierSurface,
                         e_ElemType_NurbsSurface};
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
        EXPECT_FALSE(e->IsValid());  // made empty, for the reader to fill
    }
    Shutdown(v);
}

TEST(Startup, RegistersTheFaceKindsWithTheModelReader) {
    for (int k : {e_ElemType_Triangle, e_ElemType_Quad, e_ElemType_PolygonIsland})
        Nurbs<double>::RegisterElemType(k, nullptr);
    void* v = Startup();
    for (int k : {e_ElemType_Triangle, e_ElemType_Quad, e_ElemType_PolygonIsland}) {
        const Nurbs<double>::ElemFactory make = Nurbs<double>::ElemFactoryOf(k);
        ASSERT_NE(make, nullptr) << k;
        Points<double> table;
        std::unique_ptr<Element<double>> e(make(table));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Type(), k);
        EXPECT_EQ(e->points, &table);
        // Made empty, for the reader to fill: corners without points.
        EXPECT_EQ(e->Pnt(PntTopo()), -1);
    }
    Shutdown(v);
}

}  // namespace StartupElemTypesTest
