// The mesh store: layers, items by id and by index, interned texts, and the
// edit's copy applied or dropped at its end.

#include "headless_host/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace headless {

namespace {

// Tags the writers always write afresh: a template does not lend them.
bool IsNurbsStorageTag(uint32_t tag) {
    // The upper 16 bits select a family and the lower 16 are ignored, so one comparison covers
    // every tag of that family.
    const uint32_t family = tag & 0xFFFF0000u;
    return tag == HOST_ID_NURB || tag == HOST_ID_NKNT || tag == HOST_ID_NWGT || tag == HOST_ID_CHCK ||
           family == HOST_ID_QN || family == HOST_ID_QK || family == HOST_ID_QW;
}

// The open edit; one host per process.
HostMesh::EditState* s_openEdit = nullptr;

}  // namespace

HostMesh::HostMesh() {
    // Registers the default surface at once, so polygons added before any other surface is chosen
    // have one to use.
    m_data.currentSurface = UseSurface(kDefaultSurface);
}

HostMesh::~HostMesh() {
    // Drops an open edit and clears s_openEdit, which would otherwise point at freed state.
    EndEdit(false);
}

// Makes the layer the only foreground layer and takes it out of the background. From foreground
// {1} and background {2, 3}, SetLayer(2) leads to foreground {2} and background {3}.
bool HostMesh::SetLayer(int layer) {
    if (layer < 1 || layer > kMaxLayer)
        return false;
    m_current = layer;
    m_fg = {layer};
    m_bg.erase(layer);
    return true;
}

// Checks both sets completely before changing a member, so a refused call leaves the layers as
// they were. The sets must not overlap, and the lowest foreground layer becomes the current one:
// {2, 5} gives 2.
bool HostMesh::SetLayers(const std::set<int>& fg, const std::set<int>& bg) {
    if (fg.empty())
        return false;
    for (int l : fg)
        if (l < 1 || l > kMaxLayer || bg.count(l))
            return false;
    for (int l : bg)
        if (l < 1 || l > kMaxLayer)
            return false;
    m_fg = fg;
    m_bg = bg;
    m_current = *fg.begin();
    return true;
}

bool HostMesh::InSelector(int layer, int selector) const {
    switch (selector) {
        case HOST_LAYER_PRIMARY:
            return layer == m_current;
        case HOST_LAYER_FG:
            return m_fg.count(layer) != 0;
        case HOST_LAYER_BG:
            return m_bg.count(layer) != 0;
        case HOST_LAYER_FG_BG:
            return m_fg.count(layer) != 0 || m_bg.count(layer) != 0;
        case HOST_LAYER_ALL:
            return true;
        default:
            return false;
    }
}

std::string HostMesh::LayerList(int selector) const {
    std::set<int> layers;
    // InSelector accepts every number for this selector, so the loop below would list all layers
    // up to kMaxLayer. Here just the layers that hold items or are foreground or background are
    // gathered.
    if (selector == HOST_LAYER_ALL) {
        for (const auto& p : View().points)
            layers.insert(p.second.layer);
        for (const auto& p : View().polys)
            layers.insert(p.second.layer);
        layers.insert(m_fg.begin(), m_fg.end());
        layers.insert(m_bg.begin(), m_bg.end());
    } else {
        for (int l = 1; l <= kMaxLayer; ++l)
            if (InSelector(l, selector))
                layers.insert(l);
    }
    std::string r;
    for (int l : layers) {
        if (!r.empty())
            r += ' ';
        r += std::to_string(l);
    }
    return r;
}

const MeshPoint* HostMesh::FindPoint(ItemId id) const {
    const auto it = View().points.find(id);
    return it == View().points.end() ? nullptr : &it->second;
}

const MeshPolygon* HostMesh::FindPoly(ItemId id) const {
    const auto it = View().polys.find(id);
    // A removed polygon stays in the map until EndEdit erases it, so lookups have to hide it.
    // EditPoly does the same.
    return it == View().polys.end() || it->second.removed ? nullptr : &it->second;
}

MeshPoint* HostMesh::EditPoint(ItemId id) {
    const auto it = Target().points.find(id);
    return it == Target().points.end() ? nullptr : &it->second;
}

MeshPolygon* HostMesh::EditPoly(ItemId id) {
    const auto it = Target().polys.find(id);
    return it == Target().polys.end() || it->second.removed ? nullptr : &it->second;
}

const char* HostMesh::Intern(const std::string& text) {
    // Inserting a text that is already there returns the existing element, so equal texts share
    // one pointer. Surface handles and map names rely on that pointer staying valid.
    return m_texts.insert(text).first->c_str();
}

const char* HostMesh::UseSurface(const std::string& name) {
    // emplace leaves an existing entry alone, so using a surface again does not reset its colour.
    Target().surfaces.emplace(name, MeshSurface{});
    return Intern(name);
}

