#pragma once
// Value cells: the leaves of every cell tree, each holding one scalar or one
// text. Their stored forms are the raw little-endian bytes of the value (texts:
// int32 count, then one 16-bit unit per character).

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"
#include "foundation/SRef.h"

// A signed index (-1 for none) that others can hold weak links to.
class Index {
public:
    Index() : m_this(kThisLink, this) {}
    explicit Index(int i) : m_this(kThisLink, this), m_i(i) {}
    // A copy takes the number only; links to the source never follow it.
    Index(const Index& src) : m_this(kThisLink, this), m_i(src.m_i) {}
    Index& operator=(const Index& src) {
        m_i = src.m_i;
        return *this;
    }

    virtual const SMaster<Index>* ThisSLC() const { return &m_this; }
    virtual SMaster<Index>* ThisSL() { return &m_this; }
    virtual ~Index() { m_this.ReleaseFromRef(); }

    int Get() const { return m_i; }
    void Set(int i) { m_i = i; }
    bool IsNone() const { return m_i < 0; }

private:
    SMaster<Index> m_this;
    int32_t m_i = -1;
};

// Generic answer of value cells to a message: a message of class key (or
// derived) hands over its value raw, without conversion or dirty mark.
template <class R>
SSlave<Cell> BasicCell_ProcessObj(R& receiver, const Cell& message, uint64_t key) {
    if (Cell::IsKeyInherited(message.CellSKey(), key))
        receiver.m_val = static_cast<const R&>(message).m_val;
    return SSlave<Cell>();
}

// Common body of the cells that hold one raw scalar. Match is the class whose
// cells (and derived ones) hand their value over in Copy and messages.
template <class Self, class V>
class RawValueCell : public Cell {
public:
    using value_type = V;
    V m_val{};

    void Copy(const Cell& other) override {
        // A cell of another class is not ours to read.
        if (IsValueSource(other))
            m_val = static_cast<const Self&>(other).m_val;
    }
    bool IsEqual(const Cell& other) const override {
        return other.CellSKey() == CellSKey() &&
               IsSameCellValue(static_cast<const Self&>(other).m_val, m_val);
    }
    SSlave<Cell> ProcessObj(const Cell& message) override {
        return BasicCell_ProcessObj(static_cast<Self&>(*this), message, Self::kMatchKey);
    }
    bool Import(MemBlockR& in, double /*version*/) override { return in.ReadNext(m_val); }
    bool Export(MemBlockW& out) const override { return out.WriteNextRaw(&m_val, sizeof(V)); }

    V Val() const { return m_val; }

protected:
    static bool IsValueSource(const Cell& other) {
        const uint64_t k = other.CellSKey();
        return k == Self::kMatchKey || Cell::IsKeyInherited(k, Self::kMatchKey);
    }
};

class IntCell : public RawValueCell<IntCell, int32_t> {
    CELL_DECLARE_KEYS(Cell, "IntCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    IntCell() = default;
    explicit IntCell(int32_t v) { m_val = v; }
    static IntCell* Create() { return new IntCell; }
    virtual void Ini(int32_t v) { m_val = v; }
};

class U64Cell : public RawValueCell<U64Cell, uint64_t> {
    CELL_DECLARE_KEYS(Cell, "U64Cell")
    static constexpr uint64_t kMatchKey = kCellKey;
    U64Cell() = default;
    explicit U64Cell(uint64_t v) { m_val = v; }
    static U64Cell* Create() { return new U64Cell; }
    virtual void Ini(uint64_t v) { m_val = v; }
};

class FloatCell : public RawValueCell<FloatCell, float> {
    CELL_DECLARE_KEYS(Cell, "FloatCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    FloatCell() = default;
    explicit FloatCell(float v) { m_val = v; }
    static FloatCell* Create() { return new FloatCell; }
    virtual void Ini(float v) { m_val = v; }
};

// DblCell, DistCell and AngleCell hand their numbers to each other alike.
class DblCell : public RawValueCell<DblCell, double> {
    CELL_DECLARE_KEYS(Cell, "DblCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    DblCell() = default;
    explicit DblCell(double v) { m_val = v; }
    static DblCell* Create() { return new DblCell; }
    virtual void Ini(double v) { m_val = v; }
};

// A length in host units (metres divided by the host's unit scale). Stored
// with the unit scale beside it since version 2024.35; older data is metres.
class DistCell : public DblCell {
    CELL_DECLARE_KEYS(DblCell, "DistCell")
    static constexpr double kScaleVersion = 2024.35;
    DistCell() = default;
    static DistCell* Create() { return new DistCell; }
    // Takes metres.
    void Ini(double meters) override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;
};

// An angle in radians.
class AngleCell : public DblCell {
    CELL_DECLARE_KEYS(DblCell, "AngleCell")
    AngleCell() = default;
    explicit AngleCell(double v) { m_val = v; }
    static AngleCell* Create() { return new AngleCell; }
};

// One byte kept as read: a stored 2 stays 2.
class BoolCell : public RawValueCell<BoolCell, unsigned char> {
    CELL_DECLARE_KEYS(Cell, "BoolCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    BoolCell() = default;
    explicit BoolCell(bool v) { m_val = v ? 1 : 0; }
    static BoolCell* Create() { return new BoolCell; }
    virtual void Ini(bool v) { m_val = v ? 1 : 0; }
    bool IsOn() const { return m_val != 0; }
};

class StringCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "StringCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    StringCell() = default;
    StringCell(const StringCell& src) : Cell(src), m_val(src.m_val) {}
    static StringCell* Create() { return new StringCell; }

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    virtual void Ini(const char* text) { m_val.SetString(text); }
    virtual void Reset() { m_val.Reset(); }
    virtual StringCell& operator=(const StringCell& src) {
        if (&src != this)
            m_val.SetString(src.m_val);
        return *this;
    }

    const DynamicString<char>& Str() const { return m_val; }
    DynamicString<char> m_val;
};

class PathCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "PathCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    PathCell() = default;
    static PathCell* Create() { return new PathCell; }

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    virtual void Ini(const Path<char>& path) { m_val.SetString(path); }
    virtual void Reset() { m_val.Reset(); }

    const Path<char>& Str() const { return m_val; }
    Path<char> m_val;
};

class IdxCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "IdxCell")
    static constexpr uint64_t kMatchKey = kCellKey;
    IdxCell() = default;
    static IdxCell* Create() { return new IdxCell; }

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    // Takes the number only; the argument's links stay with it.
    virtual void Ini(const Index& idx) { m_val.Set(idx.Get()); }
    virtual void Reset() { m_val.Set(-1); }

    Index m_val;
};

// A registered name only: no instance is ever built.
class FlagsCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "FlagsCell")
    static Cell* Create() { return nullptr; }

private:
    FlagsCell() = default;
};
