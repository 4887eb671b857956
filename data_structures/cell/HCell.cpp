#include "data_structures/cell/HCell.h"

#include <unordered_map>
#include <vector>

HCell::HCell() : m_this(kThisLink, this) {}

HCell::~HCell() {
    // Weak links read null before anything below goes.
    m_this.ReleaseFromRef();
    m_children.Reset();
    m_parent.ReleaseFromRef();
    m_tags.Reset();
}

const Tag* HCell::GetTagT(int i) const {
    const BTag* t = m_tags.items[i];
    return t && t->IsTag() ? static_cast<const Tag*>(t) : nullptr;
}

Tag* HCell::GetTagTM(int i) {
    BTag* t = m_tags.items[i];
    return t && t->IsTag() ? static_cast<Tag*>(t) : nullptr;
}

void HCell::MoveTag(BTag* tag) {
    m_tags.items = MoveItemToCont(m_tags.items, m_tags.count, m_tags.capacity, tag, m_tags.count + 1);
}

Tag* HCell::AddTag(const char* name, Cell* child, bool optFlag) {
    Tag* t = new Tag(this, name, child);
    if (optFlag)
        t->SetOptFlagRecur();
    if (child && HCell::IsHCellKey(child->CellSKey()))
        static_cast<HCell*>(child)->ConnectTagParent(*t);
    MoveTag(t);
    return t;
}

ExTag* HCell::AddExTag(const char* name) {
    ExTag* t = new ExTag(this, name);
    MoveTag(t);
    return t;
}

ExTag* HCell::GetExTagM(int i) {
    if (i < 0 || i >= m_tags.count)
        return nullptr;
    BTag* t = m_tags.items[i];
    return t && t->IsExTag() ? static_cast<ExTag*>(t) : nullptr;
}

bool HCell::SetExTagAt(int i, Tag& target) {
    ExTag* t = GetExTagM(i);
    if (!t)
        return false;
    t->Bind(target);
    return true;
}

bool HCell::ReleaseExTagAt(int i) {
    ExTag* t = GetExTagM(i);
    if (!t)
        return false;
    t->Release();
    return true;
}

int HCell::CountTags() const {
    int n = 0;
    for (int i = 0; i < m_tags.count; ++i)
        if (m_tags.items[i] && m_tags.items[i]->IsTag())
            ++n;
    return n;
}

void HCell::Copy(const Cell& other) {
    // Position by position between cells of one class; anything that is not
    // hierarchical, and positions the other cell lacks, are left alone.
    if (&other == this || !HCell::IsHCellKey(other.CellSKey()))
        return;
    const HCell& o = static_cast<const HCell&>(other);
    const int n = m_tags.count < o.m_tags.count ? m_tags.count : o.m_tags.count;
    for (int i = 0; i < n; ++i)
        if (m_tags.items[i] && o.m_tags.items[i])
            m_tags.items[i]->Copy(*o.m_tags.items[i]);
}

void HCell::CopyData(const Cell& other) {
    if (&other == this || !HCell::IsHCellKey(other.CellSKey()))
        return;
    const HCell& o = static_cast<const HCell&>(other);
    const int n = m_tags.count < o.m_tags.count ? m_tags.count : o.m_tags.count;
    for (int i = 0; i < n; ++i)
        if (m_tags.items[i] && o.m_tags.items[i])
            m_tags.items[i]->CopyData(*o.m_tags.items[i]);
}

bool HCell::IsEqual(const Cell& other) const {
    if (other.CellSKey() != CellSKey())
        return false;
    const HCell& o = static_cast<const HCell&>(other);
    for (int i = 0; i < m_tags.count; ++i) {
        if (i >= o.m_tags.count)
            return false;
        const BTag* a = m_tags.items[i];
        const BTag* b = o.m_tags.items[i];
        if (!a || !b) {
            if (a != b)
                return false;
            continue;
        }
        if (!a->IsEqual(*b))
            return false;
    }
    return true;
}

void HCell::Dirty() {
    if (m_dirty)
        return;
    m_dirty = true;
    if (Cell* p = m_parent.Get())
        p->Dirty();
}

void HCell::DirtyRecur() {
    Dirty();
    for (int i = 0; i < m_tags.count; ++i)
        if (m_tags.items[i])
            m_tags.items[i]->DirtyRecur();
}

void HCell::Refresh() {
    if (!m_dirty)
        return;
    m_dirty = false;
    for (int i = 0; i < m_tags.count; ++i)
        if (m_tags.items[i])
            m_tags.items[i]->Refresh();
    for (int i = 0; i < m_children.count; ++i)
        if (m_children.items[i])
            m_children.items[i]->Refresh();
}

void HCell::MoveChild(HCell* child, int step) {
    if (!child)
        return;
    m_children.items =
        MoveItemToCont(m_children.items, m_children.count, m_children.capacity, child, step < 1 ? 1 : step);
    Dirty();
}

void HCell::MoveChild(HCell* child, int pos, int step) {
    if (!child)
        return;
    if (pos < 0)
        pos = 0;
    if (pos > m_children.count)
        pos = m_children.count;
    m_children.items = InsertItemToCont(m_children.items, m_children.count, m_children.capacity, child, pos,
                                        unsigned(step < 1 ? 1 : step));
    Dirty();
}

bool HCell::IsConnectable(uint64_t key) const {
    return HCell::IsHCellKey(key);
}

