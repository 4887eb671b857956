// Host commands a command server issues and the mesh edits it opens.

#include "headless_host/HeadlessHost.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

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
    // SETALAYER "<n> ...": the listed layers (1 to the most a host has) the
    // foreground, the first current; SETLAYERNAME "<name>": the current
    // layer's name.
    auto quoted = [&text](const std::string& word, std::string& arg) {
        const std::string head = word + " \"";
        if (text.size() < head.size() + 1 || text.compare(0, head.size(), head) != 0 || text.back() != '"')
            return false;
        arg = text.substr(head.size(), text.size() - head.size() - 1);
        return arg.find('"') == std::string::npos;
    };
    std::string arg;
    if (quoted("SETALAYER", arg)) {
        std::istringstream words(arg);
        std::set<int> fg;
        std::string w;
        while (words >> w) {
            char* end = nullptr;
            const long n = std::strtol(w.c_str(), &end, 10);
            if (*end || n < 1 || n > headless::HostMesh::kMaxLayer) {
                h->m_out << "evaluate refused: not a layer list\n";
                return 1;
            }
            fg.insert(int(n));
        }
        if (fg.empty() || !h->m_mesh->SetLayers(fg, {})) {
            h->m_out << "evaluate refused: not a layer list\n";
            return 1;
        }
        return 0;
    }
    if (quoted("SETLAYERNAME", arg)) {
        h->m_mesh->Target().layerNames[h->m_mesh->CurrentLayer()] = arg;
        return 0;
    }
    if (text == "SEL_POINT CLEAR" || text == "SEL_POLYGON CLEAR") {
        if (h->m_mesh->EditOpen()) {
            h->m_out << "evaluate refused: an edit is open\n";
            return 1;
        }
        if (text == "SEL_POINT CLEAR")
            h->m_mesh->ClearPointSelection();
        else
            h->m_mesh->ClearPolySelection();
        return 0;
    }
    if (text == "UNDO") {
        if (!h->m_mesh->Undo()) {
            h->m_out << "evaluate refused: nothing to undo\n";
            return 1;
        }
        h->m_out << "undone\n";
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
