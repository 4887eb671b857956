/*
 * Lays out, draws and hit-tests the viewport buttons, and keeps track of which are hovered,
 * pressed or opened as menus. Events pass from Buttons to its groups and from a group to its
 * buttons, and the first one hit takes the event. A group's CalcPixBox must run before its buttons
 * compute their boxes, because it sets the base cell they are placed from. An open menu is
 * remembered in the shared s_menu_hover_last link, which outlives the clearing of the hover flags
 * at the start of each hover pass. Buttons linked to a menu root are enabled only while that root
 * counts as hovered.
 */
#include "tools/framework/Buttons.h"

#include <cstring>

// ---- But

template <class T>
But<T>::But(const char* text, const Vec2<int>& pos) : m_this(kThisLink, this) {
    // A null text becomes an empty label. The button covers one cell until a derived class or the
    // owner sets a larger layout.
    label.SetString(text ? text : "");
    hint.SetString("");
    layout.min = pos;
    layout.max = Vec2<int>(pos.x + 1, pos.y + 1);
    layout.set = true;
    // The number of live buttons bounds the walks along the menu roots, so construction and
    // destruction have to keep it exact.
    ++s_count;
}

template <class T>
But<T>::~But() {
    --s_count;
    m_this.ReleaseFromRef();
}

template <class T>
const char* But<T>::Name() const {
    // Never returns null, since Draw reads the first character without a test. Overrides have to
    // keep to this.
    const char* t = label.GetString();
    return t ? t : "";
}

template <class T>
bool But<T>::IsEnabled() const {
    // A menu item depends on its root first: while the root's menu is closed the item is disabled,
    // and so it is neither drawn nor hit and takes no room in the group.
    const But* root = menuRoot.Get();
    if (root && !root->IsHoverRecur())
        return false;
    if (!enabled)
        return false;
    // Without a key or a cell there is no condition and the button is enabled; otherwise the cell
    // decides.
    const Cell* c = enableCell.Get();
    if (enableKey == 0 || !c)
        return true;
    return c->ProcessCheck(enableKey);
}

template <class T>
bool But<T>::IsUsed() const {
    // The default is the reverse of IsEnabled: without a key or a cell the button does not count
    // as used.
    const Cell* c = useCell.Get();
    return IsEnabled() && useKey != 0 && c && c->ProcessCheck(useKey);
}

template <class T>
bool But<T>::CalcBoxPix(Box2<T>& out, const Box2<T>& grp, const ButSize& size, bool inset) const {
    if (!IsEnabled())
        return false;
    // Layout rows count from the group's max pixel y towards smaller y, so layout max gives pixel
    // min. With cell size 20, a group box starting at x 100 and ending at y 200, and base (0, 0),
    // the layout (1, 0) to (2, 1) covers x 120 to 140 and y 180 to 200.
    const T c = T(size.cell);
    out.min.x = grp.min.x + T(layout.min.x - base.x) * c;
    out.max.x = grp.min.x + T(layout.max.x - base.x) * c;
    out.min.y = grp.max.y - T(layout.max.y - base.y) * c;
    out.max.y = grp.max.y - T(layout.min.y - base.y) * c;
    out.set = true;
    // The inset leaves a gap between drawn frames. Hit tests leave it out, so there is no dead
    // strip between neighbouring buttons.
    if (inset) {
        const T d = T(size.inset);
        out.min = out.min + V2(d, d);
        out.max = out.max - V2(d, d);
    }
    return true;
}

template <class T>
bool But<T>::IsHit(const Event<T>& ev, const Box2<T>& grp, const ButSize& size) const {
    Box2<T> b;
    if (!CalcBoxPix(b, grp, size, false))
        return false;
    const V2& p = ev.EventPix();
    // Borders are inclusive, so a point on an edge shared by two buttons hits both; the group's
    // order decides which one gets it.
    return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y;
}

