#pragma once
// Source record of a unified cut: one per object from which the cut arose.
// The concrete kinds belong to the code that makes such cuts.

class CutSrcObj {
public:
    virtual ~CutSrcObj() = default;
    virtual CutSrcObj* Clone() const = 0;  // new record, owned by the caller
    virtual bool IsEqual(const CutSrcObj& o) const = 0;

protected:
    CutSrcObj() = default;
    CutSrcObj(const CutSrcObj&) = default;
    CutSrcObj& operator=(const CutSrcObj&) = default;
};
