// The host element set: curves, surfaces and shape instances rebuilt from
// what their polygons store in tags.

#include <cstdio>
#include <cstring>
#include <memory>

#include "data_structures/cell/EnumCells.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/LwNurbsReadText.h"
#include "host/mesh/LwPol.h"
#include "host/mesh/LwPolRead.h"

using lwnurbs_detail::ReadDegree;
using lwnurbs_detail::ReadKnots;
using lwnurbs_detail::TagRun;

namespace {

// Kind word of a flat surface in "NURB"; any other is a NURBS surface.

// The three model tags of one polygon, each with its continuation chunks,
// and a read position in each.
struct ModelTags {
    LWChunkString nurb, nknt, nwgt;
    // Kept here rather than in the TagRun, since N, K and W build a new run on each call and the
    // next read has to go on where the last one stopped.
    int pn = 0, pk = 0, pw = 0;

    // All three tags are required; the first that cannot be read ends the attempt.
    bool Read(st_MeshEditOp* edit, st_GCorePolygon* pol) {
        MeshEditOpLwPol read(edit);
        return LwPol::ReadPolTag(nurb, read, pol, 0, 0, kPolTagNURB, kPolChainNURB) &&
               LwPol::ReadPolTag(nknt, read, pol, 0, 0, kPolTagNKNT, kPolChainNKNT) &&
               LwPol::ReadPolTag(nwgt, read, pol, 0, 0, kPolTagNWGT, kPolChainNWGT);
    }
    TagRun N() { return TagRun{nurb, pn, nurb.Length()}; }
    TagRun K() { return TagRun{nknt, pk, nknt.Length()}; }
    TagRun W() { return TagRun{nwgt, pw, nwgt.Length()}; }
};

// One segment from the tags over the element's next corners (from pnt on);
// null on any value that cannot be read or too few corners left.
NurbsSegment<double>* ReadSeg(ModelTags& t, const LwElements& set, RunSpan<const int> corners, int& pnt,
                              Points<double>& table, DynamicArray<int>& map) {
    int n = 0, d = 0;
    // The control point count comes from nurb and the degree from nknt, where the knots follow it.
    // The count is checked against the corners left before anything is allocated.
    if (!t.N().Int(n) || n < 1 || n > corners.Count() - pnt || !t.K().Int(d))
        return nullptr;
    const int p = ReadDegree(d, n);
    if (p < 0)
        return nullptr;
    auto seg = std::make_unique<NurbsSegment<double>>();
    if (!ReadKnots(seg->knot, t.K(), n, p))
        return nullptr;
    seg->cp.ReAlloc(n);
    for (int j = 0; j < n; ++j) {
        double w = 0;
        // k is the point's index in table; the control point keeps it beside the position.
        const int k = set.AcquirePnt(table, corners[pnt + j], map);
        if (k < 0 || !t.W().Double(w))
            return nullptr;
        const Vec3<double>& v = table.Pos(k);
        seg->cp[j].AllocCpPnt(v, k);
        // Homogeneous form, with the position already multiplied by the weight: (2, 0, 0) with
        // weight 0.5 is stored as (1, 0, 0, 0.5).
        seg->cp[j].pw = Vec4<double>(v * w, w);
    }
    // Moves the caller's position past the corners used. Segments of 4 and 3 points take corners 0
    // to 3 and 4 to 6, sharing none.
    pnt += n;
    seg->RefreshClosed();
    seg->RefreshBox();
    // Ownership leaves the unique_ptr only here, so each earlier return frees the half-read
    // segment.
    return seg.release();
}

// A bounded plain text: at most LwElements::kMaxShpText printable
// characters, no folder separator or drive mark, not "." or "..". Null for
// anything else, which reads as a missing tag.
const char* PlainText(const char* s) {
    if (!s)
        return nullptr;
    const size_t n = std::strlen(s);
    if (n > size_t(LwElements::kMaxShpText) || std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0)
        return nullptr;
    for (size_t i = 0; i < n; ++i) {
        // Without the unsigned cast, bytes above 127 would be negative where char is signed, and
        // the test for control characters would refuse them.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            return nullptr;
    }
    return s;
}

// v brought into 0 .. n - 1.
int WrapInto(int v, int n) {
    // The C++ remainder takes the sign of v, so negatives need the shift: with n = 5, -1 becomes 4
    // and 7 becomes 2. n must be positive.
    const int r = v % n;
    return r < 0 ? r + n : r;
}

}  // namespace

