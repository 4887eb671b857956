// The host element set: UV maps, materials, dimension queries and host
// spline curves.

#include <cmath>

#include "geometry/polys/Polys.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/LwElementsSurface.h"

// Turns host data into UV maps and materials, and answers geometric queries about dimension and
// curve polygons. ReadUv and ReadMat need readPnts, readPols and the edit state of an earlier
// read: a set point finds its host vertex through srcIndex, a polygon through elem. For each UV
// map the point values are stored first, then corners with a value of their own get a separate
// entry, and the rest share the point's. The dimension and curve methods work on elements and
// points by index. CalculateLWCurvePoints pads the corners at both ends and has
// CalculateLWCurvePnt evaluate each span.
void LwElements::ReadUv(Polys& set) const {
    // Cleared ahead of the checks, so a read that cannot reach the host leaves no maps of an
    // earlier one.
    set.uvMaps.Reset();
    if (set.pols.Count() == 0 || !edit || !edit->state || !edit->pointVSelect || !edit->pointVGet)
        return;
    const auto* objs = static_cast<const HostSceneObjects*>(HostGlobal(HOST_SVC_SCENE_OBJECTS));
    if (!objs || !objs->numVMaps || !objs->vmapName)
        return;
    const int nMaps = objs->numVMaps(HOST_ID_TXUV);
    const int nPnt = set.pnts.Count();
    const int nPol = set.pols.Count();
    DynamicArray<int> pntUv;
    pntUv.ReAlloc(nPnt);
    auto hostPntOf = [&](int p) -> st_GCoreVertex* {
        if (p < 0 || p >= nPnt)
            return nullptr;
        const int src = set.pnts[p].srcIndex;
        return src >= 0 && src < readPnts.Count() ? readPnts[src] : nullptr;
    };
    for (int m = 0; m < nMaps; ++m) {
        const char* name = objs->vmapName(HOST_ID_TXUV, m);
        if (!name || !*name)
            continue;
        // pointVGet and pointVPGet take no map argument, so they read whichever map was selected
        // last; this must come before both.
        edit->pointVSelect(edit->state, nullptr, HOST_ID_TXUV, name);
        auto* map = new Polys::Map(name);
        float v[HOST_VMAP_MAX_DIM] = {0, 0, 0, 0};
        for (int p = 0; p < nPnt; ++p) {
            pntUv[p] = -1;
            st_GCoreVertex* h = hostPntOf(p);
            if (h && edit->pointVGet(edit->state, h, v)) {
                map->uvs.Add(Vec2<double>(v[0], v[1]), nPnt);
                pntUv[p] = map->uvs.Count() - 1;
            }
        }
        map->pols.ReAllocMem(nPol);
        for (int f = 0; f < nPol; ++f) {
            auto* list = new DynamicArray<int>;
            // Added before the null test, so that list f stays beside polygon f even when that
            // slot is empty; WriteUv looks lists up by the same index.
            map->pols.Add(list, nPol);
            const Pol* pol = set.pols[f];
            if (!pol)
                continue;
            st_GCorePolygon* hostPol = pol->elem >= 0 && pol->elem < readPols.Count() && edit->pointVPGet
                                           ? readPols[pol->elem]
                                           : nullptr;
            list->ReAlloc(pol->Count());
            for (int c = 0; c < pol->Count(); ++c) {
                const int p = pol->corners[c];
                st_GCoreVertex* h = hostPntOf(p);
                // A corner with its own value is on a UV seam. If point 5 has entry 2 and this
                // corner differs, the corner gets a new entry, while other corners at point 5 keep
                // 2.
                if (hostPol && h && edit->pointVPGet(edit->state, h, hostPol, v)) {
                    map->uvs.Add(Vec2<double>(v[0], v[1]), nPnt);
                    (*list)[c] = map->uvs.Count() - 1;
                } else {
                    (*list)[c] = p >= 0 && p < nPnt ? pntUv[p] : -1;
                }
            }
        }
        if (map->uvs.Count() > 0)
            set.uvMaps.Add(map, nMaps);
        else
            delete map;
    }
}

// Gives each read polygon an index into materials, or -1 when the host gives no information for
// it. Both output arrays are as long as readPols; second is filled with -1 here.
void LwElements::ReadMat(DynamicArray<int>& mat, DynamicArray<int>& second) {
    materials.Reset();
    mat.ReAlloc(0);
    second.ReAlloc(0);
    if (!edit || !edit->state || !edit->polyInfo)
        return;
    const int n = readPols.Count();
    mat.ReAlloc(n);
    second.ReAlloc(n);
    // The host gives one text per surface: the address names it.
    DynamicArray<const char*> seen;
    HostPolyInfo qi{};
    for (int e = 0; e < n; ++e) {
        mat[e] = -1;
        second[e] = -1;
        if (!edit->polyInfo(edit->state, readPols[e], &qi))
            continue;
        int m = -1;
        for (int j = 0; j < seen.Count() && m < 0; ++j)
            if (seen[j] == qi.surface)
                m = j;
        if (m < 0) {
            // A surface without a colour is a new material's grey; no
            // such surface, black.
            V3 rgb = lwsurface::Exists(qi.surface) ? V3(0.7, 0.7, 0.7) : V3(0, 0, 0);
            // A failed lookup leaves rgb alone, so the default chosen above survives.
            lwsurface::BaseColor(qi.surface, rgb);
            auto* b = new BMaterial;
            b->Ini(qi.surface ? qi.surface : "");
            b->m_color = rgb;
            // materials and seen grow together, which is why a position in seen also serves as the
            // material index. Polygons with a null surface share one entry with an empty name.
            materials.Add(b, 16);
            seen.Add(qi.surface, 16);
            m = seen.Count() - 1;
        }
        mat[e] = m;
    }
}

