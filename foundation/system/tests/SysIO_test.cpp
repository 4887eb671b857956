/*
 * Runs the file, folder, scan, copy, delete, text, opener and unit-conversion functions against a
 * real file system, mostly inside a temporary folder made for each test. Results are checked
 * through std::filesystem or by reading files back, so the functions under test do not vouch for
 * themselves. Environment variables are changed through a guard that restores them at the end of
 * its scope. Copy and delete tests collect callback events as strings and compare them as sets,
 * with separate checks where order matters. Opener tests start a real child process and wait for
 * the record it leaves.
 */
#include "foundation/system/SysIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/tests/SystemTestSysIO.h"
#include "foundation/tests/SystemTestTmp.h"
#include "foundation/Sort.h"

namespace SysIOTest {

namespace fs = std::filesystem;

namespace {

// Sets (or, with null, removes) an environment variable for one test.
class EnvGuard {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // become invalid after setenv. Guards on one variable can nest: the inner one goes first and
    // restores what the outer one had set.
    EnvGuard(const char* name, const char* value) : n(name) {
        const char* o = getenv(name);
        // Keeps a variable that was unset apart from one set to "", so the destructor can remove
        // the first and restore the second.
        had = o != nullptr;
        if (had)
            old = o;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (had)
            setenv(n.c_str(), old.c_str(), 1);
        else
            unsetenv(n.c_str());
    }

private:
    std::string n, old;
    bool had = false;
};

std::string Str(const DynamicString<char>& s) {
    return s.GetString();
}

void Touch(const std::string& p, const std::string& data = "x") {
    SystemTestTmp::Write(p, data);
}

// Works for file and folder entries alike, since both have a path, and keeps the order of the
// container for tests that check it.
template <class E>
std::vector<std::string> Paths(const Container<E>& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.Count(); ++i)
        v.push_back(c[i]->path);
    return v;
}

// For tests where the order is not the point. Sorting is by bytes, so capitals come first:
// "Tool.app" stands before "c.s3d" in the expected lists.
template <class E>
std::vector<std::string> SortedPaths(const Container<E>& c) {
    std::vector<std::string> v = Paths(c);
    std::sort(v.begin(), v.end());
    return v;
}

// ---------------------------------------------------------------------------
// Folders

TEST(SysIOFolders, VersionFolderName) {
    EXPECT_EQ(Str(SysIO::KemdoVersionDirName()), "ver2025.2");
}

TEST(SysIOFolders, PerUserFoldersUnderTheSettingsRoot) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    EnvGuard root("STAVORA_SETTINGS_ROOT", tmp.dir.c_str());
    TestSysIO sys;
    Path<char> p;

    const std::string user = tmp.dir + "/Library/Preferences/Pelvane3D";
    // Without the flag the call still succeeds and gives the full path; it just makes nothing on
    // disk.
    EXPECT_TRUE(sys.PathToUsersPelvane3DPlatfVerDir(p, false));
    EXPECT_EQ(Str(p), user + "/LightWave/ver2025.2");
    EXPECT_FALSE(fs::exists(tmp / "Library"));  // nothing made without the flag

    EXPECT_TRUE(sys.PathToUsersPelvane3DPlatfVerDir(p, true));
    EXPECT_EQ(Str(p), user + "/LightWave/ver2025.2");
    EXPECT_TRUE(SysIO::IsDir(p.GetString()));
    EXPECT_TRUE(sys.PathToUsersPelvane3DPlatfVerDir(p, true));  // again: no change

    EXPECT_TRUE(SysIO::PathToLogDir(p));
    EXPECT_EQ(Str(p), user + "/Log");

    EXPECT_TRUE(sys.PathToProgramsPelvane3DPlatfDir(p, false));
    EXPECT_EQ(Str(p), tmp.dir + "/Applications/Pelvane3D/LightWave");
    EXPECT_FALSE(fs::exists(tmp / "Applications"));
    EXPECT_TRUE(sys.PathToProgramsPelvane3DPlatfDir(p, true));
    EXPECT_TRUE(SysIO::IsDir(p.GetString()));
}

TEST(SysIOFolders, HomeIsTheRootWithoutOverride) {
    SystemTestTmp tmp;
    EnvGuard root("STAVORA_SETTINGS_ROOT", nullptr);
    // The slash at the end is on purpose. The root is joined as it stands, which gives
    // "//Library"; the system reads repeated slashes as one, so the folder is still found under
    // the single-slash path.
    EnvGuard home("HOME", (tmp.dir + "/").c_str());
    Path<char> p;
    EXPECT_TRUE(SysIO::PathToUsersPelvane3DDir(p, true));
    EXPECT_EQ(Str(p), tmp.dir + "//Library/Preferences/Pelvane3D");
    EXPECT_TRUE(fs::is_directory(tmp / "Library/Preferences/Pelvane3D"));
    EXPECT_TRUE(SysIO::PathToProgramsPelvane3DDir(p, false));
    EXPECT_EQ(Str(p), tmp.dir + "//Applications/Pelvane3D");
}

TEST(SysIOFolders, MissingRootIsEmptyAndNeverCreated) {
    EnvGuard root("STAVORA_SETTINGS_ROOT", nullptr);
    EnvGuard home("HOME", nullptr);
    Path<char> p;
    // With both variables unset the root is empty and the path would start at "/". Asking for the
    // name succeeds, but asking to create it must fail, even for a user allowed to write there.
    EXPECT_TRUE(SysIO::PathToUsersPelvane3DDir(p, false));
    EXPECT_EQ(Str(p), "/Library/Preferences/Pelvane3D");
    EXPECT_FALSE(SysIO::PathToUsersPelvane3DDir(p, true));
    EXPECT_FALSE(SysIO::PathToLogDir(p));
    EXPECT_FALSE(SysIO::IsDir("/Library/Preferences/Pelvane3D"));
}

