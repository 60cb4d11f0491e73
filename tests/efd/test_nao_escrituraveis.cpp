// What the file of a year cannot carry is written as that year's guide says or listed for the user,
// never dropped in silence: an export whose container names an order not yet invoiced in full is
// written; an export note no invoice carries and a first-generation invoice without its country
// or declaration are listed (register 1100 requires NRO_DE, DT_DE, DT_AVB and PAIS, guides 2.0.0
// to 3.1.8); a consumer's NFC-e received from a supplier is no entry from guide 2.0.15 on and is
// listed; a supplier's note issued on contingency is none of the company's forms of 1700.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "support/listagem.h"

namespace {

using namespace efdtest;
using platform::DateTime;

const std::string kSemInvoice =
    "Notas de Exportação sem Invoice com a Declaração de Exportação (registro 1100, não escrito)";
const std::string kIncompletas = "Exportações sem os Dados do Registro 1100 (não escritas)";
const std::string kNfce =
    "NFC-e (Modelo 65) Recebidas de Fornecedores: não Escrituradas nas Entradas (registro C100)";

// A company exporting coffee to the United States in November of the code's year, with the
// helpers that make its notes, invoices and containers and run the file of a layout code.
struct Exportadora {
    std::string codigo;
    int ano;
    erpdb::Fixture f;
    platform::db::Connection& c = f.connection();
    int empresa = f.company({.razaoSocial = "Alfa Exportadora Ltda"});
    std::int64_t apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
    std::int64_t contador = Contador(f);
    std::int64_t exterior =
        f.participant({.nome = "Pacific Harbor Trading Inc.", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
    std::int64_t cafe =
        f.item({.codigoProduto = "auto", .nome = "Café em grão", .unidade = "KG", .tipoMaterial = "P"});
    DateTime inicio = DateTime::fromCivil(ano, 11, 1);

    Exportadora(std::string codigoLeiaute, int anoLeiaute)
        : codigo(std::move(codigoLeiaute)), ano(anoLeiaute) {}

    std::string Dia(int d, int mes = 11) const {
        return "TO_DATE('" + std::to_string(d) + "/" + std::to_string(mes) + "/" + std::to_string(ano) +
               "', 'DD/MM/YYYY')";
    }
    // An outgoing note of the day with one item of the CFOP; its exit note's key.
    std::string Nota(const std::string& numero, std::int64_t participante, int cfop = 7101) {
        const auto id = f.document({.empresa = empresa,
                                    .participante = participante,
                                    .documento = numero,
                                    .emissao = DateTime::fromCivil(ano, 11, 5),
                                    .itens = {{.material = cafe, .quantidade = 1000, .cfop = cfop}}});
        return c
            .selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                         std::to_string(id))
            .asString();
    }
    // An invoice shipped on the day of the month (its declaration of the day before, cleared on
    // the 20th), without sales order or country unless given.
    void Invoice(int id, const std::string& declaracao, int dia = 15, int mes = 11,
                 const std::string& pais = "NULL") {
        c.execute(
            "INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_INVOICE, DATA_BL, NUMERO_BL, "
            "NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE, DATA_RE, DATA_AVERBACAO_SD, "
            "CODIGO_PAIS) VALUES (" +
            std::to_string(id) + ", " + std::to_string(empresa) + ", 'INV-" + std::to_string(id) + "', " +
            Dia(dia, mes) + ", 'MSCU778120" + std::to_string(id) + "', " + declaracao + ", " +
            Dia(dia - 1, mes) + ", '24/1187650-00" + std::to_string(id) + "', " + Dia(dia - 1, mes) + ", " +
            Dia(20, mes) + ", " + pais + ")");
    }
    void Container(int id, int invoice, const std::string& notaSaida, const std::string& pedido = "NULL") {
        c.execute("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO, "
                  "SEQUENCIAL_NOTA_SAIDA) VALUES (" +
                  std::to_string(id) + ", " + std::to_string(invoice) + ", " + pedido + ", " + notaSaida +
                  ")");
    }
    ArquivoEFD Gera(const TempDir& dir) {
        if (codigo <= "004") erpdb::demoEfdPrimeiraGeracao(c, ano, 11);
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, 11);
        o.Empresas = {empresa};
        efdtest::Gera(c, o, efd::PerfilEFD(codigo));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        return a;
    }
    std::vector<std::string> Secao(const std::string& titulo, const std::string& coluna) {
        return LinhasDaSecao(c, efd::PerfilEFD(codigo), inicio, platform::lastDayOfMonth(inicio), titulo,
                             coluna);
    }
};

const std::pair<const char*, int> kCodigos[] = {{"002", 2009}, {"004", 2011}, {"006", 2012},
                                                {"009", 2015}, {"013", 2019}, {"018", 2024}};

// The container's note is the export's document: an order still open ("A") or partly invoiced
// ("P") that a container names keeps neither 1100 nor 1105 out of the file.
TEST(EfdNaoEscrituraveis, AnExportIsWrittenWhateverTheSituationOfTheOrderItsContainerNames) {
    for (const char* codigo : {"005", "013", "018"}) {
        SCOPED_TRACE(codigo);
        const int ano = std::string(codigo) == "005" ? 2012 : std::string(codigo) == "013" ? 2019 : 2024;
        Exportadora e(codigo, ano);
        for (const auto& [pedido, situacao] : {std::pair{"901", "A"}, {"902", "P"}, {"903", "F"}})
            e.c.execute(
                "INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (" +
                std::string(pedido) + ", " + std::to_string(e.empresa) + ", '" + situacao + "')");
        const std::string n1 = e.Nota("101", e.exterior), n2 = e.Nota("102", e.exterior),
                          n3 = e.Nota("103", e.exterior);
        e.Invoice(1, "'2241187650'");
        e.Invoice(2, "'2241187651'");
        e.Invoice(3, "'2241187652'");
        e.Container(1, 1, n1, "901");
        e.Container(2, 2, n2, "902");
        e.Container(3, 3, n3, "903");
        TempDir dir;
        const ArquivoEFD a = e.Gera(dir);
        EXPECT_EQ(a.Valores("1100", "NRO_DE"),
                  (std::vector<std::string>{"2241187650", "2241187651", "2241187652"}));
        EXPECT_EQ(a.Valores("1105", "NUM_DOC"), (std::vector<std::string>{"101", "102", "103"}));
        EXPECT_EQ(e.Secao(kIncompletas, "RG_INSCRICAO"), std::vector<std::string>{});
    }
}

// An export note (CFOP 7101) no container of any invoice carries cannot be declared by 1100: it
// is listed, by every code. A note an invoice of December carries is that invoice's, and a sale
// in the country is no export.
TEST(EfdNaoEscrituraveis, AnExportNoteNoInvoiceCarriesIsListedByEveryCode) {
    for (const auto& [codigo, ano] : kCodigos) {
        SCOPED_TRACE(codigo);
        Exportadora e(codigo, ano);
        const auto cliente = e.f.participant({.nome = "Cliente Nacional Ltda"});
        e.Nota("201", e.exterior);
        const std::string dezembro = e.Nota("202", e.exterior);
        e.Nota("203", cliente, 5102);
        e.Invoice(1, "'2241187650'", 3, 12, "'249'");
        e.Container(1, 1, dezembro);
        TempDir dir;
        const ArquivoEFD a = e.Gera(dir);
        EXPECT_TRUE(a.Registros("1100").empty());
        EXPECT_EQ(e.Secao(kSemInvoice, "NOME"), std::vector<std::string>{"201: Pacific Harbor Trading Inc."});
    }
}

// The first generation's 1100: the country of an invoice without order or country is the foreign
// customer's of its notes (as the later codes take it); an invoice that still lacks it, or its
// declaration's number, is listed with what it lacks instead of written with the field empty.
TEST(EfdNaoEscrituraveis, AFirstGenerationInvoiceLackingARequiredFieldIsListedNotWrittenEmpty) {
    for (const auto& [codigo, ano] : {std::pair{"002", 2009}, {"003", 2010}, {"004", 2011}}) {
        SCOPED_TRACE(codigo);
        Exportadora e(codigo, ano);
        const auto trading = e.f.participant({.nome = "Trading Nacional Ltda"});
        const std::string n1 = e.Nota("301", e.exterior), n2 = e.Nota("302", trading),
                          n3 = e.Nota("303", e.exterior);
        e.Invoice(1, "'0910457821'");
        e.Invoice(2, "'0910457822'");
        e.Invoice(3, "NULL");
        e.Container(1, 1, n1);
        e.Container(2, 2, n2);
        e.Container(3, 3, n3);
        TempDir dir;
        const ArquivoEFD a = e.Gera(dir);
        ASSERT_EQ(a.Registros("1100").size(), 1u);
        EXPECT_EQ(a.Registros("1100")[0].Campo("NRO_DE"), "0910457821");
        EXPECT_EQ(a.Registros("1100")[0].Campo("PAIS"), "249");
        EXPECT_EQ(a.Valores("1105", "NUM_DOC"), std::vector<std::string>{"301"});
        EXPECT_EQ(e.Secao(kIncompletas, "RG_INSCRICAO"),
                  (std::vector<std::string>{"INV-3: número da declaração", "INV-2: país de destino"}));
    }
}

// A consumer's NFC-e (model 65) received from a supplier: from guide 2.0.15 ("008") C100 takes
// none among the entries, and the tables before 2.0.13 have no model 65, so the file carries
// neither the purchase nor its credit (nor its supplier in 0150) and the run lists it; guide
// 2.0.13 ("007") admits the model and forbids no entry, and writes it as an entry.
TEST(EfdNaoEscrituraveis, AnIncomingNfceIsNoEntryWhereTheYearsGuideSaysAndIsListed) {
    const std::pair<const char*, int> codigos[] = {{"004", 2011}, {"006", 2012}, {"007", 2013},
                                                   {"008", 2014}, {"013", 2019}, {"018", 2024}};
    for (const auto& [codigo, ano] : codigos) {
        SCOPED_TRACE(codigo);
        Exportadora e(codigo, ano);
        const auto mercado = e.f.participant({.nome = "Supermercado Varejo Ltda"});
        const auto fornecedor = e.f.participant({.nome = "Fornecedor Atacado Ltda"});
        const auto material = e.f.item({.nome = "Café torrado"});
        e.f.document({.empresa = e.empresa,
                      .saida = false,
                      .participante = mercado,
                      .modelo = "65",
                      .documento = "4401",
                      .emissao = DateTime::fromCivil(ano, 11, 8),
                      .itens = {{.material = material, .valorUnitario = 250, .cfop = 1102}}});
        e.f.document({.empresa = e.empresa,
                      .saida = false,
                      .participante = fornecedor,
                      .documento = "4402",
                      .emissao = DateTime::fromCivil(ano, 11, 8),
                      .itens = {{.material = material, .valorUnitario = 300, .cfop = 1102}}});
        TempDir dir;
        const ArquivoEFD a = e.Gera(dir);
        const bool escreve = std::string(codigo) == "007";
        std::vector<std::string> entradas;
        for (const auto& l : a.Registros("C100"))
            if (l.Campo("IND_OPER") == "0") entradas.push_back(l.Campo("COD_MOD") + " " + l.Campo("NUM_DOC"));
        std::sort(entradas.begin(), entradas.end());
        EXPECT_EQ(entradas, escreve ? (std::vector<std::string>{"55 4402", "65 4401"})
                                    : std::vector<std::string>{"55 4402"});
        const auto partes = a.Valores("0150", "COD_PART");
        EXPECT_EQ(std::count(partes.begin(), partes.end(), std::to_string(fornecedor)), 1);
        // An NFC-e's C100 names no participant (C100 "Exceção 9"), so 0150 lists none for it.
        EXPECT_EQ(std::count(partes.begin(), partes.end(), std::to_string(mercado)), 0);
        EXPECT_EQ(e.Secao(kNfce, "NOME"), escreve
                                              ? std::vector<std::string>{}
                                              : std::vector<std::string>{"4401: Supermercado Varejo Ltda"});
    }
}

// 1700 declares the company's own forms: a supplier's note issued on its contingency form, of the
// same series and a number next to the company's run or apart from it, neither extends the run
// nor opens one of its own.
TEST(EfdNaoEscrituraveis, ASuppliersContingencyNoteIsNoneOfTheCompanysFormsIn1700) {
    for (const auto& [codigo, ano] : {std::pair{"004", 2011}, {"013", 2019}, {"018", 2024}}) {
        SCOPED_TRACE(codigo);
        Exportadora e(codigo, ano);
        const auto cliente = e.f.participant({.nome = "Cliente Nacional Ltda"});
        const auto fornecedor = e.f.participant({.nome = "Fornecedor Atacado Ltda"});
        for (const char* n : {"10", "11"})
            e.f.document({.empresa = e.empresa,
                          .participante = cliente,
                          .documento = n,
                          .emissao = DateTime::fromCivil(ano, 11, 5),
                          .formaEmissao = 2});
        for (const char* n : {"12", "500"})
            e.f.document({.empresa = e.empresa,
                          .saida = false,
                          .participante = fornecedor,
                          .documento = n,
                          .emissao = DateTime::fromCivil(ano, 11, 6),
                          .formaEmissao = 2});
        e.c.execute("INSERT INTO OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA (ID_PARAMETROS_NFE_CONTINGENCIA, "
                    "CODIGO_EMPRESA, COD_DISP, COD_MOD, SER, NUMERO_AUTORIZACAO) VALUES (1, " +
                    std::to_string(e.empresa) + ", '02', '55', '1', '2024.0003.02')");
        TempDir dir;
        const ArquivoEFD a = e.Gera(dir);
        std::vector<std::string> faixas;
        for (const auto& l : a.Registros("1700"))
            faixas.push_back(l.Campo("NUM_DOC_INI") + "-" + l.Campo("NUM_DOC_FIN"));
        EXPECT_EQ(faixas, std::vector<std::string>{"10-11"});
    }
}

} // namespace
