/*
 * Spreads change marks through the cell tree and pulls option values back on refresh. Tag::Dirty
 * sets a flag, calls up to the owner and then passes the mark sideways through the Synapser links.
 * Refresh clears the flag, copies the focused tag's value into an option tag and goes on into the
 * child. ConnectOptRecur must have linked an object tag and an option tag both ways before
 * FocusOptRecur can make the object the option's source. An ExTag holds no cell and reaches its
 * target's through a weak link.
 */
#include "data_structures/cell/Tag.h"

#include <cstring>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"

namespace {

constexpr uint64_t kEnumICellKey = CellKeyOf("EnumICell");
// Built from the class name, so IsTagKey can recognise the class without including LegacyTag.h.
constexpr uint64_t kLegacyTagKey = CellKeyOf("LegacyTag");

}  // namespace

// --- Synapser --------------------------------------------------------------

bool Synapser::Find(const SSlave<Cell>& link) const {
    if (link.IsEmpty())
        return false;
    // Links match by shared counter, so a link whose target is gone can still be found.
    for (int i = 0; i < m_links.count; ++i)
        if (m_links.items[i] && m_links.items[i]->Ref() == link.Ref())
            return true;
    return false;
}

void Synapser::Append(const SSlave<Cell>& link) {
    m_links.items = MoveItemToCont(m_links.items, m_links.count, m_links.capacity, new SSlave<Cell>(link), 1);
}

bool Synapser::Remove(const SSlave<Cell>& link) {
    if (link.IsEmpty())
        return false;
    for (int i = 0; i < m_links.count; ++i)
        if (m_links.items[i] && m_links.items[i]->Ref() == link.Ref()) {
            // The slot is freed before the last link overwrites it, so list order is not kept. If
            // the match is itself last, the lowered count alone takes it out.
            delete m_links.items[i];
            m_links.items[i] = m_links.items[m_links.count - 1];
            --m_links.count;
            return true;
        }
    return false;
}

// A null or already listed link returns before the clean-up, so dead links then stay until a later
// call.
void Synapser::AddAndShrinkUnique(const SSlave<Cell>& link) {
    if (link.IsNull() || Find(link))
        return;
    // Live links slide down in place: A, dead, B becomes A, B with kept at 2, and the new link
    // lands at index 2.
    int kept = 0;
    for (int i = 0; i < m_links.count; ++i) {
        SSlave<Cell>* l = m_links.items[i];
        if (!l || l->IsNull()) {
            delete l;
            continue;
        }
        m_links.items[kept++] = l;
    }
    m_links.count = kept;
    m_links.items =
        MoveItemToCont(m_links.items, m_links.count, m_links.capacity, new SSlave<Cell>(link), kept + 1);
}

void Synapser::DirtyTargets() {
    // Runs from the end so that the last link, moved into a removed slot, is one already visited.
    // With three links and a dead one at 1, link 2 moves to 1 and the loop goes on to 0.
    for (int i = m_links.count - 1; i >= 0; --i) {
        // A target's Dirty may come back here through mutual links and drop
        // dead links; positions past the end are then gone already.
        if (i >= m_links.count)
            continue;
        SSlave<Cell>* l = m_links.items[i];
        Cell* target = l ? l->Get() : nullptr;
        if (!target) {
            delete l;
            m_links.items[i] = m_links.items[m_links.count - 1];
            --m_links.count;
            continue;
        }
        if (!target->IsDirty())
            target->Dirty();
    }
}

// --- BTag ------------------------------------------------------------------

BTag::BTag(Cell* owner, const char* name) : m_owner(owner), m_this(kThisLink, this), m_name(name) {}

BTag::~BTag() {
    m_syn.ResetObj();
    m_name.Reset();
    m_this.ReleaseFromRef();
}