int HCell::FindTag(const char* name) const {
    for (int i = 0; i < m_tags.count; ++i)
        if (m_tags.items[i] && m_tags.items[i]->IsName(name))
            return i;
    return -1;
}

int HCell::FindTag(uint64_t key) const {
    for (int i = 0; i < m_tags.count; ++i) {
        const BTag* t = m_tags.items[i];
        if (!t || !t->IsTag())
            continue;
        const Cell* c = t->Get();
        if (c && c->IsInherited(key))
            return i;
    }
    return -1;
}

void HCell::ConnectTagParent(Tag& tag) {
    m_parent = static_cast<const Cell&>(tag);
}

bool HCell::IsUnconnected(const HCell& child) const {
    for (int i = 0; i < m_children.count; ++i)
        if (m_children.items[i] == &child)
            return false;
    for (int i = 0; i < child.m_children.count; ++i)
        if (child.m_children.items[i] == this)
            return false;
    return true;
}

bool HCell::ConnectAdd(HCell* child) {
    if (!child || child == this || !IsUnconnected(*child))
        return false;
    if (!IsConnectable(child->CellSKey()))
        return false;
    // A child that already has an owner (a tag or another cell), or one that
    // stands above this cell, would be owned twice or own itself.
    if (child->m_parent.Get() != nullptr)
        return false;
    for (const Cell* up = Parent(); up; up = up->Parent())
        if (up == child)
            return false;
    MoveChild(child, 1);
    child->m_parent = static_cast<const Cell&>(*this);
    return true;
}

HCell* HCell::CloneHierarchy(const HCell& src) {
    // 1. Pre-order list of the child-list hierarchy, with explicit stacks.
    std::vector<const HCell*> list;
    list.push_back(&src);
    {
        std::vector<std::pair<const HCell*, int>> stack;
        stack.emplace_back(&src, 0);
        while (!stack.empty()) {
            auto& top = stack.back();
            const int p = top.second++;
            if (p < top.first->m_children.count) {
                const HCell* c = top.first->m_children.items[p];
                if (!c)
                    continue;
                list.push_back(c);
                stack.emplace_back(c, 0);
            } else {
                stack.pop_back();
            }
        }
    }

    std::unordered_map<const Cell*, HCell*> map;
    map.reserve(list.size());
    auto cloneOne = [](const HCell& s) -> HCell* {
        Cell* c = s.Clone();
        if (c && !HCell::IsHCellKey(c->CellSKey())) {
            delete c;
            c = nullptr;
        }
        return static_cast<HCell*>(c);
    };

    // 2. The root.
    HCell* root = cloneOne(src);
    if (!root)
        return nullptr;
    map.emplace(&src, root);

    // 3. The rest, in list order, each under the clone of its source parent.
    std::vector<std::pair<HCell*, int>> stack;  // clone, its source's child count
    stack.emplace_back(root, src.m_children.count);
    root->m_children.ReAllocMem(src.m_children.count);
    for (size_t i = 1; i < list.size(); ++i) {
        while (!stack.empty() && stack.back().first->m_children.count >= stack.back().second)
            stack.pop_back();
        if (stack.empty())
            break;
        const HCell* s = list[i];
        HCell* c = cloneOne(*s);
        if (!c) {
            delete root;
            return nullptr;
        }
        HCell* cursor = stack.back().first;
        map.emplace(s, c);
        // Fresh clones are unconnected, so the adoption needs none of
        // ConnectAdd's searches; that keeps wide hierarchies linear.
        cursor->MoveChild(c, 1);
        c->m_parent = static_cast<const Cell&>(*cursor);
        c->m_children.ReAllocMem(s->m_children.count);
        stack.emplace_back(c, s->m_children.count);
    }

    // 4. Point dependency links into the hierarchy at the clones.
    for (const auto& entry : map) {
        HCell* c = entry.second;
        for (int t = 0; t < c->m_tags.count; ++t) {
            BTag* tag = c->m_tags.items[t];
            if (!tag || !tag->IsTag())
                continue;
            Synapser* syn = tag->SynM();
            if (!syn)
                continue;
            for (int l = 0; l < syn->Count(); ++l) {
                SSlave<Cell>* link = syn->LinkM(l);
                if (!link)
                    continue;
                auto hit = map.find(link->Get());
                if (hit != map.end())
                    *link = static_cast<const Cell&>(*hit->second);
            }
        }
    }
    return root;
}

void HCell::ConnectTagsOpt(HCell& opt) {
    for (int i = 0; i < m_tags.count; ++i) {
        Tag* t = GetTagTM(i);
        if (!t)
            continue;
        Tag* u = nullptr;
        for (int j = 0; j < opt.m_tags.count; ++j) {
            Tag* cand = opt.GetTagTM(j);
            if (cand && cand->IsName(t->Name())) {
                u = cand;
                break;
            }
        }
        if (!u || u == t)
            continue;
        const Cell* a = t->Get();
        const Cell* b = u->Get();
        if (a && b && a->CellSKey() == b->CellSKey())
            t->ConnectOptRecur(*u);
    }
}

void HCell::FocusOptTags() {
    for (int i = 0; i < m_tags.count; ++i)
        if (Tag* t = GetTagTM(i))
            t->FocusOptRecur();
}

void GCell::Dirty() {
    if (Cell* g = m_gate.GetM())
        g->Dirty();
    HCell::Dirty();
}
