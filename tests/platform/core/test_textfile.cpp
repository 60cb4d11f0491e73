#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/textfile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

TEST(Cp1252, FromUtf8) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"EFD|0000|018|", "EFD|0000|018|"},
        {"ação", "a\xE7\xE3o"},
        {"ÁÉÍÓÚ âêô ãõ à ü çÇ", "\xC1\xC9\xCD\xD3\xDA \xE2\xEA\xF4 \xE3\xF5 \xE0 \xFC \xE7\xC7"},
        {"São Paulo", "S\xE3o Paulo"},
        {"€ 10", "\x80 10"},
        {"“citação”", "\x93"
                      "cita\xE7\xE3o\x94"},
        {"‘a’ – b — c…", "\x91"
                         "a\x92 \x96 b \x97 c\x85"},
        {"Œuvre ™ Š", "\x8Cuvre \x99 \x8A"},
        {"º ª § ° ± ½", "\xBA \xAA \xA7 \xB0 \xB1 \xBD"},
        // Letters the code page cannot hold lose the accent.
        {"Łódź", "L\xF3"
                 "dz"},
        {"ă ș ț ő ę ğ ı", "a s t o e g i"},
        {"Việt Nam", "Viet Nam"},
        {"Sa\xCC\x83o Jose\xCC\x81", "S\xE3o Jos\xE9"}, // decomposed accents compose
        {"q\xCC\x81", "q"},                             // no composed form: the plain letter
        {"C\xCC\xA7"
         "a\xCC\x83o",
         "\xC7\xE3o"}, // composed: one character of the file each
        // Zero-width characters, direction marks and the byte order mark take no place.
        {"\xEF\xBB\xBF"
         "Ca\xE2\x80\x8Bsa\xE2\x80\x8D\xE2\x80\x8E!",
         "Casa!"},
        {"\xCC\x81"
         "a",
         "a"}, // a mark with no letter before it
        // Everything else becomes "?", one per character.
        {"中文", "??"},
        {"😀!", "?!"},
        {"→ ≠", "? ?"},
        {"ﬁ", "?"},
        // Malformed UTF-8: one "?" per bad byte.
        {"a\xFF"
         "b",
         "a?b"},
        {"\xC3", "?"},
        {"\xE2\x82", "??"},
        {"\xC0\xAF", "??"},
        {"\xED\xA0\x80", "???"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

TEST(Cp1252, EveryByteReadsBack) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(byte)), byte) << b;
    }
    EXPECT_EQ(cp1252ToUtf8("a\xE7\xE3o \x80"), "ação €");
}

class TextFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("textfile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void writeFile(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(TextFileWriterTest, CommitWritesWindows1252WithCrLf) {
    const fs::path target = dir_ / "EFD.txt";
    {
        TextFileWriter w(target.string());
        EXPECT_NE(w.tempPath(), target.string());
        EXPECT_EQ(fs::path(w.tempPath()).parent_path(), dir_);
        w.writeLine("|0000|São Paulo|");
        w.write("|9999|");
        w.write("2|");
        w.endLine();
        w.writeRaw("\xE7");
        EXPECT_FALSE(fs::exists(target)); // nothing under the official name before the commit
        w.commit();
        EXPECT_TRUE(w.isCommitted());
        EXPECT_EQ(w.linesWritten(), 2u);
        EXPECT_EQ(w.bytesWritten(), 29u);
    }
    EXPECT_EQ(read(target), "|0000|S\xE3o Paulo|\r\n|9999|2|\r\n\xE7");
    EXPECT_EQ(filesInDir(), 1u); // no temporary file left
}

TEST_F(TextFileWriterTest, WithoutCommitTheEarlierFileStays) {
    const fs::path target = dir_ / "GIA.txt";
    writeFile(target, "earlier good file\r\n");
    const struct {
        const char* how;
        void (*run)(const std::string&);
    } cases[] = {
        {"destroyed",
         [](const std::string& p) {
             TextFileWriter w(p);
             w.writeLine("partial");
         }},
        {"discarded",
         [](const std::string& p) {
             TextFileWriter w(p);
             w.writeLine("partial");
             w.discard();
             w.discard();
         }},
        {"exception",
         [](const std::string& p) {
             try {
                 TextFileWriter w(p);
                 w.writeLine(std::string(1 << 20, 'x')); // past the buffer: bytes reached the temporary file
                 throw std::runtime_error("the generator failed");
             } catch (const std::runtime_error&) {
             }
         }},
    };
    for (const auto& c : cases) {
        c.run(target.string());
        EXPECT_EQ(read(target), "earlier good file\r\n") << c.how;
        EXPECT_EQ(filesInDir(), 1u) << c.how;
    }
}

// What records a file (its stored copy) reads the bytes this writer wrote, between finish() and
// commit(), while the target still holds the earlier file or whatever another run put there.
TEST_F(TextFileWriterTest, FinishedBytesAreThisRunsWhateverTheTargetHolds) {
    const fs::path target = dir_ / "SINTEGRA.txt";
    writeFile(target, "earlier\r\n");
    TextFileWriter w(target.string());
    w.writeLine("|10|São Paulo|");
    w.writeLine(std::string(100000, 'x'));          // past the buffer
    EXPECT_THROW((void)w.finishedBytes(), IoError); // not finished yet
    w.finish();
    writeFile(target, "another run's file\r\n");
    const std::string esperado = "|10|S\xE3o Paulo|\r\n" + std::string(100000, 'x') + "\r\n";
    EXPECT_EQ(w.finishedBytes(), esperado);
    EXPECT_EQ(read(target), "another run's file\r\n");
    w.commit();
    EXPECT_EQ(read(target), esperado);
    EXPECT_EQ(filesInDir(), 1u);
}

