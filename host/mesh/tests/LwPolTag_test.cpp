// Polygon tags: long texts in continuation chunks, the main tag before the
// chunks, refusal of texts past the chunk numbers, and many polygons read
// into one text.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPol.h"
#include "host/mesh/LwPolRead.h"
#include "host/mesh/tests/FakeMeshEdit.h"

namespace LwPolTagTest {
namespace {

// The tags of a few polygons, kept the way a host keeps them: a null value
// leaves the polygon without the tag.
struct FakeTags : LwPolRead, LwPolWrite {
    std::map<std::pair<st_GCorePolygon*, unsigned>, std::string> tags;
    std::vector<std::pair<unsigned, bool>> writes;  // ID, null value
    int asks = 0;

    std::string Tag(st_GCorePolygon* pol, unsigned id) const {
        auto it = tags.find({pol, id});
        return it == tags.end() ? "<none>" : it->second;
    }
    const char* GetPolTag(st_GCorePolygon* pol, unsigned id) override {
        ++asks;
        auto it = tags.find({pol, id});
        return it == tags.end() ? nullptr : it->second.c_str();
    }
    void SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) override {
        writes.push_back({id, text == nullptr});
        if (text)
            tags[{pol, id}] = text;
        else
            tags.erase({pol, id});
    }
};

// Counts writes without keeping them (the largest texts).
struct CountingWriter : LwPolWrite {
    long long chars = 0;
    int calls = 0;
    unsigned lastId = 0;
    void SetPolTag(st_GCorePolygon*, unsigned id, const char* text) override {
        ++calls;
        lastId = id;
        if (text)
            chars += (long long)std::string(text).size();
    }
};

st_GCorePolygon* Pol(int i) {
    return reinterpret_cast<st_GCorePolygon*>(uintptr_t(0x1000 + 16 * i));
}

std::string Text(int n, int seed = 0) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(char(64 + (i * 7 + seed) % 64));
    return s;
}

unsigned Chunk(unsigned chainId, int k) {
    return chainId | unsigned(k);
}

}  // namespace

TEST(LwPolTag, IdsPackFourCharacters) {
    EXPECT_EQ(kPolTypeFACE, 0x46414345u);
    EXPECT_EQ(kPolTagNURB, ('N' << 24) | ('U' << 16) | ('R' << 8) | 'B');
    EXPECT_EQ(kPolChainNURB, 0x514E0000u);
    EXPECT_EQ(kPolChainNKNT >> 16, unsigned('Q' << 8 | 'K'));
    EXPECT_EQ(kPolChainNWGT >> 16, unsigned('Q' << 8 | 'W'));
}

