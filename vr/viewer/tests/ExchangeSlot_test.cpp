// The exchange slots: what a reader sees before and after publishes, the
// wait for the next publish, and the stop that ends a wait for good.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

#include "vr/viewer/AppCore.h"
#include "vr/viewer/ExchangeSlot.h"

namespace ExchangeSlotTest {

// The first field and the last float carry the same number, so a record copied only in part shows
// up as a disagreement between its two ends.
struct Rec {
    int64_t value;
    float more[7];
};

Rec Make(int64_t v) {
    Rec r{};
    r.value = v;
    // A float holds whole numbers exactly up to 2^24, so the comparison stays exact for the 20000
    // records used below.
    r.more[6] = float(v);
    return r;
}

TEST(InputSlot, TryReadBeforeAnyPublishGivesZeros) {
    InputExchangeSlot<InputData> slot;
    InputData got;
    // Filled with a pattern first, so the zeros must come from the slot and not from the variable.
    std::memset(&got, 0x5A, sizeof got);
    slot.TryRead(got);
    const InputData zero{};
    EXPECT_EQ(std::memcmp(&got, &zero, sizeof got), 0);
}

TEST(InputSlot, WaitReadAfterThreePublishesWaitsForAFourth) {
    InputExchangeSlot<Rec> slot;
    for (int i = 1; i <= 3; ++i)
        slot.Publish(Make(i));
    std::atomic<bool> returned{false};
    Rec got{};
    std::thread reader([&] {
        EXPECT_TRUE(slot.WaitRead(got));
        returned = true;
    });
    // The reader has to be inside WaitRead before the fourth publish, because the wait is for a
    // publish newer than those already made.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    slot.Publish(Make(4));
    reader.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(got.value, 4);
    EXPECT_EQ(got.more[6], 4.0f);
    // TryRead gives the newest at once; the older copy is the third.
    Rec now{};
    slot.TryRead(now);
    EXPECT_EQ(now.value, 4);
}

TEST(InputSlot, StopEndsAWaitAndEveryLaterOne) {
    InputExchangeSlot<Rec> slot;
    Rec got = Make(9);
    std::thread reader([&] { EXPECT_FALSE(slot.WaitRead(got)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    slot.Stop();
    reader.join();
    // A stopped wait leaves the caller's record untouched, so the 9 is still there.
    EXPECT_EQ(got.value, 9);
    slot.Publish(Make(1));
    EXPECT_FALSE(slot.WaitRead(got));
}

TEST(CameraSlot, TwoPublishesWithoutAReadGiveTheSecond) {
    CameraExchangeSlot<Rec> slot;
    Rec got = Make(7);
    slot.Read(got);
    EXPECT_EQ(got.value, 0);
    slot.Publish(Make(1));
    slot.Publish(Make(2));
    slot.Read(got);
    EXPECT_EQ(got.value, 2);
    // Reading does not use a record up: without a new publish the same one comes again.
    slot.Read(got);
    EXPECT_EQ(got.value, 2);
}

TEST(CameraSlot, AProducerAndAConsumerNeverSeeAHalfRecord) {
    CameraExchangeSlot<Rec> slot;
    std::thread producer([&] {
        for (int i = 1; i <= 20000; ++i)
            slot.Publish(Make(i));
    });
    int64_t last = 0;
    bool whole = true, ordered = true;
    // The consumer may skip records or see one twice, so order is checked with >= and not by
    // counting. The last record stays readable, which lets the loop end.
    while (last < 20000) {
        Rec r{};
        slot.Read(r);
        whole = whole && r.more[6] == float(r.value);
        ordered = ordered && r.value >= last;
        last = r.value;
    }
    producer.join();
    EXPECT_TRUE(whole);
    EXPECT_TRUE(ordered);
}

TEST(CameraSlot, TheProcessSlotsAreMadeOnce) {
    EXPECT_EQ(&CameraSlot(), &CameraSlot());
    EXPECT_EQ(&InputSlot(), &InputSlot());
}

}  // namespace ExchangeSlotTest
