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
    // A name never set and an empty one are the same name: an unnamed
    // material read back still finds itself in a list.
    return other.CellSKey() == CellSKey() && m_val.Cmp(static_cast<const BMaterial&>(other).m_val) == 0;
}

bool BMaterial::Import(MemBlockR& in, double) {
    const uint64_t start = in.GetPos();
    DynamicString<char> name;
    if (!ReadStoredText(in, name)) {
        // Units were read past the count: the name broke off and is dropped.
        if (in.GetPos() > start + sizeof(int32_t))
            m_val.Reset();
        return false;
    }
    Vec3<double> c;
    if (!in.ReadNext(c.x) || !in.ReadNext(c.y) || !in.ReadNext(c.z))
        return false;
    m_val.Swap(name);
    m_color = c;
    return true;
}

bool BMaterial::Export(MemBlockW& out) const {
    WriteStoredText(out, m_val);
    out.WriteNextRaw(&m_color.x, sizeof(double));
    out.WriteNextRaw(&m_color.y, sizeof(double));
    return out.WriteNextRaw(&m_color.z, sizeof(double));
}
