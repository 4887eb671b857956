#pragma once
// The viewport: one view of the scene at an event or a redraw. Vpt is the
// abstract interface (projections built on virtual accessors, the drawing
// primitives of the back end); Viewport holds the view state; a back end
// (the host binding, or RecordVpt in the headless host and tests) supplies
// the primitives.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicString.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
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

    // ---- view accessors

    virtual T Thresh() const { return ScrPixSizeUnits() * T(0.01); }
    virtual T GripSize() const { return ScrPixSizeUnits() * T(15); }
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

    // ---- built on the above

    // Parallel projection onto the reference plane, whatever the view axis.
    void CalcPntWorldToVpt(V2& out, const V3& p) const {
        const CSys<T>& r = RCSysC();
        const V3 d = p - r.O;
        out = V2(r.I.Dot(d), r.J.Dot(d));
    }
    // Pixel position of a point of the reference plane.
    V2 CalcPntVptToPix(const V2& v) const {
        const CSys<T>& r = RCSysC();
        return CalcPntWorldToPix(r.O + r.I * v.x + r.J * v.y);
    }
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
