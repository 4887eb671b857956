// Reading "QSUR" polygons: the flat or grid surface rebuilt and
// tessellated, and the hash of its weighted points read straight from the
// host for the mesh test. Every count read is held against the polygon's
// points before anything is sized by it.

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/mesh/LwNurbsReadText.h"
#include "host/mesh/LwPol.h"
#include "host/nurbs/NurbSurfaceType.h"
#include "host/nurbs/PolyTypeCommon.h"

namespace {

// The three structure tags of a surface polygon and its points.
struct SurfTags {
    PolyTypePoints pts;
    TypeAccessLWPol read;
    LWChunkString nurb, knt, wgt;
    int next = 0;  // the next polygon point to take

    SurfTags(const HostPolyTypeAccess* access, st_GCorePolygon* pol) : pts(access, pol), read(access) {}

    int Left() const { return pts.Count() - next; }

    // The next point weighted by the next weight; false when either is
    // missing.
    bool NextPw(Vec4<float>& pw) {
        float w = 0, pos[3];
        if (!PolyTypeReadFloat(wgt, w) || !pts.Pos(next, pos))
            return false;
        pw = PolyTypeWeighted(pos, w);
        ++next;
        return true;
    }

    // Degree and knots of n points, in order and finite.
    bool Knots(BKnot<float>& k, int n) {
        int d = 0;
        if (!knt.ChunkReadInt(d))
            return false;
        const int p = lwnurbs_detail::ReadDegree(d, n);
        if (p < 0)
            return false;
        k.AllocEmpty(p, false, n);
        for (int j = 0; j < k.Count(); ++j) {
            float v = 0;
            if (!PolyTypeReadFloat(knt, v) || (j > 0 && v < k[j - 1]))
                return false;
            k[j] = v;
        }
        return true;
    }
};

// "CHCK", when present, must read as the point count.
bool CheckCount(LwPolRead& read, st_GCorePolygon* pol, int n, bool required) {
    LWChunkString chck;
    if (!PolyTypeReadTag(chck, read, pol, kPolTagCHCK))
        return !required;
    int c = 0;
    return chck.ChunkReadInt(c) && c == n;
}

// Flat kind: the loops into loops, their hash folded into checksum.
bool ReadFlat(SurfTags& t, Container<NurbsCurve<float>>& loops, uint32_t& checksum) {
    int L = 0;
    if (!t.nurb.ChunkReadInt(L) || L < 0 || L > t.Left())
        return false;
    for (int l = 0; l < L; ++l) {
        int segs = 0;
        if (!t.nurb.ChunkReadInt(segs) || segs < 1 || segs > t.Left())
            return false;
        auto* cur = new NurbsCurve<float>;
        loops.Add(cur, L);
        for (int s = 0; s < segs; ++s) {
            int m = 0;
            // Fewer points than the tags ask for: no surface at all.
            if (!t.nurb.ChunkReadInt(m) || m < 1 || m > t.Left())
                return false;
            BKnot<float> k;
            if (!t.Knots(k, m))
                return false;
            ObjectArray<PntPw4<float>> cps;
            cps.ReAlloc(m);
            for (int j = 0; j < m; ++j) {
                cps[j].pnt = t.next;
                if (!t.NextPw(cps[j].pw))
                    return false;
            }
            cur->MoveSegBB(new NurbsSegment<float>(cps, k, -1, 0), segs);
        }
        cur->WangSumF32_Pw(checksum);
    }
    return true;
}

// Grid kind: the net, u-major; false when nu x nv exceeds the polygon.
bool ReadGrid(SurfTags& t, NurbsSurface<float>& sur, int& nu, int& nv) {
    if (!t.nurb.ChunkReadInt(nu) || !t.nurb.ChunkReadInt(nv) || nu < 0 || nv < 0 ||
        int64_t(nu) * nv > int64_t(t.Left()))
        return false;
    if (nu == 0 || nv == 0)
        return true;
    if (!t.Knots(sur.KnotUM(), nu) || !t.Knots(sur.KnotVM(), nv))
        return false;
    auto& net = sur.NetM();
    net.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            net[u][v].pnt = t.next;
            if (!t.NextPw(net[u][v].pw))
                return false;
        }
    return true;
}

}  // namespace

void st_NurbSurfaceInstance::AllocMesh(NurbsFreeze<float>& tess, uint32_t& checksum,
                                       const HostPolyTypeAccess* access, st_GCorePolygon* pol) {
    tess.Reset();
    checksum = 0;
    SurfTags t(access, pol);
    if (!PolyTypeReadTag(t.nurb, t.read, pol, kPolTagNURB) ||
        !PolyTypeReadTag(t.knt, t.read, pol, kPolTagNKNT) ||
        !PolyTypeReadTag(t.wgt, t.read, pol, kPolTagNWGT))
        return;
    if (!CheckCount(t.read, pol, t.pts.Count(), false))
        return;
    int kind = 0;
    if (!t.nurb.ChunkReadInt(kind))
        return;
    const int steps = PolyTypeDisplaySteps();
    if (kind == 1) {
        Container<NurbsCurve<float>> loops;
        if (!ReadFlat(t, loops, checksum)) {
            tess.Reset();
            return;
        }
        if (loops.Count() > 0)
            tess.AllocFSurf(loops, steps, true, true);
        return;
    }
    NurbsSurface<float> sur;
    int nu = 0, nv = 0;
    if (!ReadGrid(t, sur, nu, nv)) {
        tess.Reset();
        return;
    }
    sur.WangSumF32(checksum);
    if (nu > 0 && nv > 0)
        tess.AllocNSurf(sur, steps, true, true);
}

bool st_NurbSurfaceInstance::IsValid(const NurbsSurfacePolygonDesc& desc, const HostPolyTypeAccess* access,
                                     st_GCorePolygon* pol) {
    SurfTags t(access, pol);
    if (!PolyTypeReadTag(t.nurb, t.read, pol, kPolTagNURB) ||
        !PolyTypeReadTag(t.wgt, t.read, pol, kPolTagNWGT) || !CheckCount(t.read, pol, t.pts.Count(), true))
        return false;
    int kind = 0;
    if (!t.nurb.ChunkReadInt(kind))
        return false;
    uint32_t hash = 0;
    Vec4<float> pw;
    if (kind == 1) {
        int L = 0;
        if (!t.nurb.ChunkReadInt(L))
            return false;
        for (int l = 0; l < L; ++l) {
            int segs = 0;
            if (!t.nurb.ChunkReadInt(segs))
                return false;
            for (int s = 0; s < segs; ++s) {
                int m = 0;
                if (!t.nurb.ChunkReadInt(m))
                    return false;
                for (int j = 0; j < m; ++j) {
                    if (!t.NextPw(pw))
                        return false;
                    pw.WangSumF32(hash);
                }
            }
        }
    } else {
        int nu = 0, nv = 0;
        if (!t.nurb.ChunkReadInt(nu) || !t.nurb.ChunkReadInt(nv))
            return false;
        if (nu > 0 && nv > 0) {
            if (int64_t(nu) * nv > int64_t(t.Left()))
                return false;
            for (int i = 0; i < nu * nv; ++i) {
                if (!t.NextPw(pw))
                    return false;
                pw.WangSumF32(hash);
            }
        }
    }
    return hash == desc.checksum;
}
