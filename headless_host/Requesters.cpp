// Messages, the ok/cancel requester, file requests and folder queries,
// answered from the script's queues.

#include <cstring>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"

using headless::Show;

void HeadlessHost::MsgInfo(const char* text, const char* text2) {
    s_current->m_out << "message info: " << Show(text) << " " << Show(text2) << "\n";
}

void HeadlessHost::MsgError(const char* text, const char* text2) {
    s_current->m_out << "message error: " << Show(text) << " " << Show(text2) << "\n";
}

void HeadlessHost::MsgWarning(const char* text, const char* text2) {
    s_current->m_out << "message warning: " << Show(text) << " " << Show(text2) << "\n";
}

int HeadlessHost::MsgOkCancel(const char* title, const char* text, const char* text2) {
    HeadlessHost* h = s_current;
    int answer = 0;
    if (!h->m_okCancelAnswers.empty()) {
        answer = h->m_okCancelAnswers.front().cancel ? 0 : 1;
        h->m_okCancelAnswers.pop_front();
    }
    h->m_out << "message okcancel: " << Show(title) << " " << Show(text) << " " << Show(text2) << " -> "
             << (answer ? "ok" : "cancel") << "\n";
    return answer;
}

int HeadlessHost::FileRequest(int version, HostFileRequest* r) {
    HeadlessHost* h = s_current;
    if (!r || version != HOST_FILE_REQUEST_VERSION) {
        h->m_out << "file request refused: version " << version << "\n";
        return 1;
    }
    const char* kind = r->reqType == HOST_FREQ_LOAD        ? "load"
                       : r->reqType == HOST_FREQ_SAVE      ? "save"
                       : r->reqType == HOST_FREQ_DIRECTORY ? "folder"
                                                           : "unknown";
    h->m_out << "file request " << kind << " " << Show(r->title) << " base " << Show(r->baseName) << " -> ";
    r->result = 0;
    Answer a;
    if (!h->m_fileAnswers.empty()) {
        a = h->m_fileAnswers.front();
        h->m_fileAnswers.pop_front();
    }
    if (a.cancel) {
        h->m_out << "cancel\n";
        return 0;
    }
    // The answer must fit each buffer the plug-in gave, with its terminator.
    const size_t slash = a.text.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : a.text.substr(0, slash);
    const std::string base = slash == std::string::npos ? a.text : a.text.substr(slash + 1);
    if (!IsSafePath(a.text) || !r->fullName || r->bufLen <= 0 ||
        a.text.size() >= static_cast<size_t>(r->bufLen)) {
        h->m_out << "cancel\n";
        h->Fail("answer: the file request takes at most " +
                    std::to_string(r->bufLen > 0 ? r->bufLen - 1 : 0) + " characters",
                a.line);
        return 0;
    }
    std::memcpy(r->fullName, a.text.c_str(), a.text.size() + 1);
    if (r->path)
        std::memcpy(r->path, dir.c_str(), dir.size() + 1);
    if (r->baseName)
        std::memcpy(r->baseName, base.c_str(), base.size() + 1);
    r->result = 1;
    h->m_out << Show(r->fullName) << "\n";
    return 0;
}

const char* HeadlessHost::DirInfo(const char* type) {
    HeadlessHost* h = s_current;
    if (type && std::strcmp(type, HOST_DIR_PLUGINS) == 0 && !h->m_pluginsDir.empty())
        return h->m_pluginsDir.c_str();
    return nullptr;
}
