/*
 * Turns one click and the drags after it into two spacings and a rotation, kept in the size tags
 * and the tool system. The click makes the handles, all on one point. A drag measures the current
 * handle along an axis and writes its size tag, or turns the axes, and Refresh then puts the
 * handles where the tags say. Handle positions therefore follow from the tags, and a size changed
 * by other means moves its handle too. Refresh places handles only while the tool is dirty and
 * phased.
 */
#include "tools/sketch/ArrayTool.h"

#include <cmath>

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/UcsConstr.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/TagValues.h"

namespace {

// A size that is not finite leaves the handle where it was.
void PutHnd(HndLeg* h, const Vec3<double>& p) {
    // Both positions are written together, so they agree after every placement.
    if (h && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
        h->pos = p;
        h->downPos = p;
    }
}

void Anchor(const SSlave<UcsBut>& but, const HndLeg* h) {
    if (UcsBut* b = but.Get())
        b->AttachHnd(h);
}

// Where each count button sits beside its handle, its kind and label.
struct CountBut {
    int x, y;
    e_ButType type;
    int value;
    const char* label;
};
// The rows stand in the order of the button enum: IniHandlesButtons uses one index for this table
// and for m_buts, and gives the rows before kYMinus to the X count, the others to the Y count.
constexpr CountBut kCountButs[] = {
    {-1, 0, 2, 1, " - "},
    {-1, 1, 1, 0, " + "},
    {-1, -1, 2, 1, " - "},
    {0, -1, 1, 0, " + "},
};
static_assert(sizeof(kCountButs) / sizeof(kCountButs[0]) == ArrayTool::kButCount);

}  // namespace

ArrayTool::ArrayTool() {
    ArrayTool::AllocTags();
}

ArrayTool::~ArrayTool() {
    ResetHnds();
    for (int i = kButCount - 1; i >= 0; --i)
        m_buts[i].ReleaseFromRef();
}

void ArrayTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    // Starting at the present count makes the call repeatable: a tool that has just "SizeX" gets
    // the other two, a full one gets nothing. The lower bound adds nothing while base tags are
    // still missing.
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kArrayTagCount; ++i)
        switch (i) {
            case kSizeX:
            case kSizeY: {
                auto* d = new DistCell;
                d->Ini(0.0);
                AddTag(i == kSizeX ? "SizeX" : "SizeY", d);
                break;
            }
            case kSizeHnd:
                AddTag("SizeHnd", new BoolCell(true));
                break;
            default:
                break;
        }
}

void ArrayTool::DefaultTags() {
    if (TagCount() >= kArrayTagCount) {
        // The key is checked before the cast, so a cell of another type keeps its value.
        if (Cell* c = GetTagM(kSizeHnd)->GetDirt(); c && c->CellSKey() == BoolCell::kCellKey)
            static_cast<BoolCell*>(c)->Ini(true);
        for (const int i : {kSizeY, kSizeX})
            if (Cell* c = GetTagM(i)->GetDirt(); c && c->IsInherited(DblCell::kCellKey))
                static_cast<DblCell*>(c)->Ini(0.0);
    }
    CsTool::DefaultTags();
}

double ArrayTool::SizeX() const {
    return DblOf(this, kSizeX);
}

double ArrayTool::SizeY() const {
    return DblOf(this, kSizeY);
}

