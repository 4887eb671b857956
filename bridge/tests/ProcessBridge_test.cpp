// The bridge between two end points over named shared memory: names, the
// header, publishing, the newest payload winning, slot reuse and renewal,
// and the header coming from another process.

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bridge/AddObjLowSC.h"
#include "bridge/ProcessBridge.h"
#include "bridge/SceneBridge.h"
#include "bridge/tests/BridgeTestNames.h"

namespace ProcessBridgeTest {

// Publishes n bytes of value v through the writer.
void Publish(ProcessBridge& w, uint32_t n, uint8_t v) {
    uint8_t* view = w.AcquireWrite(n);
    // A failed ASSERT leaves this helper only, not the test that called it: the memset and the
    // Commit are skipped and the test goes on.
    ASSERT_NE(view, nullptr);
    std::memset(view, v, n);
    w.Commit(n, false);
}

// Whether the header reads as these values.
void ExpectHeader(const BridgeHeader& h, int front, int write, uint32_t len0, uint32_t len1) {
    EXPECT_EQ(h.front, front);
    EXPECT_EQ(h.write, write);
    EXPECT_EQ(h.length[0], len0);
    EXPECT_EQ(h.length[1], len1);
}

bool ShmExists(const std::string& name) {
    // Without O_CREAT, so asking for a name never makes the object.
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

TEST(ProcessBridge, SlotNamesCarryIndexAndSize) {
    TestBridgeNames t;
    ProcessBridge b(t.names);
    const std::string name = b.SlotName(1, 123456);
    EXPECT_EQ(name, t.names.bufferBase + "_1_123456");
    EXPECT_EQ(name.substr(name.size() - 9), "_1_123456");
    EXPECT_EQ(b.SlotName(0, 7), t.names.bufferBase + "_0_7");
}

TEST(ProcessBridge, TheRealNamesAndTheSessionTag) {
    // A value inherited from the environment would change the names, so the plain case starts by
    // removing it.
    unsetenv("STAVORA_SCENE_BRIDGE");
    BridgeNames n = SceneBridgeNames();
    EXPECT_EQ(n.header, "/StavoraSceneBridge_Header");
    EXPECT_EQ(n.bufferBase, "/StavoraSceneBridge_Buffer");
    EXPECT_EQ(n.mutex, "/StavoraSceneBridge_Mutex");
    EXPECT_EQ(n.event, "/StavoraSceneBridge_Event");
    setenv("STAVORA_SCENE_BRIDGE", "Run42", 1);
    EXPECT_EQ(SceneBridgeNames().header, "/StavoraSceneBridgeRun42_Header");
    // A tag that could change what the names are is left out.
    for (const char* bad : {"a/b", "../x", "with space", "abcdefghijklmnopqrstuvwxyz0123456"}) {
        // The first three tags hold a slash, dots or a space. The last has only letters and digits
        // but is 33 characters long, so its length alone must get it refused. Each time the plain
        // name is used and the message names the variable.
        setenv("STAVORA_SCENE_BRIDGE", bad, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SceneBridgeNames().header, "/StavoraSceneBridge_Header") << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("STAVORA_SCENE_BRIDGE"), std::string::npos);
    }
    unsetenv("STAVORA_SCENE_BRIDGE");
}

TEST(ProcessBridge, ANewHeaderIs28ZeroBytesAndAnOpenedOneKeepsItsContent) {
    TestBridgeNames t;
    {
        ProcessBridge w(t.names);
        ASSERT_TRUE(w.IsUsable());
        const uint8_t zeros[28] = {};
        // Compares all 28 bytes at once, so any field that does not start at zero fails here.
        EXPECT_EQ(std::memcmp(w.Header(), zeros, 28), 0);
        Publish(w, 100, 1);
        ProcessBridge r(t.names);
        ASSERT_TRUE(r.IsUsable());
        // After the first publish front is 0, the slot just filled, and write is 1, the slot to
        // fill next.
        ExpectHeader(*r.Header(), 0, 1, 100, 0);
        EXPECT_EQ(r.Header()->capacity[0], 100u);
    }
    // Both ends gone: the header and the slot stay for the next reader.
    ProcessBridge later(t.names);
    // Read through a third end point made after the other two were destroyed, so the values can
    // only come from the shared object itself.
    ExpectHeader(*later.Header(), 0, 1, 100, 0);
    EXPECT_EQ(later.Header()->capacity[0], 100u);
}

TEST(ProcessBridge, AReaderStartedLaterReadsTheWaitingPayloadAtOnce) {
    TestBridgeNames t;
    {
        ProcessBridge w(t.names);
        Publish(w, 64, 0xAB);
    }
    ProcessBridge r(t.names);
    // The writer is already gone. Its signal must have outlasted it, or this call would wait for a
    // publish that never comes.
    const BridgeRead got = r.BeginRead();
    ASSERT_NE(got.view, nullptr);
    ASSERT_EQ(got.length, 64u);
    EXPECT_EQ(got.view[0], 0xAB);
    EXPECT_EQ(got.view[63], 0xAB);
    // The mark stands from BeginRead to EndRead; it tells the writer to keep off this slot.
    EXPECT_EQ(r.Header()->busy[0], 1);
    r.EndRead();
    EXPECT_EQ(r.Header()->busy[0], 0);
}

TEST(ProcessBridge, TwoPublishesBeforeTheReaderWakesGiveOnlyTheSecond) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    Publish(w, 10, 1);
    Publish(w, 20, 2);
    // The first payload went to slot 0 and the second to slot 1; front names slot 1, so the 10
    // bytes are never read.
    const BridgeRead got = r.BeginRead();
    ASSERT_EQ(got.length, 20u);
    EXPECT_EQ(got.view[19], 2);
    r.EndRead();
    // One wake for both: nothing more waits.
    BridgeEvent e;
    // Opens the same event by name beside the two end points. A wait of 0 only polls, and false
    // shows that the single BeginRead used up both signals.
    ASSERT_TRUE(e.Open(t.names.event));
    EXPECT_FALSE(e.WaitFor(0));
}

