#pragma once
// Option sets: hierarchical cells whose tags are fixed by their class. Each
// class gives one table of rows in creation order (name, child class, initial
// value, default and how the default is written); this base builds, resets and
// stores every set from its table. New tags are only ever appended, since the
// tag order is part of the stored form.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/LegacyTag.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/SRef.h"
#include "options/OptRange.h"

// How a value is written into a child cell.
enum class OptKind : uint8_t {
    Int,     // IntCell::Ini
    Bool,    // BoolCell::Ini
    Dbl,     // DblCell::Ini (a DistCell takes metres, an AngleCell radians)
    Enum,    // the item number, as it stands
    Vec2,    // Vec2DCell::Ini with (x, y)
    Vec3,    // Vec3DCell::Ini with (x, y, z)
    Nested,  // a nested option set
    Other,   // texts, materials: nothing is written
};

// How a reset writes a tag's default.
enum class OptForm : uint8_t {
    Value,        // the child's Ini with the default, then the tag's Dirty
    Item,         // the item number directly, no range check, then Dirty
    WrapItem,     // (default + item count) modulo the count, then Dirty
    NestedValue,  // the nested set's reset, then one of its tags, then Dirty
    NestedSetup,  // the row's setup of the nested set, Dirty, then its reset
    Keep,         // nothing written, nothing marked
};

template <class T>
Cell* OptMakeCell() {
    return T::Create();
}

// One tag of a class's table.
struct OptRow {
    const char* name = nullptr;
    Cell* (*make)() = nullptr;
    uint64_t key = 0;
    OptKind kind = OptKind::Other;
    OptForm form = OptForm::Keep;
    bool optFlag = false;
    // Whether creation writes ini into the new child (for a nested set, into
    // its tag nestedTag).
    bool hasIni = false;
    double ini = 0.0;
    double def = 0.0;
    int nestedTag = -1;
    OptKind nestedKind = OptKind::Other;
    // A vector's components (ini and default alike).
    double vec[3] = {0.0, 0.0, 0.0};
    // What the set's class writes into a nested set on creation and on a
    // reset, beyond the nested set's own values (NestedSetup).
    void (*setup)(Cell* child) = nullptr;
    // The values a build takes (metres for a distance, radians for an angle;
    // for a nested value row, of its nested tag): anything outside is
    // refused wherever the value comes from (OptSet::CheckValue).
    bool ranged = false;
    double lo = 0.0;
    double hi = 0.0;

    // Created with the option flag.
    constexpr OptRow Opt() const {
        OptRow r = *this;
        r.optFlag = true;
        return r;
    }
    // A reset leaves the tag alone.
    constexpr OptRow Keep() const {
        OptRow r = *this;
        r.form = OptForm::Keep;
        return r;
    }
    // A default other than the initial value.
    constexpr OptRow Def(double d) const {
        OptRow r = *this;
        r.def = d;
        return r;
    }
    // Values from l to h only.
    constexpr OptRow In(double l, double h) const {
        OptRow r = *this;
        r.ranged = true;
        r.lo = l;
        r.hi = h;
        return r;
    }
    // A length of either sign, and a size (none below 0), up to kOptMaxLength.
    constexpr OptRow Length() const { return In(-kOptMaxLength, kOptMaxLength); }
    constexpr OptRow Size() const { return In(0.0, kOptMaxLength); }
};

template <class T>
constexpr OptKind OptKindOf() {
    if constexpr (std::is_base_of_v<EnumICell, T>)
        return OptKind::Enum;
    else if constexpr (std::is_base_of_v<HCell, T>)
        return OptKind::Nested;
    else if constexpr (std::is_same_v<T, IntCell>)
        return OptKind::Int;
    else if constexpr (std::is_same_v<T, BoolCell>)
        return OptKind::Bool;
    else if constexpr (std::is_base_of_v<DblCell, T>)
        return OptKind::Dbl;
    else
        return OptKind::Other;
}

