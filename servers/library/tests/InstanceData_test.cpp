// The placements "Instance Data" writes: grouping by shape, the angles of
// frames turned about the host's axes, scales over the shape's size, and
// the file's text with its negated zeros and x, z, y scales.

#include "servers/library/InstanceData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "servers/library/InstanceCmds.h"

namespace InstanceDataTest {

using V = Vec3<double>;

// Returns a raw pointer from new. The tests never delete it but hand it straight to a Container.
ShpInst* Inst(const CSys<double>& cs, const V& size, int kind, const char* dir, const char* part) {
    return new ShpInst(cs, size, nullptr, nullptr, kind, dir, part);
}

const CSys<double> kUpright(V(1, 0, 0), V(0, 0, 1), V(0, 1, 0), V(0, 0, 0));

TEST(InstanceData, ThreeChairsAndATableGiveTwoEntries) {
    Container<ShpInst> list;
    list.Add(Inst(kUpright, V(1, 1, 1), 9, "Chairs", "chair.s3d"), 4);
    list.Add(Inst(kUpright, V(1, 1, 1), 9, "Tables", "table.s3d"), 4);
    list.Add(Inst(kUpright, V(1, 1, 1), 9, "Chairs", "chair.s3d"), 4);
    list.Add(Inst(kUpright, V(1, 1, 1), 9, "Chairs", "chair.s3d"), 4);
    // The same part name in another folder is another shape.
    list.Add(Inst(kUpright, V(1, 1, 1), 9, "Other", "chair.s3d"), 4);
    InstanceGroups g;
    g.Add(list);
    // Folder and part together make the key: Chairs/chair, Tables/table and Other/chair. Only the
    // first two groups are written out below.
    ASSERT_EQ(g.distinct.Count(), 3);
    ASSERT_EQ(g.members[0]->Count(), 3);
    // Members are indices into the list, not pointers. The chairs sit at 0, 2 and 3, so the third
    // member is 3.
    EXPECT_EQ((*g.members[0])[2], 3);
    EXPECT_EQ(g.members[1]->Count(), 1);
    EXPECT_EQ(g.members[2]->Count(), 1);
    Container<Container<MoveHPBScale>> placements;
    // The outer index of placements must follow the order of shapes, as the text pairs each shape
    // with the placements at the same index.
    for (int d = 0; d < 2; ++d) {
        auto* c = new Container<MoveHPBScale>;
        for (int k = 0; k < g.members[d]->Count(); ++k) {
            auto* m = new MoveHPBScale;
            CalcMoveHPBScale(*m, *list[(*g.members[d])[k]]);
            c->Add(m, 4);
        }
        placements.Add(c, 4);
    }
    Container<ShpInst> shapes;
    // Clones give this container objects of its own, so no pointer is shared with g.distinct.
    shapes.Add(g.distinct[0]->Clone(), 2);
    shapes.Add(g.distinct[1]->Clone(), 2);
    const std::string text = InstanceDataText(shapes, placements, "/out/");
    // A row is position, angles, then scales. The minus signs come from CalcMoveHPBScale: the
    // untouched record written in the next test prints plain zeros. The space before the line end
    // belongs to the format.
    const std::string row =
        "0.000000, 0.000000, 0.000000; -0.000000, -0.000000, 0.000000; 1.000000, 1.000000, "
        "1.000000 \n";
    EXPECT_EQ(text, "\"/out/chair.s3d.lwo\"\n3\n" + row + row + row + "\"/out/table.s3d.lwo\"\n1\n" + row);
}

TEST(InstanceData, PositionsAnglesAndScales) {
    const struct {
        const char* what;
        CSys<double> cs;
        double h, p, b;
    } cases[] = {
        {"upright, unrotated", kUpright, 0, 0, 0},
        // Turned about the host's up axis by a quarter: I to -Z, J to X.
        {"a quarter heading", CSys<double>(V(0, 0, -1), V(1, 0, 0), V(0, 1, 0), V()), -270, 0, 0},
        {"a quarter bank", CSys<double>(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), V()), 0, 0, 90},
        {"J straight up: no heading to take", CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, -1), V()), 0, -90,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShpInst in(c.cs, V(2, 3, 4), nullptr, nullptr, 9, "a", "b");
        // The frames above all have a zero origin; setting it here checks that the position passes
        // through whatever the rotation.
        in.cs.O = V(1, 2, 3);
        MoveHPBScale m;
        CalcMoveHPBScale(m, in);
        EXPECT_EQ(m.move, V(1, 2, 3));
        EXPECT_NEAR(m.heading, c.h, 1e-9);
        EXPECT_NEAR(m.pitch, c.p, 1e-9);
        EXPECT_NEAR(m.bank, c.b, 1e-9);
        EXPECT_TRUE(std::isfinite(m.heading) && std::isfinite(m.pitch) && std::isfinite(m.bank));
    }
    // Scales over the shape's size; a size of 0 counts as 1.
    MoveHPBScale m;
    // By axis: 2 / 4 = 0.5, 3 / 1 = 3 because the size 0 counts as 1, and 4 / 2 = 2. The text
    // below then lists them as 0.5, 2, 3.
    m.scale = V(2, 3, 4);
    DivideScale(m, V(4, 0, 2));
    EXPECT_EQ(m.scale, V(0.5, 3, 2));
    // Written x, z, y.
    Container<ShpInst> shapes;
    shapes.Add(Inst(kUpright, V(1, 1, 1), 9, "C", "c"), 1);
    Container<Container<MoveHPBScale>> placements;
    placements.Add(new Container<MoveHPBScale>, 1);
    placements[0]->Add(new MoveHPBScale(m), 1);
    EXPECT_EQ(InstanceDataText(shapes, placements, ""),
              "\"c.lwo\"\n1\n0.000000, 0.000000, 0.000000; 0.000000, 0.000000, 0.000000; 0.500000, 2.000000, "
              "3.000000 \n");
    // Angles of random frames lie in one turn and are finite.
    std::mt19937 rng(82);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int k = 0; k < 200; ++k) {
        const V i = V(u(rng), u(rng), u(rng)).Normalized();
        const V t = V(u(rng), u(rng), u(rng));
        // Taking away the part of t that lies along i leaves a vector at right angles to it, so i,
        // j and their cross product form a proper frame.
        const V j = (t - i * t.Dot(i)).Normalized();
        ShpInst in(CSys<double>(i, j, i.Cross(j), V()), V(1, 1, 1), nullptr, nullptr, 9, "a", "b");
        MoveHPBScale r;
        CalcMoveHPBScale(r, in);
        // Pitch is checked with its sign turned, and only the lower bound has a tolerance, so the
        // sign matters at the limits.
        for (const double a : {r.heading, -r.pitch, r.bank}) {
            EXPECT_TRUE(std::isfinite(a));
            EXPECT_GE(a, -360.0 - 1e-9);
            EXPECT_LE(a, 360.0);
        }
    }
}

