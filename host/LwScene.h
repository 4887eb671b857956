#pragma once
// The host scene and the wrap of the edited object. The modeller has no
// scene graph and no undo the plug-in could reach, so almost everything here
// is empty.

#include "foundation/SRef.h"
#include "objects/BWrap.h"
#include "tools/framework/BScene.h"

class LwScene : public BScene {
public:
    LwScene() = default;
    ~LwScene() override = default;

    int GetSelMode() override { return -1; }
    bool IsUndoActive() override { return false; }
};

class LwWrap : public BWrap {
public:
    explicit LwWrap(BScene* scene) : BWrap(scene) {}
    ~LwWrap() override = default;

    // No object is wrapped at start-up.
    bool IsValidGeom() const override { return false; }
};

// Made by start-up, the scene destroyed by shutdown; the wrap lives until
// the module is unloaded.
extern SObject<LwScene> lw_scene;
extern SObject<LwWrap> lw_wrap;
