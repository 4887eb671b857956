// Start-up registers the element kinds that the model reader builds.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/mesh/Nurbs.h"
#include "host/Startup.h"

TEST(Startup, RegistersTheCurveKindWithTheModelReader) {
    Nurbs<double>::RegisterElemType(e_ElemType_Curve, nullptr);
    void* v = Startup();
    const Nurbs<double>::ElemFactory make = Nurbs<double>::ElemFactoryOf(e_ElemType_Curve);
    ASSERT_NE(make, nullptr);
    Points<double> table;
    std::unique_ptr<Element<double>> e(make(table));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Type(), e_ElemType_Curve);
    EXPECT_EQ(e->points, &table);
    EXPECT_FALSE(e->IsValid());  // made empty, for the reader to fill
    Shutdown(v);
}