// Rebuilds a curve from the model tags. The first number in nurb is the segment count, followed by
// the point count of each segment. One unreadable segment discards the whole curve.
Cur* LwElements::AcquireNCur2(Points<double>& table, int e, DynamicArray<int>& map) const {
    if (ElemPntCount(e) < 2 || e >= readPols.Count())
        return nullptr;
    ModelTags t;
    if (!t.Read(edit, readPols[e]))
        return nullptr;
    int s = 0;
    if (!t.N().Int(s) || s < 1 || s > ElemPntCount(e))
        return nullptr;
    const RunSpan<const int> corners = elements[e];
    // In the reader's blocks when the read set them (Curs::AllocCurs).
    std::unique_ptr<Cur> cur(Element<double>::MakeRead<Cur>(e_ElemType_Curve, table, SketchColor(e), e));
    // Shared by all segments, so each starts at the corner after the previous one's last.
    int pnt = 0;
    for (int k = 0; k < s; ++k) {
        NurbsSegment<double>* seg = ReadSeg(t, *this, corners, pnt, table, map);
        if (!seg)
            return nullptr;
        cur->MoveSegBB(seg, s);
    }
    cur->RefreshClosed();
    return cur.release();
}

// Builds a curve from the weight map instead of the model tags. Weights 1, 1, -1, 1, 1 give two
// segments, over corners 0 to 2 and 2 to 4, joined at the point with the negative weight.
Cur* LwElements::AcquireNCurlegacy(Points<double>& table, int e, DynamicArray<int>& map) const {
    const int n = ElemPntCount(e);
    if (n < 2 || !edit || !edit->state || !edit->pointVSelect || !edit->pointVGet)
        return nullptr;
    const RunSpan<const int> corners = elements[e];
    // Checked up front, because the loop below indexes readPnts with these corners directly.
    for (int c = 0; c < n; ++c)
        if (corners[c] < 0 || corners[c] >= readPnts.Count())
            return nullptr;
    edit->pointVSelect(edit->state, nullptr, HOST_ID_WGHT, "NURBS Weight");
    auto cur = std::make_unique<Cur>(table, SketchColor(e), e);
    DynamicArray<int> idx;
    DynamicArray<double> w;
    for (int c = 0; c < n; ++c) {
        float v[HOST_VMAP_MAX_DIM] = {1, 0, 0, 0};
        // A point without a weight in the map counts as 1.
        if (!edit->pointVGet(edit->state, readPnts[corners[c]], v))
            v[0] = 1;
        const int k = AcquirePnt(table, corners[c], map);
        if (k < 0)
            return nullptr;
        idx.Add(k, n);
        w.Add(v[0], n);
        // A negative weight ends a segment at this point; the next begins there.
        if ((v[0] < 0 || c == n - 1) && idx.Count() >= 2) {
            // The sign only marks a break, so it is dropped before the segment is built, and a
            // zero weight becomes 0.0001.
            for (int j = 0; j < w.Count(); ++j)
                w[j] = w[j] == 0 ? 0.0001 : (w[j] < 0 ? -w[j] : w[j]);
            cur->MoveSegBB(new NurbsSegment<double>(table, idx, &w, 3, false), n);
            idx.ReAlloc(0);
            w.ReAlloc(0);
            // The break point also opens the next segment. It is carried over with its signed
            // weight, which is made positive when that segment is built.
            if (c < n - 1) {
                idx.Add(k, n);
                w.Add(v[0], n);
            }
        }
    }
    if (cur->SegCount() == 0)
        return nullptr;
    cur->RefreshClosed();
    return cur.release();
}

