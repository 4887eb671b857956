/*
 * Builds the scene around its focus, restarts the tool of a focused object, takes the scene down
 * in a set order and lends its event to tools for handle queries.
 */
#include "host/adapters/LwScene.h"

#include "objects/NTool.h"
#include "tools/framework/BTool.h"

SObject<LwScene> lw_scene;
SObject<LwWrap> lw_wrap;

LwScene::LwScene() {
    m_focus.MoveObj(new Focus(new LwEvent, new LwViewport));
    m_clipboard.MoveObj(new Clipboard);
}

bool LwScene::RestartTool(Choice& choice) {
    Focus& focus = *m_focus;
    const uint64_t key = choice.CellSKey();
    // A zero key never counts as a match, so nothing restarts while no kind is set.
    if (focus.ChoiceSKey() == 0 || focus.ChoiceSKey() != key)
        return true;
    for (int pass = 0; pass < 2; ++pass) {
        focus.EndChoiceObj();
        focus.ResetChoiceSKey();
    }
    focus.AllocChoiceSKey(key, *this);
    RefreshWraps();
    if (choice.IsInherited(CreateNTool::kCellKey))
        return true;
    RefreshWraps();
    focus.BeginChoiceObj(choice);
    return true;
}

LwScene::~LwScene() {
    // The wraps go before the clipboard and the focus.
    RefreshWraps();
    m_snap.ReleaseFromRef();
}

int LwSceneToolHandle(const BTool* tool, int index, double pos[3]) {
    LwScene* scene = lw_scene.GetM();
    if (!tool || !scene || !pos)
        return 0;
    // The tool works on a copy, which is written back whatever index it returns, 0 included.
    Vec3<double> p(pos[0], pos[1], pos[2]);
    const int r = tool->Handle(*scene->EventM(), p, index);
    for (int k = 0; k < 3; ++k)
        pos[k] = p[k];
    return r;
}