TEST(SysIOFolders, ParamMapFileAndFileKinds) {
    TestSysIO sys;
    Path<char> p;
    EXPECT_FALSE(sys.PathToParamMapFile(p));
    // Until this folder is set the call above fails. The value ends in "/", and the result holds a
    // single slash before the file name.
    sys.dll_dir = "/plug/ins/";
    EXPECT_TRUE(sys.PathToParamMapFile(p));
    EXPECT_EQ(Str(p), "/plug/ins/param_map.kemdo");

    // The index is the value of the file filter. Entry 0 expects a null mask and entry 7 an empty
    // one, which are different answers.
    const char* masks[] = {nullptr, "txt", "s1d", "s2d", "s3d", "kemdo", "nurbs", ""};
    for (int k = 0; k < 8; ++k) {
        const char* m = sys.FileFilterToMask(e_FileFilter(k));
        if (masks[k] == nullptr)
            EXPECT_EQ(m, nullptr);
        else
            EXPECT_STREQ(m, masks[k]) << k;
        EXPECT_STREQ(sys.FileFilterToName(e_FileFilter(k)), "");
    }
    EXPECT_STREQ(sys.GetStringDialog("Enter Name"), "");
    EXPECT_EQ(sys.HostNumber(), 0);
}

TEST(SysIOFolders, AppBundleOfAPath) {
    // The path is cut after the last component that ends in ".app", so with Inner.app and
    // Outer.app it stops at Outer.app. A bare ".app" counts as a bundle; "b.app.bak" and "app" do
    // not, because the ending must close the component and include the dot.
    const struct {
        const char* in;
        const char* out;  // null: no bundle
    } cases[] = {
        {"/Applications/Host.app/Contents/MacOS/host", "/Applications/Host.app"},
        {"/x.app/y.d/z", "/x.app"},
        {"rel/My.app", "rel/My.app"},
        {"/a/Inner.app/b/Outer.app/c", "/a/Inner.app/b/Outer.app"},
        {"/a/.app/x", "/a/.app"},
        {"/a/b.app.bak/c", nullptr},
        {"/a/app/x", nullptr},
        {"/usr/bin/host", nullptr},
        {"/", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        Path<char> p(c.in);
        EXPECT_EQ(SysIO::CutToAppBundle(p), c.out != nullptr) << c.in;
        // When no bundle is found the path is emptied rather than left as it came in, so a caller
        // must not expect its input back.
        EXPECT_EQ(Str(p), c.out ? c.out : "") << c.in;
    }
    Path<char> exe;
    EXPECT_FALSE(SysIO::PathToCurrentExe(exe));  // the test program lies in no bundle
    EXPECT_EQ(SysIO::DetectExeBits("/bin/sh"), -1);
}

TEST(SysIOFolders, OwnModuleThroughTheLoader) {
    Path<char> p;
    ASSERT_TRUE(SysIO::PathToModuleFile(p));
    // The core is linked into this test program, or into the shared core
    // beside it (the sanitized test build).
    const fs::path exe = fs::canonical("/proc/self/exe");
    const fs::path got(Str(p));
    EXPECT_TRUE(got == exe || got == exe.parent_path() / "libstavora_core_shared.so") << got;
    ASSERT_TRUE(SysIO::PathToModuleDir(p));
    EXPECT_EQ(fs::path(Str(p)), exe.parent_path());
}

TEST(OsSys, MakeDirRecur) {
    SystemTestTmp tmp;
    EXPECT_FALSE(OsSys::MakeDirRecur(""));
    EXPECT_FALSE(OsSys::MakeDirRecur(nullptr));
    EXPECT_TRUE(OsSys::MakeDirRecur("/"));
    EXPECT_TRUE(OsSys::MakeDirRecur(tmp.dir.c_str()));  // all there already
    EXPECT_TRUE(OsSys::MakeDirRecur((tmp / "a/b/c").c_str()));
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
    // Doubled and trailing slashes make no empty folder names: "a//d/" is the same as "a/d".
    EXPECT_TRUE(OsSys::MakeDirRecur((tmp / "a//d/").c_str()));
    EXPECT_TRUE(fs::is_directory(tmp / "a/d"));
    struct stat st;
    ASSERT_EQ(stat((tmp / "a/b").c_str(), &st), 0);
    // New folders ask for 0775 and the process mask takes bits away: with a mask of 022 the result
    // is 0755.
    EXPECT_EQ(
        st.st_mode & 0777, 0775u & ~[] {
            // The mask can be read with umask only by setting it, so it is set to 0 and put back
            // at once.
            mode_t m = umask(0);
            umask(m);
            return m;
        }());
    // A file in the way is no folder.
    Touch(tmp / "file");
    // The path exists, but as a file, so success here would mislead a caller about to put files
    // into it.
    EXPECT_FALSE(OsSys::MakeDirRecur((tmp / "file").c_str()));
    EXPECT_FALSE(OsSys::MakeDirRecur((tmp / "file/sub").c_str()));
    // Relative paths grow from the working folder.
    const fs::path old = fs::current_path();
    // Changes the working folder of the whole process, so it is restored right after the call. The
    // check that follows does not depend on it.
    fs::current_path(tmp.dir);
    EXPECT_TRUE(OsSys::MakeDirRecur("r1/r2"));
    fs::current_path(old);
    EXPECT_TRUE(fs::is_directory(tmp / "r1/r2"));
}

TEST(OsSys, OpenFileRecurMakesTheParentForWriting) {
    SystemTestTmp tmp;
    const std::string p = tmp / "x/y/z.txt";
    // Opening for reading must not make folders: a failed read would otherwise leave an empty "x"
    // behind.
    EXPECT_EQ(OsSys::OpenFileRecur(p.c_str(), e_RWRead), nullptr);
    EXPECT_FALSE(fs::exists(tmp / "x"));
    FILE* f = SysIO::OpenFileRecur(p.c_str(), e_RWWrite);
    ASSERT_NE(f, nullptr);
    fputs("abc", f);
    fclose(f);
    f = OsSys::OpenFileRecur(p.c_str(), e_RWRead);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(SystemTestTmp::Read(p), "abc");
    // No "/": no parent to make, no second try.
    EXPECT_EQ(OsSys::OpenFileRecur("", e_RWWrite), nullptr);
    Touch(tmp / "blocker");
    // A file stands where the parent folder should be, so the parent cannot be made and the open
    // fails.
    EXPECT_EQ(OsSys::OpenFileRecur((tmp / "blocker/f").c_str(), e_RWWrite), nullptr);
}

// ---------------------------------------------------------------------------
// File status and deletes

TEST(SysIOFiles, StatusOfFilesAndFolders) {
    SystemTestTmp tmp;
    const std::string f = tmp / "f.bin";
    Touch(f, std::string(1234, 'q'));
    // Access time comes first, modification time second. The two differ, so returning the wrong
    // one would show.
    struct utimbuf times = {1000000000, 1234567890};
    ASSERT_EQ(utime(f.c_str(), &times), 0);
    // Longer than the 255 bytes Linux file systems usually allow for a name, so the status call
    // fails for another reason than a missing file. That is how code 2 is reached instead of 1.
    const std::string longname = tmp / (std::string(300, 'n'));

    EXPECT_TRUE(SysIO::IsFile(f.c_str()));
    EXPECT_FALSE(SysIO::IsDir(f.c_str()));
    EXPECT_TRUE(SysIO::IsDir(tmp.dir.c_str()));
    EXPECT_FALSE(SysIO::IsFile(tmp.dir.c_str()));
    EXPECT_FALSE(SysIO::IsFile((tmp / "none").c_str()));
    EXPECT_FALSE(SysIO::IsFile(nullptr));

    // Start values no call should produce, so that an output written or left alone can be told
    // apart.
    uint64_t size = 7;
    long time = 7;
    EXPECT_EQ(SysIO::FileSize(f.c_str(), size), 0);
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(SysIO::LastModifTime(f.c_str(), time), 0);
    EXPECT_EQ(time, 1234567890);
    size = 7;
    // Code 1 covers a folder, a missing file and a path below a plain file. The failing calls must
    // leave size at 7 and time at its last good value, which is checked after the group.
    EXPECT_EQ(SysIO::FileSize(tmp.dir.c_str(), size), 1);
    EXPECT_EQ(SysIO::FileSize((tmp / "none").c_str(), size), 1);
    EXPECT_EQ(SysIO::FileSize((f + "/under").c_str(), size), 1);
    EXPECT_EQ(SysIO::FileSize(longname.c_str(), size), 2);
    EXPECT_EQ(SysIO::LastModifTime(tmp.dir.c_str(), time), 1);
    EXPECT_EQ(SysIO::LastModifTime(longname.c_str(), time), 2);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(time, 1234567890);

    fs::create_directory(tmp / "d");
    Touch(tmp / "d/in");
    // Folders are deleted only when empty and files only as files, so "in" has to go before "d"
    // can.
    EXPECT_FALSE(SysIO::DelDir((tmp / "d").c_str()));  // not empty
    EXPECT_FALSE(SysIO::DelFile((tmp / "d").c_str()));
    EXPECT_TRUE(SysIO::DelFile((tmp / "d/in").c_str()));
    EXPECT_FALSE(SysIO::DelFile((tmp / "d/in").c_str()));
    EXPECT_TRUE(SysIO::DelDir((tmp / "d").c_str()));
}

// ---------------------------------------------------------------------------
// Scans

class SysIOScan : public testing::Test {
protected:
    // Builds names that each test one rule: b.S3D differs in case, a.s3d2 is longer than the mask,
    // c.s3d is a folder with a matching name and Tool.app is a bundle. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        ASSERT_TRUE(tmp.Ok());
        root = tmp / "root";
        for (const char* d : {"root/c.s3d", "root/lib/sub", "root/Tool.app/inner", "outside"})
            fs::create_directories(tmp / d);
        for (const char* f : {"root/a.s3d", "root/b.S3D", "root/a.s3d2", "root/c.s3d/g.s3d", "root/lib/d.s3d",
                              "root/lib/sub/e.s3d", "root/Tool.app/f.s3d", "outside/h.s3d"})
            Touch(tmp / f);
        // A link to a folder counts as a file and is never entered.
        fs::create_directory_symlink(tmp / "outside", tmp / "root/ln.s3d");
        // Its name does not match "*.s3d", so it shows up in the unmasked file scan only.
        fs::create_directory_symlink(tmp / "outside", tmp / "root/dirlink");
    }
    SystemTestTmp tmp;
    std::string root;
};

