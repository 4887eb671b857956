/*
 * Answers the scene's cell messages and checks, restarts the current tool and forwards handle
 * queries to a tool. The check and the restart both go by the choice held in the scene's Focus.
 * Handle queries reach the scene through the lw_scene global.
 */
#include "host/LwScene.h"

#include "data_structures/cell/MsgCells.h"
#include "objects/NTool.h"
#include "tools/framework/BTool.h"

SObject<LwScene> lw_scene;
SObject<LwWrap> lw_wrap;

LwScene::LwScene() {
    m_focus.MoveObj(new Focus(new LwEvent, new LwViewport));
    m_clipboard.MoveObj(new Clipboard);
}

SSlave<Cell> LwScene::ProcessObj(const Cell& message) {
    if (message.CellSKey() == Scene_ReAllocUcs::kCellKey)
        ReAllocUcs();
    return SSlave<Cell>();
}

bool LwScene::ProcessCheck(uint64_t key) const {
    if (key != Scene_IsShowUcsAuto2dBut::kCellKey)
        return false;
    auto* self = const_cast<LwScene*>(this);
    const Focus& focus = *m_focus;
    return self->IsSel2dNObjM() &&
           (focus.ChoiceObjM() == nullptr || focus.ChoiceSKey() == DragNTool::kCellKey);
}

void LwScene::RestartTool(Choice& choice) {
    Focus& focus = *m_focus;
    const uint64_t key = choice.CellSKey();
    // Only the tool Focus already holds is restarted; a held key of 0 returns early even if
    // choice's key is 0 too.
    if (focus.ChoiceSKey() == 0 || focus.ChoiceSKey() != key)
        return;
    focus.EndChoiceObj();
    focus.ResetChoiceSKey();
    focus.AllocChoiceSKey(key, *this);
    // Wraps are not kept by this host: nothing to refresh.
    if (!choice.IsInherited(CreateNTool::kCellKey))
        focus.BeginChoiceObj(choice);
}

LwScene::~LwScene() {
    m_snap.ReleaseFromRef();
}

int LwSceneToolHandle(const BTool* tool, int index, double pos[3]) {
    LwScene* scene = lw_scene.GetM();
    if (!tool || !scene || !pos)
        return 0;
    Vec3<double> p(pos[0], pos[1], pos[2]);
    const int r = tool->Handle(*scene->EventM(), p, index);
    // Written back whatever Handle returned, so a result of 0 may still come with a changed pos.
    for (int k = 0; k < 3; ++k)
        pos[k] = p[k];
    return r;
}