// A cell created empty and never written by a reset (texts, materials).
template <class T>
constexpr OptRow OptKeep(const char* name) {
    OptRow r;
    r.name = name;
    r.make = &OptMakeCell<T>;
    r.key = T::kCellKey;
    r.kind = OptKindOf<T>();
    r.form = OptForm::Keep;
    return r;
}

// A cell created with v, which is also its default, written by a reset in
// form.
template <class T>
constexpr OptRow OptIniRow(const char* name, OptForm form, double v) {
    OptRow r = OptKeep<T>(name);
    r.form = form;
    r.hasIni = true;
    r.ini = v;
    r.def = v;
    return r;
}

// A number of any plain value cell, value form; an IntCell, BoolCell,
// DblCell, DistCell (metres) or AngleCell (radians).
template <class T>
constexpr OptRow OptVal(const char* name, double v) {
    static_assert(OptKindOf<T>() == OptKind::Int || OptKindOf<T>() == OptKind::Bool ||
                  OptKindOf<T>() == OptKind::Dbl);
    return OptIniRow<T>(name, OptForm::Value, v);
}

// An enumeration item, item form.
template <class T>
constexpr OptRow OptItem(const char* name, int item) {
    static_assert(OptKindOf<T>() == OptKind::Enum);
    return OptIniRow<T>(name, OptForm::Item, item);
}

// An enumeration item whose reset wraps the default by the item count.
template <class T>
constexpr OptRow OptWrapItem(const char* name, int item, int def) {
    OptRow r = OptItem<T>(name, item);
    r.form = OptForm::WrapItem;
    r.def = def;
    return r;
}

// A nested option set with its own initial values; a reset runs its own.
template <class T>
constexpr OptRow OptNested(const char* name) {
    static_assert(OptKindOf<T>() == OptKind::Nested);
    return OptKeep<T>(name);
}

// A vector cell (Vec2DCell: x, y; Vec3DCell: x, y, z), value form: created
// with the vector, and a reset writes it again and marks the tag.
template <class T>
constexpr OptRow OptVec(const char* name, double x, double y, double z = 0.0) {
    constexpr bool is2 = T::kCellKey == CellKeyOf("Vec2DCell");
    static_assert(is2 || T::kCellKey == CellKeyOf("Vec3DCell"),
                  "a vector row holds a Vec2DCell or Vec3DCell");
    OptRow r = OptKeep<T>(name);
    r.kind = is2 ? OptKind::Vec2 : OptKind::Vec3;
    r.form = OptForm::Value;
    r.hasIni = true;
    r.vec[0] = x;
    r.vec[1] = y;
    r.vec[2] = is2 ? 0.0 : z;
    return r;
}

template <class T, void (*Setup)(T&)>
void OptSetupThunk(Cell* c) {
    if (c && c->IsInherited(T::kCellKey))
        Setup(*static_cast<T*>(c));
}

// A nested option set that the set's class sets up on creation and on every
// reset (Setup), beyond the nested set's own values; a reset runs Setup,
// marks the tag, then runs the nested set's own reset.
template <class T, void (*Setup)(T&)>
constexpr OptRow OptNestedSetup(const char* name) {
    OptRow r = OptNested<T>(name);
    r.form = OptForm::NestedSetup;
    r.setup = &OptSetupThunk<T, Setup>;
    return r;
}

// A nested option set whose tag tag gets another initial value and default
// (a value of kind K) than the nested class's own.
template <class T, class K>
constexpr OptRow OptNestedValue(const char* name, int tag, double ini, double def) {
    OptRow r = OptNested<T>(name);
    r.form = OptForm::NestedValue;
    r.hasIni = true;
    r.ini = ini;
    r.def = def;
    r.nestedTag = tag;
    r.nestedKind = OptKindOf<K>();
    return r;
}

struct OptTable {
    const OptRow* rows;
    int count;
};

constexpr bool OptNameEqual(const char* a, const char* b) {
    for (int i = 0;; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == 0)
            return true;
    }
}

