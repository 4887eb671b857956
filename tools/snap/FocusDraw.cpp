/*
 * Draws what the focus shows in a viewport: optional debug output, the UCS, the heads-up texts,
 * and then the focused object or, without one, the waiting patterns. Nothing is drawn before a
 * tool kind is chosen or while the event phase is -1. The heads-up texts combine a position
 * read-out of the best snap candidate with a caption naming the active snap step.
 */
#include <string>

#include "objects/NTool.h"
#include "options/drawing/SnapOpt.h"
#include "tools/snap/Focus.h"
#include "view/BScene.h"
#include "view/SnapGridDist.h"

namespace {

// Colours of the X, Y and Z read-outs.
constexpr int kAxisCol[3] = {7, 3, 10};
// The grid system's components shown as U and V in axis views 0 to 5.
constexpr int kAxisUV[6][2] = {{2, 1}, {0, 2}, {0, 1}, {2, 1}, {0, 2}, {0, 1}};

double Comp(const Vec3<double>& v, int k) {
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

// The row must be 0, 1 or 2, as it indexes the offsets directly. They are 16 pixels apart, with
// row 0 farthest from the box's upper y limit.
void Line(Vpt<double>& vpt, const Box2<double>& b, int row, const char* head, double value, int col) {
    std::string text = head;
    text += vpt.CalcDimStr(value);
    const double ys[3] = {b.max.y - 92, b.max.y - 76, b.max.y - 60};
    vpt.DRAW_TEXT_PIX(Vec2<double>(b.min.x + 5, ys[row]), e_Cage9(0), text.c_str(), 12, e_Col(col));
}

}  // namespace

void Focus::Draw(Vpt<double>& vpt, BScene& scene) {
    Event<double>* ev = m_event.GetM();
    const bool own = ev && ev->IsVpt(vpt);
    if (m_choiceKey == 0 || !ev || ev->phase == -1)
        return;
    if (SnapOptOfTree().Int(SnapOpt::kDebug) != 0)
        ev->Draw(vpt, true);
    DrawUcs(vpt);
    // The texts describe the event's cursor, so they appear only in the viewport the event belongs
    // to; the UCS and the object are drawn in whichever viewport is passed.
    if (own)
        DrawHudText(vpt, scene);
    if (Choice* c = m_choice.Get()) {
        c->Draw(vpt, nullptr);
    } else if (const Container<BasePattern<double>>* pats = m_patterns.Get()) {
        for (int i = 0; i < pats->Count(); ++i)
            if ((*pats)[i])
                (*pats)[i]->Draw(vpt);
    }
}

void Focus::DrawUcs(Vpt<double>& vpt) {
    const Event<double>* ev = m_event.Get();
    if (!ev || !SnapOptOfTree().IsUcs())
        return;
    const BUcs* ucs = nullptr;
    Choice* c = m_choice.Get();
    // A focused sketch tool shows its work UCS or none: if its tag is missing, the scene UCS does
    // not step in. The scene UCS appears only in the hover phase.
    if (c && c->IsCsTool()) {
        auto* tool = dynamic_cast<HCell*>(c->ToolM());
        const int i = tool ? tool->FindTag("WorkUcs") : -1;
        const Tag* tag = i >= 0 ? tool->GetTagT(i) : nullptr;
        ucs = tag ? dynamic_cast<const BUcs*>(tag->Get()) : nullptr;
    } else if (IsUcsHoverPhase()) {
        ucs = m_ucs.Get();
    }
    if (ucs)
        ucs->Draw(vpt, *ev);
}

void Focus::DrawHudText(Vpt<double>& vpt, BScene& scene) {
    const Box2<double>* box = vpt.BoxPix();
    const Event<double>* ev = m_event.Get();
    if (!box || !ev)
        return;
    const Box2<double>& b = *box;
    const SnapOpt& opt = SnapOptOfTree();
    const EventSnaps<double>* snaps = ev->snaps.Get();
    const GeomEventPick<double>* best = snaps ? snaps->SnapPntBestDefer() : nullptr;
    // The read-out needs a snap candidate and gives way while a button is hovered.
    if (opt.Int(SnapOpt::kUcsHudPos) != 0 && best && !m_buttons.hovered) {
        const Vec3<double>& p = best->p;
        const int axis = vpt.PAxis();
        if (opt.Int(SnapOpt::kUcsHudMode) == 1) {
            Line(vpt, b, 0, "X: ", p.x, kAxisCol[0]);
            Line(vpt, b, 1, "Y: ", p.y, kAxisCol[1]);
            Line(vpt, b, 2, "Z: ", p.z, kAxisCol[2]);
        } else if (axis >= 0 && axis <= 5) {
            const Vec3<double> zero(0, 0, 0);
            CSys<double> grid(zero, zero, zero, zero);
            scene.ReadGridCSys(grid);
            Vec3<double> l;
            grid.CalcPntWorldToIjk(l, p);
            // In view 1 the table gives 0 and 2, so U shows the grid system's x in colour 7 and V
            // its z in colour 10.
            const int u = kAxisUV[axis][0], v = kAxisUV[axis][1];
            Line(vpt, b, 1, "U:   ", Comp(l, u), kAxisCol[u]);
            Line(vpt, b, 2, "V:   ", Comp(l, v), kAxisCol[v]);
        } else {
            // Views outside 0 to 5 have no table row, so the point is measured in the plane of the
            // scene UCS instead.
            const Vec2<double> uv = m_ucs->RCSysC().CalcPntWorldToIj(p);
            Line(vpt, b, 1, "U:   ", uv.x, kAxisCol[0]);
            Line(vpt, b, 2, "V:   ", uv.y, kAxisCol[2]);
        }
    }
    if (opt.Int(SnapOpt::kShowGridHud) == 0)
        return;
    bool g = false, r = false;
    if (IsChoiceSKeyInherited(CreateNTool::kCellKey) || IsChoiceSKeyInherited(ModifyNTool::kCellKey)) {
        g = opt.Int(SnapOpt::kGrid) != 0;
        // The ruler counts only in mode 1; in division mode there is no fixed step to name.
        // Outside creation and modifying kinds both flags stay false, and unless the kind edits,
        // the caption is skipped.
        r = opt.Int(SnapOpt::kRul) != 0 && opt.Int(SnapOpt::kRulMode) == 1;
    }
    std::string text;
    if (IsChoiceSKeyInherited(EditNTool::kCellKey))
        text = "Value Snap: ";
    else if (g && r)
        text = "Grid-Ruler Snap: ";
    else if (g)
        text = "Grid Snap: ";
    else if (r)
        text = "Ruler Snap: ";
    if (text.empty())
        return;
    // The step is worked out for this viewport and the scene UCS, even while a focused tool has
    // its own work UCS.
    text += vpt.CalcDimStr(SnapOpt::CalcGridDist(vpt, m_ucs->RCSysC(), opt.Int(SnapOpt::kGridMode),
                                                 opt.Int(SnapOpt::kGridAutoPix),
                                                 opt.Dist(SnapOpt::kGridFixDist)));
    vpt.DRAW_TEXT_PIX(Vec2<double>((b.min.x + b.max.x) / 2, b.max.y - 10), e_Cage9(8), text.c_str(), 0,
                      e_Col(4));
}
