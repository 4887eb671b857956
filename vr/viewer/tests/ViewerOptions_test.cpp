// The viewer's start options: the reader, its wait and the capacities held
// to their ranges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vr/viewer/ViewerOptions.h"

namespace ViewerOptionsTest {

// The list is taken by value, so adding the program name in front leaves the caller's list alone.
// It fills the place of argv[0], which is not an option.
bool Parse(std::vector<const char*> args, ViewerOptions& o, std::string& error) {
    args.insert(args.begin(), "StavoraVR");
    return ParseViewerOptions(int(args.size()), args.data(), o, error);
}

TEST(ViewerOptions, NoneKeepsTheDefaultCapacities) {
    ViewerOptions o;
    std::string error;
    ASSERT_TRUE(Parse({}, o, error));
    EXPECT_FALSE(o.readOnce);
    EXPECT_EQ(o.capacity.meshUnits, 10485760u);
    EXPECT_EQ(o.capacity.heads, 2560000u);
    EXPECT_EQ(o.capacity.commands, 320000u);
    EXPECT_EQ(o.waitMs, 10000);
}

TEST(ViewerOptions, TheReaderAndLowerCapacities) {
    ViewerOptions o;
    std::string error;
    // The read-once option stands alone, while each of the others takes the argument after it as
    // its value.
    ASSERT_TRUE(
        Parse({"--read-once", "--mesh-units", "4096", "--heads", "64", "--commands", "32", "--wait-ms", "50"},
              o, error))
        << error;
    EXPECT_TRUE(o.readOnce);
    EXPECT_EQ(o.capacity.meshUnits, 4096u);
    EXPECT_EQ(o.capacity.heads, 64u);
    EXPECT_EQ(o.capacity.commands, 32u);
    EXPECT_EQ(o.waitMs, 50);
}

TEST(ViewerOptions, ValuesOutOfRangeAndUnknownOptionsAreRefused) {
    // The refused values cover zero, one above the default of 10485760, a negative number, a
    // missing or empty value, trailing letters, an unknown option and a number too large for 64
    // bits.
    const std::vector<std::vector<const char*>> bad = {
        {"--mesh-units", "0"},
        {"--mesh-units", "10485761"},
        {"--heads", "-3"},
        {"--heads"},
        {"--commands", "12x"},
        {"--wait-ms", "0"},
        {"--fast"},
        {"--heads", ""},
        {"--commands", "99999999999999999999999"},
    };
    for (const auto& args : bad) {
        // Options and error are new for each case, so a message left by an earlier one cannot
        // satisfy the check.
        ViewerOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace ViewerOptionsTest
