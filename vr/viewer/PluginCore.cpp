// The add-on loader (PluginCore.h).

#include "vr/viewer/PluginCore.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

PluginCore::PluginCore() : PluginCore(fs::current_path().string()) {}

PluginCore::PluginCore(const std::string& folder) {
    LoadAll(folder);
}

void PluginCore::LoadAll(const std::string& folder) {
    const fs::path plugins = fs::path(folder) / "Plugins";
    try {
        std::error_code ec;
        if (!fs::is_directory(plugins, ec)) {
            // create_directory gives false without an error code when something already has the
            // name, so a plain file called "Plugins" also ends here and no add-on is loaded.
            if (!fs::create_directory(plugins, ec) || ec) {
                std::cerr << "\u274C Failed to create Plugins folder: " << plugins.string() << std::endl;
                return;
            }
        }
        std::error_code walk;
        // The error code forms of the iterator are used so that an unreadable folder ends the walk
        // quietly: a failed open or increment sets walk, and the condition tests it before the
        // entry is touched.
        for (fs::directory_iterator it(plugins, walk), end; !walk && it != end; it.increment(walk)) {
            std::error_code kind;
            // Only the last suffix counts: "a.so" is taken, while "a.so.1" has the extension ".1"
            // and is passed over. An entry whose kind can't be read counts as not regular.
            if (!it->is_regular_file(kind) || it->path().extension() != kPluginExtension)
                continue;
            const std::string path = it->path().string();
            if (m_plugins.count(path))
                continue;
            PluginVR* plugin = LoadPlugin(path);
            if (!plugin) {
                std::cerr << "\u274C Failed to load plugin: " << path << "\n";
                continue;
            }
            // Ownership is taken before Initialize runs, so an add-on that throws there is deleted
            // as the scope unwinds. It enters the map only afterwards, which keeps Count to
            // add-ons that initialised.
            std::unique_ptr<PluginVR> owned(plugin);
            try {
                owned->Initialize();
                m_plugins.emplace(path, std::move(owned));
            } catch (const std::exception& e) {
                std::cerr << "\u274C Failed to initialize plugin: " << path << " (" << e.what() << ")"
                          << std::endl;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "\u274C Exception while creating Plugins folder: " << e.what() << std::endl;
    }
}

PluginVR* PluginCore::LoadPlugin(const std::string& path) {
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // instead of a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    // The handle is not kept: the add-on's code and virtual table lie in the library and are
    // needed until the add-on is deleted.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::cerr << "\u274C Failed to load plugin: " << path << "\n";
        return nullptr;
    }
    auto create = reinterpret_cast<CreatePluginFn>(dlsym(lib, "CreatePlugin"));
    if (!create) {
        std::cerr << "\u274C CreatePlugin not found in " << path << "\n";
        return nullptr;
    }
    try {
        // Whatever the factory throws becomes null, which LoadAll reports like a factory that
        // returned null.
        return create();
    } catch (...) {
        return nullptr;
    }
}
