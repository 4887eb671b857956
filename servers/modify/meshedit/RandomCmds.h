#pragma once
// The commands "Select Random" and "Surface Random" (RandomCmds.cpp), and
// the slots Surface Random draws surfaces from.

#include "sdk/HostSdk.h"

// Two to five slots, each a choice (0 its new surface, i > 0 entry i of the
// surface list) and a ratio; the ratios of the slots in use sum to 1, those
// past "Count" are 0.
struct SurfaceRandomSlots {
    static constexpr int kMaxSlots = 5;
    int count = 2;
    int choice[kMaxSlots];
    double ratio[kMaxSlots];

    SurfaceRandomSlots();
    // n held to 2 .. 5; equal ratios, every slot on its new surface.
    void RefreshCount(int n);
    // Slot k's ratio (held to 0 .. 1; a slot past "Count" gets 0) and the
    // others scaled to fill the rest, or shared equally when they were 0.
    // An index outside the five slots changes nothing.
    void RefreshRatio(int k, double value);
    // The first slot whose running sum of ratios exceeds r; -1 for none.
    int Pick(double r) const;
};

int Activate_q_SelectRandom(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_SurfaceRandom(int version, HostGlobalFunc* global, void* local, void* serverData);
