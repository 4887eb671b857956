// The viewport's drawings that need only the view state and the primitives:
// crosses, axes, systems, boxes, circles, labels, distances and angles.

#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/DynamicString.h"
#include "options/GlobalOpt.h"
#include "tools/framework/Viewport.h"

namespace {

using V3 = Vec3<double>;

// The planes a circle of DRAW_CIRC and DRAW_SPH lies in: the point at angle
// phi of a circle of radius r, in the system's local coordinates.
enum class CircPlane { XY, XZ, YZ };

V3 CircPnt(CircPlane plane, double r, double phi) {
    const double a = r * std::sin(phi), b = r * std::cos(phi);
    switch (plane) {
        case CircPlane::XY:
            return V3(a, b, 0);
        case CircPlane::XZ:
            return V3(a, 0, b);
        default:
            return V3(0, a, b);
    }
}

// The closed polyline of a circle: from angle 0, steps of pi / (2 n) (n at
// least 1) added up while below a whole turn, then back to the start. The
// repeated addition is kept: with many steps the last point falls a rounding
// short of the start, and a very short closing line follows.
void DrawCirc(Vpt<double>& vpt, const CSys<double>& cs, double r, int n, CircPlane plane, e_Col col) {
    const double step = std::numbers::pi / (2.0 * (n > 1 ? n : 1));
    V3 start, prev;
    cs.CalcPntIjkToWorld(start, CircPnt(plane, r, 0));
    prev = start;
    for (double phi = step; phi < 2 * std::numbers::pi; phi += step) {
        V3 p;
        cs.CalcPntIjkToWorld(p, CircPnt(plane, r, phi));
        vpt.DRAW_LINE(prev, p, col);
        prev = p;
    }
    vpt.DRAW_LINE(prev, start, col);
}

// The closed rectangle (min.x, min.y) .. (max.x, max.y) of a box at height z,
// in cs.
void DrawRect(Vpt<double>& vpt, const CSys<double>& cs, const Box3<double>& box, double z, e_Col col) {
    V3 c[4];
    cs.CalcPntIjkToWorld(c[0], box.min.x, box.min.y, z);
    cs.CalcPntIjkToWorld(c[1], box.max.x, box.min.y, z);
    cs.CalcPntIjkToWorld(c[2], box.max.x, box.max.y, z);
    cs.CalcPntIjkToWorld(c[3], box.min.x, box.max.y, z);
    for (int k = 0; k < 4; ++k)
        vpt.DRAW_LINE(c[k], c[(k + 1) % 4], col);
}

}  // namespace

const char* Viewport::CalcDimStr(double d) {
    static DynamicString<char> s_text;
    s_text.SetString("");
    AddGlobalDistText(s_text, d);
    const char* t = s_text.GetString();
    return t ? t : "";
}

void Viewport::DRAW_CROSS(const V3& p, int size, const CSys<double>& cs, e_Col col) {
    const double e = size * pixSize;
    const V3 i = cs.I.Normalized() * e, j = cs.J.Normalized() * e;
    DRAW_LINE(p - i, p + i, col);
    DRAW_LINE(p - j, p + j, col);
}

void Viewport::DRAW_AXIS(const V3& a, const V3& b, e_Col col) {
    const double e = 1000 * pixSize;
    DRAW_LINE(a + (a - b).Normalized() * e, b + (b - a).Normalized() * e, col);
}

void Viewport::DRAW_HAXIS(const V3& a, const V3& b, e_Col col) {
    DRAW_LINE(a, b + (b - a).Normalized() * (1000 * pixSize), col);
}

void Viewport::DRAW_RULER(const V3& p, const V3& d, int n, e_Col col) {
    const V3 e = d * (n * pixSize);
    DRAW_LINE(p + e, p - e, col);
}

void Viewport::DRAW_UCS(const CSys<double>& cs, e_Col col, int n) {
    const V3 axes[2] = {cs.I, cs.J};
    const char* const letters[2] = {"x", "y"};
    for (int k = 0; k < 2; ++k) {
        const V3 p = cs.O + axes[k].Normalized() * (n * pixSize);
        DRAW_TEXT_SCR(p, letters[k], e_Col(3), e_Cage9(4));
        DRAW_AXIS(cs.O, p, col);
    }
}

void Viewport::DRAW_BOX(const CSys<double>& cs, const Box3<double>& box, e_Col col) {
    DrawRect(*this, cs, box, box.min.z, col);
    DrawRect(*this, cs, box, box.max.z, col);
}