// Whether the rows carry the names of the class's tag list, in order.
template <int N, int M>
constexpr bool OptRowsMatch(const OptRow (&rows)[N], const char* const (&names)[M]) {
    if (N != M)
        return false;
    for (int i = 0; i < N; ++i)
        if (!OptNameEqual(rows[i].name, names[i]))
            return false;
    return true;
}

class OptSet : public HCell {
public:
    // Creates the tags the set lacks, from the first missing place to the
    // last; a complete set is left alone.
    void AllocTags() override;
    // Writes every default, from the last tag to the first.
    void DefaultTags() override;
    // Reads into a scratch set first and takes the result only when the whole
    // read succeeds, so a bad or truncated block never leaves a half-read set.
    bool Import(MemBlockR& in, double version) override;

    // The class's rows in creation order.
    virtual const OptTable& Table() const = 0;
    // The class's legacy entries in declaration order; none by default.
    struct LegacyList {
        const s_LegacyEntry* entries;
        int count;
    };
    virtual LegacyList Legacy() const { return {nullptr, 0}; }
    // Lookups and legacy tags from the class's legacy entries.
    int LegacyTagFindByVerName(double version, const char* name, double best) const override;
    int LegacyTagFindByVerNameKey(double version, const char* name, uint64_t key, double best) const override;
    void AllocLegacyTag(int entry, SObject<LegacyTag>& holder) override;
    // A new set of the same class with its initial values.
    virtual OptSet* NewBlank() const = 0;

    // Writes the default of tag i (the public <Tag>Default setters).
    void DefaultAt(int i);

    // The one range check of every value a build takes, typed, loaded from a
    // preset or option file, or computed to be stored: v (in the cell's
    // units) against the range of tag i's row. A number that is not finite
    // never passes; a row without a range takes every other number. False
    // with fault filled when v is refused.
    bool CheckValue(int i, double v, OptRangeFault* fault = nullptr) const;
    // Every tag's value against its row, nested option sets through: numbers
    // finite and in their rows' ranges, items of enumerations with an
    // initial item within their counts. False with the first fault.
    bool CheckRanges(OptRangeFault* fault = nullptr) const;
    // An import (Import) that takes the data only when the values it gives
    // pass CheckRanges; false with the set unchanged otherwise (fault says
    // why when the data read but was out of range).
    bool ImportChecked(MemBlockR& in, double version, OptRangeFault* fault = nullptr);

    // Writes a number into a value or enumeration cell as kind says; false
    // when the cell is not of that kind.
    static bool WriteValue(Cell* cell, OptKind kind, double v);
    // Writes a row's initial value or default (its number, or its vector)
    // into the cell; false when the cell is not of the row's kind.
    static bool WriteRowValue(Cell* cell, const OptRow& row, double v);

    // Typed child of tag i (null when missing or of another class).
    template <class T>
    T* At(int i) {
        if (i < 0 || i >= TagCount())
            return nullptr;
        Tag* t = GetTagTM(i);
        Cell* c = t ? t->GetM() : nullptr;
        return c && c->IsInherited(T::kCellKey) ? static_cast<T*>(c) : nullptr;
    }

    template <class T>
    const T* At(int i) const {
        if (i < 0 || i >= TagCount())
            return nullptr;
        const Tag* t = GetTagT(i);
        const Cell* c = t ? t->Get() : nullptr;
        return c && c->IsInherited(T::kCellKey) ? static_cast<const T*>(c) : nullptr;
    }

private:
    Cell* MakeChild(const OptRow& row) const;
    bool ImportWhole(MemBlockR& in, double version, bool checked, OptRangeFault* fault);
};

// The range check of a value about to be written into tag t: the row of t's
// own option set, and for the nested tag of a nested value row the outer
// row's range too. Tags of other cells take every finite number.
bool OptTagCheck(const BTag& t, double v, OptRangeFault* fault = nullptr);