TEST_F(SysIOScan, FilesMatchTheMaskCaseSensitively) {
    Container<WFILE> files;
    SysIO::ScanFiles(files, root.c_str(), "*.s3d", false);
    // c.s3d is missing because it is a folder, while ln.s3d is listed because a link counts as a
    // file.
    EXPECT_EQ(SortedPaths(files), (std::vector<std::string>{root + "/a.s3d", root + "/ln.s3d"}));
    EXPECT_EQ(files.Capacity(), 64);  // grows in steps of 64
    for (int i = 0; i < files.Count(); ++i)
        EXPECT_EQ(root + "/" + files[i]->name, std::string(files[i]->path));
}

TEST_F(SysIOScan, RecursiveFilesSkipBundlesAndLinks) {
    Container<WFILE> files;
    SysIO::ScanFiles(files, root.c_str(), "*.s3d", true);
    const std::vector<std::string> paths = Paths(files);
    // Tool.app/f.s3d and outside/h.s3d must be missing, as bundles and links are not entered. The
    // folder c.s3d is entered like any other, so g.s3d is found.
    EXPECT_EQ(SortedPaths(files),
              (std::vector<std::string>{root + "/a.s3d", root + "/c.s3d/g.s3d", root + "/lib/d.s3d",
                                        root + "/lib/sub/e.s3d", root + "/ln.s3d"}));
    // Files of a folder come before those of its sub-folders.
    auto at = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) - paths.begin(); };
    // A path that is not found gets the index one past the end, which could pass as "later". The
    // full comparison above has already shown that these paths are present.
    EXPECT_LT(at(root + "/a.s3d"), at(root + "/lib/d.s3d"));
    EXPECT_LT(at(root + "/lib/d.s3d"), at(root + "/lib/sub/e.s3d"));

    Container<WFILE> all;
    // A null mask lists every file.
    SysIO::ScanFiles(all, root.c_str(), nullptr, false);
    // By name, whatever order the file system keeps: a browser's stored
    // index must name the same file on every machine.
    EXPECT_EQ(Paths(all), (std::vector<std::string>{root + "/a.s3d", root + "/a.s3d2", root + "/b.S3D",
                                                    root + "/dirlink", root + "/ln.s3d"}));
}

