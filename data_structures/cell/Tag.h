#pragma once
// Tags: the named slots of a hierarchical cell. A Tag owns one child cell and
// a list of weak dependency links (Synapser) through which dirty marks pass
// sideways; an ExTag forwards to a tag owned elsewhere.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"

class HCell;
class Tag;

// Weak links to the cells a tag notifies. No two links share a target; links
// whose target is gone are dropped when next met.
class Synapser {
public:
    Synapser() = default;
    Synapser(const Synapser&) = delete;
    Synapser& operator=(const Synapser&) = delete;
    virtual ~Synapser() = default;

    // Whether a link in the list shares the given link's counter.
    bool Find(const SSlave<Cell>& link) const;
    // Adds a link to link's target unless one is there; drops dead links first.
    void AddAndShrinkUnique(const SSlave<Cell>& link);
    // Marks every live target that is not dirty yet; dead links are removed
    // (the last link takes the place of a removed one).
    void DirtyTargets();
    // Destroys every link.
    void Reset() { m_links.Reset(); }
    // Appends a new link to link's target, dead or alive, without any check.
    void Append(const SSlave<Cell>& link);
    // Removes the link that shares link's counter; the last link takes its
    // place. False when there is none.
    bool Remove(const SSlave<Cell>& link);

    int Count() const { return m_links.Count(); }
    const SSlave<Cell>* Link(int i) const { return m_links[i]; }
    SSlave<Cell>* LinkM(int i) { return m_links[i]; }

private:
    Container<SSlave<Cell>> m_links;
};

class BTag : public Cell {
    CELL_DECLARE_KEYS(Cell, "BTag")
    static Cell* Create() { return nullptr; }

    BTag(Cell* owner, const char* name);
    BTag(const BTag&) = delete;
    BTag& operator=(const BTag&) = delete;
    ~BTag() override;

    bool IsThisSM() const override { return true; }
    bool IsParent() const override { return true; }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }
    const Cell* Parent() const override { return m_owner; }
    Cell* ParentM() override { return m_owner; }

    virtual bool IsTag() const { return false; }
    virtual bool IsExTag() const { return false; }
    // Whether the tag has a cell to give.
    virtual bool IsData() const = 0;
    virtual const Cell* Get() const = 0;
    // For modification, without marking anything.
    virtual Cell* GetM() = 0;
    // Marks the tag dirty, then gives the child for modification.
    virtual Cell* GetDirt() = 0;

    // Typed shortcuts on the child.
    bool IsEnumI() const;
    bool IsDbl() const;
    int Int() const;
    int* IntMP();
    int* IntM();
    int* IntDirt();

    const DynamicString<char>& Name() const { return m_name; }
    // Whether the name equals text byte for byte; a text never set and the
    // empty text count alike (a stored empty name reads back without storage).
    bool IsName(const char* text) const;
    bool IsName(const DynamicString<char>& text) const;
    Cell* Owner() const { return m_owner; }
    const Synapser* Syn() const { return m_syn.Get(); }
    Synapser* SynM() { return m_syn.GetM(); }
    // The dependency list, created when missing.
    Synapser& SynDeferM();

protected:
    Cell* m_owner;
    SMaster<Cell> m_this;
    DynamicString<char> m_name;
    SObject<Synapser> m_syn;
};

class Tag : public BTag {
    CELL_DECLARE_KEYS(BTag, "Tag")
    static Cell* Create() { return nullptr; }
    static constexpr int32_t kDirtyFlag = 1;
    // Set on option-tree tags that tools bind to: their dirty mark is not
    // passed on through the dependency list.
    static constexpr int32_t kOptFlag = 2;

    // Takes ownership of child; the new tag is dirty.
    Tag(Cell* owner, const char* name, Cell* child);
    ~Tag() override;

    SSlave<Cell> ProcessObj(const Cell& message) override;
    bool ProcessCheck(uint64_t key) const override;
    void Copy(const Cell& other) override;
    void CopyData(const Cell& other) override;
    void Dirty() override;
    void DirtyRecur() override;
    void Refresh() override;
    bool IsDirty() const override { return (m_flags & kDirtyFlag) != 0; }
    bool IsEqual(const Cell& other) const override;
    bool IsTag() const override { return true; }
    bool IsData() const override { return !m_cell.IsNull(); }
    const Cell* Get() const override { return m_cell.Get(); }
    Cell* GetM() override { return m_cell.GetM(); }
    Cell* GetDirt() override;

    void SetOptFlagRecur();
    // Binds this (object) tag and an option tag both ways and takes the
    // option's value.
    void ConnectOptRecur(Tag& opt);
    void FocusOptRecur();

    // Stored record parts.
    static bool ImportTagHeader(MemBlockR& in, double unused, DynamicString<char>& name, uint64_t& key,
                                uint64_t& size);
    bool ImportTagData(MemBlockR& in, double unused);
    bool ExportTagData(MemBlockW& out) const;

    int32_t Flags() const { return m_flags; }
    bool IsOptFlag() const { return (m_flags & kOptFlag) != 0; }
    const Cell* Focus() const { return m_focus.Get(); }
    // Replaces the held cell (the old one is destroyed).
    void MoveCell(Cell* child) { m_cell.MoveObj(child); }

    // A message's class key names a Tag (or a class derived from it).
    static bool IsTagKey(uint64_t key);

protected:
    int32_t m_flags = kDirtyFlag;
    SObject<Cell> m_cell;
    SSlave<Cell> m_focus;
};

// A tag that forwards to a tag owned by another cell. It is never stored.
class ExTag : public BTag {
    CELL_DECLARE_KEYS(BTag, "ExTag")
    static Cell* Create() { return nullptr; }

    ExTag(Cell* owner, const char* name) : BTag(owner, name) {}
    ~ExTag() override;

    // Takes only the other tag's name.
    void Copy(const Cell& other) override;
    void Dirty() override;
    bool Import(MemBlockR&, double) override { return true; }
    bool Export(MemBlockW&) const override { return true; }
    bool IsExTag() const override { return true; }
    bool IsData() const override;
    // Null while the forward link is empty or its target is gone.
    const Cell* Get() const override;
    Cell* GetM() override;
    Cell* GetDirt() override;

    void SetForward(Tag& target) { m_fwd = target; }
    Tag* Target() const { return m_fwd.Get(); }
    // Forwards to target and joins its dependants once, so a change of the
    // target marks this tag's owner dirty; an earlier binding is released
    // first.
    void Bind(Tag& target);
    // Leaves the target's dependants and drops the forward link.
    void Release();

private:
    SSlave<Tag> m_fwd;
    // Two ExTags linked to each other have no dirty flag to stop the pass.
    bool m_inDirty = false;
};
