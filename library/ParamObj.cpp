#include "library/ParamObj.h"

_ParamObj::_ParamObj(ParamPreset* preset) {
    m_preset.MoveObj(preset ? preset : new ParamPreset);
}

bool _ParamObj::AddListFile(const WFILE& file, int kind) {
    return m_preset->_AddListFile_unsafe(file, kind, true);
}

bool _ParamObj::ReplaceListFile(const WFILE& file, int kind) {
    return m_preset->_ReplaceListFile_unsafe(file, kind, true);
}

bool _ParamObj::RemoveListFile() {
    Container<PFile>& tools = m_preset->Tools();
    const int sel = m_preset->Selection();
    if (sel < 0 || sel >= tools.Count())
        return false;
    DeleteItemInCont(tools.items, tools.count, sel);
    m_preset->SetSelection(sel - 1);
    return true;
}
