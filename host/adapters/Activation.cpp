#include "host/adapters/Activation.h"

#include <exception>

#include "foundation/system/EntryGuard.h"
#include "host/adapters/HostGlobals.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

int ActivateCommand(int version, HostGlobalFunc* global, void* local, unsigned keep, CommandWork* work) {
    if (version != HOST_VERSION_COMMAND_SEQUENCE)
        return HOST_AFUNC_BADVERSION;
    globalm = global;
    auto* command = static_cast<HostModCommand*>(local);
    if (keep & e_CommandKeepLocal)
        localm = command;
    // A command stopped by an exception has dropped its edit on the way out.
    GuardEntry([&] {
        if ((keep & e_CommandLoadOptions) && !g_opt.IsNull() && !g_opt->IsLoaded())
            LoadOptions(g_opt_leg, g_opt);
        if (work)
            work(command);
    });
    return HOST_AFUNC_OK;
}

CommandMeshEdit::CommandMeshEdit(HostModCommand* local, int mode) : m_unwinding(std::uncaught_exceptions()) {
    if (local && local->editBegin)
        m_op = local->editBegin(local->data, 0, 0, mode);
}

CommandMeshEdit::~CommandMeshEdit() {
    // Left by an exception: what the edit holds is dropped.
    End(std::uncaught_exceptions() > m_unwinding ? 1 : 0);
}

void CommandMeshEdit::End(int error) {
    if (m_op && m_op->done)
        m_op->done(m_op->state, error, 0);
    m_op = nullptr;
}
