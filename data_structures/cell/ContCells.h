#pragma once
// List cells. Array cells keep plain records and store them raw (an int32
// count, then the records' bytes); container cells keep owned items and store
// each in its own form behind a present byte. They carry the selections that
// tools hand to the edit operations, lists of vectors, chain points and names.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/HCell.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"

// --- list helpers --------------------------------------------------------------

// A new item of class T with item's value: the registered clone when the
// class table builds a T (or derived) for it, else a T built here and given
// the value. Items whose class is registered with a base's factory thus never
// come back as a base object behind a T pointer.
template <class T>
T* CloneCellItem(const T& item) {
    Cell* c = item.Clone();
    if (c && !c->IsInherited(T::kCellKey)) {
        delete c;
        c = nullptr;
    }
    if (!c) {
        T* t = new T();
        t->Copy(item);
        return t;
    }
    return static_cast<T*>(c);
}

// Appends a clone of every source item to dst (room reserved first). An empty
// slot, which only imported data holds, stays an empty slot.
template <class T>
void CloneCellContToCont(Container<T>& dst, const Container<T>& src) {
    if (&dst == &src)
        return;
    dst.ReAllocMem(dst.count + src.count);
    for (int i = 0; i < src.count; ++i) {
        const T* s = src.items[i];
        T* c = nullptr;
        if (s) {
            if constexpr (std::is_base_of_v<Cell, T>)
                c = CloneCellItem(*s);
            else
                c = s->Clone();
        }
        dst.Add(c, 1);
    }
}

// Equal counts and items pairwise equal by eq; an empty slot equals only an
// empty slot.
template <class T, class Eq>
bool IsEqualOpArray(const Container<T>& a, const Container<T>& b, Eq eq) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i) {
        const T* x = a.items[i];
        const T* y = b.items[i];
        if (!x || !y) {
            if (x != y)
                return false;
            continue;
        }
        if (!eq(*x, *y))
            return false;
    }
    return true;
}

// Containers of cells: the items' own IsEqual.
template <class T>
bool IsEqualOpArray(const Container<T>& a, const Container<T>& b) {
    return IsEqualOpArray(a, b, [](const T& x, const T& y) { return x.IsEqual(y); });
}

template <class T, class Eq>
bool IsEqualOpArray(const DynamicArray<T>& a, const DynamicArray<T>& b, Eq eq) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i)
        if (!eq(a.data[i], b.data[i]))
            return false;
    return true;
}

// --- record equalities of the array cells ------------------------------------------

struct EqInt {
    bool operator()(int a, int b) const { return a == b; }
};
struct EqEdgTopo {
    bool operator()(const EdgTopo& a, const EdgTopo& b) const {
        return a.elem == b.elem && a.loop == b.loop && a.edge == b.edge;
    }
};
// The parameter does not take part.
struct EqEdgTopoT {
    bool operator()(const EdgTopoT<double>& a, const EdgTopoT<double>& b) const {
        return EqEdgTopo()(a.etp, b.etp);
    }
};
// The orientation does not take part.
struct EqSurfEtp {
    bool operator()(const SurfEtp& a, const SurfEtp& b) const {
        return a.elem == b.elem && a.loop == b.loop && a.edge == b.edge;
    }
};
// Point-topology records are the same point when their point-table index is.
struct EqPntTopo {
    bool operator()(const PntTopo& a, const PntTopo& b) const { return a.point == b.point; }
};
// A NaN matches a NaN, so a cell equals its own clone.
struct EqVec3D {
    bool operator()(const Vec3<double>& a, const Vec3<double>& b) const {
        return IsSameCellValue(a.x, b.x) && IsSameCellValue(a.y, b.y) && IsSameCellValue(a.z, b.z);
    }
};

static_assert(sizeof(Vec3<double>) == 24);

using Vec3DArray = VectorArray<Vec3<double>, double>;

// --- array cells ----------------------------------------------------------------------