TEST_F(SysIOScan, DirectoriesDepthFirst) {
    Container<WDIR> dirs;
    // The slash at the end of the root must not be doubled in the results. The bundle itself is
    // listed, but the folder inside it is not, and links do not count as folders.
    SysIO::ScanDirectories(dirs, (root + "/").c_str(), "*", true);
    const std::vector<std::string> paths = Paths(dirs);
    EXPECT_EQ(SortedPaths(dirs), (std::vector<std::string>{root + "/Tool.app", root + "/c.s3d", root + "/lib",
                                                           root + "/lib/sub"}));
    auto at = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) - paths.begin(); };
    // A sub-folder follows its parent directly, before the parent's siblings.
    EXPECT_EQ(at(root + "/lib/sub"), at(root + "/lib") + 1);

    Container<WDIR> masked;
    SysIO::ScanDirectories(masked, root.c_str(), "*.s3d", true);
    ASSERT_EQ(masked.Count(), 1);
    EXPECT_STREQ(masked[0]->path, (root + "/c.s3d").c_str());
    EXPECT_STREQ(masked[0]->name, "c.s3d");

    // Sub-folders are entered even when their own name does not match.
    Container<WDIR> subs;
    // "lib" does not match and is left out, yet the scan goes through it to reach "sub".
    SysIO::ScanDirectories(subs, root.c_str(), "s*", true);
    ASSERT_EQ(subs.Count(), 1);
    EXPECT_STREQ(subs[0]->path, (root + "/lib/sub").c_str());
}

TEST_F(SysIOScan, MissingFolderAddsNothing) {
    Container<WFILE> files;
    Container<WDIR> dirs;
    SysIO::ScanFiles(files, (tmp / "none").c_str(), "*", true);
    SysIO::ScanDirectories(dirs, (tmp / "none").c_str(), "*", true);
    SysIO::ScanFiles(files, nullptr, "*", true);
    // A folder path of 400 characters is too long for an entry. Like a null or missing folder, it
    // adds nothing.
    SysIO::ScanFiles(files, std::string(400, 'x').c_str(), "*", true);
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(dirs.Count(), 0);
}

TEST(SysIOScanLimits, PathsBeyond258CharactersAreLeftOut) {
    SystemTestTmp tmp;
    const std::string f = tmp.dir;
    // The 1 is for the slash. With a temporary folder of 20 characters the name gets 258 - 20 - 1
    // = 237, for a path of exactly 258; one character more makes 259 and is left out.
    const size_t fit = 258 - f.size() - 1;  // name length that just fits
    // The longer name must still be one the file system can create, which means at most 255 bytes.
    // Otherwise the test would measure that limit instead of the scan's.
    ASSERT_LT(fit + 1, 256u);
    const std::string ok(fit, 'a'), too_long(fit + 1, 'b');
    Touch(tmp / ok);
    Touch(tmp / too_long);
    fs::create_directory(tmp / std::string(fit + 1, 'c'));
    Container<WFILE> files;
    SysIO::ScanFiles(files, f.c_str(), "*", true);
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(std::string(files[0]->name), ok);
    EXPECT_EQ(std::string(files[0]->path).size(), 258u);
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, f.c_str(), "*", true);
    EXPECT_EQ(dirs.Count(), 0);
}

TEST(SysIOScanEntries, OrderByPath) {
    WFILE a, b;
    std::snprintf(a.path, sizeof a.path, "%s", "/x/a");
    // The bytes must be compared as unsigned. As signed values 0xC3 is negative and would sort
    // before 'a'.
    std::snprintf(b.path, sizeof b.path, "%s", "/x/\xc3\xa9");  // bytes above 0x7F sort last
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a == b);
    std::snprintf(b.path, sizeof b.path, "%s", "/x/a");
    EXPECT_TRUE(a == b);

    // Scan lists sort by their paths.
    Container<WDIR> c;
    // The new entry's path is filled in place, in an order that is not sorted.
    for (const char* p : {"/l/b", "/l/a/z", "/l/C", "/l/a"})
        std::snprintf(c.AddEmptyM(4)->path, SYSIO_PATH_SIZE, "%s", p);
    // The last argument is the index of the last element, not the count. The pointers are sorted,
    // not the entries, and a path sorts before longer ones that begin with it: "/l/a", then
    // "/l/a/z".
    SortCont(const_cast<WDIR**>(c.begin()), 0, c.Count() - 1);
    EXPECT_EQ(Paths(c), (std::vector<std::string>{"/l/C", "/l/a", "/l/a/z", "/l/b"}));
}

// ---------------------------------------------------------------------------
// Copies and deletes of trees

struct Recording : SysIOInfoCallback {
    // Turns each event into "action source target", with "-" for a null source. Copies and new
    // folders arrive with action 1, deletes with 0.
    void Info(int action, const char* src, const char* dst) override {
        events.push_back(std::to_string(action) + " " + (src ? src : "-") + " " + dst);
    }
    std::vector<std::string> events;
};

// Looks at the link itself and compares the stored target text, so a relative target must stay
// relative. The target need not exist.
bool IsLinkTo(const std::string& p, const std::string& target) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p, ec).string() == target;
}

