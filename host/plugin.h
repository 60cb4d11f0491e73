#pragma once
// A plug-in library of the fiscal module, loaded with dlopen from the host's folder, and its
// entry points: DBSync (the host's database handle), the window exports Ex_F_... (modal flag)
// and LibExit.
#include <cstdint>
#include <string>

class PlugIn {
public:
    PlugIn() = default;
    ~PlugIn(); // unloads (after LibExit when it was not called yet)
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    // Loads the library; false with error() set when it cannot be loaded or lacks DBSync/LibExit.
    bool load(const std::string& path);
    bool loaded() const { return handle_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    void dbSync(void* connection);
    // Calls a window export (e.g. "Ex_F_ApuracaoIcmsIPI"); false when the library has no such export.
    bool callWindow(const std::string& exportName, bool modal);
    bool hasExport(const std::string& exportName) const;
    void libExit();
    void unload();

private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
    bool exited_ = false;
    bool synced_ = false;
};
