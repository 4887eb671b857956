// The parameter cells of cached tool steps: copies, the stored lists and
// the stairs' queries.

#include "geometry/mesh/CacheParam.h"

#include <cstdio>

template <class A>
bool CacheParam::ReadList(A& out, MemBlockR& in) {
    using Item = std::remove_reference_t<decltype(out[0])>;
    // Dividing the bytes left, instead of multiplying the count, can't overflow: with 40 bytes
    // left and 16-byte IdEtp records, a count of 2 passes and 3 is refused.
    int32_t n = 0;
    if (!in.ReadNext(n) || n < 0)
        return false;
    // The count is held to what the bytes left can hold before anything is
    // sized.
    if (uint64_t(n) > in.GetRestSize() / sizeof(Item))
        return false;
    // Records go into a local array first, so a read that fails here leaves out untouched.
    A read;
    read.ReAlloc(n);
    if (n > 0 && !in.ReadNextRaw(static_cast<void*>(read.data), uint64_t(n) * sizeof(Item)))
        return false;
    out = read;
    return true;
}

void CacheParam::Copy(const Cell& other) {
    // A cell of another kind casts to null, and the edges held here then stay.
    const auto* o = dynamic_cast<const CacheParam*>(&other);
    if (o && o != this)
        etps = o->etps;
}

bool CacheParam::Import(MemBlockR& in, double /*version*/) {
    // Memory that cannot be had fails the read like a damaged block.
    try {
        return ReadList(etps, in);
    } catch (...) {
        return false;
    }
}

bool CacheParam::Export(MemBlockW& out) const {
    return ArrayExport(etps, out);
}

bool StairsCacheParam::IsCmd(uint64_t key) const {
    for (uint64_t k : kCmdKeys)
        if (k == key)
            return true;
    return false;
}

// Filling is done from a const method through the mutable list: asking an empty list for note 2
// makes S0, S1 and S2. The text belongs to the note in m_notes, so the caller must not free it.
const char* StairsCacheParam::NoteDefer(int k) const {
    if (k < 0 || k >= kMaxNotes)
        return nullptr;
    while (m_notes.Count() <= k) {
        // The longest text is S1023, which fits with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "S%d", m_notes.Count());
        m_notes.Add(new DynamicString<char>(text), 16);
    }
    return m_notes[k]->GetString();
}

// An entry with id -1 has no level and gets null from NoteDefer.
const char* StairsCacheParam::EtpParamName(int i) const {
    if (i < 0 || i >= etps.Count())
        return nullptr;
    return NoteDefer(etps[i].id);
}

void StairsCacheParam::Copy(const Cell& other) {
    if (&other == this)
        return;
    CacheParam::Copy(other);
    const auto* o = dynamic_cast<const StairsCacheParam*>(&other);
    if (o)
        values = o->values;
    else
        values.Reset();
}

bool StairsCacheParam::Import(MemBlockR& in, double /*version*/) {
    try {
        // Both lists are read into locals before either member changes, so a damaged edge list
        // can't leave new values beside old edges.
        DynamicArray<double> v;
        DynamicArray<IdEtp> e;
        if (!ReadList(v, in) || !ReadList(e, in))
            return false;
        values = v;
        etps = e;
        return true;
    } catch (...) {
        return false;
    }
}

bool StairsCacheParam::Export(MemBlockW& out) const {
    // The values must come first, as Import reads them in that order.
    return ArrayExport(values, out) && CacheParam::Export(out);
}
