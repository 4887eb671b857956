// Host commands a command server issues and the mesh edits it opens.

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"

using headless::Show;

int HeadlessHost::CmdLookup(void* /*data*/, const char* name) {
    s_current->m_out << "command lookup " << Show(name) << "\n";
    return 0;
}

int HeadlessHost::CmdExecute(void* /*data*/, int code, int argc, const char* const* argv, int* result) {
    s_current->m_out << "command execute " << code;
    for (int i = 0; i < argc && argv; ++i)
        s_current->m_out << " " << Show(argv[i]);
    s_current->m_out << "\n";
    if (result)
        *result = 0;
    return 0;
}

st_MeshEditOp* HeadlessHost::CmdEditBegin(void* /*data*/, int /*pointBuf*/, int /*polyBuf*/, int mode) {
    HeadlessHost* h = s_current;
    h->m_out << "edit begin " << mode << "\n";
    h->m_editOpen = true;
    h->m_editOp = st_MeshEditOp{};
    h->m_editOp.state = &h->m_editState;
    h->m_editOp.layerNum = 1;
    h->m_editOp.done = EditDone;
    return &h->m_editOp;
}

void HeadlessHost::EditDone(void* /*state*/, int error, int /*selm*/) {
    HeadlessHost* h = s_current;
    h->m_out << "edit done " << error << "\n";
    h->m_editOpen = false;
}
