/*
 * Answers what tools and panels ask about the host's surfaces, layers and UV map, and finds the
 * region under the cursor. Each query that needs the host's function tables looks them up afresh,
 * and a missing table gives a neutral answer such as null, 1 or "Default". Surface lists end in a
 * null entry, so loops walk until they meet it. Two values outlive a call: the chosen surface name
 * and the popup index.
 */
#include "host/adapters/LwHostQuery.h"

#include <cstring>

#include "foundation/PlaneGeom.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/LwSketchColor.h"

namespace {

// Length of a surface name that is compared.
constexpr size_t kSurfNameCmp = 1024;

const HostStateQuery* StateQuery() {
    return static_cast<const HostStateQuery*>(HostGlobal(HOST_SVC_STATE_QUERY));
}

const HostSurfaceFuncs* SurfaceFuncs() {
    return static_cast<const HostSurfaceFuncs*>(HostGlobal(HOST_SVC_SURFACE));
}

// The current object's surfaces as the host lists them; null when none.
HostSurfaceID* ObjectSurfaces(const HostSurfaceFuncs*& sf) {
    // sf is set before the checks, so it may be null when the answer is null; callers test the
    // list before they use sf.
    sf = SurfaceFuncs();
    const HostStateQuery* q = StateQuery();
    if (!sf || !sf->byObject || !q || !q->object)
        return nullptr;
    const char* obj = q->object();
    return obj ? sf->byObject(obj) : nullptr;
}

// Indices into a polygon of plain points.
struct Identity {
    int operator[](int i) const { return i; }
};

// Bounds the count to the four stored corners: 7 becomes 4 and -2 becomes 0, so loops over pnt and
// the local arrays of four stay inside.
int RegionCount(const st_HREGION& r) {
    return r.count < 0 ? 0 : (r.count > 4 ? 4 : r.count);
}

Vec3<double> Centroid(const st_HREGION& r) {
    const int n = RegionCount(r);
    Vec3<double> c;
    for (int i = 0; i < n; ++i)
        c += r.pnt[i];
    return n > 0 ? c / double(n) : c;
}

// The module-wide value of surface popups.
int s_surfIndex = 0;

}  // namespace

const char* get_active_surface_name() {
    const HostStateQuery* q = StateQuery();
    return q && q->surface ? q->surface() : nullptr;
}

namespace {

char s_chosenSurface[1024] = "";

}  // namespace

const char* chosen_surface_name() {
    return s_chosenSurface[0] ? s_chosenSurface : get_active_surface_name();
}

void set_chosen_surface_name(const char* name) {
    // For a longer name strncpy stops after 1023 characters without a terminator, so the last byte
    // is set separately.
    std::strncpy(s_chosenSurface, name ? name : "", sizeof s_chosenSurface - 1);
    s_chosenSurface[sizeof s_chosenSurface - 1] = 0;
}

const char* get_active_UVmap_name() {
    const HostStateQuery* q = StateQuery();
    return q && q->vmap ? q->vmap(HOST_VMAP_KIND_TEXTURE) : nullptr;
}

int get_surfcount(void* /*data*/) {
    const HostSurfaceFuncs* sf = nullptr;
    HostSurfaceID* list = ObjectSurfaces(sf);
    int n = 0;
    while (list && list[n])
        ++n;
    return n > 0 ? n : 1;
}

const char* get_surfname(void* /*data*/, int index) {
    const HostSurfaceFuncs* sf = nullptr;
    HostSurfaceID* list = ObjectSurfaces(sf);
    for (int i = 0; list && index >= 0 && list[i]; ++i)
        if (i == index) {
            const char* name = sf->name ? sf->name(list[i]) : nullptr;
            return name ? name : "Default";
        }
    return "Default";
}

// The result points at shared storage, so a later call changes what an earlier caller sees. Index
// 0 can mean the first surface or no match.
int* get_surfindex(const char* name) {
    s_surfIndex = 0;
    const HostSurfaceFuncs* sf = nullptr;
    HostSurfaceID* list = ObjectSurfaces(sf);
    for (int i = 0; name && list && list[i] && sf->name; ++i) {
        const char* s = sf->name(list[i]);
        if (s && std::strncmp(s, name, kSurfNameCmp) == 0) {
            s_surfIndex = i;
            break;
        }
    }
    return &s_surfIndex;
}

