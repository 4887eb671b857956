// A module for the headless host's own tests: the real start-up and
// shutdown and host services, with a table of test servers that exercise
// messages, requesters, the text form, option paths and mesh edits.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/mesh/LwElements.h"
#include "host/shell/LwPlugin.h"
#include "host/adapters/LwScene.h"
#include "host/shell/LwToolRecord.h"
#include "host/nurbs/NurbCurveType.h"
#include "host/adapters/LwSysIO.h"
#include "servers/table/ServerTable.h"
#include "servers/snap/SnapPanel.h"
#include "servers/snap/UcsCmd.h"
#include "servers/table/Startup.h"
#include "sdk/HostSdk.h"
#include "options/drawing/SnapOpt.h"
#include "data_structures/cell/ValueCells.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "tools/framework/Buttons.h"
#include "tools/framework/CsHnd.h"
#include "tools/framework/EditTool.h"
#include "tools/sketch/cs/CsTool.h"
#include "headless_host/tests/TestModuleTools.h"

namespace {

// The downcast is unchecked: the object SysM() hands out must really be an LwSysIO. The commands
// below report through it, so what a script can test is the text of their messages.
LwSysIO* Sys() {
    return static_cast<LwSysIO*>(SysM());
}

// The second text is given in turn as a real string, null and an empty string, to run each message
// kind with a different form of it. The answer to the OK/Cancel question is sent back out as "1"
// or "0", so the output shows which choice the command received.
void Messages(HostModCommand*) {
    Sys()->MessageInfo("info", "second");
    Sys()->MessageWarning("warning", nullptr);
    Sys()->MessageError("error", "");
    const int r = Sys()->MessageOkCancel("Go on?", nullptr);
    Sys()->MessageInfo("okcancel", r ? "1" : "0");
}

void Requesters(HostModCommand*) {
    // One path goes through all three requesters. Its starting text shows up in the message if a
    // cancelled requester leaves it alone, and a later requester starts from whatever the one
    // before left there.
    Path<char> path("unchanged");
    bool ok = Sys()->OpenFileDialog(path, "Open text", e_FileFilterTxt);
    Sys()->MessageInfo(ok ? "open" : "open cancelled", path.GetString());
    ok = Sys()->SaveFileDialog(path, "Save nurbs", e_FileFilterNurbs);
    Sys()->MessageInfo(ok ? "save" : "save cancelled", path.GetString());
    ok = Sys()->SelectFolderDialog(path, "Folder");
    Sys()->MessageInfo(ok ? "folder" : "folder cancelled", path.GetString());
}

void Name(HostModCommand*) {
    // The result can be null, which is told as "(none)" because the message text is built from a
    // plain C string.
    const char* name = Sys()->GetStringDialog("Layer 1");
    Sys()->MessageInfo("name", name ? name : "(none)");
}

void Paths(HostModCommand*) {
    Path<char> path;
    // Success and failure differ in the message's title only; the path is told in both cases, so a
    // failed query still shows what it left in the path.
    const bool ok = Sys()->PathToOptionsCfg(path, true);
    Sys()->MessageInfo(ok ? "options" : "options failed", path.GetString());
    const std::string n =
        std::to_string(Sys()->HostNumber()) + " build " + std::to_string(LwSysIO::LwBuildVersion());
    Sys()->MessageInfo("host", n.c_str());
    Path<char> dir;
    const bool found = Sys()->PathToCurrentDLLDir(dir);
    Sys()->MessageInfo(found ? "plugins" : "no plugins", dir.GetString());
}

void Edit(HostModCommand* local) {
    // The command does nothing with the edit except tell whether one was opened. Its activation
    // passes e_CommandKeepLocal where the other commands pass 0, so this is the row that runs that
    // flag.
    CommandMeshEdit edit(local, 0);
    Sys()->MessageInfo("edit", edit.Op() ? "open" : "none");
}

// Reads the primary layer through the edit, adds a triangle over new points
// with the first polygon as template, tags it and gives it UVs, moves the
// first point, then reads its own work back. Argument "fail" ends the edit
// with an error.
struct MeshReport {
    std::string text;
    // The scan hands back the pointer it was given as user data, so the cast here must name the
    // same vector type that MeshWork passes to polyScan. Point below has the same tie to
    // pointScan.
    static int Poly(void* data, st_GCorePolygon* pol) {
        auto* ids = static_cast<std::vector<st_GCorePolygon*>*>(data);
        ids->push_back(pol);
        return 0;
    }
    static int Point(void* data, st_GCoreVertex* pnt) {
        static_cast<std::vector<st_GCoreVertex*>*>(data)->push_back(pnt);
        return 0;
    }
};

void MeshWork(HostModCommand* local) {
    CommandMeshEdit edit(local, 0);
    // Without an edit operation there is no state and no function table to call, so the command
    // tells that and stops before touching the mesh.
    st_MeshEditOp* op = edit.Op();
    if (!op) {
        Sys()->MessageInfo("mesh", "no edit");
        return;
    }
    void* st = op->state;
    std::vector<st_GCoreVertex*> pts;
    std::vector<st_GCorePolygon*> pols;
    // Both scans run before anything is added. The two lists therefore hold the elements the edit
    // started with, and the report, the template and the moved point below are taken from those
    // and not from the new triangle.
    op->pointScan(st, MeshReport::Point, &pts, HOST_LAYER_PRIMARY, 0);
    op->polyScan(st, MeshReport::Poly, &pols, HOST_LAYER_PRIMARY, 0);
    // The numbers are, in order, all points, all polygons and the selected polygons of the primary
    // layer, then the polygons of foreground and background together. The scanned sizes follow, so
    // a script can hold the first two counts against what the scans delivered.
    std::string counts = std::to_string(op->pointCount(st, HOST_LAYER_PRIMARY, HOST_COUNT_ALL)) + " " +
                         std::to_string(op->polyCount(st, HOST_LAYER_PRIMARY, HOST_COUNT_ALL)) + " " +
                         std::to_string(op->polyCount(st, HOST_LAYER_PRIMARY, HOST_COUNT_SELECTED)) + " " +
                         std::to_string(op->polyCount(st, HOST_LAYER_FG_BG, HOST_COUNT_ALL)) + " scanned " +
                         std::to_string(pts.size()) + " " + std::to_string(pols.size());
    Sys()->MessageInfo("counts", counts.c_str());
    for (st_GCorePolygon* p : pols) {
        // A polygon whose info can't be read is passed over without a message, so there can be
        // fewer "polygon" messages than scanned polygons.
        HostPolyInfo info{};
        if (!op->polyInfo(st, p, &info))
            continue;
        const char* tag = op->polyTag(st, p, HOST_ID4('T', 'E', 'S', 'T'));
        const std::string t = std::to_string(info.numPnts) + " points, surface " + info.surface +
                              (info.flags & HOST_POLF_SELECTED ? ", selected" : "") + ", tag " +
                              (tag ? tag : "none");
        Sys()->MessageInfo("polygon", t.c_str());
    }
    const double a[3] = {0, 0, 5}, b[3] = {1, 0, 5}, c[3] = {0, 1, 5};
    st_GCoreVertex* tri[3] = {op->addPoint(st, a), op->addPoint(st, b), op->addPoint(st, c)};
    // On an empty layer there is no template and the triangle is made from a null one; the report
    // below then tells whatever surface the host gave it.
    st_GCorePolygon* templ = pols.empty() ? nullptr : pols[0];
    st_GCorePolygon* made = op->addPoly(st, HOST_ID_FACE, templ, nullptr, 3, tri);
    op->polyTagSet(st, made, HOST_ID4('T', 'E', 'S', 'T'), "made");
    // The map chosen here is the one the calls after it write to and read from, none of which
    // names a map itself. It has to be selected before the first value is set.
    op->pointVSelect(st, nullptr, HOST_ID_TXUV, "uv");
    // Both numbers are sums of powers of two and so exact as floats, which lets the read-back
    // below compare with == and no tolerance.
    const float uv[2] = {0.25f, 0.75f};
    op->pntVMap(st, tri[0], 2, uv);
    // The first corner gets its UV as a value of the point, the second as a value of the point on
    // this one polygon, so both ways of storing a UV are used. The read-back asks for the second
    // kind.
    op->pntVPMap(st, tri[1], made, 2, uv);
    if (!pts.empty()) {
        HostPointInfo pi{};
        op->pointInfo(st, pts[0], &pi);
        pi.pos[0] += 1;
        // pntMove takes the full new position and not an offset, so the point's position is read
        // first and changed in place: a point at (2, 0, 0) is moved to (3, 0, 0).
        op->pntMove(st, pts[0], pi.pos);
    }
    // What the edit sees of its own work.
    HostPolyInfo info{};
    float back[2] = {0, 0};
    // The edit is still open here, so these reads show whether the host lets an edit see its own
    // unfinished changes. The last part asks for a face of no points and tells "refused 1" when
    // that gives null.
    const bool read = op->polyInfo(st, made, &info) != 0;
    const char* tag = op->polyTag(st, made, HOST_ID4('T', 'E', 'S', 'T'));
    const bool value = op->pointVPGet(st, tri[1], made, back) != 0 && back[0] == 0.25f;
    const std::string own =
        std::string(read ? "read" : "unread") + " " + (tag ? tag : "untagged") + " " +
        (info.surface ? info.surface : "no surface") + (value ? " uv" : " no uv") + " refused " +
        std::to_string(op->addPoly(st, HOST_ID_FACE, nullptr, nullptr, 0, tri) == nullptr);
    Sys()->MessageInfo("own", own.c_str());
    // A missing argument is replaced by an empty string, since strcmp must not be given null; the
    // edit then ends with 0.
    edit.End(std::strcmp(local->argument ? local->argument : "", "fail") == 0 ? 1 : 0);
}

// Reads the primary layer into an element set, a polygon set (faces,
// surfaces and instances with their UV maps) and its curves, reports what
// it read, and writes everything back as new geometry lifted along z by the
// argument (1 when none): faces with their sources' surfaces and UVs,
// curves and surfaces as tagged polygons, instances as instance polygons.
void ElemSet(HostModCommand* local) {
    CommandMeshEdit edit(local, 0);
    st_MeshEditOp* op = edit.Op();
    if (!op) {
        Sys()->MessageInfo("elemset", "no edit");
        return;
    }
    LwElements set;
    set.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
    Polys polys(set);
    polys.AddFromElem(true, true, true, true, false);
    Points<double> curPnts;
    // The map has one entry for each point of the set, and it goes with the one array curPnts into
    // every curve read, so all curves index the same point array.
    DynamicArray<int> map = meshtest::UnreadPoints(set.PntCount());
    Container<Cur> curs;
    for (int e = 0; e < set.ElemCount(); ++e) {
        // The newer curve type is asked for first and the legacy one second. Elements that are
        // neither give null and are left out here; faces, surfaces and instances were already
        // gathered by the polygon set.
        Cur* c = set.IsNurbsCurve2(e)  ? set.AcquireNCur2(curPnts, e, map)
                 : set.IsNurbsCurve(e) ? set.AcquireNCurlegacy(curPnts, e, map)
                                       : nullptr;
        if (c)
            curs.Add(c, 4);
    }
    const std::string read =
        std::to_string(set.PntCount()) + " points " + std::to_string(set.ElemCount()) + " elements " +
        std::to_string(polys.pols.Count()) + " faces " + std::to_string(polys.surfs.Count()) + " surfaces " +
        std::to_string(curs.Count()) + " curves " + std::to_string(polys.shpInsts.Count()) + " instances " +
        std::to_string(polys.uvMaps.Count()) + " uv maps";
    Sys()->MessageInfo("elemset read", read.c_str());

    // A missing or empty argument lifts by 1. Text that is no number makes atof return 0, so the
    // copy then lies exactly on the original.
    const double lift = local->argument && *local->argument ? std::atof(local->argument) : 1.0;
    // Faces and surfaces share the polygon set's points while the curves have their own array, so
    // both are lifted. The new state and the source index of -1 cut the tie to the points that
    // were read; without them the entries would still refer to the originals.
    for (Points<double>* t : {&polys.pnts, &curPnts})
        for (int k = 0; k < t->Count(); ++k) {
            (*t)[k].pos.z += lift;
            (*t)[k].state = e_PntState_New;
            (*t)[k].srcIndex = -1;
        }
    // The writes have to stand between BuildBegin and BuildEnd. The points were changed before
    // this, so what is written already carries the lift.
    set.BuildBegin(nullptr);
    set.WritePolys(polys.pols, polys.uvMaps, nullptr);
    set.WriteSurfaces(polys.surfs, polys.pnts);
    set.WriteCurs(curs, curPnts, nullptr);
    for (int i = 0; i < polys.shpInsts.Count(); ++i) {
        ShpInst& s = *polys.shpInsts[i];
        // An instance keeps its origin and points in itself and not in the arrays lifted above.
        // Both are moved by the same amount, or its frame and its points would come apart.
        s.cs.O.z += lift;
        for (int k = 0; k < s.points.Count(); ++k)
            s.points[k].z += lift;
        set.WriteShpInst(s);
    }
    set.BuildEnd();
    // The output lists include what was read, so the difference is what this command added: 8
    // points read and 16 in the output are told as "8 points".
    const std::string wrote = std::to_string(set.outPnts.Count() - set.readPnts.Count()) + " points " +
                              std::to_string(set.outPols.Count() - set.readPols.Count()) + " faces";
    Sys()->MessageInfo("elemset wrote", wrote.c_str());
}

// A polygon type "TSTP": faces as a fan over the polygon's points, or, with
// tag "TSTF" "lines", no faces and a wire polyline through them; "TSTF"
// "bad" gives a face naming a point past the mesh, which the host refuses.
struct TestTypeInstance {
    // The mesh info handed to the host points straight into these vectors. They must stay
    // unchanged until the host is done with the mesh, which is why they live in the instance and
    // not in TypeGenMesh; the next call for the same instance overwrites them.
    std::vector<float> pos;
    std::vector<float> normals;
    std::vector<int32_t> faces;
};
// Goes up in TypeAlloc and down in TypeFree. TypeDescribe turns it into text, so a script can see
// a wrong balance without any other access to the module.
int s_typeInstances = 0;

// A polygon without the tag gives null and counts as not having the flag.
bool HasFlag(const HostPolyTypeAccess* acc, st_GCorePolygon* pol, const char* flag) {
    const char* t = acc->polTag(acc->data, pol, HOST_ID4('T', 'S', 'T', 'F'));
    return t && std::strcmp(t, flag) == 0;
}
// Draws an open line through the points in order: n points give n - 1 segments, with none back to
// the first. The tag is not looked at, so the line is drawn for a polygon with faces as well.
void TypeDisplay(HostPolyTypeInstance, st_GCorePolygon* pol, HostWireDraw* draw,
                 const HostPolyTypeAccess* acc) {
    const int n = acc->pntCount(acc->data, pol);
    for (int i = 0; i < n; ++i) {
        // The mesh access gives positions as floats while the wire drawing takes doubles, hence
        // the copy.
        float f[3];
        acc->pntPos(acc->data, acc->pntAt(acc->data, pol, i), f);
        const double d[3] = {f[0], f[1], f[2]};
        if (i == 0)
            draw->moveTo(draw->data, d, 0);
        else
            draw->lineTo(draw->data, d, 0);
    }
}
void TypeGenMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostPolyMeshInfo* mi,
                 const HostPolyTypeAccess* acc) {
    auto* t = static_cast<TestTypeInstance*>(inst);
    const int n = acc->pntCount(acc->data, pol);
    *mi = HostPolyMeshInfo{};
    // The info was cleared just before, so leaving here hands over zero counts and null pointers,
    // which means no faces. Fewer than three points can't form a triangle, and n - 2 would be zero
    // or negative.
    if (n < 3 || HasFlag(acc, pol, "lines"))
        return;
    // Three floats for each point. The normals are handed out as zeros; nothing here computes
    // them.
    t->pos.assign(3 * static_cast<size_t>(n), 0.0f);
    t->normals.assign(3 * static_cast<size_t>(n), 0.0f);
    t->faces.clear();
    for (int i = 0; i < n; ++i)
        acc->pntPos(acc->data, acc->pntAt(acc->data, pol, i), &t->pos[3 * static_cast<size_t>(i)]);
    // All triangles share point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4), which is
    // the n - 2 triangles told to the host below. The two must agree, because the host finds the
    // length of the index list from that count.
    for (int i = 1; i + 1 < n; ++i)
        t->faces.insert(t->faces.end(), {0, i, i + 1});
    // Valid indices run from 0 to n - 1, so n is the first one past the end. At least three points
    // got this far, so there is a last triangle to change.
    if (HasFlag(acc, pol, "bad"))
        t->faces.back() = n;
    mi->pntsPerPoly = 3;
    mi->pntCount = n;
    mi->polyCount = n - 2;
    // These are pointers into the instance's vectors and not copies. They are taken after the last
    // insert, since a vector that grows may move its storage.
    mi->polyPnts = t->faces.data();
    mi->positions = t->pos.data();
    mi->normals = t->normals.data();
}
int TypeTest(HostPolyTypeInstance, st_GCorePolygon*, const HostPolyTypeAccess*) {
    return 1;
}
HostPolyTypeInstance TypeAlloc(const HostPolyTypeAccess*) {
    ++s_typeInstances;
    return new TestTypeInstance;
}
// The host may hand back null; the count then stays as it is, so that it counts real instances
// only.
void TypeFree(HostPolyTypeInstance inst) {
    if (inst)
        --s_typeInstances;
    delete static_cast<TestTypeInstance*>(inst);
}
void* TypeCreate(void*, void*, const char**) {
    // The braces clear the whole record, so callbacks not set below are null. The record belongs
    // to the host until it comes back through TypeDestroy.
    auto* h = new HostPolyTypeHandler{};
    h->type = HOST_ID4('T', 'S', 'T', 'P');
    h->version = 4;
    h->display = TypeDisplay;
    h->genMesh = TypeGenMesh;
    h->testMesh = TypeTest;
    h->alloc = TypeAlloc;
    h->free = TypeFree;
    return h;
}
void TypeDestroy(void* rec) {
    delete static_cast<HostPolyTypeHandler*>(rec);
}
const char* TypeDescribe(void*) {
    // Expects exactly one live instance at the time it is asked; none, or one left over from an
    // earlier allocation, changes the text.
    return s_typeInstances == 1 ? "Test polygon type" : "Test polygon type, instances wrong";
}
int ActType(int v, HostGlobalFunc* g, void* l, void*) {
    // The version is checked before anything is stored or filled, so a refused activation leaves
    // both the module's globals and the host's record untouched.
    if (v != HOST_VERSION_POLYGON_HANDLER)
        return HOST_AFUNC_BADVERSION;
    globalm = g;
    HostInstanceFuncs* f = static_cast<HostPolyTypeLocal*>(l)->inst;
    f->create = TypeCreate;
    f->destroy = TypeDestroy;
    f->describe = TypeDescribe;
    return HOST_AFUNC_OK;
}

