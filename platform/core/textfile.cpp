#include "platform/core/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/filetext.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// ---- Windows-1252 -----------------------------------------------------------------------

// Bytes 0x80..0x9F of Windows-1252 and the characters they hold (0 where the code page
// leaves the byte undefined; those bytes stand for the C1 control of the same number).
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The plain form of each of those characters, one character each, for the files that hold
// Latin-1 alone (0 where the byte is a C1 control, which becomes a blank before this is read).
constexpr char kHighPlain[32] = {
    'E', 0,    '\'', 'f', '"', '.', '+', '+', '^', '%', 'S', '<', 'O', 0, 'Z', 0,
    0,   '\'', '\'', '"', '"', '-', '-', '-', '~', 'T', 's', '>', 'o', 0, 'z', 'Y',
};

// The byte of a character outside Latin-1 that Windows-1252 holds, or 0.
char highByte(char32_t cp) {
    if (cp < 0x0081 || cp > 0x2122) return 0;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return 0;
}

// Latin Extended-A (U+0100..U+017F): the letter without its accent, '?' where there is none
// (ligatures, kra, eng) and where Windows-1252 holds the character itself.
constexpr char kLatinExtA[] = "AaAaAaCcCcCcCcDd"
                              "DdEeEeEeEeEeGgGg"
                              "GgGgHhHhIiIiIiIi"
                              "Ii??JjKk?LlLlLlL"
                              "lLlNnNnNnn??OoOo"
                              "Oo??RrRrRrSsSsSs"
                              "??TtTtTtUuUuUuUu"
                              "UuUuWwYy?ZzZz??s";
static_assert(sizeof kLatinExtA == 129);

// The plain letter of an accented letter that Windows-1252 cannot hold, or 0.
char plainLetter(char32_t cp) {
    if (cp >= 0x0100 && cp <= 0x017F) {
        const char c = kLatinExtA[cp - 0x0100];
        return c == '?' ? 0 : c;
    }
    switch (cp) {
    case 0x0180:
        return 'b';
    case 0x0181:
        return 'B';
    case 0x0187:
        return 'C';
    case 0x0188:
        return 'c';
    case 0x0191:
        return 'F';
    case 0x0197:
        return 'I';
    case 0x019A:
        return 'l';
    case 0x019F:
        return 'O';
    case 0x01A0:
        return 'O';
    case 0x01A1:
        return 'o';
    case 0x01AF:
        return 'U';
    case 0x01B0:
        return 'u';
    case 0x01B5:
        return 'Z';
    case 0x01B6:
        return 'z';
    case 0x0218:
        return 'S';
    case 0x0219:
        return 's';
    case 0x021A:
        return 'T';
    case 0x021B:
        return 't';
    default:
        break;
    }
    if (cp >= 0x01CD && cp <= 0x01DC) { // pinyin vowels with caron and u with diaeresis and accent
        static constexpr char k[] = "AaIiOoUuUuUuUuUu";
        return k[cp - 0x01CD];
    }
    if (cp >= 0x1EA0 && cp <= 0x1EF9) { // Vietnamese vowels, capital then small
        const bool small = (cp & 1) != 0;
        char c = 'Y';
        if (cp <= 0x1EB7)
            c = 'A';
        else if (cp <= 0x1EC7)
            c = 'E';
        else if (cp <= 0x1ECB)
            c = 'I';
        else if (cp <= 0x1EE3)
            c = 'O';
        else if (cp <= 0x1EF1)
            c = 'U';
        return small ? static_cast<char>(c + 32) : c;
    }
    return 0;
}

