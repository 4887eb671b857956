// Host commands a command server issues and the mesh edits it opens.

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"
#include "headless_host/Mesh.h"
#include "headless_host/ObjWriter.h"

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

// One edit at a time: a second begin gets an edit without state.
st_MeshEditOp* HeadlessHost::CmdEditBegin(void* /*data*/, int /*pointBuf*/, int /*polyBuf*/, int mode) {
    static st_MeshEditOp refused{};
    HeadlessHost* h = s_current;
    h->m_out << "edit begin " << mode << "\n";
    headless::HostMesh::EditState* state = h->m_mesh->BeginEdit();
    if (!state) {
        h->m_out << "edit refused: one is open\n";
        refused = st_MeshEditOp{};
        refused.done = EditDone;
        return &refused;
    }
    h->m_editOpen = true;
    h->m_editOp = st_MeshEditOp{};
    h->m_editOp.done = EditDone;
    headless::FillMeshEditOp(h->m_editOp, state, h->m_mesh->CurrentLayer());
    return &h->m_editOp;
}

void HeadlessHost::EditDone(void* state, int error, int /*selm*/) {
    HeadlessHost* h = s_current;
    h->m_out << "edit done " << error << "\n";
    if (!headless::HostMesh::Check(state))
        return;
    h->m_mesh->EndEdit(error == 0);
    h->m_editOpen = false;
}

int HeadlessHost::CmdEvaluate(void* /*data*/, const char* command) {
    HeadlessHost* h = s_current;
    const std::string text = command ? command : "";
    h->m_out << "command evaluate " << Show(text.c_str()) << "\n";
    if (text == "NEW") {
        if (!h->m_mesh->NewObject()) {
            h->m_out << "evaluate refused: an edit is open\n";
            return 1;
        }
        return 0;
    }
    const std::string save = "SAVE\"";
    if (text.size() > save.size() + 1 && text.compare(0, save.size(), save) == 0 && text.back() == '"') {
        const std::string path = text.substr(save.size(), text.size() - save.size() - 1);
        if (path.find('"') != std::string::npos || !IsSafePath(path)) {
            h->m_out << "evaluate refused: not a safe path\n";
            return 1;
        }
        headless::ObjCounts counts;
        const std::string obj = headless::ObjText(*h->m_mesh, *h->m_polyTypes, counts);
        std::string error;
        if (!headless::WriteWholeFile(path, obj, error)) {
            h->m_out << "evaluate refused: " << error << "\n";
            return 1;
        }
        h->m_out << "saved: " << counts.vertices << " vertices, " << counts.faces << " faces, "
                 << counts.lines << " lines, " << counts.corners << " corners\n";
        return 0;
    }
    h->m_out << "evaluate refused: unknown command\n";
    return 1;
}
