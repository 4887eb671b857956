#pragma once
// What the plug-in and the modeller host exchange: the module descriptor and
// its server rows, the activation signature, the global-service function and
// the records of the host services the plug-in calls. Plain C records, so
// that the plug-in module and any host program agree on one layout.
//
// Written for this project from what the plug-in needs of its host; records
// grow as more of the host is used.

#include <stddef.h>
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
// Panel types: a view shows an active tool's values through the get and set
// callbacks of its data description for as long as the tool is active; a
// form holds its own values and is posted modally.
#define HOST_XPANEL_VIEW 1
#define HOST_XPANEL_FORM 2

// Control kinds.
#define HOST_XCTL_STRING "string"
#define HOST_XCTL_INTEGER "integer"
#define HOST_XCTL_BUTTON "vButton"
#define HOST_XCTL_POPUP "iPopChoice"
#define HOST_XCTL_CHOICE "iChoice"
#define HOST_XCTL_INFO "sInfo"
#define HOST_XCTL_FILENAME "sFileName"
// An angle: a double in radians, shown in degrees.
#define HOST_XCTL_ANGLE "angle"
// Three angles (about X, Y and Z), in radians.
#define HOST_XCTL_ANGLE3 "angle3"
// A check box: an int, 0 or 1.
#define HOST_XCTL_BOOLEAN "iBoolean"
// A distance: a double in host units; and three of them (a position).
#define HOST_XCTL_DISTANCE "distance"
#define HOST_XCTL_DISTANCE3 "distance3"
// A colour: three doubles, red, green and blue from 0 to 1.
#define HOST_XCTL_COLOR "color"
// A plain number: a double. A percentage: a double, the fraction (1 is 100 %).
#define HOST_XCTL_FLOAT "float"
#define HOST_XCTL_PERCENT "percent"
// A thumbnail: a canvas without a value, drawn and clicked through the
// callbacks of its HOST_XHINT_THUMBDRAW and HOST_XHINT_THUMBZOOM hints.
#define HOST_XCTL_THUMBNAIL "dThumbnail"

typedef struct HostXPanel* HostXPanelID;

typedef void HostXPanelButtonFunc(HostXPanelID panel, uint32_t cid);

// Change callback of a form: the control, its value id and the event.
typedef void HostXPanelChangeFunc(HostXPanelID panel, uint32_t cid, uint32_t vid, int event);
// Value events of the change callback: a value being tracked, a value set.
#define HOST_XEVENT_TRACK 1
#define HOST_XEVENT_VALUE 2

// One value of a form's data description; a list ends with id 0. Kinds:
// "string", "integer", "angle", "sInfo".
typedef struct HostXPanelData {
    uint32_t vid;
    const char* label;
    const char* kind;
} HostXPanelData;

// Values of a view panel, asked of the instance the panel was given. get
// returns a pointer to the value (int for integer, choice and check-box
// controls, double for angles, distances, floats and percentages, three
// doubles for positions and colours, a text for strings) that stays valid until
// the next call, or null when the control does not apply now (the host
// shows it disabled). set takes a pointer of the same kind and returns 0
// when it did not take the value, else what the host refreshes: 1 the
// control, 2 the whole panel.
typedef void* HostXPanelGetFunc(void* inst, uint32_t vid);
typedef int HostXPanelSetFunc(void* inst, uint32_t vid, void* value);
#define HOST_XSET_REFUSED 0
#define HOST_XSET_REFRESH_CONTROL 1
#define HOST_XSET_REFRESH_ALL 2

// What a form's draw control may draw with, handed to its draw callback.
typedef struct HostXPanelDrawFuncs {
    void* data;
    void (*drawRGBBox)(void* data, int r, int g, int b, int x, int y, int w, int h);
    void (*drawLine)(void* data, int r, int g, int b, int x0, int y0, int x1, int y1);
    void (*drawText)(void* data, int r, int g, int b, int x, int y, const char* text);
} HostXPanelDrawFuncs;

// Draw and click callbacks of a draw control: the canvas size in pixels, or
// the click position.
typedef void HostXPanelDrawFunc(HostXPanelID panel, uint32_t cid, const HostXPanelDrawFuncs* draw, int w,
                                int h);
