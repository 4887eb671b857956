/*
 * Keeps an ordered list of shape files and a selected index, which lives in a cell behind a tag
 * rather than in a plain field. Entries come from a found file's path, another preset or a stored
 * section, and AllocShapeFromList turns one into a shape read from its file. Adding a found file
 * or clearing the list moves the selection too, while LoadToolList sets it from the file only for
 * version 2.
 */
#include "library/ParamPreset.h"

#include <cstring>

ParamPreset::ParamPreset(const char* tagName, Cell* child)
    : OldLibFile(nullptr, 10), m_tag(this, tagName, child) {}

int ParamPreset::Selection() const {
    const Cell* c = m_tag.Get();
    // The constructor accepts any cell, so its class is tested before the cast.
    if (!c || !c->IsInherited(IdxCell::kCellKey))
        return -1;
    return static_cast<const IdxCell*>(c)->m_val.Get();
}

void ParamPreset::FixListIndex() {
    const int sel = Selection();
    if (sel < 0 || sel >= m_tools.Count())
        SetSelection(m_tools.Count() > 0 ? 0 : -1);
}

void ParamPreset::SetSelection(int i) {
    Cell* c = m_tag.GetM();
    if (c && c->IsInherited(IdxCell::kCellKey))
        static_cast<IdxCell*>(c)->m_val.Set(i);
}

void ParamPreset::ResetToolList() {
    m_tools.Reset();
    SetSelection(-1);
}

void ParamPreset::CopyToolList(const ParamPreset& other) {
    // Copying onto itself would delete the entries before they were read.
    if (&other == this)
        return;
    m_tools.Reset();
    for (int i = 0; i < other.m_tools.Count(); ++i)
        m_tools.Add(other.m_tools[i] ? new PFile(*other.m_tools[i]) : nullptr, 16);
    SetSelection(other.Selection());
    m_tag.Dirty();
}

bool ParamPreset::LoadToolList(BFile& file, int version) {
    if (version != 1 && version != 2)
        return true;
    int count = 0;
    // A count out of range is refused before any entry is read.
    if (!file.ReadINT(count) || count < 0 || count > kMaxEntries)
        return false;
    for (int i = 0; i < count; ++i) {
        DynamicString<char> dir, name;
        if (!file.ReadSTR(dir, kMaxDir) || !file.ReadSTR(name, kMaxName))
            return false;
        if (version == 2) {
            // Both values must be read to reach the next entry, though neither is stored.
            int kind = 0;
            double value = 0.0;
            if (!file.ReadINT(kind) || !file.ReadDBLuni(value)) {
                Reset();
                return false;
            }
        }
        m_tools.Add(new PFile(dir.GetString(), name.GetString(), kReadKind), 16);
    }
    if (version == 2) {
        int sel = -1;
        // A selection names an entry of the list or none.
        if (!file.ReadINT(sel) || sel < -1 || sel >= m_tools.Count()) {
            Reset();
            return false;
        }
        SetSelection(sel);
    }
    return true;
}

bool ParamPreset::SaveToolList(BFile& file) const {
    bool ok = file.WriteINT(m_tools.Count());
    for (int i = 0; i < m_tools.Count() && ok; ++i) {
        const PFile* e = m_tools[i];
        // A null entry is written as two empty texts and kind -1, so the count and the selected
        // index still fit. The first failed write stops the rest.
        ok = file.WriteSTR(e ? e->m_dir.GetString() : "") && file.WriteSTR(e ? e->m_file.GetString() : "") &&
             file.WriteINT(e ? e->m_type : -1) &&
             // The value of an entry is kept for the format; nothing uses it.
             file.WriteDBLuni(0.0);
    }
    return ok && file.WriteINT(Selection());
}

OldLibFile* ParamPreset::AllocShapeFromList(int i, const char* root, Elements* elements) const {
    if (i < 0 || i >= m_tools.Count() || !m_tools[i])
        return nullptr;
    const PFile& e = *m_tools[i];
    OldLibFile* shape = FactoryLibFile(elements, LibKindInRange(e.m_type));
    if (shape && shape->IsGeometry())
        shape->LoadFile(root ? root : "", e.m_dir.GetString(), e.m_file.GetString());
    else {
        // A preset kind gets an object from the factory but is no geometry, so that object is
        // freed; deleting null does nothing.
        delete shape;
        shape = nullptr;
    }
    return shape;
}

void ParamPreset::DecomposePath(Container<DynamicString<char>>& out, const char* path) {
    Path<char> p(path ? path : "");
    p.DecomposePath(out);
}

PFile* ParamPreset::EntryOf(const WFILE& found, int kind) {
    Container<DynamicString<char>> parts;
    DecomposePath(parts, found.path);
    const int n = parts.Count();
    // "/lib/walls/a" splits into "", "lib", "walls" and "a", giving folder walls and file a;
    // "walls/a" has only two parts and is refused.
    if (n < 3 || !parts[n - 2] || !parts[n - 1])
        return nullptr;
    // Entries must read back as they were written.
    if (parts[n - 2]->Length() > kMaxDir || parts[n - 1]->Length() > kMaxName)
        return nullptr;
    return new PFile(parts[n - 2]->GetString(), parts[n - 1]->GetString(), kind);
}

bool ParamPreset::IsListed(const PFile& entry) const {
    for (int i = 0; i < m_tools.Count(); ++i)
        if (m_tools[i] && *m_tools[i] == entry)
            return true;
    return false;
}

bool ParamPreset::_AddListFile_unsafe(const WFILE& found, int kind, bool unique) {
    PFile* e = EntryOf(found, kind);
    if (!e)
        return false;
    // The new entry is not in the list yet, so it cannot match itself.
    if (unique && IsListed(*e)) {
        delete e;
        return false;
    }
    m_tools.Add(e, 16);
    SetSelection(m_tools.Count() - 1);
    return true;
}

bool ParamPreset::_ReplaceListFile_unsafe(const WFILE& found, int kind, bool unique) {
    const int sel = Selection();
    if (sel < 0 || sel >= m_tools.Count() || !m_tools[sel])
        return false;
    PFile* e = EntryOf(found, kind);
    if (!e)
        return false;
    // The selected entry is compared too, so replacing it with an equal one is refused.
    const bool listed = unique && IsListed(*e);
    if (!listed) {
        // The values are copied into the existing entry, so its slot and address stay the same; e
        // is deleted either way.
        PFile* t = m_tools[sel];
        t->m_dir.SetString(e->m_dir);
        t->m_file.SetString(e->m_file);
        t->m_type = e->m_type;
    }
    delete e;
    return !listed;
}