int ActMessages(int v, HostGlobalFunc* g, void* l, void*) {
    // The host's arguments go on unchanged, and the function to run comes last. The other command
    // activations follow the same pattern, so a new test command needs its function, such a
    // wrapper, a tag list and a table row.
    return ActivateCommand(v, g, l, 0, Messages);
}
int ActRequesters(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Requesters);
}
int ActName(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Name);
}
int ActPaths(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Paths);
}
int ActEdit(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, e_CommandKeepLocal, Edit);
}
int ActMesh(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, MeshWork);
}
int ActElemSet(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, ElemSet);
}

// The host queries of panels and tools, told as messages; the sketch-colour
// surfaces get their colours.
void Queries(HostModCommand*) {
    const std::string count = std::to_string(get_surfcount(nullptr));
    Sys()->MessageInfo("surfaces", count.c_str());
    Sys()->MessageInfo("surface 0", get_surfname(nullptr, 0));
    const std::string red = std::to_string(*get_surfindex("Red"));
    Sys()->MessageInfo("index of Red", red.c_str());
    // No current surface is a valid answer and comes back as null.
    const char* s = get_active_surface_name();
    Sys()->MessageInfo("current surface", s ? s : "(none)");
    Sys()->MessageInfo("one layer", isPrimaryLyrOnlySelcted() ? "1" : "0");
    setSketchSurfacesColor();
}
int ActQueries(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Queries);
}

