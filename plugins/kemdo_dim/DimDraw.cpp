/*
 * Measures a dimension polygon and draws the result as wire lines and a text label. DimDisplay
 * stores the view's pixel scale, copies the points, and picks one of four drawings from the
 * polygon's tags and point count. Volume and Area read the points as consecutive triangles and
 * hatch them, while Distance and Angle use the first two or three points. Arrow, hatch and label
 * offsets are multiplied by the shared scale, so the scale must be set before any of them run; the
 * angle's arc is sized from its legs instead.
 */
#include "plugins/kemdo_dim/DimDraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "plugins/kemdo_dim/DimLabels.h"

namespace {

double g_scale = 0.0;

struct V {
    double x = 0, y = 0, z = 0;
    double operator[](int k) const { return k == 0 ? x : k == 1 ? y : z; }
    double& at(int k) { return k == 0 ? x : k == 1 ? y : z; }
};
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V operator*(V a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V Cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Len(V a) {
    return std::sqrt(Dot(a, a));
}
// Zero for a vector of length 1e-10 or less.
V Unit(V a) {
    // Returning zero for a tiny vector avoids dividing by zero, and an offset built from it simply
    // vanishes.
    const double l = Len(a);
    return l > 1e-10 ? a * (1.0 / l) : V{};
}

// What one display call draws into.
struct Pen {
    HostWireDraw* draw;
    void Move(V p, int style) const {
        // Positions go back to the host in single precision.
        const double q[3] = {double(float(p.x)), double(float(p.y)), double(float(p.z))};
        if (draw->moveTo)
            draw->moveTo(draw->data, q, style);
    }
    // The host's line-to carries one flag; the first of the two this type
    // passes (always 0) is the one it gets.
    void Line(V p) const {
        const double q[3] = {double(float(p.x)), double(float(p.y)), double(float(p.z))};
        if (draw->lineTo)
            draw->lineTo(draw->data, q, 0);
    }
    void Text(V p, const char* text, int justify) const {
        const double q[3] = {double(float(p.x)), double(float(p.y)), double(float(p.z))};
        if (draw->text)
            draw->text(draw->data, q, text, justify);
    }
};

struct Box {
    V lo{DBL_MAX, DBL_MAX, DBL_MAX};
    // The box starts inside out, so the first point added replaces both corners.
    V hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    void Add(V p, double grow) {
        lo = {std::min(lo.x, p.x - grow), std::min(lo.y, p.y - grow), std::min(lo.z, p.z - grow)};
        hi = {std::max(hi.x, p.x + grow), std::max(hi.y, p.y + grow), std::max(hi.z, p.z + grow)};
    }
    void Add(const Box& b) {
        Add(b.lo, 0);
        Add(b.hi, 0);
    }
    V Mid() const { return (lo + hi) * 0.5; }
};

Box TriangleBox(const V* t) {
    Box b;
    for (int i = 0; i < 3; ++i)
        b.Add(t[i], 1e-10);
    return b;
}

// Parallel lines across a triangle, in planes normal to the diagonal
// direction through the origin, step factor f pixels apart.
void Hatch(const Pen& pen, const V* t, const Box& box, double f, int style) {
    const V D{0.7071067811865476, 0.7071067811865476, 0.7071067811865476};
    const double dd = Dot(D, D);
    // The components of D are all positive, so the low corner has the smallest projection and the
    // high corner the largest. D has squared length 1.5, not 1, hence the division here and the
    // factor dd in level below.
    const double t0 = dd == 0 ? 0 : Dot(D, box.lo) / dd;
    const double t1 = dd == 0 ? 0 : Dot(D, box.hi) / dd;
    double step = f * g_scale;
    // A zero step would keep the loop below on the same plane for ever; the negated test also
    // rejects NaN.
    if (!(step > 0) || !std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(step))
        return;
    if ((t1 - t0) / step > kDimMaxHatchLines)
        step = (t1 - t0) / kDimMaxHatchLines;
    // Rounds the first plane to the nearest whole multiple of step: 2.7 becomes 3 and -2.7 becomes
    // -3. Counting from the origin lets triangles with the same step share planes, so their
    // hatching lines up.
    double q = std::trunc(t0 / step);
    const double r = t0 / step - q;
    if (r > 0.5)
        q += 1;
    else if (r < -0.5)
        q -= 1;
    for (double k = q; k * step <= t1; k += 1) {
        const double level = k * step * dd;
        V cut[3];
        int n = 0;
        for (int e = 0; e < 3; ++e) {
            const V a = t[e], b = t[(e + 1) % 3];
            const double along = Dot(D, b - a);
            // An edge parallel to the planes has no single crossing, and dividing by along would
            // fail.
            if (along == 0)
                continue;
            const double u = (level - Dot(D, a)) / along;
            // Both ends count, so a plane through a corner hits two edges there. If it also
            // crosses the opposite edge, n reaches 3, and the three-way branch below draws the cut
            // whichever two points coincide.
            if (u >= 0 && u <= 1)
                cut[n++] = a + (b - a) * u;
        }
        if (n == 2) {
            pen.Move(cut[0], style);
            pen.Line(cut[1]);
        } else if (n == 3) {
            for (int e = 0; e < 3; ++e) {
                pen.Move(cut[e], style);
                pen.Line(cut[(e + 1) % 3]);
            }
        }
    }
}

int Units(st_GCorePolygon* pol, const HostPolyTypeAccess* access) {
    const char* unit =
        access->polTag ? access->polTag(access->data, pol, HOST_ID4('U', 'N', 'I', 'T')) : nullptr;
    // A missing tag or text that doesn't start with a number gives 0, which selects the metric
    // labels.
    return unit ? static_cast<int>(std::strtol(unit, nullptr, 10)) : 0;
}

void Volume(const Pen& pen, const std::vector<V>& p, int units) {
    double volume = 0;
    Box total;
    // Points left over after the last full triangle are ignored: seven points make two triangles.
    for (size_t k = 0; k + 2 < p.size(); k += 3) {
        const V& a = p[k];
        const V& b = p[k + 1];
        const V& c = p[k + 2];
        // Adds the signed prism between the triangle and the plane z = 0, its projected area times
        // its mean height. For (0,0,3), (1,0,3), (0,1,3) that is 1 * 9 / 6 = 1.5. The sign follows
        // the winding, so a closed surface needs consistent winding for the parts outside it to
        // cancel.
        volume +=
            (a.x * b.y - b.x * a.y + b.x * c.y - c.x * b.y + c.x * a.y - a.x * c.y) * (a.z + b.z + c.z) / 6;
        const Box box = TriangleBox(&p[k]);
        total.Add(box);
        Hatch(pen, &p[k], box, 10, 1);
    }
    char text[128];
    DimVolumeText(text, sizeof text, volume, units);
    const V c = total.Mid();
    // The label sits 15 pixels beyond the box's high corner, along its diagonal, and a line leads
    // back to the middle.
    const V leader = total.hi + Unit(total.hi - total.lo) * (15 * g_scale);
    pen.Move(leader, 1);
    pen.Line(c);
    pen.Move(leader, 0);
    pen.Text(leader, text, 0);
}

void Area(const Pen& pen, const std::vector<V>& p, int units) {
    double area = 0;
    Box total;
    for (size_t k = 0; k + 2 < p.size(); k += 3) {
        // The cross product's length is twice the triangle's area, so legs 3 and 4 at a right
        // angle give 12 / 2 = 6. Unlike the volume, winding does not matter.
        area += Len(Cross(p[k] - p[k + 1], p[k + 2] - p[k + 1])) / 2;
        const Box box = TriangleBox(&p[k]);
        total.Add(box);
        Hatch(pen, &p[k], box, 20, 0);
    }
    char text[128];
    DimAreaText(text, sizeof text, area, units);
    pen.Move(total.Mid(), 0);
    pen.Text(total.Mid(), text, 0);
}

// One arrowhead at tip pointing away along e's opposite; the base is
// returned.
V Arrow(const Pen& pen, V tip, V toward, const UCS& ucs) {
    // The head is 10 pixels long and extends 2 pixels either side of the shaft. If K is zero or
    // parallel to e, w is zero and the head collapses to a line.
    const V e = Unit(toward) * (10 * g_scale);
    const V base = tip + e;
    const V K{ucs.K[0], ucs.K[1], ucs.K[2]};
    const V w = Unit(Cross(K, e)) * (2 * g_scale);
    pen.Move(tip, 0);
    pen.Line(base + w);
    pen.Line(base - w);
    pen.Line(tip);
    return base;
}

// The view plane's axes and the depth axis for a view along axis a.
constexpr int kPlaneI[3] = {2, 0, 0};
constexpr int kPlaneJ[3] = {1, 2, 1};
constexpr int kDepth[3] = {0, 1, 2};

void Distance(const Pen& pen, V p0, V p1, int viewAxis, int units) {
    const float fx = float(p0.x) - float(p1.x), fy = float(p0.y) - float(p1.y),
                fz = float(p0.z) - float(p1.z);
    if (std::sqrt(fx * fx + fy * fy + fz * fz) <= 1e-10f)
        return;
    const V d = p1 - p0;
    int axes[3];
    int count = 0;
    // Collects the axes along which the points do not differ; each one gets its own pass of arrows
    // below. An offset of (3,4,0) lists axis 2, and (5,0,0) lists axes 1 and 2. With none, the
    // axis of the smallest difference stands in.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(d[k]) < 1e-10)
            axes[count++] = k;
    if (count == 0) {
        int k = 0;
        for (int j = 1; j < 3; ++j)
            if (std::fabs(d[j]) < std::fabs(d[k]))
                k = j;
        axes[count++] = k;
    }
    for (int a = 0; a < count; ++a) {
        UCS ucs;
        const V I = Unit(d);
        const V J0 = Unit(Cross(I, V{0, 1, 0}));
        const V J = axes[a] > Len(J0) ? V{0, 1, 0} : J0;
        const V K = Unit(Cross(J, I));
        for (int k = 0; k < 3; ++k) {
            ucs.I[k] = I[k];
            ucs.J[k] = J[k];
            ucs.K[k] = K[k];
            ucs.O[k] = p0[k];
        }
        // Arrow returns the base of its head, so the shaft joins the two bases and does not run
        // through the heads.
        const V q1 = Arrow(pen, p1, p0 - p1, ucs);
        const V q0 = Arrow(pen, p0, p1 - p0, ucs);
        pen.Move(q1, 0);
        pen.Line(q0);
    }
    V at = (p0 + p1) * 0.5;
    if (viewAxis >= 0 && viewAxis <= 2) {
        const int i = kPlaneI[viewAxis], j = kPlaneJ[viewAxis], k = kDepth[viewAxis];
        // Seen end on, the line has no sideways direction for the label, so the arrows stay
        // without text.
        if (std::sqrt(d[i] * d[i] + d[j] * d[j]) < 1e-10)
            return;
        V o;
        // Swapping the two in-plane components and negating one gives a perpendicular. On view
        // axis 2, (3,4,0) becomes (4,-3,0), and the label moves 20 pixels that way.
        o.at(i) = d[j];
        o.at(j) = -d[i];
        o.at(k) = d[k];
        at = at + Unit(o) * (20 * g_scale);
    }
    const double distance = Len(d);
    if (distance == 0)
        return;
    char text[128];
    DimDistanceText(text, sizeof text, distance, g_scale, units);
    pen.Move(at, 0);
    pen.Text(at, text, 1);
}

// The angle between u and v in radians; -1 when either has no length.
double AngleOf(V u, V v) {
    const double l = Len(u) * Len(v);
    if (l == 0)
        return -1;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(std::clamp(Dot(u, v) / l, -1.0, 1.0));
}

void Angle(const Pen& pen, V p0, V apex, V p2) {
    const V u = p0 - apex, v = p2 - apex;
    pen.Move(p0, 0);
    pen.Line(apex);
    pen.Line(p2);
    const double angle = AngleOf(u, v);
    // A leg of no length has no angle: its legs alone are drawn.
    if (angle < 0)
        return;
    // The arc's radius is the shorter leg over 2.5, so it stays within both legs. Legs of 5 and 10
    // give radius 2, with the label about 1.14 from the apex, inside the arc.
    const double r = std::min(Len(u), Len(v)) / 2.5;
    const V q0 = apex + u * (r / Len(u));
    const V q2 = apex + v * (r / Len(v));
    const V label = apex + Unit((q0 + q2) * 0.5 - apex) * (r / 1.75);
    V dir[9];
    dir[0] = Unit(q0 - apex);
    dir[8] = Unit(q2 - apex);
    // The normalised sum of two unit vectors halves their angle. The middle direction must come
    // first, then the quarters, then the odd entries, as each uses its neighbours. A right angle
    // ends up as eight chords of 11.25 degrees.
    dir[4] = Unit(dir[0] + dir[8]);
    dir[2] = Unit(dir[0] + dir[4]);
    dir[6] = Unit(dir[4] + dir[8]);
    for (int i = 1; i < 8; i += 2)
        dir[i] = Unit(dir[i - 1] + dir[i + 1]);
    const double radius = Len(q0 - apex);
    pen.Move(apex + dir[0] * radius, 0);
    for (int i = 1; i < 9; ++i)
        pen.Line(apex + dir[i] * radius);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", angle * 180 / std::numbers::pi);
    pen.Move(label, 0);
    pen.Text(label, text, 1);
}

}  // namespace

double DimKeptScale() {
    return g_scale;
}

void DimSetKeptScale(double s) {
    g_scale = s;
}

void DimDisplay(HostPolyTypeInstance, st_GCorePolygon* pol, HostWireDraw* draw,
                const HostPolyTypeAccess* access) {
    if (!pol || !draw || !access || !access->pntCount || !access->pntAt || !access->pntPos)
        return;
    // A report of zero or a non-finite number leaves the earlier scale in force. This comes before
    // the point count check, so even a polygon too short to draw updates it.
    if (draw->pxScale != 0 && std::isfinite(draw->pxScale))
        g_scale = draw->pxScale;
    const int n = access->pntCount(access->data, pol);
    if (n < 2)
        return;
    std::vector<V> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float f[3] = {0, 0, 0};
        // A point the host cannot supply keeps its place in the list at the origin, so later
        // points keep their indices.
        if (st_GCoreVertex* v = access->pntAt(access->data, pol, i))
            access->pntPos(access->data, v, f);
        p[size_t(i)] = {f[0], f[1], f[2]};
    }
    auto has = [&](uint32_t tag) {
        return access->polTag && access->polTag(access->data, pol, tag) != nullptr;
    };
    const Pen pen{draw};
    // The order decides when tags and counts disagree. A volume or area tag on two points falls
    // through to a distance, and so does an angle tag, which means Angle has its third point
    // whenever it is reached. Four or more points without a known tag draw nothing.
    if (has(HOST_ID4('Q', 'V', 'O', 'L')) && n >= 3)
        Volume(pen, p, Units(pol, access));
    else if (has(HOST_ID4('Q', 'A', 'R', 'E')) && n >= 3)
        Area(pen, p, Units(pol, access));
    else if (has(HOST_ID4('Q', 'D', 'S', 'T')) || n == 2)
        Distance(pen, p[0], p[1], draw->axis, Units(pol, access));
    else if (has(HOST_ID4('Q', 'A', 'N', 'G')) || n == 3)
        Angle(pen, p[0], p[1], p[2]);
}