bool BTag::IsName(const char* text) const {
    if (!text)
        return m_name.Length() == 0;
    const size_t n = std::strlen(text);
    return size_t(m_name.Length()) == n && std::memcmp(m_name.GetString(), text, n) == 0;
}

bool BTag::IsName(const DynamicString<char>& text) const {
    const int n = text.Length();
    return m_name.Length() == n &&
           (n == 0 || std::memcmp(m_name.GetString(), text.GetString(), size_t(n)) == 0);
}

// Until the first call here Syn() and SynM() give null, which is why callers test them.
Synapser& BTag::SynDeferM() {
    if (m_syn.IsNull())
        m_syn.MoveObj(new Synapser);
    return *m_syn.GetM();
}

bool BTag::IsEnumI() const {
    const Cell* c = Get();
    return c && c->IsInherited(kEnumICellKey);
}

bool BTag::IsDbl() const {
    const Cell* c = Get();
    if (!c)
        return false;
    // Exact classes only: a cell derived from either does not count, whereas IsEnumI accepts
    // derived ones.
    const uint64_t k = c->CellSKey();
    return k == DblCell::kCellKey || k == DistCell::kCellKey;
}

// Enumeration children answer through their own accessors; of the value
// cells only an IntCell (exactly) gives a number.
int BTag::Int() const {
    const Cell* c = Get();
    if (!c)
        return 0;
    if (c->IsInherited(kEnumICellKey))
        return static_cast<const EnumICell*>(c)->Int();
    if (c->CellSKey() == IntCell::kCellKey)
        return static_cast<const IntCell*>(c)->m_val;
    return 0;
}

namespace {

// Through IntMP (modifiable) or IntM (writable) of an enumeration child.
int* IntPointerOf(Cell* c, bool viaMP) {
    if (!c)
        return nullptr;
    if (c->IsInherited(kEnumICellKey)) {
        auto* e = static_cast<EnumICell*>(c);
        return viaMP ? e->IntMP() : e->IntM();
    }
    if (c->CellSKey() == IntCell::kCellKey)
        return &static_cast<IntCell*>(c)->m_val;
    return nullptr;
}

}  // namespace

int* BTag::IntMP() {
    return IntPointerOf(GetM(), true);
}

int* BTag::IntM() {
    return IntPointerOf(GetM(), false);
}

// The mark is set before the child is examined, so the tag turns dirty even when null comes back.
// IntMP and IntM leave marking to the caller.
int* BTag::IntDirt() {
    return IntPointerOf(GetDirt(), false);
}

// --- Tag -------------------------------------------------------------------

bool Tag::IsTagKey(uint64_t key) {
    return key == Tag::kCellKey || key == kLegacyTagKey || Cell::IsKeyInherited(key, Tag::kCellKey);
}

// A tag starts dirty, so Dirty does not call the owner until a first Refresh has cleared the flag.
Tag::Tag(Cell* owner, const char* name, Cell* child) : BTag(owner, name) {
    m_cell.MoveObj(child);
}

Tag::~Tag() {
    m_focus.ReleaseFromRef();
    m_cell.ResetObj();
}

SSlave<Cell> Tag::ProcessObj(const Cell& message) {
    Cell* c = m_cell.GetM();
    return c ? c->ProcessObj(message) : SSlave<Cell>();
}

bool Tag::ProcessCheck(uint64_t key) const {
    const Cell* c = m_cell.Get();
    return c ? c->ProcessCheck(key) : false;
}

// Copies into the existing child and never creates one; without a child on both sides the value is
// skipped. The self test also protects the link list, which is reset before it is refilled.
void Tag::Copy(const Cell& other) {
    if (&other == this || !IsTagKey(other.CellSKey()))
        return;
    const Tag& o = static_cast<const Tag&>(other);
    m_name.SetString(o.m_name);
    // The dirty bit stays this tag's own: source flags 3 over own flags 0 give 2.
    m_flags = (o.m_flags & ~kDirtyFlag) | (m_flags & kDirtyFlag);
    if (Cell* c = m_cell.GetM())
        if (const Cell* oc = o.m_cell.Get())
            c->Copy(*oc);
    const Synapser* os = o.Syn();
    if (os && os->Count() > 0) {
        // Copied links run one way, since the targets get no link back. A source without links
        // leaves the present list alone.
        Synapser& s = SynDeferM();
        s.Reset();
        for (int i = 0; i < os->Count(); ++i)
            if (const SSlave<Cell>* l = os->Link(i))
                s.Append(*l);
    }
}

