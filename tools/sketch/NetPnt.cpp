/*
 * Creates the tags of a chain point and carries copying, comparing, refreshing and storage of a
 * chain over to its points. The points lie in m_cont and not among the tags, so each override
 * handles them itself after or instead of the base call.
 */
#include "tools/sketch/NetPnt.h"

#include "data_structures/cell/ValueCells.h"

void NetPnt::AllocTags() {
    // With 2 tags present, Weight and Radius are added; with 4 or more nothing is.
    const int n = TagCount();
    if (n > 3)
        return;
    if (n < 1)
        AddTag("Pos", new Vec3DCell);
    if (n < 2)
        AddTag("Norm", new Vec3DCell);
    if (n < 3)
        AddTag("Weight", new DblCell(1.0));
    auto* radius = new DistCell;
    radius->Ini(0.0);
    AddTag("Radius", radius);
}

// --- chain points ------------------------------------------------------------------------

void ContNetPnt::Copy(const Cell& other) {
    // Copying onto itself must stop here, since the Reset below would empty the source.
    if (&other == this || !other.IsInherited(ContNetPnt::kCellKey))
        return;
    HCell::Copy(other);
    m_cont.Reset();
    CloneCellContToCont(m_cont, static_cast<const ContNetPnt&>(other).m_cont);
    // The clones need this list as parent in place of the one they were copied from.
    for (int i = 0; i < m_cont.count; ++i)
        if (NetPnt* p = m_cont.items[i])
            p->ConnectParentCell(*this);
    DirtyRecur();
}

bool ContNetPnt::IsEqual(const Cell& other) const {
    return HCell::IsEqual(other) && IsEqualOpArray(m_cont, static_cast<const ContNetPnt&>(other).m_cont);
}

void ContNetPnt::DirtyRecur() {
    HCell::DirtyRecur();
    for (int i = 0; i < m_cont.count; ++i)
        if (NetPnt* p = m_cont.items[i])
            p->DirtyRecur();
}

void ContNetPnt::Refresh() {
    HCell::Refresh();
    for (int i = 0; i < m_cont.count; ++i)
        if (NetPnt* p = m_cont.items[i])
            p->Refresh();
}

bool ContNetPnt::Import(MemBlockR& in, double version) {
    return ContImport(m_cont, in, version);
}

bool ContNetPnt::Export(MemBlockW& out) const {
    return ContExport(m_cont, out);
}