// Gives the highest layer number in use, not how many layers are filled: items on layers 1 and 7
// give 7. The last element of each ordered container is its highest layer.
int HostMesh::LayerCount() const {
    const MeshData& d = View();
    int n = m_current;
    for (const auto& p : d.points)
        n = std::max(n, p.second.layer);
    for (const auto& p : d.polys)
        n = std::max(n, p.second.layer);
    if (!d.layerNames.empty())
        n = std::max(n, d.layerNames.rbegin()->first);
    if (!m_fg.empty())
        n = std::max(n, *m_fg.rbegin());
    if (!m_bg.empty())
        n = std::max(n, *m_bg.rbegin());
    return n;
}

bool HostMesh::NewObject() {
    if (m_edit)
        return false;
    // The old data is kept, not destroyed, and m_texts is not cleared, so names interned for the
    // old object remain valid.
    m_setAside.push_back(std::move(m_data));
    m_data = MeshData{};
    m_data.currentSurface = UseSurface(kDefaultSurface);
    m_snapshot.reset();
    m_current = 1;
    m_fg = {1};
    m_bg.clear();
    m_currentUv = nullptr;
    m_object = nullptr;
    Changed();
    return true;
}

void HostMesh::Changed() {
    // Just marks the index lists stale; the next PointIds or PolyIds call rebuilds them. Needed
    // after a change that removes items or switches the data they are read from.
    m_idsValid = false;
}

const std::vector<ItemId>& HostMesh::PointIds() const {
    // One flag covers both lists, so they are always filled together. Removed polygons are left
    // out, but points marked removeAtDone are still listed until the edit ends.
    if (!m_idsValid) {
        m_pointIds.clear();
        m_polyIds.clear();
        for (const auto& p : View().points)
            m_pointIds.push_back(p.first);
        for (const auto& p : View().polys)
            if (!p.second.removed)
                m_polyIds.push_back(p.first);
        m_idsValid = true;
    }
    return m_pointIds;
}

const std::vector<ItemId>& HostMesh::PolyIds() const {
    // Called for its side effect: it rebuilds m_polyIds too when the lists are stale.
    PointIds();
    return m_polyIds;
}

ItemId HostMesh::AddPoint(const double pos[3], int layer) {
    // One infinite or NaN coordinate refuses the whole point; the id 0 stands for failure here and
    // in AddPoly.
    if (!pos || !std::isfinite(pos[0]) || !std::isfinite(pos[1]) || !std::isfinite(pos[2]))
        return 0;
    const ItemId id = NewId();
    MeshPoint& p = Target().points[id];
    for (int k = 0; k < 3; ++k)
        p.pos[k] = pos[k];
    p.layer = layer;
    // The newest id goes last: the index lists stay valid.
    if (m_idsValid)
        m_pointIds.push_back(id);
    return id;
}

ItemId HostMesh::AddPoly(uint32_t type, const MeshPolygon* templ, const char* surface,
                         const std::vector<st_GCoreVertex*>& points, int layer) {
    if (points.empty() || points.size() > static_cast<size_t>(kMaxPolyPoints))
        return 0;
    // Every corner must exist before anything is stored, so a polygon never starts out with a
    // dangling point and a refused call adds nothing.
    for (st_GCoreVertex* v : points)
        if (!FindPoint(IdOf(v)))
            return 0;
    MeshPolygon poly;
    poly.type = type;
    poly.points = points;
    poly.layer = layer;
    // The surface comes from the first source that has one: the name given, the template, the
    // current surface, then the default.
    if (surface)
        poly.surface = UseSurface(surface);
    else if (templ && templ->surface)
        poly.surface = templ->surface;
    else
        poly.surface = Target().currentSurface ? Target().currentSurface : UseSurface(kDefaultSurface);
    if (templ)
        for (const auto& t : templ->tags)
            if (!IsNurbsStorageTag(t.first))
                poly.tags.insert(t);
    const ItemId id = NewId();
    Target().polys.emplace(id, std::move(poly));
    if (m_idsValid)
        m_polyIds.push_back(id);
    return id;
}

VertexMap* HostMesh::FindMap(uint32_t type, const std::string& name) {
    // Type and name together identify a map, so two maps of different types may share a name.
    for (VertexMap& m : Target().vmaps)
        if (m.type == type && name == m.name)
            return &m;
    return nullptr;
}

VertexMap* HostMesh::FindMap(ItemId id) {
    for (VertexMap& m : Target().vmaps)
        if (m.id == id)
            return &m;
    return nullptr;
}

VertexMap& HostMesh::MakeMap(uint32_t type, const std::string& name, int dim) {
    VertexMap m;
    m.id = NewId();
    m.type = type;
    m.name = Intern(name);
    m.dim = dim;
    Target().vmaps.push_back(std::move(m));
    return Target().vmaps.back();
}