void Tag::CopyData(const Cell& other) {
    if (&other == this || !IsTagKey(other.CellSKey()))
        return;
    const Tag& o = static_cast<const Tag&>(other);
    if (Cell* c = m_cell.GetM())
        if (const Cell* oc = o.m_cell.Get())
            c->CopyData(*oc);
}

// The flag is set before any call out, so mutual links end: the partner finds this tag dirty and
// skips it.
void Tag::Dirty() {
    if (!(m_flags & kDirtyFlag)) {
        m_flags |= kDirtyFlag;
        if (m_owner)
            m_owner->Dirty();
    }
    // Outside the flag test on purpose of effect: a tag already dirty still reaches dependants
    // that have been refreshed since.
    Synapser* s = m_syn.GetM();
    if (s && s->Count() > 0 && !(m_flags & kOptFlag))
        s->DirtyTargets();
}

void Tag::DirtyRecur() {
    Dirty();
    if (Cell* c = m_cell.GetM())
        c->DirtyRecur();
}

void Tag::Refresh() {
    if (m_flags & kDirtyFlag) {
        // Cleared before the pull, so if refreshing the other tree leads back here the pull is not
        // repeated.
        m_flags &= ~kDirtyFlag;
        Cell* f = m_focus.Get();
        Cell* mine = m_cell.GetM();
        if ((m_flags & kOptFlag) && f && f->CellSKey() == Tag::kCellKey && mine) {
            Tag* ft = static_cast<Tag*>(f);
            const Cell* fc = ft->Get();
            if (fc && fc->CellSKey() == mine->CellSKey()) {
                if (ft->IsDirty()) {
                    // Bring the focused tag's tree up to date first.
                    Cell* top = ft;
                    // Climbs owner by owner to the root; the bound of 1048576 steps ends the walk
                    // even if the parent chain loops.
                    for (int depth = 0; depth < (1 << 20) && top->IsParent(); ++depth) {
                        Cell* p = top->ParentM();
                        if (!p)
                            break;
                        top = p;
                    }
                    top->Refresh();
                }
                // The refresh above cannot destroy cells, but read again anyway.
                Tag* ft2 = static_cast<Tag*>(m_focus.Get());
                const Cell* fc2 = ft2 ? ft2->Get() : nullptr;
                if (fc2 && fc2->CellSKey() == mine->CellSKey())
                    mine->CopyData(*fc2);
            }
        }
    }
    // Runs whether or not this tag was dirty, and after the pull, so the child refreshes with the
    // new value.
    if (Cell* c = m_cell.GetM())
        c->Refresh();
}

// Only the class and the held cells count; names, flags and links are ignored. Two tags without a
// cell are equal.
bool Tag::IsEqual(const Cell& other) const {
    if (other.CellSKey() != CellSKey())
        return false;
    const Tag& o = static_cast<const Tag&>(other);
    const Cell* a = m_cell.Get();
    const Cell* b = o.m_cell.Get();
    if (!a || !b)
        return a == b;
    return a->IsEqual(*b);
}

Cell* Tag::GetDirt() {
    Dirty();
    return m_cell.GetM();
}

void Tag::SetOptFlagRecur() {
    m_flags |= kOptFlag;
    Cell* c = m_cell.GetM();
    if (c && HCell::IsHCellKey(c->CellSKey())) {
        HCell* h = static_cast<HCell*>(c);
        for (int i = 0; i < h->TagCount(); ++i)
            if (Tag* t = h->GetTagTM(i))
                t->SetOptFlagRecur();
    }
}

