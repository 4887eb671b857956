#include "host/LwScene.h"

#include "tools/framework/BTool.h"

SObject<LwScene> lw_scene;
SObject<LwWrap> lw_wrap;

LwScene::LwScene() {
    m_focus.MoveObj(new Focus(new LwEvent, new LwViewport));
    m_clipboard.MoveObj(new Clipboard);
    m_ucs.MoveObj(BUcs::Create());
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
    for (int k = 0; k < 3; ++k)
        pos[k] = p[k];
    return r;
}
