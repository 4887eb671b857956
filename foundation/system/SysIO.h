#pragma once
// The plug-in's view of the operating system: the abstract system services
// (messages and dialogs come from the host adapter), folders, scans, copies
// and deletes of folder trees, whole-file text, time, and the unit helper
// with the folder and file creation of OsSys.
//
// Folders follow one rule on every system: the per-user folder is
// HOME/Library/Preferences/Pelvane3D and the program folder
// HOME/Applications/Pelvane3D. STAVORA_SETTINGS_ROOT, when set, replaces HOME
// in both, so that tests and the headless host keep out of a real home.

#include <cstdint>
#include <cstdio>

#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "foundation/system/Web.h"

// File kinds of the file dialogs.
enum e_FileFilter : int {
    e_FileFilterAll = 0,
    e_FileFilterTxt = 1,
    e_FileFilterS1D = 2,
    e_FileFilterS2D = 3,
    e_FileFilterS3D = 4,
    e_FileFilterKemdo = 5,
    e_FileFilterNurbs = 6,
};

// 1 keeps an existing target file; any other value overwrites it.
enum e_FileOvrMode : int {
    e_FileOvrOverwrite = 0,
    e_FileOvrKeep = 1,
};

// 0 read, otherwise write.
enum e_RW : int {
    e_RWRead = 0,
    e_RWWrite = 1,
};

// Modifier keys; other values are never pressed.
enum e_Key : int {
    e_KeyShift = 0,
    e_KeyControl = 1,
    e_KeyOption = 2,
};

// Longest full path of a scan entry (with its terminator), its own name, and
// the longest path a scan lists.
#define SYSIO_PATH_SIZE 261
#define SYSIO_NAME_SIZE 257
#define SYSIO_SCAN_MAX_PATH 258

// One entry of a scan: the full path, then the entry's own name, both
// zero-terminated. 518 bytes. Lists of them sort by the path's bytes.
struct WScanEntry {
    char path[SYSIO_PATH_SIZE];
    char name[SYSIO_NAME_SIZE];

    WScanEntry();
    bool operator<(const WScanEntry& o) const;
    bool operator>(const WScanEntry& o) const;
    bool operator==(const WScanEntry& o) const;
};
static_assert(sizeof(WScanEntry) == 518);

struct WFILE : WScanEntry {};
struct WDIR : WScanEntry {};

// Told before each step of a tree copy or delete: action 1 copies a file or
// creates a folder, 0 deletes a file or folder; src is null but for copies.
class SysIOInfoCallback {
public:
    virtual ~SysIOInfoCallback() = default;
    virtual void Info(int action, const char* src, const char* dst) = 0;
};

class SysIO {
public:
    SysIO() = default;
    SysIO(const SysIO&) = delete;
    SysIO& operator=(const SysIO&) = delete;
    virtual ~SysIO();

