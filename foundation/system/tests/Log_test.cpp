/*
 * Checks the log functions and the profiler report by the exact text they leave in files. Log
 * tests pass a path in a temporary folder and read the whole file back; report tests fill the
 * profiler's record list by hand, run the report with a temporary folder as the working folder and
 * compare the full output. The record list and the log name are shared by the whole process, so
 * each profiler test clears the records first, and the log name test ends on "test", the name
 * under which the report file is read.
 */
#include "foundation/system/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/tests/SystemTestTmp.h"
#include "foundation/system/Profiler.h"

namespace LogTest {

namespace {

using Clock = std::chrono::steady_clock;

// True when s holds a time stamp "[YYYY-MM-DD hh:mm:ss] " at pos.
bool StampAt(const std::string& s, size_t pos) {
    // Each 'd' stands for one digit and other characters must match themselves. Digits are not
    // checked for range, so a month of 99 would pass.
    const char* form = "[dddd-dd-dd dd:dd:dd] ";
    const size_t n = std::strlen(form);
    // A text that ends exactly with the stamp still passes; a shorter one is refused before the
    // loop can index past its end.
    if (s.size() < pos + n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (form[i] == 'd' ? !(c >= '0' && c <= '9') : c != form[i])
            return false;
    }
    return true;
}
// Length of the form in StampAt: bracket 1, date 10, space 1, time 8, bracket 1, space 1. The two
// must change together.
const size_t k_stamp_len = 22;

TEST(Log, NewEmptiesTheFileAndWritesTheVersionLine) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    const std::string p = tmp / "scene.log";
    // The file starts with other text, so a LogNew that appended would leave "old line" at
    // position 0 and fail the stamp check.
    SystemTestTmp::Write(p, "old line\nanother\n");
    LogNew(p.c_str());
    const std::string text = SystemTestTmp::Read(p);
    EXPECT_TRUE(StampAt(text, 0)) << text;
    EXPECT_EQ(text.substr(k_stamp_len), "Stavora version: 2025.2031\n");
}

TEST(Log, AppendsWithAndWithoutLineEnds) {
    SystemTestTmp tmp;
    const std::string p = tmp / "a.log";
    LogPrintf(p.c_str(), "%d-%s", 7, "x");
    LogPrintf(p.c_str(), "|");
    LogPrintfLine(p.c_str(), "%.2f", 1.5);
    LogPrintfLine(p.c_str(), "end");
    EXPECT_EQ(SystemTestTmp::Read(p), "7-x|1.50\nend\n");
    LogPrintfTime(p.c_str(), "at %d", 3);
    const std::string text = SystemTestTmp::Read(p);
    // These 13 characters must survive the later call, so the stamp is expected at position 13 and
    // the message at 13 + 22 = 35.
    const std::string before = "7-x|1.50\nend\n";
    EXPECT_EQ(text.substr(0, before.size()), before);
    EXPECT_TRUE(StampAt(text, before.size())) << text;
    EXPECT_EQ(text.substr(before.size() + k_stamp_len), "at 3\n");
}

TEST(Log, NullPathOrUnopenableFileWritesNothing) {
    SystemTestTmp tmp;
    LogPrintf(nullptr, "x");
    LogPrintfLine(nullptr, "x");
    LogPrintfTime(nullptr, "x");
    LogNew(nullptr);
    EXPECT_EQ(LogOpen(nullptr, "at"), nullptr);
    const std::string p = tmp / "missing/b.log";
    // The folder "missing" does not exist, and the check below shows that neither call makes it.
    LogPrintfLine(p.c_str(), "lost");
    LogNew(p.c_str());
    EXPECT_FALSE(std::filesystem::exists(p));
}

TEST(Log, SetNameAppendsTheExtension) {
    LogSetName("scene");
    EXPECT_STREQ(LogName(), "scene.log");
    LogSetName(nullptr);
    EXPECT_STREQ(LogName(), "scene.log");
    LogSetName("test");
    EXPECT_STREQ(LogName(), "test.log");
}

TEST(Log, OpenRetriesForAboutOneHundredAndFiftyMilliseconds) {
    SystemTestTmp tmp;
    const std::string dir = tmp / "late";
    const std::string p = dir + "/c.log";

    // The file becomes openable after the first attempts failed.
    std::thread maker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::filesystem::create_directory(dir);
    });
    FILE* f = LogOpen(p.c_str(), "at");
    // Join before the assertion: ASSERT_NE returns from the test on failure, and destroying a
    // thread that is still joinable ends the program.
    maker.join();
    ASSERT_NE(f, nullptr);
    fclose(f);

    // One that never becomes openable is given up after four attempts.
    const std::string never = tmp / "never/c.log";
    const auto t0 = Clock::now();
    EXPECT_EQ(LogOpen(never.c_str(), "at"), nullptr);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    // The lower bound proves that the retries really waited; the upper one is wide so that a busy
    // machine does not fail the test.
    EXPECT_GE(ms, 150);
    EXPECT_LT(ms, 2000);
}