// A tool row: the version check and the callbacks it fills. The tool's
// events fill the scene's event over the tool's down viewport; its drawing
// shows the event: the position, the camera direction, the keys and view
// axis at the legacy snap output.
LwViewport s_toolDownVpt;
int ToolDown(HostToolInstance, HostToolEvent* e) {
    // The scene may not exist, so the tool callbacks test for it first; a 0 from here tells the
    // host that the press was not taken.
    return lw_scene.IsNull() ? 0 : lw_scene->EventM()->Down(e, s_toolDownVpt);
}
void ToolMove(HostToolInstance, HostToolEvent* e) {
    if (!lw_scene.IsNull())
        lw_scene->EventM()->Adjust(e);
}
void ToolDraw(HostToolInstance, HostWireDraw* draw) {
    if (lw_scene.IsNull())
        return;
    // A viewport is made anew for each drawing and must be tied to the host's draw access before
    // any of the DRAW calls.
    LwViewport vpt;
    vpt.RefreshDraw(draw, nullptr);
    const LwEvent& ev = *lw_scene->EventM();
    const BRay3<double>& ray = ev.EventRay();
    vpt.DRAW_PNT(ray.o, e_BrushSize(2), e_Col(0));
    // The line runs from the event's position by one full direction vector, so its far end shows
    // the way the ray points.
    vpt.DRAW_LINE(ray.o, ray.o + ray.d, e_Col(2));
    const std::string text = "keys " + std::to_string(ev.keys) + " axis " + std::to_string(ev.axis);
    vpt.DRAW_TEXT(ev.CalcSnapOut_leg(), text.c_str(), e_Col(0));
}
int ToolTest(HostToolInstance) {
    // Asks for an update at each test and keeps no state of its own. ActViewTool uses it too.
    return HOST_TOOL_TEST_UPDATE;
}
// The returned string is an error text, so null means success. Nothing is written to the mesh.
const char* ToolBuild(HostToolInstance, st_MeshEditOp*) {
    return nullptr;
}
void ToolEnd(HostToolInstance, int) {}
int ActTool(int v, HostGlobalFunc* g, void* l, void*) {
    if (v != HOST_VERSION_MESH_EDIT_TOOL)
        return HOST_AFUNC_BADVERSION;
    globalm = g;
    auto* tool = static_cast<LWMeshEditTool*>(l);
    tool->tool->down = ToolDown;
    tool->tool->move = ToolMove;
    tool->tool->draw = ToolDraw;
    tool->test = ToolTest;
    tool->build = ToolBuild;
    tool->end = ToolEnd;
    return HOST_AFUNC_OK;
}

