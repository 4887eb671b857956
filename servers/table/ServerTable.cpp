/*
 * Measures and checks a server table that ends with a row of nulls. The check walks the rows in
 * order, tests the fields of each and then its tag list, and returns at the first fault with the
 * row number in front, such as "row 3: null field".
 */
#include "servers/table/ServerTable.h"

#include <cstring>
#include <set>

int ServerTableCount(const HostServerRecord* table) {
    int n = 0;
    // One field that is not null keeps a row in the count, so a half-filled row is not taken for
    // the end and CheckServerTable can report it.
    while (table[n].className || table[n].name || table[n].activate || table[n].tags)
        ++n;
    return n;
}

static bool StartsWith(const char* s, const char* prefix) {
    return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Checks one tag list against the codes it must carry, in order.
static std::string CheckTags(const HostTagInfo* tags, bool polygonType) {
    if (!tags)
        return "no tag list";
    const uint32_t toolOrder[] = {HOST_TAG_USERNAME, HOST_TAG_CMDGROUP, HOST_TAG_BUTTONNAME};
    const int need = polygonType ? 1 : 3;
    int i = 0;
    for (; i < need; ++i) {
        if (!tags[i].text)
            return "null tag text";
        // A list that ends too early stops here, before anything behind its end entry is read.
        if (tags[i].code != toolOrder[i] || (tags[i].text[0] == 0 && tags[i].code == 0))
            return "tag " + std::to_string(i) + " out of order";
    }
    if (!polygonType) {
        if (!StartsWith(tags[1].text, KEMDO_GROUP_PREFIX))
            return "group without prefix";
        // The loop left i at 3, so this is the optional fourth tag. Stepping over it puts the end
        // entry at index 4 instead of 3.
        if (tags[i].code == HOST_TAG_ENABLE) {
            if (!tags[i].text)
                return "null tag text";
            ++i;
        }
    }
    if (!tags[i].text || tags[i].text[0] != 0 || tags[i].code != 0)
        return "tag list not ended";
    return "";
}

std::string CheckServerTable(const HostServerRecord* table) {
    if (!table)
        return "no table";
    std::set<std::string> names;
    const int n = ServerTableCount(table);
    for (int r = 0; r < n; ++r) {
        const HostServerRecord& row = table[r];
        const std::string where = "row " + std::to_string(r) + ": ";
        if (!row.className || !row.name || !row.activate)
            return where + "null field";
        const bool tool = std::strcmp(row.className, HOST_CLASS_MESH_EDIT_TOOL) == 0;
        const bool command = std::strcmp(row.className, HOST_CLASS_COMMAND_SEQUENCE) == 0;
        const bool type = std::strcmp(row.className, HOST_CLASS_POLYGON_HANDLER) == 0;
        if (!tool && !command && !type)
            return where + "unknown class " + row.className;
        if (!StartsWith(row.name, KEMDO_SERVER_PREFIX))
            return where + "name without prefix";
        // The insertion fails when an earlier row had the same name.
        if (!names.insert(row.name).second)
            return where + "name twice: " + row.name;
        const std::string tags = CheckTags(row.tags, type);
        if (!tags.empty())
            return where + tags;
    }
    return "";
}
