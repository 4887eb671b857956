/*
 * Keeps polygons in memory and answers the host's polygon-type callbacks from them. Positions sit
 * in one growing array shared by the polygons, each of which holds indices into it and a map of
 * tag texts. A polygon handle is the address of its record, and the callbacks get the owning
 * object back through their data pointer. The curve, flat and grid builders add the points first,
 * then write the matching number texts as tags on the new handle. A separate recorder turns move
 * and line callbacks into polylines.
 */
#include "host/mesh/tests/FakeTypeAccess.h"

#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPol.h"

namespace fake_type_access {

struct FakeTypeAccess::Pol {
    std::vector<int> pnts;  // indices into m_pnts
    // A map's nodes stay put, so the text pointer Tag hands out survives other ids being added; it
    // ends when its own id is rewritten or erased.
    std::map<uint32_t, std::string> tags;
};

// Gives n + p + 1 knots when n > p: p + 1 zeros, the inner knots, p + 1 ones. For n = 5 and p = 2,
// inner is 2 and the result is 0 0 0 1/3 2/3 1 1 1; for n = 4 and p = 3 there are no inner knots.
std::vector<double> ClampedKnots(int n, int p) {
    std::vector<double> k;
    const int inner = n - p - 1;
    for (int i = 0; i <= p; ++i)
        k.push_back(0.0);
    for (int i = 1; i <= inner; ++i)
        k.push_back(double(i) / double(inner + 1));
    for (int i = 0; i <= p; ++i)
        k.push_back(1.0);
    return k;
}

FakeTypeAccess::FakeTypeAccess() {
    // The callbacks cast this pointer back to the object, so the table is good only while the
    // object stays at this address.
    m_access.data = this;
    m_access.pntCount = CountFn;
    m_access.pntAt = AtFn;
    m_access.pntPos = PosFn;
    m_access.polTag = TagFn;
}

// Defaulted here, where Pol is complete, because the owning pointers to it need its full type to
// delete it.
FakeTypeAccess::~FakeTypeAccess() = default;

// Looks the handle up without dereferencing it, so an unknown one gives null. Tag, CountFn and
// AtFn allow for that; the editing methods need a handle made by AddPolygon on this object.
FakeTypeAccess::Pol* FakeTypeAccess::Find(st_GCorePolygon* pol) const {
    auto it = m_index.find(pol);
    return it == m_index.end() ? nullptr : it->second;
}

st_GCorePolygon* FakeTypeAccess::AddPolygon(const std::vector<Vec3<double>>& pnts) {
    auto p = std::make_unique<Pol>();
    for (const auto& v : pnts) {
        // The index is taken before the push, so it is the slot the next line fills.
        p->pnts.push_back(int(m_pnts.size()));
        m_pnts.push_back(v);
    }
    // Indexed before the move below, which leaves p null. The record itself does not move when
    // m_pols grows, so the handle stays valid.
    m_index[p.get()] = p.get();
    m_pols.push_back(std::move(p));
    return reinterpret_cast<st_GCorePolygon*>(m_pols.back().get());
}

void FakeTypeAccess::MovePoint(st_GCorePolygon* pol, int i, const Vec3<double>& pos) {
    m_pnts[size_t(Find(pol)->pnts[size_t(i)])] = pos;
}

void FakeTypeAccess::DropPoints(st_GCorePolygon* pol, int n) {
    Pol* p = Find(pol);
    // Only the polygon's indices go; the positions stay in m_pnts, so point numbers held by other
    // polygons keep their meaning. n must not exceed the point count.
    p->pnts.resize(p->pnts.size() - size_t(n));
}

int FakeTypeAccess::PointCount(st_GCorePolygon* pol) const {
    return int(Find(pol)->pnts.size());
}

// Null removes the tag, so a later read gives null rather than a text.
void FakeTypeAccess::SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) {
    Pol* p = Find(pol);
    if (text)
        p->tags[id] = text;
    else
        p->tags.erase(id);
}

const char* FakeTypeAccess::Tag(st_GCorePolygon* pol, uint32_t id) const {
    const Pol* p = Find(pol);
    if (!p)
        return nullptr;
    auto it = p->tags.find(id);
    return it == p->tags.end() ? nullptr : it->second.c_str();
}

