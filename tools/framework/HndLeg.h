#pragma once
// A handle shown in the viewports and dragged by the user. Tools, zones and
// chain points own handles; others keep weak links to them through the
// handle's own link.

#include "foundation/SRef.h"

class HndLeg {
public:
    HndLeg() : m_this(kThisLink, this) {}
    // A copy gets its own link: weak links to the source never follow it.
    HndLeg(const HndLeg&) : m_this(kThisLink, this) {}
    HndLeg& operator=(const HndLeg&) { return *this; }
    virtual ~HndLeg() { m_this.ReleaseFromRef(); }

    SMaster<HndLeg>* ThisSL() { return &m_this; }
    const SMaster<HndLeg>* ThisSLC() const { return &m_this; }

private:
    SMaster<HndLeg> m_this;
};
