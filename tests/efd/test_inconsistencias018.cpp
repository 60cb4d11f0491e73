// The inconsistency listing of a run as its report prints it: the card receipts whose intermediary
// has no entity and the bank agencies of register 1601 without a valid CNPJ, each section with
// its count, and what stays out of them.
#include <gtest/gtest.h>

#include "efd/layouts/blocos.h"
#include "efd/layouts/inconsistencias.h"
#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// Every test gets its own fixture: SetUp seeds data that yields no finding, the test adds rows by
// SQL, and Listagem generates the file and hands back the listing as page text. Keep the seeded
// data free of findings, since the tests compare exact counts and the empty string.
class Inconsistencias018 : public ::testing::Test {
protected:
    void SetUp() override {
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa});
        // The accountant with the e-mail register 0100 requires (a missing one is listed).
        Contador(f);
        f.document(
            {.empresa = empresa, .participante = f.participant({}), .itens = {{.material = f.item({})}}});
    }
    // Runs the file and returns the first page of the listing (empty when it has no rows).
    std::string Listagem() {
        // The run goes first. The listing built after it receives the connection and the period,
        // but neither the company nor the assessment. A second call in the same test writes to the
        // same path.
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
        // The end is a date without an hour, yet the last day counts whole: coupon 105, of 30
        // November at 21:30, is expected in the listing.
        efd::TListagemInconsistencias l(f.connection(), DateTime::fromCivil(2024, 11, 1),
                                        DateTime::fromCivil(2024, 11, 30));
        if (l.Vazia()) return {};
        const auto doc = l.RB_Inscricao.generate();
        // Only page 1 is read, so the rows a test creates have to fit on it for the checks of
        // present and absent texts to hold.
        return doc.pageText(1);
    }
    void Exec(const std::string& sql) { f.connection().execute(sql); }

    erpdb::Fixture f;
    int empresa = 0;
    long long apuracao = 0;
    TempDir dir;
};

// The control for the tests below: with SetUp's data alone nothing is listed, so whatever they
// find comes from the rows they insert.
TEST_F(Inconsistencias018, WithoutFindingsTheListingIsEmpty) {
    EXPECT_EQ(Listagem(), "");
}

TEST_F(Inconsistencias018, CardReceiptsWhoseIntermediaryHasNoEntity) {
    // This entity plays two parts: it matches the CNPJ of category 2, written there without
    // punctuation, and it is the card operator of every card receipt. Coupon 101 is still listed,
    // so a registered operator does not make up for an unregistered intermediary.
    const auto conhecido = f.participant({.nome = "Marketplace Cadastrado", .cpfCnpj = "11.222.333/0001-81"});
    Exec("INSERT INTO OBRIX_PDV.CATEGORIA_PEDIDO (ID_CATEGORIA_PEDIDO, DESCRICAO, CNPJ_INTERMEDIADOR) VALUES "
         "(1, 'Venda Marketplace X', '45.997.418/0001-53'), (2, 'Venda Marketplace Y', '11222333000181'), "
         "(3, 'Balcão', NULL)");
    // The flag cartao decides whether the receipt gets an operator and a fee. Most rows differ
    // from a listed one in a single point: 103 is 101 without the card, 108 is 106 with issue type
    // 1 instead of 9, and 109 is 106 with situation "C".
    struct Cupom {
        int id, categoria;
        const char* numero;
        int mes, dia, hora;
        const char* situacao;
        int tipoEmissao;
        bool cartao;
    };
    // Listed: 101 (card, unknown intermediary), 105 (the last day's evening), 106 (situation "D" in
    // contingency). Left out: a known intermediary, no card, no intermediary, another month,
    // situation "D" of normal issue, another situation.
    const Cupom cupons[] = {
        {1, 1, "101", 11, 10, 10, "A", 1, true},  {2, 2, "102", 11, 10, 10, "A", 1, true},
        {3, 1, "103", 11, 10, 10, "A", 1, false}, {4, 3, "104", 11, 10, 10, "A", 1, true},
        {5, 1, "105", 11, 30, 21, "A", 1, true},  {6, 1, "106", 11, 12, 9, "D", 9, true},
        {7, 1, "107", 12, 1, 0, "A", 1, true},    {8, 1, "108", 11, 12, 9, "D", 1, true},
        {9, 1, "109", 11, 12, 9, "C", 9, true},
    };
    for (const auto& c : cupons) {
        platform::db::Params p;
        p.set("id", c.id);
        p.set("empresa", empresa);
        p.set("categoria", c.categoria);
        p.set("numero", c.numero);
        // The minute is fixed at 30, which puts 105 at 21:30 on 30 November and 107 at 00:30 on 1
        // December, one on each side of the period's end.
        p.set("data", DateTime::fromCivil(2024, c.mes, c.dia, c.hora, 30));
        p.set("situacao", c.situacao);
        p.set("tipo", c.tipoEmissao);
        f.connection().execute(
            "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, ID_CATEGORIA_PEDIDO, "
            "NUMERO_CUPOM, DATA, VALOR, SITUACAO, TIPO_EMISSAO_NFCE) VALUES (:id, :empresa, "
            ":categoria, :numero, :data, 50, :situacao, :tipo)",
            p);
        // The coupon is stored before the receipt that refers to it. The same parameters serve
        // both statements, so :id gives coupon and receipt the same number. Without a card the
        // receipt still exists, with both card columns null.
        p.set("operadora", c.cartao ? platform::Variant(conhecido) : platform::Variant());
        p.set("tarifa", c.cartao ? platform::Variant(1.5) : platform::Variant());
        f.connection().execute(
            "INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
            "CARTAO_OPERADORA, CARTAO_TARIFA, VALOR) VALUES (:id, :id, :operadora, :tarifa, 50)",
            p);
    }
    const std::string texto = Listagem();
    EXPECT_NE(texto.find("CNPJ do Intermediador sem Cadastro de Entidade"), std::string::npos) << texto;
    for (const char* listado : {"101", "105", "106", "45.997.418/0001-53", "Venda Marketplace X"})
        EXPECT_NE(texto.find(listado), std::string::npos) << listado << "\n" << texto;
    // These are plain substring searches over the whole page, so a number added here must not also
    // occur in a CNPJ, a date or a count printed there.
    for (const char* fora : {"102", "103", "104", "107", "108", "109", "Venda Marketplace Y", "Balcão"})
        EXPECT_EQ(texto.find(fora), std::string::npos) << fora << "\n" << texto;
    EXPECT_NE(texto.find("Numero de inconsistências encontradas:  3"), std::string::npos) << texto;
}

