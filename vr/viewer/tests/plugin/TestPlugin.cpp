// An add-on for the loader's tests: its initialise throws when
// STAVORA_TEST_PLUGIN_THROW is set, with that text.

#include <cstdlib>
#include <stdexcept>

#include "vr/viewer/PluginCore.h"

namespace {

class TestPlugin : public PluginVR {
public:
    void Initialize() override {
        if (const char* text = std::getenv("STAVORA_TEST_PLUGIN_THROW"))
            throw std::runtime_error(text);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PluginVR* CreatePlugin() {
    return new TestPlugin;
}
