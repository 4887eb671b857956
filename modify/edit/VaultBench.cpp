/*
 * Loads a folder tree of recorded edit operations, replays them and logs whether each still gives
 * its stored result. Load lists the folders two levels deep and fills one record per case folder.
 * The selection indices then decide what TestObject and TestGroup replay, while TestAll walks
 * everything. All three go through TestVaultCase, which runs the record, checks the replayed model
 * and appends one log line. Loading must come before testing, and each load or test run starts its
 * log anew.
 */
#include "modify/edit/VaultBench.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "foundation/system/Log.h"
#include "foundation/system/SysIO.h"
#include "geometry/mesh/nurbs/NurbsLog.h"
#include "modify/edit/NurbsCompare.h"

namespace {

namespace fs = std::filesystem;

// 67 "-".
const char* const kVaultSep = "-------------------------------------------------------------------";

// Trailing slashes are dropped first, so "/a/b/" gives "b" and not an empty name. A path without a
// slash comes back whole.
std::string VaultLastPart(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t at = p.rfind('/');
    return at == std::string::npos ? p : p.substr(at + 1);
}

// The sub-folders of dir in name order (a listing's own order is the file
// system's, which differs from machine to machine). False on an error other
// than a missing folder; why then says which.
bool VaultSubFolders(const std::string& dir, std::vector<std::string>& out, std::string& why) {
    out.clear();
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return !ec || ec == std::errc::no_such_file_or_directory;
    fs::directory_iterator it(dir, ec), end;
    // The error-code overloads do not throw. A failed increment also ends the loop, so ec is
    // looked at afterwards to tell a broken listing from a finished one.
    for (; !ec && it != end; it.increment(ec)) {
        // A separate code, so that an entry whose type cannot be read is passed over without
        // ending the listing.
        std::error_code e2;
        if (it->is_directory(e2))
            out.push_back(it->path().string());
    }
    if (ec) {
        why = "The vault folder could not be read: " + dir + " (" + ec.message() + ")";
        return false;
    }
    // Plain string order, not numeric: "case10" comes before "case2".
    std::sort(out.begin(), out.end());
    return true;
}

// The text goes in as an argument, so a percent sign in it is printed and not taken as a format.
void VaultLine(const char* log, const char* text) {
    LogPrintfLine(log, "%s", text);
}

void VaultHead(const char* log, const char* title) {
    VaultLine(log, kVaultSep);
    VaultLine(log, title);
    VaultLine(log, kVaultSep);
}

std::string VaultLogPath(const char* name) {
    return SceneLogPath(name);
}

}  // namespace

std::string VaultGroup::Name() const {
    return VaultLastPart(path);
}

VaultBench& VaultBench::Get() {
    static VaultBench bench;
    return bench;
}

// Pointers obtained from Group or Case must not be used after this, since the records behind them
// are gone.
void VaultBench::Clear() {
    groups.Reset();
    group = 0;
    obj = 0;
}

bool VaultBench::Load(const char* root, std::string& why) {
    Clear();
    const std::string log = VaultLogPath(kVaultLoadLog);
    LogNew(log.c_str());
    VaultLine(log.c_str(), "LOAD vault groups:");
    const std::string dir = root ? root : "";
    std::vector<std::string> folders;
    // No vault folder is a normal state: the bench stays empty and the load succeeds.
    if (dir.empty() || !SysIO::IsDir(dir.c_str()))
        return true;
    if (!VaultSubFolders(dir, folders, why))
        return false;
    for (const std::string& f : folders) {
        auto g = std::make_unique<VaultGroup>();
        g->path = f;
        LogPrintfLine(log.c_str(), "Group: %s", g->Name().c_str());
        std::vector<std::string> cases;
        // The result is held back until the group is stored, so the cases listed before an error
        // are still loaded and kept; only then does the load stop.
        const bool listed = VaultSubFolders(f, cases, why);
        for (const std::string& c : cases) {
            auto rec = std::make_unique<VaultObj>();
            // Reports no failure: a case with unreadable files still takes its place in the group,
            // with those parts empty.
            rec->LoadCase(c.c_str(), log.c_str());
            g->cases.Add(rec.release(), int(cases.size()));
        }
        groups.Add(g.release(), int(folders.size()));
        if (!listed)
            return false;
    }
    return true;
}

// The check also covers an empty bench, where the default index 0 is already out of range.
VaultGroup* VaultBench::Group() const {
    return group >= 0 && group < groups.Count() ? groups[group] : nullptr;
}

VaultObj* VaultBench::Case() const {
    const VaultGroup* g = Group();
    return g && obj >= 0 && obj < g->cases.Count() ? g->cases[obj] : nullptr;
}

