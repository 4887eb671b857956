#include "options/PresetPopup.h"

#include <cstring>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/Gate.h"
#include "foundation/system/SysIO.h"
#include "options/GlobalOpt.h"
#include "options/OptSet.h"

namespace {

// A file name of a single component: no separator, no "..", no control
// character, within the name limit (with the extension when asked).
bool IsPlainFileName(const char* name, int extra) {
    if (!name || !*name)
        return false;
    const size_t n = std::strlen(name);
    if (n + size_t(extra) > size_t(PresetPopupCellManager::kMaxFileName))
        return false;
    if (std::strstr(name, ".."))
        return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

}  // namespace

bool PresetPopupCellManager::IsPresetName(const char* name) {
    return IsPlainFileName(name, int(std::strlen(kExtension)));
}

void PresetPopupCellManager::PresetRoot(DynamicString<char>& out) const {
    out.SetString("");
    GlobalOpt* g = GlobalOptOfTree();
    const StringCell* s = g ? g->At<StringCell>(GlobalOpt::kPresetPath) : nullptr;
    if (s)
        out.SetString(s->m_val);
}

bool PresetPopupCellManager::PopupFolder(Path<char>& out) const {
    DynamicString<char> root;
    PresetRoot(root);
    if (root.IsEmpty() || m_dir.IsEmpty())
        return false;
    out = root;
    out.JoinPath(m_dir.GetString());
    return true;
}

bool PresetPopupCellManager::CalcLibRootPath(Path<char>& out) const {
    DynamicString<char> root;
    PresetRoot(root);
    if (root.IsEmpty())
        return false;
    out = root;
    return true;
}

bool PresetPopupCellManager::CalcLibFilePath(Path<char>& out, int i) const {
    if (i < 0 || i >= m_names.Count() - 2)
        return false;
    const char* entry = PopupName(i);
    Path<char> folder;
    if (!IsPlainFileName(entry, 0) || !PopupFolder(folder))
        return false;
    out = folder + entry;
    return true;
}

void PresetPopupCellManager::PopupRefreshName() {
    Path<char> folder;
    if (!PopupFolder(folder))
        return;
    m_names.Reset();
    Container<WFILE> files;
    SysIO::ScanFiles(files, folder.GetString(), "*.kemdo", false);
    for (int i = 0; i < files.Count(); ++i)
        if (const WFILE* f = files[i])
            m_names.Add(new DynamicString<char>(f->name), 8);
    m_names.Add(new DynamicString<char>(kSaveEntry), 1);
    m_names.Add(new DynamicString<char>(kOpenEntry), 1);
}

const char* PresetPopupCellManager::PopupName(int i) const {
    if (i < 0 || i >= m_names.Count())
        return nullptr;
    const DynamicString<char>* s = m_names[i];
    return s ? s->GetString() : nullptr;
}

void PresetPopupCellManager::ChangePopupI(int i) {
    const int n = m_names.Count();
    if (i < 0 || n == 0)
        return;
    if (i >= n - 1) {
        Path<char> folder;
        if (PopupFolder(folder))
            ShowFolder(folder);
    } else if (i == n - 2) {
        if (SavePreset())
            PopupRefreshName();
    } else {
        DynamicString<char> why;
        if (!LoadPreset(i, &why))
            TellRefused(why.GetString());
    }
}

void PresetPopupCellManager::TellRefused(const char* why) {
    if (SysIO* sys = SysM())
        sys->MessageError("The preset could not be loaded!", why);
}

bool PresetPopupCellManager::AskName(const char* proposed, DynamicString<char>& out) {
    SysIO* sys = SysM();
    const char* name = sys ? sys->GetStringDialog(proposed) : nullptr;
    if (!name)
        return false;
    out.SetString(name);
    return true;
}

void PresetPopupCellManager::ShowFolder(const Path<char>& folder) {
    SysIO::OpenFolder(folder);
}

bool PresetPopupCellManager::SavePreset() {
    if (!m_owner)
        return false;
    Path<char> folder;
    if (!PopupFolder(folder))
        return false;
    DynamicString<char> proposed;
    m_owner->PopupIniName(proposed);
    DynamicString<char> name;
    if (!AskName(proposed.GetString(), name))
        return false;
    // A typed name becomes a file name: one that could leave the folder or
    // not make a plain file is refused before anything is written.
    if (!IsPresetName(name.GetString())) {
        if (SysIO* sys = SysM())
            sys->MessageError("Invalid preset name!",
                              "Use a shorter name without \"/\", \"\\\", \"..\" or control characters.");
        return false;
    }
    return SavePresetAs(name.GetString());
}

bool PresetPopupCellManager::SavePresetAs(const char* name) {
    if (!m_owner || !IsPresetName(name))
        return false;
    Path<char> folder;
    if (!PopupFolder(folder))
        return false;
    DynamicString<char> file(name);
    file.AddString(kExtension);
    Path<char> path = folder + file.GetString();
    if (path.Length() > kMaxFilePath)
        return false;
    Container<Chunk> chunks;
    Chunk* c = new Chunk(m_owner->CellSKey(), kCellDataVersion, 0, 0);
    chunks.Add(c, 1);
    MemBlockW w(c->data);
    if (!m_owner->Export(w))
        return false;
    HddGate gate(path);
    if (!gate.SaveChunks(chunks))
        return false;
    PopupRefreshName();
    return true;
}

bool PresetPopupCellManager::LoadPreset(int i, DynamicString<char>* why) {
    // Only the preset files of the list, never the two fixed entries.
    if (!m_owner || i < 0 || i >= m_names.Count() - 2)
        return false;
    const char* entry = PopupName(i);
    Path<char> folder;
    if (!IsPlainFileName(entry, 0) || !PopupFolder(folder))
        return false;
    auto refuse = [&](const char* reason) {
        if (why) {
            why->SetString(entry);
            why->AddString(reason);
        }
        return false;
    };
    HddGate gate(folder + entry);
    Container<Chunk> chunks;
    if (!gate.LoadChunks(chunks) || chunks.Count() != 1 || !chunks[0])
        return refuse(": the file is damaged or not one preset.");
    const Chunk& c = *chunks[0];
    if (c.key != m_owner->CellSKey())
        return refuse(": the file holds a preset of another kind.");
    MemBlockR r(c.data);
    OptSet* set = dynamic_cast<OptSet*>(m_owner);
    OptRangeFault fault;
    if (set ? !set->ImportChecked(r, c.Version(), &fault) : !m_owner->Import(r, c.Version())) {
        if (!fault.IsSet())
            return refuse(": the file is damaged.");
        DynamicString<char> text(": ");
        fault.Message(text);
        return refuse(text.GetString());
    }
    m_owner->DirtyRecur();
    return true;
}
