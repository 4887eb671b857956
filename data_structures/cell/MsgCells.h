#pragma once
// Message cells without data: the class key is the message. A question is
// the key put to ProcessCheck, a command an instance given to ProcessObj.
// Each keeps its own link so buttons can hold weak links to an instance;
// MsgCellC gives one shared instance per class, made on first use (thread
// safe) and destroyed at exit.

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/CellMsg.h"

// clang-format off
#define STAVORA_MSG_CELL(Name, BaseName)               \
    class Name : public MsgCell<Name, BaseName> {      \
        CELL_DECLARE_KEYS(BaseName, #Name)             \
    };
// clang-format on

// The scene focus: questions its buttons ask and the projection commands.
// clang-format off
#define STAVORA_FOCUS_MSG_LIST(F) \
    F(Focus_IsChoicObj)           \
    F(Focus_IsNotChoicObj)        \
    F(Focus_IsGridSnap)           \
    F(Focus_IsAngleSnap)          \
    F(Focus_IsEdgSnap)            \
    F(Focus_IsSurfSnap)           \
    F(Focus_IsPntSnap)            \
    F(Focus_IsPerpSnap)           \
    F(Focus_IsTanSnap)            \
    F(Focus_IsIntSnap)            \
    F(Focus_IsPivSnap)            \
    F(Focus_IsRulSnap)            \
    F(Focus_IsProjSnap)           \
    F(Focus_IsProjPntCnt)         \
    F(Focus_AddProjPnt)           \
    F(Focus_ClrProjPnts)          \
    F(Focus_IsGridFixMode)        \
    F(Focus_IsRulDivMode)         \
    F(Focus_IsAnglUserMode)

// The scene: UCS, clipboard and tool switches, and its one question.
#define STAVORA_SCENE_MSG_LIST(F) \
    F(Scene_ReAllocUcs)           \
    F(Scene_Copy_msg)             \
    F(Scene_Cut_msg)              \
    F(Scene_Paste_msg)            \
    F(Scene_Del_msg)              \
    F(Scene_SetJoinNTool)         \
    F(Scene_SetExplodeNTool)      \
    F(Scene_SetDivideNTool)       \
    F(Scene_SetMinimizeNTool)     \
    F(Scene_SetOffsetNTool)       \
    F(Scene_SetFilletNTool)       \
    F(Scene_IsShowUcsAuto2dBut)

// The shingle object's commands.
#define STAVORA_OBJ_MSG_LIST(F)     \
    F(ShinglesObj_SavePreset)       \
    F(ShinglesObj_DeletePreset)     \
    F(ShinglesObj_NewLib)           \
    F(ShinglesObj_DeleteLib)        \
    F(ShinglesObj_AddConnector)     \
    F(ShinglesObj_DeleteConnector)
// clang-format on

#define STAVORA_PLAIN_MSG_CELL(Name) STAVORA_MSG_CELL(Name, Cell)
STAVORA_FOCUS_MSG_LIST(STAVORA_PLAIN_MSG_CELL)
STAVORA_SCENE_MSG_LIST(STAVORA_PLAIN_MSG_CELL)
STAVORA_OBJ_MSG_LIST(STAVORA_PLAIN_MSG_CELL)
#undef STAVORA_PLAIN_MSG_CELL
