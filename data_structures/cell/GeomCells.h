#pragma once
// Geometry value cells: one vector, coordinate system or ray each, stored as
// its raw little-endian components and nothing else. Vec3DIoCell is a point
// that is a hierarchical cell as well (the chain point of the sketch tools
// derives from it).

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/HCell.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/MemBlock.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"

namespace geom_cell_detail {

// Component-wise equality of IsSameCellValue: +0 matches -0 and a NaN
// matches a NaN, so a cell equals its own clone.
template <class T>
bool Same(const Vec2<T>& a, const Vec2<T>& b) {
    return IsSameCellValue(a.x, b.x) && IsSameCellValue(a.y, b.y);
}
template <class T>
bool Same(const Vec3<T>& a, const Vec3<T>& b) {
    return IsSameCellValue(a.x, b.x) && IsSameCellValue(a.y, b.y) && IsSameCellValue(a.z, b.z);
}
template <class T>
bool Same(const Vec4<T>& a, const Vec4<T>& b) {
    return IsSameCellValue(a.x, b.x) && IsSameCellValue(a.y, b.y) && IsSameCellValue(a.z, b.z) &&
           IsSameCellValue(a.w, b.w);
}
template <class T>
bool Same(const CSys<T>& a, const CSys<T>& b) {
    return Same(a.I, b.I) && Same(a.J, b.J) && Same(a.K, b.K) && Same(a.O, b.O);
}
template <class T>
bool Same(const BRay3<T>& a, const BRay3<T>& b) {
    return Same(a.o, b.o) && Same(a.d, b.d);
}

// Every component 0.
template <class T>
void Zero(Vec2<T>& v) {
    v.x = v.y = T(0);
}
template <class T>
void Zero(Vec3<T>& v) {
    v.x = v.y = v.z = T(0);
}
template <class T>
void Zero(Vec4<T>& v) {
    v.x = v.y = v.z = v.w = T(0);
}
template <class T>
void Zero(CSys<T>& c) {
    Zero(c.I);
    Zero(c.J);
    Zero(c.K);
    Zero(c.O);
}
template <class T>
void Zero(BRay3<T>& r) {
    Zero(r.o);
    Zero(r.d);
}

// Component type and count of a stored value.
template <class V>
struct Comp;
template <class T>
struct Comp<Vec2<T>> {
    using type = T;
    static constexpr int n = 2;
};
template <class T>
struct Comp<Vec3<T>> {
    using type = T;
    static constexpr int n = 3;
};
template <class T>
struct Comp<Vec4<T>> {
    using type = T;
    static constexpr int n = 4;
};
template <class T>
struct Comp<CSys<T>> {
    using type = T;
    static constexpr int n = 12;
};
template <class T>
struct Comp<BRay3<T>> {
    using type = T;
    static constexpr int n = 6;
};

// Reads a stored value component by component. When the data ends inside it,
// the whole components there are are taken and the rest stay as they were:
// the reader would otherwise copy the last bytes into half a component.
template <class V>
bool ImportWhole(MemBlockR& in, V& v, double version) {
    constexpr uint64_t comp = sizeof(typename Comp<V>::type);
    constexpr uint64_t size = comp * uint64_t(Comp<V>::n);
    const uint64_t rest = in.GetRestSize();
    if (rest >= size)
        return v.Import(in, version);
    const uint64_t whole = rest / comp * comp;
    unsigned char buf[size];
    if (whole == 0 || !in.ReadNextRaw(buf, whole))
        return false;
    in.Skip(rest - whole);
    MemBlock part(buf, whole);
    MemBlockR r(part);
    v.Import(r, version);
    return false;
}

}  // namespace geom_cell_detail

// Common body of the cells holding one geometric value V.
template <class Self, class V>
class GeomValueCell : public Cell {
public:
    using value_type = V;

    GeomValueCell() { geom_cell_detail::Zero(m_val); }

