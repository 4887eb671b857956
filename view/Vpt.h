#pragma once
// The viewport: one view of the scene at an event or a redraw. Vpt is the
// abstract interface (projections built on virtual accessors, the drawing
// primitives of the back end and the drawings built on them alone); Viewport
// holds the view state; a back end (the host binding, or RecordVpt in the
// headless host and tests) supplies the primitives.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicString.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "options/drawing/SnapOpt.h"
#include "view/DrawTypes.h"

// World axis shown horizontally (xa) and vertically (ya) by an axis view
// 0 to 5, and the sign each is shown with: the foundation's axis-view table.
struct AxisViewMap {
    int xa, xs, ya, ys;
};
inline constexpr AxisViewMap kAxisViewMap[6] = {
    {s_xpaxis[0], s_xpsign[0], s_ypaxis[0], s_ypsign[0]},  // "Right ZY"
    {s_xpaxis[1], s_xpsign[1], s_ypaxis[1], s_ypsign[1]},  // "Top XZ"
    {s_xpaxis[2], s_xpsign[2], s_ypaxis[2], s_ypsign[2]},  // "Front -XY"
    {s_xpaxis[3], s_xpsign[3], s_ypaxis[3], s_ypsign[3]},  // "Left -ZY"
    {s_xpaxis[4], s_xpsign[4], s_ypaxis[4], s_ypsign[4]},  // "Bottom -XZ"
    {s_xpaxis[5], s_xpsign[5], s_ypaxis[5], s_ypsign[5]},  // "Back XY"
};
inline constexpr bool IsAxisView(int axis) {
    return IsPAxisView(axis);
}

template <class T>
class Vpt {
public:
    using V2 = Vec2<T>;
    using V3 = Vec3<T>;

    // Longest label the label buffer keeps, in characters.
    static constexpr int kLabelMax = 128;

    Vpt() : m_this(kThisLink, this) {}
    Vpt(const Vpt&) = delete;
    Vpt& operator=(const Vpt&) = delete;
    virtual ~Vpt() { m_this.ReleaseFromRef(); }

    // Events and handles keep weak links to the viewport through this link;
    // they read null once the viewport is gone.
    const SMaster<Vpt>* ThisSLC() const { return &m_this; }
    SMaster<Vpt>* ThisSL() { return &m_this; }

    // ---- view state and conversions

    virtual V2 CalcPntWorldToPix(const V3& p) const = 0;
    virtual bool CalcPlatfGrid(T& /*du*/, T& /*dv*/) const { return false; }
    // A distance as the text of dimension labels; valid until the next call.
    virtual const char* CalcDimStr(T d) = 0;
    // The picture of a world ray in the view plane, as a world ray.
    virtual void ProjectRayWorldToView(BRay3<T>& out, const BRay3<T>& in) const = 0;
    virtual bool TestPnt(const V2& /*pix*/) const { return true; }
    virtual void SetColor(e_Col /*col*/) {}

    // ---- back-end primitives: world, then pixel coordinates

