// Unit Rotinas: blank helpers, month bounds, the null default and the row writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/rotinas.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"

using platform::DateTime;
using platform::Variant;

namespace {

struct TextCase {
    const char* name;
    std::string (*fn)(std::string_view);
    std::string input;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class BlankHelpers : public ::testing::TestWithParam<TextCase> {};

TEST_P(BlankHelpers, Trim) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.fn(c.input), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rotinas, BlankHelpers,
    ::testing::Values(TextCase{"left_three_blanks", RetiraBrancosEsquerda, "   abc", "abc"},
                      TextCase{"left_keeps_right", RetiraBrancosEsquerda, " a b ", "a b "},
                      TextCase{"right_keeps_left", RetiraBrancosDireita, " a b ", " a b"},
                      TextCase{"right_keeps_tab", RetiraBrancosDireita, "ab\t ", "ab\t"},
                      TextCase{"both", RetiraBrancos, "  ab  ", "ab"},
                      TextCase{"only_blanks", RetiraBrancos, "     ", ""},
                      TextCase{"empty", RetiraBrancos, "", ""},
                      TextCase{"tab_is_no_blank", RetiraBrancos, "\tab\t", "\tab\t"}),
    [](const auto& caso) { return std::string(caso.param.name); });

TEST(Rotinas, CompletaBrancos) {
    struct {
        std::string texto;
        int largura;
        std::string esperado;
    } casos[] = {
        {"AB", 5, "AB   "},        {"  AB  ", 5, "AB   "}, // padded after trimming, up to the width
        {"ABCDEFG", 5, "ABCDEFG"},                         // never cut
        {"ABCDE", 5, "ABCDE"},     {"", 3, "   "},         {"AB", 0, "AB"},
        {"AB", -2, "AB"},          {"São", 5, "São  "}, // width in characters, not bytes
    };
    for (const auto& c : casos)
        EXPECT_EQ(CompletaBrancos(c.texto, c.largura), c.esperado) << c.texto;
}

TEST(Rotinas, ReplicaAndEspacos) {
    EXPECT_EQ(ReplicaCaractere('0', 4), "0000");
    EXPECT_EQ(ReplicaCaractere('0', 0), "");
    EXPECT_EQ(ReplicaCaractere('0', -1), "");
    EXPECT_EQ(ReplicaCaractere("ç", 3), "ççç");
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-5), "");
}

