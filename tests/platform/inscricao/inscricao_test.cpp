// State registrations of the 27 states: the worked examples of each state's
// published rule and numbers computed by hand (the sums are in the comments).

#include "platform/inscricao/entry.h"
#include "platform/inscricao/inscricao.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using platform::inscricao::check;
using platform::inscricao::completeCheckDigits;
using platform::inscricao::Result;

struct Case {
    const char* state;
    const char* registration;
    Result expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.state << " \"" << c.registration << '"';
}

constexpr Result V = Result::Valid;
constexpr Result I = Result::Invalid;
constexpr Result B = Result::BadArguments;

class RegistrationCheck : public ::testing::TestWithParam<Case> {};

TEST_P(RegistrationCheck, GivesExpectedResult) {
    const Case& c = GetParam();
    EXPECT_EQ(check(c.registration, c.state), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, RegistrationCheck,
    ::testing::Values(
        // AC: worked example; wrong second digit; wrong prefix; 12 digits.
        Case{"AC", "01.004.823/001-12", V}, Case{"AC", "0100482300112", V},
        Case{"AC", "01.004.823/001-13", I}, Case{"AC", "02.004.823/001-12", I}, Case{"AC", "010048230011", I},
        // AL: worked example 24000004-8; type 3: 2*9+4*8+3*7 = 71, 710 mod 11 = 6;
        // type digit 1 does not exist.
        Case{"AL", "24000004-8", V}, Case{"AL", "243000006", V}, Case{"AL", "240000049", I},
        Case{"AL", "241000004", I}, Case{"AL", "25000004-8", I},
        // AM: 0*9+4*8+2*7+1*6 = 52, 52 mod 11 = 8, 11-8 = 3; sum below 11:
        // 1*2 = 2, 11-2 = 9.
        Case{"AM", "04.210.000-3", V}, Case{"AM", "000000019", V}, Case{"AM", "042100004", I},
        Case{"AM", "04210000", I},
        // AP: 03012345 (p=5): 5+24+6+10+12+12+10 = 79, mod 11 = 2, digit 9.
        // 03018030 (p=9, d=1): 9+24+6+40+9 = 88, mod 11 = 0, 11 gives d = 1.
        // 03100000 (p=0): 24+7 = 31, mod 11 = 9, digit 2.
        Case{"AP", "03.012.345-9", V}, Case{"AP", "030180301", V}, Case{"AP", "030180300", I},
        Case{"AP", "031000002", V}, Case{"AP", "030123458", I}, Case{"AP", "040123459", I},
        // BA: worked examples, 8 digits by modulus 10 (first digit 1) and 11
        // (first digit 6); 9 digits by modulus 10 (second digit 2) and 11 (second digit 6).
        Case{"BA", "123456-63", V}, Case{"BA", "612345-57", V}, Case{"BA", "1234567-48", V},
        Case{"BA", "162345651", V}, Case{"BA", "123456-64", I}, Case{"BA", "612345-63", I},
        Case{"BA", "1234567-84", I}, Case{"BA", "1234567", I}, Case{"BA", "1234567480", I},
        // CE: 6*8+1*2 = 50, mod 11 = 6, digit 5.
        Case{"CE", "06000001-5", V}, Case{"CE", "06000001-6", I}, Case{"CE", "0600000015", I},
        // DF: worked example; the prefix is 07.
        Case{"DF", "07300001001-09", V}, Case{"DF", "0730000100109", V}, Case{"DF", "07300001001-08", I},
        Case{"DF", "08300001001-09", I},
        // ES: 9*44 = 396, mod 11 = 0, digit 0; 8*8+2*7+3*6 = 96, mod 11 = 8, digit 3.
        Case{"ES", "99999999-0", V}, Case{"ES", "082300003", V}, Case{"ES", "082300004", I},
        // GO: worked example 10.987.654-7; prefix 15: 9+40 = 49, mod 11 = 5,
        // digit 6; remainder 1 inside 10103105-10119997 gives 1 (10110006: 9+7+6+12
        // = 34), outside it gives 0 (11000003: 9+8+6 = 23); 11094402 takes 0 or 1.
        Case{"GO", "10.987.654-7", V}, Case{"GO", "150000006", V}, Case{"GO", "101100061", V},
        Case{"GO", "101100060", I}, Case{"GO", "110000030", V}, Case{"GO", "110000031", I},
        Case{"GO", "110944020", V}, Case{"GO", "110944021", V}, Case{"GO", "110944022", I},
        Case{"GO", "10.987.654-8", I}, Case{"GO", "12.987.654-7", I}, Case{"GO", "30.987.654-7", I},
        // MA: 9+16+9+16 = 50, digit 5; prefix 12.
        Case{"MA", "12000038-5", V}, Case{"MA", "12000038-6", I}, Case{"MA", "13000038-5", I},
        // MG: worked example 062.307.904/0081 (inserted zero for the first digit).
        Case{"MG", "062.307.904/0081", V}, Case{"MG", "0623079040081", V}, Case{"MG", "062.307.904/0091", I},
        Case{"MG", "062.307.904/0082", I}, Case{"MG", "062307904008", I},
        // MS: 28310000: 18+64+21+6 = 109, mod 11 = 10, digit 1; the newer prefix
        // 50: 50123457: 45+7+12+15+16+15+14 = 124, mod 11 = 3, digit 8.
        Case{"MS", "28.310.000-1", V}, Case{"MS", "501234578", V}, Case{"MS", "283100002", I},
        Case{"MS", "293100001", I},
        // MT: worked example 0013000001-9 (9+24+2 = 35, mod 11 = 2, digit 9);
        // the same number written without its leading zeros.
        Case{"MT", "0013000001-9", V}, Case{"MT", "13.000.001-9", V}, Case{"MT", "0130000019", V},
        Case{"MT", "0013000001-8", I}, Case{"MT", "13000019", I}, Case{"MT", "000130000019", I},
        // PA: 9+40+9*27 = 292, mod 11 = 6, digit 5; prefix 15.
        Case{"PA", "15-999999-5", V}, Case{"PA", "15-999999-4", I}, Case{"PA", "16-999999-5", I},
        // PB: as CE.
        Case{"PB", "06000001-5", V}, Case{"PB", "06000001-0", I},
        // PE: worked examples, 9 digits (0321418-40) and the old 14 digits
        // (18.1.001.0000004-9); 1810010000034: 5+32+3+9+9+8 = 66, remainder 0,
        // 11 less 10 gives 1.
        Case{"PE", "0321418-40", V}, Case{"PE", "18.1.001.0000004-9", V}, Case{"PE", "18100100000341", V},
        Case{"PE", "0321418-41", I}, Case{"PE", "18.1.001.0000004-8", I}, Case{"PE", "18100100000340", I},
        Case{"PE", "03214184", I},
        // PI: 8+14+18+20+20+18+14 = 112, mod 11 = 2, digit 9.
        Case{"PI", "01234567-9", V}, Case{"PI", "01234567-0", I},
        // PR: worked example 123.45678-50.
        Case{"PR", "123.45678-50", V}, Case{"PR", "123.45678-51", I}, Case{"PR", "123.45678-60", I},
        Case{"PR", "12345678", I},
        // RJ: worked example 99.999.99-3.
        Case{"RJ", "99.999.99-3", V}, Case{"RJ", "99.999.99-4", I}, Case{"RJ", "999999993", I},
        // RN: worked examples, 9 and 10 digits; prefix 20.
        Case{"RN", "20.040.040-1", V}, Case{"RN", "20.0.040.040-0", V}, Case{"RN", "20.040.040-2", I},
        Case{"RN", "20.0.040.040-1", I}, Case{"RN", "21.040.040-1", I},
        // RO: worked examples, old 3+5+1 and new 14 digits; 101.62531: 36+10+20+9+2
        // = 77, remainder 0, 11 less 10 gives 1.
        Case{"RO", "101.62521-3", V}, Case{"RO", "0000000062521-3", V}, Case{"RO", "101625311", V},
        Case{"RO", "101.62521-4", I}, Case{"RO", "0000000062521-4", I}, Case{"RO", "101625310", I},
        Case{"RO", "62521-3", I},
        // RR: worked example 24006628-1 (154 mod 9 = 1); prefix 24.
        Case{"RR", "24006628-1", V}, Case{"RR", "24006628-2", I}, Case{"RR", "25006628-1", I},
        // RS: worked example 224/3658792.
        Case{"RS", "224/3658792", V}, Case{"RS", "224/3658793", I}, Case{"RS", "224365879", I},
        // SC: worked example 251.040.852.
        Case{"SC", "251.040.852", V}, Case{"SC", "251.040.853", I},
        // SE: worked example 27123456-3.
        Case{"SE", "27123456-3", V}, Case{"SE", "27123456-4", I},
        // SP: worked examples, commerce (110.042.490.114) and rural producer
        // (P-01100424.3/002).
        Case{"SP", "110.042.490.114", V}, Case{"SP", "110042490114", V}, Case{"SP", "P-01100424.3/002", V},
        Case{"SP", "p011004243002", V}, Case{"SP", "110.042.491.114", I}, Case{"SP", "110.042.490.115", I},
        Case{"SP", "P-01100424.4/002", I}, Case{"SP", "P-01100424.3/02", I}, Case{"SP", "11004249011", I},
        Case{"SP", "011004243002", I}, Case{"SP", "1P1004243002", I},
        // TO: worked example 29 01 022783 6 (11 digits, category 01); the 9-digit
        // form of the same digits (170 mod 11 = 5, digit 6); category 04 does not exist.
        Case{"TO", "29.01.022783-6", V}, Case{"TO", "29010227836", V}, Case{"TO", "290227836", V},
        Case{"TO", "29010227837", I}, Case{"TO", "29040227836", I}, Case{"TO", "290227837", I}));

INSTANTIATE_TEST_SUITE_P(Texts, RegistrationCheck,
                         ::testing::Values(
                             // State codes in either case and with blanks; blanks around the number.
                             Case{"sp", "110.042.490.114", V}, Case{" Sp ", "110.042.490.114", V},
                             Case{"SP", "  110042490114 ", V},
                             // Bad arguments: unknown or malformed state, empty or blank registration.
                             Case{"XX", "110042490114", B}, Case{"", "110042490114", B},
                             Case{"S", "110042490114", B}, Case{"SPX", "110042490114", B},
                             Case{"EX", "110042490114", B}, Case{"SP", "", B}, Case{"SP", "   ", B},
                             Case{"XX", "", B},
                             // Not a number: the exempt mark, letters, blanks inside, other marks,
                             // an accented Windows-1252 byte, separators only.
                             Case{"SP", "ISENTO", I}, Case{"MG", "ISENTO", I}, Case{"SP", "11O042490114", I},
                             Case{"SP", "110 042 490 114", I}, Case{"SP", "110,042,490,114", I},
                             Case{"SC", "251040852\xC9", I}, Case{"SC", "./-", I},
                             Case{"MG", "P-01100424.3/002", I}, Case{"SP", "P", I}));

// ---------------------------------------------------------------------------

struct Completion {
    const char* state;
    const char* base;
    std::optional<std::string> expected;
};

void PrintTo(const Completion& c, std::ostream* os) {
    *os << c.state << " \"" << c.base << '"';
}

class CheckDigitCompletion : public ::testing::TestWithParam<Completion> {};

TEST_P(CheckDigitCompletion, CompletesBaseNumber) {
    const Completion& c = GetParam();
    const auto full = completeCheckDigits(c.state, c.base);
    EXPECT_EQ(full, c.expected);
    if (full) {
        EXPECT_EQ(check(*full, c.state), Result::Valid);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, CheckDigitCompletion,
    ::testing::Values(
        Completion{"SP", "1100424911", "110042490114"}, Completion{"SP", "11004249/11", "110042490114"},
        Completion{"SP", "P-01100424/002", "P011004243002"}, Completion{"MS", "28310000", "283100001"},
        Completion{"MS", "50123457", "501234578"}, Completion{"MT", "0013000001", "00130000019"},
        Completion{"MT", "13000001", "00130000019"}, Completion{"SC", "25104085", "251040852"},
        Completion{"BA", "123456", "12345663"}, Completion{"BA", "612345", "61234557"},
        Completion{"BA", "1234567", "123456748"}, Completion{"BA", "1623456", "162345651"},
        Completion{"PA", "15999999", "159999995"}, Completion{"MG", "06230790400", "0623079040081"},
        Completion{"RJ", "9999999", "99999993"}, Completion{"PR", "12345678", "1234567850"},
        Completion{"RS", "224365879", "2243658792"}, Completion{"GO", "10987654", "109876547"},
        Completion{"GO", "10110006", "101100061"}, Completion{"PE", "0321418", "032141840"},
        Completion{"PE", "1810010000004", "18100100000049"}, Completion{"AC", "01004823001", "0100482300112"},
        Completion{"DF", "07300001001", "0730000100109"}, Completion{"AP", "03018030", "030180301"},
        Completion{"AL", "24000004", "240000048"}, Completion{"RN", "200040040", "2000400400"},
        Completion{"RN", "20040040", "200400401"}, Completion{"RO", "10162521", "101625213"},
        Completion{"RO", "0000000062521", "00000000625213"}, Completion{"RR", "24006628", "240066281"},
        Completion{"TO", "2901022783", "29010227836"}, Completion{"TO", "29022783", "290227836"},
        Completion{"AM", "04210000", "042100003"}, Completion{"CE", "06000001", "060000015"},
        Completion{"ES", "08230000", "082300003"}, Completion{"MA", "12000038", "120000385"},
        Completion{"PB", "06000001", "060000015"}, Completion{"PI", "01234567", "012345679"},
        Completion{"SE", "27123456", "271234563"},
        // Bases that fit no form: wrong prefix, category, length, text or state.
        Completion{"GO", "12000000", std::nullopt}, Completion{"MS", "29000000", std::nullopt},
        Completion{"TO", "2904022783", std::nullopt}, Completion{"SP", "110042490", std::nullopt},
        Completion{"SC", "", std::nullopt}, Completion{"SC", "ISENTO", std::nullopt},
        Completion{"XX", "25104085", std::nullopt}));

// ---------------------------------------------------------------------------
// The shared object as the module uses it: loaded by its full path from the
// folder of the running program, the entry looked up by name.

class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        char self[PATH_MAX] = {};
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(n, 0);
        const auto path =
            std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path() /
            platform::inscricao::kLibraryFileName;
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        entry_ = reinterpret_cast<platform::inscricao::ConsisteInscricaoEstadualFn>(
            dlsym(handle_, platform::inscricao::kEntryName));
        ASSERT_NE(entry_, nullptr);
    }
    void TearDown() override {
        if (handle_ != nullptr) dlclose(handle_);
    }
    void* handle_ = nullptr;
    platform::inscricao::ConsisteInscricaoEstadualFn entry_ = nullptr;
};

TEST_F(SharedLibrary, EntryReturnsZeroOneOrTwo) {
    EXPECT_EQ(entry_("110.042.490.114", "SP"), 0);
    EXPECT_EQ(entry_("0623079040081", "mg"), 0);
    EXPECT_EQ(entry_("110.042.490.115", "SP"), 1);
    EXPECT_EQ(entry_("ISENTO", "SP"), 1);
    EXPECT_EQ(entry_("110042490114", "ZZ"), 2);
    EXPECT_EQ(entry_("", "SP"), 2);
    EXPECT_EQ(entry_(nullptr, "SP"), 2);
    EXPECT_EQ(entry_("110042490114", nullptr), 2);
    EXPECT_EQ(entry_(nullptr, nullptr), 2);
}

TEST_F(SharedLibrary, ExportsOnlyTheEntry) {
    EXPECT_EQ(dlsym(handle_, "_ZN8platform9inscricao5checkESt17basic_string_viewIcSt11char_traitsIcEES4_"),
              nullptr);
}

} // namespace