TEST(ProcessBridge, APublishWhileTheReaderParsesGoesToTheOtherSlot) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    Publish(w, 8, 1);
    const BridgeRead first = r.BeginRead();
    ASSERT_EQ(first.length, 8u);
    Publish(w, 9, 2);             // slot 1
    EXPECT_EQ(first.view[0], 1);  // the slot being read is untouched
    // Has to come before the third publish, whose slot is 0 again: a mark still set would hold the
    // writer up.
    r.EndRead();
    // The writer's next slot is the one just read, and it does not wait.
    w.staleBusyMs = 0;
    testing::internal::CaptureStderr();
    Publish(w, 8, 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Slot 0 again, now with value 3; the 9 bytes in slot 1 were overtaken before anyone read
    // them.
    const BridgeRead next = r.BeginRead();
    ASSERT_EQ(next.length, 8u);
    EXPECT_EQ(next.view[0], 3);
}

TEST(ProcessBridge, ASmallerPayloadReusesTheSlotALargerOneRenewsIt) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    // Publishes alternate between the slots: 100 bytes to slot 0, 100 to slot 1, 50 to slot 0, 300
    // to slot 1. Each slot thus gets one second payload, a smaller one in slot 0 and a larger one
    // in slot 1.
    Publish(w, 100, 1);
    ASSERT_EQ(r.BeginRead().length, 100u);
    r.EndRead();
    Publish(w, 100, 2);  // slot 1
    Publish(w, 50, 3);   // slot 0 again, same mapping
    EXPECT_EQ(w.Header()->capacity[0], 100u);
    EXPECT_TRUE(ShmExists(w.SlotName(0, 100)));
    BridgeRead got = r.BeginRead();
    EXPECT_EQ(got.length, 50u);
    // The length says 50 but the mapping stays at 100: the capacity is that of the object, not of
    // the payload in it.
    EXPECT_EQ(r.OwnCapacity(0), 100u);
    r.EndRead();
    Publish(w, 300, 4);  // slot 1 grows: a new name, the old one removed
    EXPECT_EQ(w.Header()->capacity[1], 300u);
    EXPECT_TRUE(ShmExists(w.SlotName(1, 300)));
    // The size is part of the name, so growing means another object; the old name must go or it
    // would stay behind in the system.
    EXPECT_FALSE(ShmExists(w.SlotName(1, 100)));
    got = r.BeginRead();
    ASSERT_EQ(got.length, 300u);
    EXPECT_EQ(r.OwnCapacity(1), 300u);
    EXPECT_EQ(got.view[299], 4);
    r.EndRead();
}