// The value flows from the option to this tag, without marking either dirty. Repeating the call
// adds no second link, and hierarchical children are connected in turn by ConnectTagsOpt.
void Tag::ConnectOptRecur(Tag& opt) {
    if (&opt == this)
        return;
    SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(opt)));
    opt.SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*this)));
    Cell* c = m_cell.GetM();
    const Cell* oc = opt.m_cell.Get();
    if (c && oc) {
        c->CopyData(*oc);
        if (HCell::IsHCellKey(c->CellSKey()) && HCell::IsHCellKey(oc->CellSKey()))
            static_cast<HCell*>(c)->ConnectTagsOpt(*static_cast<HCell*>(opt.m_cell.GetM()));
    }
}

// The latest caller becomes the option's source. Nothing is copied here: the option takes the
// value in a Refresh that finds it dirty.
void Tag::FocusOptRecur() {
    if (Synapser* s = m_syn.GetM()) {
        const SSlave<Cell> me(static_cast<const Cell&>(*this));
        for (int i = 0; i < s->Count(); ++i) {
            const SSlave<Cell>* l = s->Link(i);
            Cell* t = l ? l->Get() : nullptr;
            if (!t || t->CellSKey() != Tag::kCellKey)
                continue;
            Tag* ot = static_cast<Tag*>(t);
            const Synapser* os = ot->Syn();
            // The link back is required, so a tag that merely received its links through Copy does
            // not take over the option's focus.
            if (ot->IsOptFlag() && os && os->Find(me))
                ot->m_focus = me;
        }
    }
    Cell* c = m_cell.GetM();
    if (c && HCell::IsHCellKey(c->CellSKey()))
        static_cast<HCell*>(c)->FocusOptTags();
}

// --- ExTag -----------------------------------------------------------------

ExTag::~ExTag() {
    m_fwd.ReleaseFromRef();
}

void ExTag::Copy(const Cell& other) {
    if (&other == this)
        return;
    const uint64_t k = other.CellSKey();
    if (k == ExTag::kCellKey || Tag::IsTagKey(k) || Cell::IsKeyInherited(k, BTag::kCellKey))
        m_name.SetString(static_cast<const BTag&>(other).Name());
}

// With no flag kept between calls, every outermost call reaches the owner, unlike Tag::Dirty.
void ExTag::Dirty() {
    if (m_inDirty)
        return;
    m_inDirty = true;
    if (m_owner)
        m_owner->Dirty();
    Synapser* s = m_syn.GetM();
    if (s && s->Count() > 0)
        s->DirtyTargets();
    m_inDirty = false;
}

void ExTag::Bind(Tag& target) {
    if (m_fwd.Get() == &target)
        return;
    // Must come before the new forward is stored, because Release finds the old target through
    // m_fwd.
    Release();
    m_fwd = target;
    target.SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*this)));
}

void ExTag::Release() {
    if (Tag* t = m_fwd.Get())
        if (Synapser* s = t->SynM())
            s->Remove(SSlave<Cell>(static_cast<const Cell&>(*this)));
    m_fwd.ReleaseFromRef();
}

bool ExTag::IsData() const {
    const Tag* t = m_fwd.Get();
    return t && t->IsData();
}

const Cell* ExTag::Get() const {
    const Tag* t = m_fwd.Get();
    return t ? t->Get() : nullptr;
}

Cell* ExTag::GetM() {
    Tag* t = m_fwd.Get();
    return t ? t->GetM() : nullptr;
}

Cell* ExTag::GetDirt() {
    // This tag's owner is marked first, even with no target; the target then marks itself in its
    // own GetDirt.
    Dirty();
    Tag* t = m_fwd.Get();
    return t ? t->GetDirt() : nullptr;
}