// Rebuilds a flat or a NURBS surface from the model tags, or returns null if some value does not
// fit. Partly built surfaces are freed by their unique_ptr.
Surf* LwElements::AcquireSurf(Points<double>& table, int e, DynamicArray<int>& map) const {
    const int n = ElemPntCount(e);
    if (n < 2 || e >= readPols.Count())
        return nullptr;
    ModelTags t;
    if (!t.Read(edit, readPols[e]))
        return nullptr;
    // The tag holds a corner count. If the polygon now has a different one, the model text no
    // longer matches its corners and is not used; a polygon without this tag goes on.
    if (const char* chck = edit->polyTag ? edit->polyTag(edit->state, readPols[e], kPolTagCHCK) : nullptr) {
        LWChunkString c(chck);
        int count = 0;
        if (!c.ChunkReadInt(count) || count != n)
            return nullptr;
    }
    int kind = 0;
    if (!t.N().Int(kind))
        return nullptr;
    const RunSpan<const int> corners = elements[e];
    int pnt = 0;

    // After the kind comes the loop count, then for each loop its segment count and the point
    // count of each segment. With 8 corners, the numbers 2, 1, 4, 1, 4 mean two loops of one
    // four-point segment each.
    if (kind == kNurbKindFlat) {
        int loops = 0;
        if (!t.N().Int(loops) || loops < 1 || loops > n)
            return nullptr;
        auto sur = std::make_unique<FSurf>(table);
        sur->SetElemSketchMat(e, SketchColor(e), -1);
        for (int l = 0; l < loops; ++l) {
            NurbsCurve<double>* cur = sur->AddEmptyCurM(loops);
            int segs = 0;
            // Every segment uses at least one corner, so there cannot be more segments than
            // corners left.
            if (!t.N().Int(segs) || segs < 1 || segs > n - pnt)
                return nullptr;
            for (int k = 0; k < segs; ++k) {
                NurbsSegment<double>* seg = ReadSeg(t, *this, corners, pnt, table, map);
                if (!seg)
                    return nullptr;
                cur->MoveSegBB(seg, segs);
            }
            cur->RefreshClosed();
        }
        sur->RefreshBoxRecur();
        return sur.release();
    }

    int rows = 0, cols = 0;
    // The product is taken in 64 bits, since two large counts from the text could overflow an int
    // and pass the test. Corners beyond rows * cols are not read.
    if (!t.N().Int(rows) || !t.N().Int(cols) || rows < 1 || cols < 1 || int64_t(rows) * cols > n)
        return nullptr;
    auto sur = std::make_unique<NSurf>(table);
    sur->SetElemSketchMat(e, SketchColor(e), -1);
    NurbsSurface<double>& s = *sur->surf;
    int du = 0, dv = 0;
    if (!t.K().Int(du))
        return nullptr;
    const int pu = ReadDegree(du, rows);
    // nknt holds the u degree, the u knots, the v degree and the v knots. The tests run left to
    // right, so dv is read only once the u knots are behind the read position.
    if (pu < 0 || !ReadKnots(s.KnotUM(), t.K(), rows, pu) || !t.K().Int(dv))
        return nullptr;
    const int pv = ReadDegree(dv, cols);
    if (pv < 0 || !ReadKnots(s.KnotVM(), t.K(), cols, pv))
        return nullptr;
    auto& net = s.NetM();
    net.Alloc(rows, cols);
    for (int u = 0; u < rows; ++u)
        for (int v = 0; v < cols; ++v) {
            double w = 0;
            // Corners are stored row by row: with cols = 4, u = 1 and v = 2 use corner 6. The
            // weights are read in the same order, so the loops must not be swapped.
            const int k = AcquirePnt(table, corners[u * cols + v], map);
            if (k < 0 || !t.W().Double(w))
                return nullptr;
            const Vec3<double>& p = table.Pos(k);
            net[u][v].AllocCpPnt(p, k);
            net[u][v].pw = Vec4<double>(p * w, w);
        }
    s.RefreshClosed();
    s.RefreshBox();
    s.AllocIso(1);
    sur->RefreshBoxRecur();
    return sur.release();
}

// Builds the instance from separate tags, each optional: one that is missing or cannot be parsed
// falls back to a default instead of failing the call. The caller owns the result.
ShpInst* LwElements::acquireShpInst(int e) const {
    if (e < 0 || e >= readPols.Count() || !edit || !edit->state || !edit->polyTag)
        return nullptr;
    st_GCorePolygon* pol = readPols[e];
    auto tag = [&](uint32_t id) { return edit->polyTag(edit->state, pol, id); };
    // Parsed per call: the instance copies them, and no call shares them.
    double angles[4] = {0, 0, 0, 0};
    const char* scor = tag(HOST_ID_SCOR);
    // A text with fewer than four numbers may already have changed some angles, so this flag
    // decides whether the array is passed on at all.
    const bool hasAngles =
        scor && std::sscanf(scor, "%lf %lf %lf %lf", &angles[0], &angles[1], &angles[2], &angles[3]) == 4;
    int lib = kLibTypeNone;
    if (const char* slib = tag(HOST_ID_SLIB)) {
        int v = 0;
        // Any integer is brought into the range of known types, so the value cannot lie outside
        // it.
        if (std::sscanf(slib, "%d", &v) == 1)
            lib = WrapInto(v, kLibTypeCount);
    }
    const char* dir = PlainText(tag(HOST_ID_SDIR));
    const char* part = PlainText(tag(HOST_ID_PART));
    auto* inst = new ShpInst(points, elements[e], e, hasAngles ? angles : nullptr, lib, dir, part);
    if (const char* scot = tag(HOST_ID_SCOT)) {
        int type = 0;
        double value = 0;
        // Both numbers must parse; otherwise the instance keeps the values its constructor gave
        // it.
        if (std::sscanf(scot, "%d %lf", &type, &value) == 2) {
            inst->coll = WrapInto(type, ec_CollType::kCnt);
            inst->collScale = value;
        }
    }
    return inst;
}
