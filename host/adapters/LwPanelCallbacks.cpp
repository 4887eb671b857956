/*
 * Connects the library panels to the shape libraries, the preset library and the parameter object
 * behind the module-wide pointers. Count and name callbacks read straight from those objects, so a
 * popup shows their present state. Button callbacks change the object first, then read its
 * selection again, set the popup text and refresh the view. The thumbnail callbacks come in pairs
 * that share one helper and differ only in the library they pass.
 */
#include "host/adapters/LwPanelCallbacks.h"

#include "host/adapters/HostGlobals.h"
#include "library/OldLibFile.h"
#include "library/ParamObj.h"
#include "library/ShapeLibrary.h"

CShapeLibrary* g_shape_lib_F = nullptr;
CShapeLibrary* g_shape_lib_F2 = nullptr;
BShapeLibrary* g_preset_lib_P = nullptr;
_ParamObj* g_param_obj_P = nullptr;
const HostXPanelFuncs* glv = nullptr;

namespace {

// Library kinds the tool-list buttons switch to.
constexpr int kFenceKind = 0;
constexpr int kColumnKind = 1;

void ViewRefresh(HostXPanelID panel) {
    const auto* v = static_cast<const HostXPanelViewFuncs*>(HostGlobal(HOST_SVC_XPANEL_VIEW));
    if (v && v->viewRefresh)
        v->viewRefresh(panel);
}

// Sets a popup's text; null when the index lies beyond the list.
void SetPopup(HostXPanelID panel, uint32_t cid, const char* text) {
    if (glv && glv->formSet)
        glv->formSet(panel, cid, text);
}

// Without a library the whole canvas is filled with one even grey, so no old thumbnails stay
// visible.
void DrawThumbs(CShapeLibrary* lib, HostXPanelID panel, const HostXPanelDrawFuncs* draw, int w, int h) {
    if (lib)
        lib->drawLib(draw, w, h);
    else if (draw && draw->drawRGBBox)
        draw->drawRGBBox(draw->data, 130, 130, 130, 0, 0, w, h);
    ViewRefresh(panel);
}

// A classic panel opened and closed makes the host redraw its panels.
void HostRedrawPanels() {
    const auto* p = static_cast<const HostPanelFuncs*>(HostGlobal(HOST_SVC_PANEL));
    if (!p || !p->create)
        return;
    // Each later step is checked on its own, so a panel that was created still reaches destroy
    // when open or close is missing from the table.
    HostPanelID id = p->create(nullptr);
    if (!id)
        return;
    if (p->open)
        p->open(id, 0);
    if (p->close)
        p->close(id);
    if (p->destroy)
        p->destroy(id);
}

// Only a click that mouseEvent accepts writes the preset index to the control and redraws the
// host's panels; the view is refreshed either way.
void ZoomThumbs(CShapeLibrary* lib, HostXPanelID panel, uint32_t cid, int x, int y) {
    if (lib && lib->mouseEvent(x, y)) {
        if (glv && glv->formSet) {
            const int value = lib->PresetIndex();
            glv->formSet(panel, cid, &value);
        }
        HostRedrawPanels();
    }
    ViewRefresh(panel);
}

int DirCount(const BShapeLibrary* lib) {
    return lib ? lib->DirCount() : 0;
}
const char* DirName(const BShapeLibrary* lib, int i) {
    return lib ? lib->DirName(i) : nullptr;
}
int PresetCount(const BShapeLibrary* lib) {
    return lib ? lib->PresetCount() : 0;
}
const char* PresetName(const BShapeLibrary* lib, int i) {
    return lib ? lib->PresetName(i) : nullptr;
}

// Callers check g_preset_lib_P first, as it is used here unchecked. The names are read after the
// library has changed, so the popups follow wherever its indices now stand.
void SetPresetPopups(HostXPanelID panel, bool folder) {
    BShapeLibrary* lib = g_preset_lib_P;
    SetPopup(panel, kCtlPresetPopup, lib->PresetName(lib->PresetIndex()));
    if (folder)
        SetPopup(panel, kCtlLibDirPopup, lib->DirName(lib->DirIndex()));
    ViewRefresh(panel);
}

// Needs g_param_obj_P to be set. FixListIndex has to run before Selection is read, so that the
// popup text comes from the corrected index; when that index names no tool, the text is null.
void ToolListChanged(HostXPanelID panel) {
    ParamPreset& preset = g_param_obj_P->Preset();
    preset.FixListIndex();
    SetPopup(panel, kCtlToolListPopup, PopFnc_ToolList(nullptr, preset.Selection()));
    ViewRefresh(panel);
}

// Adds or replaces the tool-list entry of the shape library's chosen file.
void ToolListTake(HostXPanelID panel, bool replace) {
    CShapeLibrary* lib = g_shape_lib_F;
    if (!g_param_obj_P)
        return;
    // Without a library or a chosen file the list stays as it is, but the popup and the view are
    // still brought up to date.
    if (const WFILE* file = lib ? lib->PresetFile(lib->PresetIndex()) : nullptr) {
        if (replace)
            g_param_obj_P->ReplaceListFile(*file, lib->Kind());
        else
            g_param_obj_P->AddListFile(*file, lib->Kind());
    }
    ToolListChanged(panel);
}

// The library is switched first because ToolListTake reads both the file and the kind from it; the
// entry added is the file chosen after the switch.
void ToolListTakeKind(HostXPanelID panel, int kind) {
    if (g_shape_lib_F && g_param_obj_P)
        g_shape_lib_F->ChangeLibIndex_LOCK(kind, true);
    ToolListTake(panel, false);
}

}  // namespace

