/*
 * Implements what each kind of button does when pressed or dragged, how it shows as selected and
 * what label it carries. A press first goes through But's MouseDown, which does the hit test and
 * sets the pressed flag; after a hit the kind changes its tag, and several kinds then send the
 * button's message with MouseDownMsg. Values are read from the tags when needed, so a change made
 * elsewhere shows at the next draw. DistBut alone spans several events: MouseDown records the
 * start value that MouseMove builds on.
 */
#include "tools/framework/ButKinds.h"

#include <cmath>
#include <cstdio>

#include "data_structures/cell/EnumCells.h"
#include "foundation/GridRound.h"
#include "data_structures/cell/ValueCells.h"
#include "options/drawing/SnapOpt.h"
#include "view/SnapGridDist.h"

namespace {

// Marks the tag's dependants dirty.
void NotifyTag(BTag& tag) {
    if (Synapser* s = tag.SynM())
        s->DirtyTargets();
}

// Position (2, 3) with size (4, 1) covers the cells from (2, 3) to (6, 4); max is the far edge,
// not the last cell.
Box2<int> LayoutOf(const Vec2<int>& pos, const Vec2<int>& size) {
    Box2<int> b;
    b.min = pos;
    b.max = Vec2<int>(pos.x + size.x, pos.y + size.y);
    b.set = true;
    return b;
}

// The fallback is returned for a missing tag, an empty tag or a cell that is not a DblCell, so an
// integer value is not converted here.
double TagDbl(const Tag* t, double fallback) {
    const Cell* c = t ? t->Get() : nullptr;
    if (c && c->IsInherited(DblCell::kCellKey))
        return static_cast<const DblCell*>(c)->m_val;
    return fallback;
}

}  // namespace

// --- view axis ---------------------------------------------------------------------------

PAxisBut::PAxisBut(Tag& axis, const Vec2<int>& pos) : But<double>(nullptr, pos) {
    axisTag = axis;
}

void PAxisBut::Draw(Vpt<double>& vpt, const Box2<double>& grp, const ButSize& size) {
    const int view = vpt.PAxis();
    if (!IsPAxisView(view))
        return;
    const Tag* t = axisTag.Get();
    // The double modulo brings negative values into 0 to 7 as well: a stored -1 becomes 7 and 9
    // becomes 1. Values below 6 can then index the name table; the other two are labelled "Set".
    const int d = ((t ? t->Int() : 0) % 8 + 8) % 8;
    // Opposite views differ by 3, so 1 and 4 both leave 1 and count as a pair. This must be set
    // before the base Draw, which picks the frame colour through CalcSelStat.
    selected = d % 3 == view % 3;
    label.SetString(d < 6 ? gc_paxis_name[d] : "Set");
    But<double>::Draw(vpt, grp, size);
}

bool PAxisBut::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    Tag* t = axisTag.Get();
    // Tested before the base call, so a refused press does not leave the button marked as pressed.
    if (ev.axis > 5 || !t)
        return false;
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    if (int* v = t->IntDirt())
        *v = ev.axis;
    return true;
}

// --- enumeration step --------------------------------------------------------------------

PopChoiceBut::PopChoiceBut(Tag& tag, const Vec2<int>& pos) : But<double>(nullptr, pos) {
    enumTag = tag;
}

bool PopChoiceBut::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    Tag* t = enumTag.Get();
    Cell* c = t ? t->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        // The type was checked on the cell from GetM, but the write goes through the cell that
        // GetDirt returns.
        EnumICell* e = static_cast<EnumICell*>(t->GetDirt());
        const int n = e->Cnt();
        // With three items, 2 steps to 3 % 3 = 0. The sum is taken in 64 bits so that the largest
        // int32 value cannot overflow, and the test on n avoids a division by zero.
        if (n > 0)
            e->m_val = int32_t((int64_t(e->m_val) + 1) % n);
    }
    MouseDownMsg();
    return true;
}

