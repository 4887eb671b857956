/*
 * Lists the servers offered to the host, each row joining a class, a prefixed name, an activation
 * function and a tag list, and checks such a table for consistency. CheckServerTable sizes the
 * table with ServerTableCount, then tests each row's fields, class and name before handing its
 * tags to CheckTags. Both checkers stop at the first fault and return it as text; an empty text
 * means that none was found.
 */
#include "host/ServerTable.h"

#include <cstring>
#include <set>

#include "host/FreezeNurbsTool.h"
#include "host/NurbCurveType.h"
#include "host/NurbSurfaceType.h"
#include "host/NurbsFileCmd.h"
#include "host/OptCmd.h"
#include "host/SnapPanel.h"
#include "host/UcsCmd.h"
#include "host/UcsTools.h"

// The table rows keep pointers to these lists, so the lists need static storage and must stand
// before the table.
static const HostTagInfo kTagsFreezeNurbs[] = KEMDO_TAGS_POL("Freeze Nurbs", "Connect", "Freeze Nurbs");
static const HostTagInfo kTagsKemdoOptions[] = KEMDO_TAGS("Kemdo Options", "Options", "Kemdo Options");
static const HostTagInfo kTagsNurbCurveType2[] = KEMDO_TAGS_TYPE("NurbCurveType2");
static const HostTagInfo kTagsNurbSurfaceType[] = KEMDO_TAGS_TYPE("NurbSurfaceType");
static const HostTagInfo kTagsLoadNurbsToLyr[] =
    KEMDO_TAGS("Load Nurbs To Layer", "IO", "Load Nurbs To Layer");
static const HostTagInfo kTagsSaveNurbsSel[] = KEMDO_TAGS_POL("Save Nurbs Sel", "IO", "Save Nurbs Sel");
static const HostTagInfo kTagsSnap[] = KEMDO_TAGS("Snap Panel", "Options", "Snap Panel");
static const HostTagInfo kTagsUcsAuto[] = KEMDO_TAGS("UCS auto", "UCS", "UCS auto");
static const HostTagInfo kTagsUcsOff[] = KEMDO_TAGS("UCS off", "UCS", "UCS off");
static const HostTagInfo kTagsUcs3pnt[] = KEMDO_TAGS("UCS 3pnt", "UCS", "UCS 3pnt");
static const HostTagInfo kTagsUcsFace[] = KEMDO_TAGS("UCS face", "UCS", "UCS face");
static const HostTagInfo kTagsUcsMagnet[] = KEMDO_TAGS_POL("UCS Magnet", "FixAnalyze", "UCS Magnet");

// Rows are added as their servers are built, in the host's table order.
const HostServerRecord g_server_table[] = {
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "FreezeNurbs", FreezeNurbsActivate, kTagsFreezeNurbs},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "KemdoOptions", Activate_q_KemdoOptions,
     kTagsKemdoOptions},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "SNAP", Activate_q_SNAP, kTagsSnap},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCSauto", Activate_q_UCSauto, kTagsUcsAuto},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCSoff", Activate_q_UCSoff, kTagsUcsOff},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCS3pnt", Activate_q_UCS3pnt, kTagsUcs3pnt},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "UCSface", Activate_q_UCSface, kTagsUcsFace},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "UCSMagnetTool", Activate_q_UCSMagnetTool,
     kTagsUcsMagnet},
    {HOST_CLASS_POLYGON_HANDLER, KEMDO_SERVER_PREFIX "NurbCurveType2", Activate_q_NurbCurveType2,
     kTagsNurbCurveType2},
    {HOST_CLASS_POLYGON_HANDLER, KEMDO_SERVER_PREFIX "NurbSurfaceType", Activate_q_NurbSurfaceType,
     kTagsNurbSurfaceType},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "Load Nurbs To Lyr", Activate_LoadNurbsToLyr,
     kTagsLoadNurbsToLyr},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "Save Nurbs Sel", Activate_SaveNurbsSel,
     kTagsSaveNurbsSel},
    {nullptr, nullptr, nullptr, nullptr},
};

// Only a row with all four fields null ends the table, so a half-filled row is still counted and
// CheckServerTable can report it. A table without the end row would be read past its last element.
int ServerTableCount(const HostServerRecord* table) {
    int n = 0;
    while (table[n].className || table[n].name || table[n].activate || table[n].tags)
        ++n;
    return n;
}

// A null text has no prefix; the prefix itself must not be null.
static bool StartsWith(const char* s, const char* prefix) {
    return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Checks one tag list against the codes it must carry, in order.
static std::string CheckTags(const HostTagInfo* tags, bool polygonType) {
    if (!tags)
        return "no tag list";
    // A polygon type needs only the first of these codes, the user name. Tools and commands need
    // all three, in this order.
    const uint32_t toolOrder[] = {HOST_TAG_USERNAME, HOST_TAG_CMDGROUP, HOST_TAG_BUTTONNAME};
    const int need = polygonType ? 1 : 3;
    int i = 0;
    for (; i < need; ++i) {
        // Tested before the text is read below.
        if (!tags[i].text)
            return "null tag text";
        // An entry with empty text and code 0 is the end mark. The second half of the test catches
        // a list that ends too early even where the expected code is itself 0.
        if (tags[i].code != toolOrder[i] || (tags[i].text[0] == 0 && tags[i].code == 0))
            return "tag " + std::to_string(i) + " out of order";
    }
    if (!polygonType) {
        // Entry 1 is the command group, as the loop above has just confirmed.
        if (!StartsWith(tags[1].text, KEMDO_GROUP_PREFIX))
            return "group without prefix";
        // The enable tag is optional and may stand only here, after the button name. With it i
        // goes from 3 to 4, so the end mark is expected one entry later.
        if (tags[i].code == HOST_TAG_ENABLE) {
            if (!tags[i].text)
                return "null tag text";
            ++i;
        }
    }
    // The end mark needs an empty text, not a null one. An extra tag after the expected ones is
    // reported here too.
    if (!tags[i].text || tags[i].text[0] != 0 || tags[i].code != 0)
        return "tag list not ended";
    return "";
}

std::string CheckServerTable(const HostServerRecord* table) {
    if (!table)
        return "no table";
    // Holds the names of all classes together, so a tool and a command may not share one.
    std::set<std::string> names;
    const int n = ServerTableCount(table);
    for (int r = 0; r < n; ++r) {
        const HostServerRecord& row = table[r];
        const std::string where = "row " + std::to_string(r) + ": ";
        // The tags are left out here because CheckTags reports a null list with its own text.
        if (!row.className || !row.name || !row.activate)
            return where + "null field";
        // Classes are compared by their text, not by pointer. The result for the polygon handler
        // also chooses the shorter tag rule below.
        const bool tool = std::strcmp(row.className, HOST_CLASS_MESH_EDIT_TOOL) == 0;
        const bool command = std::strcmp(row.className, HOST_CLASS_COMMAND_SEQUENCE) == 0;
        const bool type = std::strcmp(row.className, HOST_CLASS_POLYGON_HANDLER) == 0;
        if (!tool && !command && !type)
            return where + "unknown class " + row.className;
        if (!StartsWith(row.name, KEMDO_SERVER_PREFIX))
            return where + "name without prefix";
        if (!names.insert(row.name).second)
            return where + "name twice: " + row.name;
        const std::string tags = CheckTags(row.tags, type);
        if (!tags.empty())
            return where + tags;
    }
    return "";
}