typedef void HostXPanelZoomFunc(HostXPanelID panel, uint32_t cid, int x, int y, int* region, int clickCount);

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
// cid, button: a view panel's button notifies its callback when pressed.
#define HOST_XHINT_BUTNOTIFY 7
// cid, data: data attached to a control, read back with controlData.
#define HOST_XHINT_CTLDATA 0x3D021481
// cid, draw: the draw callback of a thumbnail, called whenever it is shown.
#define HOST_XHINT_THUMBDRAW 8
// cid, zoom: the click callback of a thumbnail.
#define HOST_XHINT_THUMBZOOM 9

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
    HostXPanelDrawFunc* draw;  // HOST_XHINT_THUMBDRAW
    HostXPanelZoomFunc* zoom;  // HOST_XHINT_THUMBZOOM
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
    // The data description and the hints of a form. Hints of a view panel
    // are the same records (button callbacks get the panel and the control).
    void (*describe)(HostXPanelID panel, const HostXPanelData* data);
    void (*hint)(HostXPanelID panel, const HostXPanelHint* hints);
    // A view panel's data description with its value callbacks, and the
    // instance they are given.
    void (*describeView)(HostXPanelID panel, const HostXPanelData* data, HostXPanelGetFunc* get,
                         HostXPanelSetFunc* set);
    void (*viewInst)(HostXPanelID panel, void* inst);
    // The data a HOST_XHINT_CTLDATA hint attached to a control, or null.
    void* (*controlData)(HostXPanelID panel, uint32_t cid);
} HostXPanelFuncs;

// --- Four-character IDs ----------------------------------------------------------

// Polygon types, tags and vertex-map types: four ASCII characters, the first
// in the most significant byte.
#define HOST_ID4(a, b, c, d)                                                                                 \
    ((((uint32_t)(uint8_t)(a)) << 24) | (((uint32_t)(uint8_t)(b)) << 16) | (((uint32_t)(uint8_t)(c)) << 8) | \
     ((uint32_t)(uint8_t)(d)))

// clang-format off
// Polygon types.
#define HOST_ID_FACE HOST_ID4('F', 'A', 'C', 'E')
#define HOST_ID_CURV HOST_ID4('C', 'U', 'R', 'V')
#define HOST_ID_PTCH HOST_ID4('P', 'T', 'C', 'H')
#define HOST_ID_CUR2 HOST_ID4('C', 'U', 'R', '2')
#define HOST_ID_QSUR HOST_ID4('Q', 'S', 'U', 'R')
#define HOST_ID_SHP3 HOST_ID4('S', 'H', 'P', '3')
#define HOST_ID_QCUR HOST_ID4('Q', 'C', 'U', 'R')
#define HOST_ID_QDIM HOST_ID4('Q', 'D', 'I', 'M')
// Polygon tags.
#define HOST_ID_NURB HOST_ID4('N', 'U', 'R', 'B')
#define HOST_ID_NKNT HOST_ID4('N', 'K', 'N', 'T')
#define HOST_ID_NWGT HOST_ID4('N', 'W', 'G', 'T')
#define HOST_ID_CHCK HOST_ID4('C', 'H', 'C', 'K')
#define HOST_ID_COLR HOST_ID4('C', 'O', 'L', 'R')
#define HOST_ID_SDIR HOST_ID4('S', 'D', 'I', 'R')
#define HOST_ID_PART HOST_ID4('P', 'A', 'R', 'T')
#define HOST_ID_SLIB HOST_ID4('S', 'L', 'I', 'B')
#define HOST_ID_SCOR HOST_ID4('S', 'C', 'O', 'R')
#define HOST_ID_SCOT HOST_ID4('S', 'C', 'O', 'T')
#define HOST_ID_SURF HOST_ID4('S', 'U', 'R', 'F')
// Dimension polygons: an area or volume dimension, its unit system.
#define HOST_ID_QARE HOST_ID4('Q', 'A', 'R', 'E')
#define HOST_ID_QVOL HOST_ID4('Q', 'V', 'O', 'L')
#define HOST_ID_UNIT HOST_ID4('U', 'N', 'I', 'T')
// Continuation families: the upper 16 bits; chunk k is the family | k.
#define HOST_ID_QN HOST_ID4('Q', 'N', 0, 0)
#define HOST_ID_QK HOST_ID4('Q', 'K', 0, 0)
#define HOST_ID_QW HOST_ID4('Q', 'W', 0, 0)
// Vertex-map types.
#define HOST_ID_TXUV HOST_ID4('T', 'X', 'U', 'V')
#define HOST_ID_WGHT HOST_ID4('W', 'G', 'H', 'T')
#define HOST_ID_MORF HOST_ID4('M', 'O', 'R', 'F')
#define HOST_ID_PICK HOST_ID4('P', 'I', 'C', 'K')
#define HOST_ID_RGB HOST_ID4('R', 'G', 'B', ' ')
// clang-format on