const char* PopChoiceBut::Name() const {
    const Tag* t = enumTag.Get();
    const Cell* c = t ? t->Get() : nullptr;
    // A cell of another type, or an item without a name, falls through to the button's own label.
    if (c && c->IsInherited(EnumICell::kCellKey))
        if (const char* n = static_cast<const EnumICell*>(c)->Name())
            return n;
    return But<double>::Name();
}

// --- choices -----------------------------------------------------------------------------

ChoiceBut::ChoiceBut(const char* text, BTag& t, int c, const Vec2<int>& pos)
    : But<double>(text, pos), choice(c) {
    tag = t;
}

bool ChoiceBut::CalcSelStat() const {
    const BTag* t = tag.Get();
    return enabled && t && t->Int() == choice;
}

bool ChoiceBut::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    // Pressing the choice that is already set writes nothing and leaves the dependants alone, but
    // the message below is still sent.
    if (BTag* t = tag.Get())
        if (t->Int() != choice)
            if (int* v = t->IntDirt()) {
                *v = choice;
                NotifyTag(*t);
            }
    MouseDownMsg();
    return true;
}

bool ChoiceOffBut::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    if (BTag* t = tag.Get()) {
        // With choice 2 and off 0, a press turns 2 into 0 and any other value into 2.
        const int next = t->Int() == choice ? off : choice;
        if (int* v = t->IntDirt())
            *v = next;
    }
    return true;
}

// --- toggles -----------------------------------------------------------------------------

BoolBut::BoolBut(const char* text, BTag& t, const Vec2<int>& pos, Vec2<int> size) : But<double>(text, pos) {
    tag = t;
    layout = LayoutOf(pos, size);
}

bool BoolBut::CalcSelStat() const {
    const BTag* t = tag.Get();
    if (!t)
        return false;
    const Cell* c = t->Get();
    if (enabled && c && c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->m_val != 0;
    return t->Int() != 0;
}

bool BoolBut::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    if (BTag* t = tag.Get()) {
        // A BoolCell is flipped through its own m_val; other cells go through the tag's integer,
        // where any nonzero value becomes 0 and zero becomes 1. A tag offering neither is left
        // unchanged.
        Cell* c = t->GetM();
        if (c && c->CellSKey() == BoolCell::kCellKey) {
            BoolCell* b = static_cast<BoolCell*>(t->GetDirt());
            b->m_val = b->m_val ? 0 : 1;
            NotifyTag(*t);
        } else if (int* v = t->IntM()) {
            *t->IntDirt() = *v == 0 ? 1 : 0;
            NotifyTag(*t);
        }
    }
    MouseDownMsg();
    return true;
}

bool ConstrBoolBut::CalcSelStat() const {
    const bool s = BoolBut::CalcSelStat();
    // The event is held as a plain pointer and read at each query, so it must outlive the button.
    // Just the displayed state is inverted; the tag keeps its value.
    return event && event->IsConstraintKey() ? !s : s;
}

// --- messages and menus ------------------------------------------------------------------

MsgBut::MsgBut(const char* text, const SSlave<Cell>& target, const SSlave<Cell>& message, Vec2<int> pos,
               Vec2<int> size)
    : But<double>(text, pos) {
    msgTarget = target;
    msg = message;
    layout = LayoutOf(pos, size);
}

bool MsgBut::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    MouseDownMsg();
    return true;
}

const char* MenuBut::Name() const {
    // Without a tag the index is -1, which fails the range test just like an index past the end. A
    // null entry in the list also falls back to the label.
    const int i = tag ? tag->Int() : -1;
    if (items && i >= 0 && i < int(items->size()) && (*items)[i])
        return (*items)[i];
    return But<double>::Name();
}

// --- distance ----------------------------------------------------------------------------

template <class V>
DistBut<V>::DistBut(const char* text, Tag& value, const Vec2<int>& pos, const SSlave<Tag>& gridMode,
                    const SSlave<Tag>& gridPix, const SSlave<Tag>& fixDist, V minimum, V maximum)
    : But<double>(text, pos),
      gridModeTag(gridMode),
      gridPixTag(gridPix),
      fixDistTag(fixDist),
      minVal(minimum),
      maxVal(maximum) {
    valTag = value;
}

