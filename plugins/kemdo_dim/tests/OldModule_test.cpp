// Both old modules' descriptors, activations and handler records, loaded as
// the host loads them.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/HostSdk.h"

namespace {

struct Case {
    const char* file;
    const char* row;
    const char* user;
    uint32_t type;
    const char* description;
};

// One row per module file; a module that changes its server name, user name, type or description
// must change here too.
const Case kModules[] = {
    {"kemdo_dim.so", "q_DimensionType", "DimensionType", HOST_ID_QDIM, "Dimension entity definition Plugin"},
    {"kemdo_cur.so", "q_NurbCurveType", "NurbCurveType", HOST_ID_QCUR, "Nurbs curve definition Plugin"},
};

TEST(OldModules, DescriptorActivationAndRecord) {
    for (const Case& c : kModules) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(STAVORA_PLUGIN_DIR) + "/" + c.file;
        // Each library exports the same symbol name, so RTLD_LOCAL keeps them apart and dlsym asks
        // this handle. RTLD_NOW makes an unresolved symbol fail here, not at a later call.
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto* d = static_cast<HostModuleDescriptor*>(dlsym(lib, "_mod_descrip"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->sync, HOST_MODULE_SYNC);
        // Plain numbers, not the header's macros, so that an edit to a macro is noticed.
        EXPECT_EQ(d->version, 3u);
        EXPECT_EQ(d->machine, 0x300u);
        void* started = d->startup();
        EXPECT_NE(started, nullptr);
        const HostServerRecord& r = d->servers[0];
        EXPECT_STREQ(r.className, "PolygonHandler");
        EXPECT_STREQ(r.name, c.row);
        EXPECT_STREQ(r.tags[0].text, c.user);
        EXPECT_EQ(r.tags[0].code, HOST_TAG_USERNAME);
        EXPECT_STREQ(r.tags[1].text, "");
        EXPECT_EQ(d->servers[1].name, nullptr);

        // Starts zeroed, so a create function that is still null proves that the refused
        // activation wrote nothing; that check has to come before the successful one.
        HostInstanceFuncs funcs{};
        HostPolyTypeLocal local{&funcs};
        EXPECT_EQ(r.activate(4, nullptr, &local, nullptr), HOST_AFUNC_BADVERSION);
        EXPECT_EQ(funcs.create, nullptr);
        // The right version without a local record is accepted, with nothing to fill.
        EXPECT_EQ(r.activate(5, nullptr, nullptr, nullptr), HOST_AFUNC_OK);
        ASSERT_EQ(r.activate(5, nullptr, &local, nullptr), HOST_AFUNC_OK);
        ASSERT_NE(funcs.create, nullptr);
        EXPECT_STREQ(funcs.describe(nullptr), c.description);
        auto* h = static_cast<HostPolyTypeHandler*>(funcs.create(nullptr, nullptr, nullptr));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->type, c.type);
        EXPECT_EQ(h->version, 4u);
        EXPECT_NE(h->display, nullptr);
        EXPECT_EQ(h->testMesh(nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(h->update(nullptr, 0, 0, nullptr), 0);
        for (void* slot : h->unused)
            EXPECT_EQ(slot, nullptr);
        void* block = h->alloc(nullptr);
        EXPECT_NE(block, nullptr);
        h->free(block);
        // Freeing a null block must be harmless.
        h->free(nullptr);
        HostPolyTypeHandler copy{};
        EXPECT_EQ(funcs.copy(&copy, h), 0);
        // A byte comparison works because copy takes the whole record and its 88 bytes hold no
        // padding: two 4-byte numbers, then ten 8-byte slots.
        EXPECT_EQ(std::memcmp(&copy, h, sizeof copy), 0);
        EXPECT_EQ(funcs.copy(nullptr, h), 0);
        EXPECT_EQ(funcs.load(h, nullptr), 0);
        EXPECT_EQ(funcs.save(h, nullptr), 0);
        // The record goes back through the module's own destroy, then shutdown gets the value
        // start-up returned; both must run before dlclose unmaps their code.
        funcs.destroy(h);
        d->shutdown(started);
        dlclose(lib);
    }
}

}  // namespace
