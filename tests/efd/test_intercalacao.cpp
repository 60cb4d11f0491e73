// A child read once in step with its parent's cursor (a merge) writes exactly what the child
// re-opened per parent row writes: its lines under their parents, lines of parents the file does
// not write passed over, those a guard refuses read and not written, two grandchildren merged with
// the child the same way (by the same columns: the child's values read once for both). A cursor out of the
// declared order stops the run without a file; the plan check refuses a merged child that takes a parent's
// value or lacks a merge column.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

// Three inventories (CHAVE 2, 4, 6), the second of a reason the child's guard refuses.
constexpr std::string_view kInventarios =
    "SELECT * FROM (SELECT 'H005' REG, '31122024' DT_INV, '1,00' VL_INV, '01' MOT_INV, 2 CHAVE FROM DUAL "
    "UNION ALL SELECT 'H005', '31122024', '2,00', '02', 4 FROM DUAL "
    "UNION ALL SELECT 'H005', '31122024', '3,00', '01', 6 FROM DUAL) ";

// Items of keys 1 (no parent), 2, 3 (no parent), 4, 6 and 7 (no parent).
constexpr std::string_view kItens =
    "SELECT 1 CHAVE, 'A' COD_ITEM FROM DUAL UNION ALL SELECT 2, 'B' FROM DUAL "
    "UNION ALL SELECT 2, 'C' FROM DUAL UNION ALL SELECT 3, 'D' FROM DUAL "
    "UNION ALL SELECT 4, 'E' FROM DUAL UNION ALL SELECT 6, 'F' FROM DUAL UNION ALL SELECT 7, 'G' FROM DUAL";
constexpr std::string_view kCamposH010 =
    "SELECT 'H010' REG, X.COD_ITEM, 'UN' UNID, '1,000' QTD, '1,000000' VL_UNIT, '1,00' VL_ITEM, "
    "'0' IND_PROP, ' ' COD_PART, ' ' TXT_COMPL, ' ' COD_CTA, '0,00' VL_ITEM_IR, X.CHAVE";
// The item's tax lines: two of F, one of B, D and E.
constexpr std::string_view kTributos =
    "SELECT 2 CHAVE, 'B' COD_ITEM, '000' CST FROM DUAL UNION ALL SELECT 3, 'D', '000' FROM DUAL "
    "UNION ALL SELECT 4, 'E', '000' FROM DUAL UNION ALL SELECT 6, 'F', '000' FROM DUAL "
    "UNION ALL SELECT 6, 'F', '020' FROM DUAL";
constexpr std::string_view kCamposH020 = "SELECT 'H020' REG, X.CST CST_ICMS, '0,00' BC_ICMS, '0,00' VL_ICMS, "
                                         "X.CHAVE, X.COD_ITEM";
// The ICMS of the operation of B, D, E, F and G.
constexpr std::string_view kOperacoes =
    "SELECT 2 CHAVE, 'B' COD_ITEM, '1,00' VL FROM DUAL UNION ALL SELECT 3, 'D', '2,00' FROM DUAL "
    "UNION ALL SELECT 4, 'E', '4,00' FROM DUAL UNION ALL SELECT 6, 'F', '6,00' FROM DUAL "
    "UNION ALL SELECT 7, 'G', '7,00' FROM DUAL";
constexpr std::string_view kCamposH030 =
    "SELECT 'H030' REG, X.VL VL_ICMS_OP, '0,00' VL_BC_ICMS_ST, '0,00' VL_ICMS_ST, '0,00' VL_FCP, "
    "X.CHAVE, X.COD_ITEM";

std::string Texto(std::string_view a, std::string_view b, std::string_view c = {}) {
    return std::string(a) + std::string(b) + std::string(c);
}