// A run killed while writing (no destructor ran) leaves its temporary file; the next run of
// the same target removes it, and only it: a live process's temporary file, another target's
// and a file of another form stay.
TEST_F(TextFileWriterTest, TheNextRunRemovesTheTemporaryFileOfAKilledRun) {
    const fs::path target = dir_ / "SINTEGRA.txt";
    writeFile(target, "earlier good file\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TextFileWriter w(target.string());
        w.writeLine(std::string(1 << 19, 'x')); // past the buffer: the bytes are in the file
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string dead = std::to_string(child);
    std::vector<fs::path> stale;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path() != target) stale.push_back(e.path());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_GE(fs::file_size(stale[0]), 1u << 18); // what reached the disk before the kill
    const struct {
        std::string name;
        bool stays;
    } others[] = {
        {"SINTEGRA.txt.tmp" + dead + "-7-123", false}, // another file of the killed run
        {"SINTEGRA.txt.tmp1-0-5", true},               // a live process (init) is writing
        {"OUTRO.txt.tmp" + dead + "-0-5", true},       // another target
        {"SINTEGRA.txt.tmp" + dead + "-copia", true},  // not a name the writer gives
        {"SINTEGRA.txt.tmp" + dead, true},
    };
    for (const auto& o : others)
        writeFile(dir_ / o.name, "x");
    {
        TextFileWriter w(target.string());
        EXPECT_FALSE(fs::exists(stale[0]));
        w.writeLine("new");
        w.commit();
    }
    EXPECT_EQ(read(target), "new\r\n");
    for (const auto& o : others)
        EXPECT_EQ(fs::exists(dir_ / o.name), o.stays) << o.name;
}

TEST_F(TextFileWriterTest, CommitReplacesTheEarlierFileKeepingItsPermissions) {
    const fs::path target = dir_ / "DIME.txt";
    writeFile(target, "old contents that are longer than the new ones\r\n");
    ::chmod(target.c_str(), 0640);
    TextFileWriter w(target.string());
    w.writeLine("new");
    w.commit();
    EXPECT_EQ(read(target), "new\r\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_THROW(w.writeLine("after the commit"), IoError);
    EXPECT_THROW(w.commit(), IoError);
}

TEST_F(TextFileWriterTest, ThroughASymbolicLinkTheLinkStays) {
    const fs::path real = dir_ / "real.txt", link = dir_ / "link.txt";
    writeFile(real, "old");
    fs::create_symlink(real, link);
    TextFileWriter w(link.string());
    w.writeLine("new");
    w.commit();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new\r\n");
}

TEST_F(TextFileWriterTest, LargeAccentedTextCrossesTheBuffer) {
    const fs::path target = dir_ / "big.txt";
    std::string line = "|C170|1|PRODUTO AÇÚCAR CRISTAL|1000,000|KG|4.250,00|";
    std::string expected;
    TextFileWriter w(target.string());
    for (int i = 0; i < 20000; ++i) {
        w.writeLine(line);
        expected += utf8ToCp1252(line) + "\r\n";
    }
    w.commit();
    EXPECT_EQ(w.linesWritten(), 20000u);
    EXPECT_EQ(w.bytesWritten(), expected.size());
    EXPECT_EQ(read(target), expected);
}

TEST_F(TextFileWriterTest, OpenFailuresNameThePathAndTheReason) {
    const struct {
        fs::path path;
        int err;
    } cases[] = {
        {dir_ / "missing" / "EFD.txt", ENOENT},
        {dir_, EISDIR},
    };
    for (const auto& c : cases) {
        try {
            TextFileWriter w(c.path.string());
            ADD_FAILURE() << c.path;
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), c.path.string());
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
            EXPECT_NE(e.reason().find(std::strerror(c.err)), std::string::npos) << e.what();
        }
    }
}

// A full device: the error surfaces at the write that reaches the device or at the commit,
// always naming the path and the system's reason.
TEST(TextFileWriterDevice, WriteToAFullDeviceRaises) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not writable here";
    const struct {
        const char* how;
        TextFileWriter::Mode mode;
        std::size_t bytes;
    } cases[] = {
        {"small, replace mode, at commit", TextFileWriter::Mode::Replace, 10},
        {"small, direct mode, at commit", TextFileWriter::Mode::Direct, 10},
        {"large, at write", TextFileWriter::Mode::Replace, 4 << 20},
    };
    for (const auto& c : cases) {
        try {
            TextFileWriter w("/dev/full", c.mode);
            EXPECT_TRUE(w.isDirect()) << c.how;
            w.writeLine(std::string(c.bytes, 'x'));
            w.commit();
            ADD_FAILURE() << "no error: " << c.how;
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), "/dev/full") << c.how;
            EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
            EXPECT_NE(e.reason().find(std::strerror(ENOSPC)), std::string::npos) << e.what();
        }
    }
    // After a failed write the writer refuses to go on.
    TextFileWriter w("/dev/full");
    EXPECT_THROW(w.writeRaw(std::string(4 << 20, 'x')), IoError);
    EXPECT_FALSE(w.isOpen());
    EXPECT_THROW(w.writeLine("more"), IoError);
}

} // namespace