// Runs the report inside the test folder, where "test.log" is written.
std::string ReportIn(const SystemTestTmp& tmp) {
    // The working folder belongs to the whole process, so it is put back before returning. On
    // failure the returned words can match no expected report.
    char old[4096];
    if (getcwd(old, sizeof old) == nullptr)
        return "no cwd";
    if (chdir(tmp.dir.c_str()) != 0)
        return "no chdir";
    Profiler::Report();
    const std::string text = SystemTestTmp::Read("test.log");
    if (chdir(old) != 0)
        return "no way back";
    return text;
}

ProfilerTime Rec(const char* name, int64_t start, int64_t end) {
    // Zeroed first, then snprintf cuts a long name to the field and ends it with a zero. Start and
    // end are in ticks, not seconds.
    ProfilerTime r{};
    snprintf(r.name, sizeof r.name, "%s", name);
    r.start = start;
    r.end = end;
    return r;
}

const std::string k_head =
    "--------------------------------------------\n"
    "--------------- LEVEL 11 --------------------\n"
    "--------------------------------------------\n";
const std::string k_sep = "--------------------------------------------\n";

TEST(Profiler, ReportOfNoRecords) {
    SystemTestTmp tmp;
    Profiler::Clear();
    EXPECT_EQ(ReportIn(tmp), k_head + k_sep + "100.00[perc]\t0.000000[s]\t\tTotal\n");
    EXPECT_STREQ(LogName(), "test.log");
}

TEST(Profiler, ReportLinesAndUnendedRecords) {
    SystemTestTmp tmp;
    Profiler::Clear();
    // Scaling by the frequency makes the seconds the same on any clock. Here 1.5 s and 0.5 s add
    // up to 2 s, giving 75 and 25 percent, while the unended -1 s reads as -1 / 2 = -50 percent.
    const double f = Profiler::Frequency();
    Profiler::Times().Add(Rec("build", 0, int64_t(1.5 * f)), 4);
    Profiler::Times().Add(Rec("snap", int64_t(f), int64_t(1.5 * f)), 4);
    Profiler::Times().Add(Rec("open", 10, 5), 4);  // never ended
    // An unended record reads -1 s and stays out of the total.
    EXPECT_EQ(ReportIn(tmp), k_head +
                                 "75.00[perc]\t1.500000[s]\t\tbuild\n"
                                 "25.00[perc]\t0.500000[s]\t\tsnap\n"
                                 "-50.00[perc]\t-1.000000[s]\t\topen\n" +
                                 k_sep + "100.00[perc]\t2.000000[s]\t\tTotal\n");
    EXPECT_EQ(Profiler::Times().Count(), 3);  // the records stay

    // The report appends; a zero total gives zero shares, never inf or nan.
    SystemTestTmp tmp2;
    Profiler::Clear();
    Profiler::Times().Add(Rec("open", 10, 5), 4);
    // End equal to start counts as ended with 0 s, unlike "open", whose end lies before its start.
    Profiler::Times().Add(Rec("empty", 7, 7), 4);
    EXPECT_EQ(ReportIn(tmp2), k_head +
                                  "0.00[perc]\t-1.000000[s]\t\topen\n"
                                  "0.00[perc]\t0.000000[s]\t\tempty\n" +
                                  k_sep + "100.00[perc]\t0.000000[s]\t\tTotal\n");
    Profiler::Clear();
}

TEST(Profiler, ReserveAndTiming) {
    Profiler::Clear();
    Profiler::Begin("a name far longer than the sixty-three characters a record can hold, cut");
    Profiler::End();
    Profiler::Begin("second");
    Profiler::Reserve();
    // Reserving must keep the two records already there, the running one included, and a second
    // call must not grow the list further.
    EXPECT_EQ(Profiler::Times().Capacity(), 64);
    Profiler::Reserve();
    EXPECT_EQ(Profiler::Times().Capacity(), 64);
    ASSERT_EQ(Profiler::Times().Count(), 2);
    const ProfilerTime& a = Profiler::Times()[0];
    EXPECT_EQ(std::string(a.name).size(), 63u);
    // Equal ticks are allowed, since Begin and End can fall within one step of the clock.
    EXPECT_GE(a.end, a.start);
    EXPECT_EQ(Profiler::Times()[1].end, 0);  // not ended yet
    EXPECT_STREQ(Profiler::Times()[1].name, "second");
    Profiler::Clear();
    // Clearing drops the records but keeps the reserved memory.
    EXPECT_EQ(Profiler::Times().Capacity(), 64);
}

}  // namespace

}  // namespace LogTest
