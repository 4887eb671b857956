/*
 * Answers the library's calls to its host from plain fields that a test sets and reads. Code asks
 * Global for a service by name and gets a table of function pointers; as those carry no object,
 * the handlers are static and find the installed fake through Current. Install must therefore run
 * before any code that reaches the host, and Remove before the fake is destroyed. One fake can be
 * installed at a time, since Current holds a single pointer.
 */
#pragma once
// A host for library tests: the messages it was shown, the text its dialog
// answers, the OK/Cancel answer and how often it was asked. Install makes it
// the process's host until Remove.

#include <string>
#include <vector>

#include "foundation/system/SysIO.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"

namespace libfix {

struct FakeHost {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::string entered;
    int okCancel = 1;
    int asked = 0;

    // A static inside an inline function gives every file that includes this header the same
    // pointer, with no definition elsewhere. It must be set when a handler that uses it runs.
    static FakeHost*& Current() {
        static FakeHost* s_host = nullptr;
        return s_host;
    }
    static void Error(const char* a, const char*) { Current()->errors.push_back(a); }
    static void Warning(const char* a, const char*) { Current()->warnings.push_back(a); }
    static void None(const char*, const char*) {}
    static int OkCancel(const char*, const char*, const char*) {
        ++Current()->asked;
        return Current()->okCancel;
    }
    static void Set(HostXPanelID, uint32_t, const void*) {}
    // Whatever control is asked for, the answer is `entered`; the pointer holds until that string
    // is changed.
    static const void* Get(HostXPanelID, uint32_t) { return Current()->entered.c_str(); }
    // The panel's id is the fake's own address, which is not null while installed.
    static HostXPanelID Create(int, const HostXPanelControl*) {
        return reinterpret_cast<HostXPanelID>(Current());
    }
    static void Destroy(HostXPanelID) {}
    static int Post(HostXPanelID) { return 1; }
    static void* Global(const char* name, int) {
        // The tables are static because callers receive their address and may use it after this
        // call returns.
        static const HostMessageFuncs kMessages = {None, Error, Warning, OkCancel};
        static const HostXPanelFuncs kForms = {HOST_XPANEL_VERSION,
                                               Create,
                                               Destroy,
                                               Set,
                                               Get,
                                               Post,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr};
        const std::string s = name;
        if (s == HOST_SVC_MESSAGES)
            return const_cast<HostMessageFuncs*>(&kMessages);
        if (s == HOST_SVC_XPANEL)
            return const_cast<HostXPanelFuncs*>(&kForms);
        return nullptr;
    }

    void Install() {
        // The object and the entry point are set before SysM runs, so anything it asks of the host
        // finds them.
        Current() = this;
        globalm = Global;
        SysM();
    }
    void Remove() {
        // Undone in reverse: g_sys is reset while the host can still answer.
        g_sys.ResetObj();
        globalm = nullptr;
        Current() = nullptr;
    }
};

}  // namespace libfix