void VaultBench::SelectGroup(int i) {
    group = i >= 0 && i < groups.Count() ? i : 0;
    // The old case index counted within the previous group and means nothing in the new one.
    obj = 0;
}

void VaultBench::SelectCase(int i) {
    const VaultGroup* g = Group();
    obj = g && i >= 0 && i < g->cases.Count() ? i : 0;
}

bool IsReplayValid(const EditNurbs<double>& op) {
    const Nurbs<double>* m = op.OutNurbs();
    if (!m)
        return false;
    // Null slots in the element list are allowed and skipped; one invalid element fails the whole
    // model.
    for (const Element<double>* el : m->elems)
        if (el && !el->IsValid())
            return false;
    return m->IsValidUv() && m->IsValidMat() && m->IsValidPnts();
}

VaultTestResult TestVaultCase(VaultObj& rec, const char* logPath) {
    // Must run before Replayed is asked, because the test is what builds the operation. A record
    // that could not be compared has code -1 and so is logged as not identical.
    const VaultTestResult r = rec.Test();
    std::string detail;
    if (r.IsDifferent())
        detail = NurbsCompare::DetailText(r);
    if (const EditNurbs<double>* op = rec.Replayed())
        detail += IsReplayValid(*op) ? " obj_OK" : " obj_ER";
    const std::string name = VaultLastPart(rec.casePath);
    if (r.IsDifferent())
        LogPrintfLine(logPath, "Not-Identical: %s\tOBJ : %s", detail.c_str(), name.c_str());
    else
        LogPrintfLine(logPath, "Identical ALL %s\tOBJ : %s", detail.c_str(), name.c_str());
    return r;
}

bool VaultBench::TestObject() {
    const std::string log = VaultLogPath(kVaultTestLog);
    LogNew(log.c_str());
    if (VaultObj* c = Case()) {
        VaultHead(log.c_str(), "TEST object:");
        TestVaultCase(*c, log.c_str());
        return true;
    }
    return false;
}

bool VaultBench::TestGroup() {
    const std::string log = VaultLogPath(kVaultTestLog);
    LogNew(log.c_str());
    if (VaultGroup* g = Group()) {
        VaultHead(log.c_str(), "TEST group:");
        for (int i = 0; i < g->cases.Count(); ++i)
            if (VaultObj* c = g->cases[i])
                TestVaultCase(*c, log.c_str());
        return true;
    }
    return false;
}

bool VaultBench::TestAll() {
    const std::string log = VaultLogPath(kVaultTestLog);
    const char* f = log.c_str();
    LogNew(f);
    VaultHead(f, "TEST ALL:");
    int same = 0, different = 0;
    double total = 0;
    // Indexed like groups, so a null group keeps its unused slot and the later times stay with
    // their names.
    std::vector<double> groupTimes(size_t(groups.Count()), 0.0);
    for (int gi = 0; gi < groups.Count(); ++gi) {
        VaultGroup* g = groups[gi];
        if (!g)
            continue;
        LogPrintfLine(f, "TEST GROUP : %s", g->Name().c_str());
        for (int i = 0; i < g->cases.Count(); ++i) {
            VaultObj* c = g->cases[i];
            // A case folder removed since the load is left out.
            if (!c || !SysIO::IsDir(c->casePath.c_str()))
                continue;
            const VaultTestResult r = TestVaultCase(*c, f);
            // Read after the test, which sets it. Cases of 2 and 3.5 ms in one group and 4 ms in
            // another give a total of 9.5 and group lines of 5.5 and 4.
            total += c->testTime;
            groupTimes[size_t(gi)] += c->testTime;
            (r.IsDifferent() ? different : same) += 1;
        }
    }
    VaultHead(f, "TEST RESULTS:");
    LogPrintfLine(f, "Identical\t\t: %d", same);
    LogPrintfLine(f, "Not-Identical  : %d", different);
    VaultLine(f, kVaultSep);
    LogPrintfLine(f, "TOTAL TIME\t:  %f ms ", total);
    VaultLine(f, kVaultSep);
    for (int gi = 0; gi < groups.Count(); ++gi)
        if (const VaultGroup* g = groups[gi])
            LogPrintfLine(f, "%f ms\t%s", groupTimes[size_t(gi)], g->Name().c_str());
    return true;
}

bool VaultSceneLog(const Nurbs<double>* m, const char* name) {
    // Checked before the log is started, so that a call without a model leaves an earlier log of
    // that name untouched.
    if (!m)
        return false;
    const std::string log = VaultLogPath(name);
    LogNew(log.c_str());
    NurbsLog(*m, name);
    return true;
}
