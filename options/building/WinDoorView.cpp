/*
 * Lets the user pick, add and delete folders and files of a shape library through a view whose
 * pointer tag forwards to the current choice. The edits change names on that choice and mark the
 * view dirty; the next refresh then has the library bring the view up to date. The window and door
 * view owns two choices and moves the pointer between them by a switch, so the inherited methods
 * work on whichever is current. The pointer must be set again whenever the switch changes.
 */
#include "options/building/WinDoorView.h"

#include <cstring>
#include <string>

#include "data_structures/cell/CellFormat.h"
#include "foundation/system/SysIO.h"

namespace {

void Tell(const char* a, const char* b) {
    if (SysIO* sys = SysM())
        sys->MessageError(a, b);
}

// Writes the kind without marking any tag; a caller changing an existing choice has to mark it.
void SetKind(LibOpt* choice, int kind) {
    if (!choice)
        return;
    if (EnumICell* k = choice->At<EnumICell>(LibOpt::kLType))
        k->m_val = kind;
}

}  // namespace

// ---- LibView

LibView::LibView() {
    // Inside this constructor the call reaches LibView's own version, so a derived class has to
    // add its further tags from its own constructor.
    AllocTags();
    if (!g_lib.IsNull())
        m_lib = g_lib.Get();
}

void LibView::AllocTags() {
    // Starts at the present count, so only missing tags are added and a repeated call does
    // nothing. Each tag must land at the index its enumerator names.
    for (int i = TagCount(); i < kViewTagCount; ++i) {
        switch (i) {
            case kOptI:
                AddTag("OptI", new IntCell(0));
                break;
            case kSubType:
                AddTag("SubType", new IntCell(-1));
                break;
            case kSubType2:
                AddTag("SubType2", new IntCell(-1));
                break;
            default:
                AddExTag("Pointer");
                break;
        }
    }
}

// The pointer tag stands for another tag's cell, so it is not read as a number of this view.
int LibView::IntAt(int tag, int none) const {
    const IntCell* c = tag == kPointer ? nullptr : At<IntCell>(tag);
    return c ? c->m_val : none;
}

void LibView::SetIntAt(int tag, int v) {
    if (IntCell* c = At<IntCell>(tag)) {
        c->Ini(v);
        GetTagTM(tag)->Dirty();
    }
}

void LibView::DefaultTags() {
    SetIntAt(kSubType2, -1);
    SetIntAt(kSubType, -1);
    SetIntAt(kOptI, 0);
}

void LibView::SetPointer(Tag& tag) {
    BTag* p = TagCount() > kPointer ? GetTagM(kPointer) : nullptr;
    // The cast is unchecked, so the tag's kind is tested first.
    if (p && p->IsExTag())
        static_cast<ExTag*>(p)->SetForward(tag);
}

void LibView::ReleasePointer() {
    BTag* p = TagCount() > kPointer ? GetTagM(kPointer) : nullptr;
    if (p && p->IsExTag())
        static_cast<ExTag*>(p)->ReleaseForward();
}

// Null when the pointer leads nowhere or to a cell that is not a LibOpt. The methods below test
// for it before they use the choice.
LibOpt* LibView::PointerChoice() {
    BTag* p = TagCount() > kPointer ? GetTagM(kPointer) : nullptr;
    Cell* c = p && p->IsExTag() ? p->GetM() : nullptr;
    return c && c->IsInherited(LibOpt::kCellKey) ? static_cast<LibOpt*>(c) : nullptr;
}

void LibView::Refresh() {
    if (!IsDirty())
        return;
    if (LibOpt* choice = PointerChoice()) {
        // The choice is brought up to date before the library works on the view that points to it.
        if (choice->IsDirty())
            choice->Refresh();
        if (Lib* lib = m_lib.Get()) {
            lib->RefreshLibView(*this);
        } else {
            // With no library there is no list to index, so old positions are dropped.
            choice->m_dirIndex = -1;
            choice->m_fileIndex = -1;
        }
    }
    HCell::Refresh();
}

bool LibView::KindPath(Path<char>& out, bool withDir) {
    Lib* lib = m_lib.Get();
    LibOpt* choice = PointerChoice();
    // The kind indexes kLibDesc and must be in range. An empty root is refused, as the path would
    // otherwise begin with the kind's folder and be relative.
    if (!lib || !choice || choice->Kind() < 0 || choice->Kind() >= kLibKindCount || lib->Root().Length() == 0)
        return false;
    out.SetString(lib->Root().GetString());
    out.JoinPath(kLibDesc[choice->Kind()].folder);
    if (withDir)
        out.JoinPath(choice->DirName());
    return true;
}

