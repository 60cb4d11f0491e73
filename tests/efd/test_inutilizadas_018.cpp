// Voided and denied numbers in blocks C and D of a period that still admits those situations (up
// to December 2022): each NF-e, NFC-e and CT-e number the establishment voided in the period is
// one C100 or D100 line of situation "05" with only the fields the published layout allows, a
// denied NF-e keeps its key, and none of them has child lines.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

// Pads an expected line with its blank fields. Lines are compared whole, so the count matters: a
// C100 has 29 fields with its code, here 8 filled in plus 21 blank.
std::vector<std::string> Vazios(std::size_t n) {
    return std::vector<std::string>(n, "");
}

std::vector<std::string> Junta(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// SetUp prepares November 2022 with one ordinary document and a second company; the tests add
// voided ranges through Inutiliza, generate the file and compare its lines field by field. The
// year of the assessment has to agree with the 2022 the tests pass to Opcoes.
class Inutilizadas018 : public ::testing::Test {
protected:
    void SetUp() override {
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        outra = f.company(
            {.razaoSocial = "Beta Ltda", .cnpj = "11.222.333/0001-81", .inscricaoEstadual = "110042490114"});
        apuracao = f.assessment({.empresa = empresa, .ano = 2022});
        f.document({.empresa = empresa,
                    .participante = f.participant({}),
                    .emissao = platform::DateTime::fromCivil(2022, 11, 5),
                    .itens = {{.material = f.item({})}}});
    }
    // Stores one voided range, de to ate inclusive. Any table name other than "CTE" and "NFCE"
    // goes to the NF-e table. The NFC-e table gets no model, so modelo has no effect there, while
    // a CT-e must pass "57" in place of the default.
    void Inutiliza(const char* tabela, int empresaDaFaixa, const char* serie, long long de, long long ate,
                   platform::DateTime data, const char* modelo = "55") {
        // One counter serves the three tables, so an id never repeats within any of them.
        platform::db::Params p = Valores({{"id", ++id},
                                          {"empresa", empresaDaFaixa},
                                          {"serie", serie},
                                          {"de", de},
                                          {"ate", ate},
                                          {"data", data},
                                          {"modelo", modelo}});
        const std::string t = tabela;
        if (t == "CTE")
            f.connection().execute(
                "INSERT INTO OBRIX_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, CODIGO_EMPRESA, MODELO, "
                "SERIE, NUM_DOC_INI, NUM_DOC_FIM, DATA) VALUES (:id, :empresa, :modelo, :serie, :de, "
                ":ate, :data)",
                p);
        else if (t == "NFCE")
            f.connection().execute(
                "INSERT INTO OBRIX_PDV.INUTILIZACAO_NFCE (ID_INUTILIZACAO_NFCE, CODIGO_EMPRESA, SERIE, "
                "NUMERO_INICIAL, NUMERO_FINAL, DATA) VALUES (:id, :empresa, :serie, :de, :ate, :data)",
                p);
        else
            f.connection().execute(
                "INSERT INTO OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, "
                "SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA) VALUES (:id, :empresa, :modelo, :serie, "
                ":de, :ate, :data)",
                p);
    }
    erpdb::Fixture f;
    int empresa = 0, outra = 0, id = 0;
    long long apuracao = 0;
    TempDir dir;
};

TEST_F(Inutilizadas018, EachVoidedNumberIsOneLineWithTheAllowedFieldsOnly) {
    using platform::DateTime;
    // Three numbers, 10, 11 and 12, voided in the evening of the last day: the range must open
    // into three lines and the day must count whole.
    Inutiliza("NFE", empresa, "1", 10, 12, DateTime::fromCivil(2022, 11, 30, 18, 45));
    Inutiliza("NFE", empresa, "2", 99, 99, DateTime::fromCivil(2022, 10, 31)); // another month
    Inutiliza("NFE", outra, "1", 50, 50, DateTime::fromCivil(2022, 11, 3));    // another establishment
    Inutiliza("NFCE", empresa, "3", 7, 7, DateTime::fromCivil(2022, 11, 4));
    Inutiliza("CTE", empresa, "1", 3, 4, DateTime::fromCivil(2022, 11, 1), "57");
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    // Situation "G" is expected as "04" in the file. The document has an item and a book note, so
    // the check for child lines runs on one that has something to put in them.
    const auto denegada = f.document({.empresa = empresa,
                                      .participante = cliente,
                                      .documento = "777",
                                      .emissao = DateTime::fromCivil(2022, 11, 5),
                                      .situacaoNfe = "G",
                                      .observacoesLivro = {"Denegada"},
                                      .itens = {{.material = f.item({}), .cfop = 5102}}});
    Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), 2022));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});

    std::vector<std::vector<std::string>> c100;
    // Drops the ordinary document of SetUp, whose situation is "00", and keeps the voided and
    // denied ones.
    for (const auto& l : a.Registros("C100"))
        if (l.Campo(5) != "00") c100.push_back(l.Campos);
    auto inutilizada = [](const char* modelo, const char* serie, const char* numero) {
        return Junta({"C100", "1", "0", "", modelo, "05", serie, numero}, Vazios(21));
    };
    // The fixture creates the access key, so the expected value is read from the database. In the
    // denied line it takes the place of one blank: 9 fields plus 20.
    const std::string chave =
        f.connection()
            .selectValue("SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                         std::to_string(denegada))
            .asString();
    // Sorting frees the comparison from the order of the file. The expected list must then be in
    // text order: "04" before "05", and model "55" before "65".
    std::sort(c100.begin(), c100.end());
    EXPECT_EQ(c100, (std::vector<std::vector<std::string>>{
                        Junta({"C100", "1", "0", "", "55", "04", "1", "777", chave}, Vazios(20)),
                        inutilizada("55", "1", "10"), inutilizada("55", "1", "11"),
                        inutilizada("55", "1", "12"), inutilizada("65", "3", "7")}));
    // No line follows a voided or denied document.
    for (std::size_t i = 0; i + 1 < a.Linhas.size(); ++i) {
        // The next line must be another C100 or the block's closing C990; anything else would be a
        // child. The loop stops one short of the end so that i + 1 stays valid.
        if (a.Linhas[i].Reg() == "C100" && a.Linhas[i].Campo(5) != "00") {
            EXPECT_TRUE(a.Linhas[i + 1].Reg() == "C100" || a.Linhas[i + 1].Reg() == "C990")
                << a.Linhas[i + 1].Reg() << " after line " << a.Linhas[i].Numero;
        }
    }

    std::vector<std::vector<std::string>> d100;
    // No filter or sort here: the only CT-e data are the voided numbers, and they must come in the
    // order 3, 4.
    for (const auto& l : a.Registros("D100"))
        d100.push_back(l.Campos);
    // Unlike C100, D100 has a field between series and number, left blank here. That makes 9
    // fields plus 16 blank, 25 in all.
    auto cte = [](const char* numero) {
        return Junta({"D100", "1", "0", "", "57", "05", "1", "", numero}, Vazios(16));
    };
    EXPECT_EQ(d100, (std::vector<std::vector<std::string>>{cte("3"), cte("4")}));
    EXPECT_EQ(a.Registros("D001").at(0).Campo(1), "0");
}

TEST_F(Inutilizadas018, ARangeTooWideToBeRealStopsTheRunWithItsCause) {
    // One line per number would mean five million lines. The run must stop instead, with the range
    // in its message so that the user can find the record.
    Inutiliza("NFE", empresa, "1", 1, 5000000, platform::DateTime::fromCivil(2022, 11, 5));
    try {
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), 2022));
        ADD_FAILURE() << "the run went on";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("1 a 5000000"), std::string::npos) << e.what();
    }
    // The refused run must leave nothing behind, not even a partial file.
    EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
}

} // namespace
