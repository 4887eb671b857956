// The record made of a frozen model and its triangulation: line colours by
// sketch colour, triangle vertices reversed with the face's normal, colours
// by surface.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/mesh/tests/LwNurbsWriteModel.h"
#include "servers/vr/VrSendRecord.h"

namespace VrSendRecordTest {

using namespace lwwritetest;

// A surface table held in a map. A name not in known gets the fallback grey, and a null name is
// looked up as an empty string, because std::string must not be built from null.
struct Colors : VrSurfaceColors {
    std::map<std::string, uint32_t> known;
    uint32_t ColorOf(const char* name) override {
        const auto it = known.find(name ? name : "");
        return it == known.end() ? kVrNoSurfaceColor : it->second;
    }
};

// The frozen model stays empty, so only triangles are tested here. A face's mat is an index into
// matNames, and -1 stands for no material.
TEST(VrSendRecord, SurfacesTheHostLacksAndFacesWithoutOneAreGrey) {
    Model m;
    const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 0, 0)), c = NewPnt(m, V3(1, 1, 0));
    const int d = NewPnt(m, V3(0, 1, 0));
    Tri(m, a, b, c)->mat = 0;  // "Ghost": unknown to the host
    Tri(m, a, c, d)->mat = -1;
    Quad4(m, a, b, c, d)->mat = 1;
    m.matNames.Add(new DynamicString<char>("Ghost"), 2);
    m.matNames.Add(new DynamicString<char>("White"), 2);
    Colors colors;
    colors.known["White"] = 0xFFFFFFFFu;
    Model frozen;
    AddObjLowSC rec;
    BuildVrSendRecord(rec, frozen, m, colors);
    // Colours go by triangle, not by face: two triangles and a quad split in two give 2 + 2 = 4,
    // so the quad's white stands twice.
    ASSERT_EQ(rec.colors.Count(), 4);
    EXPECT_EQ(rec.colors[0], 0xF0F0F0FFu);
    EXPECT_EQ(rec.colors[1], 0xF0F0F0FFu);
    EXPECT_EQ(rec.colors[2], 0xFFFFFFFFu);
    EXPECT_EQ(rec.colors[3], 0xFFFFFFFFu);
    ASSERT_EQ(rec.tris.Count(), 12);
    // The first triangle reversed: c, b, a.
    EXPECT_EQ(rec.tris[0].px, 1.0f);
    EXPECT_EQ(rec.tris[0].py, 1.0f);
    EXPECT_EQ(rec.tris[2].px, 0.0f);
    EXPECT_EQ(rec.tris[2].py, 0.0f);
    EXPECT_EQ(rec.lines.Count(), 0);
}

TEST(VrSendRecord, EveryEdgeOfAFrozenElementIsALinePairInItsSketchColour) {
    Model frozen;
    const int a = NewPnt(frozen, V3(0, 0, 0)), b = NewPnt(frozen, V3(1, 0, 0)),
              c = NewPnt(frozen, V3(1, 1, 0));
    Curve(frozen, {Line(frozen, a, b), Line(frozen, b, c)})->sketch = 12;
    Tri(frozen, a, b, c)->sketch = 40;  // no sketch colour
    Model none;
    Colors colors;
    AddObjLowSC rec;
    BuildVrSendRecord(rec, frozen, none, colors);
    // Pairs share no vertices: the curve's two segments give 2 * 2 = 4 and the triangle's three
    // edges 3 * 2 = 6. Point b therefore stands twice in the curve, ending the first pair and
    // starting the second.
    ASSERT_EQ(rec.lines.Count(), 4 + 6);
    EXPECT_EQ(rec.lines[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(rec.lines[1].x, 1.0f);
    EXPECT_EQ(rec.lines[2].x, 1.0f);
    EXPECT_EQ(rec.lines[3].y, 1.0f);
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(rec.lines[i].color, kVrNoSketchColor);
    // Without triangles the size is a fixed 96 bytes plus 16 for each line vertex, here 96 + 160 =
    // 256.
    EXPECT_EQ(rec.ByteSize(), 96u + 16 * 10);
}

TEST(VrSendRecord, TheSketchColoursAreTheTablesBytes) {
    const int rgb[13][3] = {{0, 0, 0},      {0, 48, 128},    {0, 96, 0},     {112, 0, 0},   {112, 32, 112},
                            {112, 80, 0},   {176, 176, 176}, {32, 160, 240}, {32, 224, 32}, {240, 32, 32},
                            {240, 96, 240}, {240, 192, 32},  {255, 255, 255}};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(kVrSketchColors[i],
                  PackSceneColor(rgb[i][0] / 255.0, rgb[i][1] / 255.0, rgb[i][2] / 255.0, 1.0))
            << i;
    // Pins the byte order, red highest and alpha lowest: 240, 32, 32 at full alpha packs to F0,
    // 20, 20, FF.
    EXPECT_EQ(kVrSketchColors[9], 0xF02020FFu);
}

}  // namespace VrSendRecordTest
