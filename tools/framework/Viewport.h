#pragma once
// A viewport of the tool framework: the drawing target geometry sees, with the
// view state the host fills in, and the drawings of crosses, axes, systems,
// boxes, circles, curves, polygons, angles, distances and labels built on the
// back end's primitives (ViewportDraw.cpp, and ViewportDrawGeom.cpp for
// those that draw model geometry).

#include "foundation/Container.h"
#include "view/Vpt.h"

template <class T>
class BaseSeg;
template <class T>
class CurPick;
class Curs;
class GObj;
template <class T>
class GeomPick;
class Pol;
class ShpInst;
class Surf;

// The view state of one viewport and the projections that need it.
class Viewport : public Vpt<double> {
public:
    int32_t axis = -1;     // e_PAxis: 0 to 5 axis views, 6 perspective, 7 parallel
    double pixSize = 0;    // scene units per screen pixel
    BRay3<double> camRay;  // camera position and view direction
    CSys<double> rcs;      // I right, J up, K view normal, O view centre

    Viewport() = default;

    // Viewport coordinates of a world point as the view shows it; any view
    // axis but 0 to 7 leaves out as it is.
    void CalcPntWorldToVptLW(V2& out, const V3& p) const {
        const CSys<double>& r = rcs;
        if (IsAxisView(axis)) {
            const AxisViewMap& m = kAxisViewMap[axis];
            out = V2(m.xs * (p[m.xa] - r.O[m.xa]), m.ys * (p[m.ya] - r.O[m.ya]));
            return;
        }
        if (axis != e_PAxis_Persp && axis != e_PAxis_3D)
            return;
        V3 dir = axis == e_PAxis_Persp ? p - camRay.o : -r.K;
        if (axis == e_PAxis_Persp)
            dir.Normalize();
        const V3 from = axis == e_PAxis_Persp ? camRay.o : p;
        const double den = r.K.Dot(dir);
        V3 h = p;
        if (den != 0)
            h = from + dir * ((r.O - from).Dot(r.K) / den);
        const V3 d = h - r.O;
        out = V2(r.I.Dot(d), r.J.Dot(d));
    }
    // Pixels from viewport coordinates: with a set viewport box from the back
    // end, rows grow downwards from its top edge and the view centre is the
    // middle of the box; without one, the coordinates divided by the pixel
    // size. A zero pixel size leaves the coordinates as they are.
    V2 CalcPntVptToPixLW(const V2& v) const {
        if (pixSize == 0)
            return v;
        const V2 q(v.x / pixSize, v.y / pixSize);
        const Box2<double>* box = BoxVpt();
        if (box == nullptr || !box->set)
            return q;
        const double w = (box->max.x - box->min.x) / pixSize;
        const double h = (box->max.y - box->min.y) / pixSize;
        return V2(q.x + w / 2, h - (q.y + h / 2));
    }
    V2 CalcPntWorldToPix(const V3& p) const override {
        V2 v;
        CalcPntWorldToVptLW(v, p);
        return CalcPntVptToPixLW(v);
    }
    // Parallel: both ray points dropped along K onto the reference plane;
    // perspective: both seen from the camera on the plane; axis views: the
    // depth coordinate cleared. A direction of zero length stays zero; any
    // other view axis leaves out as it is.
    void ProjectRayWorldToView(BRay3<double>& out, const BRay3<double>& in) const override {
        if (IsAxisView(axis)) {
            out = in;
            out.NormalizeOrtho(axis % 3);
            return;
        }
        if (axis != e_PAxis_Persp && axis != e_PAxis_3D)
            return;
        const V3 q = in.o + in.d;
        V3 a = in.o, b = q;
        if (axis == e_PAxis_3D) {
            const double kk = rcs.K.Dot(rcs.K);
            if (kk != 0) {
                a = in.o - rcs.K * ((in.o - rcs.O).Dot(rcs.K) / kk);
                b = q - rcs.K * ((q - rcs.O).Dot(rcs.K) / kk);
            }
        } else {
            if (!rcs.IntersectEventCSys(a, BRay3<double>(camRay.o, in.o - camRay.o)))
                a = in.o;
            if (!rcs.IntersectEventCSys(b, BRay3<double>(camRay.o, q - camRay.o)))
                b = q;
        }
        out.o = a;
        out.d = b - a;
        out.d.Normalize();
    }

    // The text of a distance held in host units: metres in the global unit
    // system and digits ("Units" of "Global"). One buffer serves every
    // viewport; the text stays valid until the next call.
    const char* CalcDimStr(double d) override;

    // ---- drawings (ViewportDraw.cpp); s is the pixel size, n pixel counts