TEST(Rotinas, CpfFormatado) {
    const struct {
        const char* guardado;
        const char* mostrado;
    } casos[] = {
        {"25836914737", "258.369.147-37"},    // the digits alone
        {"1234567890", "012.345.678-90"},     // a number that lost its leading zero
        {" 25836914737 ", "258.369.147-37"},  // blanks around it
        {"258.369.147-37", "258.369.147-37"}, // already in its form
        {"123456789012", "123456789012"},     // not a CPF: as typed
        {"12a45", "12a45"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CpfFormatado(c.guardado), c.mostrado) << c.guardado;
}

TEST(Rotinas, MonthBounds) {
    struct {
        DateTime data;
        DateTime primeiro;
        DateTime ultimo;
    } casos[] = {
        {DateTime::fromCivil(2024, 1, 31), DateTime::fromCivil(2024, 1, 1), DateTime::fromCivil(2024, 1, 31)},
        {DateTime::fromCivil(2024, 2, 15), DateTime::fromCivil(2024, 2, 1), DateTime::fromCivil(2024, 2, 29)},
        {DateTime::fromCivil(2023, 2, 15), DateTime::fromCivil(2023, 2, 1), DateTime::fromCivil(2023, 2, 28)},
        {DateTime::fromCivil(2024, 3, 15, 14, 30), DateTime::fromCivil(2024, 3, 1),
         DateTime::fromCivil(2024, 3, 31)},
        {DateTime::fromCivil(2024, 12, 31, 23, 59), DateTime::fromCivil(2024, 12, 1),
         DateTime::fromCivil(2024, 12, 31)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PrimeiroDiaMes(c.data), c.primeiro);
        EXPECT_EQ(UltimoDiaMes(c.data), c.ultimo);
    }
}

TEST(Rotinas, DecodificaDataHora) {
    std::uint16_t a, m, d, h, mi, s, ms;
    DecodificaDataHora(DateTime::fromCivil(2024, 11, 30, 14, 5, 9), a, m, d, h, mi, s, ms);
    EXPECT_EQ(a, 2024);
    EXPECT_EQ(m, 11);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(mi, 5);
    EXPECT_EQ(s, 9);
}

TEST(Rotinas, NvlVariant) {
    EXPECT_EQ(NvlVariant(Variant(), Variant(7)), Variant(7));
    EXPECT_EQ(NvlVariant(Variant("x"), Variant(7)), Variant("x"));
    EXPECT_EQ(NvlVariant(Variant(0), Variant(7)), Variant(0));
}

TEST(Rotinas, ConstantTables) {
    for (std::size_t i = 0; i < LetrasAcentuadas.size(); ++i)
        EXPECT_EQ(LetrasSemAcento[i].size(), 1u);
    EXPECT_EQ(LetrasAcentuadas[2], "ã");
    EXPECT_EQ(LetrasSemAcento[2], "a");
    EXPECT_EQ(LetrasAcentuadas[35], "Ç");
    EXPECT_EQ(LetrasSemAcento[35], "C");
    EXPECT_EQ(CaracteresEspeciais[25], "\"");
    EXPECT_EQ(NomesMeses[2], "Março");
}

// --- GravaLinhaRegistro ---------------------------------------------------------------

class RowWriter : public ::testing::Test {
protected:
    void SetUp() override {
        conexao_ = platform::db::Connection::openMemory();
        dir_ = std::filesystem::temp_directory_path() /
               ("rowwriter_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The bytes written for the first row of `select` with the given arguments.
    std::string linha(const std::string& select, int quantidade, const std::string& separador, int modo) {
        platform::db::Query q(*conexao_);
        q.setSql(select);
        q.open();
        const std::string caminho = (dir_ / "out.txt").string();
        {
            platform::TextFileWriter arquivo(caminho);
            GravaLinhaRegistro(q, quantidade, separador, arquivo, modo);
            arquivo.commit();
        }
        std::ifstream in(caminho, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::unique_ptr<platform::db::Connection> conexao_;
    std::filesystem::path dir_;
};

TEST_F(RowWriter, Shapes) {
    struct {
        const char* caso;
        std::string select;
        int quantidade;
        std::string separador;
        int modo;
        std::string esperado;
    } casos[] = {
        {"efd_mode1_null_and_trim", "SELECT '0000' A, NULL B, ' X ' C FROM DUAL", 3, "|", 1, "|0000||X|\r\n"},
        {"pgvat_mode0", "SELECT 'A' A, 'B' B, 'C' C FROM DUAL", 3, "|", 0, "A|B|C\r\n"},
        {"mode0_untrimmed", "SELECT ' A ' A, 'B' B FROM DUAL", 2, "|", 0, " A |B\r\n"},
        {"mode9_trimmed_no_lead", "SELECT ' A ' A, 'B' B FROM DUAL", 2, "|", 9, "A|B|\r\n"},
        {"other_mode_untrimmed", "SELECT ' A ' A, 'B' B FROM DUAL", 2, "|", 5, " A |B|\r\n"},
        {"counted_first_fields_only", "SELECT 'A' A, 'B' B, 'C' C FROM DUAL", 2, "|", 1, "|A|B|\r\n"},
        {"sentinel", "SELECT 'A' A, 'B' B, '#FIM#' F, 'Z' Z FROM DUAL", 0, "|", 1, "|A|B|\r\n"},
        {"sentinel_mode0_keeps_last_separator", "SELECT 'A' A, '#FIM#' F FROM DUAL", -1, "|", 0, "A|\r\n"},
        {"sentinel_untrimmed_match", "SELECT 'A' A, ' #FIM#' F, '#FIM#' G FROM DUAL", 0, "|", 1,
         "|A|#FIM#|\r\n"},
        {"blank_separator_no_trim", "SELECT ' A ' A, 'B' B FROM DUAL", 2, " ", 1, "  A  B \r\n"},
        {"separator_inside_value", "SELECT 'A|B' A, 'C' B FROM DUAL", 2, "|", 1, "|A B|C|\r\n"},
        {"line_breaks_inside_value", "SELECT 'L1' || CHR(13) || CHR(10) || 'L2' A FROM DUAL", 1, "|", 1,
         "|L1  L2|\r\n"},
        {"trailing_break_trimmed", "SELECT 'X' || CHR(10) A FROM DUAL", 1, "|", 1, "|X|\r\n"},
        {"accents_cp1252", "SELECT 'São' A FROM DUAL", 1, "|", 1, "|S\xE3o|\r\n"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linha(c.select, c.quantidade, c.separador, c.modo), c.esperado) << c.caso;
}

TEST_F(RowWriter, NumbersInLocalForm) {
    EXPECT_EQ(linha("SELECT 1234.5 A, 10 B FROM DUAL", 2, "|", 1), "|1234,5|10|\r\n");
}

TEST_F(RowWriter, MissingSentinelRaisesBeforeWriting) {
    platform::db::Query q(*conexao_);
    q.setSql("SELECT 'A' A, 'B' B FROM DUAL");
    q.open();
    const std::string caminho = (dir_ / "out.txt").string();
    platform::TextFileWriter arquivo(caminho);
    EXPECT_THROW(GravaLinhaRegistro(q, 0, "|", arquivo, 1), platform::Error);
    EXPECT_EQ(arquivo.bytesWritten(), 0u);
    EXPECT_THROW(GravaLinhaRegistro(q, 3, "|", arquivo, 1), platform::Error);
}

TEST_F(RowWriter, WriteFailureRaisesIoError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    platform::db::Query q(*conexao_);
    q.setSql("SELECT RPAD('A', 4000, 'A') A FROM DUAL");
    q.open();
    EXPECT_THROW(
        {
            platform::TextFileWriter arquivo("/dev/full");
            for (int i = 0; i < 1000; ++i)
                GravaLinhaRegistro(q, 1, "|", arquivo, 1);
            arquivo.commit();
        },
        platform::IoError);
}

} // namespace
