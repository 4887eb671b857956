/*
 * Lets code that talks to the host run in a test without one: messages and dialogs append a line
 * to a public log, and the answers come from public fields that the test sets beforehand. Note
 * builds the log lines, and Reply serves the three dialogs by logging first and then filling in
 * the path. The DLL folder lookup and the version and name queries leave no log entry.
 */
#pragma once
// Stand-in for the host adapter's system services: records every message
// and answers the dialogs with preset replies.

#include <string>
#include <vector>

#include "foundation/system/SysIO.h"

class TestSysIO : public SysIO {
public:
    void MessageInfo(const char* t, const char* t2) override { Note("info", t, t2); }
    void MessageWarning(const char* t, const char* t2) override { Note("warning", t, t2); }
    void MessageError(const char* t, const char* t2) override { Note("error", t, t2); }
    int MessageOkCancel(const char* t, const char* t2) override {
        Note("okcancel", t, t2);
        return ok_cancel;
    }
    bool OpenFileDialog(Path<char>& p, const char* title, e_FileFilter) override {
        return Reply(p, "open", title);
    }
    bool SaveFileDialog(Path<char>& p, const char* title, e_FileFilter) override {
        return Reply(p, "save", title);
    }
    bool SelectFolderDialog(Path<char>& p, const char* title) override { return Reply(p, "folder", title); }
    bool PathToCurrentDLLDir(Path<char>& p) override {
        if (dll_dir.empty())
            return false;
        p.SetString(dll_dir.c_str());
        return true;
    }
    double PlatfVersion() override { return 2025.0; }
    const char* PlatfFullName() const override { return "LightWave"; }
    const char* PlatfShortName() const override { return "LW"; }

    std::vector<std::string> log;
    int ok_cancel = 1;
    std::string dialog_reply;  // empty: the user cancels
    std::string dll_dir;       // empty: no plug-in folder

private:
    // An entry reads kind:first|second, so MessageInfo("a", nullptr) is logged as "info:a|". Null
    // has to be replaced by "" because a std::string can't be built from a null pointer.
    void Note(const char* kind, const char* t, const char* t2) {
        log.push_back(std::string(kind) + ":" + (t ? t : "") + "|" + (t2 ? t2 : ""));
    }
    // A cancelled dialog is logged too, and p then keeps what the caller had in it.
    bool Reply(Path<char>& p, const char* kind, const char* title) {
        Note(kind, title, nullptr);
        if (dialog_reply.empty())
            return false;
        p.SetString(dialog_reply.c_str());
        return true;
    }
};