// A tool that tells what its events saw: at the down, each drag step and
// the release a message with the view axis, the keys, the viewport point and
// the pixel position; its drawing is its viewport buttons (a group of "A"
// and "B" at the bottom middle of the window) and a pixel point at the
// picture of the event's position. A down on a button presses it (told as
// a message) instead of going on.
LwViewport s_viewDownVpt;
// Made in ActViewTool and dropped in ViewDone. The down, up and draw callbacks use it without a
// test, so they rely on being called between those two.
SObject<Buttons<double>> s_viewButtons;
void ViewEventMessage(const char* what) {
    // The callers have already tested that the scene exists. Six significant digits keep the text
    // free of rounding noise, so scripts can compare it as it stands.
    const LwEvent& ev = *lw_scene->EventC();
    char text[160];
    std::snprintf(text, sizeof text, "axis %d keys %u vpt %.6g %.6g pix %.6g %.6g", int(ev.axis), ev.keys,
                  ev.EventVpt().x, ev.EventVpt().y, ev.EventPix().x, ev.EventPix().y);
    Sys()->MessageInfo(what, text);
}
int ViewDown(HostToolInstance, HostToolEvent* e) {
    // The scene's event has to take in the press first, because the button test below reads the
    // position from that event and not from the host's record.
    if (lw_scene.IsNull() || !lw_scene->EventM()->Down(e, s_viewDownVpt))
        return 0;
    Buttons<double>& b = *s_viewButtons.GetM();
    // The group at index 0 is the one ActViewTool makes. A hit still returns 1, so the host treats
    // the press as taken, but "event down" is not told; that missing line is how a script sees
    // that the button caught the press.
    if (b.MouseDown(*lw_scene->EventC()) != 0) {
        for (int i = 0; i < b.groups[0]->Count(); ++i)
            if ((*b.groups[0])[i]->pressed)
                Sys()->MessageInfo("button pressed", (*b.groups[0])[i]->Name());
        return 1;
    }
    ViewEventMessage("event down");
    return 1;
}
void ViewMove(HostToolInstance, HostToolEvent* e) {
    // A drag step that Adjust reports as no change gives no message.
    if (!lw_scene.IsNull() && lw_scene->EventM()->Adjust(e))
        ViewEventMessage("event drag");
}
void ViewUp(HostToolInstance, HostToolEvent*) {
    if (lw_scene.IsNull())
        return;
    // The buttons are let go before the message is told, so none stays pressed into the next
    // click.
    s_viewButtons.GetM()->Up();
    ViewEventMessage("event up");
}
void ViewDraw(HostToolInstance, HostWireDraw* draw) {
    if (lw_scene.IsNull())
        return;
    LwViewport vpt;
    vpt.RefreshDraw(draw, nullptr);
    s_viewButtons.GetM()->Draw(vpt);
    const LwEvent& ev = *lw_scene->EventC();
    // A negative phase stands for no event yet, and there is then no position to show. The world
    // position is turned into pixels with this drawing's viewport, so the point follows the view
    // being drawn.
    if (ev.phase >= 0)
        vpt.DRAW_PNT_PIX(vpt.CalcPntWorldToPix(ev.EventRay().o), e_BrushSize(2), e_Col(1));
}
void ViewDone(HostToolInstance) {
    s_viewButtons.ResetObj();
}
int ActViewTool(int v, HostGlobalFunc* g, void* l, void*) {
    if (v != HOST_VERSION_MESH_EDIT_TOOL)
        return HOST_AFUNC_BADVERSION;
    globalm = g;
    // Each activation makes a fresh set, so no pressed state is carried over from an earlier use
    // of the tool.
    s_viewButtons.MoveObj(new Buttons<double>());
    ButGroup<double>& grp = s_viewButtons.GetM()->AllocButGrpD(SSlave<Tag>());
    grp.Add(new But<double>("A", Vec2<int>(0, 0)), 2);
    grp.Add(new But<double>("B", Vec2<int>(1, 0)), 2);
    auto* tool = static_cast<LWMeshEditTool*>(l);
    tool->tool->down = ViewDown;
    tool->tool->move = ViewMove;
    tool->tool->up = ViewUp;
    tool->tool->draw = ViewDraw;
    tool->tool->done = ViewDone;
    tool->test = ToolTest;
    tool->build = ToolBuild;
    tool->end = ToolEnd;
    return HOST_AFUNC_OK;
}

