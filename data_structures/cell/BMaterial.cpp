#include "data_structures/cell/BMaterial.h"

#include "data_structures/cell/CellFormat.h"

void BMaterial::Copy(const Cell& other) {
    if (&other == this)
        return;
    StringCell::Copy(other);
    if (other.IsInherited(BMaterial::kCellKey))
        m_color = static_cast<const BMaterial&>(other).m_color;
}

bool BMaterial::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() && m_val.IsEqual(static_cast<const BMaterial&>(other).m_val);
}

bool BMaterial::Import(MemBlockR& in, double) {
    DynamicString<char> name;
    Vec3<double> c;
    // Nothing is taken unless the whole record is there.
    if (!ReadStoredText(in, name) || !in.ReadNext(c.x) || !in.ReadNext(c.y) || !in.ReadNext(c.z))
        return false;
    m_val.SetString(name);
    m_color = c;
    return true;
}

bool BMaterial::Export(MemBlockW& out) const {
    WriteStoredText(out, m_val);
    out.WriteNextRaw(&m_color.x, sizeof(double));
    out.WriteNextRaw(&m_color.y, sizeof(double));
    return out.WriteNextRaw(&m_color.z, sizeof(double));
}
