/*
 * Checks how a range is split into runs for worker threads, and how the pool, mutex and thread
 * wrappers behave. TrEvalClass is driven with small evaluation objects that note what was called:
 * on a split the buffers are allocated first, then the workers evaluate their runs, and the end
 * step sees the finished work. The split tests rely on g_trI, the worker index of the current
 * thread, and on g_tr_cnt, the count set by the latest split. The later tests order their threads
 * with atomics and joins before they read plain fields.
 */
#include "foundation/system/ThreadWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace ThreadWrapperTest {

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Evaluation object that records which worker ran which run, on which thread.
struct Recorder {
    // The default worker of -2 marks a slot that no run has written. A default of -1 would not do,
    // since that is what g_trI holds on a thread that isn't a worker.
    struct Run {
        Interval r;
        int worker = -2;
        std::thread::id thread;
    };

    int n = 0;
    bool alone = false;
    int allocated = 0;
    int ends = 0;
    bool all_done_at_end = false;
    std::vector<Run> runs;               // one slot per worker (slot 0 when alone)
    // Atomics can be neither copied nor moved, so the vector gets its full size in the constructor
    // and isn't resized afterwards.
    std::vector<std::atomic<int>> hits;  // evaluations per index
    int cnt_at_end = 0;

    // A negative n_ gives no counters instead of a huge size_t. The one slot in runs is there for
    // a run on the caller, which comes without a call to AllocTR.
    explicit Recorder(int n_) : n(n_), hits(size_t(n_ > 0 ? n_ : 0)) { runs.resize(1); }