// An adapter tool: at every build it reads the layer into a model once,
// makes its edit tool once, and adds a face from the down position to the
// cursor (a rectangle, or a triangle in mode 1) lifted by "Lift" along y,
// reversed with "Flip". Its panel: "Mode" (a choice), "Lift" (0 to 100,
// only in mode 0), "Angle" (1 to 180 degrees), "Flip" (a check box) and a
// "Reset" button.
constexpr uint32_t kAdMode = 0x8001, kAdLift = 0x8002, kAdAngle = 0x8003, kAdFlip = 0x8004, kAdReset = 0x8011;
// The panel reads these fields through raw pointers, so their types must fit the control data in
// Panel(): int for the choice, the integer and the check box, double for the angle. The angle is
// in radians, and the default is 10 degrees.
struct AdapterValues {
    int mode = 0;
    int lift = 0;
    double angle = 0.17453292519943295;
    int flip = 0;
};
AdapterValues s_adValues;

// Returns the address of the live value, which the static s_adValues keeps valid after the call.
// Null says that a control has no value now: "Lift" in mode 1, and the button at any time.
void* AdapterGet(void*, uint32_t vid) {
    switch (vid) {
        case kAdMode:
            return &s_adValues.mode;
        case kAdLift:
            return s_adValues.mode == 0 ? &s_adValues.lift : nullptr;
        case kAdAngle:
            return &s_adValues.angle;
        case kAdFlip:
            return &s_adValues.flip;
        default:
            return nullptr;
    }
}
int AdapterSet(void*, uint32_t vid, void* value) {
    switch (vid) {
        case kAdMode:
            // The double remainder also brings negative numbers into 0 and 1: -1 % 2 is -1, plus 2
            // is 1, and 1 % 2 is 1. A typed 3 becomes 1 too.
            s_adValues.mode = (*static_cast<int*>(value) % 2 + 2) % 2;
            // The whole panel is refreshed because the mode decides whether "Lift" has a value at
            // all; the other settings touch their own control only.
            return HOST_XSET_REFRESH_ALL;
        case kAdLift: {
            const int v = *static_cast<int*>(value);
            // Out of range numbers are moved to the nearer limit and not refused: -5 is stored as
            // 0 and 250 as 100.
            s_adValues.lift = v < 0 ? 0 : v > 100 ? 100 : v;
            return HOST_XSET_REFRESH_CONTROL;
        }
        case kAdAngle: {
            // The limits are 1 and 180 degrees in radians, so a typed 0 is stored as 1 degree.
            const double v = *static_cast<double*>(value), lo = 0.017453292519943295, hi = 3.141592653589793;
            s_adValues.angle = v < lo ? lo : v > hi ? hi : v;
            return HOST_XSET_REFRESH_CONTROL;
        }
        case kAdFlip:
            s_adValues.flip = *static_cast<int*>(value) != 0;
            return HOST_XSET_REFRESH_CONTROL;
        default:
            return HOST_XSET_REFUSED;
    }
}
// A value taken asks for a rebuild.
int AdapterSetDirty(void* inst, uint32_t vid, void* value);
// Puts all four values back to the defaults given in the struct, so a new value needs its default
// there and nothing here.
void AdapterReset(HostXPanelID, uint32_t) {
    s_adValues = AdapterValues{};
}

class TestAdapterPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override {
        // Controls and data rows belong together by their id, and a row of zeros ends each list.
        // "Reset" has a control but no data row since it holds no value, and "Mode" is a choice on
        // screen but an integer in its data.
        static const HostXPanelControl controls[] = {
            {kAdMode, "Mode", HOST_XCTL_CHOICE, nullptr},   {kAdLift, "Lift", HOST_XCTL_INTEGER, nullptr},
            {kAdAngle, "Angle", HOST_XCTL_ANGLE, nullptr},  {kAdFlip, "Flip", HOST_XCTL_BOOLEAN, nullptr},
            {kAdReset, "Reset", HOST_XCTL_BUTTON, nullptr}, {0, nullptr, nullptr, nullptr}};
        static const HostXPanelData data[] = {{kAdMode, "Mode", HOST_XCTL_INTEGER},
                                              {kAdLift, "Lift", HOST_XCTL_INTEGER},
                                              {kAdAngle, "Angle", HOST_XCTL_ANGLE},
                                              {kAdFlip, "Flip", HOST_XCTL_INTEGER},
                                              {0, nullptr, nullptr}};
        static const char* const modes[] = {"Rect", "Tri", nullptr};
        // One hint gives the choice its entries, one ties the button to AdapterReset, and the last
        // marks the end of the list.
        HostXPanelHint hints[3] = {};
        hints[0].kind = HOST_XHINT_CHOICES;
        hints[0].cid = kAdMode;
        hints[0].items = modes;
        hints[1].kind = HOST_XHINT_BUTTON;
        hints[1].cid = kAdReset;
        hints[1].button = AdapterReset;
        hints[2].kind = HOST_XHINT_END;
        panelFuncs = static_cast<const HostXPanelFuncs*>(global ? global(HOST_SVC_XPANEL, HOST_GLOBAL_ACQUIRE)
                                                                : nullptr);
        // Without the panel service the tool gets no panel, and null is returned before anything
        // is created.
        if (!panelFuncs || !panelFuncs->create || !panelFuncs->describeView)
            return nullptr;
        panel = panelFuncs->create(HOST_XPANEL_VIEW, controls);
        if (!panel)
            return nullptr;
        // The setter given here is AdapterSetDirty and not AdapterSet, because a changed value
        // must also mark the edit tool for a new build.
        panelFuncs->describeView(panel, data, AdapterGet, AdapterSetDirty);
        panelFuncs->viewInst(panel, this);
        panelFuncs->hint(panel, hints);
        return panel;
    }
    const char* UpdateMesh(st_MeshEditOp* op) override {
        // The layer is read at the first build only, as the model is kept afterwards. "adapter
        // read" in the output therefore counts the reads, not the builds.
        if (model.IsNull()) {
            model.MoveObj(new LwNurbs(op, global, HOST_LAYER_PRIMARY, true));
            const std::string n = std::to_string(model.Get()->elems.Count());
            Sys()->MessageInfo("adapter read", n.c_str());
        }
        // The edit tool is made from the model, so this step has to come after the one above.
        if (tool.IsNull()) {
            tool.MoveObj(new EditTool(*model.GetM()));
            tool.GetM()->FocusOptTags();
        }
        // Before the first press there is no drag to build from; this counts as success with
        // nothing added and not as an error.
        if (lw_scene.IsNull() || lw_scene->EventC()->phase < 0)
            return nullptr;
        const LwEvent& ev = *lw_scene->EventC();
        // The two positions are opposite corners, and the height comes from the press alone. A
        // press at (0, 0, 0), the cursor at (2, 0, 3) and a lift of 1 give (0, 1, 0), (2, 1, 0),
        // (2, 1, 3) and, in mode 0, (0, 1, 3).
        const Vec3<double> d = ev.DownRay().o, e = ev.EventRay().o;
        const double y = d.y + s_adValues.lift;
        std::vector<Vec3<double>> corners = {{d.x, y, d.z}, {e.x, y, d.z}, {e.x, y, e.z}};
        if (s_adValues.mode == 0)
            corners.push_back({d.x, y, e.z});
        std::vector<st_GCoreVertex*> pnts;
        for (const Vec3<double>& c : corners) {
            const double xyz[3] = {c.x, c.y, c.z};
            pnts.push_back(op->addPoint(op->state, xyz));
        }
        // The same corners in the opposite order turn the face's front to the other side.
        if (s_adValues.flip)
            std::reverse(pnts.begin(), pnts.end());
        op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, static_cast<int>(pnts.size()), pnts.data());
        // The cast cuts off the fraction, so 0.5 is added first to round to the nearest degree;
        // 9.9999 would otherwise be told as 9.
        const std::string angle =
            std::to_string(static_cast<int>(s_adValues.angle * 57.29577951308232 + 0.5));
        Sys()->MessageInfo("adapter angle", angle.c_str());
        return nullptr;
    }
};
// The one instance, shared by the callbacks in the server table and by AdapterSetDirty. That
// function is declared ahead of the class, which needs its address, and defined here, where the
// instance is known.
TestAdapterPlugin s_adapter;
int AdapterSetDirty(void* inst, uint32_t vid, void* value) {
    const int r = AdapterSet(inst, vid, value);
    // A refused value changes nothing, so it asks for no build. Before the first build there is no
    // edit tool to mark, and that build will read the current values anyway.
    if (r != HOST_XSET_REFUSED && !s_adapter.tool.IsNull())
        s_adapter.tool.GetM()->Dirty();
    return r;
}

// An older-style tool: its record reads the layer into the element set and
// the snap set; a build moves every point read by the drag from the down
// position, and reports an error when the layer has no points or the drag is
// nothing.
LwViewport s_recordDownVpt;
class TestRecord : public LwToolRecord {
public:
    TestRecord() : LwToolRecord(new EditTool, s_recordDownVpt) {}
    const char* BuildTool(st_MeshEditOp*) override {
        // The middle part tells 1 when the snap set works on the record's own elements and not on
        // a copy; the last number comes from the other snap set. The message is sent before any of
        // the error returns, so it also appears for a build that fails.
        const std::string n = std::to_string(elems.PntCount()) + " points, snap set " +
                              std::to_string(snap.Get()->ElementsM() == &elems) + " " +
                              std::to_string(snapSnap.Get()->ElementsM()->ElemCount()) + " elements";
        Sys()->MessageInfo("record build", n.c_str());
        if (elems.PntCount() == 0)
            return "nothing to move";
        if (lw_scene.IsNull())
            return "no scene";
        const LwEvent& ev = *lw_scene->EventC();
        const Vec3<double> d = ev.EventRay().o - ev.DownRay().o;
        // A press without movement gives a zero vector and ends with the same error as no press at
        // all, so no build is begun for a move that would change nothing.
        if (ev.phase < 0 || d.Length() == 0)
            return "no drag";
        elems.BuildBegin(nullptr);
        for (int k = 0; k < elems.PntCount(); ++k)
            elems.MovePnt(k, elems.points[k] + d);
        return nullptr;
    }
};
int ActRecordTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<TestRecord>::Activate(v, g, l, false);
}

