#pragma once
// The module's server table: every server's row, in the host's table order,
// ending with a row of four nulls. It lies above every layer whose servers
// it names; its row macros and checks are servers/table/ServerTable.h.

#include "servers/table/ServerTable.h"

extern const HostServerRecord g_server_table[];
