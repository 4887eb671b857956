#pragma once
// The cut source record of the polygon-mesh offsets and roundings: the
// shared point of the mesh whose offset or neighbour made a cut.

#include "geometry/base/CutSrcObj.h"

// A shared point of the polygon-mesh model.
class SPnt;

// The shared point is the source's identity: it is compared by address,
// never followed, and not owned.
class OPolSrcObj : public CutSrcObj {
public:
    const SPnt* src = nullptr;

    OPolSrcObj() = default;
    explicit OPolSrcObj(const SPnt* s) : src(s) {}

    CutSrcObj* Clone() const override { return new OPolSrcObj(src); }

    // Another kind of source record is never equal: a record must not be
    // read as a kind it is not.
    bool IsEqual(const CutSrcObj& o) const override {
        const auto* p = dynamic_cast<const OPolSrcObj*>(&o);
        return p != nullptr && p->src == src;
    }
};