// An older-style tool with one handle that a drag moves through the legacy
// snap engine over the snap set: the handle is the snapped position, the
// drawing the engine's label and marker. The work plane is the scene's UCS
// while the UCS mode is fixed, and in a 3D view while it is auto, where a
// down first places the scene's UCS on the face under the cursor.
LwViewport s_snapDownVpt;
class TestSnapRecord : public OneHandleRecord {
public:
    TestSnapRecord() : OneHandleRecord(s_snapDownVpt) {}

private:
    void Place(bool down) override {
        LwScene* scene = lw_scene.GetM();
        // Without a scene or a snap set the handle is left as it was and is not marked as placed.
        if (!scene || snapSnap.IsNull())
            return;
        BUcs* ucs = scene->SceneUcsM();
        const int mode = SnapOptOfTree().Int(SnapOpt::kMode);
        // Mode 1 is the automatic one and 2 the fixed one. A view along a main axis is left out of
        // the automatic case, so it snaps without a UCS plane.
        const bool auto3d = mode == 1 && !IsPAxisView(scene->EventM()->axis);
        // The plane is placed at the press only. Placing it again at each drag step would let it
        // jump to whatever face the cursor crosses, and the handle's grid with it.
        if (down && auto3d && ucs)
            ucs->AllocAutoLw_leg(*scene->EventM(), *scene, SnapOptOfTree().Int(SnapOpt::kAutoCorner));
        const bool onUcs = (mode == 2 || auto3d) && ucs;
        // Has to follow the placing above, since it snaps on the plane found there; a null plane
        // means no UCS is used. The result is left in the event, from where the handle takes it on
        // the next line.
        snapSnap.GetM()->SnapPoint(*scene->EventM(), onUcs ? &ucs->RCSysC() : nullptr);
        m_hnd = scene->EventM()->snapOutLeg;
        m_placed = true;
    }
};
int ActSnapTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<TestSnapRecord>::Activate(v, g, l, false);
}

// A sketch tool with handles of every kind: its pivot (a coordinate-system
// handle) and depth handle, a plain handle 3 along I, a distance value
// handle 3 against I (dragged by value with Shift held at the mouse-down)
// and the origin handle. The first click places it; later clicks grab the
// handle under the cursor. It draws its handles and the depth and distance
// values.
// A handle the pivot carries.
class CarriedHnd : public HndLeg {
public:
    using HndLeg::HndLeg;
    bool CanBeMoveByPivot() const override { return true; }
};

class HndTestTool : public CsTool {
public:
    SObject<CsHnd> pivot;
    SObject<HndLeg> plain;
    SObject<HndLeg> dist;
    SObject<OriginHnd> origin;

    HndTestTool() {
        // The order of the two tags counts: they come right after the base class's own, so
        // FirstMouseClick finds the value at kTagCount and its type at kTagCount + 1. A tag added
        // before them would shift both.
        AddTag("Dist", new DblCell(1.0));
        Tag* type = AddTag("DistType", new ValType);
        HCell* set = static_cast<HCell*>(type->GetM());
        *set->GetTagM(0)->IntM() = 1;  // distance
        *set->GetTagM(1)->IntM() = 1;  // with the adjust key
        *set->GetTagM(2)->IntM() = 1;  // not negative
    }
    // The handles were given this tool or its tags when they were made, so they are dropped here,
    // last made first, while the tool is still whole.
    ~HndTestTool() override {
        origin.ResetObj();
        dist.ResetObj();
        plain.ResetObj();
        pivot.ResetObj();
    }
    // Brings the tool's own handles and the base class's depth handle into one list. A new handle
    // has to be added here as well, or the iteration won't reach it.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int first) const override {
        return IterHndOf(link, id, first,
                         {pivot.Get(), m_depth.Get(), plain.Get(), dist.Get(), origin.Get()});
    }
    // False until the first click has made the pivot.
    bool IsPivotHnd() const override { return pivot.Get() != nullptr; }
    const HndLeg* PivotHnd() const override { return pivot.Get(); }
    void FirstMouseClick(BEvent& event, BScene& scene) override {
        // The base class handles the click first, because the coordinate system asked for below
        // comes from the state it sets. If there is none, the tool returns without handles and
        // with its phase not advanced.
        CsTool::FirstMouseClick(event, scene);
        CSys<double> cs;
        if (!CalcToolRCSys(cs))
            return;
        pivot.MoveObj(new CsHnd(cs.O, 2, this, kCsHnd_Cross | kCsHnd_Pivot));
        // The depth handle must exist before its position can be refreshed.
        AllocDepthHnd();
        DepthHndM()->RefreshPos();
        plain.MoveObj(new CarriedHnd(cs.O + cs.I.Normalized() * 3.0, 0));
        dist.MoveObj(
            new CarriedHnd(cs.O - cs.I.Normalized() * 3.0, *GetTagTM(kTagCount), *GetTagTM(kTagCount + 1)));
        dist.GetM()->number = 3;
        origin.MoveObj(new OriginHnd(*this));
        *GetTagM(kPhase)->IntDirt() = 1;
    }
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override {
        CsTool::Draw(vpt, flags);
        // The values are an extra on top of the base drawing and are left out when the caller
        // doesn't ask for them. Both handles are tested for null since a drawing can come before
        // the first click.
        if (!(flags & f_ToolDraw_HndVal))
            return;
        if (const DepthHnd* d = DepthHndM())
            d->DrawValue(vpt);
        if (const HndLeg* h = dist.Get())
            h->DrawValue(vpt);
    }
};