template <class T>
void But<T>::Draw(Vpt<T>& vpt, const Box2<T>& grp, const ButSize& size) {
    if (!CalcBoxPix(pixBox, grp, size, true))
        return;
    // The hover frame grows by one pixel in a copy, so pixBox keeps the plain frame.
    Box2<T> b = pixBox;
    if (hovered) {
        b.min = b.min - V2(1, 1);
        b.max = b.max + V2(1, 1);
    }
    // The first state that applies sets the colour: pressed, then used, then selected, then plain.
    const e_Col col = e_Col(pressed ? 7 : IsUsed() ? 10 : CalcSelStat() ? 1 : 8);
    const V2 c[4] = {b.min, V2(b.max.x, b.min.y), b.max, V2(b.min.x, b.max.y)};
    for (int k = 0; k < 4; ++k)
        vpt.DRAW_LINE_PIX(c[k], c[(k + 1) % 4], col);
    const V2 mid((b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2);
    // The label at the frame's middle pixel (not read as viewport
    // coordinates, which would place it far from its button).
    const char* name = Name();
    // A name that starts with '%' is not drawn as text; the frame still is.
    if (name[0] && name[0] != '%')
        vpt.DRAW_TEXT_PIX(mid, e_Cage9(8), name, 0, col);
    const char* h = hint.GetString();
    if (hovered && h && h[0])
        vpt.DRAW_TEXT_PIX(V2(mid.x, b.max.y + 17), e_Cage9(4), h, 0, e_Col(4));
}

template <class T>
bool But<T>::MouseHover(const Event<T>& ev, const Box2<T>& grp, const ButSize& size) {
    if (!IsHit(ev, grp, size))
        return false;
    hovered = true;
    // Hovering a menu item keeps the menus above it open. The item itself does not become the
    // remembered menu; the walk from its root decides that.
    if (But* root = menuRoot.Get()) {
        root->SetHoverMenuRecur();
        return true;
    }
    // Here the button has no root. It is remembered as the open menu if it is selected or opens on
    // hover; otherwise the hover is reported and nothing opens.
    if (!CalcSelStat() && menuKind != e_ButMenu_Hover)
        return true;
    if (s_menu_hover_last.Get() != this)
        s_menu_hover_last = *this;
    return true;
}

template <class T>
bool But<T>::MouseDown(const Event<T>& ev, const Box2<T>& grp, const ButSize& size) {
    if (!IsHit(ev, grp, size))
        return false;
    pressed = true;
    return true;
}

namespace {

// A root that opens its menu now: selected, or of the kind that opens on
// hover alone.
template <class T>
bool IsMenuOpener(const But<T>& b) {
    return b.CalcSelStat() || b.menuKind == e_ButMenu_Hover;
}

}  // namespace

// The walks up the roots stop after as many steps as there are buttons, so
// that links made past AllocMenuRoot's check can never loop for ever.
template <class T>
void But<T>::SetHoverMenuRecur() {
    if (!IsMenuOpener(*this))
        return;
    // Marks every root on the way up as menuHovered and remembers the topmost one. If a root
    // further up does not open its menu, the walk ends there and the remembered link is not
    // changed.
    But* b = this;
    for (int steps = 0; b && steps <= s_count; ++steps) {
        b->menuHovered = true;
        But* root = b->menuRoot.Get();
        if (!root) {
            if (s_menu_hover_last.Get() != b)
                s_menu_hover_last = *b;
            return;
        }
        if (!IsMenuOpener(*root))
            return;
        b = root;
    }
}

template <class T>
bool But<T>::IsHoverRecur() const {
    if (!IsMenuOpener(*this))
        return false;
    const But* r = this;
    for (int steps = 0; steps <= s_count; ++steps) {
        // A hovered button or the remembered menu anywhere up the chain is enough, as long as each
        // root passed on the way is an opener. With item, submenu and top menu, a remembered top
        // menu keeps the item enabled if the submenu is an opener too.
        if (r->hovered || r->menuHovered)
            return true;
        if (r == s_menu_hover_last.Get())
            return true;
        const But* root = r->menuRoot.Get();
        if (!root || !IsMenuOpener(*root))
            return false;
        r = root;
    }
    return false;
}

template <class T>
bool But<T>::AllocMenuRoot(But& root) {
    // The walk starts at the new root and looks for this button, so linking a button to itself or
    // to one of its own descendants is refused.
    const But* r = &root;
    for (int steps = 0; r && steps <= s_count; ++steps) {
        if (r == this)
            return false;
        r = r->menuRoot.Get();
    }
    // A link still left after the step limit means the chain does not end, so it is refused as
    // well.
    if (r)
        return false;
    if (menuRoot.Get() != &root)
        menuRoot = root;
    return true;
}

template <class T>
void But<T>::AllocMenu(const e_ButMenu& kind, But& a, But& b, But& c) {
    // The three buttons become items of this one's menu and from then on depend on its hover state
    // through IsEnabled.
    a.AllocMenuRoot(*this);
    b.AllocMenuRoot(*this);
    c.AllocMenuRoot(*this);
    menuKind = kind;
}

template <class T>
But<T>& But<T>::AllocDownCallback(const SSlave<Cell>& target, const SSlave<Cell>& message) {
    msgTarget = target;
    msg = message;
    return *this;
}

template <class T>
void But<T>::MouseDownMsg() {
    Cell* target = msgTarget.Get();
    const Cell* message = msg.Get();
    // A button without a target or a message is valid; its press just sends nothing.
    if (!target || !message)
        return;
    SSlave<Cell> answer = target->ProcessObj(*message);
    answer.ReleaseFromRef();
}

template <class T>
void But<T>::ReleaseUnHoveredMenu() {
    const But* b = s_menu_hover_last.Get();
    // Meant to run after a hover pass, when the flags are current. The link goes only if neither
    // the menu nor anything under it was hovered in that pass.
    if (b && !b->hovered && !b->menuHovered)
        s_menu_hover_last.ReleaseFromRef();
}

// ---- ButGroup

template <class T>
ButGroup<T>::ButGroup(e_ButGrpType t, e_Cage9 a, e_Cage9 p, const Vec2<int>& off, const SSlave<Tag>& show)
    : type(t), showTag(show), anchor(a), pivot(p), offset(off), m_this(kThisLink, this) {}

template <class T>
ButGroup<T>::~ButGroup() {
    m_this.ReleaseFromRef();
}

template <class T>
bool ButGroup<T>::IsShown() const {
    const Tag* t = showTag.Get();
    // Without a show tag the visible flag alone decides; with one, its value must also be at least
    // 1.
    return visible && (!t || t->Int() >= 1);
}

template <class T>
bool ButGroup<T>::CalcPixBox(Box2<T>& out, const Vpt<T>& vpt, const ButSize& size) {
    if (this->Count() == 0)
        return false;
    // The union of the enabled buttons' cells; none enabled gives no box.
    bool any = false;
    Vec2<int> lo, hi;
    for (int i = 0; i < this->Count(); ++i) {
        const But<T>* b = (*this)[i];
        // Disabled buttons take no part, so the group shrinks and is anchored anew when a menu
        // closes.
        if (!b || !b->IsEnabled())
            continue;
        if (!any) {
            lo = b->layout.min;
            hi = b->layout.max;
            any = true;
            continue;
        }
        lo = Vec2<int>(lo.x < b->layout.min.x ? lo.x : b->layout.min.x,
                       lo.y < b->layout.min.y ? lo.y : b->layout.min.y);
        hi = Vec2<int>(hi.x > b->layout.max.x ? hi.x : b->layout.max.x,
                       hi.y > b->layout.max.y ? hi.y : b->layout.max.y);
    }
    const Box2<T>* view = vpt.BoxPix();
    if (!any || !view)
        return false;
    // Storing the lowest used cell as base makes that cell the origin of the box. Buttons spanning
    // the cells (1, 0) to (4, 2) start at the box edge and not one column in; at cell size 20 the
    // box is 60 by 40.
    for (int i = 0; i < this->Count(); ++i)
        if (But<T>* b = (*this)[i]; b && b->IsEnabled())
            b->base = lo;
    const T c = T(size.cell);
    const Vec2<T> extent(c * (T(hi.x) - T(lo.x)), c * (T(hi.y) - T(lo.y)));
    // The offset is added before y is mirrored below, so a positive y offset moves the group
    // towards smaller pixel rows.
    const Vec2<T> at = view->CalcCagePnt(anchor) + Vec2<T>(T(offset.x), T(offset.y));
    Box2<T> b;
    b.Set2Pnt(at, at);
    b.ExpandPivot(extent, pivot);
    // Anchors and pivots count y from the viewport's max pixel row.
    const T s = view->min.y + view->max.y;
    // Mirroring swaps the roles of min and max: in a viewport with rows 0 to 600, a box from 20 to
    // 40 becomes 560 to 580. Both values are computed before either is written back.
    const T minY = s - b.max.y, maxY = s - b.min.y;
    b.min.y = minY;
    b.max.y = maxY;
    out = b;
    return true;
}

template <class T>
int ButGroup<T>::MouseHover(const Event<T>& ev, const ButSize& size) {
    const Vpt<T>* vpt = ev.VptDC();
    Box2<T> box;
    // CalcPixBox comes last in this test because it needs the viewport, and it must succeed before
    // any button is asked, since it sets their base.
    if (!IsShown() || this->Count() == 0 || !vpt || !CalcPixBox(box, *vpt, size))
        return 0;
    const Vec2<T>& p = ev.EventPix();
    if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y)
        return 0;
    for (int i = 0; i < this->Count(); ++i) {
        But<T>* b = (*this)[i];
        if (b && b->MouseHover(ev, box, size)) {
            hovered = true;
            return 4;
        }
    }
    return 0;
}