template <class Self, class A, class Eq>
class ArrayCell : public Cell {
public:
    using array_type = A;

    // A message of this class (or derived) hands its records over.
    SSlave<Cell> ProcessObj(const Cell& message) override {
        if (&message != this && Cell::IsKeyInherited(message.CellSKey(), Self::kCellKey))
            Ini(static_cast<const Self&>(message).m_arr);
        return SSlave<Cell>();
    }
    // Cells of other classes are not ours to read.
    void Copy(const Cell& other) override {
        if (&other != this && other.IsInherited(Self::kCellKey))
            Ini(static_cast<const Self&>(other).m_arr);
    }
    bool IsEqual(const Cell& other) const override {
        return other.CellSKey() == CellSKey() &&
               IsEqualOpArray(m_arr, static_cast<const Self&>(other).m_arr, Eq());
    }
    // Refuses a count that is negative or needs more bytes than are left
    // before anything is sized; the array is then empty.
    bool Import(MemBlockR& in, double /*version*/) override { return ArrayImport(m_arr, m_arr.data, in); }
    bool Export(MemBlockW& out) const override { return ArrayExport(m_arr, out); }

    // Count 0 with the storage kept, then copies of src's records.
    virtual void Ini(const A& src) {
        if (&src != &m_arr)
            m_arr = src;
    }
    virtual void Reset() { m_arr.Reset(); }

    const A& Arr() const { return m_arr; }

    A m_arr;
};

#define STAVORA_ARRAY_CELL(Name, ArrayType, EqType, Version) \
    class Name : public ArrayCell<Name, ArrayType, EqType> { \
        CELL_DECLARE_KEYS(Cell, #Name)                       \
        static Name* Create() { return new Name; }           \
        double DataVer() const override { return Version; }  \
    };

// Point indices, element indices, edge ids, edge ids with a parameter and
// surface-edge ids of the NURBS model; EtpsCell holds the surface edges picked
// for a patch and is a class of its own.
STAVORA_ARRAY_CELL(DArPntICell, DynamicArray<int>, EqInt, 2020.0)
STAVORA_ARRAY_CELL(DArElemICell, DynamicArray<int>, EqInt, 2020.0)
STAVORA_ARRAY_CELL(DArEtpCell, DynamicArray<EdgTopo>, EqEdgTopo, 2020.0)
STAVORA_ARRAY_CELL(DArEtpTDCell, DynamicArray<EdgTopoT<double>>, EqEdgTopoT, 2024.0)
STAVORA_ARRAY_CELL(DArSEtpCell, DynamicArray<SurfEtp>, EqSurfEtp, 2020.0)
STAVORA_ARRAY_CELL(EtpsCell, DynamicArray<SurfEtp>, EqSurfEtp, 2020.0)
// The point topology of the topology display.
STAVORA_ARRAY_CELL(DArPtCell, DynamicArray<PntTopo>, EqPntTopo, 0.0)
STAVORA_ARRAY_CELL(DAV3DCell, Vec3DArray, EqVec3D, 0.0)

#undef STAVORA_ARRAY_CELL

// --- container cells --------------------------------------------------------------------

template <class Self, class Item>
class ContCell : public Cell {
public:
    using item_type = Item;

    SSlave<Cell> ProcessObj(const Cell& message) override {
        if (&message != this && Cell::IsKeyInherited(message.CellSKey(), Self::kCellKey))
            Ini(static_cast<const Self&>(message).m_cont);
        return SSlave<Cell>();
    }
    void Copy(const Cell& other) override {
        if (&other != this && other.IsInherited(Self::kCellKey))
            Ini(static_cast<const Self&>(other).m_cont);
    }
    bool IsEqual(const Cell& other) const override {
        return other.CellSKey() == CellSKey() &&
               IsEqualOpArray(m_cont, static_cast<const Self&>(other).m_cont);
    }
    // On failure the items read so far stay, the failed one last.
    bool Import(MemBlockR& in, double version) override { return ContImport(m_cont, in, version); }
    bool Export(MemBlockW& out) const override { return ContExport(m_cont, out); }

    // Destroys the own items (slot storage kept), then appends a clone of
    // every given item.
    virtual void Ini(const Container<Item>& src) {
        if (&src == &m_cont)
            return;
        m_cont.Reset();
        CloneCellContToCont(m_cont, src);
    }
    virtual void Reset() { m_cont.Reset(); }

    const Container<Item>& Cont() const { return m_cont; }

    Container<Item> m_cont;
};

#define STAVORA_CONT_CELL(Name, ItemType)          \
    class Name : public ContCell<Name, ItemType> { \
        CELL_DECLARE_KEYS(Cell, #Name)             \
        static Name* Create() { return new Name; } \
    };

STAVORA_CONT_CELL(ContVec2FCell, Vec2FCell)
STAVORA_CONT_CELL(ContVec2DCell, Vec2DCell)
STAVORA_CONT_CELL(ContVec3DCell, Vec3DCell)
STAVORA_CONT_CELL(ContVec4DCell, Vec4DCell)

#undef STAVORA_CONT_CELL

// Abstract base of the cells that hold a list of names.
class ClassContCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "ClassContCell")
    static Cell* Create() { return nullptr; }

    virtual int Count() const = 0;
    // Text of name i; "" for an index outside the list.
    virtual const char* Name(int i) const = 0;
};