// CheckRanges over every set a build reads (null entries pass); false with
// the refusal (OptRefusal) in why at the first value out of range.
bool CheckBuildSets(std::initializer_list<const OptSet*> sets, DynamicString<char>& why);
// The refusal of a build that reads sets and the legacy record's fields and
// UV blocks (CheckBuildSets, CheckLegBuild), null when every value is in
// range; the text stays until the next call (host thread).
const char* OptBuildRefusal(std::initializer_list<const OptSet*> sets,
                            std::initializer_list<int> legFields = {},
                            std::initializer_list<int> uvBlocks = {});
// CheckValue of a value a build takes from elsewhere (a sketch tool's
// copy of tag i of set); null when in range (or without set), else the
// refusal, kept as OptBuildRefusal's.
const char* OptValueRefusal(const OptSet* set, int i, double v);
// A length a build takes that no option row bounds (a sketch's radius):
// finite and within kOptMaxLength either way; null when it is.
const char* OptLengthRefusal(const char* name, double v);
// CheckValue of a value a build computed for tag i of set before it stores
// it; false with the refusal in why.
bool CheckBuildValue(const OptSet& set, int i, double v, DynamicString<char>& why);

#define OPT_TAG_ENUM_(N) k##N,
#define OPT_TAG_NAME_(N) #N,
#define OPT_TAG_SETTER_(N) \
    void N##Default() {    \
        DefaultAt(k##N);   \
    }

// The body of an option set class: keys (base key of HCell), factory, tag
// positions k<Tag>, tag names and one public <Tag>Default setter per tag.
// LIST(X) names the tags in creation order.
#define OPT_SET_BODY(ClassName, LIST) OPT_SET_BODY_BASE(ClassName, HCell, LIST)

// The same for a set whose class derives from another registered class.
#define OPT_SET_BODY_BASE(ClassName, BaseName, LIST)                  \
    CELL_DECLARE_KEYS(BaseName, #ClassName)                           \
    static ClassName* Create() {                                      \
        return new ClassName;                                         \
    }                                                                 \
    ClassName() {                                                     \
        AllocTags();                                                  \
    }                                                                 \
    enum : int { LIST(OPT_TAG_ENUM_) kTagCount };                     \
    static constexpr const char* kTagNames[] = {LIST(OPT_TAG_NAME_)}; \
    LIST(OPT_TAG_SETTER_)                                             \
    const OptTable& Table() const override;                           \
    OptSet* NewBlank() const override {                               \
        return new ClassName;                                         \
    }

// Defines ClassName::Table from the rows given, checked against the class's
// tag list while compiling.
#define OPT_SET_TABLE(ClassName, ...)                                               \
    const OptTable& ClassName::Table() const {                                      \
        static constexpr OptRow kRows[] = {__VA_ARGS__};                            \
        static_assert(OptRowsMatch(kRows, ClassName::kTagNames),                    \
                      "rows and tag list of " #ClassName " differ");                \
        static const OptTable kTable{kRows, int(sizeof(kRows) / sizeof(kRows[0]))}; \
        return kTable;                                                              \
    }

// Messages to the global option tree. Neither has tags or data; each keeps a
// link to itself so that senders may hold weak links.
class OptMsgCell : public Cell {
public:
    OptMsgCell() : m_this(kThisLink, this) {}
    OptMsgCell(const OptMsgCell&) : Cell(), m_this(kThisLink, this) {}
    OptMsgCell& operator=(const OptMsgCell&) { return *this; }
    ~OptMsgCell() override { m_this.ReleaseFromRef(); }
    bool IsThisSM() const override { return true; }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

private:
    SMaster<Cell> m_this;
};

// Asks the tree to give every global option its initial value.
class Opt_SetDefault : public OptMsgCell {
    CELL_DECLARE_KEYS(Cell, "Opt_SetDefault")
    static Cell* Create() { return new Opt_SetDefault; }
};

// Known by key only: the tree does not answer it.
class Opt_SetPresetPathUser : public OptMsgCell {
    CELL_DECLARE_KEYS(Cell, "Opt_SetPresetPathUser")
    static Cell* Create() { return new Opt_SetPresetPathUser; }
};