HostMesh::EditState* HostMesh::BeginEdit() {
    if (m_edit)
        return nullptr;
    // The edit works on a full copy, so m_data stays untouched and dropping the edit needs no
    // rollback.
    m_work = m_data;
    m_edit = std::make_unique<EditState>();
    m_edit->mesh = this;
    m_edit->serial = ++m_serial;
    s_openEdit = m_edit.get();
    Changed();
    return m_edit.get();
}

HostMesh::EditState* HostMesh::Check(void* state) {
    // The pointer is compared, not read, so a state whose edit has ended can be passed in. With no
    // edit open the result is null.
    return state && state == s_openEdit ? s_openEdit : nullptr;
}

// Ends the edit, storing the working copy or dropping it; does nothing when none is open. The
// clean-up order matters: polygons go first so that their corners no longer count as used, then
// points, then map values that refer to either.
void HostMesh::EndEdit(bool apply) {
    if (!m_edit)
        return;
    if (apply) {
        MeshData& w = m_work;
        for (auto it = w.polys.begin(); it != w.polys.end();)
            it = it->second.removed ? w.polys.erase(it) : std::next(it);
        // A removed point goes only when nothing left uses it.
        std::set<ItemId> used;
        for (const auto& p : w.polys)
            for (st_GCoreVertex* v : p.second.points)
                used.insert(IdOf(v));
        for (auto it = w.points.begin(); it != w.points.end();) {
            // If point 3 is marked and a remaining polygon still uses it, the point stays and its
            // mark is cleared below, so a later edit does not remove it by surprise.
            if (it->second.removeAtDone && !used.count(it->first)) {
                it = w.points.erase(it);
                continue;
            }
            it->second.removeAtDone = false;
            ++it;
        }
        for (VertexMap& m : w.vmaps) {
            for (auto it = m.pointValues.begin(); it != m.pointValues.end();)
                it = w.points.count(it->first) ? std::next(it) : m.pointValues.erase(it);
            // A value per point and polygon needs both of them, so losing either one erases it.
            for (auto it = m.polyValues.begin(); it != m.polyValues.end();)
                it = w.points.count(it->first.first) && w.polys.count(it->first.second)
                         ? std::next(it)
                         : m.polyValues.erase(it);
        }
        // The data from before the edit becomes the single undo step, replacing any earlier one.
        // It must be moved out before m_data is overwritten.
        m_undo = std::make_unique<MeshData>(std::move(m_data));
        m_data = std::move(w);
    }
    m_work = MeshData{};
    // Compared before the reset below, while m_edit still holds the address.
    if (s_openEdit == m_edit.get())
        s_openEdit = nullptr;
    m_edit.reset();
    Changed();
}

std::string NumText(double v) {
    char buf[40];
    // Minus zero compares equal to 0, so it is replaced by plain 0.0. Nine significant digits turn
    // 1.0 / 3 into "0.333333333".
    std::snprintf(buf, sizeof buf, "%.9g", v == 0 ? 0.0 : v);  // no "-0"
    return buf;
}

std::string IdText(uint32_t id) {
    std::string bytes;
    // Highest byte first: 0x41424344 reads "ABCD", and 0x41420001 becomes "AB\x00\x01" after
    // escaping.
    for (int k = 3; k >= 0; --k)
        bytes += static_cast<char>((id >> (8 * k)) & 0xFF);
    return EscapedText(bytes);
}

std::string EscapedText(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : text) {
        // Quotes and backslashes are escaped so that the text can stand inside quotes and still be
        // told apart from an escape. Bytes from 0x7F up are escaped too, so the result is plain
        // ASCII: the UTF-8 bytes C3 A9 become "\xC3\xA9".
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            r += "\\x";
            r += kHex[c >> 4];
            r += kHex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

void HostMesh::ClearPointSelection() {
    for (auto& p : Target().points)
        p.second.selected = false;
    Changed();
}

void HostMesh::ClearPolySelection() {
    for (auto& p : Target().polys)
        p.second.selected = false;
    Changed();
}

// Goes back one applied edit. The stored data is used up, so a second call fails until another
// edit is applied. An open edit refuses it, since its working copy was taken from the data that
// would be replaced.
bool HostMesh::Undo() {
    if (!m_undo || m_edit)
        return false;
    m_data = std::move(*m_undo);
    m_undo.reset();
    Changed();
    return true;
}

void HostMesh::SaveSnapshot() {
    // Copies the stored data, so changes in a still open edit are not part of the snapshot.
    m_snapshot = std::make_unique<MeshData>(m_data);
}

bool HostMesh::RestoreSnapshot() {
    if (!m_snapshot || m_edit)
        return false;
    // Copied, not moved, so the same snapshot can be restored again.
    m_data = *m_snapshot;
    Changed();
    return true;
}

}  // namespace headless
