#pragma once
// Old tag names in stored data. A hierarchical class declares legacy entries:
// per old name the old cell type, the newest data version that stores it and
// a tag path to where the value lives now (or nothing, to drop it). While
// older data is imported, a matching entry builds a temporary LegacyTag, the
// payload is read into its cell, and the value is sent as a message to the
// tag the path names.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"

// The best distance callers start a legacy lookup with.
inline constexpr double kLegacyBestStart = 1.7976931348623157e308;

// One step of a tag path.
struct s_TagPathItem {
    s_TagPathItem() = default;
    s_TagPathItem(uint64_t key_, int index, const char* name_)
        : key(key_), idx(index), name(name_ ? name_ : "") {}
    virtual ~s_TagPathItem() = default;

    s_TagPathItem* Clone() const;
    // Equal index numbers and reserved values, and class keys equal or one the
    // other's base. Names are not compared.
    bool operator==(const s_TagPathItem& o) const;
    // Class key, index and reserved value; the name is not stored.
    bool Export(MemBlockW& out) const;
    bool Import(MemBlockR& in, double version);

    // The class the cell reached at this step must be or derive from.
    uint64_t key = 0;
    // The tag position to take; -1 to go by name.
    Index idx;
    uint64_t reserved = 0;
    // The tag name at this step, or "PARENT".
    const char* name = "";
};

// A path to a tag, relative to a cell of a given class.
class TagPath : public Container<s_TagPathItem> {
public:
    TagPath() = default;
    TagPath(const TagPath& src) : Container<s_TagPathItem>() { Copy(src); }
    TagPath& operator=(const TagPath&) = delete;
    ~TagPath() override = default;

    // Clones of the other's items, its target name and printable form; the
    // by-name flag stays.
    void Copy(const TagPath& src);
    bool operator==(const TagPath& o) const;
    // Printable form, then the items in the container form.
    bool Export(MemBlockW& out) const;
    // Items come back with their keys, indices and reserved values only, so a
    // stored path is evaluated by positions.
    bool Import(MemBlockR& in, double version);
    // Printable form "name(key)->name(key)..." from up to five pairs; a null
    // name ends the list (the first one is always taken).
    void SetStringPath(const char* n0, uint64_t k0, const char* n1 = nullptr, uint64_t k1 = 0,
                       const char* n2 = nullptr, uint64_t k2 = 0, const char* n3 = nullptr, uint64_t k3 = 0,
                       const char* n4 = nullptr, uint64_t k4 = 0);

    uint8_t by_name = 0;
    const char* target_name = "";
    DynamicString<char> str;
};

// A tag of an old name, held only while one record is imported or one path is
// evaluated; its owner is the declaring cell, but no tag list holds it.
class LegacyTag : public Tag {
    CELL_DECLARE_KEYS(Tag, "LegacyTag")

    // Takes the old-type cell; copies the path.
    LegacyTag(Cell* owner, double thresholdVer, Cell* oldCell, const DynamicString<char>& oldName,
              double targetVer, const TagPath& path);

    // The newest data version that stores the old tag.
    double threshold;
    // 0: the value is read and dropped; else the version the path's names
    // are resolved at.
    double target;
    TagPath path;
};

// A cell holding one tag path.
class TagPathCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "TagPathCell")
    static TagPathCell* Create() { return new TagPathCell; }

    // A message of this class (or derived) hands its path over.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    // A copy of the path, by-name flag included.
    virtual void Ini(const TagPath& p);
    // Removes the items; the rest stays.
    virtual void Reset() { m_path.Reset(); }

    TagPath m_path;
};

// --- declaring legacy entries ---------------------------------------------------------

// One legacy entry of a class; a class lists its entries in declaration order.
// A path of the stairs' kind goes by names: the first step is the declaring
// class and the tag holding its sketch tool, then the target tag.
struct s_LegacyEntry {
    const char* old_name;
    uint64_t old_key;
    // A new cell of the old type with its initial value.
    Cell* (*create)();
    double threshold;
    double target;
    // Tag names of the path after the declaring class; null ends the list.
    // No path when the first is null.
    const char* path_names[4];
};

// The entry that applies: same name (and key when given), 0 <= threshold -
// version < best; the smallest distance wins, the later-declared on ties.
int LegacyEntryFind(const s_LegacyEntry* entries, int n, double version, const char* name,
                    const uint64_t* key, double best);
// Fills holder with the legacy tag of entry i owned by owner, whose class is
// ownerName/ownerKey (the path's first step); nothing for an index out of range.
void LegacyEntryAlloc(const s_LegacyEntry* entries, int n, int i, HCell& owner, const char* ownerName,
                      uint64_t ownerKey, SObject<LegacyTag>& holder);

// The legacy entries of the system's classes, in declaration order, for those
// classes to answer their lookups with. The stairs keep an old height in
// their sketch tool's depth; the rest is read and dropped.
inline constexpr int kTopologyOptLegacyCount = 1;
inline constexpr int kRectStairObjLegacyCount = 2;
inline constexpr int kStairObjLegacyCount = 1;
inline constexpr int kShinglesObjLegacyCount = 19;
extern const s_LegacyEntry kTopologyOptLegacy[kTopologyOptLegacyCount];
extern const s_LegacyEntry kRectStairObjLegacy[kRectStairObjLegacyCount];
extern const s_LegacyEntry kArcStairObjLegacy[kStairObjLegacyCount];
extern const s_LegacyEntry kSpiralStairObjLegacy[kStairObjLegacyCount];
extern const s_LegacyEntry kLineStairObjLegacy[kStairObjLegacyCount];
extern const s_LegacyEntry kShinglesObjLegacy[kShinglesObjLegacyCount];

static_assert(LegacyTag::kCellKey == 0x23BD5397A22BA813ull);
static_assert(TagPathCell::kCellKey == 0x41F4A378256C8694ull);
