/*
 * Turns a curve polygon into polylines each time the host draws it. CurDisplay copies points and
 * weights into buffers shared by the calls, has BuildOldCurve split them into segments, and hands
 * each to DrawSegment. The pixel scale is stored before any drawing because it sets the sampling
 * step, and it stays for later calls whose view reports no usable one.
 */
#include "plugins/kemdo_cur/CurDraw.h"

#include <cmath>

#include "plugins/kemdo_cur/OldNurbs.h"

namespace {

float g_scale = 0.0f;
// Reused by every draw call, grown for larger polygons.
DynamicArray<st_VEC3F> g_pos;
DynamicArray<float> g_weights;

void Move(HostWireDraw* draw, const st_VEC3F& p) {
    const double q[3] = {p.x, p.y, p.z};
    if (draw->moveTo)
        draw->moveTo(draw->data, q, 0);
}

// The host's line-to carries one flag: the first of the two (0) this type
// passes.
void Line(HostWireDraw* draw, const st_VEC3F& p) {
    const double q[3] = {p.x, p.y, p.z};
    if (draw->lineTo)
        draw->lineTo(draw->data, q, 0);
}

st_VEC3F Unweighted(const st_VEC4F& c) {
    return {c.x, c.y, c.z};
}

void DrawSegment(HostWireDraw* draw, const NurbsSegment& s) {
    // Two-point segments hold plain positions, so they skip Point(), which would divide by the
    // weight.
    if (s.cv.Count() == 2) {
        Move(draw, Unweighted(s.cv[0]));
        Line(draw, Unweighted(s.cv[1]));
        return;
    }
    Move(draw, s.Point(0));
    const float h = OldCurveStep(s.box.HalfDiagonal(), g_scale);
    const float end = s.knots[s.knots.Count() - 1];
    // Stopping half a step early avoids a near-duplicate of the end point. With h 0.25 and end 1
    // this draws 0.25, 0.5 and 0.75, and the line below adds 1.
    for (int k = 1; float(k) * h < end - h / 2; ++k)
        Line(draw, s.Point(float(k) * h));
    Line(draw, s.Point(end));
}

}  // namespace

float CurKeptScale() {
    return g_scale;
}

void CurSetKeptScale(float s) {
    g_scale = s;
}

void CurDisplay(HostPolyTypeInstance, st_GCorePolygon* pol, HostWireDraw* draw,
                const HostPolyTypeAccess* access) {
    if (!pol || !draw || !access || !access->pntCount || !access->pntAt || !access->pntPos)
        return;
    if (draw->pxScale > 0 && std::isfinite(draw->pxScale))
        g_scale = static_cast<float>(draw->pxScale);
    const int n = access->pntCount(access->data, pol);
    if (n < 2 || !g_pos.Reserve(size_t(n)) || !g_weights.Reserve(size_t(n)))
        return;
    void* map = access->vmapLookup
                    ? access->vmapLookup(access->data, HOST_ID4('W', 'G', 'H', 'T'), "NURBS Weight")
                    : nullptr;
    for (int i = 0; i < n; ++i) {
        float f[3] = {0, 0, 0};
        float values[4] = {0, 0, 0, 0};
        st_GCoreVertex* v = access->pntAt(access->data, pol, i);
        if (v)
            access->pntPos(access->data, v, f);
        g_pos[size_t(i)] = {f[0], f[1], f[2]};
        // Negative values pass through unchanged, since BuildOldCurve reads the sign as a segment
        // break.
        const bool has = v && map && access->pntVMap && access->pntVMap(access->data, map, v, values);
        g_weights[size_t(i)] = has && values[0] != 0 ? values[0] : 1.0f;
    }
    NurbsCurve curve;
    if (!BuildOldCurve(&g_pos[0], &g_weights[0], n, curve))
        return;
    for (size_t i = 0; i < curve.segs.Count(); ++i)
        DrawSegment(draw, curve.segs[i]);
}
