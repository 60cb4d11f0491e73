#include "host/plugin.h"

#include <dlfcn.h>

namespace {
using DBSyncFn = void (*)(void*, void*, void*);
using WindowFn = void (*)(void*, std::uint8_t);
using LibExitFn = void (*)();
} // namespace

PlugIn::~PlugIn() {
    unload();
}

bool PlugIn::load(const std::string& path) {
    unload();
    path_ = path;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* e = dlerror();
        error_ = e != nullptr ? e : "dlopen failed";
        return false;
    }
    if (dlsym(handle_, "DBSync") == nullptr || dlsym(handle_, "LibExit") == nullptr) {
        error_ = path + ": DBSync or LibExit missing";
        dlclose(handle_);
        handle_ = nullptr;
        return false;
    }
    exited_ = false;
    synced_ = false;
    return true;
}

void PlugIn::dbSync(void* connection) {
    if (handle_ == nullptr) return;
    auto fn = reinterpret_cast<DBSyncFn>(dlsym(handle_, "DBSync"));
    fn(nullptr, connection, nullptr);
    synced_ = true;
}

bool PlugIn::hasExport(const std::string& exportName) const {
    return handle_ != nullptr && exportName.rfind("Ex_F_", 0) == 0 &&
           dlsym(handle_, exportName.c_str()) != nullptr;
}

bool PlugIn::callWindow(const std::string& exportName, bool modal) {
    if (!hasExport(exportName)) return false;
    auto fn = reinterpret_cast<WindowFn>(dlsym(handle_, exportName.c_str()));
    fn(nullptr, modal ? 1 : 0);
    return true;
}

void PlugIn::libExit() {
    if (handle_ == nullptr || exited_) return;
    auto fn = reinterpret_cast<LibExitFn>(dlsym(handle_, "LibExit"));
    fn();
    exited_ = true;
}

void PlugIn::unload() {
    if (handle_ == nullptr) return;
    libExit();
    dlclose(handle_);
    handle_ = nullptr;
}
