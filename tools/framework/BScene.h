#pragma once
// The scene the tools work in, independent of the host. The host adapter
// derives its scene from it.

class BScene {
public:
    BScene() = default;
    BScene(const BScene&) = delete;
    BScene& operator=(const BScene&) = delete;
    virtual ~BScene() = default;

    // -1: the host keeps no selection mode.
    virtual int GetSelMode() { return -1; }
    virtual bool IsUndoActive() { return false; }
};