    virtual void DRAW_LINE(const V3& a, const V3& b, e_Col col) = 0;
    virtual void DRAW_LINE_BOLD(const V3& a, const V3& b, e_Col col) = 0;
    virtual void DRAW_LINE_PIX(const V2& a, const V2& b, e_Col col) = 0;
    virtual void DRAW_LINE_PIX_FAST(const V2& a, const V2& b) = 0;
    virtual void DRAW_LINE_DOT_PIX(const V2& a, const V2& b, int spacing, e_BrushSize brush, e_Col col) = 0;
    virtual void DRAW_LINE_DASH_PIX(const V2& a, const V2& b, int dash, int gap, e_Col col) = 0;
    virtual void DRAW_PNT(const V3& p, e_BrushSize brush, e_Col col) = 0;
    virtual void DRAW_PNT_PIX(const V2& p, e_BrushSize brush, e_Col col) = 0;
    virtual void DRAW_PNT_PIX_FAST(const V2& p, e_BrushSize brush) = 0;
    virtual void DRAW_TEXT(const V3& p, const char* text, e_Col col) = 0;
    virtual void DRAW_TEXT_PIX(const V2& p, e_Cage9 anchor, const char* text, unsigned flags, e_Col col) = 0;
    // Text pix pixels above, or to the right of, a world point's picture.
    virtual void DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Col col) = 0;
    virtual void DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Col col) = 0;
    // Text at a world point, and at a point of the reference plane.
    virtual void DRAW_TEXT_SCR(const V3& p, const char* text, e_Col col, e_Cage9 anchor) = 0;
    virtual void DRAW_TEXT_VPT(const V2& v, const char* text, e_Col col, e_Cage9 anchor) = 0;
    // A bitmap over four corners: no back end shows one.
    virtual void DrawVptBitmap(const V3 (&/*corners*/)[4], int /*bitmapId*/) {}
    // The line through a and b across the whole view: here the pixel line
    // extended to the border of the pixel box.
    virtual void DRAW_AXIS(const V3& a, const V3& b, e_Col col) {
        V2 pa = CalcPntWorldToPix(a), pb = CalcPntWorldToPix(b);
        CalcAxisLimitPix(pa, pb, 3);
        DRAW_LINE_PIX(pa, pb, col);
    }
    // Two lines through p, size pixels each way along cs's unit I and J.
    virtual void DRAW_CROSS(const V3& p, int size, const CSys<T>& cs, e_Col col) = 0;

    // ---- view accessors

    virtual T Thresh() const { return ScrPixSizeUnits() * T(0.01); }
    virtual T GripSize() const { return ScrPixSizeUnits() * T(15); }
    // The snap radius: the snap option "SnapPix" in pixels.
    virtual T SnapSize() const { return ScrPixSizeUnits() * T(SnapOptOfTree().Int(SnapOpt::kSnapPix)); }
    virtual const BRay3<T>& CamRay() const = 0;
    // Scene length of one screen pixel.
    virtual T ScrPixSizeUnits() const = 0;
    // Scale of one scene unit in pixels at p; this system's viewports give 0.
    virtual T UnitSizePix(const V3& /*p*/) const { return T(0); }
    virtual int PAxis() const = 0;
    virtual const CSys<T>& RCSysC() const = 0;
    // The viewport's box in pixels and in viewport coordinates, from a back
    // end that knows its window; null when it gives none.
    virtual const Box2<T>* BoxPix() const { return nullptr; }
    virtual const Box2<T>* BoxVpt() const { return nullptr; }
    // Divisions of a curved segment when drawn, digits of weight and knot labels.
    virtual int NurbsDiv() const = 0;
    virtual int WghtDigits() const = 0;
    virtual int KnotDigits() const = 0;
    // The screen scale of an object at p; false when the back end knows none.
    virtual bool CalcObjPixScale(T& /*scale*/, const V3& /*p*/) const { return false; }
    virtual bool IsBoxPix() const { return false; }
    virtual bool IsBox() const { return false; }

    // ---- built on the above

    // Parallel projection onto the reference plane, whatever the view axis.
    void CalcPntWorldToVpt(V2& out, const V3& p) const {
        const CSys<T>& r = RCSysC();
        const V3 d = p - r.O;
        out = V2(r.I.Dot(d), r.J.Dot(d));
    }
    // Pixel position of a point of the reference plane.
    V2 CalcPntVptToPix(const V2& v) const { return CalcPntWorldToPix(VptToWorld(v)); }
    // Set box of the 8 corners of box projected onto the reference plane.
    Box2<T> CalcBoxVpt(const Box3<T>& box) const {
        Box2<T> out;
        for (int c = 0; c < 8; ++c) {
            const V3 p((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                       (c & 4) ? box.max.z : box.min.z);
            V2 v;
            CalcPntWorldToVpt(v, p);
            out += v;
        }
        return out;
    }

    // How an axis view sees a coordinate system: from the top when its K axis
    // lies within 0.001 radians of the view's world axis (either sense), from
    // the side when within 0.001 of perpendicular. The 3-D views see neither;
    // a system without a K axis is seen neither way.
    bool IsUcsTop(const CSys<T>& cs) const {
        T a;
        if (!AngleToViewAxis(a, cs))
            return false;
        return a < T(0.001) || a > T(3.1405926535897932);
    }
    bool IsUcsSide(const CSys<T>& cs) const {
        T a;
        if (!AngleToViewAxis(a, cs))
            return false;
        return a > T(1.5697963267948967) && a < T(1.5717963267948964);
    }
    // 1 seen from the top, 0 from the side, 2 otherwise (always in 3-D views).
    int CalcAlignment(const CSys<T>& cs) const {
        if (IsUcsTop(cs))
            return 1;
        if (IsUcsSide(cs))
            return 0;
        return 2;
    }

    // A point beside an edge for its label: in axis views pix pixels to the
    // side of the edge's picture, else the edge's origin.
    void CalcEdgSidePos(V3& out, const BRay3<T>& edge, int pix) const {
        if (!IsAxisView(PAxis())) {
            out = edge.o;
            return;
        }
        BRay3<T> r;
        ProjectRayWorldToView(r, edge);
        V3 d = r.d;
        d.Normalize();
        V3 side;
        side.CrossRightInPlatfNorm(d, RCSysC().K);
        out = r.o + side * (T(pix) * ScrPixSizeUnits());
    }

    // Extends the pixel segment a to b to the border of the pixel box: which
    // bit 1 moves a back to where the line leaves the box, bit 2 moves b on.
    // Every border a moving coordinate crosses counts, so that a start inside
    // the box moves back too. False, nothing changed, without a pixel box or
    // a segment.
    bool CalcAxisLimitPix(V2& a, V2& b, int which) const {
        const Box2<T>* box = BoxPix();
        const V2 d = b - a;
        if (!box || (d.x == T(0) && d.y == T(0)))
            return false;
        T fwd = std::numeric_limits<T>::max(), back = -fwd;
        bool hasFwd = false, hasBack = false;
        auto take = [&](T t) {
            if (t > 0 && t < fwd) {
                fwd = t;
                hasFwd = true;
            } else if (t < 0 && t > back) {
                back = t;
                hasBack = true;
            }
        };
        if (d.x != T(0)) {
            take((box->max.x - a.x) / d.x);
            take((box->min.x - a.x) / d.x);
        }
        if (d.y != T(0)) {
            take((box->max.y - a.y) / d.y);
            take((box->min.y - a.y) / d.y);
        }
        const V2 from = a;
        if ((which & 2) && hasFwd)
            b = from + d * fwd;
        if ((which & 1) && hasBack)
            a = from + d * back;
        return true;
    }

    // ---- drawings built on the primitives

    // The world line between two points of the reference plane.
    void DRAW_LINE_VPT(const V2& a, const V2& b, e_Col col) { DRAW_LINE(VptToWorld(a), VptToWorld(b), col); }
    // A dashed pixel line between the pictures of two reference-plane points.
    void DRAW_LINE_DASH_VPT(const V2& a, const V2& b, int dash, int gap, e_Col col) {
        DRAW_LINE_DASH_PIX(CalcPntVptToPix(a), CalcPntVptToPix(b), dash, gap, col);
    }
    // A marker at the ray's origin and a line len pixels along it.
    void DRAW_RAY(const BRay3<T>& ray, e_BrushSize brush, int len, e_Col col) {
        DRAW_PNT(ray.o, brush, col);
        DRAW_LINE(ray.o, ray.o + ray.d * (T(len) * ScrPixSizeUnits()), col);
    }
    // The dashed pixel line through a and b across the pixel box.
    void DRAW_AXIS_DASH(const V3& a, const V3& b, int dash, int gap, e_Col col) {
        V2 pa = CalcPntWorldToPix(a), pb = CalcPntWorldToPix(b);
        CalcAxisLimitPix(pa, pb, 3);
        DRAW_LINE_DASH_PIX(pa, pb, dash, gap, col);
    }
    // Arrows n pixels along I and J (as stored) with the letters "x" and "y"
    // 6 pixels beyond their unit-length places.
    void DRAW_CSYS_XY(const CSys<T>& cs, e_Col col, int n) {
        const T s = ScrPixSizeUnits();
        DRAW_TEXT_SCR(cs.O + cs.I.Normalized() * (T(n + 6) * s), "x", e_Col(3), e_Cage9(4));
        DRAW_TEXT_SCR(cs.O + cs.J.Normalized() * (T(n + 6) * s), "y", e_Col(3), e_Cage9(4));
        DRAW_ARROW(BRay3<T>(cs.O, cs.I * (T(n) * s)), cs.K, 6, 6, col);
        DRAW_ARROW(BRay3<T>(cs.O, cs.J * (T(n) * s)), cs.K, 6, 6, col);
    }
    // The axes of a system, n pixels long: all three in 3-D views, the two
    // the axis view shows otherwise (each in its world axis's colour: 7 X,
    // 3 Y, 10 Z, or all in col when it is not -1). Another view draws
    // nothing.
    void DRAW_CSYS(const CSys<T>& cs, int view, e_Col col, int n) {
        const T len = T(n) * ScrPixSizeUnits();
        const e_Col axisCol[3] = {col == -1 ? e_Col(7) : col, col == -1 ? e_Col(3) : col,
                                  col == -1 ? e_Col(10) : col};
        if (view == e_PAxis_Persp || view == e_PAxis_3D) {
            DRAW_LINE(cs.O, cs.O + cs.I.Normalized() * len, axisCol[0]);
            DRAW_LINE(cs.O, cs.O + cs.J.Normalized() * len, axisCol[1]);
            DRAW_LINE(cs.O, cs.O + cs.K.Normalized() * len, axisCol[2]);
            return;
        }
        if (!IsAxisView(view))
            return;
        const AxisViewMap& m = kAxisViewMap[view];
        const V3 h = (view == 0 || view == 3 ? cs.K : cs.I).Normalized();
        const V3 v = (view == 1 || view == 4 ? cs.K : cs.J).Normalized();
        DRAW_LINE(cs.O, cs.O + h * (T(m.xs) * len), axisCol[m.xa]);
        DRAW_LINE(cs.O, cs.O + v * (T(m.ys) * len), axisCol[m.ya]);
    }
    // Markers at the 8 corners of a box given in cs and the rectangle of its
    // bottom (minimum z).
    void DRAW_CSYS_BOXCS(const CSys<T>& cs, const Box3<T>& box, e_Col col) {
        V3 c[8];
        for (int k = 0; k < 8; ++k) {
            const V3 l((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                       (k & 4) ? box.max.z : box.min.z);
            cs.CalcPntIjkToWorld(c[k], l);
            DRAW_PNT(c[k], e_BrushSize(2), col);
        }
        const int ring[4] = {0, 1, 3, 2};
        for (int k = 0; k < 4; ++k)
            DRAW_LINE(c[ring[k]], c[ring[(k + 1) % 4]], col);
    }

    // Three lines through p, size pixels each way, along the system's axes as
    // stored or along the world axes.
    void DRAW_CROSS(const V3& p, unsigned size, e_Col col, const CSys<T>* cs) {
        const T e = T(size) * ScrPixSizeUnits();
        const V3 ax[3] = {cs ? cs->I : V3(1, 0, 0), cs ? cs->J : V3(0, 1, 0), cs ? cs->K : V3(0, 0, 1)};
        for (const V3& a : ax)
            DRAW_LINE(p - a * e, p + a * e, col);
    }

    // An arrow to the tip ray.o + ray.d (the direction keeps its length):
    // a shaft up to the head's base when the head is at least 2 pixels long,
    // and the head as a triangle across unit(d x up) when at least 3 wide.
    void DRAW_ARROW(const BRay3<T>& ray, const V3& up, int len, int width, e_Col col) {
        const T s = ScrPixSizeUnits();
        const V3 d = ray.d.Normalized();
        const V3 tip = ray.o + ray.d;
        const V3 base = tip - d * (T(len) * s);
        if (len >= 2)
            DRAW_LINE(ray.o, base, col);
        if (width >= 3) {
            const V3 w = d.Cross(up).Normalized() * (T(width) / 2 * s);
            DRAW_LINE(base - w, base + w, col);
            DRAW_LINE(base - w, tip, col);
            DRAW_LINE(base + w, tip, col);
        }
    }
    // An arrow seen from any side: its head drawn across the two world axes
    // other than the ray's dominant one.
    void DRAW_ARROW3D(const BRay3<T>& ray, int len, int width, e_Col col) {
        const V3& d = ray.d;
        const T ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
        const int m = az > std::max(ax, ay) ? 2 : (ay > ax ? 1 : 0);
        for (int k = 1; k <= 2; ++k) {
            V3 up;
            up[(m + k) % 3] = T(1);
            DRAW_ARROW(ray, up, len, width, col);
        }
    }

    // An integer 8 pixels above a point.
    void DrawIdUp(const V3& p, int id, e_Col col) {
        Printf(kLabelMax, "%d", id);
        DRAW_TEXT_UP(p, 8, Label(), col);
    }
    // A weight's absolute value with WghtDigits digits, 20 pixels to the right.
    void DrawWghtRight(const V3& p, T w, e_Col col) {
        Printf(kLabelMax, "%.*f", WghtDigits(), std::fabs(double(w)));
        DRAW_TEXT_RIGHT(p, 20, Label(), col);
    }

    // Knot value label: prefix by mode, the absolute value with KnotDigits
    // digits, "<m> x " before it when the multiplicity is 2 or more.
    void DrawKnotVal(const V3& p, T value, e_KnotDraw mode, int mult, e_Col col) {
        const char* prefix = mode == e_KnotDraw_Plus ? "+" : (mode == e_KnotDraw_Minus ? "-" : "");
        const double v = std::fabs(double(value));
        if (mult < 2)
            Printf(kLabelMax, "%s%.*f", prefix, KnotDigits(), v);
        else
            Printf(kLabelMax, "%s%d x %.*f", prefix, mult, KnotDigits(), v);
        DRAW_TEXT(p, Label(), col);
    }

    // The world point of a point of the reference plane.
    V3 VptToWorld(const V2& v) const {
        const CSys<T>& r = RCSysC();
        return r.O + r.I * v.x + r.J * v.y;
    }

    // Formats into the label buffer, keeping at most size characters and never
    // more than kLabelMax. The text stays valid until the next label call.
    void Printf(int size, const char* format, ...) STAVORA_PRINTF_FMT(3, 4) {
        if (size > kLabelMax)
            size = kLabelMax;
        if (size < 0)
            size = 0;
        char buf[kLabelMax + 1];
        buf[0] = 0;
        if (format) {
            va_list args;
            va_start(args, format);
            std::vsnprintf(buf, size_t(size) + 1, format, args);
            va_end(args);
        }
        m_label = buf;
    }
    const char* Label() const { return m_label.GetString(); }

private:
    // Angle between cs's K axis and the world axis the axis view looks along;
    // false in 3-D views and for a zero K axis.
    bool AngleToViewAxis(T& a, const CSys<T>& cs) const {
        const int axis = PAxis();
        if (!IsAxisView(axis) || cs.K.IsZero())
            return false;
        V3 w;
        w[axis % 3] = T(1);
        a = cs.K.Angle(w);
        return true;
    }

    SMaster<Vpt> m_this;
    DynamicString<char> m_label;
};