const platform::db::SqlCatalog& Catalogo() {
    static const std::string h010Junto = Texto(kCamposH010, " FROM (", Texto(kItens, ") X ORDER BY 12, 2"));
    static const std::string h010Aberto =
        Texto(kCamposH010, " FROM (", Texto(kItens, ") X WHERE X.CHAVE = :chave ORDER BY 2"));
    static const std::string h020Junto =
        Texto(kCamposH020, " FROM (", Texto(kTributos, ") X ORDER BY 5, 6, 2"));
    static const std::string h020Aberto =
        Texto(kCamposH020, " FROM (",
              Texto(kTributos, ") X WHERE X.CHAVE = :chave AND X.COD_ITEM = :item ORDER BY 2"));
    static const std::string h030Junto =
        Texto(kCamposH030, " FROM (", Texto(kOperacoes, ") X ORDER BY 6, 7"));
    static const std::string h030Aberto =
        Texto(kCamposH030, " FROM (", Texto(kOperacoes, ") X WHERE X.CHAVE = :chave AND X.COD_ITEM = :item"));
    // Out of order: the items of key 6 before those of key 4.
    static const std::string h010Fora =
        Texto(kCamposH010, " FROM (", Texto(kItens, ") X ORDER BY DECODE(X.CHAVE, 6, 3.5, X.CHAVE), 2"));
    static const std::string h005 = Texto(kInventarios, "ORDER BY CHAVE");
    static const std::string h005Fora = Texto(kInventarios, "ORDER BY DECODE(CHAVE, 4, 9, CHAVE)");
    static const std::string h010SemChave =
        Texto(kCamposH010.substr(0, kCamposH010.size() - 9), " FROM (", Texto(kItens, ") X ORDER BY 2"));
    static const platform::db::SqlCatalog c("teste", {{"junto/H005", h005},
                                                      {"junto/H010", h010Junto},
                                                      {"junto/H020", h020Junto},
                                                      {"junto/H030", h030Junto},
                                                      {"aberto/H010", h010Aberto},
                                                      {"aberto/H020", h020Aberto},
                                                      {"aberto/H030", h030Aberto},
                                                      {"fora/H010", h010Fora},
                                                      {"pai_fora/H005", h005Fora},
                                                      {"sem_chave/H010", h010SemChave}});
    return c;
}

efd::TPerfilEFD Perfil(std::vector<std::string> pastas, efd::TRegistroPlano h010) {
    return {.Leiaute = "018",
            .Sql = &Catalogo(),
            .Pastas = std::move(pastas),
            .ChavesDaGeracao = {efd::kChaveContagens},
            .Blocos = {{.Letra = "H", .Registros = {{.Reg = "H005", .Filhos = {std::move(h010)}}}}}};
}

const std::vector<std::string> kPorChave = {"CHAVE"};
const std::vector<std::string> kPorItem = {"CHAVE", "COD_ITEM"};

efd::TRegistroPlano Junto() {
    return {.Reg = "H010",
            .Intercala = kPorChave,
            .Filhos = {{.Reg = "H020", .Intercala = kPorItem}, {.Reg = "H030", .Intercala = kPorItem}},
            .QuandoPai = efd::CampoPaiEm("MOT_INV", {"01"})};
}

efd::TRegistroPlano Aberto() {
    return {.Reg = "H010",
            .ParametrosPai = {{"chave", "CHAVE"}},
            .Filhos = {{.Reg = "H020", .ParametrosPai = {{"chave", "CHAVE"}, {"item", "COD_ITEM"}}},
                       {.Reg = "H030", .ParametrosPai = {{"chave", "CHAVE"}, {"item", "COD_ITEM"}}}},
            .QuandoPai = efd::CampoPaiEm("MOT_INV", {"01"})};
}

std::vector<std::string> BlocoH(const ArquivoEFD& a) {
    std::vector<std::string> v;
    for (const auto& l : a.Linhas)
        if (l.Reg() == "H005" || l.Reg() == "H010" || l.Reg() == "H020" || l.Reg() == "H030" ||
            l.Reg() == "H990" || (l.Reg() == "9900" && l.Campo(1).rfind("H0", 0) == 0))
            v.push_back(l.Reg() == "H005" ? l.Reg() + " " + l.Campo(2) + " " + l.Campo(3)
                                          : l.Reg() + " " + l.Campo(1) + " " + l.Campo(2));
    return v;
}

