// The engine's frame alone, without the layouts' statements: a profile of one fake statement
// writes its lines with X001/X990, the counts under key 2 and block 9 from them; a register the
// profile omits is neither read nor counted; a plan register the layout lacks or a statement
// whose columns are not the layout's fields is refused before anything is written.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

// H005 of two inventories; the names are the layout's.
constexpr std::string_view kH005 =
    "SELECT 'H005' REG, '31122024' DT_INV, '10,00' VL_INV, '01' MOT_INV FROM DUAL "
    "UNION ALL SELECT 'H005' REG, '31122024' DT_INV, '2,50' VL_INV, '02' MOT_INV FROM DUAL";
constexpr std::string_view kH005Errado =
    "SELECT 'H005' REG, '31122024' DATA_INV, '1,00' VL_INV, '01' MOT_INV FROM DUAL";
constexpr std::string_view kH010 = "SELECT 'H010' REG FROM DUAL";
// A date, a number and a text in fields whose form does not take them.
constexpr std::string_view kH005NumeroNaData =
    "SELECT 'H005' REG, 31122024 DT_INV, '1,00' VL_INV, '01' MOT_INV FROM DUAL";
constexpr std::string_view kH005DataNoTexto =
    "SELECT 'H005' REG, '31122024' DT_INV, '1,00' VL_INV, SYSDATE MOT_INV FROM DUAL";
constexpr std::string_view kH010DataNoNumero =
    "SELECT 'H010' REG, 'P1' COD_ITEM, 'UN' UNID, SYSDATE QTD, 1 VL_UNIT, 1 VL_ITEM, '0' IND_PROP, "
    "' ' COD_PART, ' ' TXT_COMPL, ' ' COD_CTA, 1 VL_ITEM_IR FROM DUAL";
// The inventory with plain values beside texts the statement composed: the writer gives the
// numbers and the date the forms of their fields (QTD 3 decimals, VL_UNIT 6, VL_ITEM 2, DT_INV
// DDMMYYYY) and writes the texts as they come.
constexpr std::string_view kH005Formas =
    "SELECT 'H005' REG, TO_DATE('05112024', 'DDMMYYYY') DT_INV, '12,50' VL_INV, '01' MOT_INV FROM DUAL";
constexpr std::string_view kH010Formas =
    "SELECT 'H010' REG, 'P1' COD_ITEM, 'UN' UNID, 1.2345 QTD, 2.5 VL_UNIT, 10 VL_ITEM, '0' IND_PROP, "
    "' ' COD_PART, ' ' TXT_COMPL, ' ' COD_CTA, '3,14159' VL_ITEM_IR FROM DUAL "
    "UNION ALL SELECT 'H010', 'P2', 'KG', -0.0004, 1234567.0000005, -0.001, '0', ' ', ' ', ' ', '7' FROM "
    "DUAL "
    "UNION ALL SELECT 'H010', 'P3', 'UN', CAST(NULL AS NUMBER), 0, 1999.995, '0', ' ', ' ', ' ', NULL FROM "
    "DUAL";

// Two inventory lines, the first without quantity, and two inventories, the first without date:
// a column whose type the text does not declare (a sub-query's value) takes the type of its first
// row's NULL, and the second row's figure would be written unformatted. A CAST, the SELECT of a
// WITH clause and a CASE whose first branch is NULL declare theirs.
constexpr std::string_view kLinhas = "(SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL) L";
constexpr std::string_view kH010Resto =
    "1 VL_UNIT, 1 VL_ITEM, '0' IND_PROP, ' ' COD_PART, ' ' TXT_COMPL, ' ' COD_CTA, 1 VL_ITEM_IR";
const std::string kH010QtdSemTipo = fmt::format(
    "SELECT 'H010' REG, 'P' || L.N COD_ITEM, 'UN' UNID, (SELECT CASE WHEN L.N = 2 THEN 1.5 END FROM DUAL) "
    "QTD, {} FROM {} ORDER BY L.N",
    kH010Resto, kLinhas);