    int TrSize() const { return n; }
    bool TrIsAlone(int) const { return alone; }
    // One slot per worker lets the workers write to runs without a lock. When the range runs on
    // the caller, allocated stays 0, which is how the tests tell the two paths apart.
    void AllocTR(int cnt) {
        allocated = cnt;
        runs.assign(size_t(cnt), Run());
    }
    void EvalTR(const Interval& r) {
        // On the caller g_trI is -1, which can't serve as an index, so that run goes to slot 0.
        const int slot = g_trI < 0 ? 0 : g_trI;
        runs[size_t(slot)] = Run{r, g_trI, std::this_thread::get_id()};
        for (int i = r.start; i < r.start + r.count; ++i)
            hits[size_t(i)]++;
        // Keeps the worker busy a little longer, so that the runs of one split tend to overlap in
        // time.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Runs the check inside the end step, because that is the moment by which the work has to be
    // complete. An index hit twice fails it just like one that was missed. The count is copied
    // because the next split overwrites g_tr_cnt.
    void EndTR() {
        ++ends;
        cnt_at_end = g_tr_cnt;
        all_done_at_end = true;
        for (int i = 0; i < n; ++i)
            if (hits[size_t(i)] != 1)
                all_done_at_end = false;
    }
};

// Each run is n / c rounded up, and the last one takes what is left: 10 over 4 gives 3, 3, 3, 1.
// Rounding up can leave workers idle, as 5 over 4 gives 2, 2, 1 and no fourth run, yet g_tr_cnt
// and the allocation stay at the requested count.
TEST(WorkerSplit, IntervalsRunOnTheirOwnThreadsAndAreJoined) {
    const struct {
        int n, c;
        std::vector<Interval> expect;
    } cases[] = {
        {10, 4, {{0, 3}, {3, 3}, {6, 3}, {9, 1}}},
        {5, 4, {{0, 2}, {2, 2}, {4, 1}}},
        {8, 16, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {12, 4, {{0, 3}, {3, 3}, {6, 3}, {9, 3}}},
        {18, 4, {{0, 5}, {5, 5}, {10, 5}, {15, 3}}},
        // Eight reported, six used: the sixth run ends the range.
        {17, 8, {{0, 3}, {3, 3}, {6, 3}, {9, 3}, {12, 3}, {15, 2}}},
        {1, 3, {{0, 1}}},
        {0, 3, {}},
    };
    for (const auto& c : cases) {
        Recorder rec(c.n);
        TrEvalClass<Recorder>(rec, c.c);
        SCOPED_TRACE(testing::Message() << c.n << " over " << c.c);
        EXPECT_EQ(g_tr_cnt, c.c);
        EXPECT_EQ(rec.allocated, c.c);
        EXPECT_EQ(rec.ends, 1);
        EXPECT_TRUE(rec.all_done_at_end);  // workers joined before EndTR
        EXPECT_EQ(rec.cnt_at_end, c.c);
        // Slots are filled by worker index, so finding run j in slot j shows that index and
        // interval belong together, whichever thread took the job.
        for (size_t j = 0; j < c.expect.size(); ++j) {
            EXPECT_EQ(rec.runs[j].r, c.expect[j]) << "worker " << j;
            EXPECT_EQ(rec.runs[j].worker, int(j));
            EXPECT_NE(rec.runs[j].thread, std::this_thread::get_id());
        }
        // A worker without a run must not reach EvalTR, not even with an empty interval. For n = 0
        // this covers all the slots.
        for (size_t j = c.expect.size(); j < rec.runs.size(); ++j)
            EXPECT_EQ(rec.runs[j].worker, -2);
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(rec.hits[size_t(i)], 1);
    }
    // The splits must leave the caller's own index as it was.
    EXPECT_EQ(g_trI, -1);
}

// alone is true in both passes; the first asks for one thread, the second for the automatic count.
// Either way the range arrives as the single interval (0, 7). AllocTR is skipped while EndTR still
// runs, so a merge step has to cope with buffers that were never allocated.
TEST(WorkerSplit, OneThreadOrAloneRunsOnTheCaller) {
    for (int mode = 0; mode < 2; ++mode) {
        Recorder rec(7);
        rec.alone = true;
        TrEvalClass<Recorder>(rec, mode == 0 ? 1 : -1);
        EXPECT_EQ(g_tr_cnt, 1);
        EXPECT_EQ(rec.allocated, 0);
        EXPECT_EQ(rec.ends, 1);
        EXPECT_EQ(rec.runs[0].r, Interval(0, 7));
        EXPECT_EQ(rec.runs[0].worker, -1);
        EXPECT_EQ(rec.runs[0].thread, std::this_thread::get_id());
    }
}

TEST(WorkerSplit, AutomaticCountUsesTheProcessorThreads) {
    Recorder rec(1000);
    rec.alone = false;
    TrEvalClass<Recorder>(rec, -1);
    EXPECT_EQ(g_tr_cnt, Thread::Count());
    EXPECT_TRUE(rec.all_done_at_end);
}

// The automatic count is the platform's at every split; a report of 0 or 1
// runs on the caller.
TEST(WorkerSplit, AutomaticCountAsksThePlatformEachTime) {
    // Being static, reported can be read by the lambda without a capture, and only a lambda
    // without captures converts to a plain function pointer.
    static int reported = 0;
    // The replacement would outlast this test, so the old function is kept here and put back at
    // the end.
    const Thread::CountFunc old = Thread::GetCountFunc();
    Thread::SetCountFunc([] { return reported; });
    // The list comes back to 1 after 5, so a count remembered from an earlier split would fail.
    for (int r : {0, 1, 3, 5, 1}) {
        reported = r;
        Recorder rec(40);
        TrEvalClass<Recorder>(rec, -1);
        EXPECT_EQ(g_tr_cnt, r < 2 ? 1 : r);
        EXPECT_EQ(rec.allocated, r < 2 ? 0 : r);
        EXPECT_TRUE(rec.all_done_at_end);
        if (r < 2) {
            EXPECT_EQ(rec.runs[0].thread, std::this_thread::get_id());
        }
    }
    EXPECT_EQ(Thread::PlatfCount(), 1);
    reported = 0;
    EXPECT_EQ(Thread::Count(), 1);  // never below one for other users
    Thread::SetCountFunc(old);
}

// The workers are started once and kept: split after split takes no new
// thread, a report beyond the cap uses the cap, and the pool never holds
// more than the most one split asked for.
TEST(WorkerSplit, PoolStartsItsWorkersOnce) {
    for (int round = 0; round < 50; ++round) {
        Recorder rec(40);
        TrEvalClass<Recorder>(rec, 4);
        ASSERT_TRUE(rec.all_done_at_end);
    }
    // Earlier tests may have started more than 4 workers already, so the later checks compare with
    // the number found here and not with a fixed one.
    const int started = WorkerPool::Started();
    EXPECT_GE(started, 4);
    EXPECT_LE(started, WorkerPool::kMaxWorkers);
    std::vector<std::thread::id> seen;
    for (int round = 0; round < 20; ++round) {
        // 12 over 4 fills all four slots, so no default thread id from an unused slot gets into
        // seen.
        Recorder rec(12);
        TrEvalClass<Recorder>(rec, 4);
        for (const Recorder::Run& r : rec.runs)
            seen.push_back(r.thread);
    }
    EXPECT_EQ(WorkerPool::Started(), started);
    // std::unique drops only neighbouring duplicates, hence the sort. The distance to the end it
    // returns is the number of distinct threads.
    std::sort(seen.begin(), seen.end());
    EXPECT_LE(std::unique(seen.begin(), seen.end()) - seen.begin(), started);

    Recorder many(200);
    TrEvalClass<Recorder>(many, 64);
    EXPECT_EQ(g_tr_cnt, WorkerPool::kMaxWorkers);
    EXPECT_EQ(many.allocated, WorkerPool::kMaxWorkers);
    EXPECT_TRUE(many.all_done_at_end);
    EXPECT_LE(WorkerPool::Started(), WorkerPool::kMaxWorkers);
}

// A job's exception reaches the caller once every other job is done, and
// the pool serves the next split; a split asked for on a worker runs there.
TEST(WorkerSplit, PoolPassesExceptionsAndRunsNestedSplitsInPlace) {
    struct Throws {
        // A default member initialiser can't be written with parentheses, hence the form with = to
        // pass 8 as the size.
        std::vector<std::atomic<int>> done = std::vector<std::atomic<int>>(8);
        int TrSize() const { return 8; }
        bool TrIsAlone(int) const { return false; }
        // 8 items over 8 workers make jobs of one index each, so just the job at 3 throws and the
        // other seven must still mark themselves done.
        void EvalTR(const Interval& r) {
            if (r.start == 3)
                throw std::runtime_error("job 3");
            done[size_t(r.start)] = 1;
        }
    } t;
    EXPECT_THROW(TrEvalClass<Throws>(t, 8), std::runtime_error);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(t.done[size_t(j)].load(), j == 3 ? 0 : 1) << j;
    EXPECT_EQ(g_trI, -1);

    // Only the first job splits again: the split count is the one value
    // splits share, written by whoever splits.
    struct Nested {
        int inner = -9;
        bool outerKept = false;
        int TrSize() const { return 2; }
        bool TrIsAlone(int) const { return false; }
        void EvalTR(const Interval& r) {
            if (r.start != 0)
                return;
            // The inner split gives g_trI new values on this same thread, so the outer index has
            // to be restored before the outer job goes on.
            const int outer = g_trI;
            SlotsOf s{&inner};
            TrEvalClass<SlotsOf>(s, 4);
            outerKept = g_trI == outer;
        }
        struct SlotsOf {
            int* inner;
            int TrSize() const { return 4; }
            bool TrIsAlone(int) const { return false; }
            // Every nested job runs on the outer job's thread, in order.
            void EvalTR(const Interval& r) {
                if (r.start == 0)
                    *inner = 0;
                *inner += g_trI;
            }
        };
    } n;
    TrEvalClass<Nested>(n, 2);
    // The inner jobs carry the indices 0, 1, 2 and 3, which add up to 6. The job at 0 resets inner
    // from -9, so the sum comes out right only if that job runs first.
    EXPECT_EQ(n.inner, 0 + 1 + 2 + 3);
    EXPECT_TRUE(n.outerKept);
}

// Many more jobs than workers: each runs once, splits after splits of
// other sizes (the jobs a worker has begun are stepped over once a split).
TEST(WorkerSplit, PoolRunsEveryJobOnceWhateverTheirCount) {
    // The sizes jump up and down, so anything left over from a long split would show in the short
    // one after it.
    for (const int n : {1, 3, 33, 5000, 2, 20000}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(n));
        // The jobs write to runs, a local of this loop, so Run must not return before the last of
        // them has finished.
        WorkerPool::Run(
            n,
            [](void* arg, int j) {
                auto& r = *static_cast<std::vector<std::atomic<int>>*>(arg);
                r[size_t(j)].fetch_add(1);
            },
            &runs);
        // Counts the jobs that ran exactly once, so a skipped job and a repeated one both make it
        // fall short of n.
        int once = 0;
        for (const std::atomic<int>& r : runs)
            once += r.load() == 1;
        EXPECT_EQ(once, n) << n;
    }
}

TEST(WorkerSplit, ChunkIsTheExactCeiling) {
    EXPECT_EQ(TrEvalClass<Recorder>::Chunk(10, 4), 3);
    EXPECT_EQ(TrEvalClass<Recorder>::Chunk(8, 16), 1);
    EXPECT_EQ(TrEvalClass<Recorder>::Chunk(0, 4), 0);
    // Beyond float precision a float ceiling would fall short and lose the
    // last indices.
    const int n = 16777217 * 3;
    // 16777217 is 2^24 + 1, the first whole number that a 32-bit float can't hold. A result one
    // lower would cover 3 × 16777216 items and leave the last 3 without a worker.
    const int k = TrEvalClass<Recorder>::Chunk(n, 3);
    EXPECT_EQ(k, 16777217);
    EXPECT_GE(int64_t(k) * 3, n);
}

// Evaluation object with neither worker buffers nor a merge: each worker
// writes only the slots of its own run.
struct SlotFill {
    std::vector<int> slots;
    int TrSize() const { return int(slots.size()); }
    bool TrIsAlone(int n) const { return n < 1000; }
    void EvalTR(const Interval& r) {
        for (int i = r.start; i < r.start + r.count; ++i)
            slots[size_t(i)] = i * 2;
    }
};

TEST(WorkerSplit, WorksWithoutBuffersOrMerge) {
    SlotFill s;
    // -1 differs from i * 2 at each index, so a slot that no run reached fails the check.
    s.slots.assign(5000, -1);
    TrEvalClass<SlotFill>(s, 4);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(s.slots[size_t(i)], i * 2);
}

TEST(Threads, WorkerIndexIsPerThread) {
    EXPECT_EQ(g_trI, -1);
    // Starts at 0, which is a valid worker index, so the -1 checked below must have come from the
    // new thread.
    int seen = 0;
    std::thread t([&] { seen = g_trI; });
    t.join();
    EXPECT_EQ(seen, -1);
    EXPECT_GE(g_tr_cnt, 1);
}

TEST(Mutex, TryLockDoesNotWaitForAnotherHolder) {
    Mutex m;
    // Passes the turn between the threads: 1 means that the holder has the lock, 2 tells it to let
    // go, and 3 says that it has.
    std::atomic<int> stage{0};
    std::thread holder([&] {
        m._Lock();
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        m.Unlock();
        stage = 3;
    });
    while (stage != 1)
        std::this_thread::yield();
    const auto t0 = Clock::now();
    // The holder keeps the lock until stage becomes 2 further down, so a TryLock that blocked
    // would hang the test. The answer is 3 when another thread holds the mutex and 1 when the lock
    // was taken.
    EXPECT_EQ(m.TryLock(), 3);
    EXPECT_LT(MsSince(t0), 500);
    stage = 2;
    while (stage != 3)
        std::this_thread::yield();
    holder.join();
    EXPECT_EQ(m.TryLock(), 1);
    EXPECT_EQ(m.Unlock(), 1);
}

TEST(Mutex, IsRecursive) {
    Mutex m;
    EXPECT_EQ(m._Lock(), 1);
    EXPECT_EQ(m.TryLock(), 1);
    EXPECT_EQ(m._Lock(), 1);
    int other = 0;
    // The mutex lets its owner in again, so the attempt has to come from another thread. That
    // thread unlocks only if it got the lock, and the join makes other readable here.
    auto try_other = [&] {
        std::thread t([&] {
            other = m.TryLock();
            if (other == 1)
                m.Unlock();
        });
        t.join();
    };
    m.Unlock();
    m.Unlock();
    try_other();
    EXPECT_EQ(other, 3);  // still held once
    m.Unlock();
    try_other();
    EXPECT_EQ(other, 1);  // free after as many unlocks as locks
}

TEST(Mutex, SerialisesCounting) {
    Mutex m;
    // A plain long on purpose: without the lock the increments would race and the sum could fall
    // short of 4 × 20000.
    long counter = 0;
    std::vector<std::thread> v;
    for (int t = 0; t < 4; ++t)
        v.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                m._Lock();
                ++counter;
                m.Unlock();
            }
        });
    for (auto& t : v)
        t.join();
    EXPECT_EQ(counter, 80000);
}

