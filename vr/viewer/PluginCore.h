#pragma once
// The viewer's add-ons: every ".so" file of the "Plugins" folder in the
// working folder (made when missing), loaded once before the threads start.
// A library exports CreatePlugin, which returns a new add-on or null; the
// add-on is initialised at once and only deleted at exit. A library stays
// loaded for the life of the program. Failures are told and skipped.

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

class PluginVR {
public:
    virtual ~PluginVR() = default;
    // May throw a standard exception: the add-on is then dropped.
    virtual void Initialize() = 0;
};

extern "C" {
using CreatePluginFn = PluginVR* (*)();
}

inline constexpr const char* kPluginExtension = ".so";

class PluginCore {
public:
    // Loads the add-ons of <folder>/"Plugins" (the working folder by default).
    PluginCore();
    explicit PluginCore(const std::string& folder);

    // The add-on of one library, or null (told).
    PluginVR* LoadPlugin(const std::string& path);
    size_t Count() const { return m_plugins.size(); }

private:
    void LoadAll(const std::string& folder);

    std::unordered_map<std::string, std::unique_ptr<PluginVR>> m_plugins;
};
