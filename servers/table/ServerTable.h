#pragma once
// Rows of the server table the module descriptor hands to the host (the
// table, servers/table/ModuleTable.h): one row per tool, command and polygon
// type, ending with a row of four nulls.

#include <string>

#include "sdk/HostSdk.h"

// Prefix of every server name and of every command group.
#define KEMDO_SERVER_PREFIX "MENU_Kemdo2025_"
#define KEMDO_GROUP_PREFIX "Kemdo2025_"

// Tag lists of tools and commands: user name, group, button name, then the
// enable condition when there is one.
#define KEMDO_TAGS(user, group, button)                                           \
    {                                                                             \
        {user, HOST_TAG_USERNAME}, {KEMDO_GROUP_PREFIX group, HOST_TAG_CMDGROUP}, \
            {button, HOST_TAG_BUTTONNAME}, {                                      \
            "", 0                                                                 \
        }                                                                         \
    }
#define KEMDO_TAGS_POL(user, group, button)                                       \
    {                                                                             \
        {user, HOST_TAG_USERNAME}, {KEMDO_GROUP_PREFIX group, HOST_TAG_CMDGROUP}, \
            {button, HOST_TAG_BUTTONNAME}, {"pol", HOST_TAG_ENABLE}, {            \
            "", 0                                                                 \
        }                                                                         \
    }
// A command whose enable condition is there but empty ("VR ReStart").
#define KEMDO_TAGS_ANY(user, group, button)                                       \
    {                                                                             \
        {user, HOST_TAG_USERNAME}, {KEMDO_GROUP_PREFIX group, HOST_TAG_CMDGROUP}, \
            {button, HOST_TAG_BUTTONNAME}, {"", HOST_TAG_ENABLE}, {               \
            "", 0                                                                 \
        }                                                                         \
    }
// Polygon types carry only their user name.
#define KEMDO_TAGS_TYPE(user)        \
    {                                \
        {user, HOST_TAG_USERNAME}, { \
            "", 0                    \
        }                            \
    }

// Rows before the end row.
int ServerTableCount(const HostServerRecord* table);

// "" when the table is well formed: known class names, names with the
// prefix and unique, an activation function, and tag lists of the form
// above ending with text "" and code 0. Otherwise the first fault found.
std::string CheckServerTable(const HostServerRecord* table);