template <class T>
int ButGroup<T>::MouseMove(const Event<T>& ev) {
    for (int i = 0; i < this->Count(); ++i) {
        But<T>* b = (*this)[i];
        // The position is not tested, so a drag goes on after the pointer has left the button. A
        // pressed button that has become disabled gets no more moves.
        if (!b || !b->pressed || !b->IsEnabled())
            continue;
        b->MouseMove(ev);
        return 3;
    }
    return 0;
}

template <class T>
bool ButGroup<T>::MouseDown(const Event<T>& ev, const ButSize& size) {
    const Vpt<T>* vpt = ev.VptDC();
    Box2<T> box;
    if (!IsShown() || !vpt || !CalcPixBox(box, *vpt, size))
        return false;
    const Vec2<T>& p = ev.EventPix();
    if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y)
        return false;
    for (int i = 0; i < this->Count(); ++i) {
        But<T>* b = (*this)[i];
        // The button's own MouseDown may refuse a press inside its cell, and the search then goes
        // on with the next button.
        if (b && b->MouseDown(ev, box, size)) {
            pressed = true;
            return true;
        }
    }
    return false;
}

template <class T>
void ButGroup<T>::Draw(Vpt<T>& vpt, const ButSize& size) {
    Box2<T> box;
    if (!IsShown() || !CalcPixBox(box, vpt, size))
        return;
    // Drawing also stores each enabled button's pixBox, using the base that CalcPixBox has just
    // set.
    for (int i = 0; i < this->Count(); ++i)
        if (But<T>* b = (*this)[i])
            b->Draw(vpt, box, size);
}