    // Messages and dialogs: the host adapter's.
    virtual void MessageInfo(const char* text, const char* text2) = 0;
    virtual void MessageWarning(const char* text, const char* text2) = 0;
    virtual void MessageError(const char* text, const char* text2) = 0;
    virtual int MessageOkCancel(const char* text, const char* text2) = 0;
    // One line of text from the user, or null when cancelled.
    virtual const char* GetStringDialog(const char* prompt);
    virtual bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) = 0;
    virtual bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) = 0;
    virtual bool SelectFolderDialog(Path<char>& path, const char* title) = 0;
    // The mask of a file kind: null for all files, "txt", "s1d", "s2d",
    // "s3d", "kemdo", "nurbs"; "" above.
    virtual const char* FileFilterToMask(e_FileFilter filter) const;
    // The display name of a file kind: "" for every kind.
    virtual const char* FileFilterToName(e_FileFilter filter) const;
    // The folder of the plug-in file, as the host knows it.
    virtual bool PathToCurrentDLLDir(Path<char>& path) = 0;
    virtual const Web& GetWeb() const { return web; }
    Web& GetWebM() { return web; }
    virtual double PlatfVersion() = 0;
    // Host name used in folder names, and its short form.
    virtual const char* PlatfFullName() const = 0;
    virtual const char* PlatfShortName() const = 0;
    // Per-host number of the option file names.
    virtual int HostNumber() { return 0; }
    // The legacy option file of this host in the per-user settings folder
    // (the option tree file is the same name with "g" appended). Only the
    // host's services name it; false without them, the path unchanged.
    virtual bool PathToOptionsCfg(Path<char>& /*path*/, bool /*create*/) { return false; }
    // The host's product and locale words, as the legacy option record stores
    // them; false (both unchanged) while no host is bound.
    virtual bool HostProductLocale(int32_t& /*product*/, int32_t& /*locale*/) { return false; }

    // Folders. With create set, each folder on the way is made with its
    // parents; false when that fails.

    // The root the per-user and program folders are built on:
    // STAVORA_SETTINGS_ROOT when set and not empty, else HOME ("" when
    // neither is set).
    static void HomeDir(DynamicString<char>& out);
    // HOME/Library/Preferences/Pelvane3D.
    static bool PathToUsersPelvane3DDir(Path<char>& path, bool create);
    // The previous, then the host's full name, then the version folder.
    bool PathToUsersPelvane3DPlatfVerDir(Path<char>& path, bool create);
    // "ver2025.2".
    static DynamicString<char> KemdoVersionDirName();
    // The per-user folder (always created), then "Log".
    static bool PathToLogDir(Path<char>& path);
    // HOME/Applications/Pelvane3D.
    static bool PathToProgramsPelvane3DDir(Path<char>& path, bool create);
    // The previous, then the host's full name.
    bool PathToProgramsPelvane3DPlatfDir(Path<char>& path, bool create);
    // The plug-in folder, then "param_map.kemdo".
    bool PathToParamMapFile(Path<char>& path);
    // The application bundle (a folder ending in ".app") that holds the
    // running program; false when there is none.
    static bool PathToCurrentExe(Path<char>& path);
    // Cuts path back to its innermost component with the extension "app";
    // false, and the path emptied, when no component has it.
    static bool CutToAppBundle(Path<char>& path);
    // The file of the module (plug-in or program) that holds this code, and
    // its folder, as the dynamic loader knows them.
    static bool PathToModuleFile(Path<char>& path);
    static bool PathToModuleDir(Path<char>& path);

    // Files and folders. Links are never followed by deletes, copies or
    // scans: a link is listed, copied and deleted as itself.
    static bool IsFile(const char* path);
    static bool IsDir(const char* path);
    // 0 and the size; 1 when missing or a folder; 2 for another failure.
    static int FileSize(const char* path, uint64_t& size);
    // 0 and the modification time (seconds since 1970); 1 when missing or a
    // folder; 2 for another failure.
    static int LastModifTime(const char* path, long& time);
    static bool DelFile(const char* path);
    // Deletes an empty folder.
    static bool DelDir(const char* path);
    static bool DelDirRecursive(const char* path, SysIOInfoCallback* callback);
    // Copies the file's data unless mode is e_FileOvrKeep and the target is
    // a file already. The target is replaced only by a complete copy; true
    // when the copy succeeded (or was not needed).
    static bool CpyFile(const char* src, const char* dst, e_FileOvrMode mode);
    static bool CpyDirContent(const char* src, const char* dst, e_FileOvrMode mode,
                              SysIOInfoCallback* callback);
    // Deletes from dst what src holds; with removeDirs also the folders
    // that are left empty.
    static bool DelDirContentBySrc(const char* src, const char* dst, bool removeDirs,
                                   SysIOInfoCallback* callback);
    // Append the entries of folder whose names match the wildcard mask (null
    // matches everything), in the order the system lists them. Application
    // bundles (".app") are not entered; entries whose path would exceed 258
    // characters are left out.
    static void ScanFiles(Container<WFILE>& out, const char* folder, const char* mask, bool recursive);
    static void ScanDirectories(Container<WDIR>& out, const char* folder, const char* mask, bool recursive);
    static FILE* OpenFileRecur(const char* path, e_RW rw);
    // -1: not determined here.
    static int DetectExeBits(const char* path);

    // Whole text files. Results: 0 success, 1 missing or a folder, 2 other
    // status failure, 3 cannot open for reading, 4 cannot open for writing,
    // 5 read failure, 6 write failure. The bytes are not converted.

    // The file's bytes up to the first zero byte; out changes only on success.
    static int ReadTextUTF8FileToDACSTR(const char* path, DynamicString<char>& out);
    static int ReadTextUTF8FileToDASTR(const char* path, DynamicString<char>& out);
    // Creates or empties the file and writes the text without terminator.
    static int WriteTextUTF8FileFromDACSTR(const char* path, const DynamicString<char>& text);

    // Seconds of a steady clock, in whole milliseconds.
    static double Ticks();
    // Today in UTC as "dd.mm.yyyy".
    static void DateUTC(DynamicString<char>& out);
    // USER, or "".
    static void CurrentUserName(DynamicString<char>& out);
    // Keys 0 Shift, 1 Control, 2 Option: true while held, as the key-state
    // source says; any other key, or no source, gives false.
    static bool IsKeyPressed(int key);
    // The key-state source: the host's services install theirs while they
    // live (null removes it). No window system is asked here.
    using KeyStateFunc = bool (*)(int key);
    static void SetKeyStateFunc(KeyStateFunc func);
    static KeyStateFunc GetKeyStateFunc();
    // Shows the folder with the system's opener; true unless it could not be
    // started.
    static bool OpenFolder(const char* path);
    static bool OpenFolder(const Path<char>& path) { return OpenFolder(path.GetString()); }

