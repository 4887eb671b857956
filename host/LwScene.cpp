#include "host/LwScene.h"

SObject<LwScene> lw_scene;
SObject<LwWrap> lw_wrap;

LwScene::LwScene() {
    m_focus.MoveObj(new Focus(new LwEvent, new LwViewport));
    m_clipboard.MoveObj(new Clipboard);
}

LwScene::~LwScene() {
    m_snap.ReleaseFromRef();
}
