#include "host/LwScene.h"

SObject<LwScene> lw_scene;
SObject<LwWrap> lw_wrap;
