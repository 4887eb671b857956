/*
 * Builds the top level of the library tree, one LibDir per kind, under the folder that the tag
 * "PresetPath" yields. Alloc records that folder in m_root and IsPath later compares the two
 * texts, which is how Refresh tells a current tree from a stale one. Lookups of folders and files
 * start from KindDir.
 */
#include "options/library/Lib.h"

#include <cstring>

#include "data_structures/cell/ValueCells.h"
#include "foundation/system/SysIO.h"

SObject<Lib> g_lib;

Lib::Lib() {
    AddExTag("PresetPath");
}

Lib::Lib(Tag& presetPath) : Lib() {
    SetPresetPath(presetPath);
    Alloc();
}

void Lib::SetPresetPath(Tag& tag) {
    const int i = FindTag("PresetPath");
    if (i < 0)
        return;
    BTag* t = GetTagM(i);
    if (t && t->IsExTag())
        static_cast<ExTag*>(t)->SetForward(tag);
}

const DynamicString<char>& Lib::PresetPath() const {
    static const DynamicString<char> kEmpty;
    const int i = FindTag("PresetPath");
    const BTag* t = i >= 0 ? GetTag(i) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    // The class key is checked before the cast: a tag that yields another class of cell, or none,
    // reads as an empty path.
    if (c && c->CellSKey() == StringCell::kCellKey)
        return static_cast<const StringCell*>(c)->m_val;
    return kEmpty;
}

void Lib::Alloc() {
    // Root and folders are cleared first, so after the early return below IsPath is false and
    // KindDir gives null for every kind.
    m_root.SetString("");
    dirs.Reset();
    const DynamicString<char>& path = PresetPath();
    if (path.Length() == 0 || path.GetString()[0] == 0)
        return;
    m_root.SetString(path);
    for (int k = 0; k < kLibKindCount; ++k) {
        LibDir* d = new LibDir;
        d->kind = k;
        d->name.SetString(kLibDesc[k].folder);
        Path<char> p(m_root.GetString());
        p.JoinPath(kLibDesc[k].folder);
        // A kind folder that cannot be made still enters the tree; its scans
        // find nothing.
        OsSys::MakeDirRecur(p.GetString());
        dirs.Add(d, kLibKindCount);
    }
}

bool Lib::IsPath() const {
    const DynamicString<char>& p = PresetPath();
    return m_root.Length() > 0 && p.Length() > 0 && std::strcmp(m_root.GetString(), p.GetString()) == 0;
}

void Lib::Refresh() {
    if (IsPath() && dirs.Count() == kLibKindCount)
        return;
    Alloc();
    if (IsDirty())
        HCell::Refresh();
}

LibDir* Lib::KindDir(int kind) const {
    return kind >= 0 && kind < dirs.Count() ? dirs[kind] : nullptr;
}
