/*
 * Implements the file, folder, text, time and key services on POSIX calls and Linux's /proc. The
 * tree operations list one folder level with ScanFiles and ScanDirectories, act on the files, then
 * recurse into the subfolders; both scans get their entries from ListDir. Copies go to a temporary
 * file or link that is renamed onto the target, and BFile does the same with a ".part" file
 * between OpenReplacing and Commit. SysM fills g_sys from the registered maker on first use, while
 * BFile converts units through g_os_sys when that is set.
 */
#include "foundation/system/SysIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

SObject<OsSys> g_os_sys;

// ---------------------------------------------------------------------------
// Scan entries

WScanEntry::WScanEntry() {
    std::memset(path, 0, sizeof path);
    std::memset(name, 0, sizeof name);
}

bool WScanEntry::operator<(const WScanEntry& o) const {
    return std::strcmp(path, o.path) < 0;
}
bool WScanEntry::operator>(const WScanEntry& o) const {
    return std::strcmp(path, o.path) > 0;
}
bool WScanEntry::operator==(const WScanEntry& o) const {
    return std::strcmp(path, o.path) == 0;
}

namespace {

// Count includes the terminator, so 0 means that the string holds no text at all; "" stands in for
// it and callers get a usable C string.
const char* Text(const DynamicString<char>& s) {
    return s.Count() > 0 ? s.GetString() : "";
}

// Status without following a link.
bool LStat(const char* path, struct stat& st) {
    return path != nullptr && lstat(path, &st) == 0;
}

bool IsRealDir(const char* path) {
    struct stat st;
    return LStat(path, st) && S_ISDIR(st.st_mode);
}

bool Exists(const char* path) {
    struct stat st;
    return LStat(path, st);
}

bool IsLink(const char* path) {
    struct stat st;
    return LStat(path, st) && S_ISLNK(st.st_mode);
}

// The length test comes first because name + len - 4 would point before the start of a shorter
// name. The comparison is case-sensitive.
bool IsAppBundleName(const char* name, size_t len) {
    return len >= 4 && std::strcmp(name + len - 4, ".app") == 0;
}

bool MatchMask(const char* name, const char* mask) {
    if (mask == nullptr)
        return true;
    DynamicString<char> s(name);
    return s.CmpWildcards(mask) == 0;
}

struct DirItem {
    std::string name;
    bool dir;
};

// The entries of a folder other than "." and "..", by name (byte order):
// the order the system lists them in differs between file systems, and
// browsers keep their choice as an index into these lists. A folder is an
// entry that is a folder itself: links count as files. False when the
// folder cannot be opened.
bool ListDir(const char* folder, std::vector<DirItem>& out) {
    if (folder == nullptr)
        return false;
    DIR* d = opendir(folder);
    if (d == nullptr)
        return false;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0)
            continue;
        bool dir = e->d_type == DT_DIR;
        // Some file systems do not report the type with the entry, so it is looked up with lstat.
        // A link reports its own type and stays a file in both branches.
        if (e->d_type == DT_UNKNOWN) {
            std::string full = std::string(folder) + "/" + n;
            dir = IsRealDir(full.c_str());
        }
        out.push_back(DirItem{n, dir});
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const DirItem& a, const DirItem& b) { return a.name < b.name; });
    return true;
}

// The items of a folder to scan and the length of its name; false for no
// folder, a name past the path size or a folder that cannot be read.
bool ListScanDir(const char* folder, size_t& len, std::vector<DirItem>& items) {
    if (folder == nullptr)
        return false;
    len = std::strlen(folder);
    if (len >= SYSIO_PATH_SIZE)
        return false;
    return ListDir(folder, items);
}

template <class E>
void FillEntry(E* e, const std::string& path, const std::string& name) {
    // Nothing is checked here: callers first hold the path to 258 characters, which fit the 261
    // bytes with the terminator. A folder that could be opened has at least one character, so with
    // the slash the name has at most 256, and its terminator fills the 257 bytes exactly.
    std::memcpy(e->path, path.c_str(), path.size() + 1);
    std::memcpy(e->name, name.c_str(), name.size() + 1);
}