// --- Mesh handles and records ---------------------------------------------------

// Opaque host handles of a point, a polygon and a vertex map: compared by
// value, never read. Valid until the mesh edit that gave them ends.
typedef struct st_GCoreVertex st_GCoreVertex;
typedef struct st_GCorePolygon st_GCorePolygon;
typedef struct HostVMap* HostVMapID;

// Layer selectors of counts and scans.
#define HOST_LAYER_PRIMARY 0  // the current layer
#define HOST_LAYER_FG 1       // every foreground layer
#define HOST_LAYER_BG 2       // every background layer
#define HOST_LAYER_FG_BG 3    // foreground and background layers
#define HOST_LAYER_ALL 4      // every layer of the object

// Count modes: everything, the selected or the unselected items.
#define HOST_COUNT_ALL 0
#define HOST_COUNT_SELECTED 1
#define HOST_COUNT_UNSELECTED 2

// Flags of point and polygon information.
#define HOST_PNTF_SELECTED 1
#define HOST_POLF_SELECTED 1

// Longest vertex-map value, in floats.
#define HOST_VMAP_MAX_DIM 4

// Fast scans call these once per handle with the scan's data; a non-zero
// result stops the scan and is returned by it.
typedef int LWFastPointScanFunc(void* data, st_GCoreVertex* pnt);
typedef int LWFastPolyScanFunc(void* data, st_GCorePolygon* pol);

typedef struct HostPointInfo {
    st_GCoreVertex* pnt;
    double pos[3];
    int layer;  // 1-based
    int flags;  // HOST_PNTF_*
} HostPointInfo;

// The point list and the surface text belong to the host and stay valid
// until the edit ends; one surface name is always one text (compare by
// address).
typedef struct HostPolyInfo {
    st_GCorePolygon* pol;
    uint32_t type;  // HOST_ID_FACE, HOST_ID_CUR2, ...
    int numPnts;
    st_GCoreVertex* const* points;
    const char* surface;
    int layer;  // 1-based
    int flags;  // HOST_POLF_*
} HostPolyInfo;

// --- Command servers -----------------------------------------------------------

