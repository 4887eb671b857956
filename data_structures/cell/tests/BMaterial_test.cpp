// Materials: a name and a colour, equal by name, stored as the text form
// followed by the colour, and read back only whole.

#include <gtest/gtest.h>

#include <memory>

#include "data_structures/cell/tests/CellTestUtil.h"
#include "data_structures/cell/BMaterial.h"

namespace BMaterialTest {

namespace {

using V = Vec3<double>;

class BMaterialTest : public CellTest {};

BMaterial Named(const char* name, const V& colour) {
    BMaterial m;
    m.Ini(name);
    m.m_color = colour;
    return m;
}

// The stored colour: three little-endian doubles.
ByteBuilder& Colour(ByteBuilder& b, const V& c) {
    return b.Raw(c.x).Raw(c.y).Raw(c.z);
}

}  // namespace

TEST_F(BMaterialTest, CreatedUnnamedAndGreyByTheFactory) {
    std::unique_ptr<Cell> c(Cell::CreateByKey(BMaterial::kCellKey));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->CellSKey(), BMaterial::kCellKey);
    EXPECT_EQ(Cell::FindDesc(BMaterial::kCellKey)->base_key, StringCell::kCellKey);
    const auto& m = static_cast<const BMaterial&>(*c);
    EXPECT_STREQ(m.Str().GetString(), "");
    EXPECT_EQ(m.m_color, V(0.7, 0.7, 0.7));
}

TEST_F(BMaterialTest, EqualByNameCopiedAndClonedWhole) {
    const BMaterial red = Named("Brick", V(1, 0, 0)), blue = Named("Brick", V(0, 0, 1));
    EXPECT_TRUE(red.IsEqual(blue));
    EXPECT_FALSE(red.IsEqual(Named("Tile", V(1, 0, 0))));
    EXPECT_TRUE(BMaterial().IsEqual(Named("", V(1, 0, 0))));  // unset and empty names alike
    EXPECT_FALSE(BMaterial().IsEqual(red));
    StringCell text;
    text.Ini("Brick");
    EXPECT_FALSE(red.IsEqual(text));  // another class

    BMaterial copy;
    copy.Copy(red);
    EXPECT_STREQ(copy.Str().GetString(), "Brick");
    EXPECT_EQ(copy.m_color, V(1, 0, 0));
    text.Ini("Slate");
    copy.Copy(text);  // a text gives only the name
    EXPECT_STREQ(copy.Str().GetString(), "Slate");
    EXPECT_EQ(copy.m_color, V(1, 0, 0));

    std::unique_ptr<BMaterial> clone(blue.Clone());
    EXPECT_NE(clone.get(), &blue);
    EXPECT_STREQ(clone->Str().GetString(), "Brick");
    EXPECT_EQ(clone->m_color, V(0, 0, 1));

    clone->Reset();
    EXPECT_STREQ(clone->Str().GetString(), "");
    EXPECT_EQ(clone->m_color, V(0, 0, 1));
}

TEST_F(BMaterialTest, StoredFormIsTheTextThenTheColour) {
    struct Case {
        const char* name;
        V colour;
        size_t size;
    };
    const Case cases[] = {
        {"", V(0.7, 0.7, 0.7), 4 + 24},
        {"abc", V(1, 0.5, 0.25), 4 + 3 * 2 + 24},
        {"\xE9t\xE9", V(-1, 0, 1e300), 4 + 3 * 2 + 24},  // units sign-extended
    };
    for (const Case& c : cases) {
        const BMaterial m = Named(c.name, c.colour);
        ByteBuilder want;
        Colour(want.Text(c.name), c.colour);
        const std::vector<unsigned char> got = ExportBytes(m);
        EXPECT_EQ(got.size(), c.size) << c.name;
        EXPECT_EQ(got, want.b) << c.name;

        BMaterial back = Named("old", V(0, 0, 0));
        uint64_t left = 1;
        ASSERT_TRUE(ImportBytes(back, got, kCellDataVersion, &left)) << c.name;
        EXPECT_EQ(left, 0u);
        EXPECT_TRUE(back.IsEqual(m)) << c.name;
        EXPECT_STREQ(back.Str().GetString(), c.name);
        EXPECT_EQ(back.m_color, c.colour);
    }
}

// Every cut of a stored material fails and leaves the material as it was.
TEST_F(BMaterialTest, EveryTruncationFailsAndKeepsTheMaterial) {
    for (const char* name : {"", "Oak", "A longer material name"}) {
        const std::vector<unsigned char> whole = ExportBytes(Named(name, V(0.1, 0.2, 0.3)));
        for (size_t n = 0; n < whole.size(); ++n) {
            BMaterial m = Named("kept", V(1, 1, 1));
            const std::vector<unsigned char> cut(whole.begin(), whole.begin() + long(n));
            EXPECT_FALSE(ImportBytes(m, cut, kCellDataVersion)) << name << " " << n;
            EXPECT_STREQ(m.Str().GetString(), "kept") << name << " " << n;
            EXPECT_EQ(m.m_color, V(1, 1, 1)) << name << " " << n;
        }
    }
}

TEST_F(BMaterialTest, CountsAndUnitsAreCheckedBeforeAnythingIsKept) {
    struct Case {
        const char* what;
        ByteBuilder bytes;
        bool ok;
        const char* name;  // the name afterwards
    };
    const V c(0.5, 0.5, 0.5);
    ByteBuilder neg, huge, short3, zeroUnit, highByte;
    Colour(neg.I32(-1), c);
    Colour(huge.I32(INT32_MAX), c);
    // Three units announced, five bytes follow the count.
    short3.I32(3).Raw(int16_t('a')).Raw(int16_t('b')).U8('c');
    Colour(zeroUnit.I32(3).Raw(int16_t('a')).Raw(int16_t(0)).Raw(int16_t('b')), c);
    // Only the low byte of a unit is kept.
    Colour(highByte.I32(2).Raw(int16_t(0x0141)).Raw(int16_t(0x7F42)), c);
    const Case cases[] = {
        {"negative count", neg, false, "kept"},
        {"count beyond the stream", huge, false, "kept"},
        {"fewer than two bytes a unit", short3, false, "kept"},
        {"a zero unit drops the name", zeroUnit, false, ""},
        {"high bytes dropped", highByte, true, "AB"},
    };
    for (const Case& k : cases) {
        BMaterial m = Named("kept", V(1, 1, 1));
        EXPECT_EQ(ImportBytes(m, k.bytes.b, kCellDataVersion), k.ok) << k.what;
        EXPECT_STREQ(m.Str().GetString(), k.name) << k.what;
        EXPECT_EQ(m.m_color, k.ok ? c : V(1, 1, 1)) << k.what;
    }
}

}  // namespace BMaterialTest