// A folder that cannot be opened counts as not empty, so a failed listing does not lead to its
// removal.
bool FolderIsEmpty(const char* path) {
    std::vector<DirItem> items;
    return ListDir(path, items) && items.empty();
}

void Report(SysIOInfoCallback* cb, int action, const char* src, const char* dst) {
    if (cb != nullptr)
        cb->Info(action, src, dst);
}

std::string Joined(const char* folder, const char* name) {
    Path<char> p(folder);
    p.JoinPath(name);
    return Text(p);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. A call interrupted by a signal before it wrote anything is repeated.
bool WriteAll(int fd, const char* buf, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, buf, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        buf += w;
        n -= size_t(w);
    }
    return true;
}

// The temporary file a copy is written to before it replaces the target:
// beside the target, so the final rename stays on one file system.
int MakeTempBeside(const char* dst, std::string& tmp) {
    // For "/a/b.txt" the pattern is "/a/.stavora_cpy_XXXXXX"; without a slash it lies in the
    // current folder, as the target does. mkostemp creates the file and puts the real name into
    // tmp, which the caller then has to rename or remove.
    const char* slash = std::strrchr(dst, '/');
    tmp = slash ? std::string(dst, size_t(slash - dst) + 1) : std::string();
    tmp += ".stavora_cpy_XXXXXX";
    return mkostemp(tmp.data(), O_CLOEXEC);
}

