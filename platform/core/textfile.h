#pragma once
// The checked text writer of every generated file: UTF-8 in, bytes of the file's code page
// out (Windows-1252, or ISO 8859-1 where the published layout asks for it), CR LF line ends,
// no control character inside a line, every write checked, and the file appears under its
// name only when the run commits.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// UTF-8 to Windows-1252: a character the code page cannot hold becomes its letter
// without the accent when there is one, else "?".
std::string utf8ToCp1252(std::string_view utf8);
// Windows-1252 to UTF-8 (reading files back).
std::string cp1252ToUtf8(std::string_view bytes);

// The code page of a generated file, as its published layout gives it.
enum class CodePage {
    Windows1252, // the default of the declarations
    // ISO 8859-1 (Latin-1): no byte 0x80-0x9F; the characters Windows-1252 keeps there (euro
    // sign, curly quotes, dashes, ...) are written in their plain form ("E", '"', "'", "-").
    Latin1,
};

// The bytes of one line's text in a file of the code page, as the writer writes them: each
// character becomes exactly one byte (so a fixed-width line keeps its width): itself when the
// code page holds it, else its plain form ("E" for the euro sign in Latin-1, the letter without
// its accent) or "?"; a control character (C0, DEL, C1: tab, CR, LF, ...) becomes a blank,
// as no line of an official file holds one.
std::string encodeLine(std::string_view utf8, CodePage page);
// A text of lines separated by CR LF (a copy of a generated file), as the file holds it,
// back in UTF-8: each line as encodeLine writes it, the CR LF between them kept.
std::string asWritten(std::string_view utf8Lines, CodePage page);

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
    explicit TextFileWriter(std::string path, Mode mode = Mode::Replace,
                            CodePage page = CodePage::Windows1252);
    TextFileWriter(std::string path, CodePage page) : TextFileWriter(std::move(path), Mode::Replace, page) {}
    ~TextFileWriter(); // without commit(): the temporary file is removed, the target untouched
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void write(std::string_view utf8);     // converted as encodeLine() does
    void writeLine(std::string_view utf8); // text followed by CR LF
    void endLine();                        // CR LF: the only line end a file holds
    void writeRaw(std::string_view bytes); // bytes as they are

    // Writes out everything written so far, makes it durable and closes the file, raising
    // IoError when the disk refuses it (the temporary file is then removed). The target is not
    // touched yet: commit() then only renames. What records the file (a stamp, a stored copy)
    // is written between the two, so a file the disk refused records nothing.
    void finish();
    // Finishes (when finish() was not called) and renames the temporary file over the target.
    // Raises IoError.
    void commit();
    // Drops the temporary file; the target stays as it was. Never raises.
    void discard() noexcept;
    // The bytes of the finished file as this writer wrote them, read back from its own temporary
    // file before commit() (what records the file stores them, never what another run may have
    // put at the target since). Raises IoError when the file is not finished, or was written
    // directly into something that is no regular file.
    std::string finishedBytes() const;

    const std::string& path() const { return path_; }
    const std::string& tempPath() const { return tempPath_; } // empty when writing directly
    bool isDirect() const { return direct_; }
    CodePage codePage() const { return page_; }
    bool isCommitted() const { return committed_; }
    bool isOpen() const { return file_ != nullptr; }
    bool isFinished() const { return finished_; }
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
    bool finished_ = false; // flushed and closed, not yet renamed
    CodePage page_ = CodePage::Windows1252;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
};

} // namespace platform
