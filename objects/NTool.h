#pragma once
// Tool kinds: cell classes that only name what a scene tool does, so the
// scene focus can choose its button sets by the class key of the current
// tool (a key that is a kind's or descends from it). None is ever built:
// every Create gives null.

#include <iterator>

#include "data_structures/cell/HCell.h"
#include "view/BScene.h"

class Focus;
template <class T>
class Tool;
template <class T, class Tl>
class Buttons;

class NTool : public HCell {
    CELL_DECLARE_KEYS(HCell, "NTool")
    static Cell* Create() { return nullptr; }
};

// The kinds that modify or create geometry get the UCS and snap buttons;
// creation kinds also the creation buttons, the selection kind its own.
// clang-format off
#define STAVORA_NTOOL_KIND(Name, BaseName)        \
    class Name : public BaseName {                \
        CELL_DECLARE_KEYS(BaseName, #Name)        \
        static Cell* Create() { return nullptr; } \
    };
// clang-format on

class CreateNTool : public NTool {
    CELL_DECLARE_KEYS(NTool, "CreateNTool")
    static Cell* Create() { return nullptr; }
    // The creation buttons of the focus's tool kind, added to buts; nothing
    // without a kind. Built with the scene focus (tools/snap/).
    static void CalcCreateButtons(Focus& focus, Buttons<double, Tool<double>>& buts);
};
STAVORA_NTOOL_KIND(ModifyNTool, NTool)
STAVORA_NTOOL_KIND(SelNTool, NTool)
// Dragging and editing modify; a drag keeps the scene UCS in its hover phase.
STAVORA_NTOOL_KIND(DragNTool, ModifyNTool)
STAVORA_NTOOL_KIND(EditNTool, ModifyNTool)
STAVORA_NTOOL_KIND(PointNTool, CreateNTool)
STAVORA_NTOOL_KIND(RectNTool, CreateNTool)
STAVORA_NTOOL_KIND(LineNTool, CreateNTool)
STAVORA_NTOOL_KIND(CircleNTool, CreateNTool)
STAVORA_NTOOL_KIND(ArcNTool, CreateNTool)
// The node tools the scene's tool-switch buttons set (BScene::ProcessObj).
STAVORA_NTOOL_KIND(JoinNTool, ModifyNTool)
STAVORA_NTOOL_KIND(ExplodeNTool, ModifyNTool)
STAVORA_NTOOL_KIND(DivideNTool, ModifyNTool)
STAVORA_NTOOL_KIND(MinimizeNTool, ModifyNTool)
STAVORA_NTOOL_KIND(OffsetNTool, ModifyNTool)
STAVORA_NTOOL_KIND(FilletNTool, ModifyNTool)

// The scene names these kinds by key (view/BScene.h).
static_assert(kSceneDragNToolKey == DragNTool::kCellKey);
static_assert(std::size(kSceneNToolMsgs) == 6);
static_assert(kSceneNToolMsgs[0].ntoolKey == JoinNTool::kCellKey);
static_assert(kSceneNToolMsgs[1].ntoolKey == ExplodeNTool::kCellKey);
static_assert(kSceneNToolMsgs[2].ntoolKey == DivideNTool::kCellKey);
static_assert(kSceneNToolMsgs[3].ntoolKey == MinimizeNTool::kCellKey);
static_assert(kSceneNToolMsgs[4].ntoolKey == OffsetNTool::kCellKey);
static_assert(kSceneNToolMsgs[5].ntoolKey == FilletNTool::kCellKey);