// The store comes after the pause, so if the second Create didn't wait, first would still be 0
// when the test reads it.
int SlowFnc(void* p) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    static_cast<std::atomic<int>*>(p)->store(1);
    return 42;
}

int QuickFnc(void* p) {
    static_cast<std::atomic<int>*>(p)->store(2);
    return 7;
}

TEST(Thread, JoinAndCreate) {
    Thread t;
    // The unusual start value shows that a failed Join leaves the result alone.
    int res = -5;
    EXPECT_FALSE(t.Join(&res));  // never created
    EXPECT_EQ(res, -5);

    std::atomic<int> first{0}, second{0};
    EXPECT_TRUE(t.Create(&SlowFnc, &first));
    // A new thread waits for the one still running.
    EXPECT_TRUE(t.Create(&QuickFnc, &second));
    EXPECT_EQ(first.load(), 1);
    EXPECT_TRUE(t.Join(&res));
    EXPECT_EQ(res, 0);  // the function's own result is not passed on
    EXPECT_EQ(second.load(), 2);
    // The successful Join used up the thread, so another one fails as it did before the first
    // Create.
    EXPECT_FALSE(t.Join(&res));
}

// Objects that hold no thread compare equal. From Create until Join a differs from b, even if
// QuickFnc has long returned.
TEST(Thread, Identity) {
    Thread a, b;
    EXPECT_TRUE(a == b);
    std::atomic<int> x{0};
    a.Create(&QuickFnc, &x);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    a.Join(nullptr);
    EXPECT_TRUE(a == b);
}