bool ArrayTool::IsSizeHnd() const {
    // Without the tag or its cell the answer is no; a cell of another type counts as on when its
    // integer is not 0.
    const Cell* c = TagCount() > kSizeHnd ? GetTag(kSizeHnd)->Get() : nullptr;
    if (c && c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->IsOn();
    return c && GetTag(kSizeHnd)->Int() != 0;
}

// --- handles and buttons ---------------------------------------------------

void ArrayTool::ResetHnds() {
    // The current handle is let go first when it is one of these, else it would still be current
    // after the loop below drops it. A current handle from elsewhere stays.
    if (const HndLeg* cur = CurHnd())
        for (const SObject<HndLeg>& h : m_hnds)
            if (cur == h.Get())
                ReleaseCurHnd();
    for (int i = kHndCount - 1; i >= 0; --i)
        m_hnds[i].ResetObj();
}

void ArrayTool::Reset() {
    ResetHnds();
    CsTool::Reset();
}

void ArrayTool::IniHandlesButtons(Tag& countX, Tag& countY, Tag& /*countZ*/) {
    // Buttons that exist keep the count they were made on, so a second call just fills gaps.
    for (int i = 0; i < kButCount; ++i) {
        if (m_buts[i].Get())
            continue;
        const CountBut& c = kCountButs[i];
        m_buts[i] = AddBToolButton(c.x, c.y, 0, c.type, c.value, c.label, i < kYMinus ? countX : countY);
    }
    for (const SSlave<UcsBut>& b : m_buts)
        if (UcsBut* but = b.Get())
            but->shown = 1;
}

// --- mouse -----------------------------------------------------------------

void ArrayTool::FirstMouseClick(BEvent& event, BScene& scene) {
    CsTool::FirstMouseClick(event, scene);
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = 1;
    const Vec3<double> p = event.CalcSnapOut_leg();
    ResetHnds();
    m_hnds[kPivHnd].MoveObj(new CsHnd(p, 0, this, kCsHnd_Cross | kCsHnd_Pivot));
    if (IsSizeHnd()) {
        m_hnds[kXHnd].MoveObj(new CsHnd(p, 2, this, kCsHnd_Cross));
        m_hnds[kYHnd].MoveObj(new CsHnd(p, 2, this, kCsHnd_Cross));
        m_hnds[kRotHnd].MoveObj(new CsHnd(p, 2, this, kCsHnd_DoubleI));
        // Built on the pivot handle, which must exist by now; without a work UCS the rotation
        // handle gets no constraint here.
        if (const BUcs* ucs = WorkUcsC())
            m_hnds[kRotHnd]->constr.MoveObj(
                new PivUcsConstr(*ucs, nullptr, SSlave<HndLeg>(m_hnds[kPivHnd].Get())));
    }
    SetCurHnd(m_hnds[kPivHnd].Get());
}

int ArrayTool::MouseMove(BEvent& event, BScene& scene) {
    if (CsTool::MouseMove(event, scene) != 0)
        return kMouseMoved;
    const HndLeg* h = CurHnd();
    CSys<double> cs;
    if (!h || !CalcToolRCSys(cs))
        return kMouseMoved;
    const Vec3<double> d = h->Pos() - cs.O;
    if (h == m_hnds[kXHnd].Get()) {
        // Dividing by the squared axis length gives the size in axis lengths, as Refresh needs it:
        // with I (2,0,0) and d (6,1,0) it is 12 / 4 = 3, and the handle goes to O + I * 3, 6 away.
        // Behind the pivot the size is negative; an axis of no length gives 0.
        const double ii = cs.I.Dot(cs.I);
        SetDblDirtSynap(*this, kSizeX, ii == 0 ? 0.0 : d.Dot(cs.I) / ii);
    } else if (h == m_hnds[kYHnd].Get()) {
        const double jj = cs.J.Dot(cs.J);
        SetDblDirtSynap(*this, kSizeY, jj == 0 ? 0.0 : d.Dot(cs.J) / jj);
    } else if (h == m_hnds[kRotHnd].Get()) {
        ToolCSysOriginIPntModif(cs.O, h->Pos());
        // The size handles follow the turned axes at the next refresh.
        DblDirtSynap(*this, kSizeX);
        DblDirtSynap(*this, kSizeY);
    }
    return kMouseMoved;
}

// --- refresh and drawing ---------------------------------------------------

void ArrayTool::Refresh() {
    CSys<double> cs;
    if (IsDirty() && IsPhased() && TagCount() >= kArrayTagCount && CalcToolRCSys(cs)) {
        if (BTag* x = GetTagM(kSizeX); x->IsDirty()) {
            x->Refresh();
            PutHnd(m_hnds[kXHnd].GetM(), cs.O + cs.I * SizeX());
        }
        if (BTag* y = GetTagM(kSizeY); y->IsDirty()) {
            y->Refresh();
            PutHnd(m_hnds[kYHnd].GetM(), cs.O + cs.J * SizeY());
        }
        // Placed on every pass, not just for a dirty "SizeX": a size of 6 puts it at O + I * 3, a
        // size of 0 on the origin.
        if (m_hnds[kRotHnd].Get() && m_hnds[kXHnd].Get())
            PutHnd(m_hnds[kRotHnd].GetM(), cs.O + cs.I * (SizeX() * 0.5));
        // Passed anew each time, because a first click replaces the handles.
        for (const int b : {kXMinus, kXPlus})
            Anchor(m_buts[b], m_hnds[kXHnd].Get());
        for (const int b : {kYMinus, kYPlus})
            Anchor(m_buts[b], m_hnds[kYHnd].Get());
    }
    CsTool::Refresh();
}

void ArrayTool::DrawHelpers(Viewport& vpt, bool showDist) {
    if (!IsPhased())
        return;
    const HndLeg* piv = m_hnds[kPivHnd].Get();
    const HndLeg* x = m_hnds[kXHnd].Get();
    const HndLeg* y = m_hnds[kYHnd].Get();
    if (IsSizeHnd()) {
        if (x && x->enabled && piv) {
            vpt.DRAW_LINE(piv->Pos(), x->Pos(), e_Col(2));
            vpt.DRAW_TEXT_RIGHT(x->Pos(), 10, "x", e_Col(3));
        }
        if (y && y->enabled && piv) {
            vpt.DRAW_LINE(piv->Pos(), y->Pos(), e_Col(2));
            vpt.DRAW_TEXT_UP(y->Pos(), 10, "y", e_Col(3));
        }
    } else {
        CSys<double> cs;
        if (CalcToolRCSys(cs))
            vpt.DRAW_CSYS_XY(cs, e_Col(3), 50);
    }
    // The dimensions go by which handles exist, not by "SizeHnd".
    if (!showDist || !piv)
        return;
    if (x)
        vpt.DRAW_DISTANCE_leg(piv->Pos(), x->Pos(), nullptr);
    if (y)
        vpt.DRAW_DISTANCE_leg(piv->Pos(), y->Pos(), nullptr);
}
