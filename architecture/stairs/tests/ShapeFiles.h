#pragma once
// Fixture shapes for the fence tests: written as ".s3d" files into a test
// folder of their own and loaded over one element set, wound as the host
// winds them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"

namespace fencetest {

struct ShapeFiles {
    std::string dir;
    ShapeElements elems;
    std::vector<std::unique_ptr<Shape3D>> owned;

    // The folder name under $STAVORA_TEST_TMP (else /tmp), emptied.
    void Open(const std::string& name) {
        const char* t = std::getenv("STAVORA_TEST_TMP");
        dir = std::string(t && *t ? t : "/tmp") + "/" + name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // The shape of desc as a library shape of kind (5 a fence, 6 a column).
    Shape3D* Load(libfix::S3dDesc desc, int kind) {
        desc.hostWound = true;
        const std::string path = dir + "/" + std::to_string(owned.size()) + ".s3d";
        libfix::WriteText(path, libfix::S3dText(desc));
        owned.push_back(std::make_unique<Shape3D>(&elems, kind));
        EXPECT_TRUE(owned.back()->LoadPath(path.c_str()));
        return owned.back().get();
    }
};

}  // namespace fencetest