TEST(SysIOCopy, FileCopyReportsItsOutcome) {
    SystemTestTmp tmp;
    const std::string src = tmp / "src.txt", dst = tmp / "dst.txt";
    Touch(src, "new data");

    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), e_FileOvrOverwrite));
    EXPECT_EQ(SystemTestTmp::Read(dst), "new data");
    Touch(dst, "kept");
    // In keep mode an existing target counts as success although nothing is copied, so true does
    // not mean that the contents are equal.
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), e_FileOvrKeep));
    EXPECT_EQ(SystemTestTmp::Read(dst), "kept");
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), e_FileOvrOverwrite));
    EXPECT_EQ(SystemTestTmp::Read(dst), "new data");

    // Failures are reported, and the old target survives them.
    Touch(dst, "old");
    EXPECT_FALSE(SysIO::CpyFile((tmp / "none").c_str(), dst.c_str(), e_FileOvrOverwrite));
    EXPECT_FALSE(SysIO::CpyFile(tmp.dir.c_str(), dst.c_str(), e_FileOvrOverwrite));
    EXPECT_EQ(SystemTestTmp::Read(dst), "old");
    EXPECT_FALSE(SysIO::CpyFile(src.c_str(), (tmp / "nofolder/x").c_str(), e_FileOvrOverwrite));
    fs::create_directory(tmp / "adir");
    // A folder as the target is a failure; the file is not placed inside it.
    EXPECT_FALSE(SysIO::CpyFile(src.c_str(), (tmp / "adir").c_str(), e_FileOvrOverwrite));
    EXPECT_FALSE(SysIO::CpyFile(nullptr, dst.c_str(), e_FileOvrOverwrite));
    // No temporary file is left behind.
    int n = 0;
    // Counts entries whose name starts with a dot. The iterator itself leaves out "." and "..", so
    // the expected number is zero.
    for (const auto& e : fs::directory_iterator(tmp.dir))
        n += e.path().filename().string()[0] == '.';
    EXPECT_EQ(n, 0);

    // An empty file copies too.
    Touch(src, "");
    // The target still holds "old", so an empty result shows that its contents were replaced.
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), e_FileOvrOverwrite));
    EXPECT_EQ(SystemTestTmp::Read(dst), "");
}

TEST(SysIOCopy, TargetLinkIsReplacedNotWrittenThrough) {
    SystemTestTmp tmp;
    const std::string src = tmp / "src.txt", victim = tmp / "victim.txt", dst = tmp / "dst.txt";
    Touch(src, "copy");
    Touch(victim, "untouched");
    // Writing to the target in place would follow the link and change the victim file. The copy
    // has to put a new file where the link stood.
    fs::create_symlink(victim, dst);
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), e_FileOvrOverwrite));
    EXPECT_EQ(SystemTestTmp::Read(victim), "untouched");
    // symlink_status looks at the entry itself; the plain status would follow a link and hide it.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dst)));
    EXPECT_EQ(SystemTestTmp::Read(dst), "copy");
}

TEST(SysIOCopy, LargeFileCopiesWhole) {
    SystemTestTmp tmp;
    std::string data(300000, 0);
    // The product repeats every 256 bytes, and the shifted term moves the pattern on every 512, so
    // a block that is lost, repeated or swapped with its neighbour shows up. The data also holds
    // zero bytes, which a copy working on strings would stop at.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + (i >> 9));
    Touch(tmp / "big", data);
    EXPECT_TRUE(SysIO::CpyFile((tmp / "big").c_str(), (tmp / "big2").c_str(), e_FileOvrOverwrite));
    EXPECT_EQ(SystemTestTmp::Read(tmp / "big2"), data);
}

class SysIOTree : public testing::Test {
protected:
    // One link names a file inside the tree by a relative path, the other a folder outside it. The
    // file "secret" shows whether a copy or delete went through the second one.
    void SetUp() override {
        ASSERT_TRUE(tmp.Ok());
        src = tmp / "src";
        dst = tmp / "dst";
        fs::create_directories(src + "/sub/deeper");
        fs::create_directories(src + "/empty");
        fs::create_directories(tmp / "outside");
        Touch(src + "/f1", "one");
        Touch(src + "/sub/f2", "two");
        Touch(src + "/sub/deeper/f3", "three");
        Touch(tmp / "outside/secret", "secret");
        fs::create_symlink("f1", src + "/lnk");
        fs::create_directory_symlink(tmp / "outside", src + "/dirlnk");
    }
    SystemTestTmp tmp;
    std::string src, dst;
};

TEST_F(SysIOTree, CopyTreeCopiesLinksAsLinks) {
    fs::create_directory(dst);
    Recording rec;
    EXPECT_TRUE(SysIO::CpyDirContent(src.c_str(), dst.c_str(), e_FileOvrOverwrite, &rec));
    EXPECT_EQ(SystemTestTmp::Read(dst + "/f1"), "one");
    EXPECT_EQ(SystemTestTmp::Read(dst + "/sub/f2"), "two");
    EXPECT_EQ(SystemTestTmp::Read(dst + "/sub/deeper/f3"), "three");
    EXPECT_TRUE(fs::is_directory(dst + "/empty"));
    // The target text is copied as it is, so in the new tree "lnk" names the copied f1 and not the
    // one in the source.
    EXPECT_TRUE(IsLinkTo(dst + "/lnk", "f1"));
    EXPECT_TRUE(IsLinkTo(dst + "/dirlnk", tmp / "outside"));

    const std::set<std::string> got(rec.events.begin(), rec.events.end());
    // Files and links carry their source, new folders show "-". The target folder existed before,
    // so it has no event, and nothing below dirlnk may appear.
    const std::set<std::string> want = {
        "1 " + src + "/f1 " + dst + "/f1",
        "1 " + src + "/lnk " + dst + "/lnk",
        "1 " + src + "/dirlnk " + dst + "/dirlnk",
        "1 - " + dst + "/sub",
        "1 " + src + "/sub/f2 " + dst + "/sub/f2",
        "1 - " + dst + "/sub/deeper",
        "1 " + src + "/sub/deeper/f3 " + dst + "/sub/deeper/f3",
        "1 - " + dst + "/empty",
    };
    EXPECT_EQ(got, want);
    // A set hides repeats, so the plain count is needed to show that nothing was reported twice.
    EXPECT_EQ(rec.events.size(), want.size());

    // Copying again keeps what is there in keep mode, and reports no new
    // folders.
    Touch(dst + "/sub/f2", "mine");
    Recording again;
    EXPECT_TRUE(SysIO::CpyDirContent(src.c_str(), dst.c_str(), e_FileOvrKeep, &again));
    EXPECT_EQ(SystemTestTmp::Read(dst + "/sub/f2"), "mine");
    // The first four characters "1 - " mark a new folder; on a second copy the folders are all
    // there already.
    for (const std::string& e : again.events)
        EXPECT_NE(e.substr(0, 4), "1 - ") << e;
    EXPECT_TRUE(SysIO::CpyDirContent(src.c_str(), dst.c_str(), e_FileOvrOverwrite, nullptr));
    EXPECT_EQ(SystemTestTmp::Read(dst + "/sub/f2"), "two");
}

