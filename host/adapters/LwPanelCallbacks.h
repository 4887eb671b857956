#pragma once
// Shared callbacks of the library panels: the thumbnail canvas, the folder,
// preset and tool-list popups and the preset, folder and tool-list buttons.
// A panel sets the module-wide pointers below before it opens; none is owned
// here and each may be null, which makes the callbacks answer empty or do
// nothing.

#include <cstdint>

#include "sdk/HostSdk.h"

class BShapeLibrary;
class CShapeLibrary;
class _ParamObj;

// Control ids the callbacks set.
inline constexpr uint32_t kCtlPresetPopup = 0x8630;
inline constexpr uint32_t kCtlLibDirPopup = 0x8633;
inline constexpr uint32_t kCtlToolListPopup = 0x8640;

extern CShapeLibrary* g_shape_lib_F;
extern CShapeLibrary* g_shape_lib_F2;
extern BShapeLibrary* g_preset_lib_P;
extern _ParamObj* g_param_obj_P;
extern const HostXPanelFuncs* glv;

void DrawFunc_libthumb_F(HostXPanelID panel, uint32_t cid, const HostXPanelDrawFuncs* draw, int w, int h);
void DrawFunc_libthumb_F2(HostXPanelID panel, uint32_t cid, const HostXPanelDrawFuncs* draw, int w, int h);
void ZoomFunc_libthumb_F(HostXPanelID panel, uint32_t cid, int x, int y, int* region, int clickCount);
void ZoomFunc_libthumb_F2(HostXPanelID panel, uint32_t cid, int x, int y, int* region, int clickCount);

// Popup counts (0 without the library or object) and names (null for an
// index outside the list, without the library or object, or for an empty
// tool-list name).
int PopCnt_dir_F(void* data);
const char* PopFnc_dir_F(void* data, int index);
int PopCnt_dir_F2(void* data);
const char* PopFnc_dir_F2(void* data, int index);
int PopCnt_preset_F(void* data);
const char* PopFnc_preset_F(void* data, int index);
int PopCnt_preset_F2(void* data);
const char* PopFnc_preset_F2(void* data, int index);
int PopCnt_dir_P(void* data);
const char* PopFnc_dir_P(void* data, int index);
int PopCnt_preset_P(void* data);
const char* PopFnc_preset_P(void* data, int index);
int PopCnt_ToolList(void* data);
const char* PopFnc_ToolList(void* data, int index);

void Btn_savePreset_P(HostXPanelID panel, uint32_t cid);
void Btn_delPreset_P(HostXPanelID panel, uint32_t cid);
void Btn_newlib_P(HostXPanelID panel, uint32_t cid);
void Btn_dellib_P(HostXPanelID panel, uint32_t cid);
void Btn_ToolList_Add(HostXPanelID panel, uint32_t cid);
void Btn_ToolList_AddFence(HostXPanelID panel, uint32_t cid);
void Btn_ToolList_AddColumn(HostXPanelID panel, uint32_t cid);
void Btn_ToolList_Replace(HostXPanelID panel, uint32_t cid);
void Btn_ToolList_Remove(HostXPanelID panel, uint32_t cid);