bool LibView::ChangeDirI(int i) {
    LibOpt* choice = PointerChoice();
    LibDir* kd = choice ? choice->m_typeDir.Get() : nullptr;
    // Picking the current folder again also returns false, so false does not always mean an error.
    if (!kd || i < 0 || i >= kd->dirs.Count() || i == choice->m_dirIndex || !kd->dirs[i])
        return false;
    choice->SetDirName(kd->dirs[i]->name.GetString());
    Dirty();
    return true;
}

bool LibView::ChangeFileI(int i) {
    LibOpt* choice = PointerChoice();
    LibDir* dir = choice ? choice->m_dir.Get() : nullptr;
    if (!dir || i < 0 || i >= dir->files.Count() || i == choice->m_fileIndex || !dir->files[i])
        return false;
    choice->SetFileName(dir->files[i]->name.GetString());
    Dirty();
    return true;
}

bool LibView::NewDir(const char* name) {
    Path<char> path;
    LibOpt* choice = PointerChoice();
    // The name is checked before it is joined, so that it names one folder directly under the
    // kind's own.
    if (!IsPlainLibName(name) || !KindPath(path, false))
        return false;
    path.JoinPath(name);
    if (!OsSys::MakeDirRecur(path.GetString()))
        return false;
    // Chosen only once the folder exists; a failed creation leaves the choice as it was.
    choice->SetDirName(name);
    Dirty();
    return true;
}

bool LibView::DelDir() {
    Path<char> path;
    LibOpt* choice = PointerChoice();
    // A chosen folder is required: without its name the path could end at the kind's own folder,
    // and the deletion would strike that.
    if (!choice || !choice->IsDir() || !KindPath(path, true))
        return false;
    // Position and list are taken before the deletion, as they are needed to find the neighbour
    // afterwards.
    const int at = choice->m_dirIndex;
    LibDir* kd = choice->m_typeDir.Get();
    if (!SysIO::DelDir(path.GetString()))
        return false;
    // The folder before the deleted one is chosen next: deleting index 3 selects index 2. Deleting
    // index 0 clears the name.
    if (at >= 1 && kd && at - 1 < kd->dirs.Count() && kd->dirs[at - 1])
        choice->SetDirName(kd->dirs[at - 1]->name.GetString());
    else
        choice->SetDirName("");
    Dirty();
    return true;
}

bool LibView::SaveFile(const Cell& file) {
    Path<char> path;
    LibOpt* choice = PointerChoice();
    SysIO* sys = SysM();
    const LibFileMaker* maker = GetLibFileMaker();
    if (!sys || !maker || !maker->save || !maker->ext || !choice || !KindPath(path, true))
        return false;
    const char* answer = sys->GetStringDialog(choice->FileName());
    if (!answer || !answer[0])
        return false;
    std::string name = answer;
    // A dot counts as the start of an extension only after the last slash: "chair.old" is cut to
    // "chair", while "a.b/c" stays whole and goes on to the name check.
    const size_t slash = name.rfind('/'), dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.resize(dot);
    if (!IsPlainLibName(name.c_str())) {
        Tell("Invalid file name!", "Use no separators and no \"..\".");
        return false;
    }
    // The extension follows from the cell being saved, not from what the user typed.
    name += maker->ext(file);
    path.JoinPath(name.c_str());
    // Only the answer 1 allows overwriting; any other leaves the existing file alone.
    if (SysIO::IsFile(path.GetString()) &&
        sys->MessageOkCancel("File already exists!", "Do you want to overwrite?") != 1)
        return false;
    if (!maker->save(file, path.GetString())) {
        Tell("File could not be saved!", path.GetString());
        return false;
    }
    // Reached only after a successful save, so the choice does not name a file that was refused or
    // failed.
    choice->SetFileName(name.c_str());
    Dirty();
    return true;
}

bool LibView::DelFile() {
    Path<char> path;
    LibOpt* choice = PointerChoice();
    if (!choice || !choice->IsFile() || !KindPath(path, true))
        return false;
    path.JoinPath(choice->FileName());
    if (!SysIO::DelFile(path.GetString()))
        return false;
    // The next refresh rescans the folder and repairs "File".
    choice->GetTagTM(LibOpt::kDir)->Dirty();
    Dirty();
    return true;
}

Cell* LibView::ShapeP() {
    LibOpt* choice = PointerChoice();
    LibFile* f = choice ? choice->m_file.Get() : nullptr;
    return f ? f->ShapeP() : nullptr;
}

Cell* LibView::PresetP() {
    LibOpt* choice = PointerChoice();
    LibFile* f = choice ? choice->m_file.Get() : nullptr;
    return f ? f->PresetP() : nullptr;
}

