#pragma once
// Bridge names of their own for each test (the process id and a counter), so
// that tests running side by side and a real bridge never meet; removed
// again when the holder goes.

#include <dirent.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "bridge/ProcessBridge.h"

class TestBridgeNames {
public:
    TestBridgeNames() {
        static int s_next = 0;
        stem = "StavoraTestBridge" + std::to_string(getpid()) + "n" + std::to_string(s_next++);
        names = BridgeNames{"/" + stem + "_Header", "/" + stem + "_Buffer", "/" + stem + "_Mutex",
                            "/" + stem + "_Event"};
        ProcessBridge::Unlink(names);
    }
    TestBridgeNames(const TestBridgeNames&) = delete;
    TestBridgeNames& operator=(const TestBridgeNames&) = delete;
    // Also the slots a test's damaged header no longer names.
    ~TestBridgeNames() {
        ProcessBridge::Unlink(names);
        if (DIR* d = opendir("/dev/shm")) {
            while (const dirent* e = readdir(d))
                if (std::string(e->d_name).rfind(stem + "_", 0) == 0)
                    shm_unlink(("/" + std::string(e->d_name)).c_str());
            closedir(d);
        }
    }

    std::string stem;
    BridgeNames names;
};
