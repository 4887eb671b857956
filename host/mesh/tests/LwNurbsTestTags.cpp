/*
 * Turns plain lists of knots, weights and points into tag strings and puts them on polygons of a
 * FakeMeshEdit. CurveTexts, FlatTexts and GridTexts each fill a TagTexts, and AddTagPol makes the
 * polygon from its points and writes its tags. The strings carry no field names, so the order of
 * the ChunkWrite calls is the layout.
 */
#include "host/mesh/tests/LwNurbsTestTags.h"

#include <algorithm>

#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPol.h"
#include "host/mesh/LwPolRead.h"

namespace {

class FakeTagWrite : public LwPolWrite {
public:
    explicit FakeTagWrite(FakeMeshEdit& m) : mesh(m) {}
    void SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) override {
        mesh.SetTag(pol, id, text);
    }

private:
    // Held by reference: the mesh must outlive the writer.
    FakeMeshEdit& mesh;
};

std::string Text(const LWChunkString& s) {
    return s.GetString();
}

// Appends to strings that all segments share, giving degree, knots, degree, knots and so on. Call
// it in the order in which the point counts go into nurb. A point shared by two segments is added
// once for each.
void PutSegTexts(LWChunkString& nknt, LWChunkString& nwgt, TagTexts& out, const TagSeg& s) {
    nknt.ChunkWriteInt(uint32_t(s.degree));
    for (double k : s.knots)
        nknt.ChunkWriteDouble(k);
    // Runs over the points, not the weights: 4 points with weights {1, 0.5} store 1, 0.5, 1, 1,
    // and surplus weights are dropped.
    for (size_t j = 0; j < s.pnts.size(); ++j)
        nwgt.ChunkWriteDouble(j < s.weights.size() ? s.weights[j] : 1.0);
    out.pnts.insert(out.pnts.end(), s.pnts.begin(), s.pnts.end());
}

}  // namespace

std::string IntsText(const std::vector<uint32_t>& v) {
    LWChunkString s;
    for (uint32_t x : v)
        s.ChunkWriteInt(x);
    return Text(s);
}

std::string DoublesText(const std::vector<double>& v) {
    LWChunkString s;
    for (double x : v)
        s.ChunkWriteDouble(x);
    return Text(s);
}

// Segments of 4 and 3 points give nurb 2, 4, 3. chck stays empty, so AddTagPol sets no "CHCK".
TagTexts CurveTexts(const std::vector<TagSeg>& segs) {
    TagTexts t;
    LWChunkString nurb, nknt, nwgt;
    nurb.ChunkWriteInt(uint32_t(segs.size()));
    for (const TagSeg& s : segs) {
        nurb.ChunkWriteInt(uint32_t(s.pnts.size()));
        PutSegTexts(nknt, nwgt, t, s);
    }
    t.nurb = Text(nurb);
    t.nknt = Text(nknt);
    t.nwgt = Text(nwgt);
    return t;
}

TagTexts FlatTexts(const std::vector<std::vector<TagSeg>>& loops) {
    TagTexts t;
    LWChunkString nurb, nknt, nwgt, chck;
    // The leading 1 tells a flat surface from a grid, which starts with 0. A loop of segments with
    // 4 and 2 points plus a loop of one with 5 gives 1, 2, 2, 4, 2, 1, 5.
    nurb.ChunkWriteInt(1);
    nurb.ChunkWriteInt(uint32_t(loops.size()));
    for (const auto& loop : loops) {
        nurb.ChunkWriteInt(uint32_t(loop.size()));
        for (const TagSeg& s : loop) {
            nurb.ChunkWriteInt(uint32_t(s.pnts.size()));
            PutSegTexts(nknt, nwgt, t, s);
        }
    }
    // Only after the loops, since PutSegTexts fills t.pnts.
    chck.ChunkWriteInt(uint32_t(t.pnts.size()));
    t.nurb = Text(nurb);
    t.nknt = Text(nknt);
    t.nwgt = Text(nwgt);
    t.chck = Text(chck);
    return t;
}

TagTexts GridTexts(const TagGrid& g) {
    TagTexts t;
    LWChunkString nurb, nknt, nwgt, chck;
    nurb.ChunkWriteInt(0);
    nurb.ChunkWriteInt(uint32_t(g.nu));
    nurb.ChunkWriteInt(uint32_t(g.nv));
    nknt.ChunkWriteInt(uint32_t(g.pu));
    for (double k : g.ku)
        nknt.ChunkWriteDouble(k);
    nknt.ChunkWriteInt(uint32_t(g.pv));
    for (double k : g.kv)
        nknt.ChunkWriteDouble(k);
    for (size_t j = 0; j < g.pnts.size(); ++j)
        nwgt.ChunkWriteDouble(j < g.weights.size() ? g.weights[j] : 1.0);
    // Counts the points given, not nu * nv; nothing here compares the two.
    chck.ChunkWriteInt(uint32_t(g.pnts.size()));
    t.pnts = g.pnts;
    t.nurb = Text(nurb);
    t.nknt = Text(nknt);
    t.nwgt = Text(nwgt);
    t.chck = Text(chck);
    return t;
}

st_GCorePolygon* AddTagPol(FakeMeshEdit& m, uint32_t type, const TagTexts& t, int layer) {
    st_GCorePolygon* pol = m.AddPol(type, t.pnts, nullptr, layer);
    FakeTagWrite w(m);
    const struct {
        const std::string& text;
        uint32_t id, chain;
    } tags[3] = {{t.nurb, HOST_ID_NURB, HOST_ID_QN},
                 {t.nknt, HOST_ID_NKNT, HOST_ID_QK},
                 {t.nwgt, HOST_ID_NWGT, HOST_ID_QW}};
    for (const auto& tag : tags) {
        DynamicString<char> s(tag.text.c_str());
        LwPol::WritePolTag(w, pol, tag.id, tag.chain, s);
    }
    if (!t.chck.empty())
        m.SetTag(pol, HOST_ID_CHCK, t.chck.c_str());
    return pol;
}

st_GCorePolygon* AddCur2(FakeMeshEdit& m, const std::vector<TagSeg>& segs, int layer) {
    return AddTagPol(m, HOST_ID_CUR2, CurveTexts(segs), layer);
}

st_GCorePolygon* AddFlat(FakeMeshEdit& m, const std::vector<std::vector<TagSeg>>& loops, int layer) {
    return AddTagPol(m, HOST_ID_QSUR, FlatTexts(loops), layer);
}

st_GCorePolygon* AddGrid(FakeMeshEdit& m, const TagGrid& g, int layer) {
    return AddTagPol(m, HOST_ID_QSUR, GridTexts(g), layer);
}

// Needs n >= p + 1 to yield n + p + 1 knots: n = 6, p = 3 gives 4 zeros, 2 inner knots and 4 ones.
std::vector<double> RandomClampedKnots(std::mt19937& rng, int n, int p) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> k(size_t(p + 1), 0.0);
    std::vector<double> inner;
    for (int j = 0; j < n - p - 1; ++j)
        inner.push_back(u(rng));
    // The draws come unordered, but knots must not decrease.
    std::sort(inner.begin(), inner.end());
    k.insert(k.end(), inner.begin(), inner.end());
    k.insert(k.end(), size_t(p + 1), 1.0);
    return k;
}
