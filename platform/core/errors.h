#pragma once
// Exceptions shared by every layer of the system.
#include <stdexcept>
#include <string>

namespace platform {

// Base of the system's own errors. `what()` is the text shown to a user.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The silent stop: an event handler raises it to end an action without any message.
// The application's exception handler swallows it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Raises the silent stop.
[[noreturn]] inline void abortSilently() {
    throw Abort();
}

// An input/output failure on a file: the text names the path and the system's reason.
class IoError : public Error {
public:
    IoError(const std::string& path, const std::string& reason)
        : Error("I/O error on \"" + path + "\": " + reason), path_(path), reason_(reason) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

} // namespace platform