void FakeTypeAccess::SetLongTag(st_GCorePolygon* pol, uint32_t id, const std::string& text) {
    LwPol::WritePolTag(*this, pol, id, PolTagChain(id), DynamicString<char>(text.c_str()));
}

void FakeTypeAccess::SetCheck(st_GCorePolygon* pol, int value) {
    LWChunkString t;
    t.ChunkWriteInt(uint32_t(value));
    SetPolTag(pol, kPolTagCHCK, t.GetString());
}

namespace {

// A std::string must not be built from a null pointer, so a text that gives null becomes an empty
// string.
std::string Text(const LWChunkString& t) {
    return t.GetString() ? std::string(t.GetString()) : std::string();
}

// Appends one segment's three texts.
void WriteSeg(LWChunkString& nurb, LWChunkString& knt, LWChunkString& wgt, const SegDesc& s) {
    (void)nurb;
    knt.ChunkWriteInt(uint32_t(s.degree));
    // Without knots of its own a segment gets clamped ones, so four points of degree 3 write 3 0 0
    // 0 0 1 1 1 1. Weights, when given, must cover each point.
    const std::vector<double> k = s.knots.empty() ? ClampedKnots(int(s.pnts.size()), s.degree) : s.knots;
    for (double v : k)
        knt.ChunkWriteDouble(v);
    for (size_t j = 0; j < s.pnts.size(); ++j)
        wgt.ChunkWriteDouble(s.weights.empty() ? 1.0 : s.weights[j]);
}

}  // namespace

void FakeTypeAccess::TagCurve(st_GCorePolygon* pol, const std::vector<SegDesc>& segs) {
    LWChunkString nurb, knt, wgt;
    // The count text is the number of segments, then the points of each: segments of 4 and 3
    // points give 2 4 3.
    nurb.ChunkWriteInt(uint32_t(segs.size()));
    for (const auto& s : segs) {
        nurb.ChunkWriteInt(uint32_t(s.pnts.size()));
        WriteSeg(nurb, knt, wgt, s);
    }
    SetLongTag(pol, kPolTagNURB, Text(nurb));
    SetLongTag(pol, kPolTagNKNT, Text(knt));
    SetLongTag(pol, kPolTagNWGT, Text(wgt));
}

// Points are joined end to end without merging, so a joint between two segments becomes two points
// at one position.
st_GCorePolygon* FakeTypeAccess::AddCurve(const std::vector<SegDesc>& segs) {
    std::vector<Vec3<double>> pts;
    for (const auto& s : segs)
        pts.insert(pts.end(), s.pnts.begin(), s.pnts.end());
    st_GCorePolygon* pol = AddPolygon(pts);
    TagCurve(pol, segs);
    return pol;
}

st_GCorePolygon* FakeTypeAccess::AddFlat(const std::vector<std::vector<SegDesc>>& loops, bool check) {
    std::vector<Vec3<double>> pts;
    LWChunkString nurb, knt, wgt;
    // A flat surface starts with 1 where a grid starts with 0. Then come the loop count and, per
    // loop, its segment count and their point counts: one loop of two 2-point segments gives 1 1 2
    // 2 2.
    nurb.ChunkWriteInt(1);
    nurb.ChunkWriteInt(uint32_t(loops.size()));
    for (const auto& loop : loops) {
        nurb.ChunkWriteInt(uint32_t(loop.size()));
        for (const auto& s : loop) {
            nurb.ChunkWriteInt(uint32_t(s.pnts.size()));
            WriteSeg(nurb, knt, wgt, s);
            pts.insert(pts.end(), s.pnts.begin(), s.pnts.end());
        }
    }
    st_GCorePolygon* pol = AddPolygon(pts);
    SetLongTag(pol, kPolTagNURB, Text(nurb));
    SetLongTag(pol, kPolTagNKNT, Text(knt));
    SetLongTag(pol, kPolTagNWGT, Text(wgt));
    if (check)
        SetCheck(pol, int(pts.size()));
    return pol;
}