LwViewport s_hndDownVpt;
class HndRecord : public LwToolRecord {
public:
    HndRecord() : LwToolRecord(new HndTestTool, s_hndDownVpt) {}
};
int ActHndTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<HndRecord>::Activate(v, g, l, true);
}

// The legacy grid of the work plane (mode 2) with steps of 0.1 and 0.5.
void Grid01(HostModCommand*) {
    // Mode and step are set together, so the result doesn't depend on what ran before. They are
    // shared options and stay in force for the tools activated afterwards.
    LegSnapOptions().GRID_MODE = 2;
    LegSnapOptions().GRID_VALUE = 0.1;
}
void Grid05(HostModCommand*) {
    LegSnapOptions().GRID_MODE = 2;
    LegSnapOptions().GRID_VALUE = 0.5;
}
int ActGrid01(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Grid01);
}
int ActGrid05(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Grid05);
}

const HostTagInfo kTool[] = KEMDO_TAGS("Tool", "Test", "Tool");
const HostTagInfo kViewTool[] = KEMDO_TAGS("ViewTool", "Test", "ViewTool");
const HostTagInfo kAdapter[] = KEMDO_TAGS("Adapter", "Test", "Adapter");
const HostTagInfo kRecordTool[] = KEMDO_TAGS("RecordTool", "Test", "RecordTool");
const HostTagInfo kSnapTool[] = KEMDO_TAGS("SnapTool", "Test", "SnapTool");
const HostTagInfo kSnapPanel[] = KEMDO_TAGS("Snap Panel", "Options", "Snap Panel");
const HostTagInfo kUcsAuto[] = KEMDO_TAGS("UCS auto", "UCS", "UCS auto");
const HostTagInfo kUcs3pnt[] = KEMDO_TAGS("UCS 3pnt", "UCS", "UCS 3pnt");
const HostTagInfo kUcsOff[] = KEMDO_TAGS("UCS off", "UCS", "UCS off");
const HostTagInfo kMessages[] = KEMDO_TAGS("Messages", "Test", "Messages");
const HostTagInfo kRequesters[] = KEMDO_TAGS("Requesters", "Test", "Requesters");
const HostTagInfo kName[] = KEMDO_TAGS("Name", "Test", "Name ");
const HostTagInfo kPaths[] = KEMDO_TAGS("Paths", "Test", "Paths");
const HostTagInfo kEdit[] = KEMDO_TAGS_POL("Edit", "Test", "Edit");
const HostTagInfo kMesh[] = KEMDO_TAGS_POL("Mesh", "Test", "Mesh");
const HostTagInfo kType[] = KEMDO_TAGS_TYPE("TestType");
const HostTagInfo kElemSet[] = KEMDO_TAGS("ElemSet", "Test", "ElemSet");
const HostTagInfo kQueries[] = KEMDO_TAGS("Queries", "Test", "Queries");
const HostTagInfo kHndTool[] = KEMDO_TAGS("HndTool", "Test", "HndTool");
const HostTagInfo kGrid01[] = KEMDO_TAGS("Grid01", "Test", "Grid01");
const HostTagInfo kGrid05[] = KEMDO_TAGS("Grid05", "Test", "Grid05");
const HostTagInfo kCurveType[] = KEMDO_TAGS_TYPE("NurbCurveType2");

// A row holds the server's class, its name, its activation function and its tags, and the row of
// nulls ends the table. Scripts activate servers by these names, so renaming one breaks the
// scripts that use it. Functions not defined above come from the included headers.
const HostServerRecord kTable[] = {
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestMessages", ActMessages, kMessages},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestRequesters", ActRequesters, kRequesters},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestName", ActName, kName},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestPaths", ActPaths, kPaths},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestEdit", ActEdit, kEdit},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestTool", ActTool, kTool},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestMesh", ActMesh, kMesh},
    {HOST_CLASS_POLYGON_HANDLER, KEMDO_SERVER_PREFIX "TestType", ActType, kType},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestElemSet", ActElemSet, kElemSet},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestQueries", ActQueries, kQueries},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestAdapter",
     LwPluginCallbacks<TestAdapterPlugin, &s_adapter>::Activate, kAdapter},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestRecordTool", ActRecordTool, kRecordTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestViewTool", ActViewTool, kViewTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestSnapTool", ActSnapTool, kSnapTool},
    // The module's own snap commands, for the snapping scripts.
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "SNAP", Activate_q_SNAP, kSnapPanel},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCS3pnt", Activate_q_UCS3pnt, kUcs3pnt},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCSoff", Activate_q_UCSoff, kUcsOff},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestHndTool", ActHndTool, kHndTool},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestGrid01", ActGrid01, kGrid01},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestGrid05", ActGrid05, kGrid05},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCSauto", Activate_q_UCSauto, kUcsAuto},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestPointTool", ActTestPointTool, kTestPointTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestPointCsTool", ActTestPointCsTool, kTestPointCsTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestPickObjTool", ActPickObjTool, kPickObjTool},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestSnapNurbs", ActSnapNurbs, kSnapNurbs},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestEdgTool", ActEdgTool, kEdgToolTags},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestDragTool", ActTestDragTool, kTestDragToolTags},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestNetTool", ActNetTool, kNetTool},
    // The module's curve type, so that the chains the tool writes draw.
    {HOST_CLASS_POLYGON_HANDLER, KEMDO_SERVER_PREFIX "NurbCurveType2", Activate_q_NurbCurveType2, kCurveType},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestVectorTool", ActTestVectorTool, kTestVectorTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestAngleTool", ActTestAngleTool, kTestAngleTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestSegTool", ActSegTool, kSegToolTags},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestProfileTool", ActTestProfileTool, kTestProfileTool},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestPanelKinds", ActPanelKinds, kPanelKinds},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The host finds the descriptor by its plain symbol name, so it needs C linkage and must stay
// visible even when the module is built with hidden symbols. This declaration gives the definition
// below both.
extern "C" __attribute__((visibility("default"))) HostModuleDescriptor _mod_descrip;

// The single way into the module: the table and nearly everything else here is local to the file
// and reaches the host through this record. Startup and Shutdown are the module's real ones, so
// the tests run them too.
HostModuleDescriptor _mod_descrip = {
    HOST_MODULE_SYNC, HOST_MODULE_VERSION, HOST_MACHINE_MAC, Startup, Shutdown, kTable,
};