void Viewport::DRAW_CIRC(const CSys<double>& cs, double r, int n, e_Col col) {
    DrawCirc(*this, cs, r, n, CircPlane::XY, col);
}

void Viewport::DRAW_SPH(const CSys<double>& cs, double r, int n, e_Col col) {
    DrawCirc(*this, cs, r, n, CircPlane::XY, col);
    DrawCirc(*this, cs, r, n, CircPlane::XZ, col);
    DrawCirc(*this, cs, r, n, CircPlane::YZ, col);
}

void Viewport::DRAW_BUB(const Bubble3<double>& bubble, e_Col col) {
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), bubble.cent);
    DRAW_SPH(cs, bubble.rad, 32, col);
}

void Viewport::DRAW_TEXT_SCR(const V3& p, const char* text, e_Col col, e_Cage9 /*anchor*/) {
    DRAW_TEXT(p, text, col);
}

void Viewport::DRAW_TEXT_VPT(const V2& v, const char* text, e_Col col, e_Cage9 /*anchor*/) {
    DRAW_TEXT(VptToWorld(v), text, col);
}

void Viewport::DRAW_INT(const V3& p, int value, e_Col col) {
    char text[64 + 1];
    std::snprintf(text, sizeof text, "%d", value);
    DRAW_TEXT_SCR(p, text, col, e_Cage9(4));
}

void Viewport::DRAW_COMMENT_NORM(const V3& p, const V3& d, double f, int n, const char* text, e_Col col) {
    DRAW_TEXT_SCR(p + d * (n * pixSize * f), text, col, e_Cage9(4));
}

void Viewport::DRAW_DISTANCE_leg(const V3& p, double d) {
    DRAW_TEXT(p, CalcDimStr(d), e_Col(3));
}

bool Viewport::DRAW_DISTANCE_leg(const V3& a, const V3& b, const V3* r) {
    const V3 ab = b - a;
    if (IsAxisView(axis)) {
        const double u = rcs.I.Dot(ab), v = rcs.J.Dot(ab);
        if (std::sqrt(u * u + v * v) < 9.999999747378752e-6)
            return false;
    }
    const double g = ab.Length();
    if (!(g >= 1e-10))
        return false;
    V3 at = (a + b) * 0.5;
    if (r) {
        // Away from r, along the line from r to its foot on the line ab.
        const V3 foot = a + ab * ((*r - a).Dot(ab) / (g * g));
        at = at + (foot - *r).Normalized() * (25 * pixSize);
    }
    DRAW_TEXT_SCR(at, CalcDimStr(g), e_Col(3), e_Cage9(8));
    return true;
}

void Viewport::DRAW_ANGLE(const V3& a, const V3& vertex, const V3& b, e_Col col) {
    const V3 u = a - vertex, w = b - vertex;
    const double alpha = u.Angle(w);
    const double r = std::fmin(u.Length(), w.Length()) / 2.5;
    const V3 p1 = vertex + u.Normalized() * r, p2 = vertex + w.Normalized() * r;
    const V3 textAt = vertex + ((p1 + p2) * 0.5 - vertex).Normalized() * (r / 1.75);
    V3 d[9];
    d[0] = (p1 - vertex).Normalized();
    d[8] = (p2 - vertex).Normalized();
    d[4] = (d[0] + d[8]).Normalized();
    d[2] = (d[0] + d[4]).Normalized();
    d[6] = (d[4] + d[8]).Normalized();
    d[1] = (d[0] + d[2]).Normalized();
    d[3] = (d[2] + d[4]).Normalized();
    d[5] = (d[4] + d[6]).Normalized();
    d[7] = (d[6] + d[8]).Normalized();
    const double len = (p1 - vertex).Length();
    for (int k = 0; k < 8; ++k)
        DRAW_LINE(vertex + d[k] * len, vertex + d[k + 1] * len, col);
    char text[32 + 1];
    std::snprintf(text, sizeof text, "%.2f", alpha * 180.0 / std::numbers::pi);
    DRAW_TEXT(textAt, text, col);
}

void Viewport::DRAW_OBJ_NOTE(const Box3<double>& box, const char* text, e_Col /*col*/) {
    Box2<double> b = CalcBoxVpt(box);
    if (IsAxisView(axis)) {
        const double g = 4 * pixSize;
        b.min = b.min - V2(g, g);
        b.max = b.max + V2(g, g);
    }
    if (!text)
        return;
    const V2 at((b.min.x + b.max.x) * 0.5, b.min.y - 30);
    DRAW_TEXT_PIX(CalcPntVptToPix(at), e_Cage9(4), text, 0, e_Col(4));
}