class StringContCell : public ClassContCell {
    CELL_DECLARE_KEYS(ClassContCell, "StringContCell")
    static StringContCell* Create() { return new StringContCell; }

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    // Texts as an int32 length and one 16-bit unit per character, of which the
    // low byte is kept; a length above half the bytes left is refused.
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    int Count() const override { return m_cont.count; }
    const char* Name(int i) const override;
    virtual void Ini(const Container<DynamicString<char>>& src);

    Container<DynamicString<char>> m_cont;
};

// Abstract bases of the parameter selections of the parametric objects;
// creating one by key yields a plain Cell.
class ParamSel : public Cell {
    CELL_DECLARE_KEYS(Cell, "ParamSel")
};

class ParamSelPlus : public Cell {
    CELL_DECLARE_KEYS(Cell, "ParamSelPlus")
};

// Clears a parameter selection; the objects' own kinds derive from it.
class ParamClr : public Cell {
    CELL_DECLARE_KEYS(Cell, "ParamClr")
};

static_assert(DArPntICell::kCellKey == 0x4359C23EA0A1C13Full);
static_assert(DArElemICell::kCellKey == 0x7573F99EBE9EB307ull);
static_assert(DArEtpCell::kCellKey == 0x36799770AEB302ECull);
static_assert(DArEtpTDCell::kCellKey == 0xF9C15B23616506B7ull);
static_assert(DArSEtpCell::kCellKey == 0x4D61EC2D580C9C00ull);
static_assert(EtpsCell::kCellKey == 0xBC358E61A5FB38D2ull);
static_assert(DArPtCell::kCellKey == 0xC955F63235529E6Full);
static_assert(DAV3DCell::kCellKey == 0x8B586AC0FF02CFF2ull);
static_assert(ContVec2FCell::kCellKey == 0x0773D3FF63A7A379ull);
static_assert(ContVec2DCell::kCellKey == 0xE96702EE8AE27D99ull);
static_assert(ContVec3DCell::kCellKey == 0x1D6F4576873F15EDull);
static_assert(ContVec4DCell::kCellKey == 0x54B75069F5F96187ull);
static_assert(StringContCell::kCellKey == 0xF9BD38DE375C5BBDull);
static_assert(ClassContCell::kCellKey == 0x0FA4D0F53F2BF1B8ull);
static_assert(ParamSel::kCellKey == 0xEC5D2F763741AF3Full);
static_assert(ParamSelPlus::kCellKey == 0x534088F84C37D95Full);
