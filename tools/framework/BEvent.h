#pragma once
// The tool framework's event: the cursor state the host adapter refreshes
// at every callback, over the viewport of the last mouse-down.

#include <cmath>
#include <numbers>

#include "options/drawing/SnapOpt.h"
#include "tools/framework/Viewport.h"
#include "view/Event.h"

class CSnap;

class BEvent : public Event<double> {
public:
    // Growth step of the lasso: long drags reallocate rarely.
    static constexpr int kLassoStep = 1024;

    SSlave<Viewport> vpt;      // viewport of the last mouse-down; weak
    BRay3<double> eventRay;    // cursor position and direction into the scene
    Box3<double> eventBox;     // world box of the cursor positions of the drag
    BRay3<double> downRay;     // the event ray at the last mouse-down
    Vec2<double> eventVpt;     // the cursor in viewport coordinates
    Box2<double> eventBoxVpt;  // viewport box swept by the drag
    DynamicArray<Vec2<double>> lasso;
    Vec2<double> downVpt;  // the cursor at the last mouse-down
    // The cursor position handed to the legacy tools: the host-snapped one
    // when the legacy grid mode is the host grid, else the raw one.
    Vec3<double> snapOutLeg;
    // The cursor's pixel position when the back end gives one; else zero.
    Vec2<double> eventPix;
    // Kept for the legacy snap engine: its rays and work plane of the last
    // query, made by the engine; the grid index (SnapGridI) and a second
    // number.
    SObject<BRay3<double>> snapRay;
    SObject<CSys<double>> snapCSys;
    SObject<BRay3<double>> snapRayA, snapRayB;
    DynamicArray<BRay3<double>> snapRays;
    int32_t snapGridI = 0;
    int32_t snapCount = 0;
    // The legacy snap engine of the active tool; empty when none is bound.
    SSlave<CSnap> snapEngine;

    BEvent() : m_this(kThisLink, this) {}
    // A copy keeps the phase, keys, selection mode, viewport, event ray and
    // the two viewport points; its drag state starts empty.
    BEvent(const BEvent& o)
        : Event<double>(o),
          vpt(o.vpt),
          eventRay(o.eventRay),
          eventVpt(o.eventVpt),
          downVpt(o.downVpt),
          m_this(kThisLink, this) {}
    BEvent& operator=(const BEvent&) = delete;
    // The engine link, the engine's storage, the lasso and the viewport link
    // go before the self link; the snap list goes with the base.
    ~BEvent() override {
        snapEngine.ReleaseFromRef();
        snapRays.Reset();
        snapRay.ResetObj();
        snapCSys.ResetObj();
        snapRayA.ResetObj();
        snapRayB.ResetObj();
        lasso.Reset();
        vpt.ReleaseFromRef();
        m_this.ReleaseFromRef();
    }

    const SMaster<BEvent>* ThisSLC() const { return &m_this; }
    SMaster<BEvent>* ThisSL() { return &m_this; }

    // Binds the event to the viewport of a mouse-down. A viewport of another
    // kind than Viewport cannot hold the view state the event reads, so the
    // event is then left without one.
    void ChangeViewport(Vpt<double>& v) {
        Viewport* vp = dynamic_cast<Viewport*>(&v);
        if (vp == vpt.Get() && vp != nullptr)
            return;
        vpt = vp;
    }
    using Event<double>::IsVpt;
    bool IsVpt(const Vpt<double>& v) const override { return vpt.Get() != nullptr && vpt.Get() == &v; }

    // Updates the drag state from the phase; the host binding calls it after
    // it has filled phase, keys, rays and points.
    void RefreshdSystem() {
        switch (phase) {
            case 0:
                downRay = eventRay;
                eventBox.Set2Pnt(eventRay.o, eventRay.o);
                eventBoxVpt.Set2Pnt(eventVpt, eventVpt);
                downVpt = eventVpt;
                lasso.Reset();
                lasso.Add(eventVpt, kLassoStep);
                break;
            case 1:
                eventBox.set = false;
                eventBoxVpt.set = false;
                lasso.Reset();
                DropStepCandidates();
                break;
            case 2:
                if (selMode == e_MouseSelect_Lasso) {
                    lasso.Add(eventVpt, kLassoStep);
                    eventBox += eventRay.o;
                    eventBoxVpt += eventVpt;
                } else if (selMode == e_MouseSelect_Box) {
                    eventBox.Set2Pnt(eventRay.o, downRay.o);
                    eventBoxVpt.Set2Pnt(eventVpt, downVpt);
                }
                DropStepCandidates();
                break;
            default:
                break;
        }
    }