    // Takes the value of a cell of this class (or derived); others are not
    // ours to read and are ignored.
    void Copy(const Cell& other) override {
        if (&other != this && other.IsInherited(Self::kCellKey))
            m_val = static_cast<const Self&>(other).m_val;
    }
    bool IsEqual(const Cell& other) const override {
        return other.CellSKey() == CellSKey() &&
               geom_cell_detail::Same(static_cast<const Self&>(other).m_val, m_val);
    }
    // A message of this class (or derived) hands its value over; the answer is
    // always empty.
    SSlave<Cell> ProcessObj(const Cell& message) override {
        if (&message == this || !Cell::IsKeyInherited(message.CellSKey(), Self::kCellKey))
            return SSlave<Cell>();
        // The key names the class; the value is read only from a real Self.
        if (const auto* m = dynamic_cast<const Self*>(&message))
            m_val = m->m_val;
        return SSlave<Cell>();
    }
    // Stops at the first missing component; those read before keep their new
    // values.
    bool Import(MemBlockR& in, double version) override {
        return geom_cell_detail::ImportWhole(in, m_val, version);
    }
    bool Export(MemBlockW& out) const override { return m_val.Export(out); }

    virtual void Ini(const V& v) { m_val = v; }
    virtual void Reset() { geom_cell_detail::Zero(m_val); }

    const V& Val() const { return m_val; }

    V m_val;
};

class Vec2FCell : public GeomValueCell<Vec2FCell, Vec2<float>> {
    CELL_DECLARE_KEYS(Cell, "Vec2FCell")
    Vec2FCell() = default;
    explicit Vec2FCell(const Vec2<float>& v) { m_val = v; }
    static Vec2FCell* Create() { return new Vec2FCell; }
};

class Vec2DCell : public GeomValueCell<Vec2DCell, Vec2<double>> {
    CELL_DECLARE_KEYS(Cell, "Vec2DCell")
    Vec2DCell() = default;
    explicit Vec2DCell(const Vec2<double>& v) { m_val = v; }
    static Vec2DCell* Create() { return new Vec2DCell; }
};

class Vec2ICell : public GeomValueCell<Vec2ICell, Vec2<int>> {
    CELL_DECLARE_KEYS(Cell, "Vec2ICell")
    Vec2ICell() = default;
    explicit Vec2ICell(const Vec2<int>& v) { m_val = v; }
    static Vec2ICell* Create() { return new Vec2ICell; }
};

class Vec3DCell : public GeomValueCell<Vec3DCell, Vec3<double>> {
    CELL_DECLARE_KEYS(Cell, "Vec3DCell")
    Vec3DCell() = default;
    explicit Vec3DCell(const Vec3<double>& v) { m_val = v; }
    static Vec3DCell* Create() { return new Vec3DCell; }
};

// A homogeneous point: a new cell holds (0, 0, 0, 1), a reset one all zeros.
class Vec4DCell : public GeomValueCell<Vec4DCell, Vec4<double>> {
    CELL_DECLARE_KEYS(Cell, "Vec4DCell")
    Vec4DCell() { m_val.w = 1.0; }
    explicit Vec4DCell(const Vec4<double>& v) { m_val = v; }
    static Vec4DCell* Create() { return new Vec4DCell; }
};

// A new cell holds twelve zeros, not the identity system.
class CSysDCell : public GeomValueCell<CSysDCell, CSys<double>> {
    CELL_DECLARE_KEYS(Cell, "CSysDCell")
    CSysDCell() = default;
    explicit CSysDCell(const CSys<double>& v) { m_val = v; }
    static CSysDCell* Create() { return new CSysDCell; }
};

class RayDCell : public GeomValueCell<RayDCell, BRay3<double>> {
    CELL_DECLARE_KEYS(Cell, "RayDCell")
    RayDCell() = default;
    explicit RayDCell(const BRay3<double>& v) { m_val = v; }
    static RayDCell* Create() { return new RayDCell; }
};

// A 3D point with tags of its own. Stored as the point, then the tags.
class Vec3DIoCell : public HCell {
    CELL_DECLARE_KEYS(HCell, "Vec3DIoCell")
    Vec3DIoCell() = default;
    static Vec3DIoCell* Create() { return new Vec3DIoCell; }

    // Takes nothing from any message.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The tags position by position, then the point.
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    // Sets the point; the tags stay as they are.
    virtual void Ini(const Vec3<double>& p) { m_val = p; }

    const Vec3<double>& Val() const { return m_val; }

    Vec3<double> m_val;
};