st_GCorePolygon* FakeTypeAccess::AddGrid(int nu, int nv, const std::vector<Vec3<double>>& pnts, int pu,
                                         int pv, const std::vector<double>& ku, const std::vector<double>& kv,
                                         const std::vector<double>& w, bool check) {
    st_GCorePolygon* pol = AddPolygon(pnts);
    LWChunkString nurb, wgt;
    // The layout is 0, nu, nv, so a 2 x 3 grid writes 0 2 3 and needs six points and, if given,
    // six weights.
    nurb.ChunkWriteInt(0);
    nurb.ChunkWriteInt(uint32_t(nu));
    nurb.ChunkWriteInt(uint32_t(nv));
    for (int i = 0; i < nu * nv; ++i)
        wgt.ChunkWriteDouble(w.empty() ? 1.0 : w[size_t(i)]);
    SetLongTag(pol, kPolTagNURB, Text(nurb));
    SetLongTag(pol, kPolTagNWGT, Text(wgt));
    SetGridKnots(pol, pu, pv, ku, kv);
    if (check)
        SetCheck(pol, int(pnts.size()));
    return pol;
}

void FakeTypeAccess::SetGridKnots(st_GCorePolygon* pol, int pu, int pv, const std::vector<double>& ku,
                                  const std::vector<double>& kv) {
    // Both directions share one text: degree and knots of u, then degree and knots of v.
    LWChunkString knt;
    knt.ChunkWriteInt(uint32_t(pu));
    for (double v : ku)
        knt.ChunkWriteDouble(v);
    knt.ChunkWriteInt(uint32_t(pv));
    for (double v : kv)
        knt.ChunkWriteDouble(v);
    SetLongTag(pol, kPolTagNKNT, Text(knt));
}

int FakeTypeAccess::CountFn(void* data, st_GCorePolygon* pol) {
    const Pol* p = static_cast<FakeTypeAccess*>(data)->Find(pol);
    return p ? int(p->pnts.size()) : 0;
}

st_GCoreVertex* FakeTypeAccess::AtFn(void* data, st_GCorePolygon* pol, int i) {
    const Pol* p = static_cast<FakeTypeAccess*>(data)->Find(pol);
    if (!p || i < 0 || size_t(i) >= p->pnts.size())
        return nullptr;
    // Handles are the point number plus one, never null.
    return reinterpret_cast<st_GCoreVertex*>(uintptr_t(p->pnts[size_t(i)]) + 1);
}

void FakeTypeAccess::PosFn(void* data, st_GCoreVertex* v, float pos[3]) {
    const auto* self = static_cast<FakeTypeAccess*>(data);
    // Undoes the plus one of AtFn. The handle is not checked, so it must come from there;
    // positions narrow to float on the way out.
    const size_t k = size_t(reinterpret_cast<uintptr_t>(v) - 1);
    const Vec3<double>& p = self->m_pnts[k];
    pos[0] = float(p.x);
    pos[1] = float(p.y);
    pos[2] = float(p.z);
}

const char* FakeTypeAccess::TagFn(void* data, st_GCorePolygon* pol, uint32_t id) {
    auto* self = static_cast<FakeTypeAccess*>(data);
    // Counts reads that find no tag too; direct calls of Tag are not counted.
    ++self->tagReads;
    return self->Tag(pol, id);
}

WireRecorder::WireRecorder() {
    m_draw.data = this;
    m_draw.moveTo = MoveFn;
    m_draw.lineTo = LineFn;
}

void WireRecorder::MoveFn(void* data, const double pos[3], int /*style*/) {
    static_cast<WireRecorder*>(data)->lines.push_back({Vec3<double>(pos[0], pos[1], pos[2])});
}

void WireRecorder::LineFn(void* data, const double pos[3], int /*type*/) {
    auto* self = static_cast<WireRecorder*>(data);
    // A line without a move before it opens a polyline, since back() needs one to exist.
    if (self->lines.empty())
        self->lines.emplace_back();
    self->lines.back().push_back(Vec3<double>(pos[0], pos[1], pos[2]));
}

}  // namespace fake_type_access