TEST(Thread, Sleep) {
    // 99 can't pass for a real remainder here, so a Sleep that doesn't write to left is noticed.
    unsigned left = 99;
    auto t0 = Clock::now();
    EXPECT_TRUE(Thread::Sleep(0, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_LT(MsSince(t0), 100);

    left = 99;
    t0 = Clock::now();
    EXPECT_TRUE(Thread::Sleep(50, &left));
    EXPECT_GE(MsSince(t0), 50);
    EXPECT_LE(left, 5u);
    EXPECT_TRUE(Thread::Sleep(1, nullptr));
    EXPECT_GE(Thread::Count(), 1);
}

class Loader : public BThread {
public:
    // The wait has to be in this destructor: Main uses members of Loader, and they are gone by the
    // time the base destructor runs. stop must be set first, or a running Main would not end.
    ~Loader() override {
        stop = true;
        WaitForEnd();
    }
    int Main() override {
        main_thread = std::this_thread::get_id();
        // IsRunning must already be true for code inside Main.
        running_inside = IsRunning();
        // With once set, Main returns without waiting for stop. StartDebug needs this, since the
        // caller is then busy in Main and can't set stop.
        while (!stop && !once)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++mains;
        return 3;
    }
    // Atomic because it changes while Main runs. The other fields are set before the start or read
    // after the end.
    std::atomic<bool> stop{false};
    bool once = false;
    std::thread::id main_thread;
    bool running_inside = false;
    int mains = 0;
};

TEST(BThread, NeverStartedWaitsNoTime) {
    Loader l;
    EXPECT_FALSE(l.IsFinished());
    EXPECT_FALSE(l.IsRunning());
    EXPECT_EQ(l.WaitForEnd(), 0);
    EXPECT_FALSE(l.IsFinished());
    EXPECT_EQ(l.mains, 0);
}

TEST(BThread, StartRunsMainOnItsThreadUntilAskedToStop) {
    Loader l;
    EXPECT_TRUE(l.Start());
    EXPECT_FALSE(l.IsFinished());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(l.IsRunning());
    l.stop = true;
    // Main returns 3, so the 0 shows that WaitForEnd doesn't pass on Main's result.
    EXPECT_EQ(l.WaitForEnd(), 0);
    EXPECT_TRUE(l.IsFinished());
    EXPECT_FALSE(l.IsRunning());
    EXPECT_TRUE(l.running_inside);
    EXPECT_NE(l.main_thread, std::this_thread::get_id());
    EXPECT_EQ(l.mains, 1);
}

TEST(BThread, StartDebugRunsOnTheCaller) {
    Loader l;
    l.once = true;
    // Main has finished by the time StartDebug returns, so its results can be read without
    // WaitForEnd.
    EXPECT_TRUE(l.StartDebug());
    EXPECT_EQ(l.main_thread, std::this_thread::get_id());
    EXPECT_EQ(l.mains, 1);
    EXPECT_FALSE(l.IsRunning());
}

}  // namespace

}  // namespace ThreadWrapperTest
