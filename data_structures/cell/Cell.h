#pragma once
// The root of every cell class: a value, an option set, a tool, an object, a
// gate or a message. Classes are recognised by 64-bit class keys (CRC-64/WE of
// the cell name, fixed at build time) and created by key through one class
// table filled at start-up.

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data_structures/cell/Crc64.h"
#include "foundation/MemBlock.h"
#include "foundation/SRef.h"

template <class T>
class DynamicString;
class PopupCellManager;
class Cell;

// One record per registered class.
struct s_CellDesc {
    Cell* (*factory)();     // Create of the class, or the one it inherits
    const char* (*name)();  // CellNameStat
    uint64_t base_key;      // key of the direct base class; 0 for Cell
    uint64_t key;           // the class's own key
};

// Declares a class's cell name and keys as constants of the build. Place at
// the top of the class body; leaves the access at public.
#define CELL_DECLARE_KEYS(BaseName, NameText)                 \
public:                                                       \
    using CellBaseClass = BaseName;                           \
    static constexpr uint64_t kCellKey = CellKeyOf(NameText); \
    static const char* CellNameStat() {                       \
        return NameText;                                      \
    }                                                         \
    uint64_t BaseCellSKey() const override {                  \
        return BaseName::kCellKey;                            \
    }                                                         \
    uint64_t CellSKey() const override {                      \
        return kCellKey;                                      \
    }                                                         \
    const char* CellName() const override {                   \
        return NameText;                                      \
    }

class Cell {
public:
    static constexpr uint64_t kCellKey = CellKeyOf("Cell");

    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    virtual ~Cell() = default;

    virtual uint64_t BaseCellSKey() const { return 0; }
    virtual uint64_t CellSKey() const { return kCellKey; }
    virtual const char* CellName() const { return "Cell"; }
    // Handles a message cell; the answer is a weak link to a result, or empty.
    virtual SSlave<Cell> ProcessObj(const Cell& /*message*/) { return SSlave<Cell>(); }
    // A yes/no question named by a class key.
    virtual bool ProcessCheck(uint64_t /*key*/) const { return false; }
    virtual void Copy(const Cell& /*other*/) {}
    virtual void CopyData(const Cell& other) { Copy(other); }
    virtual void Dirty() {}
    virtual void DirtyRecur() {}
    virtual void Refresh() {}
    virtual bool IsDirty() const { return false; }
    virtual bool IsThisSM() const { return false; }
    virtual bool IsParent() const { return false; }
    virtual bool IsPopupCell() const { return false; }
    virtual bool IsEqual(const Cell& other) const { return other.CellSKey() == CellSKey(); }
    virtual bool Import(MemBlockR& /*in*/, double /*version*/) { return true; }
    virtual bool Export(MemBlockW& /*out*/) const { return true; }
    virtual double DataVer() const { return 0.0; }
    virtual SMaster<Cell>* ThisSL() { return nullptr; }
    virtual const SMaster<Cell>* ThisSLC() const { return nullptr; }
    virtual const Cell* Parent() const { return nullptr; }
    virtual Cell* ParentM() { return nullptr; }
    virtual bool PopupIniName(DynamicString<char>& /*name*/) const { return false; }
    virtual const PopupCellManager* PopupManager() const { return nullptr; }
    virtual PopupCellManager* PopupManagerM() { return nullptr; }

    static Cell* Create() { return new Cell; }
    static const char* CellNameStat() { return "Cell"; }

    // A new cell of the same registered class holding this cell's value, owned
    // by the caller; null when the class has no record or its factory builds
    // nothing. A class registered with a base's factory clones into that base.
    Cell* Clone() const;
    // Whether this cell's class is the class with that key or derives from it.
    bool IsInherited(uint64_t key) const;

    // Enters class T into the table unless its key is there already.
    template <class T>
    static bool Register();

    // The record of a key, or null.
    static const s_CellDesc* FindDesc(uint64_t key);
    // A new cell of the class with that key, owned by the caller; null for an
    // unknown key or a class that cannot be built without arguments.
    static Cell* CreateByKey(uint64_t key);
    // Whether the class of key is the class wanted or derives from it (walk of
    // base keys through the table). A key of 0 never matches.
    static bool IsKeyInherited(uint64_t key, uint64_t wanted);

    static std::unordered_map<uint64_t, s_CellDesc> s_cell_table;
};

template <class T>
bool Cell::Register() {
    static_assert(std::is_base_of_v<Cell, T>, "only cells are registered");
    if (s_cell_table.find(T::kCellKey) != s_cell_table.end())
        return true;
    uint64_t base = 0;
    if constexpr (!std::is_same_v<T, Cell>)
        base = T::CellBaseClass::kCellKey;
    // Name lookup of T::Create finds the nearest base's factory when T
    // declares none, which is the factory the class is created with.
    s_CellDesc d{+[]() -> Cell* { return T::Create(); }, &T::CellNameStat, base, T::kCellKey};
    s_cell_table.emplace(T::kCellKey, d);
    return true;
}

// Equality of one stored number in the cells' IsEqual: == (so +0 equals -0),
// except that a NaN equals a NaN, so that a cell holding one still equals
// itself and its clone.
template <class V>
constexpr bool IsSameCellValue(const V& a, const V& b) {
    if constexpr (std::is_floating_point_v<V>)
        return a == b || (a != a && b != b);
    else
        return a == b;
}

// Registration functions queued during static initialisation and run in order
// at start-up by builds that register that way.
class CellInitializerRegistry {
public:
    using RegisterFnc = bool (*)();
    static CellInitializerRegistry* GetInstance();
    void AddRegisterFnc(RegisterFnc fnc) { m_queue.push_back(fnc); }
    // Runs every queued function, first to last.
    bool RunAll() const;
    int Count() const { return int(m_queue.size()); }

private:
    std::vector<RegisterFnc> m_queue;
};

// Bounded formatted print (never more than size bytes with the terminator);
// returns the length the whole text would have.
int WSPrintf(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Formatted scan of a text; returns the number of fields converted or EOF.
int WSScanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
