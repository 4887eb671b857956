// Geometry picks through the snap engine: faces only in 3D views, masks,
// hidden edges, whole curves and edge chains of flat patches.

#include <gtest/gtest.h>

#include "tools/snap/tests/SnapTestFix.h"
#include "view/ESurPick.h"

namespace SnapPicksTest {

using snaptest::SnapFix;
using snaptest::V3;

// Faces and flat surfaces are found under the cursor in 3D views only.
TEST(CSnapPick, FacesOnlyIn3DViews) {
    for (int view : {int(e_PAxis_Back), int(e_PAxis_Persp)}) {
        SnapFix f;
        f.View(view);
        f.AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
        f.AddFace({V3(5, 0, 0), V3(7, 0, 0), V3(7, 2, 0), V3(5, 2, 0)});
        DynamicArray<int> made;
        f.P().PolysToFSurf(&made);
        // The second face stays a face; the first is also a flat surface.
        DynamicArray<int> first;
        first.Add(0, 1);
        f.P().pols.Delete(first);
        f.At(V3(1, 1, 0));
        EXPECT_EQ(f.snap->PickSurf(f.ev), view == e_PAxis_Persp) << view;
        f.At(V3(6, 1, 0));
        EXPECT_EQ(f.snap->PickPolygon(f.ev), view == e_PAxis_Persp) << view;
        EXPECT_EQ(f.snap->PickCurve(f.ev), false);
    }
}

// Mask 0x40 selects a face through its edges in axis views, through its
// face in 3D; an edge behind a nearer face is not returned.
TEST(CSnapPick, PickGeomMasksAndHiddenEdges) {
    SnapFix f;
    f.AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
    Container<GeomPick<double>> picks;
    f.At(V3(1, 0.01, 0));
    EXPECT_TRUE(f.snap->PickGeom(picks, f_SnapMask(0x40), f.ev));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_TRUE(picks[0]->IsPolEdgI());
    f.View(e_PAxis_Persp);
    picks.Reset();
    f.At(V3(1, 1, 0));
    EXPECT_TRUE(f.snap->PickGeom(picks, f_SnapMask(0x40), f.ev));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_FALSE(picks[0]->IsPolEdgI());
    // A face nearer the camera over an edge of the first.
    f.AddFace({V3(0.5, -0.5, 1), V3(1.5, -0.5, 1), V3(1.5, 0.5, 1), V3(0.5, 0.5, 1)});
    picks.Reset();
    f.At(V3(1, 0.001, 0));
    EXPECT_TRUE(f.snap->PickGeom(picks, f_SnapMask(0x800), f.ev));
    EXPECT_EQ(picks.Count(), 0);
}

// With 0x1000 the curve under the cursor gives one pick per segment; with
// nothing under it every curve's segments; 0x80 whole curves.
TEST(CSnapPick, PickGeomAllCurveSegments) {
    SnapFix f;
    const int a = f.C().AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4);
    f.C().AddLineSeg(a, V3(1, 1, 0), 4);
    f.C().AddLineSeg(a, V3(2, 1, 0), 4);
    f.C().AddLine(V3(0, 3, 0), V3(1, 3, 0), -1, 4);
    Container<GeomPick<double>> picks;
    f.At(V3(0.5, 0.01, 0));
    EXPECT_TRUE(f.snap->PickGeomAll(picks, f_SnapMask(0x1000), f.ev));
    ASSERT_EQ(picks.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(picks[k]->ItemI(), a);
        EXPECT_EQ(picks[k]->EdgI(), k);
        EXPECT_EQ(picks[k]->EdgPntI(), -1);
    }
    picks.Reset();
    f.At(V3(5, 5, 0));
    EXPECT_TRUE(f.snap->PickGeomAll(picks, f_SnapMask(0x1000), f.ev));
    EXPECT_EQ(picks.Count(), 4);
    picks.Reset();
    EXPECT_TRUE(f.snap->PickGeomAll(picks, f_SnapMask(0x80), f.ev));
    EXPECT_EQ(picks.Count(), 2);
}

// Two flat patches side by side: a boundary edge gives the whole boundary
// loop (six edges, not the shared one); with 0x20 on nothing, every patch.
TEST(CSnapPick, PickGeomAllBoundaryLoopOfAPatch) {
    SnapFix f;
    const int p00 = f.Pnt(V3(0, 0, 0)), p10 = f.Pnt(V3(1, 0, 0)), p20 = f.Pnt(V3(2, 0, 0));
    const int p01 = f.Pnt(V3(0, 1, 0)), p11 = f.Pnt(V3(1, 1, 0)), p21 = f.Pnt(V3(2, 1, 0));
    f.AddFace({p00, p10, p11, p01});
    f.AddFace({p10, p20, p21, p11});
    f.P().PolysToFSurf(nullptr);
    f.P().pols.Reset();
    f.P().polTopo.Reset();
    ASSERT_EQ(f.P().surfs.Count(), 2);
    Container<GeomPick<double>> picks;
    f.At(V3(0.5, 0.01, 0));
    EXPECT_TRUE(f.snap->PickGeomAll(picks, f_SnapMask(0x400), f.ev));
    EXPECT_EQ(picks.Count(), 6);
    for (int k = 0; k < picks.Count(); ++k) {
        ASSERT_TRUE(picks[k]->IsSurfEdgI());
        const Surf& s = *f.P().surfs[picks[k]->ItemI()];
        const BaseSeg<double>& e = *s[picks[k]->Ih()][picks[k]->EdgI()];
        V3 a, b;
        e.CalcCp(a, 0);
        e.CalcCp(b, e.Count() - 1);
        // Not the shared edge at x = 1.
        EXPECT_FALSE(a.x == 1 && b.x == 1) << k;
    }
    picks.Reset();
    f.At(V3(5, 5, 0));
    EXPECT_TRUE(f.snap->PickGeomAll(picks, f_SnapMask(0x20), f.ev));
    EXPECT_EQ(picks.Count(), 2);
}

}  // namespace SnapPicksTest
