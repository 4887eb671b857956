#pragma once
// A viewport of the tool framework: the drawing target geometry sees, with the
// view state the host fills in.

#include "view/Vpt.h"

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
