#pragma once
// The base of the scene objects: a chosen object that the scene keeps. Only
// its kinds are built, so the registry names it but builds none.

#include "objects/Choice.h"

class Obj : public Choice {
    CELL_DECLARE_KEYS(Choice, "Obj")
    static Cell* Create() { return nullptr; }
};
