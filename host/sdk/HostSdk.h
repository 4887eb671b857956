#pragma once
// What the plug-in and the modeller host exchange: the module descriptor and
// its server rows, the activation signature, the global-service function and
// the records of the host services the plug-in calls. Plain C records, so
// that the plug-in module and any host program agree on one layout.
//
// Written for this project from what the plug-in needs of its host; records
// grow as more of the host is used.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// --- Loading -----------------------------------------------------------------

#define HOST_MODULE_SYNC 0x04121994u
#define HOST_MODULE_VERSION 3u
// Machine words of the descriptor: the desktop builds.
#define HOST_MACHINE_MAC 0x400u
#define HOST_MACHINE_WIN 0x300u

// Use modes of the global-service function.
#define HOST_GLOBAL_TRANSIENT 0
#define HOST_GLOBAL_ACQUIRE 1
#define HOST_GLOBAL_RELEASE 2

// The host's global-service function: service name and use mode in, the
// service record (or, for value services, the value itself) out; null when
// the host has no such service.
typedef void* HostGlobalFunc(const char* service, int useMode);

// Activation of one server: interface version, global-service function, the
// local record of the server class and server data. 0 accepts, 1 refuses the
// version.
typedef int HostActivateFunc(int version, HostGlobalFunc* global, void* local, void* serverData);

#define HOST_AFUNC_OK 0
#define HOST_AFUNC_BADVERSION 1

// Tag codes of a server's tag list.
#define HOST_TAG_USERNAME 0x0u
#define HOST_TAG_BUTTONNAME 0x10000u
#define HOST_TAG_CMDGROUP 0x20000u
#define HOST_TAG_ENABLE 0x50000u

// One tag entry; a list ends with text "" (not null) and code 0.
typedef struct HostTagInfo {
    const char* text;
    uint32_t code;
} HostTagInfo;

// One server row; the table ends with a row of four nulls.
typedef struct HostServerRecord {
    const char* className;
    const char* name;
    HostActivateFunc* activate;
    const HostTagInfo* tags;
} HostServerRecord;

typedef struct HostModuleDescriptor {
    uint32_t sync;
    uint32_t version;
    uint32_t machine;
    void* (*startup)(void);
    void (*shutdown)(void*);
    const HostServerRecord* servers;
} HostModuleDescriptor;

// Server classes and the interface versions their activations accept.
#define HOST_CLASS_MESH_EDIT_TOOL "MeshEditTool"
#define HOST_CLASS_COMMAND_SEQUENCE "CommandSequence"
#define HOST_CLASS_POLYGON_HANDLER "PolygonHandler"
#define HOST_VERSION_MESH_EDIT_TOOL 4
#define HOST_VERSION_COMMAND_SEQUENCE 3
#define HOST_VERSION_POLYGON_HANDLER 5

// --- Service names -----------------------------------------------------------

#define HOST_SVC_MESSAGES "Info Messages 2"
#define HOST_SVC_FILE_REQUEST "File Request 2"
#define HOST_SVC_DIRECTORY "Directory Info"
#define HOST_SVC_PRODUCT "Product Info"
#define HOST_SVC_SYSTEM_ID "System ID"
#define HOST_SVC_LOCALE "Locale Info"
#define HOST_SVC_XPANEL "LWXPanel"
#define HOST_SVC_PANEL "LWPanelServices"
#define HOST_SVC_STATE_QUERY "LWM: State Query 3"
#define HOST_SVC_SURFACE "Surface Functions 3"
#define HOST_SVC_SCENE_OBJECTS "Scene Objects 6"

// "Product Info", "System ID" and "Locale Info" are values: the service
// returns the number itself in place of a record pointer.
// Product Info: build number in bits 4 to 15, minor version in bits 16 to
// 19, major version in bits 20 to 23.

// --- "Info Messages 2" -------------------------------------------------------

typedef struct HostMessageFuncs {
    void (*info)(const char* text, const char* text2);
    void (*error)(const char* text, const char* text2);
    void (*warning)(const char* text, const char* text2);
    // 1 for OK, 0 for Cancel.
    int (*okCancel)(const char* title, const char* text, const char* text2);
} HostMessageFuncs;