// Looks for a dimension polygon that carries the tag and has all its points among those of the
// listed polygons. Candidates come from the users of the first polygon's first corner. With listed
// points 0 to 3, a dimension from 0 to 2 counts and one from 0 to 7 does not.
bool LwElements::isDimensionAssignedOnPolygons(const DynamicArray<int>& pols, st_MeshEditOp* op,
                                               uint32_t tag) const {
    if (pols.Count() == 0 || !op || !op->state || !op->polyTag)
        return false;
    const int first = pols[0];
    if (ElemPntCount(first) < 1)
        return false;
    const RunSpan<const int> users = pntUsers[elements[first][0]];
    if (users.IsEmpty())
        return false;
    // Points the listed polygons stand on.
    DynamicArray<bool> used;
    used.ReAlloc(points.Count());
    for (int i = 0; i < used.Count(); ++i)
        used[i] = false;
    for (int j = 0; j < pols.Count(); ++j)
        for (int c = 0; c < ElemPntCount(pols[j]); ++c)
            if (const int p = elements[pols[j]][c]; p >= 0 && p < used.Count())
                used[p] = true;
    for (const int e : users) {
        if (TypeOf(e) != HOST_ID_QDIM || !op->polyTag(op->state, readPols[e], tag))
            continue;
        bool inside = true;
        for (int c = 0; c < ElemPntCount(e) && inside; ++c) {
            const int p = elements[e][c];
            inside = p >= 0 && p < used.Count() && used[p];
        }
        if (inside)
            return true;
    }
    return false;
}

// Adds up the lengths of the selected two-point dimensions; one from (0,0,0) to (3,4,0) adds 5.
// Those with a point index out of range are left out.
double LwElements::CalculateTotalDistance() const {
    double sum = 0;
    for (int e = 0; e < ElemCount(); ++e) {
        if (TypeOf(e) != HOST_ID_QDIM || ElemPntCount(e) != 2 || !IsElemSel(e))
            continue;
        const RunSpan<const int> c = elements[e];
        if (c[0] < 0 || c[1] < 0 || c[0] >= points.Count() || c[1] >= points.Count())
            continue;
        const V3 d = points[c[1]] - points[c[0]];
        sum += std::sqrt(d.Dot(d));
    }
    return sum;
}

// Appends to out without clearing it, and appends nothing if a corner index is bad. Three or more
// corners give (n - 1) * m + 1 points, so 4 corners with m = 3 give 10; two corners give just the
// two ends, whatever m is.
void LwElements::CalculateLWCurvePoints(VectorArray<V3, double>& out, int e, int m) const {
    const int n = ElemPntCount(e);
    if (n < 2)
        return;
    const RunSpan<const int> c = elements[e];
    for (int k = 0; k < n; ++k)
        if (c[k] < 0 || c[k] >= points.Count())
            return;
    auto P = [&](int k) { return points[c[k]]; };
    if (n == 2) {
        out.Add(P(0), 2);
        out.Add(P(1), 2);
        return;
    }
    if (m < 1)
        m = 1;
    // The corners with a mirrored point before the first and after the last.
    DynamicArray<V3> E;
    E.ReAlloc(n + 2);
    // Continues the corners with a constant second difference: 0, 1, 4 are preceded by 1, as
    // squares would be. It needs a third corner, hence the separate return for two.
    E[0] = (P(0) - P(1)) * 3.0 + P(2);
    for (int k = 0; k < n; ++k)
        E[k + 1] = P(k);
    E[n + 1] = (P(n - 1) - P(n - 2)) * 3.0 + P(n - 3);
    const int total = (n - 1) * m + 1;
    out.ReAllocMem(out.Count() + total);
    // Span j runs from E[j] to E[j + 1] and also reads E[j + 2], so the last span ends on the
    // padding point. Each span adds its start but not its end, which keeps joints from appearing
    // twice.
    for (int j = 1; j <= n - 1; ++j) {
        out.Add(E[j], total);
        for (int k = 1; k < m; ++k)
            out.Add(CalculateLWCurvePnt(E[j - 1], E[j], E[j + 1], E[j + 2], double(k) / m), total);
    }
    out.Add(E[n], total);
}

// Cubic Hermite span from b at t = 0 to c at t = 1; a and d only shape the tangents. Each tangent
// weights a chord by the length of the other one, so the shorter chord counts more: chords of 1
// and 3 along a line give (1 * 3 + 3 * 1) / 4 = 1.5.
LwElements::V3 LwElements::CalculateLWCurvePnt(const V3& a, const V3& b, const V3& c, const V3& d, double t) {
    auto len = [](const V3& v) { return std::sqrt(v.Dot(v)); };
    const double la = len(b - a), lb = len(c - b), lc = len(d - c);
    // Coincident neighbours give no chord weights: the tangent is then the
    // plain mean of the two chords.
    const V3 tb = la + lb > 0 ? ((b - a) * lb + (c - b) * la) / (la + lb) : ((b - a) + (c - b)) * 0.5;
    const V3 tc = lb + lc > 0 ? ((c - b) * lc + (d - c) * lb) / (lb + lc) : ((c - b) + (d - c)) * 0.5;
    const double t2 = t * t, t3 = t2 * t;
    // At t = 0.5 the weights are 0.5 for b and c, 0.125 for tb and -0.125 for tc.
    return b * (1 - 3 * t2 + 2 * t3) + c * (3 * t2 - 2 * t3) + tb * (t3 - 2 * t2 + t) + tc * (t3 - t2);
}