Cell* LibView::ShapeDeferMP() {
    LibOpt* choice = PointerChoice();
    Lib* lib = m_lib.Get();
    if (!choice || !lib || choice->m_file.IsNull())
        return nullptr;
    // Goes through the library with the whole choice, whereas the preset below is asked of the
    // file itself, given the preset path and both names.
    return lib->ShapeDeferMP(*choice);
}

Cell* LibView::PresetDeferMP() {
    LibOpt* choice = PointerChoice();
    Lib* lib = m_lib.Get();
    LibFile* f = choice ? choice->m_file.Get() : nullptr;
    if (!f || !lib)
        return nullptr;
    return f->PresetDeferMP(lib->PresetPath().GetString(), choice->DirName(), choice->FileName());
}

// ---- WinDoorView

WinDoorView::WinDoorView() {
    // The base constructor has added only the base tags; this call adds the switch and the two
    // choices.
    AllocTags();
}

void WinDoorView::AllocTags() {
    // The base tags come first because the indices of this class continue after them.
    LibView::AllocTags();
    for (int i = TagCount(); i < kTagCount; ++i) {
        if (i == kWinDoor) {
            // The switch has the same tag name as a base tag; the index kWinDoor tells them apart.
            AddTag("OptI", new IntCell(0));
        } else {
            LibOpt* choice = LibOpt::Create();
            SetKind(choice, i == kWindowOpt ? kWindowLib : kDoorLib);
            AddTag(i == kWindowOpt ? "WindowOpt" : "DoorOpt", choice);
        }
    }
    // Has to wait until both choices exist, as the pointer forwards to one of their tags.
    PointAtChoice();
}

void WinDoorView::PointAtChoice() {
    // 0 is the window and 1 the door; any other value, or a missing switch, leaves the pointer
    // where it was.
    const int v = IntAt(kWinDoor, -1);
    Tag* target = v == 0 ? GetTagTM(kWindowOpt) : v == 1 ? GetTagTM(kDoorOpt) : nullptr;
    if (target)
        SetPointer(*target);
}

void WinDoorView::DefaultTags() {
    for (int t : {int(kDoorOpt), int(kWindowOpt)}) {
        LibOpt* choice = At<LibOpt>(t);
        if (!choice)
            continue;
        SetKind(choice, t == kWindowOpt ? kWindowLib : kDoorLib);
        GetTagTM(t)->Dirty();
        choice->DefaultTags();
    }
    // Setting the switch also marks it, and a refresh that finds it marked turns the pointer back
    // to the window.
    SetIntAt(kWinDoor, 0);
    LibView::DefaultTags();
}

void WinDoorView::Refresh() {
    if (!IsDirty())
        return;
    Tag* t = TagCount() > kWinDoor ? GetTagTM(kWinDoor) : nullptr;
    // Must precede the base refresh, which works on the choice the pointer leads to; otherwise a
    // changed switch would still refresh the previous choice.
    if (t && t->IsDirty()) {
        if (Cell* c = t->GetM())
            c->Refresh();
        PointAtChoice();
        if (BTag* p = GetTagM(kPointer))
            p->Dirty();
    }
    LibView::Refresh();
}

bool WinDoorView::Import(MemBlockR& in, double version) {
    if (TagCount() == 0)
        AllocTags();
    // The count is only peeked at to tell the layouts apart. The position is put back because the
    // import that follows starts from the same place.
    const uint64_t start = in.GetPos();
    int32_t count = 0;
    if (!in.ReadNext(count) || !in.SetPos(start))
        return false;
    if (count == CountTags()) {
        if (!OptSet::Import(in, version))
            return false;
        PointAtChoice();
        return true;
    }
    // The older layout: the switch and the two choices only, read by name
    // into a set of that layout, then taken whole.
    HCell old;
    // The temporary cells start from the current values, so whatever the import leaves untouched
    // comes back unchanged.
    IntCell* sw = new IntCell(IntAt(kWinDoor, 0));
    LibOpt* window = LibOpt::Create();
    LibOpt* door = LibOpt::Create();
    if (const LibOpt* w = At<LibOpt>(kWindowOpt))
        window->CopyLib(*w);
    if (const LibOpt* d = At<LibOpt>(kDoorOpt))
        door->CopyLib(*d);
    old.AddTag("OptI", sw);
    old.AddTag("WindowOpt", window);
    old.AddTag("DoorOpt", door);
    // A failed read returns before the switch or either choice has been overwritten.
    if (!old.Import(in, version))
        return false;
    SetIntAt(kWinDoor, sw->m_val);
    for (int t : {int(kWindowOpt), int(kDoorOpt)})
        if (LibOpt* mine = At<LibOpt>(t)) {
            mine->CopyLib(t == kWindowOpt ? *window : *door);
            GetTagTM(t)->Dirty();
        }
    // The switch may have changed with the import, so the pointer is set again here too.
    PointAtChoice();
    Dirty();
    return true;
}
