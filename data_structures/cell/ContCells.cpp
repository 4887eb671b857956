/*
 * Gives the name list cell its value behaviour. Messages and copies both end in Ini, which
 * rebuilds the list from clones of the source strings, while reading and writing go through the
 * shared container helpers. An empty slot, which an import can leave, reads as an empty name.
 */
#include "data_structures/cell/ContCells.h"

// --- names ----------------------------------------------------------------------------

SSlave<Cell> StringContCell::ProcessObj(const Cell& message) {
    if (&message != this && Cell::IsKeyInherited(message.CellSKey(), StringContCell::kCellKey))
        Ini(static_cast<const StringContCell&>(message).m_cont);
    return SSlave<Cell>();
}

void StringContCell::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(StringContCell::kCellKey))
        Ini(static_cast<const StringContCell&>(other).m_cont);
}

bool StringContCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() &&
           IsEqualOpArray(
               m_cont, static_cast<const StringContCell&>(other).m_cont,
               [](const DynamicString<char>& a, const DynamicString<char>& b) { return a.IsEqual(b); });
}

bool StringContCell::Import(MemBlockR& in, double version) {
    return ContImport(m_cont, in, version);
}

bool StringContCell::Export(MemBlockW& out) const {
    return ContExport(m_cont, out);
}

const char* StringContCell::Name(int i) const {
    if (i < 0 || i >= m_cont.count || !m_cont.items[i])
        return "";
    return m_cont.items[i]->GetString();
}

void StringContCell::Ini(const Container<DynamicString<char>>& src) {
    // Without this test Reset would destroy the source strings before they could be cloned.
    if (&src == &m_cont)
        return;
    m_cont.Reset();
    CloneCellContToCont(m_cont, src);
}