// Decodes one UTF-8 sequence at s[i] (not ASCII); returns the code point and advances i,
// or returns 0xFFFFFFFF and advances one byte when the sequence is malformed.
char32_t decodeOne(const unsigned char* s, std::size_t n, std::size_t& i) {
    const unsigned char b = s[i];
    int len;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    if (i + static_cast<std::size_t>(len) > n) {
        ++i;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char c = s[i + static_cast<std::size_t>(k)];
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFFFFFF;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Whether the text holds a character from U+0300 on (a UTF-8 lead byte from 0xCC): one that may
// compose with the letter before it or take no place in the file.
bool mayCompose(std::string_view in) {
    for (const char c : in)
        if (static_cast<unsigned char>(c) >= 0xCC) return true;
    return false;
}

// Converts UTF-8 to the code page into a sink with append(p, n) and push(c).
// With `controls`, every control character (C0, DEL, C1) becomes a blank.
template <class Sink> void convertUtf8(std::string_view original, Sink& out, CodePage page, bool controls) {
    // Plain ASCII (most fields) is written as it is.
    if (text::asciiRun(original, controls) == original.size()) {
        if (!original.empty()) out.append(original.data(), original.size());
        return;
    }
    // Composed first, without what takes no place (text::normalizedForFile, as the padding of a
    // field counts it): every character left is one byte of the file.
    std::string composed;
    std::string_view in = original;
    if (mayCompose(in)) {
        composed = text::normalizedForFile(in);
        in = composed;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = text::asciiRun(in.substr(i), controls);
        if (run) {
            out.append(in.data() + i, run);
            i += run;
            if (i >= n) break;
        }
        if (s[i] < 0x80) { // an ASCII control character
            out.push(' ');
            ++i;
            continue;
        }
        const char32_t cp = decodeOne(s, n, i);
        if (cp == 0xFFFFFFFF) {
            out.push('?');
        } else if (controls && cp >= 0x80 && cp <= 0x9F) {
            out.push(' ');
        } else if (cp >= 0xA0 && cp <= 0xFF) {
            out.push(static_cast<char>(cp));
        } else if (const char b = highByte(cp)) {
            const char plain = kHighPlain[static_cast<unsigned char>(b) - 0x80];
            out.push(page == CodePage::Latin1 ? (plain ? plain : '?') : b);
        } else if (const char p = plainLetter(cp)) {
            out.push(p);
        } else {
            out.push('?');
        }
    }
}

struct StringSink {
    std::string& s;
    void append(const char* p, std::size_t n) { s.append(p, n); }
    void push(char c) { s.push_back(c); }
};

constexpr std::size_t kBufferSize = 1 << 18;

std::string systemReason(int err) {
    return std::strerror(err);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Whether `s` is one or more ASCII digits.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id of a temporary file of `target` ("<name>.tmp<pid>-<n>-<stamp>", as the
// writer names them), or 0 when `entry` is no such file.
long temporaryOwner(std::string_view entry, std::string_view name) {
    constexpr std::string_view kTmp = ".tmp";
    if (entry.size() <= name.size() + kTmp.size() || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), kTmp.size()) != kTmp)
        return 0;
    const std::string_view rest = entry.substr(name.size() + kTmp.size());
    const auto a = rest.find('-');
    const auto b = a == std::string_view::npos ? a : rest.find('-', a + 1);
    if (b == std::string_view::npos || !allDigits(rest.substr(0, a)) ||
        !allDigits(rest.substr(a + 1, b - a - 1)) || !allDigits(rest.substr(b + 1)) || a > 9)
        return 0;
    return std::stol(std::string(rest.substr(0, a)));
}

// Removes the temporary files of `target` that a run killed before it could commit or
// discard left behind: those whose process no longer exists. A live process's file (another
// run writing the same target right now) is left alone.
void removeStaleTemporaries(const std::string& target) {
    const std::string dir = directoryOf(target);
    const auto slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* e = ::readdir(d)) {
        const long owner = temporaryOwner(e->d_name, name);
        if (owner <= 0 || owner == self) continue;
        if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        const std::string path = (dir == "/" ? std::string() : dir) + "/" + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(path.c_str());
    }
    ::closedir(d);
}

} // namespace

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    StringSink sink{out};
    convertUtf8(utf8, sink, CodePage::Windows1252, false);
    return out;
}

std::string encodeLine(std::string_view utf8, CodePage page) {
    std::string out;
    out.reserve(utf8.size());
    StringSink sink{out};
    convertUtf8(utf8, sink, page, true);
    return out;
}

std::string asWritten(std::string_view utf8Lines, CodePage page) {
    std::string out;
    out.reserve(utf8Lines.size() + utf8Lines.size() / 8);
    for (std::size_t inicio = 0; inicio <= utf8Lines.size();) {
        const auto fim = utf8Lines.find("\r\n", inicio);
        const auto linha = utf8Lines.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio);
        out += cp1252ToUtf8(encodeLine(linha, page));
        if (fim == std::string_view::npos) break;
        out += "\r\n";
        inicio = fim + 2;
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t cp = b;
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        if (b < 0xA0) cp = kHigh[b - 0x80];
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// ---- the writer ---------------------------------------------------------------------------

TextFileWriter::TextFileWriter(std::string path, Mode mode, CodePage page)
    : path_(std::move(path)), finalPath_(path_), page_(page) {
    if (path_.empty()) throw IoError(path_, "no file name given");
    int fd = -1;
    direct_ = mode == Mode::Direct;
    mode_t keepMode = 0;
    bool haveMode = false;
    if (!direct_) {
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // Replace the file the link points to, not the link.
            if (char* real = ::realpath(path_.c_str(), nullptr)) {
                finalPath_ = real;
                std::free(real);
            }
        }
        if (::stat(finalPath_.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) throw IoError(path_, systemReason(EISDIR));
            if (!S_ISREG(st.st_mode)) {
                direct_ = true; // a device or a pipe: nothing to rename over
            } else {
                keepMode = st.st_mode & 07777;
                haveMode = true;
            }
        }
    }
    if (direct_) {
        fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) throw IoError(path_, "cannot open: " + systemReason(errno));
    } else {
        removeStaleTemporaries(finalPath_);
        static std::atomic<unsigned> counter{0};
        const auto stamp =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            tempPath_ = finalPath_ + ".tmp" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter.fetch_add(1)) + "-" + std::to_string((stamp >> 4) % 100000);
            fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            const int err = errno;
            tempPath_.clear();
            throw IoError(path_, "cannot create the temporary file: " + systemReason(err));
        }
        if (haveMode) (void)::fchmod(fd, keepMode); // the new file keeps the old one's permissions
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int err = errno;
        ::close(fd);
        if (!direct_) ::unlink(tempPath_.c_str());
        throw IoError(path_, "cannot open: " + systemReason(err));
    }
    std::setvbuf(file_, nullptr, _IONBF, 0); // the writer buffers on its own
    buf_ = std::make_unique<char[]>(kBufferSize);
}