// --- "File Request 2" --------------------------------------------------------

#define HOST_FREQ_LOAD 1
#define HOST_FREQ_SAVE 2
#define HOST_FREQ_DIRECTORY 3
#define HOST_FILE_REQUEST_VERSION 3

// The plug-in's record of one request; the buffers are the plug-in's, each
// bufLen characters. On return result is positive when the user picked
// something, and fullName holds it.
typedef struct HostFileRequest {
    int reqType;
    int result;
    const char* title;
    const char* fileType;
    char* path;
    char* baseName;
    char* fullName;
    int bufLen;
} HostFileRequest;

// 0 when the request was carried out (whatever the user chose).
typedef int HostFileRequestFunc(int version, HostFileRequest* request);

// --- "Directory Info" ---------------------------------------------------------

#define HOST_DIR_PLUGINS "Plug-ins"
typedef const char* HostDirInfoFunc(const char* type);

// --- "LWXPanel": forms -------------------------------------------------------

#define HOST_XPANEL_VERSION 4
#define HOST_XPANEL_FORM 2

// Control kinds.
#define HOST_XCTL_STRING "string"
#define HOST_XCTL_INTEGER "integer"
#define HOST_XCTL_BUTTON "vButton"
#define HOST_XCTL_POPUP "iPopChoice"
#define HOST_XCTL_CHOICE "iChoice"
#define HOST_XCTL_INFO "sInfo"
#define HOST_XCTL_FILENAME "sFileName"

typedef struct HostXPanel* HostXPanelID;

typedef void HostXPanelButtonFunc(HostXPanelID panel, uint32_t cid);

// Change callback of a form: the control, its value id and the event.
typedef void HostXPanelChangeFunc(HostXPanelID panel, uint32_t cid, uint32_t vid, int event);
// Value events of the change callback: a value being tracked, a value set.
#define HOST_XEVENT_TRACK 1
#define HOST_XEVENT_VALUE 2

// One value of a form's data description; a list ends with id 0. Kinds:
// "string", "integer", "sInfo".
typedef struct HostXPanelData {
    uint32_t vid;
    const char* label;
    const char* kind;
} HostXPanelData;

// Hints of a form, given as one list ending with kind HOST_XHINT_END.
#define HOST_XHINT_END 0
// cid, text: a folder requester with that title.
#define HOST_XHINT_FOLDER 1
// cid, items: the item texts of a choice, ending with null.
#define HOST_XHINT_CHOICES 2
// cid, button: the callback of a button.
#define HOST_XHINT_BUTTON 3
// change: the form's change callback.
#define HOST_XHINT_CHANGE 4
// cid: a divider after the control.
#define HOST_XHINT_DIVIDER 5
// cid, data, popCount, popName: the items of a popup, asked when shown.
#define HOST_XHINT_POPFUNCS 6

typedef struct HostXPanelHint {
    int kind;
    uint32_t cid;
    const char* text;
    const char* const* items;
    HostXPanelButtonFunc* button;
    HostXPanelChangeFunc* change;
    void* data;
    int (*popCount)(void* data);
    const char* (*popName)(void* data, int index);
} HostXPanelHint;

// One control of a form; a list ends with a control of id 0.
typedef struct HostXPanelControl {
    uint32_t cid;
    const char* label;
    const char* kind;
    HostXPanelButtonFunc* button;  // buttons only
} HostXPanelControl;

typedef struct HostXPanelFuncs {
    int version;
    HostXPanelID (*create)(int type, const HostXPanelControl* controls);
    void (*destroy)(HostXPanelID panel);
    // Form values: strings are copied by the panel; integers pass as
    // pointers to int. The value read back belongs to the panel.
    void (*formSet)(HostXPanelID panel, uint32_t cid, const void* value);
    const void* (*formGet)(HostXPanelID panel, uint32_t cid);
    // Modal post: 1 accepted, 0 cancelled.
    int (*post)(HostXPanelID panel);
    // The data description and the hints of a form.
    void (*describe)(HostXPanelID panel, const HostXPanelData* data);
    void (*hint)(HostXPanelID panel, const HostXPanelHint* hints);
} HostXPanelFuncs;