TEST_F(Inconsistencias018, BankAgenciesOfRegister1601WithoutAValidCnpj) {
    // Turns register 1601 on for every company of the database; the end of the test turns it off
    // again to show that the section depends on it.
    Exec("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
    // Only history 40 is linked to the register. Movement 7 uses history 41, which has no such
    // row, and so keeps agency 6 out.
    Exec("INSERT INTO OBRIX_FIS.EMPRESA_HISTORICO_BANCARIO_EFD (ID_EMPRESA_HISTORICO_BANCARIO, "
         "CODIGO_EMPRESA, "
         "CODIGO_HISTORICO, MOV_RECEBER_1601) VALUES (1, " +
         std::to_string(empresa) + ", 40, 1)");
    Exec("INSERT INTO OBRIX_FIN.ESPECIE_MOVIMENTO (ID_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES "
         "(1, 'Crédito', 'C'), (2, 'Débito', 'D')");
    // The CNPJ of agency 2 differs from the valid one of agency 3 only in its last check digit.
    // Agencies 4 to 7 have no CNPJ and would be listed if their movements qualified, so their
    // absence tests the choice of movements.
    Exec("INSERT INTO OBRIX_FIN.AGENCIA (ID_AGENCIA, CODIGO_AGENCIA, NOME, CNPJ) VALUES "
         "(1, 'AG-0001', 'Agência Sem CNPJ', NULL), (2, 'AG-0002', 'Agência CNPJ Errado', '11222333000182'), "
         "(3, 'AG-0003', 'Agência Em Ordem', '11222333000181'), (4, 'AG-0004', 'Agência Só Débito', NULL), "
         "(5, 'AG-0005', 'Agência Manual', NULL), (6, 'AG-0006', 'Agência Outro Histórico', NULL), "
         "(7, 'AG-0007', 'Agência Dezembro', NULL)");
    struct Movimento {
        int id, agencia, especie, historico;
        const char* origem;
        int dia;
    };
    // Agency 1 has two qualifying movements and must appear once. Agencies 4 to 7 each miss one
    // condition: a debit, origin "B", history 41, and a date in December.
    const Movimento movimentos[] = {{1, 1, 1, 40, "R", 5}, {2, 1, 1, 40, "R", 30}, {3, 2, 1, 40, "R", 8},
                                    {4, 3, 1, 40, "R", 9}, {5, 4, 2, 40, "R", 9},  {6, 5, 1, 40, "B", 9},
                                    {7, 6, 1, 41, "R", 9}, {8, 7, 1, 40, "R", 31}};
    for (const auto& m : movimentos) {
        platform::db::Params p;
        p.set("id", m.id);
        p.set("empresa", empresa);
        p.set("agencia", m.agencia);
        p.set("especie", m.especie);
        p.set("historico", m.historico);
        p.set("origem", m.origem);
        // November has no day 31, so that value in the table stands for 1 December, the first day
        // after the period.
        p.set("data", m.dia == 31 ? DateTime::fromCivil(2024, 12, 1) : DateTime::fromCivil(2024, 11, m.dia));
        f.connection().execute(
            "INSERT INTO OBRIX_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, "
            "ID_AGENCIA, ID_ESPECIE_MOVIMENTO, CODIGO_HISTORICO, DATA, ORIGEM, VALOR) VALUES "
            "(:id, :empresa, :agencia, :especie, :historico, :data, :origem, 10)",
            p);
    }
    const std::string texto = Listagem();
    EXPECT_NE(texto.find("Agência do Intermediador sem Cadastro de CNPJ"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Agência do Intermediador com CNPJ inválido"), std::string::npos) << texto;
    for (const char* listado : {"AG-0001", "Agência Sem CNPJ", "AG-0002", "11222333000182"})
        EXPECT_NE(texto.find(listado), std::string::npos) << listado << "\n" << texto;
    for (const char* fora : {"AG-0003", "AG-0004", "AG-0005", "AG-0006", "AG-0007"})
        EXPECT_EQ(texto.find(fora), std::string::npos) << fora << "\n" << texto;
    // One agency per section, however many of its movements: two counts of 1.
    std::size_t contagens = 0;
    // Searching again from pos + 1 finds each occurrence once. If movements were counted instead
    // of agencies, agency 1 would make its section show 2 and only one match would remain.
    for (auto pos = texto.find("Numero de inconsistências encontradas:  1"); pos != std::string::npos;
         pos = texto.find("Numero de inconsistências encontradas:  1", pos + 1))
        ++contagens;
    EXPECT_EQ(contagens, 2u) << texto;

    // A company without register 1601 has no such section.
    Exec("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 0");
    // The agencies and movements are still in the database, so the empty result comes from the
    // flag alone and also shows that the findings of the first run do not linger.
    EXPECT_EQ(Listagem(), "");
}

// The intermediaries belong to register 1601: a layout without it ("014", "015", which write 1600)
// lists no receipt whose intermediary has no entity; "016" and the newer codes do.
TEST_F(Inconsistencias018, TheIntermediarySectionsOnlyWhereTheLayoutWrites1601) {
    const auto operadora = f.participant({.nome = "Operadora de Cartões"});
    Exec("INSERT INTO OBRIX_PDV.CATEGORIA_PEDIDO (ID_CATEGORIA_PEDIDO, DESCRICAO, CNPJ_INTERMEDIADOR) VALUES "
         "(1, 'Venda Marketplace X', '45.997.418/0001-53')");
    // One card receipt of the month, on a coupon of that category.
    platform::db::Params p;
    p.set("empresa", empresa);
    p.set("operadora", operadora);
    p.set("data", DateTime::fromCivil(2024, 11, 10));
    f.connection().execute("INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, ID_CATEGORIA_PEDIDO, "
                           "NUMERO_CUPOM, DATA, VALOR, SITUACAO, TIPO_EMISSAO_NFCE) "
                           "VALUES (1, :empresa, 1, '101', :data, 50, 'A', 1)",
                           p);
    f.connection().execute("INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
                           "CARTAO_OPERADORA, CARTAO_TARIFA, VALOR) VALUES (1, 1, :operadora, 1.5, 50)",
                           p);
    // The database stays the same for all four codes, so the profile is the only thing that can
    // change the result.
    for (const std::string codigo : {"014", "015", "016", "018"}) {
        // The address is kept for the whole iteration, so PerfilEFD has to return a reference to a
        // profile that lives at least that long.
        const efd::TPerfilEFD* perfil = &efd::PerfilEFD(codigo);
        SCOPED_TRACE(codigo);
        Gera(f.connection(), Opcoes(empresa, apuracao, (dir / (codigo + ".txt")).string()), *perfil);
        // The listing takes the same profile as the run. Listagem passes none, which is why this
        // test does not use it.
        efd::TListagemInconsistencias l(f.connection(), *perfil, DateTime::fromCivil(2024, 11, 1),
                                        DateTime::fromCivil(2024, 11, 30));
        const std::string texto = l.Vazia() ? std::string() : l.RB_Inscricao.generate().pageText(1);
        const bool lista = texto.find("CNPJ do Intermediador sem Cadastro de Entidade") != std::string::npos;
        // One comparison checks both directions: the section must be missing for "014" and "015"
        // and present for "016" and "018".
        EXPECT_EQ(lista, codigo == "016" || codigo == "018") << texto;
    }
}

} // namespace
