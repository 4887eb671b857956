#pragma once
// The host's message services over a fake mesh, for command tests: every info
// and error said is kept; every other service is the current fake mesh's.
// A command's edit begins on the mesh set in CmdMesh().

#include <cstring>
#include <string>
#include <vector>

#include "host/mesh/tests/FakeMeshEdit.h"
#include "sdk/HostSdk.h"

namespace fakemesh {

struct Said {
    bool error = false;
    std::string text, text2;
};

inline std::vector<Said>& SaidLog() {
    static std::vector<Said> s_said;
    return s_said;
}

// The first texts of what was said of one kind, in order.
inline std::vector<std::string> SaidTexts(bool error) {
    std::vector<std::string> out;
    for (const Said& s : SaidLog())
        if (s.error == error)
            out.push_back(s.text);
    return out;
}
inline std::vector<std::string> Infos() {
    return SaidTexts(false);
}
inline std::vector<std::string> Errors() {
    return SaidTexts(true);
}

inline void* MessagesGlobal(const char* service, int mode) {
    struct Say {
        static void Info(const char* a, const char* b) {
            SaidLog().push_back({false, a ? a : "", b ? b : ""});
        }
        static void Error(const char* a, const char* b) {
            SaidLog().push_back({true, a ? a : "", b ? b : ""});
        }
        static int OkCancel(const char*, const char*, const char*) { return 1; }
    };
    static HostMessageFuncs s_funcs{Say::Info, Say::Error, Say::Error, Say::OkCancel};
    if (std::strcmp(service, HOST_SVC_MESSAGES) == 0)
        return &s_funcs;
    return FakeMeshEdit::Global()(service, mode);
}

inline FakeMeshEdit*& CmdMesh() {
    static FakeMeshEdit* s_mesh = nullptr;
    return s_mesh;
}
inline st_MeshEditOp* CmdEditBegin(void*, int, int, int) {
    return CmdMesh()->Op();
}

}  // namespace fakemesh