const std::string kH010QtdConvertida = fmt::format(
    "SELECT 'H010' REG, 'P' || L.N COD_ITEM, 'UN' UNID, CAST((SELECT CASE WHEN L.N = 2 THEN 1.5 END FROM "
    "DUAL) AS NUMBER) QTD, {} FROM {} ORDER BY L.N",
    kH010Resto, kLinhas);
const std::string kH010QtdDoWith = fmt::format(
    "WITH Q (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL) SELECT 'H010' REG, 'P' || Q.N COD_ITEM, "
    "'UN' UNID, SUM(CASE WHEN Q.N = 2 THEN 1.5 END) QTD, {} FROM Q GROUP BY Q.N ORDER BY Q.N",
    kH010Resto);
const std::string kH005DataSemTipo = fmt::format("SELECT 'H005' REG, (SELECT CASE WHEN L.N = 2 THEN "
                                                 "TO_DATE('31122024', 'DDMMYYYY') END FROM DUAL) DT_INV, "
                                                 "'1,00' VL_INV, '01' MOT_INV FROM {} ORDER BY L.N",
                                                 kLinhas);
const std::string kH005DataDoCase = fmt::format(
    "SELECT 'H005' REG, CASE WHEN L.N = 1 THEN NULL ELSE TO_DATE('31122024', 'DDMMYYYY') END DT_INV, "
    "'1,00' VL_INV, '01' MOT_INV FROM {} ORDER BY L.N",
    kLinhas);
// A bind value selected as a column takes the type of the value bound: the run's date, the parent
// row's number; a value a block declares by name only has no type before the run defines it.
constexpr std::string_view kH005DoRun =
    "SELECT 'H005' REG, :data_final DT_INV, '12,50' VL_INV, '01' MOT_INV, 12.5 QTD_INV FROM DUAL";
const std::string kH010DoPai =
    fmt::format("SELECT 'H010' REG, 'P1' COD_ITEM, 'UN' UNID, :qtd_pai QTD, {} FROM DUAL", kH010Resto);
constexpr std::string_view kH005DoBloco =
    "SELECT 'H005' REG, :data_do_bloco DT_INV, '12,50' VL_INV, '01' MOT_INV FROM DUAL";

const platform::db::SqlCatalog& Catalogo() {
    static const platform::db::SqlCatalog c("teste", {{"certo/H005", kH005},
                                                      {"certo/H010", kH010},
                                                      {"errado/H005", kH005Errado},
                                                      {"errado/H010", kH010},
                                                      {"numero_na_data/H005", kH005NumeroNaData},
                                                      {"data_no_texto/H005", kH005DataNoTexto},
                                                      {"data_no_numero/H010", kH010DataNoNumero},
                                                      {"formas/H005", kH005Formas},
                                                      {"formas/H010", kH010Formas},
                                                      {"qtd_sem_tipo/H010", kH010QtdSemTipo},
                                                      {"qtd_convertida/H010", kH010QtdConvertida},
                                                      {"qtd_do_with/H010", kH010QtdDoWith},
                                                      {"data_sem_tipo/H005", kH005DataSemTipo},
                                                      {"data_do_case/H005", kH005DataDoCase},
                                                      {"do_run/H005", kH005DoRun},
                                                      {"do_pai/H010", kH010DoPai},
                                                      {"do_bloco/H005", kH005DoBloco}});
    return c;
}

efd::TPerfilEFD Perfil(std::vector<std::string> pastas, std::vector<efd::TRegistroPlano> registros) {
    return {.Leiaute = "018",
            .Sql = &Catalogo(),
            .Pastas = std::move(pastas),
            .ChavesDaGeracao = {efd::kChaveContagens},
            .Blocos = {{.Letra = "H", .Registros = std::move(registros)}}};
}