TEST_F(SysIOTree, CopyTreeFailsOnWhatStandsInTheWay) {
    fs::create_directory(dst);
    Touch(dst + "/sub", "a file where a folder belongs");
    EXPECT_FALSE(SysIO::CpyDirContent(src.c_str(), dst.c_str(), e_FileOvrOverwrite, nullptr));
    // A link in the target is not followed into the folder it names.
    fs::remove(dst + "/sub");
    fs::create_directory_symlink(tmp / "outside", dst + "/sub");
    EXPECT_FALSE(SysIO::CpyDirContent(src.c_str(), dst.c_str(), e_FileOvrOverwrite, nullptr));
    // Had the link been followed, sub/f2 would have landed here in the outside folder.
    EXPECT_FALSE(fs::exists(tmp / "outside/f2"));
    // The target folder itself must exist; the folders below it are made.
    EXPECT_FALSE(SysIO::CpyDirContent((src + "/sub").c_str(), (tmp / "new/place").c_str(), e_FileOvrOverwrite,
                                      nullptr));
    fs::create_directories(tmp / "new/place");
    // The contents of the source go straight into the target, without a "sub" level: deeper/f3
    // becomes new/place/deeper/f3.
    EXPECT_TRUE(SysIO::CpyDirContent((src + "/sub").c_str(), (tmp / "new/place").c_str(), e_FileOvrOverwrite,
                                     nullptr));
    EXPECT_EQ(SystemTestTmp::Read(tmp / "new/place/deeper/f3"), "three");
}

TEST_F(SysIOTree, DeleteTreeNeverFollowsLinks) {
    Recording rec;
    EXPECT_TRUE(SysIO::DelDirRecursive(src.c_str(), &rec));
    // Looks at the entry without following it, so even a link left under this name would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(src)));
    EXPECT_EQ(SystemTestTmp::Read(tmp / "outside/secret"), "secret");
    ASSERT_FALSE(rec.events.empty());
    // The top folder can be removed only once it is empty, so its event has to be the last.
    EXPECT_EQ(rec.events.back(), "0 - " + src);
    const std::set<std::string> got(rec.events.begin(), rec.events.end());
    for (const std::string& p : {src + "/f1", src + "/lnk", src + "/dirlnk", src + "/sub/f2",
                                 src + "/sub/deeper/f3", src + "/sub/deeper", src + "/sub", src + "/empty"})
        EXPECT_EQ(got.count("0 - " + p), 1u) << p;
    // Three entries at the top (f1 and two links), f2 and f3 below, and four folders counting src
    // itself: 3 + 2 + 4 = 9. Going through dirlnk would add "secret".
    EXPECT_EQ(rec.events.size(), 9u);
    // Inner folders go before the folder that holds them.
    auto at = [&](const std::string& p) {
        return std::find(rec.events.begin(), rec.events.end(), "0 - " + p) - rec.events.begin();
    };
    EXPECT_LT(at(src + "/sub/deeper/f3"), at(src + "/sub/deeper"));
    EXPECT_LT(at(src + "/sub/deeper"), at(src + "/sub"));

    EXPECT_FALSE(SysIO::DelDirRecursive((tmp / "none").c_str(), nullptr));
}

TEST_F(SysIOTree, DeleteBySourceRemovesOnlyWhatTheSourceHolds) {
    // The target gets entries that the source has too, plus f8, f9 and keepdir, which it does not
    // have and which must therefore stay.
    fs::create_directories(dst + "/sub/deeper");
    fs::create_directories(dst + "/empty");
    fs::create_directories(dst + "/keepdir");
    Touch(dst + "/f1");
    Touch(dst + "/f9", "mine");
    Touch(dst + "/sub/f2");
    Touch(dst + "/sub/f8", "mine");
    Touch(dst + "/sub/deeper/f3");
    fs::create_symlink("anything", dst + "/lnk");  // a link named like a source entry goes
    // A target link named like a source folder is not entered.
    fs::create_directories(src + "/ext");
    // Carries the same name as the file in the outside folder, so a delete that went through the
    // target link "ext" would remove that file.
    Touch(src + "/ext/secret");
    fs::create_directory_symlink(tmp / "outside", dst + "/ext");

    Recording rec;
    EXPECT_TRUE(SysIO::DelDirContentBySrc(src.c_str(), dst.c_str(), false, &rec));
    EXPECT_FALSE(fs::exists(dst + "/f1"));
    // The link names nothing that exists, so a plain existence check would read false even if the
    // link were still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dst + "/lnk")));
    EXPECT_FALSE(fs::exists(dst + "/sub/f2"));
    EXPECT_FALSE(fs::exists(dst + "/sub/deeper/f3"));
    EXPECT_EQ(SystemTestTmp::Read(dst + "/f9"), "mine");
    EXPECT_EQ(SystemTestTmp::Read(dst + "/sub/f8"), "mine");
    EXPECT_TRUE(fs::is_directory(dst + "/sub/deeper"));
    EXPECT_TRUE(fs::is_directory(dst + "/empty"));
    EXPECT_EQ(SystemTestTmp::Read(tmp / "outside/secret"), "secret");

    // With folder removal the emptied folders go, the others stay.
    Recording rec2;
    // The files went in the first run, and finding them gone is no failure. Only two folders are
    // now empty and removable; "sub" still holds f8, and leaving it does not turn the result to
    // false.
    EXPECT_TRUE(SysIO::DelDirContentBySrc(src.c_str(), dst.c_str(), true, &rec2));
    EXPECT_FALSE(fs::exists(dst + "/sub/deeper"));
    EXPECT_FALSE(fs::exists(dst + "/empty"));
    EXPECT_TRUE(fs::is_directory(dst + "/sub"));  // holds f8
    EXPECT_TRUE(fs::is_directory(dst + "/keepdir"));
    const std::set<std::string> got(rec2.events.begin(), rec2.events.end());
    EXPECT_EQ(got, (std::set<std::string>{"0 - " + dst + "/sub/deeper", "0 - " + dst + "/empty"}));
    // With folder removal on, a link standing where the source has a folder still stays.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dst + "/ext")));
}

// ---------------------------------------------------------------------------
// Text files