// Copies a link as a link: its target text is never followed.
bool CopyLink(const char* src, const char* dst, e_FileOvrMode mode) {
    // Exists does not follow links, so a link whose target is gone also counts as present and is
    // kept.
    if (mode == e_FileOvrKeep && Exists(dst))
        return true;
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = readlink(src, buf.data(), buf.size());
        if (n < 0)
            return false;
        // readlink neither adds a terminator nor tells that it cut the text, so a full buffer is
        // taken as cut. A target of exactly 256 bytes is therefore read again with 512, which also
        // leaves room for the terminator.
        if (size_t(n) < buf.size()) {
            buf[size_t(n)] = 0;
            break;
        }
        if (buf.size() > (1u << 20))
            return false;
        buf.resize(buf.size() * 2);
    }
    std::string tmp;
    const int fd = MakeTempBeside(dst, tmp);
    if (fd < 0)
        return false;
    close(fd);
    // The file served only to obtain an unused name. symlink fails on an existing name, so the
    // file has to go first.
    unlink(tmp.c_str());
    if (symlink(buf.data(), tmp.c_str()) != 0)
        return false;
    // rename replaces a link at dst itself and not what it points to. When it fails, the new link
    // is removed so that nothing is left beside the target.
    if (rename(tmp.c_str(), dst) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// SysIO: base behaviour

SysIO::~SysIO() = default;

SObject<SysIO> g_sys;

namespace {
// Initialised at compile time, so a maker registered by another unit's static initialiser is not
// reset to null afterwards.
SysIOMaker s_sysMaker = nullptr;
}  // namespace

bool SetSysIOMaker(SysIOMaker make) {
    s_sysMaker = make;
    return true;
}

// The maker runs only while the holder is empty, so registering another one after the services
// exist does not replace them. Callers have to allow for an empty holder when no maker was
// registered.
SysIO* SysM() {
    if (g_sys.IsNull() && s_sysMaker)
        g_sys.MoveObj(s_sysMaker());
    return g_sys.GetM();
}

const char* SysIO::GetStringDialog(const char*) {
    return "";
}

const char* SysIO::FileFilterToMask(e_FileFilter filter) const {
    switch (filter) {
        case e_FileFilterAll:
            return nullptr;
        case e_FileFilterTxt:
            return "txt";
        case e_FileFilterS1D:
            return "s1d";
        case e_FileFilterS2D:
            return "s2d";
        case e_FileFilterS3D:
            return "s3d";
        case e_FileFilterKemdo:
            return "kemdo";
        case e_FileFilterNurbs:
            return "nurbs";
    }
    return "";
}

const char* SysIO::FileFilterToName(e_FileFilter) const {
    return "";
}

// ---------------------------------------------------------------------------
// Folders

void SysIO::HomeDir(DynamicString<char>& out) {
    const char* root = getenv("STAVORA_SETTINGS_ROOT");
    if (root == nullptr || root[0] == 0)
        root = getenv("HOME");
    out.SetString(root != nullptr ? root : "");
}

namespace {

// root + tail + "/" + leaf; with create set the folder is made, but never
// on a missing root: that would land at the top of the file system.
bool RootedDir(Path<char>& path, const char* tail, const char* leaf, bool create) {
    DynamicString<char> home;
    SysIO::HomeDir(home);
    path.SetString(Text(home));
    // The tail brings its own leading slash: the root "/r" with "/Library/Preferences" and
    // "Pelvane3D" gives "/r/Library/Preferences/Pelvane3D". The path is built before any check, so
    // it is filled in even when the result is false.
    path.AddString(tail);
    path.JoinPath(leaf);
    if (!create)
        return true;
    if (Text(home)[0] == 0)
        return false;
    return OsSys::MakeDirRecur(Text(path));
}

// path + "/" + leaf; with create set the folder is made.
bool SubDir(Path<char>& path, const char* leaf, bool create) {
    path.AddString("/");
    path.AddString(leaf);
    return !create || OsSys::MakeDirRecur(Text(path));
}

}  // namespace

bool SysIO::PathToUsersPelvane3DDir(Path<char>& path, bool create) {
    return RootedDir(path, "/Library/Preferences", "Pelvane3D", create);
}

bool SysIO::PathToUsersPelvane3DPlatfVerDir(Path<char>& path, bool create) {
    // The chain stops at the first folder that cannot be made and leaves path at that folder. The
    // version name is a temporary that lives until the whole expression ends, so the pointer taken
    // from it stays valid during SubDir.
    return PathToUsersPelvane3DDir(path, create) && SubDir(path, PlatfFullName(), create) &&
           SubDir(path, Text(KemdoVersionDirName()), create);
}

DynamicString<char> SysIO::KemdoVersionDirName() {
    DynamicString<char> s;
    s.Printf(32, "ver%d.%d", 2025, 2);
    return s;
}

bool SysIO::PathToLogDir(Path<char>& path) {
    const bool ok = PathToUsersPelvane3DDir(path, true);
    // Only the folder above is created, not "Log" itself. OpenFileRecur makes it when a file in it
    // is first opened for writing.
    path.JoinPath("Log");
    return ok;
}

bool SysIO::PathToProgramsPelvane3DDir(Path<char>& path, bool create) {
    return RootedDir(path, "/Applications", "Pelvane3D", create);
}

bool SysIO::PathToProgramsPelvane3DPlatfDir(Path<char>& path, bool create) {
    return PathToProgramsPelvane3DDir(path, create) && SubDir(path, PlatfFullName(), create);
}

bool SysIO::PathToParamMapFile(Path<char>& path) {
    if (!PathToCurrentDLLDir(path))
        return false;
    path.JoinPath("param_map.kemdo");
    return true;
}

bool SysIO::CutToAppBundle(Path<char>& path) {
    // Drops components from the end until one has the extension. "/p/X.app/Contents/x" is cut to
    // "/p/X.app/Contents" and then to "/p/X.app", which is the result; starting from the end is
    // what makes it the innermost bundle.
    std::string t = Text(path);
    while (!t.empty()) {
        const size_t slash = t.rfind('/');
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        const size_t dot = t.rfind('.');
        // The last dot counts only inside the last component; without dot >= start, the dot of a
        // parent folder would be tested against this component.
        if (dot != std::string::npos && dot >= start && t.compare(dot + 1, std::string::npos, "app") == 0) {
            path.SetString(t.c_str());
            return true;
        }
        t.erase(slash == std::string::npos ? 0 : slash);
        // Repeated slashes go together with the component, so the next round does not start on an
        // empty name. A path that is only slashes becomes empty and ends the loop.
        while (!t.empty() && t.back() == '/')
            t.pop_back();
    }
    path.Reset();
    return false;
}

bool SysIO::PathToCurrentExe(Path<char>& path) {
    // The link's size is asked first; a link that grows meanwhile is read
    // again with a larger buffer.
    struct stat st;
    // Links under /proc can report size 0, and PATH_MAX is used then. The extra byte leaves one
    // free when the size was right, which is how a complete read is recognised below.
    size_t size = (lstat("/proc/self/exe", &st) == 0 && st.st_size > 0) ? size_t(st.st_size) + 1 : PATH_MAX;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> buf(size);
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return false;
        if (size_t(n) < buf.size()) {
            buf[size_t(n)] = 0;
            path.SetString(buf.data());
            // The program's own path is only a stepping stone: a program outside any bundle gives
            // false and an emptied path, while a failed readlink leaves path unchanged.
            return CutToAppBundle(path);
        }
        size *= 2;
    }
    return false;
}