// The host's mesh-edit operation. A null state means nothing may be done.
// Every function takes the state first. Points and polygons added by the
// edit can be read, tagged and moved through it at once; the host applies
// the changes at done with error 0 and drops them on any other error.
typedef struct st_MeshEditOp {
    void* state;
    int layerNum;
    void (*done)(void* state, int error, int selm);

    // Counts of a layer selector (HOST_LAYER_*) in a count mode (HOST_COUNT_*).
    int (*pointCount)(void* state, int layers, int mode);
    int (*polyCount)(void* state, int layers, int mode);
    // Scans of a layer selector, all items or the selected ones only.
    int (*pointScan)(void* state, LWFastPointScanFunc* func, void* data, int layers, int selectedOnly);
    int (*polyScan)(void* state, LWFastPolyScanFunc* func, void* data, int layers, int selectedOnly);
    // 1 and the record filled, or 0 when the host knows no such item.
    int (*pointInfo)(void* state, st_GCoreVertex* pnt, HostPointInfo* info);
    int (*polyInfo)(void* state, st_GCorePolygon* pol, HostPolyInfo* info);
    int (*polySelected)(void* state, st_GCorePolygon* pol);

    // Additions; null when refused. A new polygon's surface is the one
    // given, else the template polygon's (when there is one), else the
    // current surface; the template also lends its tags, except "NURB",
    // "NKNT", "NWGT", "CHCK" and their continuation chunks.
    st_GCoreVertex* (*addPoint)(void* state, const double pos[3]);
    st_GCorePolygon* (*addPoly)(void* state, uint32_t type, st_GCorePolygon* templ, const char* surface,
                                int numPnts, st_GCoreVertex* const* points);
    st_GCorePolygon* (*addCurve)(void* state, const char* surface, int numPnts, st_GCoreVertex* const* points,
                                 int flags);
    // Changes; 0 when done, non-zero when refused (unknown handle, no state).
    int (*pntMove)(void* state, st_GCoreVertex* pnt, const double pos[3]);
    int (*remPoint)(void* state, st_GCoreVertex* pnt);
    int (*remPoly)(void* state, st_GCorePolygon* pol);
    int (*polySelect)(void* state, st_GCorePolygon* pol, int selected);
    // A polygon's tag text by ID, null when it has none; a null text removes it.
    const char* (*polyTag)(void* state, st_GCorePolygon* pol, uint32_t tag);
    int (*polyTagSet)(void* state, st_GCorePolygon* pol, uint32_t tag, const char* text);
    int (*polySurf)(void* state, st_GCorePolygon* pol, const char* surface);

    // Vertex maps: select by handle, or (null handle) by type and name. The
    // handle comes back, null when no such map exists yet: values set on the
    // selection then make the map with the dimension given.
    HostVMapID (*pointVSelect)(void* state, HostVMapID map, uint32_t type, const char* name);
    // 1 and the map's dimension of floats in values when the point has a
    // value in the selected map, else 0. The per-polygon form reads only a
    // value set for that polygon.
    int (*pointVGet)(void* state, st_GCoreVertex* pnt, float* values);
    int (*pointVPGet)(void* state, st_GCoreVertex* pnt, st_GCorePolygon* pol, float* values);
    // Set a point's value, or its value on one polygon; dim 1 to
    // HOST_VMAP_MAX_DIM. A null values removes the value.
    int (*pntVMap)(void* state, st_GCoreVertex* pnt, int dim, const float* values);
    int (*pntVPMap)(void* state, st_GCoreVertex* pnt, st_GCorePolygon* pol, int dim, const float* values);
    // A point selected or not; 0 when done. Null on hosts without it.
    int (*pntSelect)(void* state, st_GCoreVertex* pnt, int selected);
} st_MeshEditOp;

// Local record of a command activation.
typedef struct HostModCommand {
    void* data;
    const char* argument;
    int (*lookup)(void* data, const char* commandName);
    int (*execute)(void* data, int commandCode, int argc, const char* const* argv, int* result);
    st_MeshEditOp* (*editBegin)(void* data, int pointBuf, int polyBuf, int mode);
    // Runs a host command given as text ("NEW" a new object, "SAVE\"<path>\""
    // the current object saved); 0 when it was done.
    int (*evaluate)(void* data, const char* command);
} HostModCommand;

// --- Interactive tools -------------------------------------------------------

// A view whose window the stand-in host knows (an extension of this SDK: a
// host that knows none leaves the window pointers of the tool event and the
// wire drawing null, and the plug-in then works without pixels).
typedef struct HostViewWindow {
    double box[4];     // the pixel box: min x, min y, max x, max y; rows grow downwards
    double center[3];  // the world point at the middle of the box
    double right[3];   // one pixel to the right, in host units
    double down[3];    // one pixel down, in host units
    double eye[3];     // the camera of a perspective view
    int axis;          // 0 Right, 1 Top, 2 Front, 3 Left, 4 Bottom, 5 Back, 6 perspective
} HostViewWindow;