TEST(EfdIntercalacao, AMergedChildWritesWhatTheReopenedChildWrites) {
    erpdb::Fixture f;
    const int empresa = f.company({});
    TempDir dir;
    const auto gera = [&](const efd::TPerfilEFD& perfil, const std::string& nome) {
        EXPECT_EQ(efd::VerificaPlano(perfil, f.connection()), std::vector<std::string>{});
        Gera(f.connection(), Opcoes(empresa, 0, (dir / nome).string()), perfil);
        return LeArquivoEFD(dir / nome, "018");
    };
    const ArquivoEFD junto = gera(Perfil({"junto"}, Junto()), "junto.txt");
    const ArquivoEFD aberto = gera(Perfil({"aberto", "junto"}, Aberto()), "aberto.txt");
    EXPECT_EQ(VerificaArquivoEFD(junto, "018"), std::vector<std::string>{});
    // B and C under the first inventory, F with its two tax lines under the third, B and F each
    // with its operation; A, D and G have no inventory, E's inventory is refused by the guard, and
    // their tax and operation lines go with them.
    EXPECT_EQ(junto.Texto(), aberto.Texto());
    const std::vector<std::string> esperado = {
        "H005 1,00 01", "H010 B UN",   "H020 000 0,00", "H030 1,00 0,00", "H010 C UN",      "H005 2,00 02",
        "H005 3,00 01", "H010 F UN",   "H020 000 0,00", "H020 020 0,00",  "H030 6,00 0,00", "H990 13 ",
        "9900 H001 1",  "9900 H005 3", "9900 H010 3",   "9900 H020 3",    "9900 H030 2"};
    EXPECT_EQ(BlocoH(junto), esperado);
}

TEST(EfdIntercalacao, ACursorOutOfOrderStopsTheRunWithoutAFile) {
    struct Caso {
        const char* nome;
        std::vector<std::string> pastas;
        std::string falha;
    };
    const Caso casos[] = {
        {"child", {"fora", "junto"}, "não vêm na ordem de CHAVE do registro pai"},
        {"parent", {"pai_fora", "junto"}, "não vêm na ordem de CHAVE que H010 intercala"},
    };
    erpdb::Fixture f;
    const int empresa = f.company({});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TempDir dir;
        try {
            Gera(f.connection(), Opcoes(empresa, 0, (dir / "efd.txt").string()), Perfil(c.pastas, Junto()));
            ADD_FAILURE() << "the run was not stopped";
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.falha), std::string::npos) << e.what();
        }
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
    }
}

TEST(EfdIntercalacao, ThePlanCheckRefusesAMergeTheStatementsCannotFollow) {
    erpdb::Fixture f;
    efd::TRegistroPlano comParametro = Junto();
    comParametro.ParametrosPai = {{"chave", "CHAVE"}};
    EXPECT_EQ(efd::VerificaPlano(Perfil({"junto"}, comParametro), f.connection()),
              std::vector<std::string>{"H010: intercalado com H005, não toma parâmetros da linha do pai"});
    efd::TRegistroPlano semFilhos = Junto();
    semFilhos.Filhos.clear();
    EXPECT_EQ(efd::VerificaPlano(Perfil({"sem_chave", "junto"}, semFilhos), f.connection()),
              std::vector<std::string>{
                  "H010: sem_chave/H010 não tem a coluna CHAVE da intercalação de H010 com H005"});
    // The manifest names the merged records and their order.
    const auto manifesto = efd::Manifesto(Perfil({"junto"}, Junto()));
    EXPECT_NE(std::find(manifesto.begin(), manifesto.end(), "  H010 junto/H010 (intercalado por CHAVE)"),
              manifesto.end());
}

TEST(EfdIntercalacao, ValuesCompareAsTheDatabaseSortsThem) {
    using platform::Variant;
    const auto dia = [](int d) { return Variant(platform::DateTime::fromCivil(2024, 11, d)); };
    struct Caso {
        Variant a, b;
        int ordem;
    };
    const Caso casos[] = {
        {Variant(2), Variant(10), -1},
        {Variant(2.5), Variant(2), 1},
        {Variant(18), Variant(18.0), 0},
        {dia(3), dia(12), -1},
        {Variant("B"), Variant("a"), -1},
        {Variant("Z"), Variant("\xC3\x89"), -1}, // bytes, not letters
        {Variant("6102"), Variant("6102"), 0},
        {Variant(), Variant(1), 1}, // a null sorts last
        {Variant(), Variant(), 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(efd::ComparaIntercalacao(c.a, c.b, "X"), c.ordem)
            << c.a.asString() << " " << c.b.asString();
        EXPECT_EQ(efd::ComparaIntercalacao(c.b, c.a, "X"), -c.ordem)
            << c.a.asString() << " " << c.b.asString();
    }
    EXPECT_THROW(efd::ComparaIntercalacao(Variant("1"), Variant(1), "CFOP"), platform::Error);
}

} // namespace