    using Vpt<double>::DRAW_CROSS;
    // Two lines through p, size pixels each way along cs's unit I and J.
    void DRAW_CROSS(const V3& p, int size, const CSys<double>& cs, e_Col col) override;
    // Screen-space crosses, boxes and object frames: this system draws none.
    void DRAW_CROSS_SCR(const V3& /*p*/, int /*size*/, e_Col /*col*/) {}
    void DRAW_BOX_SCR(const Box2<double>& /*box*/, e_Col /*col*/) {}
    void DRAW_OBJ_FRAME(const Box3<double>& /*box*/, e_Col /*col*/) {}
    // The world line through a and b, 1000 pixels beyond each.
    void DRAW_AXIS(const V3& a, const V3& b, e_Col col) override;
    // The world line from a through b, 1000 pixels beyond b.
    void DRAW_HAXIS(const V3& a, const V3& b, e_Col col);
    // n pixels either way from p along d.
    void DRAW_RULER(const V3& p, const V3& d, int n, e_Col col);
    // Letters and axis lines n pixels along cs's unit I and J.
    void DRAW_UCS(const CSys<double>& cs, e_Col col, int n);
    // The bottom and top rectangles of a box given in cs (no vertical edges).
    void DRAW_BOX(const CSys<double>& cs, const Box3<double>& box, e_Col col);
    // A closed polyline of radius r in cs's XY plane, from (0, r, 0), n
    // segments a quarter (at least one).
    void DRAW_CIRC(const CSys<double>& cs, double r, int n, e_Col col);
    // Circles in cs's XY, XZ and YZ planes.
    void DRAW_SPH(const CSys<double>& cs, double r, int n, e_Col col);
    // A sphere of 32 segments a quarter in the world's directions.
    void DRAW_BUB(const Bubble3<double>& bubble, e_Col col);
    void DRAW_TEXT_SCR(const V3& p, const char* text, e_Col col, e_Cage9 anchor) override;
    void DRAW_TEXT_VPT(const V2& v, const char* text, e_Col col, e_Cage9 anchor) override;
    // An integer at a point.
    void DRAW_INT(const V3& p, int value, e_Col col);
    // Text at p + d * (n * s * f).
    void DRAW_COMMENT_NORM(const V3& p, const V3& d, double f, int n, const char* text, e_Col col);
    // A distance's text at a point (colour 3).
    void DRAW_DISTANCE_leg(const V3& p, double d);
    // The length from a to b at their middle, moved 25 pixels away from r
    // when r is given; nothing for a length below 1e-10, or, in an axis view,
    // for points closer than 1e-5 in the view plane. True when drawn.
    bool DRAW_DISTANCE_leg(const V3& a, const V3& b, const V3* r);
    // An arc of eight lines between the legs and the angle in degrees
    // ("%.2f").
    void DRAW_ANGLE(const V3& a, const V3& vertex, const V3& b, e_Col col);
    // Text 30 below the picture of a box (grown by 4 pixels in axis views).
    void DRAW_OBJ_NOTE(const Box3<double>& box, const char* text, e_Col col);

    // ---- model geometry (ViewportDrawGeom.cpp)

    // The polyline through a segment's display points (NurbsDiv a span), or
    // through those between t0 and t1.
    void DRAW_NSEG(const BaseSeg<double>& seg, e_Col col);
    void DRAW_NSEG(const BaseSeg<double>& seg, double t0, double t1, e_Col col);
    // The polyline through the display points of a chain of segments, taken
    // from cs to world when a system is given.
    void DRAW_CUR(const Container<BaseSeg<double>>& chain, bool closed, e_Col col);
    void DRAW_CUR(const Container<BaseSeg<double>>& chain, bool closed, const CSys<double>& cs, e_Col col);
    // The picked end of a curve segment and the half of the segment at it.
    void DRAW_NSEGEND(const Curs& curves, const CurPick<double>& pick, e_Col col);
    // Edge e of a polygon, to the next corner.
    void DRAW_POLEDG(const Pol& pol, int e, e_Col col);
    // The edge a pick names on an object: segment EdgI of curve ItemI, edge
    // EdgI of polygon ItemI, or edge EdgI of loop Ih of surface ItemI;
    // nothing for other picks or what the object lacks.
    void DRAW_PICKSEG(const GObj& obj, const GeomPick<double>& pick, e_Col col);
    // The closed polyline of a polygon's corners taken from cs to world.
    void DRAW_POLYGON(const Pol& pol, const CSys<double>& cs, e_Col col);
    // Every boundary edge of a surface that is not a single point.
    void DRAW_SURF(const Surf& surf, e_Col col);
    // A shape instance's collision body: sphere, box or cylinder.
    void DRAW_INST_COL(const ShpInst& inst, e_Col col);

    // World text goes through the pixel text primitive at the point's pixel
    // position; a host back end draws its own world text instead.
    void DRAW_TEXT(const V3& p, const char* text, e_Col /*col*/) override {
        DRAW_TEXT_PIX(CalcPntWorldToPix(p), e_Cage9(8), text, 0, e_Col(4));
    }

    void DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Col /*col*/) override {
        const V2 q = CalcPntWorldToPix(p);
        DRAW_TEXT_PIX(V2(q.x, q.y - pix), e_Cage9(8), text, 0, e_Col(4));
    }
    void DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Col /*col*/) override {
        const V2 q = CalcPntWorldToPix(p);
        DRAW_TEXT_PIX(V2(q.x + pix, q.y), e_Cage9(8), text, 0, e_Col(4));
    }

    const BRay3<double>& CamRay() const override { return camRay; }
    double ScrPixSizeUnits() const override { return pixSize; }
    int PAxis() const override { return axis; }
    const CSys<double>& RCSysC() const override { return rcs; }
};
