#pragma once
// The activation protocol every server follows: check the interface version
// of its class, keep the host's global-service function, then do the work.

#include "sdk/HostSdk.h"

// What a command activation keeps beyond the global function.
enum e_CommandKeep : unsigned {
    e_CommandKeepNothing = 0,
    // Commands that issue host commands later keep their local record.
    e_CommandKeepLocal = 1,
    // Commands that show option panels load the option files first, unless
    // the option tree has been read already.
    e_CommandLoadOptions = 2,
};

// The work of one command; the local record is the host's.
typedef void CommandWork(HostModCommand* local);

// A command activation: 1 for any version but 3, and then nothing else
// happens; otherwise the global function goes into its slot (and, when
// asked, the local record into its slot), the work runs, and the result is
// 0 whether or not the work did anything. An exception the work throws ends
// here (GuardEntry): the user is told and the host sees the work refused.
int ActivateCommand(int version, HostGlobalFunc* global, void* local, unsigned keep, CommandWork* work);

// A mesh edit opened by a command through its local record and ended when
// the object goes (dropped when an exception takes it away); Op() is null
// when the host gave none or no edit state.
class CommandMeshEdit {
public:
    CommandMeshEdit(HostModCommand* local, int mode);
    CommandMeshEdit(const CommandMeshEdit&) = delete;
    CommandMeshEdit& operator=(const CommandMeshEdit&) = delete;
    ~CommandMeshEdit();

    st_MeshEditOp* Op() const { return m_op && m_op->state ? m_op : nullptr; }
    // Ends the edit now; error non-zero drops the changes.
    void End(int error);

private:
    st_MeshEditOp* m_op = nullptr;
    int m_unwinding = 0;  // exceptions in flight when the edit began
};