TEST(ProcessBridge, ANewWriterReopensTheSlotTheHeaderNames) {
    TestBridgeNames t;
    ProcessBridge r(t.names);
    {
        ProcessBridge w(t.names);
        Publish(w, 40, 1);
    }
    // The first writer is gone by now; its payload is still read from the slot it left.
    ASSERT_EQ(r.BeginRead().length, 40u);
    r.EndRead();
    ProcessBridge w2(t.names);
    // The header left behind has write at 1 after one publish, so the new writer goes on with slot
    // 1 and comes to slot 0 second.
    Publish(w2, 40, 2);  // slot 1: new
    Publish(w2, 40, 5);  // slot 0: the existing object, same size
    EXPECT_EQ(w2.OwnCapacity(0), 40u);
    const BridgeRead got = r.BeginRead();
    ASSERT_EQ(got.length, 40u);
    EXPECT_EQ(got.view[0], 5);
}

TEST(ProcessBridge, ARecordThatDoesNotFitLeavesTheHeaderUntouched) {
    TestBridgeNames t;
    ProcessBridge w(t.names);
    // Slot 0 gets 200 bytes, slot 1 gets 50, slot 0 gets 200 again. That leaves write at slot 1,
    // whose capacity of 50 is too small for a record of 96.
    Publish(w, 200, 1);
    Publish(w, 50, 2);
    Publish(w, 200, 3);  // slot 1 of 50 bytes is next
    BridgeHeader before;
    // A copy is needed because Header() points into the live shared memory.
    std::memcpy(&before, w.Header(), sizeof before);
    {
        // 96 bytes of record into a scope of 50.
        BridgeWriteScope scope(w, 50);
        AddObjLowSC rec;
        EXPECT_FALSE(scope.Write(rec));
        EXPECT_TRUE(scope.Overflow());
    }
    EXPECT_EQ(std::memcmp(&before, w.Header(), sizeof before), 0);
    // More bytes than the slot holds do not publish either.
    ASSERT_NE(w.AcquireWrite(16), nullptr);
    // One byte more than the 50 that slot 1 holds, though only 16 were asked for: Commit has to
    // check the length it is given itself.
    w.Commit(51, false);
    EXPECT_EQ(std::memcmp(&before, w.Header(), sizeof before), 0);
    // And no wake-up came of either: only the last publish is read.
    ProcessBridge r(t.names);
    const BridgeRead got = r.BeginRead();
    ASSERT_EQ(got.length, 200u);
    EXPECT_EQ(got.view[0], 3);
    BridgeEvent e;
    ASSERT_TRUE(e.Open(t.names.event));
    EXPECT_FALSE(e.WaitFor(0));
}

TEST(ProcessBridge, AScopePublishesTheRecordsItPlaced) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    {
        // Two empty records of 96 bytes fill the 192 exactly. The scope publishes when it ends,
        // which is why the read comes after the closing brace.
        BridgeWriteScope scope(w, 192);
        AddObjLowSC a, b;
        b.id = 5;
        EXPECT_TRUE(scope.Write(a));
        EXPECT_TRUE(scope.Write(b));
        EXPECT_EQ(scope.Offset(), 192u);
    }
    const BridgeRead got = r.BeginRead();
    ASSERT_EQ(got.length, 192u);
    uint32_t id = 0;
    // The second record starts at 96 and its id follows the 4 bytes of the type, so it lies at
    // 100.
    std::memcpy(&id, got.view + 96 + 4, 4);
    EXPECT_EQ(id, 5u);
}

