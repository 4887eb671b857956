#pragma once
// A handle shown in the viewports and dragged by the user. Tools, zones and
// chain points own handles; others keep weak links to them through the
// handle's own link. Least: the position, the number the host's handle query
// reports and the enabled flag; values, constraints and picks come with the
// handles of the tool framework.

#include <cstdint>

#include "foundation/SRef.h"
#include "foundation/Vec.h"

class HndLeg {
public:
    HndLeg() : m_this(kThisLink, this) {}
    HndLeg(const Vec3<double>& p, int32_t n) : pos(p), number(n), m_this(kThisLink, this) {}
    // A copy gets its own link: weak links to the source never follow it.
    HndLeg(const HndLeg& o) : pos(o.pos), number(o.number), enabled(o.enabled), m_this(kThisLink, this) {}
    HndLeg& operator=(const HndLeg& o) {
        pos = o.pos;
        number = o.number;
        enabled = o.enabled;
        return *this;
    }
    virtual ~HndLeg() { m_this.ReleaseFromRef(); }

    SMaster<HndLeg>* ThisSL() { return &m_this; }
    const SMaster<HndLeg>* ThisSLC() const { return &m_this; }

    virtual Vec3<double> Pos() const { return pos; }

    Vec3<double> pos;
    // Among handles under the pointer the highest number wins.
    int32_t number = 0;
    // A disabled handle is neither drawn nor hit.
    bool enabled = true;

private:
    SMaster<HndLeg> m_this;
};