// ---- Buttons

template <class T, class Tl>
Buttons<T, Tl>::Buttons(const SSlave<Tl>& tool) : owner(tool), m_this(kThisLink, this) {}

template <class T, class Tl>
Buttons<T, Tl>::~Buttons() {
    m_this.ReleaseFromRef();
}

template <class T, class Tl>
ButGroup<T>& Buttons<T, Tl>::AddGrpM(e_ButGrpType type, e_Cage9 anchor, e_Cage9 pivot,
                                     const Vec2<int>& offset) {
    auto* g = new ButGroup<T>(type, anchor, pivot, offset, SSlave<Tag>());
    groups.Add(g, 4);
    return *g;
}

template <class T, class Tl>
ButGroup<T>& Buttons<T, Tl>::AddStandard(SSlave<ButGroup<T>>& link, e_Cage9 anchor, const Vec2<int>& offset,
                                         int step, const SSlave<Tag>& show) {
    // The same value serves as anchor and pivot, so the group's own corner or edge point is placed
    // on the matching point of the viewport. The link lets the owner reach this standard group
    // later without searching the list.
    auto* g = new ButGroup<T>(0, anchor, anchor, offset, show);
    groups.Add(g, step);
    link = *g;
    return *g;
}

template <class T, class Tl>
ButGroup<T>& Buttons<T, Tl>::AllocButGrpR(const SSlave<Tag>& show) {
    return AddStandard(grpR, e_Cage9(5), Vec2<int>(0, 0), 4, show);
}

