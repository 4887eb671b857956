// Reading "CUR2" polygons: the curve rebuilt for drawing, and the hash of
// its weighted points read straight from the host for the mesh test.

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "host/mesh/LwPol.h"
#include "host/nurbs/NurbCurveType.h"
#include "host/nurbs/PolyTypeCommon.h"

// Rebuilds a curve from three tags read in step: segment and point counts, then degrees with
// knots, then one weight per point. Segments take consecutive polygon points through a counter
// that runs across all of them. IsValid walks the counts and weights the same way but only hashes
// the weighted points, so both walks must keep the same point order or an unchanged polygon would
// look changed. On false, cur may already hold earlier segments, and the caller must drop it.
template <class T>
bool ScanPolygonNCUR2(NurbsCurve<T>& cur, st_GCorePolygon* pol, const HostPolyTypeAccess* access) {
    const PolyTypePoints pts(access, pol);
    if (pts.Count() < 2)
        return false;
    TypeAccessLWPol read(access);
    LWChunkString nurb, knt, wgt;
    if (!PolyTypeReadTag(nurb, read, pol, kPolTagNURB) || !PolyTypeReadTag(knt, read, pol, kPolTagNKNT) ||
        !PolyTypeReadTag(wgt, read, pol, kPolTagNWGT))
        return false;
    int segs = 0;
    // Every segment holds at least two of the polygon's points.
    if (!nurb.ChunkReadInt(segs) || segs <= 0 || segs > pts.Count() / 2)
        return false;
    int next = 0;
    for (int s = 0; s < segs; ++s) {
        int n = 0, d = 0;
        if (!nurb.ChunkReadInt(n) || !knt.ChunkReadInt(d))
            return false;
        // As d is at least 1 and below n, this also rejects n under 2: two points allow only
        // degree 1, four allow up to 3. With 10 points and 6 taken, n = 5 fails.
        if (d < 1 || d > 3 || d >= n || n > pts.Count() - next)
            return false;
        BKnot<T> k;
        k.AllocEmpty(d, false, n);
        for (int j = 0; j < k.Count(); ++j) {
            float v = 0;
            if (!PolyTypeReadFloat(knt, v) || (j > 0 && T(v) < k[j - 1]))
                return false;
            k[j] = T(v);
        }
        ObjectArray<PntPw4<T>> cps;
        cps.ReAlloc(n);
        for (int j = 0; j < n; ++j, ++next) {
            float w = 0, pos[3];
            if (!PolyTypeReadFloat(wgt, w) || !pts.Pos(next, pos))
                return false;
            cps[j].pw = PolyTypeWeighted(pos, w);
            // The index is kept beside the weighted position, so the control point still names its
            // polygon point.
            cps[j].pnt = next;
        }
        cur.MoveSegBB(new NurbsSegment<T>(cps, k, -1, 0), segs);
    }
    // Polygon points left over after the last segment are ignored.
    return true;
}

template bool ScanPolygonNCUR2<float>(NurbsCurve<float>&, st_GCorePolygon*, const HostPolyTypeAccess*);

bool st_NurbCurveInstance2::IsValid(const NurbsCurvePolygonDesc& desc, const HostPolyTypeAccess* access,
                                    st_GCorePolygon* pol) {
    const PolyTypePoints pts(access, pol);
    if (pts.Count() < 2)
        return true;
    TypeAccessLWPol read(access);
    LWChunkString nurb, wgt;
    if (!PolyTypeReadTag(nurb, read, pol, kPolTagNURB) || !PolyTypeReadTag(wgt, read, pol, kPolTagNWGT))
        return false;
    int segs = 0;
    if (!nurb.ChunkReadInt(segs))
        return false;
    if (segs == 0)
        return true;
    // Starts from 0 as DrawMesh's checksum does; another seed would never match the stored hash.
    uint32_t hash = 0;
    int next = 0;
    for (int s = 0; s < segs; ++s) {
        int n = 0;
        if (!nurb.ChunkReadInt(n))
            return false;
        for (int j = 0; j < n; ++j, ++next) {
            float w = 0, pos[3];
            if (!PolyTypeReadFloat(wgt, w) || !pts.Pos(next, pos))
                return false;
            PolyTypeWeighted(pos, w).WangSumF32(hash);
        }
    }
    return hash == desc.checksum;
}