TEST(ProcessBridge, PayloadsOf2To32BytesOrMoreAreRefused) {
    TestBridgeNames t;
    ProcessBridge w(t.names);
    testing::internal::CaptureStderr();
    // One byte over the limit is 4294967296, or 2 to the 32nd, the first size a 32-bit length
    // cannot hold.
    EXPECT_EQ(w.AcquireWrite(kBridgeMaxPayload + 1), nullptr);
    // A Commit after a refused AcquireWrite must publish nothing, as the zero fields below show.
    w.Commit(16, false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("4294967296 bytes"), std::string::npos) << said;
    EXPECT_EQ(w.Header()->front, 0);
    EXPECT_EQ(w.Header()->length[0], 0u);
    EXPECT_EQ(w.Header()->capacity[0], 0u);
    // The mutex was given back: the next write goes through.
    Publish(w, 4, 1);
}

TEST(ProcessBridge, ABusyMarkADeadReaderLeftIsTakenBackAfterTheBoundAndToldOnce) {
    TestBridgeNames t;
    ProcessBridge w(t.names);
    // A short bound keeps the test quick; the wait happens once, at the fourth publish.
    w.staleBusyMs = 20;
    Publish(w, 8, 1);
    Publish(w, 8, 2);
    // The mark of a reader killed while it read slot 1.
    w.Header()->busy[1] = 1;
    Publish(w, 8, 3);  // slot 0: free
    testing::internal::CaptureStderr();
    Publish(w, 8, 4);  // slot 1: waits 20 ms, then takes it back
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1 was left busy"), std::string::npos) << said;
    // Searches on from just past the first hit; finding nothing means the message came once.
    EXPECT_EQ(said.find("left busy", said.find("left busy") + 1), std::string::npos);
    EXPECT_EQ(w.Header()->busy[1], 0);
    EXPECT_EQ(w.Header()->front, 1);
}

TEST(ProcessBridge, AMutexHolderThatDiedIsTakenOver) {
    TestBridgeNames t;
    ProcessBridge w(t.names);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProcessBridge dying(t.names);
        dying.AcquireWrite(8);  // holds the mutex
        // _exit runs no destructors, so the mutex stays held by a dead process, and the child's
        // copy of the test names does not remove objects the parent still uses.
        _exit(0);
    }
    int status = 0;
    // Waits until the child is surely dead; before that its mutex would belong to a living holder.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    Publish(w, 8, 1);
    EXPECT_EQ(w.Header()->length[0], 8u);
}

TEST(ProcessBridge, HeaderIndexesOutsideTheSlotsAreRefused) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    Publish(w, 8, 1);
    // One below the slots, one past the last of them, and the largest 32-bit value.
    for (int32_t bad : {-1, 2, 0x7fffffff}) {
        w.Header()->front = bad;
        // The index is changed by hand without a publish, so the event is signalled here;
        // otherwise BeginRead would have nothing to wake it in the later rounds.
        w.Wake();
        testing::internal::CaptureStderr();
        const BridgeRead got = r.BeginRead();
        EXPECT_EQ(got.length, 0u) << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("to read: refused"), std::string::npos);
        r.EndRead();
        // Neither slot may be left marked, as a refused index names no slot that could be marked
        // or released.
        EXPECT_EQ(w.Header()->busy[0] + w.Header()->busy[1], 0);
    }
    // A valid front again, so that the write index alone is at fault in the second half.
    w.Header()->front = 0;
    w.Header()->write = 5;
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.AcquireWrite(8), nullptr);
    w.Commit(8, false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("to write: refused"), std::string::npos);
    EXPECT_EQ(w.Header()->front, 0);
}

TEST(ProcessBridge, LengthsBeyondTheCapacityOrTheMappingReadAsNothing) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    Publish(w, 32, 1);
    // One byte more than the capacity of 32.
    w.Header()->length[0] = 33;
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.BeginRead().length, 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("beyond"), std::string::npos);
    r.EndRead();
    // A capacity that names a larger slot than exists: nothing is made of it.
    w.Header()->length[0] = 64;
    // Length and capacity now agree with each other, so only the lack of a 64-byte object can stop
    // the read. The check on the name below makes sure the reader did not create one.
    w.Header()->capacity[0] = 64;
    w.Wake();
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.BeginRead().length, 0u);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ShmExists(r.SlotName(0, 64)));
}

