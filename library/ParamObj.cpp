/*
 * Keeps two parallel lists in step: the preset's tool entries and the shapes loaded from them,
 * slot i for entry i. An edit goes to the preset first, and only when it succeeds is the matching
 * shape added or replaced, or the whole list reloaded. The shape browser is told which file to
 * show when a preset is imported or an entry chosen.
 */
#include "library/ParamObj.h"

_ParamObj::_ParamObj(ParamPreset* preset) {
    m_preset.MoveObj(preset ? preset : new ParamPreset);
}

_ParamObj::_ParamObj(Elements& elements, BShapeLibrary* presetLib, BShapeLibrary* shapeLib,
                     ParamPreset* preset)
    : GObj(elements), m_presetLib(presetLib), m_shapeLib(shapeLib) {
    m_preset.MoveObj(preset ? preset : new ParamPreset);
}

_ParamObj::~_ParamObj() {
    // Shapes go before the preset and the base part, as they keep an unowned pointer to the
    // element set.
    m_shapes.Reset();
}

bool _ParamObj::AddListFile(const WFILE& file, int kind) {
    if (!m_preset->_AddListFile_unsafe(file, kind, true))
        return false;
    AddListShape(m_preset->Tools().Count() - 1);
    return true;
}

bool _ParamObj::ReplaceListFile(const WFILE& file, int kind) {
    if (!m_preset->_ReplaceListFile_unsafe(file, kind, true))
        return false;
    ReplaceListShape(m_preset->Selection());
    return true;
}

bool _ParamObj::RemoveListFile() {
    Container<PFile>& tools = m_preset->Tools();
    const int sel = m_preset->Selection();
    if (sel < 0 || sel >= tools.Count())
        return false;
    DeleteItemInCont(tools.items, tools.count, sel);
    // Removing entry 2 of 0..3 selects 1. All shapes are then reloaded, which lines the slots up
    // with the shortened list again.
    m_preset->SetSelection(sel - 1);
    ReAllocListShapes();
    return true;
}

void _ParamObj::ImportPreset() {
    OldLibFile* chosen = m_presetLib ? m_presetLib->GetPresetMP() : nullptr;
    const ParamPreset* preset = chosen ? chosen->AsPreset() : nullptr;
    if (!preset)
        return;
    m_preset->Copy(*preset);
    ReAllocListShapes();
    ShowShape(m_preset->Selection());
}

void _ParamObj::ReAllocListShapes() {
    m_shapes.Reset();
    for (int i = 0; i < m_preset->Tools().Count(); ++i)
        AddListShape(i);
}

void _ParamObj::AddListShape(int i) {
    const char* root = m_presetLib ? m_presetLib->Root() : "";
    // A null shape is added too; skipping it would shift later slots off their entries.
    m_shapes.Add(m_preset->AllocShapeFromList(i, root, GeomSet()), 16);
}

void _ParamObj::ReplaceListShape(int i) {
    if (i < 0 || i >= m_shapes.Count())
        return;
    const char* root = m_presetLib ? m_presetLib->Root() : "";
    m_shapes.Replace(m_preset->AllocShapeFromList(i, root, GeomSet()), i);
}

void _ParamObj::SetListIndex(int i) {
    const int n = m_preset->Tools().Count();
    // With 3 entries, 4 selects 1 and -1 stays -1.
    if (n > 0)
        m_preset->SetSelection(i % n);
    if (i >= 0 && i < m_shapes.Count())
        ShowShape(i);
}

OldLibFile* _ParamObj::GetSelListShapeP() {
    const int sel = m_preset->Selection();
    return sel >= 0 && sel < m_preset->Tools().Count() && sel < m_shapes.Count() ? m_shapes[sel] : nullptr;
}

void _ParamObj::ShowShape(int i) {
    const OldLibFile* s = i >= 0 && i < m_shapes.Count() ? m_shapes[i] : nullptr;
    if (s && m_shapeLib)
        m_shapeLib->ChangeFileIndex_LOCK(s->id.kind, s->id.folder.GetString(), s->id.name.GetString());
}