// --- Command servers -----------------------------------------------------------

// The host's mesh-edit operation, as far as commands open one. A null state
// means nothing may be done.
typedef struct st_MeshEditOp {
    void* state;
    int layerNum;
    void (*done)(void* state, int error, int selm);
} st_MeshEditOp;

// Local record of a command activation.
typedef struct HostModCommand {
    void* data;
    const char* argument;
    int (*lookup)(void* data, const char* commandName);
    int (*execute)(void* data, int commandCode, int argc, const char* const* argv, int* result);
    st_MeshEditOp* (*editBegin)(void* data, int pointBuf, int polyBuf, int mode);
} HostModCommand;

// --- Interactive tools -------------------------------------------------------

// The host's tool event: positions in host units, the view the user works in
// and the keys held.
typedef struct HostToolEvent {
    double posRaw[3];    // where the mouse points
    double posSnap[3];   // the same, snapped by the host grid
    double deltaRaw[3];  // drag vector since the down
    double deltaSnap[3];
    double axis[3];    // the view's depth axis
    double origin[3];  // the camera ray's origin
    double dir[3];     // the camera ray's direction
    double view[3];    // view vector (the 22nd to 24th doubles)
    int portAxis;      // -1 perspective view, else 0 to 2
    int flags;         // HOST_TOOLF_*
} HostToolEvent;

#define HOST_TOOLF_CONSTRAIN 1
#define HOST_TOOLF_ALTBUTTON 8

// Codes of the tool test callback.
#define HOST_TOOL_TEST_NOTHING 0
#define HOST_TOOL_TEST_UPDATE 1
#define HOST_TOOL_TEST_CLONE 4
// Codes of the tool event callback.
#define HOST_TOOL_EVENT_DROP 0
#define HOST_TOOL_EVENT_RESET 1
#define HOST_TOOL_EVENT_ACTIVATE 2

// Wire drawing of a tool into the views.
typedef struct HostWireDraw {
    void* data;
    void (*moveTo)(void* data, const double pos[3], int lineStyle);
    void (*lineTo)(void* data, const double pos[3], int coordType);
    void (*circle)(void* data, const double pos[3], double radius);
    void (*text)(void* data, const double pos[3], const char* text, int justify);
    double pxScale;  // host units per pixel
    int axis;        // -1 perspective view, else 0 to 2
} HostWireDraw;

typedef void* HostToolInstance;

// The tool's callbacks, in the host's order.
typedef struct LWToolFuncs {
    void (*done)(HostToolInstance);
    void (*draw)(HostToolInstance, HostWireDraw*);
    const char* (*help)(HostToolInstance, HostToolEvent*);
    int (*dirty)(HostToolInstance);
    int (*count)(HostToolInstance, HostToolEvent*);
    int (*handle)(HostToolInstance, HostToolEvent*, int index, double pos[3]);
    int (*start)(HostToolInstance, HostToolEvent*);
    int (*adjust)(HostToolInstance, HostToolEvent*, int index);
    int (*down)(HostToolInstance, HostToolEvent*);
    void (*move)(HostToolInstance, HostToolEvent*);
    void (*up)(HostToolInstance, HostToolEvent*);
    void (*event)(HostToolInstance, int code);
    void* (*panel)(HostToolInstance);
} LWToolFuncs;

// Local record of a tool activation; the host owns it and the callback
// table, the tool fills them.
typedef struct LWMeshEditTool {
    HostToolInstance instance;
    LWToolFuncs* tool;
    int (*test)(HostToolInstance);
    const char* (*build)(HostToolInstance, st_MeshEditOp*);
    void (*end)(HostToolInstance, int keep);
} LWMeshEditTool;

#ifdef __cplusplus
}
#endif
