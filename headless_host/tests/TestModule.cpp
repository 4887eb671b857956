// A module for the headless host's own tests: the real start-up and
// shutdown and host services, with a table of test servers that exercise
// messages, requesters, the text form, option paths and mesh edits.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/mesh/Polys.h"
#include "host/Activation.h"
#include "host/HostGlobals.h"
#include "host/LwHostQuery.h"
#include "host/LwElements.h"
#include "host/LwScene.h"
#include "host/LwSysIO.h"
#include "host/ServerTable.h"
#include "host/Startup.h"
#include "host/sdk/HostSdk.h"

namespace {

LwSysIO* Sys() {
    return static_cast<LwSysIO*>(SysM());
}

void Messages(HostModCommand*) {
    Sys()->MessageInfo("info", "second");
    Sys()->MessageWarning("warning", nullptr);
    Sys()->MessageError("error", "");
    const int r = Sys()->MessageOkCancel("Go on?", nullptr);
    Sys()->MessageInfo("okcancel", r ? "1" : "0");
}

void Requesters(HostModCommand*) {
    Path<char> path("unchanged");
    bool ok = Sys()->OpenFileDialog(path, "Open text", e_FileFilterTxt);
    Sys()->MessageInfo(ok ? "open" : "open cancelled", path.GetString());
    ok = Sys()->SaveFileDialog(path, "Save nurbs", e_FileFilterNurbs);
    Sys()->MessageInfo(ok ? "save" : "save cancelled", path.GetString());
    ok = Sys()->SelectFolderDialog(path, "Folder");
    Sys()->MessageInfo(ok ? "folder" : "folder cancelled", path.GetString());
}

void Name(HostModCommand*) {
    const char* name = Sys()->GetStringDialog("Layer 1");
    Sys()->MessageInfo("name", name ? name : "(none)");
}

void Paths(HostModCommand*) {
    Path<char> path;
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
    CommandMeshEdit edit(local, 0);
    Sys()->MessageInfo("edit", edit.Op() ? "open" : "none");
}

// Reads the primary layer through the edit, adds a triangle over new points
// with the first polygon as template, tags it and gives it UVs, moves the
// first point, then reads its own work back. Argument "fail" ends the edit
// with an error.
struct MeshReport {
    std::string text;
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
    st_MeshEditOp* op = edit.Op();
    if (!op) {
        Sys()->MessageInfo("mesh", "no edit");
        return;
    }
    void* st = op->state;
    std::vector<st_GCoreVertex*> pts;
    std::vector<st_GCorePolygon*> pols;
    op->pointScan(st, MeshReport::Point, &pts, HOST_LAYER_PRIMARY, 0);
    op->polyScan(st, MeshReport::Poly, &pols, HOST_LAYER_PRIMARY, 0);
    std::string counts = std::to_string(op->pointCount(st, HOST_LAYER_PRIMARY, HOST_COUNT_ALL)) + " " +
                         std::to_string(op->polyCount(st, HOST_LAYER_PRIMARY, HOST_COUNT_ALL)) + " " +
                         std::to_string(op->polyCount(st, HOST_LAYER_PRIMARY, HOST_COUNT_SELECTED)) + " " +
                         std::to_string(op->polyCount(st, HOST_LAYER_FG_BG, HOST_COUNT_ALL)) + " scanned " +
                         std::to_string(pts.size()) + " " + std::to_string(pols.size());
    Sys()->MessageInfo("counts", counts.c_str());
    for (st_GCorePolygon* p : pols) {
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
    st_GCorePolygon* templ = pols.empty() ? nullptr : pols[0];
    st_GCorePolygon* made = op->addPoly(st, HOST_ID_FACE, templ, nullptr, 3, tri);
    op->polyTagSet(st, made, HOST_ID4('T', 'E', 'S', 'T'), "made");
    op->pointVSelect(st, nullptr, HOST_ID_TXUV, "uv");
    const float uv[2] = {0.25f, 0.75f};
    op->pntVMap(st, tri[0], 2, uv);
    op->pntVPMap(st, tri[1], made, 2, uv);
    if (!pts.empty()) {
        HostPointInfo pi{};
        op->pointInfo(st, pts[0], &pi);
        pi.pos[0] += 1;
        op->pntMove(st, pts[0], pi.pos);
    }
    // What the edit sees of its own work.
    HostPolyInfo info{};
    float back[2] = {0, 0};
    const bool read = op->polyInfo(st, made, &info) != 0;
    const char* tag = op->polyTag(st, made, HOST_ID4('T', 'E', 'S', 'T'));
    const bool value = op->pointVPGet(st, tri[1], made, back) != 0 && back[0] == 0.25f;
    const std::string own =
        std::string(read ? "read" : "unread") + " " + (tag ? tag : "untagged") + " " +
        (info.surface ? info.surface : "no surface") + (value ? " uv" : " no uv") + " refused " +
        std::to_string(op->addPoly(st, HOST_ID_FACE, nullptr, nullptr, 0, tri) == nullptr);
    Sys()->MessageInfo("own", own.c_str());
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
    DynamicArray<int> map;
    map.ReAlloc(set.PntCount());
    for (int i = 0; i < map.Count(); ++i)
        map[i] = -1;
    Container<Cur> curs;
    for (int e = 0; e < set.ElemCount(); ++e) {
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

    const double lift = local->argument && *local->argument ? std::atof(local->argument) : 1.0;
    for (Points<double>* t : {&polys.pnts, &curPnts})
        for (int k = 0; k < t->Count(); ++k) {
            (*t)[k].pos.z += lift;
            (*t)[k].state = e_PntState_New;
            (*t)[k].srcIndex = -1;
        }
    set.BuildBegin(nullptr);
    set.WritePolys(polys.pols, polys.uvMaps, nullptr);
    set.WriteSurfaces(polys.surfs, polys.pnts);
    set.WriteCurs(curs, curPnts, nullptr);
    for (int i = 0; i < polys.shpInsts.Count(); ++i) {
        ShpInst& s = *polys.shpInsts[i];
        s.cs.O.z += lift;
        for (int k = 0; k < s.points.Count(); ++k)
            s.points[k].z += lift;
        set.WriteShpInst(s);
    }
    set.BuildEnd();
    const std::string wrote = std::to_string(set.outPnts.Count() - set.readPnts.Count()) + " points " +
                              std::to_string(set.outPols.Count() - set.readPols.Count()) + " faces";
    Sys()->MessageInfo("elemset wrote", wrote.c_str());
}

// A polygon type "TSTP": faces as a fan over the polygon's points, or, with
// tag "TSTF" "lines", no faces and a wire polyline through them; "TSTF"
// "bad" gives a face naming a point past the mesh, which the host refuses.
struct TestTypeInstance {
    std::vector<float> pos;
    std::vector<float> normals;
    std::vector<int32_t> faces;
};
int s_typeInstances = 0;

bool HasFlag(const HostPolyTypeAccess* acc, st_GCorePolygon* pol, const char* flag) {
    const char* t = acc->polTag(acc->data, pol, HOST_ID4('T', 'S', 'T', 'F'));
    return t && std::strcmp(t, flag) == 0;
}
void TypeDisplay(HostPolyTypeInstance, st_GCorePolygon* pol, HostWireDraw* draw,
                 const HostPolyTypeAccess* acc) {
    const int n = acc->pntCount(acc->data, pol);
    for (int i = 0; i < n; ++i) {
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
    if (n < 3 || HasFlag(acc, pol, "lines"))
        return;
    t->pos.assign(3 * static_cast<size_t>(n), 0.0f);
    t->normals.assign(3 * static_cast<size_t>(n), 0.0f);
    t->faces.clear();
    for (int i = 0; i < n; ++i)
        acc->pntPos(acc->data, acc->pntAt(acc->data, pol, i), &t->pos[3 * static_cast<size_t>(i)]);
    for (int i = 1; i + 1 < n; ++i)
        t->faces.insert(t->faces.end(), {0, i, i + 1});
    if (HasFlag(acc, pol, "bad"))
        t->faces.back() = n;
    mi->pntsPerPoly = 3;
    mi->pntCount = n;
    mi->polyCount = n - 2;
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
void TypeFree(HostPolyTypeInstance inst) {
    if (inst)
        --s_typeInstances;
    delete static_cast<TestTypeInstance*>(inst);
}
void* TypeCreate(void*, void*, const char**) {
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
    return s_typeInstances == 1 ? "Test polygon type" : "Test polygon type, instances wrong";
}
int ActType(int v, HostGlobalFunc* g, void* l, void*) {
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
    return lw_scene.IsNull() ? 0 : lw_scene->EventM()->Down(e, s_toolDownVpt);
}
void ToolMove(HostToolInstance, HostToolEvent* e) {
    if (!lw_scene.IsNull())
        lw_scene->EventM()->Adjust(e);
}
void ToolDraw(HostToolInstance, HostWireDraw* draw) {
    if (lw_scene.IsNull())
        return;
    LwViewport vpt;
    vpt.RefreshDraw(draw, nullptr);
    const LwEvent& ev = *lw_scene->EventM();
    const BRay3<double>& ray = ev.EventRay();
    vpt.DRAW_PNT(ray.o, e_BrushSize(2), e_Col(0));
    vpt.DRAW_LINE(ray.o, ray.o + ray.d, e_Col(2));
    const std::string text = "keys " + std::to_string(ev.keys) + " axis " + std::to_string(ev.axis);
    vpt.DRAW_TEXT(ev.CalcSnapOut_leg(), text.c_str(), e_Col(0));
}
int ToolTest(HostToolInstance) {
    return HOST_TOOL_TEST_UPDATE;
}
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

const HostTagInfo kTool[] = KEMDO_TAGS("Tool", "Test", "Tool");
const HostTagInfo kMessages[] = KEMDO_TAGS("Messages", "Test", "Messages");
const HostTagInfo kRequesters[] = KEMDO_TAGS("Requesters", "Test", "Requesters");
const HostTagInfo kName[] = KEMDO_TAGS("Name", "Test", "Name ");
const HostTagInfo kPaths[] = KEMDO_TAGS("Paths", "Test", "Paths");
const HostTagInfo kEdit[] = KEMDO_TAGS_POL("Edit", "Test", "Edit");
const HostTagInfo kMesh[] = KEMDO_TAGS_POL("Mesh", "Test", "Mesh");
const HostTagInfo kType[] = KEMDO_TAGS_TYPE("TestType");
const HostTagInfo kElemSet[] = KEMDO_TAGS("ElemSet", "Test", "ElemSet");
const HostTagInfo kQueries[] = KEMDO_TAGS("Queries", "Test", "Queries");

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
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HostModuleDescriptor _mod_descrip;

HostModuleDescriptor _mod_descrip = {
    HOST_MODULE_SYNC, HOST_MODULE_VERSION, HOST_MACHINE_MAC, Startup, Shutdown, kTable,
};