TEST(EfdMotor, FrameCountsAndBlock9FromAFakeStatement) {
    erpdb::Fixture f;
    const int empresa = f.company({});
    TempDir dir;
    efd::TPerfilEFD perfil = Perfil({"certo"}, {{.Reg = "H005", .Filhos = {{.Reg = "H010"}}}});
    perfil.Omitidos = {"H010"};
    Gera(f.connection(), Opcoes(empresa, 0, (dir / "efd.txt").string()), perfil);
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", "018");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_EQ(a.Registros("H001").front().Campo("IND_MOV"), "0");
    EXPECT_EQ(a.Valores("H005", "VL_INV"), (std::vector<std::string>{"10,00", "2,50"}));
    EXPECT_TRUE(a.Registros("H010").empty());
    EXPECT_EQ(a.Registros("H990").front().Campo("QTD_LIN_H"), "4");
    // Every other block of the layout is a frame without data; block 9 counts what was written.
    EXPECT_EQ(a.Registros("C001").front().Campo("IND_MOV"), "1");
    std::map<std::string, std::string> b9;
    for (const auto& l : a.Registros("9900"))
        b9[l.Campo("REG_BLC")] = l.Campo("QTD_REG_BLC");
    EXPECT_EQ(b9["H005"], "2");
    EXPECT_EQ(b9.count("H010"), 0u);
    EXPECT_EQ(a.Registros("9999").front().Campo("QTD_LIN"), std::to_string(a.Linhas.size()));
}

TEST(EfdMotor, PlainNumbersAndDatesTakeTheFormsOfTheirFieldsBesideComposedTexts) {
    erpdb::Fixture f;
    const int empresa = f.company({});
    TempDir dir;
    const efd::TPerfilEFD perfil = Perfil({"formas"}, {{.Reg = "H005", .Filhos = {{.Reg = "H010"}}}});
    EXPECT_EQ(efd::VerificaPlano(perfil, f.connection()), std::vector<std::string>{});
    Gera(f.connection(), Opcoes(empresa, 0, (dir / "efd.txt").string()), perfil);
    const std::string texto = Conteudo(dir / "efd.txt");
    for (const char* linha :
         {"|H005|05112024|12,50|01|\r\n", "|H010|P1|UN|1,235|2,500000|10,00|0||||3,14159|\r\n",
          "|H010|P2|KG|0,000|1234567,000001|0,00|0||||7|\r\n", "|H010|P3|UN||0,000000|2000,00|0|||||\r\n"})
        EXPECT_NE(texto.find(linha), std::string::npos) << linha << "\n" << texto;
}

// A number or date column whose type its statement does not declare is refused before anything is
// read; one that declares it is written in its field's form from the first row on.
TEST(EfdMotor, NumberAndDateColumnsDeclareTheirTypesBeforeTheFirstRow) {
    struct Caso {
        const char* nome;
        std::vector<std::string> pastas;
        std::string falha;                                        // empty: the check holds
        std::vector<std::string> linhas;                          // of the file, when it holds
        std::vector<std::pair<std::string, std::string>> doPai{}; // H010's values of H005's row
        std::vector<std::string> doBloco{};                       // values block H declares
    };
    const Caso casos[] = {
        {"number of a sub-query",
         {"qtd_sem_tipo", "formas"},
         "H010: a coluna 4 (QTD) de qtd_sem_tipo/H010 não declara o seu tipo (número ou texto), o campo do "
         "leiaute 018",
         {}},
        {"date of a sub-query",
         {"data_sem_tipo", "formas"},
         "H005: a coluna 2 (DT_INV) de data_sem_tipo/H005 não declara o seu tipo (data ou texto), o campo do "
         "leiaute 018",
         {}},
        {"number cast",
         {"qtd_convertida", "formas"},
         "",
         {"|H010|P1|UN||1,000000|1,00|0||||1,00|", "|H010|P2|UN|1,500|1,000000|1,00|0||||1,00|"}},
        {"number of a WITH statement",
         {"qtd_do_with", "formas"},
         "",
         {"|H010|P1|UN||1,000000|1,00|0||||1,00|", "|H010|P2|UN|1,500|1,000000|1,00|0||||1,00|"}},
        {"date of a CASE whose first branch is NULL",
         {"data_do_case", "formas"},
         "",
         {"|H005||1,00|01|", "|H005|31122024|1,00|01|"}},
        {"date of a run value", {"do_run", "formas"}, "", {"|H005|30112024|12,50|01|"}},
        {"number of the parent's row",
         {"do_pai", "do_run"},
         "",
         {"|H005|30112024|12,50|01|", "|H010|P1|UN|12,500|1,000000|1,00|0||||1,00|"},
         {{"qtd_pai", "QTD_INV"}}},
        {"value a block declares without its type",
         {"do_bloco", "formas"},
         "H005: a coluna 2 (DT_INV) de do_bloco/H005 não declara o seu tipo (data ou texto), o campo do "
         "leiaute 018",
         {},
         {},
         {"data_do_bloco"}},
    };
    erpdb::Fixture f;
    const int empresa = f.company({});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        efd::TPerfilEFD perfil =
            Perfil(c.pastas, {{.Reg = "H005", .Filhos = {{.Reg = "H010", .ParametrosPai = c.doPai}}}});
        perfil.Blocos.front().Valores = c.doBloco;
        const auto falhas = efd::VerificaPlano(perfil, f.connection());
        TempDir dir;
        if (!c.falha.empty()) {
            EXPECT_EQ(falhas, std::vector<std::string>{c.falha});
            EXPECT_THROW(Gera(f.connection(), Opcoes(empresa, 0, (dir / "efd.txt").string()), perfil),
                         platform::Error);
            EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(falhas, std::vector<std::string>{});
        EXPECT_NO_THROW(Gera(f.connection(), Opcoes(empresa, 0, (dir / "efd.txt").string()), perfil));
        const std::string texto = Conteudo(dir / "efd.txt");
        for (const auto& linha : c.linhas)
            EXPECT_NE(texto.find(linha + "\r\n"), std::string::npos) << linha << "\n" << texto;
    }
}