// The host's tool event: positions in host units, the view the user works in
// and the keys held.
// Counted in doubles from 1: raw position 1-3, snapped 4-6, drag deltas
// 7-12, axis vector 13-15, horizontal pixel vector 16-18, vertical 19-21,
// view vector 22-24.
typedef struct HostToolEvent {
    double posRaw[3];    // where the mouse points
    double posSnap[3];   // the same, snapped by the host grid
    double deltaRaw[3];  // drag vector since the down
    double deltaSnap[3];
    double axis[3];    // the view's depth axis through the cursor
    double pixelH[3];  // one pixel to the right, in host units
    double pixelV[3];  // one pixel down, in host units
    double view[3];    // view vector
    int portAxis;      // -1 perspective view, else 0 to 2
    int flags;         // HOST_TOOLF_*
    // The drag amount the host measures along the drag (byte 200).
    double dragAmount;
    // The stand-in's extension: the view's window and the cursor's pixel
    // position in it; null (and zeros) when the host knows no window.
    const HostViewWindow* window;
    double pixel[2];
} HostToolEvent;

static_assert(offsetof(HostToolEvent, dragAmount) == 200, "the drag amount is read at byte 200");

#define HOST_TOOLF_CONSTRAIN 1
#define HOST_TOOLF_ALTBUTTON 8

// Codes of the tool test callback.
#define HOST_TOOL_TEST_NOTHING 0
#define HOST_TOOL_TEST_UPDATE 1
// Accept: the host ends the edit with what the build made.
#define HOST_TOOL_TEST_ACCEPT 2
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
    // mode: how the host draws it (the plug-in passes 101).
    void (*circle)(void* data, const double pos[3], double radius, int mode);
    void (*text)(void* data, const double pos[3], const char* text, int justify);
    double pxScale;  // host units per pixel
    int axis;        // -1 perspective view, else 0 to 2
    // The stand-in's extension: the view's window and drawing in its pixels
    // (dash 0: a solid line); all null when the host knows no window.
    const HostViewWindow* window;
    void (*linePix)(void* data, const double a[2], const double b[2], int color, int dash, int gap);
    void (*pntPix)(void* data, const double pos[2], int brush, int color);
    void (*textPix)(void* data, const double pos[2], const char* text, int anchor, int color);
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

// --- Custom polygon types --------------------------------------------------------

// What a polygon-type callback may read of a polygon. Positions are floats.
typedef struct HostPolyTypeAccess {
    void* data;
    int (*pntCount)(void* data, st_GCorePolygon* pol);
    // Null for an index outside 0 .. count - 1.
    st_GCoreVertex* (*pntAt)(void* data, st_GCorePolygon* pol, int index);
    void (*pntPos)(void* data, st_GCoreVertex* pnt, float pos[3]);
    // Null when the polygon has no such tag.
    const char* (*polTag)(void* data, st_GCorePolygon* pol, uint32_t tag);
    // The object's vertex map of a type and name; null when it has none.
    void* (*vmapLookup)(void* data, uint32_t type, const char* name);
    // The point's values in that map (as many as the map's dimension, at
    // most 4) into values; 0 when the point has none.
    int (*pntVMap)(void* data, void* vmap, st_GCoreVertex* pnt, float values[4]);
} HostPolyTypeAccess;

// Faces a polygon type gives the host: every array belongs to the type and
// stays valid until its next callback. All zero when it gives none.
typedef struct HostPolyMeshInfo {
    int pntsPerPoly;            // 3 or 4
    int pntCount;               // mesh points
    int polyCount;              // mesh faces
    int weightsPerPnt;          // 4 with weights, else 0
    const int32_t* polyPnts;    // pntsPerPoly indices per face
    const float* positions;     // 3 per mesh point
    const float* normals;       // 3 per mesh point
    const int32_t* weightPnts;  // weightsPerPnt polygon point indices per mesh point
    const float* weights;       // weightsPerPnt per mesh point
} HostPolyMeshInfo;

typedef void* HostPolyTypeInstance;

// The handler record (88 bytes, read by position): type ID, version, then
// function slot k at byte 8k.
typedef struct HostPolyTypeHandler {
    uint32_t type;
    uint32_t version;
    void (*display)(HostPolyTypeInstance, st_GCorePolygon*, HostWireDraw*, const HostPolyTypeAccess*);
    void (*genMesh)(HostPolyTypeInstance, st_GCorePolygon*, HostPolyMeshInfo*, const HostPolyTypeAccess*);
    // Non-zero when the polygon's faces or drawing may have changed.
    int (*testMesh)(HostPolyTypeInstance, st_GCorePolygon*, const HostPolyTypeAccess*);
    void* unused[4];
    HostPolyTypeInstance (*alloc)(const HostPolyTypeAccess*);
    void (*free)(HostPolyTypeInstance);
    int (*update)(HostPolyTypeInstance, int, int, const HostPolyTypeAccess*);
} HostPolyTypeHandler;