TextFileWriter::~TextFileWriter() {
    discard();
}

void TextFileWriter::ensureOpen() const {
    if (!file_)
        throw IoError(path_, committed_  ? "the file was already committed"
                             : finished_ ? "the file was already finished"
                                         : "the file is closed after an earlier error");
}

void TextFileWriter::fail(const std::string& what, int err) {
    closeAndRemove();
    throw IoError(path_, what + ": " + systemReason(err));
}

void TextFileWriter::flushBuffer() {
    if (used_ == 0) return;
    errno = 0;
    const std::size_t n = std::fwrite(buf_.get(), 1, used_, file_);
    if (n != used_ || std::ferror(file_)) fail("write failed", errno ? errno : EIO);
    used_ = 0;
}

void TextFileWriter::put(const char* data, std::size_t n) {
    bytes_ += n;
    if (n <= kBufferSize - used_) {
        std::memcpy(buf_.get() + used_, data, n);
        used_ += n;
        return;
    }
    flushBuffer();
    if (n >= kBufferSize) {
        errno = 0;
        if (std::fwrite(data, 1, n, file_) != n || std::ferror(file_))
            fail("write failed", errno ? errno : EIO);
        return;
    }
    std::memcpy(buf_.get(), data, n);
    used_ = n;
}

void TextFileWriter::write(std::string_view utf8) {
    ensureOpen();
    struct Sink {
        TextFileWriter* self;
        void append(const char* p, std::size_t n) { self->put(p, n); }
        void push(char c) {
            if (self->used_ == kBufferSize) self->flushBuffer();
            self->buf_[self->used_++] = c;
            ++self->bytes_;
        }
    } sink{this};
    convertUtf8(utf8, sink, page_, true);
}

void TextFileWriter::writeLine(std::string_view utf8) {
    write(utf8);
    endLine();
}

void TextFileWriter::endLine() {
    ensureOpen();
    put("\r\n", 2);
    ++lines_;
}

void TextFileWriter::writeRaw(std::string_view bytes) {
    ensureOpen();
    put(bytes.data(), bytes.size());
}

void TextFileWriter::finish() {
    ensureOpen();
    flushBuffer();
    errno = 0;
    if (std::fflush(file_) != 0) fail("write failed", errno ? errno : EIO);
    const int fd = ::fileno(file_);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && ::fsync(fd) != 0) fail("write failed", errno);
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) {
        const int err = errno;
        if (!direct_) ::unlink(tempPath_.c_str());
        throw IoError(path_, "close failed: " + systemReason(err));
    }
    finished_ = true;
}

void TextFileWriter::commit() {
    if (!finished_) finish();
    if (committed_) return;
    if (!direct_) {
        if (std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
            const int err = errno;
            ::unlink(tempPath_.c_str());
            finished_ = false;
            throw IoError(path_, "cannot replace the file: " + systemReason(err));
        }
        // Make the rename itself durable; a failure here loses nothing already written.
        const int dir = ::open(directoryOf(finalPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
    }
    finished_ = false;
    committed_ = true;
}

void TextFileWriter::closeAndRemove() noexcept {
    if (finished_) {
        // Finished but never renamed: the target stays as it was.
        finished_ = false;
        if (!direct_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
        return;
    }
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    used_ = 0;
    if (!direct_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

std::string TextFileWriter::finishedBytes() const {
    if (!finished_) throw IoError(path_, "the file is not finished");
    const std::string& origem = direct_ ? path_ : tempPath_;
    // A device or a pipe is never opened to be read: that could wait for a writer forever.
    struct stat st {};
    if (::stat(origem.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw IoError(path_, "cannot read the file back: not a regular file");
    const int fd = ::open(origem.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw IoError(path_, "cannot read the file back: " + systemReason(errno));
    std::string bytes;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(path_, "cannot read the file back: not a regular file");
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw IoError(path_, "cannot read the file back: " + systemReason(err));
        }
        lidos += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

void TextFileWriter::discard() noexcept {
    closeAndRemove();
}

} // namespace platform
