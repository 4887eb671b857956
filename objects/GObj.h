#pragma once
// A scene object as the wraps link it. Least: the object model (parametric
// objects, their NURBS models and cells) completes it; wraps only need its
// self link so far.

#include "foundation/SRef.h"

template <class T>
class GeomPick;

class GObj {
public:
    GObj() : m_this(kThisLink, this) {}
    GObj(const GObj&) = delete;
    GObj& operator=(const GObj&) = delete;
    virtual ~GObj() { m_this.ReleaseFromRef(); }

    const SMaster<GObj>* ThisSLC() const { return &m_this; }
    SMaster<GObj>* ThisSL() { return &m_this; }

    // Pick helpers (GObjPickEdg.cpp). Both picks lie on the same item and
    // edge.
    bool IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const;

private:
    SMaster<GObj> m_this;
};