TEST(LwPolTag, MainTagOrChunksByLength) {
    struct Case {
        int length;
        std::vector<int> chunkLengths;  // empty: one main tag
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {255, {}},
        {256, {255, 1}},
        {510, {255, 255}},
        {511, {255, 255, 1}},
        {2000, {255, 255, 255, 255, 255, 255, 255, 215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        FakeTags host;
        const LWChunkString text(Text(c.length).c_str());
        ASSERT_TRUE(LwPol::WritePolTag(host, Pol(0), kPolTagNKNT, kPolChainNKNT, text));
        if (c.chunkLengths.empty()) {
            ASSERT_EQ(host.tags.size(), 1u);
            EXPECT_EQ(host.Tag(Pol(0), kPolTagNKNT), Text(c.length));
        } else {
            // A null main tag first, then chunks 0, 1, ...
            ASSERT_EQ(host.writes.size(), c.chunkLengths.size() + 1);
            EXPECT_EQ(host.writes[0], std::make_pair(unsigned(kPolTagNKNT), true));
            EXPECT_EQ(host.tags.count({Pol(0), kPolTagNKNT}), 0u);
            for (size_t k = 0; k < c.chunkLengths.size(); ++k) {
                EXPECT_EQ(host.writes[k + 1].first, Chunk(kPolChainNKNT, int(k)));
                EXPECT_EQ(int(host.Tag(Pol(0), Chunk(kPolChainNKNT, int(k))).size()), c.chunkLengths[k]);
            }
        }
        // Read back whole, in either form.
        LWChunkString back;
        ASSERT_TRUE(LwPol::ReadPolTag(back, host, Pol(0), 0, 0, kPolTagNKNT, kPolChainNKNT));
        EXPECT_EQ(std::string(back.GetString()), Text(c.length));
    }
}

TEST(LwPolTag, ChainOnly) {
    FakeTags host;
    const LWChunkString text(Text(300).c_str());
    ASSERT_TRUE(LwPol::WritePolTagChain(host, Pol(1), kPolChainNWGT, text));
    EXPECT_EQ(host.writes.size(), 2u);
    EXPECT_EQ(host.tags.count({Pol(1), kPolTagNWGT}), 0u);
    LWChunkString back;
    ASSERT_TRUE(LwPol::ReadPolTagChain(back, host, Pol(1), 0, 0, kPolChainNWGT));
    EXPECT_EQ(std::string(back.GetString()), Text(300));
    // An empty text is one empty chunk, so it reads back as present.
    FakeTags empty;
    ASSERT_TRUE(LwPol::WritePolTagChain(empty, Pol(2), kPolChainNURB, LWChunkString("")));
    ASSERT_EQ(empty.writes.size(), 1u);
    LWChunkString none;
    EXPECT_TRUE(LwPol::ReadPolTagChain(none, empty, Pol(2), 0, 0, kPolChainNURB));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(LwPolTag, MainTagWinsOverChunks) {
    FakeTags host;
    host.tags[{Pol(0), kPolTagNURB}] = "AD";
    host.tags[{Pol(0), Chunk(kPolChainNURB, 0)}] = "XYZ";
    LWChunkString back("@");
    ASSERT_TRUE(LwPol::ReadPolTag(back, host, Pol(0), 0, 0, kPolTagNURB, kPolChainNURB));
    EXPECT_STREQ(back.GetString(), "@AD");
    EXPECT_EQ(host.asks, 1);  // the chunks were not asked
}

TEST(LwPolTag, MissingTagLeavesTextUnchanged) {
    FakeTags host;
    host.tags[{Pol(1), kPolTagCHCK}] = "D";                 // another polygon's
    host.tags[{Pol(0), Chunk(kPolChainNURB, 1)}] = "lost";  // no chunk 0
    LWChunkString text("AB");
    EXPECT_FALSE(LwPol::ReadPolTag(text, host, Pol(0), 0, 0, kPolTagCHCK, 0));
    EXPECT_FALSE(LwPol::ReadPolTag(text, host, Pol(0), 0, 0, kPolTagNURB, kPolChainNURB));
    EXPECT_EQ(text.Count(), 3);
    EXPECT_STREQ(text.GetString(), "AB");
    // With family 0 no chunk is asked.
    host.asks = 0;
    EXPECT_FALSE(LwPol::ReadPolTagChain(text, host, Pol(0), 0, 0, 0));
    EXPECT_EQ(host.asks, 0);
    // An empty main tag is present and adds nothing.
    host.tags[{Pol(0), kPolTagCHCK}] = "";
    EXPECT_TRUE(LwPol::ReadPolTag(text, host, Pol(0), 0, 0, kPolTagCHCK, 0));
    EXPECT_STREQ(text.GetString(), "AB");
}

TEST(LwPolTag, TextsPastTheChunkNumbersAreRefused) {
    // 65,536 chunks of 255 characters is the most a 16-bit chunk number holds.
    const int most = LwPol::kMaxChunks * LwPol::kChunkLen;
    {
        CountingWriter w;
        const LWChunkString text(std::string(size_t(most), 'A').c_str());
        ASSERT_TRUE(LwPol::WritePolTag(w, Pol(0), kPolTagNKNT, kPolChainNKNT, text));
        EXPECT_EQ(w.calls, 1 + LwPol::kMaxChunks);
        EXPECT_EQ(w.chars, most);
        EXPECT_EQ(w.lastId, Chunk(kPolChainNKNT, 0xFFFF));
    }
    // One more character would wrap onto chunk 0: nothing is written.
    for (bool chainOnly : {false, true}) {
        CountingWriter w;
        const LWChunkString text(std::string(size_t(most) + 1, 'A').c_str());
        EXPECT_FALSE(chainOnly ? LwPol::WritePolTagChain(w, Pol(0), kPolChainNKNT, text)
                               : LwPol::WritePolTag(w, Pol(0), kPolTagNKNT, kPolChainNKNT, text));
        EXPECT_EQ(w.calls, 0);
    }
    // A long text without a continuation family is refused too.
    CountingWriter w;
    EXPECT_FALSE(LwPol::WritePolTag(w, Pol(0), kPolTagCHCK, 0, LWChunkString(Text(256).c_str())));
    EXPECT_EQ(w.calls, 0);
    EXPECT_TRUE(LwPol::WritePolTag(w, Pol(0), kPolTagCHCK, 0, LWChunkString(Text(255).c_str())));
}

TEST(LwPolTag, ManyPolygonsIntoOneText) {
    // Polygons of varying lengths, some long, one without the tag; their
    // texts appended into one string with starts kept, as a layer reader does.
    FakeTags host;
    const int n = 200;
    std::vector<std::string> want(n);
    for (int i = 0; i < n; ++i) {
        if (i == 17)
            continue;
        want[i] = Text(i % 9 == 0 ? 300 + i : 1 + i % 40, i);
        ASSERT_TRUE(
            LwPol::WritePolTag(host, Pol(i), kPolTagNKNT, kPolChainNKNT, LWChunkString(want[i].c_str())));
    }
    LWChunkString all;
    std::vector<int> starts(n);
    int moves = 0;
    const char* data = nullptr;
    for (int i = 0; i < n; ++i) {
        starts[i] = all.Length();
        const bool ok = LwPol::ReadPolTag(all, host, Pol(i), i, n, kPolTagNKNT, kPolChainNKNT);
        EXPECT_EQ(ok, i != 17);
        if (all.Data() != data) {
            ++moves;
            data = all.Data();
        }
    }
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(std::string(all.GetString() + starts[i], want[i].size()), want[i]) << i;
    EXPECT_EQ(all.Data()[all.Count() - 1], 0);
    // The buffer is sized ahead from the polygons read so far.
    EXPECT_LT(moves, 20);
}

TEST(LwPolTag, NumbersSurviveChunking) {
    // A knot text long enough for several chunks reads back value by value.
    LWChunkString text;
    std::vector<double> knots;
    for (int i = 0; i < 120; ++i)
        knots.push_back(i % 3 == 0 ? double(i % 32) : 0.001 * i - 0.05);
    text.ChunkWriteInt(3);
    for (double k : knots)
        text.ChunkWriteDouble(k);
    ASSERT_GT(text.Length(), 2 * LwPol::kChunkLen);
    FakeTags host;
    ASSERT_TRUE(LwPol::WritePolTag(host, Pol(3), kPolTagNKNT, kPolChainNKNT, text));
    LWChunkString back;
    ASSERT_TRUE(LwPol::ReadPolTag(back, host, Pol(3), 0, 0, kPolTagNKNT, kPolChainNKNT));
    int degree = 0;
    ASSERT_TRUE(back.ChunkReadInt(degree));
    EXPECT_EQ(degree, 3);
    for (double k : knots) {
        double v = 0;
        ASSERT_TRUE(back.ChunkReadDouble(v));
        EXPECT_EQ(v, k);
    }
}

namespace {

// The polygon-type access a custom polygon's callback receives, over a mesh.
const char* AccessTag(void* data, st_GCorePolygon* pol, uint32_t id) {
    const std::string* t = static_cast<FakeMeshEdit*>(data)->Tag(pol, id);
    return t ? t->c_str() : nullptr;
}

}  // namespace

TEST(LwPolTag, ThroughTheHostRecords) {
    FakeMeshEdit mesh;
    st_GCoreVertex* a = mesh.AddPnt(0, 0, 0);
    st_GCoreVertex* b = mesh.AddPnt(1, 0, 0);
    st_GCorePolygon* pol = mesh.AddPol(HOST_ID_CUR2, {a, b});
    const std::string text = Text(600, 3);
    ASSERT_TRUE(LwPol::WritePolTag(mesh.Op(), pol, kPolTagNKNT, kPolChainNKNT, LWChunkString(text.c_str())));
    EXPECT_EQ(mesh.Tag(pol, kPolTagNKNT), nullptr);
    ASSERT_NE(mesh.Tag(pol, Chunk(kPolChainNKNT, 2)), nullptr);
    EXPECT_EQ(mesh.Tag(pol, Chunk(kPolChainNKNT, 2))->size(), 90u);

    MeshEditOpLwPol edit(mesh.Op());
    LWChunkString back;
    ASSERT_TRUE(LwPol::ReadPolTag(back, edit, pol, 0, 0, kPolTagNKNT, kPolChainNKNT));
    EXPECT_EQ(back.GetString(), text);

    HostPolyTypeAccess access{};
    access.data = &mesh;
    access.polTag = AccessTag;
    TypeAccessLWPol type(&access);
    LWChunkString viaType;
    ASSERT_TRUE(LwPol::ReadPolTag(viaType, type, pol, 0, 0, kPolTagNKNT, kPolChainNKNT));
    EXPECT_EQ(viaType.GetString(), text);

    // Records without the tag functions, or without a state, give nothing.
    st_MeshEditOp bare{};
    MeshEditOpLwPol none(&bare);
    EXPECT_EQ(none.GetPolTag(pol, kPolTagNKNT), nullptr);
    none.SetPolTag(pol, kPolTagCHCK, "D");
    st_MeshEditOp noState = *mesh.Op();
    noState.state = nullptr;
    MeshEditOpLwPol closed(&noState);
    EXPECT_EQ(closed.GetPolTag(pol, Chunk(kPolChainNKNT, 0)), nullptr);
    HostPolyTypeAccess noTag{};
    TypeAccessLWPol noType(&noTag);
    EXPECT_EQ(noType.GetPolTag(pol, kPolTagNKNT), nullptr);
    EXPECT_EQ(mesh.Tag(pol, kPolTagCHCK), nullptr);
}

}  // namespace LwPolTagTest
