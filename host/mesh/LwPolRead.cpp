/*
 * Forwards tag calls to the function pointers of the host's records, passing each record's own
 * state or data pointer along. A null record or function pointer reads as no tag, and on writing
 * as a refusal.
 */
#include "host/mesh/LwPolRead.h"

#include "host/mesh/LwPol.h"

LwPolRead::~LwPolRead() = default;
LwPolWrite::~LwPolWrite() = default;

MeshEditOpLwPol::~MeshEditOpLwPol() = default;

const char* MeshEditOpLwPol::GetPolTag(st_GCorePolygon* pol, unsigned id) {
    if (!m_edit || !m_edit->state || !m_edit->polyTag)
        return nullptr;
    return m_edit->polyTag(m_edit->state, pol, id);
}

void MeshEditOpLwPol::SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) {
    // The refusal is sticky, so one test after a whole chain covers each of its chunks.
    if (!m_edit || !m_edit->state || !m_edit->polyTagSet ||
        m_edit->polyTagSet(m_edit->state, pol, id, text) != 0)
        m_refused = true;
}

TypeAccessLWPol::~TypeAccessLWPol() = default;

const char* TypeAccessLWPol::GetPolTag(st_GCorePolygon* pol, unsigned id) {
    if (!m_access || !m_access->polTag)
        return nullptr;
    return m_access->polTag(m_access->data, pol, id);
}

bool LwPol::WritePolTag(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t id, uint32_t chainId,
                        const DynamicString<char>& text) {
    MeshEditOpLwPol w(edit);
    // Refused() must be asked after the write has run; the order of the && operands ensures that.
    return WritePolTag(w, pol, id, chainId, text) && !w.Refused();
}

bool LwPol::WritePolTagChain(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t chainId,
                             const DynamicString<char>& text) {
    MeshEditOpLwPol w(edit);
    return WritePolTagChain(w, pol, chainId, text) && !w.Refused();
}