void DrawFunc_libthumb_F(HostXPanelID panel, uint32_t, const HostXPanelDrawFuncs* draw, int w, int h) {
    DrawThumbs(g_shape_lib_F, panel, draw, w, h);
}
void DrawFunc_libthumb_F2(HostXPanelID panel, uint32_t, const HostXPanelDrawFuncs* draw, int w, int h) {
    DrawThumbs(g_shape_lib_F2, panel, draw, w, h);
}
void ZoomFunc_libthumb_F(HostXPanelID panel, uint32_t cid, int x, int y, int*, int) {
    ZoomThumbs(g_shape_lib_F, panel, cid, x, y);
}
void ZoomFunc_libthumb_F2(HostXPanelID panel, uint32_t cid, int x, int y, int*, int) {
    ZoomThumbs(g_shape_lib_F2, panel, cid, x, y);
}

int PopCnt_dir_F(void*) {
    return DirCount(g_shape_lib_F);
}
const char* PopFnc_dir_F(void*, int index) {
    return DirName(g_shape_lib_F, index);
}
int PopCnt_dir_F2(void*) {
    return DirCount(g_shape_lib_F2);
}
const char* PopFnc_dir_F2(void*, int index) {
    return DirName(g_shape_lib_F2, index);
}
int PopCnt_preset_F(void*) {
    return PresetCount(g_shape_lib_F);
}
const char* PopFnc_preset_F(void*, int index) {
    return PresetName(g_shape_lib_F, index);
}
int PopCnt_preset_F2(void*) {
    return PresetCount(g_shape_lib_F2);
}
const char* PopFnc_preset_F2(void*, int index) {
    return PresetName(g_shape_lib_F2, index);
}
int PopCnt_dir_P(void*) {
    return DirCount(g_preset_lib_P);
}
const char* PopFnc_dir_P(void*, int index) {
    return DirName(g_preset_lib_P, index);
}
int PopCnt_preset_P(void*) {
    return PresetCount(g_preset_lib_P);
}
const char* PopFnc_preset_P(void*, int index) {
    return PresetName(g_preset_lib_P, index);
}

int PopCnt_ToolList(void*) {
    return g_param_obj_P ? g_param_obj_P->Preset().Tools().Count() : 0;
}
const char* PopFnc_ToolList(void*, int index) {
    if (!g_param_obj_P)
        return nullptr;
    const Container<PFile>& tools = g_param_obj_P->Preset().Tools();
    // An index equal to the count is already outside: with 3 tools, 0 to 2 are valid. An entry may
    // also be null, so it is tested before its file name is read.
    if (index < 0 || index >= tools.Count() || !tools[index])
        return nullptr;
    const char* name = tools[index]->m_file.GetString();
    return name && name[0] ? name : nullptr;
}

void Btn_savePreset_P(HostXPanelID panel, uint32_t) {
    BShapeLibrary* lib = g_preset_lib_P;
    if (!lib || !g_param_obj_P)
        return;
    // The file is made for the library's own kind and filled with the current parameters before
    // the library gets it.
    OldLibFile* file = OldLibFile::FactoryLibFile(nullptr, lib->Kind());
    if (!file)
        return;
    file->Copy(g_param_obj_P->Preset());
    // On false the file still belongs to this function, which deletes it. On true it must not be
    // touched here again.
    if (!lib->movePreset_LOCK(lib->PresetName(lib->PresetIndex()), file)) {
        delete file;
        return;
    }
    SetPresetPopups(panel, false);
}

void Btn_delPreset_P(HostXPanelID panel, uint32_t) {
    if (!g_preset_lib_P)
        return;
    g_preset_lib_P->delPreset_LOCK();
    SetPresetPopups(panel, false);
}

void Btn_newlib_P(HostXPanelID panel, uint32_t) {
    if (!g_preset_lib_P)
        return;
    g_preset_lib_P->AddLibDir_LOCK();
    // The folder list has changed, so the folder popup is set along with the preset popup.
    SetPresetPopups(panel, true);
}

void Btn_dellib_P(HostXPanelID panel, uint32_t) {
    if (!g_preset_lib_P)
        return;
    g_preset_lib_P->DelLibDir_LOCK();
    SetPresetPopups(panel, true);
}

void Btn_ToolList_Add(HostXPanelID panel, uint32_t) {
    ToolListTake(panel, false);
}
void Btn_ToolList_AddFence(HostXPanelID panel, uint32_t) {
    ToolListTakeKind(panel, kFenceKind);
}
void Btn_ToolList_AddColumn(HostXPanelID panel, uint32_t) {
    ToolListTakeKind(panel, kColumnKind);
}
void Btn_ToolList_Replace(HostXPanelID panel, uint32_t) {
    ToolListTake(panel, true);
}
void Btn_ToolList_Remove(HostXPanelID panel, uint32_t) {
    if (!g_param_obj_P)
        return;
    // No index is passed, so the parameter object itself decides which entry goes; ToolListChanged
    // then shows the selection that is left.
    g_param_obj_P->RemoveListFile();
    ToolListChanged(panel);
}
