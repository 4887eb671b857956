#include "tools/snap/CSnap.h"

CSnap::CSnap(Elements& elements, SNAP_OPTIONS& options)
    : m_elements(&elements), m_options(options), m_res(options), m_this(kThisLink, this) {}

CSnap::~CSnap() {
    m_this.ReleaseFromRef();
}

// The object topology comes with the snap modes: nothing is built yet.
bool CSnap::AllocObjectTopo(bool /*flag*/) {
    return false;
}

void CSnap::FreeSnapObj() {
    m_res.Reset();
}