    // A pixel radius in scene units at the depth of p in a perspective view.
    double CalcSnapThreshPersp(int pix, const V3& p) const {
        return CalcScenePointThresh(pix * ScrPixSizeUnits(), p);
    }
    // Whether a viewport point lies within the snap radius ("SnapPix"
    // pixels) of the cursor; false without a live viewport.
    bool IsPntSnapVpt(const V2& v) const {
        const Viewport* p = vpt.Get();
        if (!p)
            return false;
        return (eventVpt - v).Length() <= p->ScrPixSizeUnits() * SnapOptOfTree().Int(SnapOpt::kSnapPix);
    }
    // The horizontal drag since the mouse-down, in steps of "DeltaSens"
    // pixels: as a weight (10^-"DeltaWeightPrec" a step) and as an angle in
    // radians (10^-"DeltaAnglePrec" degrees a step). 0 when a step has no
    // length.
    double DeltaWeightRawX(const SnapOpt& opt) const {
        return DragSteps(opt) * std::pow(10.0, -opt.Int(SnapOpt::kDeltaWeightPrec));
    }
    double DeltaAngleRawX(const SnapOpt& opt) const {
        return DragSteps(opt) * (std::numbers::pi / 180.0) /
               std::pow(10.0, opt.Int(SnapOpt::kDeltaAnglePrec));
    }

    // The snap candidates, then, in a drag (phase 2) in a viewport of the
    // event's view, the box outline (dashed, colour 1) or the lasso (solid,
    // closed by a dashed line).
    void Draw(Vpt<double>& v, bool flag) override {
        Event<double>::Draw(v, flag);
        const Viewport* own = vpt.Get();
        if (!own || own->PAxis() != v.PAxis() || phase != 2)
            return;
        const e_Col col = e_Col(1);
        if (selMode == e_MouseSelect_Box) {
            const V2 &d = downVpt, &e = eventVpt;
            v.DRAW_LINE_DASH_VPT(d, V2(d.x, e.y), 8, 4, col);
            v.DRAW_LINE_DASH_VPT(d, V2(e.x, d.y), 8, 4, col);
            v.DRAW_LINE_DASH_VPT(e, V2(d.x, e.y), 8, 4, col);
            v.DRAW_LINE_DASH_VPT(e, V2(e.x, d.y), 8, 4, col);
        } else if (selMode == e_MouseSelect_Lasso && lasso.Count() > 0) {
            for (int i = 1; i < lasso.Count(); ++i)
                v.DRAW_LINE_VPT(lasso[i - 1], lasso[i], col);
            v.DRAW_LINE_DASH_VPT(lasso[0], lasso[lasso.Count() - 1], 8, 4, col);
        }
    }

    const Vpt<double>* VptDC() const override { return vpt.Get(); }
    // Without a live viewport the camera stands at the origin and the
    // reference system is the world's; callers test IsVpt first.
    V3 CamPnt() const override { return vpt.Get() ? vpt->CamRay().o : V3(); }
    const BRay3<double>& CamRay() const override { return vpt.Get() ? vpt->CamRay() : m_noRay; }
    const CSys<double>& RCSysC() const override { return vpt.Get() ? vpt->RCSysC() : m_world; }
    // Without a live viewport, 1/6300.
    double ScrPixSizeUnits() const override { return vpt.Get() ? vpt->ScrPixSizeUnits() : 1.0 / 6300.0; }
    Vec3<double> CalcSnapOut_leg() const { return snapOutLeg; }

    // Without a live viewport, 1/630000.
    double ViewThresh() const override { return vpt.Get() ? vpt->Thresh() : 1.0 / 630000.0; }
    const V2& EventPix() const override { return eventPix; }
    const int32_t& SnapGridI() const override { return snapGridI; }
    const V2& EventVpt() const override { return eventVpt; }
    const Box2<double>& EventBoxVpt() const override { return eventBoxVpt; }
    const DynamicArray<V2>& EventLassoVpt() const override { return lasso; }
    const BRay3<double>& EventRay() const override { return eventRay; }
    const Box3<double>& EventBox() const override { return eventBox; }
    const V2& DownVpt() const override { return downVpt; }
    const BRay3<double>& DownRay() const override { return downRay; }

private:
    // Each drag step and each release starts without snap candidates and
    // without a constraint (the event owns none yet: it comes with the
    // constraint classes).
    void DropStepCandidates() { snaps.ResetObj(); }
    double DragSteps(const SnapOpt& opt) const {
        const double s = ScrPixSizeUnits() * opt.Int(SnapOpt::kDeltaSens);
        const double n = (eventVpt.x - downVpt.x) / s;
        return s > 0 && std::isfinite(n) ? n : 0.0;
    }

    SMaster<BEvent> m_this;
    BRay3<double> m_noRay;
    CSys<double> m_world{V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()};
};
