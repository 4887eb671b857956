#include "tools/snap/CSnap.h"

CSnap::CSnap(Elements* elements, const uint8_t* options) : m_elements(elements), m_this(kThisLink, this) {
    if (options)
        std::memcpy(m_options, options, sizeof m_options);
}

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