TEST(InstanceData, TheExportFolderEndsAtTheLastSlash) {
    EXPECT_EQ(ExportFolder("/a/b/data.txt"), "/a/b/");
    // Without a slash the name comes back whole, not as an empty folder.
    EXPECT_EQ(ExportFolder("data.txt"), "data.txt");
    EXPECT_EQ(ExportFolder("/a/"), "/a/");
}

TEST(InstanceNames, NamesAreListedAndBounded) {
    InstanceNames names;
    names.Add(ShpInst(kUpright, V(), nullptr, nullptr, 9, "Chairs", "a.s3d"));
    // An empty folder adds no slash, so the entry is the bare part name.
    names.Add(ShpInst(kUpright, V(), nullptr, nullptr, 9, "", "b.s3d"));
    EXPECT_STREQ(names.Text(), "Chairs/a.s3d, b.s3d");
    for (int k = 0; k < 200; ++k)
        names.Add(ShpInst(kUpright, V(), nullptr, nullptr, 9, "Folder", "long-name.s3d"));
    // The count goes on after the text is full: 2 + 200 = 202. Each long entry takes 20 characters
    // and a separator of 2, so the whole list would pass 4400, while the text stays under 450 and
    // ends in dots.
    EXPECT_EQ(names.Count(), 202);
    EXPECT_LT(std::string(names.Text()).size(), 450u);
    EXPECT_EQ(std::string(names.Text()).substr(std::string(names.Text()).size() - 3), "...");
}

}  // namespace InstanceDataTest
