#pragma once
// A viewport back end that records every primitive drawn, in order: the
// headless host draws into it, and tests compare what was drawn. It needs
// nothing beyond the framework and the foundation.

#include <string>
#include <vector>

#include "tools/framework/Viewport.h"
#include "view/Vpt.h"

enum class e_VptPrim : int32_t {
    Line,
    LineBold,
    LinePix,
    LinePixFast,
    LineDotPix,
    LineDashPix,
    Pnt,
    PntPix,
    PntPixFast,
    Text,
    TextPix,
};

struct VptPrim {
    e_VptPrim kind;
    Vec3<double> a, b;    // world points (a only for points and text)
    Vec2<double> pa, pb;  // pixel points
    int spacing = 0;      // dot spacing, or dash length
    int gap = 0;
    int brush = 0;
    int col = 0;
    int anchor = 0;
    std::string text;
};

class RecordVpt : public Viewport {
public:
    std::vector<VptPrim> prims;
    int nurbsDiv = 8;
    int wghtDigits = 3;
    int knotDigits = 3;

    // Optional window boxes; unset (the default) means the back end gives none.
    Box2<double> boxPix;
    Box2<double> boxVpt;

    // A perspective view of pixel size 1 onto the world XY plane, the camera
    // 1000 units out along K: points of that plane project onto their own x
    // and y.
    RecordVpt() { SetView(e_PAxis_Persp, 1, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3())); }

    // Sets the view state as a host binding does before an event or a redraw.
    // Without a camera ray the camera stands 1000 units out along K, looking
    // back at the view centre.
    void SetView(int viewAxis, double pix, const CSys<double>& ref, const BRay3<double>* cam = nullptr) {
        axis = viewAxis;
        pixSize = pix;
        rcs = ref;
        camRay = cam ? *cam : BRay3<double>(ref.O + ref.K * 1000.0, -ref.K);
    }

    // The cursor's ray over the world point p as tests and benchmarks aim
    // it: from p down -z in axis views (they look at the XY plane), from p
    // away from the camera in 3D views.
    BRay3<double> CursorRay(const V3& p) const {
        if (IsPAxisView(axis))
            return BRay3<double>(p, V3(0, 0, -1));
        V3 d = p - camRay.o;
        d.Normalize();
        return BRay3<double>(p, d);
    }

    // The recorded primitives of one kind, in order.
    std::vector<VptPrim> Of(e_VptPrim kind) const {
        std::vector<VptPrim> out;
        for (const VptPrim& p : prims)
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }
    size_t CountOf(e_VptPrim kind) const {
        size_t n = 0;
        for (const VptPrim& p : prims)
            n += p.kind == kind;
        return n;
    }
    // The texts drawn, world and pixel labels alike, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const VptPrim& p : prims)
            if (p.kind == e_VptPrim::Text || p.kind == e_VptPrim::TextPix)
                out.push_back(p.text);
        return out;
    }
    void Clear() { prims.clear(); }

    void DRAW_LINE(const V3& a, const V3& b, e_Col col) override { World(e_VptPrim::Line, a, b, 0, col); }
    void DRAW_LINE_BOLD(const V3& a, const V3& b, e_Col col) override {
        World(e_VptPrim::LineBold, a, b, 0, col);
    }
    void DRAW_LINE_PIX(const V2& a, const V2& b, e_Col col) override {
        Pix(e_VptPrim::LinePix, a, b, 0, col);
    }
    void DRAW_LINE_PIX_FAST(const V2& a, const V2& b) override {
        Pix(e_VptPrim::LinePixFast, a, b, 0, e_Col(0));
    }
    void DRAW_LINE_DOT_PIX(const V2& a, const V2& b, int spacing, e_BrushSize brush, e_Col col) override {
        VptPrim& p = Pix(e_VptPrim::LineDotPix, a, b, brush, col);
        p.spacing = spacing;
    }
    void DRAW_LINE_DASH_PIX(const V2& a, const V2& b, int dash, int gap, e_Col col) override {
        VptPrim& p = Pix(e_VptPrim::LineDashPix, a, b, 0, col);
        p.spacing = dash;
        p.gap = gap;
    }
    void DRAW_PNT(const V3& p, e_BrushSize brush, e_Col col) override {
        World(e_VptPrim::Pnt, p, p, brush, col);
    }
    void DRAW_PNT_PIX(const V2& p, e_BrushSize brush, e_Col col) override {
        Pix(e_VptPrim::PntPix, p, p, brush, col);
    }
    void DRAW_PNT_PIX_FAST(const V2& p, e_BrushSize brush) override {
        Pix(e_VptPrim::PntPixFast, p, p, brush, e_Col(0));
    }
    void DRAW_TEXT(const V3& p, const char* text, e_Col col) override {
        World(e_VptPrim::Text, p, p, 0, col).text = text ? text : "";
    }
    void DRAW_TEXT_PIX(const V2& p, e_Cage9 anchor, const char* text, unsigned /*flags*/,
                       e_Col col) override {
        VptPrim& r = Pix(e_VptPrim::TextPix, p, p, 0, col);
        r.anchor = anchor;
        r.text = text ? text : "";
    }

    int NurbsDiv() const override { return nurbsDiv; }
    int WghtDigits() const override { return wghtDigits; }
    int KnotDigits() const override { return knotDigits; }
    const Box2<double>* BoxPix() const override { return boxPix.set ? &boxPix : nullptr; }
    const Box2<double>* BoxVpt() const override { return boxVpt.set ? &boxVpt : nullptr; }

private:
    VptPrim& World(e_VptPrim kind, const V3& a, const V3& b, int brush, int col) {
        VptPrim p{kind, a, b, V2(), V2(), 0, 0, brush, col, 0, {}};
        prims.push_back(p);
        return prims.back();
    }
    VptPrim& Pix(e_VptPrim kind, const V2& a, const V2& b, int brush, int col) {
        VptPrim p{kind, V3(), V3(), a, b, 0, 0, brush, col, 0, {}};
        prims.push_back(p);
        return prims.back();
    }
};