TEST(SysIOText, RoundTripAndCodes) {
    SystemTestTmp tmp;
    const std::string p = tmp / "t.txt";
    // The literal is split because 'e' is a hex digit and would otherwise be read as part of the
    // escape \x9f. The mixed line ends must come back unchanged, as no translation is done.
    DynamicString<char> text(
        "Gr\xc3\xbc\xc3\x9f"
        "e\nline two\r\n");
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(p.c_str(), text), 0);
    EXPECT_EQ(SystemTestTmp::Read(p), std::string(text.GetString()));
    DynamicString<char> back;
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(p.c_str(), back), 0);
    EXPECT_TRUE(back.IsEqual(text));

    // An empty string writes an empty file; an empty file reads as "".
    DynamicString<char> none;
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(p.c_str(), none), 0);
    EXPECT_TRUE(fs::exists(p));
    EXPECT_EQ(fs::file_size(p), 0u);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDASTR(p.c_str(), back), 0);
    // The count includes the closing zero: 1 for an empty text, and 3 for "ab" further down.
    EXPECT_EQ(back.Count(), 1);

    // Reading stops at the first zero byte.
    Touch(p, std::string("ab\0cd", 5));
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(p.c_str(), back), 0);
    EXPECT_EQ(Str(back), "ab");
    EXPECT_EQ(back.Count(), 3);

    // Failures leave the output as it was.
    back.SetString("before");
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDASTR((tmp / "none").c_str(), back), 1);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(tmp.dir.c_str(), back), 1);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR((tmp / std::string(300, 'n')).c_str(), back), 2);
    EXPECT_EQ(Str(back), "before");
    // Code 4 means the target could not be opened, because its folder is missing or because it is
    // a folder itself. No parent folder is made here.
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR((tmp / "none/x").c_str(), text), 4);
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(tmp.dir.c_str(), text), 4);
}