template <class T, class Tl>
ButGroup<T>& Buttons<T, Tl>::AllocButGrpRD(const SSlave<Tag>& show) {
    // The offset of 20 in y moves the group 20 pixels towards smaller rows from its anchor, as it
    // does for the other two groups placed this way.
    return AddStandard(grpRD, e_Cage9(1), Vec2<int>(0, 20), 1, show);
}

template <class T, class Tl>
ButGroup<T>& Buttons<T, Tl>::AllocButGrpD(const SSlave<Tag>& show) {
    return AddStandard(grpD, e_Cage9(4), Vec2<int>(0, 20), 1, show);
}

template <class T, class Tl>
ButGroup<T>& Buttons<T, Tl>::AllocButGrpLD(const SSlave<Tag>& show) {
    return AddStandard(grpLD, e_Cage9(0), Vec2<int>(0, 20), 1, show);
}

template <class T, class Tl>
int Buttons<T, Tl>::MouseHover(const Event<T>& ev) {
    // Clearing the flags leaves the remembered menu in place, so its items are still enabled while
    // the groups are tested. Releasing that menu before the loop would disable its items before
    // the pointer could reach them.
    UnHover();
    for (int i = 0; i < groups.Count(); ++i) {
        ButGroup<T>* g = groups[i];
        if (g && g->IsShown() && g->MouseHover(ev, size) == 4) {
            hovered = true;
            But<T>::ReleaseUnHoveredMenu();
            return 4;
        }
    }
    // Needed on a miss too, so that moving the pointer off all buttons closes the open menu.
    But<T>::ReleaseUnHoveredMenu();
    return 0;
}

template <class T, class Tl>
int Buttons<T, Tl>::MouseMove(const Event<T>& ev) {
    if (!pressed)
        return 0;
    for (int i = 0; i < groups.Count(); ++i) {
        ButGroup<T>* g = groups[i];
        // The first shown group with a press gets the move, and its answer is returned even when
        // it is 0.
        if (g && g->pressed && g->IsShown())
            return g->MouseMove(ev);
    }
    return 0;
}

template <class T, class Tl>
int Buttons<T, Tl>::MouseDown(const Event<T>& ev) {
    for (int i = 0; i < groups.Count(); ++i) {
        ButGroup<T>* g = groups[i];
        // The group checks its own visibility, so hidden groups take no press. The flags set on
        // the button, its group and this set stay until Up clears them.
        if (g && g->MouseDown(ev, size)) {
            pressed = true;
            return 6;
        }
    }
    return 0;
}

template <class T, class Tl>
void Buttons<T, Tl>::Up() {
    pressed = false;
    // Hidden groups and disabled buttons are cleared as well, so a button that disappears during a
    // press does not come back pressed.
    for (int i = 0; i < groups.Count(); ++i) {
        ButGroup<T>* g = groups[i];
        if (!g)
            continue;
        g->pressed = false;
        for (int k = 0; k < g->Count(); ++k)
            if (But<T>* b = (*g)[k])
                b->pressed = false;
    }
}

template <class T, class Tl>
void Buttons<T, Tl>::UnHover() {
    hovered = false;
    for (int i = 0; i < groups.Count(); ++i) {
        ButGroup<T>* g = groups[i];
        if (!g)
            continue;
        g->hovered = false;
        for (int k = 0; k < g->Count(); ++k)
            if (But<T>* b = (*g)[k]) {
                // Both flags go together, because either one alone would keep the button's menu
                // open in IsHoverRecur.
                b->hovered = false;
                b->menuHovered = false;
            }
    }
}

template <class T, class Tl>
void Buttons<T, Tl>::Draw(Vpt<T>& vpt) {
    for (int i = 0; i < groups.Count(); ++i)
        if (ButGroup<T>* g = groups[i])
            g->Draw(vpt, size);
}

// The members are defined in this source file, so every type in use has to be instantiated here.
// Buttons takes its second parameter from the default in its declaration.
template class But<double>;
template class ButGroup<double>;
template class Buttons<double>;