// How a server's instance is made, kept and described; an activation
// fills it. create returns the handler record.
typedef struct HostInstanceFuncs {
    void* priv;
    void* (*create)(void* priv, void* context, const char** error);
    void (*destroy)(void* inst);
    int (*copy)(void* to, void* from);
    int (*load)(void* inst, const void* loadState);
    int (*save)(void* inst, const void* saveState);
    const char* (*describe)(void* inst);
} HostInstanceFuncs;

// Local record of a polygon-type activation: the host owns both records.
typedef struct HostPolyTypeLocal {
    HostInstanceFuncs* inst;
} HostPolyTypeLocal;

// --- "LWM: State Query 3" --------------------------------------------------------

// Vertex-map kinds of the current-map query.
#define HOST_VMAP_KIND_TEXTURE 1

typedef struct HostStateQuery {
    // Current object name; null when there is none.
    const char* (*object)(void);
    // Layers of a selector (HOST_LAYER_*) as blank-separated 1-based numbers.
    const char* (*layerList)(int layers);
    // Current surface name; null when none.
    const char* (*surface)(void);
    // Name of the current vertex map of a kind; null when none.
    const char* (*vmap)(int kind);
    // The number of layers of the current object.
    int (*layerCount)(void);
} HostStateQuery;

// --- "Scene Objects 6" -----------------------------------------------------------

typedef struct HostSceneObjects {
    // Vertex maps of the current object of a type (0: of every type).
    int (*numVMaps)(uint32_t type);
    const char* (*vmapName)(uint32_t type, int index);
    // Dimension (floats per value) and type of the map at index.
    int (*vmapDim)(uint32_t type, int index);
    uint32_t (*vmapType)(uint32_t type, int index);
} HostSceneObjects;

// --- "Surface Functions 3" ------------------------------------------------------

typedef struct HostSurface* HostSurfaceID;

// Channel of a surface's base colour: three doubles, red, green, blue, 0 to 1.
#define HOST_SURF_BASE_COLOR "BaseColor"

typedef struct HostSurfaceFuncs {
    // Surfaces of every object, in the host's order; null after the last.
    HostSurfaceID (*first)(void);
    HostSurfaceID (*next)(HostSurfaceID surf);
    // The surfaces of an object as a null-ended list owned by the host
    // (valid until the next call); null for no such object.
    HostSurfaceID* (*byObject)(const char* objName);
    // The surfaces of that name, of one object (null: of any), null-ended.
    HostSurfaceID* (*byName)(const char* name, const char* objName);
    const char* (*name)(HostSurfaceID surf);
    // The value array of a channel, the host's own: writing it changes the
    // surface. Null when the surface has no such channel.
    double* (*getFlt)(HostSurfaceID surf, const char* channel);
} HostSurfaceFuncs;

// --- "LWPanelServices": classic panels --------------------------------------------

typedef struct HostClassicPanel* HostPanelID;
typedef struct HostClassicControl* HostControlID;

// Control kinds of a classic panel.
#define HOST_CTL_CHOICE "ChoiceControl"
#define HOST_CTL_BOOL_BUTTON "BoolButtonControl"
#define HOST_CTL_POPUP "PopupControl"
#define HOST_CTL_CANVAS "CanvasControl"
#define HOST_CTL_FLOAT "FloatControl"
#define HOST_CTL_MINI_SLIDER "MiniSliderControl"
#define HOST_CTL_ANGLE "AngleControl"
#define HOST_CTL_BUTTON "ButtonControl"

// Open flags: 64 and 128 together open a panel that does not block.
#define HOST_PANF_NOBLOCK 192
// Draw modes of a control.
#define HOST_CTL_DRAW_NORMAL 1
#define HOST_CTL_DRAW_GHOST 2
// Panel tag of the user-close callback.
#define HOST_PAN_USERCLOSE 10