bool isPrimaryLyrOnlySelcted() {
    const HostStateQuery* q = StateQuery();
    const char* layers = q && q->layerList ? q->layerList(HOST_LAYER_FG) : nullptr;
    return layers && std::strchr(layers, ' ') == nullptr;
}

void setSketchSurfacesColor() {
    const HostSurfaceFuncs* sf = SurfaceFuncs();
    const HostStateQuery* q = StateQuery();
    if (!sf || !sf->byName || !sf->getFlt || !q || !q->object)
        return;
    const char* obj = q->object();
    for (const LwSketchCol& c : kLwSketchCol) {
        HostSurfaceID* list = sf->byName(c.surface, obj);
        if (!list || !list[0])
            continue;
        // getFlt hands back a pointer that is written through, so the colour changes in place; a
        // component of 51 is stored as 0.2.
        if (double* rgb = sf->getFlt(list[0], HOST_SURF_BASE_COLOR))
            for (int k = 0; k < 3; ++k)
                rgb[k] = c.rgb[k] / 255.0;
    }
}

bool isPntInsidePoly2DLite(const Vec2<double>& p, const Vec2<double>* poly, int n) {
    if (!poly)
        return false;
    return isPntInsidePoly2D(p, poly, Identity(), n);
}

int isSnapHREGION(const st_HREGION* regions, int count, const HostToolEvent* e) {
    if (!regions || count <= 0 || !e)
        return -1;
    // Without a scene event, depth in an axis view follows the port axis, and a perspective view
    // measures from a default point instead of the camera.
    const LwEvent* ev = lw_scene.IsNull() ? nullptr : lw_scene->EventC();
    int best = -1;
    if (e->portAxis >= 0 && e->portAxis <= 2) {
        const int v = e->portAxis;
        const int xa = s_xpaxis[v], ya = s_ypaxis[v];
        // Depth along the scene event's view axis; the viewer looks against
        // the host's axis vector.
        const int depthAxis = ev && ev->axis >= 0 && ev->axis <= 5 ? ev->axis % 3 : v;
        const bool largest = e->axis[depthAxis] > 0;
        const Vec2<double> p(e->posRaw[xa], e->posRaw[ya]);
        double bestDepth = 0;
        for (int i = 0; i < count; ++i) {
            const int n = RegionCount(regions[i]);
            Vec2<double> poly[4];
            for (int k = 0; k < n; ++k)
                poly[k] = Vec2<double>(regions[i].pnt[k][xa], regions[i].pnt[k][ya]);
            if (!isPntInsidePoly2DLite(p, poly, n))
                continue;
            const double d = Centroid(regions[i])[depthAxis];
            // Strict comparisons keep the earlier region on a tie. Depths 2, 5, 5 pick the second
            // region when largest is set and the first otherwise.
            if (best < 0 || (largest ? d > bestDepth : d < bestDepth)) {
                best = i;
                bestDepth = d;
            }
        }
        return best;
    }
    const Vec3<double> U = HostVec(e->pixelH).Normalized(), V = HostVec(e->pixelV).Normalized();
    const Vec3<double> P = HostVec(e->posRaw), W = HostVec(e->view);
    const Vec3<double> O = ev ? ev->CamPnt() : Vec3<double>();
    // depth fixes a plane through the cursor point P, square to W. Each corner is moved along its
    // line from O onto that plane: with depth 10 and den 5 its offset d is doubled. Corners are
    // then measured along U and V from P, which is why the cursor is tested as (0, 0).
    const double depth = (P - O).Dot(W);
    double bestDist = 0;
    for (int i = 0; i < count; ++i) {
        const int n = RegionCount(regions[i]);
        Vec2<double> poly[4];
        for (int k = 0; k < n; ++k) {
            const Vec3<double> d = regions[i].pnt[k] - O;
            const double den = d.Dot(W);
            // A line parallel to the plane maps to the plane's origin.
            const Vec3<double> X = den != 0 ? O + d * (depth / den) : P;
            poly[k] = Vec2<double>((X - P).Dot(U), (X - P).Dot(V));
        }
        if (!isPntInsidePoly2DLite(Vec2<double>(0, 0), poly, n))
            continue;
        // The projected corners share one plane and no longer tell depth, so the distance is taken
        // from the region's world points.
        const double dist = (Centroid(regions[i]) - O).Length();
        if (best < 0 || dist < bestDist) {
            best = i;
            bestDist = dist;
        }
    }
    return best;
}
