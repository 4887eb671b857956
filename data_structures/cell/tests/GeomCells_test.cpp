// Geometry value cells: keys, initial values, byte-exact stored forms and
// truncated data, resets, exact comparison, copies, messages, points with tags
// and chain points.

#include "data_structures/cell/tests/CellTestUtil.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "data_structures/cell/MathFltBox2.h"
#include "tools/sketch/net/NetPnt.h"

namespace GeomCellsTest {

namespace {

// Bytes of the values written one after the other.
template <class... T>
std::vector<unsigned char> Raw(T... v) {
    // The fold runs left to right, so the bytes come out in argument order. Each argument's own
    // type sets its width: 1.0 adds eight bytes, 1.0f four and uint8_t(1) one. That is why flags
    // and counts are cast at the call.
    ByteBuilder b;
    (b.Raw(v), ...);
    return b.b;
}

// One row per class. The name, key and base are checked against the registry; fill and bytes
// describe one value in memory and in stored form.
struct GeomCase {
    const char* name;
    uint64_t key;
    uint64_t base;
    // Casts the cell down without a check, so it may only run on a cell made from the same row's
    // key. It is a std::function because the CSysDCell row captures a value.
    std::function<void(Cell&)> fill;  // a value with every component distinct
    // Serves both ways: the export after fill must equal it, and importing it must rebuild the
    // filled cell.
    std::vector<unsigned char> bytes;
};

// Expected bytes are written out separately from the fills, so a change of component order or
// width shows up. The Vec2ICell row spells them in hex: -1 is four FF bytes and 2 is 02 00 00 00,
// low byte first.
std::vector<GeomCase> Cases() {
    // The CSysDCell fill captures this by value, because the local is gone by the time the
    // returned rows are used.
    const CSys<double> cs(Vec3<double>(1, 2, 3), Vec3<double>(4, 5, 6), Vec3<double>(7, 8, 9),
                          Vec3<double>(10, 11, 12));
    return {
        {"Vec2FCell", 0xDB8F2B38A85355D2ull, Cell::kCellKey,
         [](Cell& c) { static_cast<Vec2FCell&>(c).Ini(Vec2<float>(1.5f, -2.0f)); }, Raw(1.5f, -2.0f)},
        {"Vec2DCell", 0x359BFA2941168B32ull, Cell::kCellKey,
         [](Cell& c) { static_cast<Vec2DCell&>(c).Ini(Vec2<double>(0.25, -8.0)); }, Raw(0.25, -8.0)},
        {"Vec2ICell",
         0xA30AB71291FCCF24ull,
         Cell::kCellKey,
         [](Cell& c) { static_cast<Vec2ICell&>(c).Ini(Vec2<int>(-1, 2)); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}},
        {"Vec3DCell", 0xC193BDB14CCBE346ull, Cell::kCellKey,
         [](Cell& c) { static_cast<Vec3DCell&>(c).Ini(Vec3<double>(1, -2, 3.5)); }, Raw(1.0, -2.0, 3.5)},
        {"Vec4DCell", 0x884BA8AE3E0D972Cull, Cell::kCellKey,
         [](Cell& c) { static_cast<Vec4DCell&>(c).Ini(Vec4<double>(1, 2, 3, 0.5)); },
         Raw(1.0, 2.0, 3.0, 0.5)},
        {"CSysDCell", 0x7A008FB33B5F0E10ull, Cell::kCellKey,
         [cs](Cell& c) { static_cast<CSysDCell&>(c).Ini(cs); },
         Raw(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0)},
        {"RayDCell", 0xF986B6428AFE2FF8ull, Cell::kCellKey,
         [](Cell& c) {
             // The constructor's first vector is stored first, so the bytes read 1, 2, 3 and then
             // 0, 0, -1.
             static_cast<RayDCell&>(c).Ini(BRay3<double>(Vec3<double>(1, 2, 3), Vec3<double>(0, 0, -1)));
         },
         Raw(1.0, 2.0, 3.0, 0.0, 0.0, -1.0)},
        {"FltBox2", 0x962FA6BF06D02627ull, Cell::kCellKey,
         [](Cell& c) {
             // The box is filled through its fields. Its stored form has no padding after the
             // flag: one byte plus four floats makes 17 bytes.
             auto& b = static_cast<FltBox2&>(c);
             b.set = true;
             b.min = Vec2<float>(1, 2);
             b.max = Vec2<float>(3, 4);
         },
         Raw(uint8_t(1), 1.0f, 2.0f, 3.0f, 4.0f)},
        {"Vec3DIoCell", 0xE473959E9D44A400ull, HCell::kCellKey,
         [](Cell& c) { static_cast<Vec3DIoCell&>(c).Ini(Vec3<double>(-1, 0.5, 2)); },
         Raw(-1.0, 0.5, 2.0, int32_t(0))},
    };
}

// The caller owns the new cell. It comes back as a plain Cell, so reaching class members takes a
// cast that must match the key.
std::unique_ptr<Cell> Make(uint64_t key) {
    return std::unique_ptr<Cell>(Cell::CreateByKey(key));
}

}  // namespace

TEST_F(CellTest, GeometryCellsStoreTheirComponentsByteExact) {
    for (const GeomCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The key is a checksum of the class name, so renaming a class changes its key and data
        // stored under the old key no longer matches.
        EXPECT_EQ(Crc64WeText(c.name, std::strlen(c.name)), c.key);
        const s_CellDesc* d = Cell::FindDesc(c.key);
        // Fatal on failure, because the next lines read through the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->base_key, c.base);
        EXPECT_STREQ(d->name(), c.name);

        auto src = Make(c.key);
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(src->CellSKey(), c.key);
        EXPECT_EQ(src->BaseCellSKey(), c.base);
        EXPECT_STREQ(src->CellName(), c.name);
        c.fill(*src);
        EXPECT_EQ(ExportBytes(*src), c.bytes);

        auto back = Make(c.key);
        // A fresh cell must differ from the filled one, otherwise the equality after the import
        // would prove nothing.
        EXPECT_FALSE(back->IsEqual(*src));
        // Starts at a value other than zero, so the 0 checked below must have been written by the
        // import.
        uint64_t left = 99;
        EXPECT_TRUE(ImportBytes(*back, c.bytes, 2025.2031, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_TRUE(back->IsEqual(*src));
        EXPECT_EQ(ExportBytes(*back), c.bytes);

        // One byte short fails, whatever the version.
        std::vector<unsigned char> cut(c.bytes.begin(), c.bytes.end() - 1);
        auto part = Make(c.key);
        // The missing byte cuts into the last component, except for Vec3DIoCell, where 27 of 28
        // bytes cut into the tag count.
        EXPECT_FALSE(ImportBytes(*part, cut, 5.2036));
        EXPECT_FALSE(ImportBytes(*part, {}, 2025.2031));

        // A clone is the same value of the same class.
        std::unique_ptr<Cell> clone(src->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->CellSKey(), c.key);
        EXPECT_TRUE(clone->IsEqual(*src));
    }
}

TEST_F(CellTest, GeometryCellsStartAndResetAtZero) {
    Vec4DCell v4;
    // The fourth component starts at 1 but is 0 after a reset, so Reset does not bring back the
    // initial value of this class.
    EXPECT_TRUE(v4.Val() == Vec4<double>(0, 0, 0, 1));
    std::unique_ptr<Vec4DCell> made(Vec4DCell::Create());
    EXPECT_TRUE(made->Val() == Vec4<double>(0, 0, 0, 1));
    made->Reset();
    EXPECT_TRUE(made->Val() == Vec4<double>(0, 0, 0, 0));

    // Twelve zeros, not the identity system; a reset gives zeros again.
    CSysDCell cs;
    // Twelve doubles of eight bytes make 96. Comparing bytes is stricter than comparing values, as
    // a negative zero would fail here.
    EXPECT_EQ(ExportBytes(cs), std::vector<unsigned char>(96, 0));
    cs.Ini(CSys<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                        Vec3<double>(5, 5, 5)));
    cs.Reset();
    EXPECT_EQ(ExportBytes(cs), std::vector<unsigned char>(96, 0));

    RayDCell ray(BRay3<double>(Vec3<double>(1, 2, 3), Vec3<double>(4, 5, 6)));
    ray.Reset();
    EXPECT_EQ(ExportBytes(ray), std::vector<unsigned char>(48, 0));
    EXPECT_EQ(ExportBytes(Vec2ICell()), std::vector<unsigned char>(8, 0));
    EXPECT_EQ(ExportBytes(Vec3DCell()), std::vector<unsigned char>(24, 0));
}

TEST_F(CellTest, GeometryImportKeepsTheComponentsReadBeforeTheEnd) {
    // 95 bytes: the last component fails, the eleven before it are taken.
    ByteBuilder b;
    // Component n holds the value n, so a value read back tells which position it was stored at.
    for (int i = 1; i <= 12; ++i)
        b.Raw(double(i));
    std::vector<unsigned char> bytes = b.b;
    // Eleven doubles take 88 bytes, which leaves seven for the twelfth, one too few.
    bytes.pop_back();
    CSysDCell cs;
    EXPECT_FALSE(ImportBytes(cs, bytes, 2025.2031));
    // The origin is stored after the three axes, as components ten to twelve. So O.y is 11, while
    // O.z keeps its initial 0.
    EXPECT_EQ(cs.Val().O.y, 11.0);
    EXPECT_EQ(cs.Val().O.z, 0.0);

    Vec2ICell v;
    // The first four bytes give 7. The lone fifth byte is not turned into a value, so y stays 0
    // and does not become 1.
    EXPECT_FALSE(ImportBytes(v, {7, 0, 0, 0, 1}, 2025.2031));
    EXPECT_EQ(v.Val().x, 7);
    EXPECT_EQ(v.Val().y, 0);
}

TEST_F(CellTest, GeometryComparisonIsExact) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Vec3DCell a(Vec3<double>(0, 0, nan));
    Vec3DCell b(Vec3<double>(0, 0, nan));
    // With == a NaN differs even from itself, so IsEqual has to treat two NaNs in the same place
    // as equal.
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(a.IsEqual(a));
    EXPECT_FALSE(a.IsEqual(Vec3DCell(Vec3<double>(0, 0, 0))));
    Vec3DCell z(Vec3<double>(0, 0, -0.0));
    Vec3DCell p(Vec3<double>(0, 0, 0));
    // Negative and positive zero have different bytes but count as equal, so the comparison goes
    // by value and not by stored form.
    EXPECT_TRUE(z.IsEqual(p));
    Vec3DCell near(Vec3<double>(0, 0, 1e-300));
    // There is no tolerance: even a difference of 1e-300 makes the points unequal.
    EXPECT_FALSE(near.IsEqual(p));

    // The same point in a point with tags is another class.
    Vec3DIoCell io;
    EXPECT_FALSE(p.IsEqual(io));
    EXPECT_FALSE(io.IsEqual(p));

    // Same components, other classes.
    Vec2FCell f;
    Vec2ICell i;
    EXPECT_FALSE(f.IsEqual(i));
}

TEST_F(CellTest, CellsThatReadANaNEqualThemselvesAndTheirClones) {
    // Per class: stored data with a NaN in one component, and the same data
    // with a number there instead.
    const double dn = std::numeric_limits<double>::quiet_NaN();
    const float fn = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<unsigned char> withNan, withNumber;
    };
    // The two byte strings of a row differ only where the NaN stands. The AngleCell row uses -dn,
    // a NaN with its sign bit flipped, and the clone's export has to keep that bit.
    const Case cases[] = {
        {"FloatCell", Raw(fn), Raw(0.0f)},
        {"DblCell", Raw(dn), Raw(0.0)},
        {"DistCell", Raw(dn, 1.0), Raw(0.0, 1.0)},
        {"AngleCell", Raw(-dn), Raw(-0.0)},
        {"Vec2FCell", Raw(1.0f, fn), Raw(1.0f, 2.0f)},
        {"Vec2DCell", Raw(dn, 1.0), Raw(2.0, 1.0)},
        {"Vec3DCell", Raw(0.0, 0.0, dn), Raw(0.0, 0.0, 0.0)},
        {"Vec4DCell", Raw(1.0, 2.0, 3.0, dn), Raw(1.0, 2.0, 3.0, 1.0)},
        {"CSysDCell", Raw(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, dn, 0.0, 0.0),
         Raw(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0)},
        {"RayDCell", Raw(0.0, 0.0, 0.0, 0.0, dn, 1.0), Raw(0.0, 0.0, 0.0, 0.0, 0.0, 1.0)},
        {"FltBox2", Raw(uint8_t(1), 0.0f, 0.0f, fn, 1.0f), Raw(uint8_t(1), 0.0f, 0.0f, 1.0f, 1.0f)},
        {"Vec3DIoCell", Raw(dn, 0.0, 0.0, int32_t(0)), Raw(1.0, 0.0, 0.0, int32_t(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t key = Crc64We(c.name, std::strlen(c.name));
        auto a = Make(key);
        // Needs no null check of its own, since the same key has just been used for the first cell
        // and that one is checked.
        auto n = Make(key);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(ImportBytes(*a, c.withNan, 2025.2031));
        ASSERT_TRUE(ImportBytes(*n, c.withNumber, 2025.2031));
        EXPECT_TRUE(a->IsEqual(*a));
        std::unique_ptr<Cell> clone(a->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(clone->IsEqual(*a));
        EXPECT_TRUE(a->IsEqual(*clone));
        // The clone holds the very bytes read.
        EXPECT_EQ(ExportBytes(*clone), c.withNan);
        // Guards against a comparison that lets NaN match everything. A test like !(x < y) && !(y
        // < x) would call NaN equal to any number.
        EXPECT_FALSE(a->IsEqual(*n));
        EXPECT_FALSE(n->IsEqual(*a));
    }
}

TEST_F(CellTest, GeometryCopyAndMessagesTakeOnlyTheirOwnClass) {
    Vec2DCell recv(Vec2<double>(1, 1));
    Vec2DCell msg(Vec2<double>(3, -4));
    // The result is null whether the message is taken or ignored, as the Vec2FCell below shows, so
    // only the value tells what happened.
    EXPECT_TRUE(recv.ProcessObj(msg).IsNull());
    EXPECT_TRUE(recv.Val() == Vec2<double>(3, -4));

    Vec2FCell other(Vec2<float>(9, 9));
    EXPECT_TRUE(recv.ProcessObj(other).IsNull());
    EXPECT_TRUE(recv.Val() == Vec2<double>(3, -4));

    // A Vec3DCell takes neither a 2D nor a 4D vector, by message or copy.
    Vec3DCell v3(Vec3<double>(1, 2, 3));
    Vec4DCell v4(Vec4<double>(5, 6, 7, 8));
    v3.ProcessObj(v4);
    v3.ProcessObj(recv);
    v3.Copy(v4);
    EXPECT_TRUE(v3.Val() == Vec3<double>(1, 2, 3));
    Vec3DCell src(Vec3<double>(-1, -2, -3));
    // Copying from its own class does change the value, so the refusals above come from the class
    // check and not from a Copy that does nothing.
    v3.Copy(src);
    EXPECT_TRUE(v3.Val() == Vec3<double>(-1, -2, -3));

    // Points with tags take nothing from messages.
    Vec3DIoCell io;
    io.Ini(Vec3<double>(1, 1, 1));
    Vec3DIoCell io2;
    io2.Ini(Vec3<double>(2, 2, 2));
    EXPECT_TRUE(io.ProcessObj(io2).IsNull());
    EXPECT_TRUE(io.Val() == Vec3<double>(1, 1, 1));
}

TEST_F(CellTest, FloatBoxCopiesComparesAndKeepsItsFlag) {
    FltBox2 a;
    a.set = true;
    a.min = Vec2<float>(1, 2);
    a.max = Vec2<float>(3, 4);
    FltBox2 b;
    EXPECT_FALSE(a.IsEqual(b));
    b.Copy(a);
    EXPECT_TRUE(b.set);
    EXPECT_TRUE(a.IsEqual(b));
    b.max.x = 3.5f;
    EXPECT_FALSE(a.IsEqual(b));
    Vec2FCell notBox;
    // A copy from another class leaves the box as it was, so the 3.5 set above survives.
    b.Copy(notBox);
    EXPECT_EQ(b.max.x, 3.5f);

    // A stored flag byte of 2 is kept as 2: it counts as set, writes back as
    // 2 and differs from a flag of 1, as a boolean cell's byte does.
    auto bytes = Raw(uint8_t(2), 1.0f, 2.0f, 3.0f, 4.0f);
    FltBox2 c;
    EXPECT_TRUE(ImportBytes(c, bytes, 2025.2031));
    // The flag has to be held as a byte. A bool would turn 2 into 1, and the export below would no
    // longer match the bytes read.
    EXPECT_EQ(c.set, 2);
    EXPECT_TRUE(c.set);
    // The four floats equal those of the first box, so the flag byte alone makes the difference.
    EXPECT_FALSE(c.IsEqual(a));
    EXPECT_EQ(ExportBytes(c), bytes);
    std::unique_ptr<Cell> clone(c.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<FltBox2&>(*clone).set, 2);
    EXPECT_TRUE(clone->IsEqual(c));
    EXPECT_EQ(ExportBytes(*clone), bytes);
}

TEST_F(CellTest, PointWithTagsStoresThePointBeforeTheTags) {
    Vec3DIoCell empty;
    empty.Ini(Vec3<double>(1, 2, 3));
    const auto bytes = ExportBytes(empty);
    // Three doubles and a four-byte tag count: 24 + 4 = 28.
    EXPECT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes, Raw(1.0, 2.0, 3.0, int32_t(0)));

    // 16 bytes: the point fails and keeps x and y.
    Vec3DIoCell part;
    EXPECT_FALSE(ImportBytes(part, Raw(7.0, 8.0), 2025.2031));
    EXPECT_TRUE(part.Val() == Vec3<double>(7, 8, 0));
    // The point alone without its tag count fails too.
    EXPECT_FALSE(ImportBytes(part, Raw(7.0, 8.0, 9.0), 2025.2031));

    // With tags: copy and comparison take tags and point.
    Vec3DIoCell a;
    a.AddTag("W", new DblCell(2.0));
    a.Ini(Vec3<double>(4, 5, 6));
    Vec3DIoCell b;
    // The same tag name and class with another value, so the 2.0 read after the copy can only come
    // from the source.
    b.AddTag("W", new DblCell(0.0));
    EXPECT_FALSE(b.IsEqual(a));
    b.Copy(a);
    EXPECT_TRUE(b.Val() == Vec3<double>(4, 5, 6));
    EXPECT_EQ(static_cast<const DblCell*>(b.GetTag(0)->Get())->Val(), 2.0);
    EXPECT_TRUE(b.IsEqual(a));
    static_cast<DblCell*>(b.GetTagM(0)->GetM())->Ini(3.0);
    // The points still agree here; the changed tag value alone makes the cells unequal.
    EXPECT_FALSE(b.IsEqual(a));

    // Round trip through the current version.
    Vec3DIoCell c;
    c.AddTag("W", new DblCell(0.0));
    ASSERT_TRUE(ImportBytes(c, ExportBytes(a), 2025.2031));
    EXPECT_TRUE(c.IsEqual(a));
}

TEST_F(CellTest, ChainPointHasItsFourTags) {
    std::unique_ptr<Cell> made(Cell::CreateByKey(NetPnt::kCellKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(NetPnt::kCellKey, 0x98EE43D227981640ull);
    EXPECT_EQ(made->BaseCellSKey(), Vec3DIoCell::kCellKey);
    EXPECT_TRUE(made->IsInherited(HCell::kCellKey));
    auto& p = static_cast<NetPnt&>(*made);
    EXPECT_TRUE(p.Tool().IsNull());
    EXPECT_EQ(p.Hnd(), nullptr);
    EXPECT_TRUE(p.Val() == Vec3<double>(0, 0, 0));

    struct TagRow {
        const char* name;
        uint64_t key;
    };
    // Rows stand in tag index order, and the code below relies on it: 0 is the position, 2 the
    // weight and 3 the radius.
    const TagRow rows[] = {{"Pos", Vec3DCell::kCellKey},
                           {"Norm", Vec3DCell::kCellKey},
                           {"Weight", DblCell::kCellKey},
                           {"Radius", DistCell::kCellKey}};
    // Fatal on failure, because the loop reads tags 0 to 3 without checking the count again.
    ASSERT_EQ(p.TagCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(p.GetTag(i)->IsName(rows[i].name)) << i;
        EXPECT_EQ(p.GetTag(i)->Get()->CellSKey(), rows[i].key) << i;
    }
    EXPECT_EQ(static_cast<const DblCell*>(p.GetTag(2)->Get())->Val(), 1.0);
    EXPECT_EQ(static_cast<const DblCell*>(p.GetTag(3)->Get())->Val(), 0.0);

    // Nothing more once it has its tags.
    p.AllocTags();
    EXPECT_EQ(p.TagCount(), 4);

    // A handle is owned and goes with the point.
    p.MoveHnd(new HndLeg);
    // The link does not own the handle; it only reads null once the handle is destroyed, which the
    // last check of this test uses.
    SSlave<HndLeg> link(*p.Hnd());
    EXPECT_FALSE(link.IsNull());

    // Round trip: the point, then four tags.
    p.Ini(Vec3<double>(1, 2, 3));
    // Differs from the point's own 1, 2, 3, so a mix-up of point and first tag in the round trip
    // would be noticed.
    static_cast<Vec3DCell*>(p.GetTagM(0)->GetM())->Ini(Vec3<double>(4, 5, 6));
    NetPnt q;
    ASSERT_TRUE(ImportBytes(q, ExportBytes(p), 2025.2031));
    EXPECT_TRUE(q.IsEqual(p));
    // Destroys the point that p refers to, so p must not be used after this line.
    made.reset();
    EXPECT_TRUE(link.IsNull());
}

}  // namespace GeomCellsTest