TEST(ProcessBridge, ATruncatedHeaderIsRefusedAtEveryLength) {
    // Starts at 1 because an empty object is not short in this sense: it counts as one its creator
    // has yet to size.
    for (int k = 1; k < int(kBridgeHeaderSize); ++k) {
        TestBridgeNames t;
        // Made by hand before the bridge exists, so the bridge finds a header of k bytes instead
        // of making its own.
        const int fd = shm_open(t.names.header.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, k), 0);
        close(fd);
        testing::internal::CaptureStderr();
        ProcessBridge b(t.names);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(b.IsUsable()) << k;
        EXPECT_NE(said.find("has " + std::to_string(k) + " bytes, not 28"), std::string::npos) << said;
        // Unusable: neither side waits.
        EXPECT_EQ(b.AcquireWrite(8), nullptr);
        b.Commit(8, false);
        EXPECT_EQ(b.BeginRead().length, 0u);
        b.EndRead();
    }
}

TEST(ProcessBridge, RandomHeadersNeverCrashEitherSide) {
    TestBridgeNames t;
    ProcessBridge w(t.names), r(t.names);
    w.staleBusyMs = 0;
    // A fixed seed gives the same headers on every run, so a failing round can be repeated.
    std::mt19937 rng(86);
    for (int round = 0; round < 300; ++round) {
        Publish(w, 24, uint8_t(round));
        uint8_t bytes[28];
        for (uint8_t& b : bytes) {
            const uint32_t v = rng();
            b = uint8_t(v);
        }
        // Small indexes and sizes as often as wild ones.
        const uint32_t pick = rng();
        // Two bits of one draw choose independently. The first makes the leading four bytes a
        // number from 0 to 3, so real slots and indexes past them both come up; the second puts 0
        // to 63 at byte 20, where the bound of 63 below comes from.
        if (pick & 1) {
            bytes[0] = uint8_t(pick >> 8) & 3;
            bytes[1] = bytes[2] = bytes[3] = 0;
        }
        if (pick & 2) {
            const uint32_t cap = (pick >> 12) & 63;
            std::memcpy(bytes + 20, &cap, 4);
        }
        std::memcpy(w.Header(), bytes, 28);
        // The header was overwritten without a publish; the signal keeps BeginRead from blocking.
        w.Wake();
        testing::internal::CaptureStderr();
        const BridgeRead got = r.BeginRead();
        // Never more than the slots this round can have.
        EXPECT_LE(got.length, 63u);
        // volatile keeps the reads from being optimised away, so a length past the mapping would
        // really touch the bad memory.
        volatile uint32_t sum = 0;
        for (uint32_t i = 0; i < got.length; ++i)
            sum = sum + got.view[i];
        r.EndRead();
        uint8_t* view = w.AcquireWrite(24);
        // AcquireWrite may refuse the damaged header. Commit is called either way, since it has to
        // cope with that too.
        if (view)
            std::memset(view, 0, 24);
        w.Commit(24, false);
        testing::internal::GetCapturedStderr();
        // Put the header back to a sound state for the next round.
        std::memset(w.Header(), 0, 28);
        // The writer's own mappings go as well, so they cannot disagree with the zeroed header in
        // the next round.
        w.CloseSlot(0);
        w.CloseSlot(1);
    }
}

TEST(BridgeEvent, SeveralSignalsBeforeAWaitWakeItOnce) {
    TestBridgeNames t;
    BridgeEvent a, b;
    ASSERT_TRUE(a.Open(t.names.event));
    ASSERT_TRUE(b.Open(t.names.event));
    EXPECT_FALSE(b.WaitFor(0));  // created not signalled
    a.Signal();
    a.Signal();
    a.Signal();
    EXPECT_TRUE(b.WaitFor(0));
    // Three signals leave one wake: the poll before took it, and even a short wait finds no
    // second.
    EXPECT_FALSE(b.WaitFor(5));
    a.Signal();
    // This wait has no bound, so a lost signal would show as a test that hangs here.
    b.Wait();  // at once
}

}  // namespace ProcessBridgeTest
