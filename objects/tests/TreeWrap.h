#pragma once
// A wrap of a test tree of scene objects: its children and the object it
// answers with, exactly or by a base class key.

#include <vector>

#include "objects/NObj.h"
#include "view/BWrap.h"

namespace objtest {

struct TreeWrap : BWrap {
    TreeWrap() : BWrap(nullptr) {}
    std::vector<TreeWrap*> kids;
    NObj* obj = nullptr;
    void ChildrenSL(Container<SSlave<BWrap>>& out) const override {
        for (TreeWrap* k : kids)
            out.Add(new SSlave<BWrap>(static_cast<const BWrap&>(*k)), 4);
    }
    void* WrapNObjMP(uint64_t key) override { return obj && obj->CellSKey() == key ? obj : nullptr; }
    void* WrapNObjInheritedMP(uint64_t key) override {
        return obj && Cell::IsKeyInherited(obj->CellSKey(), key) ? obj : nullptr;
    }
    // obj answers through this wrap, and knows it as its owner.
    void Bind(NObj& o) {
        obj = &o;
        o.SetWrapSL(SSlave<BWrap>(static_cast<const BWrap&>(*this)));
    }
};

}  // namespace objtest
