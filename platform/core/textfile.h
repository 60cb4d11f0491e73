#pragma once
// The checked text writer of every generated file: UTF-8 in, Windows-1252 bytes out,
// CR LF line ends, every write checked, and the file appears under its name only
// when the run commits.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252: a character the code page cannot hold becomes its letter
// without the accent when there is one, else "?".
std::string utf8ToCp1252(std::string_view utf8);
// Windows-1252 to UTF-8 (reading files back).
std::string cp1252ToUtf8(std::string_view bytes);

class TextFileWriter {
public:
    // How the bytes reach the target.
    enum class Mode {
        // The safe default: a temporary file beside the target, renamed over it by commit().
        // A target that exists and is no regular file (a device, a pipe) cannot be replaced
        // by a rename; it is written directly.
        Replace,
        // Writes straight into the target (devices, or when asked); nothing to rename, and a
        // regular file is truncated at once.
        Direct,
    };

    // Opens a temporary file beside `path`; raises platform::IoError on failure. A temporary
    // file of the same target that a killed run left behind (its process is gone) is removed
    // first.
    explicit TextFileWriter(std::string path, Mode mode = Mode::Replace);
    ~TextFileWriter(); // without commit(): the temporary file is removed, the target untouched
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void write(std::string_view utf8);     // converted to Windows-1252
    void writeLine(std::string_view utf8); // text followed by CR LF
    void endLine();                        // CR LF
    void writeRaw(std::string_view bytes); // bytes as they are

    // Flushes, closes and renames the temporary file over the target. Raises IoError.
    void commit();
    // Drops the temporary file; the target stays as it was. Never raises.
    void discard() noexcept;

    const std::string& path() const { return path_; }
    const std::string& tempPath() const { return tempPath_; } // empty when writing directly
    bool isDirect() const { return direct_; }
    bool isCommitted() const { return committed_; }
    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t bytesWritten() const { return bytes_; }
    std::uint64_t linesWritten() const { return lines_; }

private:
    void put(const char* data, std::size_t n);
    void flushBuffer();
    void ensureOpen() const;
    [[noreturn]] void fail(const std::string& what, int err);
    void closeAndRemove() noexcept;

    std::string path_;      // the name the file appears under
    std::string finalPath_; // where the rename lands (a symbolic link's target)
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
    bool direct_ = false;
    bool committed_ = false;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
};

} // namespace platform