namespace {

// Only its address matters: it lies in the module this code is linked into, and FindModule looks
// for the module whose memory contains it.
const char s_module_anchor = 0;

struct ModuleFind {
    uintptr_t addr;
    std::string name;
    bool found;
};

int FindModule(dl_phdr_info* info, size_t, void* data) {
    ModuleFind* f = static_cast<ModuleFind*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        // A segment lies at the module's load base plus its own offset. With base 0x7000, offset
        // 0x1000 and size 0x500 it covers 0x8000 up to, but not including, 0x8500.
        const uintptr_t lo = uintptr_t(info->dlpi_addr + ph.p_vaddr);
        if (f->addr >= lo && f->addr < lo + ph.p_memsz) {
            f->name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            f->found = true;
            // A result other than 0 ends dl_iterate_phdr, so the modules after the match are not
            // visited.
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool SysIO::PathToModuleFile(Path<char>& path) {
    ModuleFind f{uintptr_t(&s_module_anchor), std::string(), false};
    dl_iterate_phdr(&FindModule, &f);
    if (!f.found)
        return false;
    // The main program has no name in the loader's list.
    const char* file = f.name.empty() ? "/proc/self/exe" : f.name.c_str();
    // With a null buffer realpath allocates the result, which has to be released with free. It
    // also resolves links, so path names the real file, even when the start was the link in /proc.
    char* real = realpath(file, nullptr);
    if (real == nullptr)
        return false;
    path.SetString(real);
    free(real);
    return true;
}

bool SysIO::PathToModuleDir(Path<char>& path) {
    if (!PathToModuleFile(path))
        return false;
    std::string t = Text(path);
    const size_t slash = t.rfind('/');
    if (slash == std::string::npos)
        return false;
    // The slash is kept only when it is the root: "/m.so" gives "/", while "/a/m.so" gives "/a".
    t.erase(slash == 0 ? 1 : slash);
    path.SetString(t.c_str());
    return true;
}

// ---------------------------------------------------------------------------
// Files and folders

bool SysIO::IsFile(const char* path) {
    struct stat st;
    // stat follows links, unlike the helpers above: a link to a file is a file here, and a link
    // without a target is neither a file nor a folder. Devices and pipes count as files too.
    return path != nullptr && stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool SysIO::IsDir(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// 0 and the status of a file; 1 when missing or a folder; 2 otherwise.
int FileStat(const char* path, struct stat& st) {
    if (path == nullptr)
        return 1;
    // ENOTDIR means that a parent in the path is itself a file, so the path cannot exist and
    // counts as missing.
    if (stat(path, &st) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? 1 : 2;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

}  // namespace

int SysIO::FileSize(const char* path, uint64_t& size) {
    struct stat st;
    const int r = FileStat(path, st);
    if (r == 0)
        size = uint64_t(st.st_size);
    return r;
}

int SysIO::LastModifTime(const char* path, long& time) {
    struct stat st;
    const int r = FileStat(path, st);
    if (r == 0)
        time = long(st.st_mtime);
    return r;
}

bool SysIO::DelFile(const char* path) {
    return path != nullptr && unlink(path) == 0;
}

bool SysIO::DelDir(const char* path) {
    return path != nullptr && rmdir(path) == 0;
}

// Files go first, then the subfolders, then the folder itself, because rmdir takes only an empty
// one. Each list is complete before its first delete, and the file list is released before the
// recursion. The first failure stops the work, and what was deleted by then stays deleted. Entries
// whose path is too long for a scan are not listed, so their folder is not empty at the end and
// the result is false.
bool SysIO::DelDirRecursive(const char* path, SysIOInfoCallback* callback) {
    if (path == nullptr)
        return false;
    {
        Container<WFILE> files;
        ScanFiles(files, path, "*", false);
        for (int i = 0; i < files.Count(); ++i) {
            const WFILE* f = files[i];
            Report(callback, 0, nullptr, f->path);
            if (!DelFile(f->path))
                return false;
        }
    }
    {
        Container<WDIR> dirs;
        ScanDirectories(dirs, path, "*", false);
        for (int i = 0; i < dirs.Count(); ++i)
            if (!DelDirRecursive(dirs[i]->path, callback))
                return false;
    }
    Report(callback, 0, nullptr, path);
    return DelDir(path);
}

bool SysIO::CpyFile(const char* src, const char* dst, e_FileOvrMode mode) {
    if (src == nullptr || dst == nullptr || src[0] == 0 || dst[0] == 0)
        return false;
    if (mode == e_FileOvrKeep && IsFile(dst))
        return true;

    const int in = open(src, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    // Opening a folder for reading succeeds, so the type has to be tested. It is asked of the open
    // descriptor and so belongs to the very file that is read below.
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    std::string tmp;
    const int out = MakeTempBeside(dst, tmp);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(out, buf.data(), size_t(n))) {
            ok = false;
            break;
        }
    }
    close(in);
    // mkostemp creates the file for its owner only, so the source's permissions are set
    // explicitly, for example 0755 for a program. The mask drops the set-user, set-group and
    // sticky bits.
    if (fchmod(out, st.st_mode & 0777) != 0)
        ok = false;
    // A delayed write error may show up only when the file is closed, so the result counts before
    // the rename.
    if (close(out) != 0)
        ok = false;
    // The target is replaced only by a complete copy.
    if (ok && rename(tmp.c_str(), dst) != 0)
        ok = false;
    if (!ok)
        unlink(tmp.c_str());
    return ok;
}

// For files directly in src, dst has to exist already, since only the subfolders are created here.
// The first failure ends the copy and leaves what was copied so far. The callback is also told of
// files that the keep mode then leaves alone.
bool SysIO::CpyDirContent(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback) {
    if (src == nullptr || dst == nullptr)
        return false;
    {
        Container<WFILE> files;
        ScanFiles(files, src, "*", false);
        for (int i = 0; i < files.Count(); ++i) {
            const WFILE* f = files[i];
            const std::string target = Joined(dst, f->name);
            Report(callback, 1, f->path, target.c_str());
            // ScanFiles lists links as files, links to folders included; they go to CopyLink,
            // because CpyFile would open what they point to.
            const bool ok = IsLink(f->path) ? CopyLink(f->path, target.c_str(), mode)
                                            : CpyFile(f->path, target.c_str(), mode);
            if (!ok)
                return false;
        }
    }
    Container<WDIR> dirs;
    ScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        const WDIR* d = dirs[i];
        const std::string target = Joined(dst, d->name);
        if (!IsRealDir(target.c_str())) {
            // A file or a link in the way is not entered.
            if (Exists(target.c_str()))
                return false;
            Report(callback, 1, nullptr, target.c_str());
            if (!OsSys::MakeDirRecur(target.c_str()))
                return false;
        }
        if (!CpyDirContent(d->path, target.c_str(), mode, callback))
            return false;
    }
    return true;
}

// The names come from src and the deletions happen in dst. If src holds a and s/b, and dst holds
// a, c and s/b, then a and s/b are deleted and c stays; with removeDirs the folder s goes too if
// nothing else is in it. The contents of the files are not compared.
bool SysIO::DelDirContentBySrc(const char* src, const char* dst, bool removeDirs,
                               SysIOInfoCallback* callback) {
    if (src == nullptr || dst == nullptr)
        return false;
    {
        Container<WFILE> files;
        ScanFiles(files, src, "*", false);
        for (int i = 0; i < files.Count(); ++i) {
            const std::string target = Joined(dst, files[i]->name);
            struct stat st;
            // A name that dst does not have, or has as a folder, is passed over without an error.
            // A link is deleted as itself.
            if (!LStat(target.c_str(), st) || S_ISDIR(st.st_mode))
                continue;
            Report(callback, 0, nullptr, target.c_str());
            if (!DelFile(target.c_str()))
                return false;
        }
    }
    Container<WDIR> dirs;
    ScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        const std::string target = Joined(dst, dirs[i]->name);
        // Only real folders of the target are entered, never a link.
        if (!IsRealDir(target.c_str()))
            continue;
        DelDirContentBySrc(dirs[i]->path, target.c_str(), removeDirs, callback);
        if (removeDirs && FolderIsEmpty(target.c_str())) {
            Report(callback, 0, nullptr, target.c_str());
            DelDir(target.c_str());
        }
    }
    return true;
}

void SysIO::ScanFiles(Container<WFILE>& out, const char* folder, const char* mask, bool recursive) {
    size_t fl = 0;
    std::vector<DirItem> items;
    if (!ListScanDir(folder, fl, items))
        return;
    for (const DirItem& it : items) {
        if (it.dir)
            continue;
        // Counts the folder, one slash and the name: a folder of 250 characters takes names of up
        // to 7, as 250 + 1 + 7 is 258.
        if (fl + 1 + it.name.size() > SYSIO_SCAN_MAX_PATH)
            continue;
        if (!MatchMask(it.name.c_str(), mask))
            continue;
        FillEntry(out.AddEmptyM(64), std::string(folder) + "/" + it.name, it.name);
    }
    if (!recursive)
        return;
    // A second pass, so the files of a folder come before those of its subfolders. The mask is not
    // applied to the subfolders, only to the files found in them.
    for (const DirItem& it : items) {
        if (!it.dir || IsAppBundleName(it.name.c_str(), it.name.size()))
            continue;
        if (fl + 1 + it.name.size() > SYSIO_SCAN_MAX_PATH)
            continue;
        ScanFiles(out, (std::string(folder) + "/" + it.name).c_str(), mask, true);
    }
}

void SysIO::ScanDirectories(Container<WDIR>& out, const char* folder, const char* mask, bool recursive) {
    size_t fl = 0;
    std::vector<DirItem> items;
    if (!ListScanDir(folder, fl, items))
        return;
    const bool slash = fl > 0 && folder[fl - 1] == '/';
    for (const DirItem& it : items) {
        if (!it.dir)
            continue;
        if (fl + 1 + it.name.size() > SYSIO_SCAN_MAX_PATH)
            continue;
        const std::string sub = std::string(folder) + (slash ? "" : "/") + it.name;
        // The mask decides what is listed, not what is entered: with "b*" the folder a is left
        // out, but a/b1 is found. A folder comes before its own subfolders in the list.
        if (MatchMask(it.name.c_str(), mask))
            FillEntry(out.AddEmptyM(64), sub, it.name);
        if (recursive && !IsAppBundleName(it.name.c_str(), it.name.size()))
            ScanDirectories(out, sub.c_str(), mask, true);
    }
}

FILE* SysIO::OpenFileRecur(const char* path, e_RW rw) {
    return OsSys::OpenFileRecur(path, rw);
}

int SysIO::DetectExeBits(const char*) {
    return -1;
}

// ---------------------------------------------------------------------------
// Text files

int SysIO::ReadTextUTF8FileToDACSTR(const char* path, DynamicString<char>& out) {
    struct stat st;
    const int r = FileStat(path, st);
    if (r != 0)
        return r;
    FILE* f = fopen(path, "rb");
    if (f == nullptr)
        return 3;
    std::string data;
    char buf[1 << 14];
    bool ok = true;
    for (;;) {
        const size_t n = fread(buf, 1, sizeof buf, f);
        if (n > 0) {
            // The text's count (with its terminator) must fit a 32-bit count.
            if (data.size() + n >= size_t(INT32_MAX)) {
                ok = false;
                break;
            }
            data.append(buf, n);
        }
        // A short read means the end of the file or an error, and ferror tells which. A file of
        // exactly 16384 bytes needs a second read that returns 0.
        if (n < sizeof buf) {
            if (ferror(f))
                ok = false;
            break;
        }
    }
    fclose(f);
    if (!ok)
        return 5;
    out.SetString(data.c_str(), int(strnlen(data.c_str(), data.size())));
    return 0;
}

int SysIO::ReadTextUTF8FileToDASTR(const char* path, DynamicString<char>& out) {
    DynamicString<char> tmp;
    const int r = ReadTextUTF8FileToDACSTR(path, tmp);
    if (r == 0)
        out.SetString(tmp);
    return r;
}

int SysIO::WriteTextUTF8FileFromDACSTR(const char* path, const DynamicString<char>& text) {
    if (path == nullptr)
        return 4;
    FILE* f = fopen(path, "wb");
    if (f == nullptr)
        return 4;
    // Count includes the terminator: "abc" has 4 and writes 3 bytes. An empty text skips fwrite
    // and leaves an empty file.
    const int n = text.Count() > 0 ? text.Count() - 1 : 0;
    bool ok = n == 0 || fwrite(text.GetString(), 1, size_t(n), f) == size_t(n);
    // Buffered bytes may reach the disk only here, so a failed close counts as a write failure.
    if (fclose(f) != 0)
        ok = false;
    return ok ? 0 : 6;
}

// ---------------------------------------------------------------------------
// Time, user and system

double SysIO::Ticks() {
    // Cut down to whole milliseconds: 12.3456 s gives 12.345. The clock starts at an arbitrary
    // point, so only differences between two calls have a meaning.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return double(ms) / 1000.0;
}

void SysIO::DateUTC(DynamicString<char>& out) {
    const time_t now = time(nullptr);
    struct tm t;
    if (gmtime_r(&now, &t) == nullptr) {
        out.SetString("");
        return;
    }
    // tm_mon counts from 0 and tm_year from 1900, so January comes as 0 and prints as 01, and a
    // year of 125 prints as 2025.
    out.Printf(32, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}

void SysIO::CurrentUserName(DynamicString<char>& out) {
    const char* u = getenv("USER");
    out.SetString(u != nullptr ? u : "");
}

namespace {
std::atomic<SysIO::KeyStateFunc> s_keyState{nullptr};
}  // namespace

bool SysIO::IsKeyPressed(int key) {
    if (key < 0 || key > 2)
        return false;
    // Loaded once, so the null test and the call use the same pointer even if SetKeyStateFunc
    // changes it in between.
    const KeyStateFunc f = s_keyState.load();
    return f != nullptr && f(key);
}

void SysIO::SetKeyStateFunc(KeyStateFunc func) {
    s_keyState.store(func);
}

SysIO::KeyStateFunc SysIO::GetKeyStateFunc() {
    return s_keyState.load();
}

bool SysIO::OpenFolder(const char* path) {
    if (path == nullptr || path[0] == 0)
        return false;
    // A path must never read as an option of the opener.
    if (path[0] == '-')
        return WebRunOpener((std::string("./") + path).c_str());
    return WebRunOpener(path);
}

// ---------------------------------------------------------------------------
// OsSys

bool OsSys::MakeDirRecur(const char* path) {
    if (path == nullptr || path[0] == 0)
        return false;
    Path<char> p(path);
    Container<DynamicString<char> > comps;
    p.DecomposePath(comps);
    if (comps.Count() == 0)
        return false;
    std::string built;
    for (int i = 0; i < comps.Count(); ++i) {
        // No slash is added after the root. With the components "", "a" and "b", built becomes
        // "/", "/a" and "/a/b" in turn.
        if (i > 0 && built != "/")
            built += '/';
        built += Text(*comps[i]);
        if (built.empty())
            built.push_back('/');  // the root component
        // Creating first and accepting EEXIST means that a folder made by another process in the
        // meantime is no error. stat then tells a folder from a file of that name, and a link to a
        // folder passes.
        if (mkdir(built.c_str(), 0775) == 0)
            continue;
        if (errno != EEXIST)
            return false;
        struct stat st;
        if (stat(built.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

FILE* OsSys::OpenFileRecur(const char* path, e_RW rw) {
    if (path == nullptr)
        return nullptr;
    const char* mode = rw == e_RWRead ? "rb" : "wb";
    FILE* f = fopen(path, mode);
    // Reading does not create folders; only a failed open for writing goes on.
    if (f != nullptr || rw == e_RWRead)
        return f;
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return nullptr;
    // The slash is kept so that the parent of "/x" is "/" and not an empty path. The result of
    // MakeDirRecur is not needed, since the second fopen fails if the folder is still missing.
    const std::string parent(path, size_t(slash - path) + 1);
    OsSys::MakeDirRecur(parent.c_str());
    return fopen(path, mode);
}

// ---------------------------------------------------------------------------
// BFile

bool BFile::Open(const char* path, e_RW rw) {
    Close();
    file = OsSys::OpenFileRecur(path, rw);
    return file != nullptr;
}

bool BFile::Close() {
    // A non-empty temp marks a replacing write that was not committed. Commit(false) removes the
    // new file and returns false, and the destructor comes through here too, so leaving the scope
    // early keeps the old file.
    if (temp.Length() > 0)
        return Commit(false);
    if (file == nullptr)
        return false;
    const bool ok = fclose(file) == 0;
    file = nullptr;
    return ok;
}

bool BFile::OpenReplacing(const char* path) {
    Close();
    if (!path || !path[0])
        return false;
    target.SetString(path);
    temp.SetString(path);
    // For "a.txt" the data goes to "a.txt.part". It lies in the same folder, so the rename in
    // Commit stays on one file system.
    temp.AddString(".part");
    file = OsSys::OpenFileRecur(temp.GetString(), e_RWWrite);
    if (file == nullptr) {
        // Both names are cleared after a failed open, because Close and Commit take a non-empty
        // temp as a sign of a pending write.
        target.Reset();
        temp.Reset();
    }
    return file != nullptr;
}

bool BFile::Commit(bool ok) {
    if (file == nullptr || temp.Length() == 0)
        return false;
    // The calls stand to the left of && so that they run even when ok is already false; the file
    // has to be closed in either case. In the rename below ok comes first, so a failed or refused
    // write does not reach the target.
    ok = fflush(file) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    file = nullptr;
    ok = ok && rename(temp.GetString(), target.GetString()) == 0;
    if (!ok)
        remove(temp.GetString());
    target.Reset();
    temp.Reset();
    return ok;
}

bool BFile::ReadDBLuni(double& v) {
    if (file == nullptr)
        return false;
    double t = 0.0;
    // The number is read into a local, so v keeps its value on failure. The "\n" in the format
    // skips all white space after the number, blank lines included, so the next read starts at the
    // next text.
    if (fscanf(file, "%lf\n", &t) != 1)
        return false;
    // Without the unit helper the value stays in metres.
    if (!g_os_sys.IsNull())
        g_os_sys->MetersToPlatf(t);
    v = t;
    return true;
}

bool BFile::ReadVEC3Duni(Vec3<double>& v) {
    if (file == nullptr)
        return false;
    Vec3<double> t;
    if (fscanf(file, "%lf %lf %lf\n", &t.x, &t.y, &t.z) != 3)
        return false;
    if (!g_os_sys.IsNull())
        g_os_sys->MetersToPlatf(t);
    v = t;
    return true;
}

bool BFile::WriteDBLuni(double v) {
    if (file == nullptr)
        return false;
    // v is the method's own copy, so the conversion does not touch the caller's value. The file
    // gets six decimals: 0.1234567 is written as 0.123457.
    if (!g_os_sys.IsNull())
        g_os_sys->PlatfToMeters(v);
    return fprintf(file, "%lf\n", v) > 0;
}

bool BFile::WriteVEC3Duni(const Vec3<double>& v) {
    if (file == nullptr)
        return false;
    // Converted in a copy, because the helper changes its argument in place and the caller's point
    // has to stay in host units.
    Vec3<double> t = v;
    if (!g_os_sys.IsNull())
        g_os_sys->PlatfToMeters(t);
    return fprintf(file, "%lf %lf %lf\n", t.x, t.y, t.z) > 0;
}
