#include "options/Lib.h"

#include "data_structures/cell/ValueCells.h"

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
    if (c && c->CellSKey() == StringCell::kCellKey)
        return static_cast<const StringCell*>(c)->m_val;
    return kEmpty;
}

void Lib::Alloc() {
    m_root.SetString(PresetPath());
}