template <class V>
DistBut<V>::~DistBut() {
    fixDistTag.ReleaseFromRef();
    gridPixTag.ReleaseFromRef();
    gridModeTag.ReleaseFromRef();
    valTag.ReleaseFromRef();
}

template <class V>
void DistBut<V>::Draw(Vpt<double>& vpt, const Box2<double>& grp, const ButSize& size) {
    if (const Tag* t = valTag.Get()) {
        const Cell* c = t->Get();
        // The label is rebuilt from the tag at each draw, before the base class draws it, so it
        // follows the value during a drag.
        if (c && c->IsInherited(DblCell::kCellKey)) {
            label.SetString(vpt.CalcDimStr(static_cast<const DblCell*>(c)->m_val));
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%d", t->Int());
            label.SetString(text);
        }
    }
    But<double>::Draw(vpt, grp, size);
}

template <class V>
bool DistBut<V>::MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) {
    if (!But<double>::MouseDown(ev, grp, size))
        return false;
    if (const Tag* t = valTag.Get()) {
        // Both forms are recorded because the cell type is not examined until MouseMove; for a
        // cell that is not a DblCell, startDbl is 0.
        startInt = t->Int();
        startDbl = TagDbl(t, 0.0);
    }
    MouseDownMsg();
    return true;
}

template <class V>
void DistBut<V>::MouseMove(const Event<double>& ev) {
    Tag* t = valTag.Get();
    const Vpt<double>* vpt = ev.VptDC();
    if (!t || !vpt)
        return;
    // The distance is measured from the press point, not from the last move, so rounding errors do
    // not add up and dragging back restores the start value, provided it lies within the limits.
    const double dx = ev.EventVpt().x - ev.DownVpt().x;
    const Tag* gm = gridModeTag.Get();
    const Tag* gp = gridPixTag.Get();
    // The mode is reduced to 0 or 1 even for negative values: -1 gives 1. Missing tags mean mode
    // 0, 5 for the pixel setting and a fixed distance of 0.
    const int mode = gm ? ((gm->Int() + 2) % 2 + 2) % 2 : 0;
    const int pix = gp ? gp->Int() : 5;
    const double fixed = TagDbl(fixDistTag.Get(), 0.0);
    const double g = SnapOpt::CalcGridDist<double>(*vpt, vpt->RCSysC(), mode, pix, fixed);
    // The drag in whole grid steps, by the one grid rounding.
    double along = dx;
    int64_t steps = 0;
    // When no step count can be formed, the value stays as the previous move left it.
    if (!RoundToGridStep(along, std::fabs(g), &steps))
        return;
    const double n = g < 0 ? -double(steps) : double(steps);
    Cell* c = t->GetM();
    if (c && c->IsInherited(DblCell::kCellKey)) {
        // From a start of 10 with a grid of 2.5, a drag of 6 is 2.4 steps, rounds to 2 and gives
        // 15; a drag of 6.25 is 2.5 steps, rounds to 3 and gives 17.5. For a negative grid n is
        // negated too, so the product still follows the drag.
        double v = n * g + startDbl;
        if (v < double(minVal))
            v = double(minVal);
        if (v > double(maxVal))
            v = double(maxVal);
        static_cast<DblCell*>(t->GetDirt())->m_val = v;
    } else if (t->IntM()) {
        // Summed in double and clamped, so a long drag never wraps the int.
        double v = double(startInt) + n;
        if (v < double(minVal))
            v = double(minVal);
        if (v > double(maxVal))
            v = double(maxVal);
        // The limits are of type V and need not fit an int32, while converting a double outside
        // that range is undefined, so the range is enforced before the cast.
        v = std::fmin(std::fmax(v, double(std::numeric_limits<int32_t>::min())),
                      double(std::numeric_limits<int32_t>::max()));
        *t->IntDirt() = int32_t(v);
    }
}

// The member templates are defined in this source file, so each V in use has to be instantiated
// here.
template class DistBut<double>;
template class DistBut<int>;