TEST(EfdMotor, PlanFaultsRefuseTheRunAndKeepTheEarlierFile) {
    struct Caso {
        const char* nome;
        efd::TPerfilEFD perfil;
        std::string falha;
    };
    const Caso casos[] = {
        {"register the layout lacks", Perfil({"certo"}, {{.Reg = "H005", .Filhos = {{.Reg = "H011"}}}}),
         "H011: o leiaute 018 não tem o registro"},
        {"column that is not the field", Perfil({"errado"}, {{.Reg = "H005"}}),
         "H005: a coluna 2 de errado/H005 é DATA_INV, o campo DT_INV do leiaute 018"},
        {"statement of no folder", Perfil({"certo"}, {{.Reg = "H005", .Filhos = {{.Reg = "H020"}}}}),
         "H020: nenhuma pasta tem a instrução H020"},
        {"fewer columns than fields", Perfil({"certo"}, {{.Reg = "H010"}}),
         "H010: certo/H010 tem 1 colunas, o leiaute 018 pede 11 campos"},
        {"number in a date field", Perfil({"numero_na_data"}, {{.Reg = "H005"}}),
         "H005: a coluna 2 (DT_INV) de numero_na_data/H005 não é data nem texto, o campo do leiaute 018"},
        {"date in a field without a date form", Perfil({"data_no_texto"}, {{.Reg = "H005"}}),
         "H005: a coluna 4 (MOT_INV) de data_no_texto/H005 é data num campo sem forma de data, o campo do "
         "leiaute 018"},
        {"date in a numeric field",
         Perfil({"data_no_numero", "certo"}, {{.Reg = "H005", .Filhos = {{.Reg = "H010"}}}}),
         "H010: a coluna 4 (QTD) de data_no_numero/H010 não é número nem texto, o campo do leiaute 018"},
    };
    erpdb::Fixture f;
    const int empresa = f.company({});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(efd::VerificaPlano(c.perfil, f.connection()), std::vector<std::string>{c.falha});
        TempDir dir;
        std::ofstream(dir / "efd.txt") << "anterior";
        try {
            Gera(f.connection(), Opcoes(empresa, 0, (dir / "efd.txt").string()), c.perfil);
            ADD_FAILURE() << "the run was not refused";
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.falha), std::string::npos) << e.what();
        }
        EXPECT_EQ(Conteudo(dir / "efd.txt"), "anterior");
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{"efd.txt"});
    }
    // The chain of folders: the first that holds the name wins.
    const efd::TCatalogoEFD cadeia(Catalogo(), {"errado", "certo"});
    EXPECT_EQ(cadeia.Arquivo("H005"), "errado/H005");
    EXPECT_THROW(cadeia.Arquivo("H020"), platform::Error);
}

} // namespace
