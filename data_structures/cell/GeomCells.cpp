#include "data_structures/cell/GeomCells.h"

#include "data_structures/cell/ValueCells.h"

SSlave<Cell> Vec3DIoCell::ProcessObj(const Cell& /*message*/) {
    return SSlave<Cell>();
}

void Vec3DIoCell::Copy(const Cell& other) {
    if (&other == this || !other.IsInherited(kCellKey))
        return;
    HCell::Copy(other);
    m_val = static_cast<const Vec3DIoCell&>(other).m_val;
}

bool Vec3DIoCell::IsEqual(const Cell& other) const {
    // HCell::IsEqual checks the class keys before it reads any tag.
    if (!HCell::IsEqual(other))
        return false;
    const Vec3DIoCell& o = static_cast<const Vec3DIoCell&>(other);
    return TagCount() == o.TagCount() && geom_cell_detail::Same(m_val, o.m_val);
}

bool Vec3DIoCell::Import(MemBlockR& in, double version) {
    if (!geom_cell_detail::ImportWhole(in, m_val, version))
        return false;
    return HCell::Import(in, version);
}

bool Vec3DIoCell::Export(MemBlockW& out) const {
    return m_val.Export(out) && HCell::Export(out);
}
