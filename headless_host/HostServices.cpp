// Surfaces, classic panels, the form view refresh, held keys and the printed
// wire drawing of tools.

#include "headless_host/HostServices.h"

#include <string>
#include <thread>
#include <vector>

#include "headless_host/HostText.h"

namespace headless {

namespace {

// Borrowed pointers, set together by BindHostServices because the callbacks in the records carry
// no host argument. Null means detached, so whatever is bound has to outlive its binding.
HostMesh* s_mesh = nullptr;
std::ostream* s_out = nullptr;
const unsigned* s_keys = nullptr;
// The list the last byObject or byName call handed out.
std::vector<HostSurfaceID> s_list;

// A surface's handle is its interned name: one text per name.
HostSurfaceID SurfId(const std::string& name) {
    // Equal names give the same handle, so handles can be compared as pointers. s_mesh is not
    // tested here: callers must have found a mesh first.
    return reinterpret_cast<HostSurfaceID>(const_cast<char*>(s_mesh->Intern(name)));
}
const char* SurfName(HostSurfaceID s) {
    return reinterpret_cast<const char*>(s);
}
const std::map<std::string, MeshSurface>* Surfaces() {
    // Null means that no mesh is bound, which is different from a mesh whose map is empty.
    return s_mesh ? &s_mesh->View().surfaces : nullptr;
}

HostSurfaceID SurfFirst() {
    const auto* all = Surfaces();
    return all && !all->empty() ? SurfId(all->begin()->first) : nullptr;
}

// Continues from the name, not from a stored iterator, so surfaces may be added during a walk.
// With "A", "B" and "D" in the map, the call after "B" gives "D"; if "C" was added meanwhile, it
// gives "C".
HostSurfaceID SurfNext(HostSurfaceID s) {
    const auto* all = Surfaces();
    if (!all || !s)
        return nullptr;
    auto it = all->upper_bound(SurfName(s));
    return it == all->end() ? nullptr : SurfId(it->first);
}

// The mesh is one object: its name (or, unnamed, any name) lists them all.
bool IsObject(const char* obj) {
    const char* own = s_mesh ? s_mesh->ObjectName() : nullptr;
    return obj && (!own || std::string(obj) == own);
}

// The array ends with a null handle and lives in s_list, so the next byObject or byName call
// overwrites it. A null result means no mesh or another object's name.
HostSurfaceID* SurfByObject(const char* obj) {
    const auto* all = Surfaces();
    if (!all || !IsObject(obj))
        return nullptr;
    s_list.clear();
    for (const auto& s : *all)
        s_list.push_back(SurfId(s.first));
    s_list.push_back(nullptr);
    return s_list.data();
}

// A null obj skips the object check. An unknown surface name gives a list holding just the
// terminator, not a null pointer.
HostSurfaceID* SurfByName(const char* name, const char* obj) {
    const auto* all = Surfaces();
    if (!all || !name || (obj && !IsObject(obj)))
        return nullptr;
    s_list.clear();
    if (all->count(name))
        s_list.push_back(SurfId(name));
    s_list.push_back(nullptr);
    return s_list.data();
}

const char* SurfNameOf(HostSurfaceID s) {
    return s ? SurfName(s) : nullptr;
}

// The colour of the surface as the mesh keeps it: writes change the mesh.
double* SurfGetFlt(HostSurfaceID s, const char* channel) {
    if (!s_mesh || !s || !channel || std::string(channel) != HOST_SURF_BASE_COLOR)
        return nullptr;
    // find is used because operator[] would create a surface for an unknown name. The result
    // points into the map's own storage, so it must not be kept once the mesh data is replaced.
    auto& all = s_mesh->Target().surfaces;
    auto it = all.find(SurfName(s));
    return it == all.end() ? nullptr : it->second.rgb;
}

void ViewRefresh(HostXPanelID) {
    if (s_out)
        *s_out << "form refresh\n";
}

// Negative means the machine's own count is reported; 0 and above is a forced count.
int s_threads = -1;

int ThreadCount() {
    return s_threads >= 0 ? s_threads : int(std::thread::hardware_concurrency());
}

int KeyDown(int key) {
    // The range test has to precede the shift, which is undefined for a negative count or one as
    // wide as the mask. With a mask of 5 (binary 101), keys 0 and 2 are down.
    return s_keys && key >= 0 && key < 32 && ((*s_keys >> key) & 1u) != 0;
}

std::string Pos(const double p[3]) {
    return p ? NumText(p[0]) + " " + NumText(p[1]) + " " + NumText(p[2]) : "(null)";
}
// In all the Wire functions data is the stream that FillPrintingWireDraw stored in the record, so
// the cast must name that same type.
void WireMoveTo(void* data, const double pos[3], int style) {
    *static_cast<std::ostream*>(data) << "draw moveTo " << Pos(pos) << " style " << style << "\n";
}
void WireLineTo(void* data, const double pos[3], int coord) {
    *static_cast<std::ostream*>(data) << "draw lineTo " << Pos(pos) << " coord " << coord << "\n";
}
void WireCircle(void* data, const double pos[3], double radius, int mode) {
    *static_cast<std::ostream*>(data)
        << "draw circle " << Pos(pos) << " radius " << NumText(radius) << " mode " << mode << "\n";
}
void WireText(void* data, const double pos[3], const char* text, int justify) {
    *static_cast<std::ostream*>(data)
        << "draw text " << Pos(pos) << " " << Show(text) << " justify " << justify << "\n";
}
std::string Pix(const double p[2]) {
    std::string t = NumText(p[0]);
    t += " ";
    t += NumText(p[1]);
    return t;
}
void WireLinePix(void* data, const double a[2], const double b[2], int color, int dash, int gap) {
    std::ostream& out = *static_cast<std::ostream*>(data);
    out << "draw linePix " << Pix(a) << " " << Pix(b) << " color " << color;
    // A dash of 0 drops the gap as well, so a solid line ends after its colour.
    if (dash != 0)
        out << " dash " << dash << " gap " << gap;
    out << "\n";
}
void WirePntPix(void* data, const double p[2], int brush, int color) {
    *static_cast<std::ostream*>(data)
        << "draw pntPix " << Pix(p) << " brush " << brush << " color " << color << "\n";
}
void WireTextPix(void* data, const double p[2], const char* text, int anchor, int color) {
    *static_cast<std::ostream*>(data) << "draw textPix " << Pix(p) << " " << Show(text) << " anchor "
                                      << anchor << " color " << color << "\n";
}

}  // namespace

void BindHostServices(HostMesh* mesh, std::ostream* out, const unsigned* keys) {
    s_mesh = mesh;
    s_out = out;
    s_keys = keys;
    // The listed handles point at texts interned by the mesh bound before, so they must not
    // outlive the change.
    s_list.clear();
    BindClassicPanels(out);
    if (!out)
        ResetClassicPanels();
}

const HostSurfaceFuncs* SurfaceFuncs() {
    // A static record keeps its address for the whole run, so callers may hold on to the pointer.
    // The initialisers must follow the member order of the record.
    static const HostSurfaceFuncs funcs = {SurfFirst,  SurfNext,   SurfByObject,
                                           SurfByName, SurfNameOf, SurfGetFlt};
    return &funcs;
}

const HostXPanelViewFuncs* XPanelViewFuncs() {
    static const HostXPanelViewFuncs funcs = {ViewRefresh};
    return &funcs;
}

const HostKeyState* KeyStateFuncs() {
    static const HostKeyState funcs = {KeyDown};
    return &funcs;
}

const HostThreadInfo* ThreadInfoFuncs() {
    static const HostThreadInfo funcs = {ThreadCount};
    return &funcs;
}

void ForceHostThreads(int count) {
    // Any negative count becomes -1, while 0 stays a forced value.
    s_threads = count < 0 ? -1 : count;
}

void FillPrintingWireDraw(HostWireDraw& draw, std::ostream& out, double pxScale, int axis,
                          const HostViewWindow* window) {
    // Resetting first keeps a reused record from carrying over the window and pixel functions of
    // an earlier call. The stream is stored by address and must outlive the record.
    draw = HostWireDraw{};
    draw.data = &out;
    draw.moveTo = WireMoveTo;
    draw.lineTo = WireLineTo;
    draw.circle = WireCircle;
    draw.text = WireText;
    draw.pxScale = pxScale;
    draw.axis = axis;
    if (!window)
        return;
    // The window is stored by pointer, not copied, so it must live as long as the drawing is used.
    draw.window = window;
    draw.linePix = WireLinePix;
    draw.pntPix = WirePntPix;
    draw.textPix = WireTextPix;
}

}  // namespace headless