TEST(SysIOText, FullDeviceIsAWriteFailure) {
    // This Linux device can be opened, but writes to it fail as on a full disk, which sets code 6
    // apart from the open failure, code 4. The device has to count as a file here, or the test is
    // skipped.
    if (!SysIO::IsFile("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    DynamicString<char> text("data");
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR("/dev/full", text), 6);
}

// ---------------------------------------------------------------------------
// Time, user and keys

TEST(SysIOSystem, TicksDateUserKeys) {
    const double t0 = SysIO::Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double t1 = SysIO::Ticks();
    // The times are whole milliseconds, so a wait of 20 ms can show as 19. The bound of 18.5 ms
    // allows for that and for rounding in the subtraction.
    EXPECT_GE(t1 - t0, 0.0185);
    EXPECT_NEAR(t1 * 1000.0, std::round(t1 * 1000.0), 1e-6);  // whole milliseconds

    DynamicString<char> d;
    const time_t now = time(nullptr);
    SysIO::DateUTC(d);
    struct tm t;
    gmtime_r(&now, &t);
    char want[40];  // room for any int fields, so the text is never cut
    // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and + 1900. Day and month are
    // padded to two digits: day 5 with tm_mon 2 gives "05.03.".
    std::snprintf(want, sizeof want, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    EXPECT_EQ(Str(d), want);  // (a midnight between the two calls is not worth a retry)

    {
        EnvGuard user("USER", "drafter");
        SysIO::CurrentUserName(d);
        EXPECT_EQ(Str(d), "drafter");
    }
    {
        EnvGuard user("USER", nullptr);
        SysIO::CurrentUserName(d);
        // With no user set the call must clear the text; d still holds "drafter" from the block
        // above.
        EXPECT_EQ(Str(d), "");
    }
    for (int k = -1; k < 5; ++k)
        EXPECT_FALSE(SysIO::IsKeyPressed(k));
}

// ---------------------------------------------------------------------------
// Opening folders and web pages

class SysIOOpener : public testing::Test {
protected:
    // Puts a small script in place of the system's opener. It writes the number of arguments on
    // one line, then each argument followed by a zero byte, to a ".part" file and renames that at
    // the end. The record therefore appears whole or not at all, and Args cannot read half of it.
    void SetUp() override {
        ASSERT_TRUE(tmp.Ok());
        script = tmp / "opener.sh";
        record = script + ".rec";
        SystemTestTmp::Write(script,
                             "#!/bin/sh\n"
                             "out=\"$0.rec\"\n"
                             "printf '%s\\n' \"$#\" > \"$out.part\"\n"
                             "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.part\"; done\n"
                             "mv \"$out.part\" \"$out\"\n");
        // The script is started directly as a program, so without the execute permission the start
        // would fail.
        fs::permissions(script, fs::perms::owner_all);
        // Held by pointer because the script's path is known only now. As the last member it is
        // destroyed first, which restores the variable before the temporary folder object goes.
        guard = std::make_unique<EnvGuard>("STAVORA_OPENER", script.c_str());
    }

    // The opener's arguments once it has run; empty when it did not.
    std::vector<std::string> Args() {
        // The open call returns without waiting for the child, so the record is polled for: 500
        // rounds of 10 ms, about 5 s at most.
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string r = SystemTestTmp::Read(record);
        // Removed so that the next call waits for a new record instead of reading this one again.
        // Removing a missing file does no harm.
        fs::remove(record);
        std::vector<std::string> v;
        const size_t nl = r.find('\n');
        if (nl == std::string::npos)
            return v;
        v.push_back(r.substr(0, nl));  // the count first
        size_t s = nl + 1;
        // Zero bytes separate the arguments because a path may hold line ends but no zero. For
        // "1", a line end, "./-rf" and a zero, s starts at 2, the zero is found at 7 and five
        // characters are taken.
        for (size_t z; (z = r.find('\0', s)) != std::string::npos; s = z + 1)
            v.push_back(r.substr(s, z - s));
        return v;
    }

    SystemTestTmp tmp;
    std::string script, record;
    std::unique_ptr<EnvGuard> guard;
};

TEST_F(SysIOOpener, PathIsOneArgumentWhateverItHolds) {
    // A shell would split this at the space or run the touch command in it. It has to arrive as
    // one argument, byte for byte, quotes and line end included.
    const std::string hostile = tmp / "a b'c\"$(touch pwned);x|y&z\nend";
    EXPECT_TRUE(SysIO::OpenFolder(hostile.c_str()));
    EXPECT_EQ(Args(), (std::vector<std::string>{"1", hostile}));
    // Checked after Args has waited for the opener's record, since an earlier check could pass
    // before the script had run.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(tmp / "pwned"));

    // A relative path that would read as an option is made explicit.
    EXPECT_TRUE(SysIO::OpenFolder("-rf"));
    EXPECT_EQ(Args(), (std::vector<std::string>{"1", "./-rf"}));
    EXPECT_TRUE(SysIO::OpenFolder(Path<char>(tmp.dir.c_str())));
    EXPECT_EQ(Args(), (std::vector<std::string>{"1", tmp.dir}));
    EXPECT_FALSE(SysIO::OpenFolder(""));
    EXPECT_FALSE(SysIO::OpenFolder(Path<char>()));
    EXPECT_FALSE(SysIO::OpenFolder(nullptr));
}

TEST_F(SysIOOpener, WebPageThroughTheSysIOWebHelper) {
    TestSysIO sys;
    const char* url = "https://help.example/help.php?event=plugin_help&a=b c";
    EXPECT_TRUE(sys.GetWeb().OpenWebPage(url));
    EXPECT_EQ(Args(), (std::vector<std::string>{"1", url}));
    // An address beginning with "-" is refused outright, whereas OpenFolder puts "./" in front,
    // which works for a path but not for an address.
    EXPECT_FALSE(sys.GetWebM().OpenWebPage("--help"));
    EXPECT_FALSE(sys.GetWeb().OpenWebPage(""));
    EXPECT_FALSE(sys.GetWeb().OpenWebPage(nullptr));
    // Gives an opener started by mistake time to leave its record; without the wait the check
    // could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(record));  // refused addresses never start it
}

TEST_F(SysIOOpener, MissingOpenerIsReported) {
    // Covers the guard set up by the fixture and hands the script's path back at the end of the
    // test. The name holds slashes, so PATH is not searched, and the failed start reaches the
    // caller as false.
    EnvGuard none("STAVORA_OPENER", (tmp / "no-such-opener").c_str());
    EXPECT_FALSE(SysIO::OpenFolder(tmp.dir.c_str()));
    EXPECT_FALSE(Web().OpenWebPage("https://example.org"));
}

// ---------------------------------------------------------------------------
// Values in metres

// Host units of centimetres.
class CmOsSys : public OsSys {
public:
    // To metres divides by 100 and from metres multiplies by 100, for single values and vectors
    // alike. UnitsScale gives the same ratio, metres per host unit, and has to agree with them.
    void PlatfToMeters(double& v) override { v /= 100.0; }
    void MetersToPlatf(double& v) override { v *= 100.0; }
    void PlatfToMeters(Vec3<double>& v) override { v = v * 0.01; }
    void MetersToPlatf(Vec3<double>& v) override { v = v * 100.0; }
    double UnitsScale() override { return 0.01; }
};

TEST(BFile, ValuesInMetresRoundTrip) {
    SystemTestTmp tmp;
    const std::string p = tmp / "lib/shape.s3d";
    // This object is shared by the whole process. MoveObj hands it the centimetre version, and
    // ResetObj at the end of the test takes that away again, so later tests do not inherit its
    // units.
    g_os_sys.MoveObj(new CmOsSys);
    {
        BFile w;
        ASSERT_TRUE(w.Open(p.c_str(), e_RWWrite));  // makes the folder
        EXPECT_TRUE(w.WriteDBLuni(150.0));
        EXPECT_TRUE(w.WriteVEC3Duni(Vec3<double>(100.0, -250.0, 0.5)));
        EXPECT_TRUE(w.Close());
    }
    // The file holds metres with six decimals, one value or vector per line: 150 becomes 1.5, -250
    // becomes -2.5 and 0.5 becomes 0.005.
    EXPECT_EQ(SystemTestTmp::Read(p), "1.500000\n1.000000 -2.500000 0.005000\n");
    BFile r;
    ASSERT_TRUE(r.Open(p.c_str(), e_RWRead));
    double d = 0;
    Vec3<double> v;
    // Values must be read in the order they were written. Each is scaled back on the way in, so
    // 1.5 returns as 150.
    EXPECT_TRUE(r.ReadDBLuni(d));
    EXPECT_DOUBLE_EQ(d, 150.0);
    EXPECT_TRUE(r.ReadVEC3Duni(v));
    EXPECT_DOUBLE_EQ(v.x, 100.0);
    EXPECT_DOUBLE_EQ(v.y, -250.0);
    EXPECT_DOUBLE_EQ(v.z, 0.5);
    // A value that is not in the file, to show that a read at the end of it leaves the variable
    // alone.
    d = 7;
    EXPECT_FALSE(r.ReadDBLuni(d));  // end of file
    EXPECT_EQ(d, 7);
    g_os_sys.ResetObj();
}

TEST(BFile, LinesWithoutNumbersFail) {
    SystemTestTmp tmp;
    const std::string p = tmp / "bad.txt";
    Touch(p, "abc\n");
    BFile r;
    double d = 3;
    Vec3<double> v(1, 2, 3);
    EXPECT_FALSE(r.ReadDBLuni(d));  // no file yet
    ASSERT_TRUE(r.Open(p.c_str(), e_RWRead));
    EXPECT_FALSE(r.ReadDBLuni(d));
    EXPECT_EQ(d, 3);
    EXPECT_FALSE(r.ReadVEC3Duni(v));
    Touch(p, "1.5 2.5\n");
    // Opens again on the same object without closing it first; reading must start at the top of
    // the new contents.
    ASSERT_TRUE(r.Open(p.c_str(), e_RWRead));
    EXPECT_FALSE(r.ReadVEC3Duni(v));  // two numbers are too few
    // The vector keeps its old value as a whole: the two numbers that could be read must not be
    // stored in part.
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.z, 3);
    // With no file open, writing and closing report failure instead of passing silently.
    EXPECT_FALSE(BFile().WriteDBLuni(1.0));
    EXPECT_FALSE(BFile().Close());
}

}  // namespace

}  // namespace SysIOTest