protected:
    Web web;
};

// The process-wide unit helper and folder and file maker. Host units are
// metres here: the conversions leave values unchanged.
class OsSys {
public:
    OsSys() = default;
    virtual ~OsSys() = default;

    virtual void PlatfToMeters(double&) {}
    virtual void MetersToPlatf(double&) {}
    virtual void PlatfToMeters(Vec3<double>&) {}
    virtual void MetersToPlatf(Vec3<double>&) {}
    virtual double UnitsScale() { return 1.0; }

    // Creates the folder and every missing parent (permissions 0775); an
    // existing folder is no error. False for "" and when a folder on the way
    // cannot be made or a file stands in its place.
    static bool MakeDirRecur(const char* path);
    // Opens in binary mode; for writing, a failed open creates the parent
    // folder (the path up to its last "/") and tries once more.
    static FILE* OpenFileRecur(const char* path, e_RW rw);
};

// Created at start-up before any tool runs.
extern SObject<OsSys> g_os_sys;

// Text file of the shape-library and preset formats; lengths are stored in
// metres and held in host units.
struct BFile {
    FILE* file = nullptr;
    DynamicString<char> target;  // set while a replacing write is open
    DynamicString<char> temp;

    BFile() = default;
    BFile(const BFile&) = delete;
    BFile& operator=(const BFile&) = delete;
    ~BFile() { Close(); }

    // Opens through OsSys::OpenFileRecur; a file open before is closed.
    bool Open(const char* path, e_RW rw);
    // Closes the file; false when there was none or closing failed. A file
    // opened by OpenReplacing and not committed is dropped.
    bool Close();
    // Opens a new file beside path for writing; Commit puts it in path's
    // place, so path is replaced only by a complete write.
    bool OpenReplacing(const char* path);
    // With ok, closes the file and renames it onto the path; true when all
    // of that succeeded. Otherwise, or on any failure, the new file is
    // removed and the old one stays.
    bool Commit(bool ok);

    // Read one value or point (metres) into host units; false with no file,
    // at the end of the file, or when the line holds no (or too few)
    // numbers, and then the value is left unchanged.
    bool ReadDBLuni(double& v);
    bool ReadVEC3Duni(Vec3<double>& v);
    // Write a copy converted to metres; false when the write fails.
    bool WriteDBLuni(double v);
    bool WriteVEC3Duni(const Vec3<double>& v);

    // Plain reals, vectors and pairs without unit conversion ("%lf",
    // "%lf %lf %lf\n", "%lf %lf\n"), for fractions and unit-box geometry;
    // a read is false (value unchanged) at the end of the file, for too few
    // numbers, or for a number that is not finite.
    bool ReadDBL(double& v);
    bool ReadVEC3D(Vec3<double>& v);
    bool ReadVEC2D(double& a, double& b);
    bool WriteDBL(double v);
    bool WriteVEC3D(const Vec3<double>& v);
    bool WriteVEC2D(double a, double b);

    // Text strings and integers of the library formats (BFileText.cpp).
    // Longest text ReadSTR takes unless the caller bounds it tighter.
    static constexpr int kMaxSTR = 65535;
    // "%d %s\n": the length, one blank, the characters; "" as "0 \n".
    bool WriteSTR(const char* text);
    // Reads one text string: the length, exactly one separator, that many
    // characters (blanks included), then the line end. False (out unchanged)
    // with no file, without a length, for a length below 0 or above maxLen,
    // for a zero byte in the text, or when the file ends inside the text.
    bool ReadSTR(DynamicString<char>& out, int maxLen = kMaxSTR);
    // "%d\n".
    bool WriteINT(int v);
    // One decimal integer line; false (v unchanged) when there is none or it
    // does not fit an int.
    bool ReadINT(int& v);
};

// The process's system services. The host adapter registers the maker of its
// own (host/adapters/LwSysIO.h), so the first caller that finds the holder empty gets
// the host's services; with no maker registered the holder stays empty.
extern SObject<SysIO> g_sys;
using SysIOMaker = SysIO* (*)();
bool SetSysIOMaker(SysIOMaker make);
SysIO* SysM();
