// The per-frame upload (DispatchVR.h).

#include "vr/viewer/DispatchVR.h"

bool DispatchVR::Dispatch() {
    if (!m_pool.Begin())
        return false;
    // Nothing recorded still submits, and waits for, the empty buffer.
    m_buffers.RecordUploads(m_pool.Cmd());
    return m_pool.Submit();
}