// What a control is made of: its kind, label (null or empty: none), width
// in pixels (0: the host's), items (choices and popups; a null-ended list),
// range (mini sliders; angles 0 to 360 degrees) and whether a choice runs
// across (0) or down (1).
typedef struct HostControlDesc {
    const char* kind;
    const char* label;
    int width;
    const char* const* items;
    int min, max;
    int vertical;
} HostControlDesc;

// Called when the user changes a control (not when the plug-in sets one).
typedef void HostControlEventFunc(HostControlID ctl, void* data);
// Called when the user closes a panel.
typedef void HostPanelCloseFunc(HostPanelID panel, void* data);

typedef struct HostPanelFuncs {
    // A panel with a title (null: untitled); null when refused.
    HostPanelID (*create)(const char* title);
    void (*destroy)(HostPanelID panel);
    // 1 when shown; flags 0 open it without blocking.
    int (*open)(HostPanelID panel, int flags);
    void (*close)(HostPanelID panel);
    // A new control below the last one (the host's column); null when refused.
    HostControlID (*addControl)(HostPanelID panel, const HostControlDesc* desc);
    // Placement in pixels from the panel's top left corner.
    void (*move)(HostControlID ctl, int x, int y);
    int (*ctlX)(HostControlID ctl);
    int (*ctlY)(HostControlID ctl);
    // Values: choices, popups, buttons and sliders an int; floats a double;
    // angles a double in radians.
    void (*setInt)(HostControlID ctl, int value);
    int (*getInt)(HostControlID ctl);
    void (*setFlt)(HostControlID ctl, double value);
    double (*getFlt)(HostControlID ctl);
    // HOST_CTL_DRAW_NORMAL or HOST_CTL_DRAW_GHOST.
    void (*draw)(HostControlID ctl, int mode);
    void (*setEvent)(HostControlID ctl, HostControlEventFunc* func, void* data);
    // The callback of panel tag tag (HOST_PAN_USERCLOSE).
    void (*setUserClose)(HostPanelID panel, int tag, HostPanelCloseFunc* func, void* data);
} HostPanelFuncs;

// "LWXPanel View": a form's controls show their values again.
#define HOST_SVC_XPANEL_VIEW "LWXPanel View"
typedef struct HostXPanelViewFuncs {
    void (*viewRefresh)(HostXPanelID panel);
} HostXPanelViewFuncs;

// --- "Key State": the keys held, a service of this host interface ------------

#define HOST_SVC_KEY_STATE "Key State"
#define HOST_KEY_SHIFT 0
#define HOST_KEY_CONTROL 1
#define HOST_KEY_OPTION 2

typedef struct HostKeyState {
    // 1 while the key is held down, else 0 (unknown keys too).
    int (*isDown)(int key);
} HostKeyState;

// --- "Processor Threads": how many threads may run at once ---------------------

#define HOST_SVC_THREADS "Processor Threads"

typedef struct HostThreadInfo {
    // The processor threads the host lets a plug-in use now; 0 when unknown.
    int (*count)(void);
} HostThreadInfo;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(void*) != 8 || offsetof(HostToolEvent, pixelH) == 15 * 8,
              "pixel vectors at doubles 16-21");
static_assert(sizeof(void*) != 8 || offsetof(HostToolEvent, view) == 21 * 8, "view vector at doubles 22-24");
static_assert(sizeof(void*) != 8 || sizeof(HostPolyTypeHandler) == 88, "handler record is 88 bytes");
static_assert(sizeof(void*) != 8 || offsetof(HostPolyTypeHandler, display) == 8, "slot 1 at byte 8");
static_assert(sizeof(void*) != 8 || offsetof(HostPolyTypeHandler, genMesh) == 16, "slot 2 at byte 16");
static_assert(sizeof(void*) != 8 || offsetof(HostPolyTypeHandler, testMesh) == 24, "slot 3 at byte 24");
static_assert(sizeof(void*) != 8 || offsetof(HostPolyTypeHandler, alloc) == 64, "slot 8 at byte 64");
static_assert(sizeof(void*) != 8 || offsetof(HostPolyTypeHandler, free) == 72, "slot 9 at byte 72");
static_assert(sizeof(void*) != 8 || offsetof(HostPolyTypeHandler, update) == 80, "slot 10 at byte 80");
#endif
