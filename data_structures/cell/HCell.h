#pragma once
// Hierarchical cells: an ordered list of named tags (each owning a child cell)
// plus a list of owned child cells, with a weak link to the parent. A change
// through a tag climbs to the root as a dirty mark; Refresh clears the marks
// top-down.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/Gate.h"
#include "data_structures/cell/Tag.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"

class Index;
class LegacyTag;
class TagPath;

class HCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "HCell")
    static Cell* Create() { return new HCell; }
    // Whether a class key is this class or derives from it.
    static bool IsHCellKey(uint64_t key) { return IsKeyInherited(key, kCellKey); }

    HCell();
    HCell(const HCell&) = delete;
    HCell& operator=(const HCell&) = delete;
    ~HCell() override;

    void Copy(const Cell& other) override;
    void CopyData(const Cell& other) override;
    void Dirty() override;
    void DirtyRecur() override;
    void Refresh() override;
    bool IsDirty() const override { return m_dirty; }
    bool IsThisSM() const override { return true; }
    bool IsParent() const override { return m_parent.Get() != nullptr; }
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }
    const Cell* Parent() const override { return m_parent.Get(); }
    Cell* ParentM() override { return m_parent.Get(); }

    // Creates the cell's tags; the base creates none.
    virtual void AllocTags() {}
    // Resets every tag to its default; the base does nothing.
    virtual void DefaultTags() {}
    // Creates the legacy tag of an entry into the holder; the base creates none.
    virtual void AllocLegacyTag(int /*entry*/, SObject<LegacyTag>& /*holder*/) {}
    // Appends an owned child (the list grows by step when full) and marks the
    // cell dirty. The child's parent link is not set.
    virtual void MoveChild(HCell* child, int step);
    // The same, inserting at position pos.
    virtual void MoveChild(HCell* child, int pos, int step);
    // Whether a cell of that class may become a child: HCell and derived.
    virtual bool IsConnectable(uint64_t key) const;
    // The gate of the cell; none for a plain HCell.
    virtual Cell* GateP() const { return nullptr; }
    // Index of the legacy entry that applies to a stored name, or -1.
    virtual int LegacyTagFindByVerName(double /*version*/, const char* /*name*/, double /*best*/) const {
        return -1;
    }
    virtual int LegacyTagFindByVerNameKey(double /*version*/, const char* /*name*/, uint64_t /*key*/,
                                          double /*best*/) const {
        return -1;
    }

    // Position of the first tag of any kind with that name, or -1.
    int FindTag(const char* name) const;
    // Position of the first Tag whose held cell is of that class or derived, or -1.
    int FindTag(uint64_t key) const;
    void ConnectTagParent(Tag& tag);
    // Points the parent link at a cell whose own list holds this one.
    void ConnectParentCell(const Cell& parent) { m_parent = parent; }
    // Follows a tag path from this cell. On success out links the cell that
    // holds the target and idx is the target tag's position there (-1 when
    // the path ends on the cell itself). A version of -1 walks by positions
    // unless the path asks for names.
    bool EvalTagPath(SSlave<HCell>& out, Index& idx, const TagPath& path, double version);
    // False when child stands in this cell's child list or this cell in child's.
    bool IsUnconnected(const HCell& child) const;
    // Adopts child: appends it, points its parent link here and marks this cell
    // dirty. Answers whether it was adopted; when not, the caller keeps it.
    bool ConnectAdd(HCell* child);
    // Deep copy of src and every cell of its child lists, owned by the caller;
    // dependency links into the hierarchy are pointed at the clones. Null when a
    // cell of the hierarchy cannot be cloned.
    static HCell* CloneHierarchy(const HCell& src);
    // Binds each of this cell's tags to the option set's tag of the same name.
    void ConnectTagsOpt(HCell& opt);
    void FocusOptTags();

    // Tag list.
    int TagCount() const { return m_tags.Count(); }
    const BTag* GetTag(int i) const { return m_tags[i]; }
    BTag* GetTagM(int i) { return m_tags[i]; }
    // Tag i when it is a Tag, else null.
    const Tag* GetTagT(int i) const;
    Tag* GetTagTM(int i);
    // Creates a tag owning child, in the order every tag-creation chain follows:
    // option flag, parent link of a hierarchical child, then the append.
    Tag* AddTag(const char* name, Cell* child, bool optFlag = false);
    ExTag* AddExTag(const char* name);
    // The binders of the forwarding tags: tag i, when it is an ExTag, is
    // bound to target (or released). False when tag i is missing or not an
    // ExTag. Every Set<Tag>/Release<Tag> pair of the tools goes through these.
    bool SetExTagAt(int i, Tag& target);
    bool ReleaseExTagAt(int i);
    // Tag i when it is an ExTag, else null.
    ExTag* GetExTagM(int i);
    // Appends a tag built by the caller (the list takes ownership).
    void MoveTag(BTag* tag);
    // Number of tags for which IsTag() is true.
    int CountTags() const;

    // Child list.
    int ChildCount() const { return m_children.Count(); }
    const HCell* GetChild(int i) const { return m_children[i]; }
    HCell* GetChildM(int i) { return m_children[i]; }

protected:
    void ClearDirtyFlag() { m_dirty = false; }

private:
    // Reads older data: records matched by name and class key.
    bool ImportByName(MemBlockR& in, double version, int32_t count);
    bool ImportLegacyRecord(MemBlockR& in, int entry, uint64_t start, uint64_t size, double version);
    bool EvalTagPathDepth(SSlave<HCell>& out, Index& idx, const TagPath& path, double version, int depth);

    SMaster<Cell> m_this;
    bool m_dirty = true;
    Container<BTag> m_tags;
    SSlave<Cell> m_parent;
    Container<HCell> m_children;
};

// A hierarchical cell with an owned gate slot and a frame hook. The root of the
// global option tree is one without a gate.
class GCell : public HCell {
    CELL_DECLARE_KEYS(HCell, "GCell")
    static Cell* Create() { return new GCell; }

    GCell() = default;
    ~GCell() override { m_gate.ResetObj(); }

    void Dirty() override;
    Cell* GateP() const override { return m_gate.GetM(); }
    VirtualGate* Gate() const { return m_gate.GetM(); }
    virtual void Frame() {}

    // Hands a gate to the cell (an old one is destroyed).
    void MoveGate(VirtualGate* gate) { m_gate.MoveObj(gate); }

private:
    SObject<VirtualGate> m_gate;
};
