// The own-operations assessment of the first generation (E110, E111, E116 of "002" to "004"): the
// reversals and deductions the closed assessment stored, every adjustment line with a code the
// guide admits and the lines no code fits listed; IND_PERFIL of 0000; the fiscal-printer sales of no
// equipment in the inconsistency report; the ST adjustment codes of E220 of the view-based codes and
// the exports of "008" (1100). Figures by hand from the documents of each fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "efd/engine/listas.h"
#include "efd/engine/plano.h"
#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using Linhas = std::vector<std::vector<std::string>>;

long long Centavos(std::string valor) {
    if (valor.empty()) return 0;
    std::replace(valor.begin(), valor.end(), ',', '.');
    return std::llround(std::stod(valor) * 100);
}

Linhas Campos(const ArquivoEFD& a, const std::string& reg) {
    Linhas v;
    for (const auto& l : a.Registros(reg))
        v.push_back(l.Campos);
    return v;
}

// The ICMS of the file's analytic lines (C190) whose CFOP begins with one of `inicios`.
long long IcmsC190(const ArquivoEFD& a, const std::string& inicios) {
    long long soma = 0;
    for (const auto& l : a.Registros("C190"))
        if (!l.Campo("CFOP").empty() && inicios.find(l.Campo("CFOP")[0]) != std::string::npos)
            soma += Centavos(l.Campo("VL_ICMS"));
    return soma;
}

// The first generation's codes with a November of their years.
struct Codigo {
    const char* codigo;
    int ano;
};
constexpr Codigo kPrimeira[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};

// A São Paulo company's November: a sale of 10 boxes at 100,00 with ICMS at 18% (180,00) and a
// purchase of 5 boxes at 100,00 with ICMS at 12% (60,00), its principal assessment closed with those
// debits and credits.
struct MesApuracao {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Beta Comércio Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t cliente =
        f.participant({.nome = "Cliente Paulista Ltda", .inscricaoEstadual = "114.863.441.110"});
    std::int64_t fornecedor =
        f.participant({.nome = "Fornecedor Paulista Ltda", .inscricaoEstadual = "111.222.333.110"});
    std::int64_t produto = f.item({.codigoProduto = "auto",
                                   .nome = "Biscoito recheado",
                                   .unidade = "CX",
                                   .ncm = "19053100",
                                   .tipoMaterial = "P"});
    std::int64_t apuracao = 0;

    explicit MesApuracao(int a) : ano(a) {
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(ano, 11, 5),
                    .itens = {{.material = produto, .quantidade = 10, .valorUnitario = 100, .cfop = 5102}}});
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = fornecedor,
                    .emissao = DateTime::fromCivil(ano, 11, 3),
                    .itens = {{.material = produto,
                               .quantidade = 5,
                               .valorUnitario = 100,
                               .cfop = 1102,
                               .aliquotaIcms = 12}}});
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
        Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET VALOR_SAIDA = 180, VALOR_ENTRADA = 60 WHERE ID_APURACAO_ICMS "
            "= " +
            std::to_string(apuracao));
    }
    void Sql(const std::string& sql) { f.connection().execute(sql); }
    void Historico(int id, const std::string& descricao, const std::string& tipo, int estorno) {
        Sql("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (" +
            std::to_string(id) + ", '" + descricao + "', '" + tipo + "', " + std::to_string(estorno) + ")");
    }
    void Linha(int id, int historico, const std::string& valor, const std::string& codigo) {
        Sql("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
            "ID_HISTORICO_ICMS, VALOR, CODIGO_AJUSTE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(apuracao) + ", " + std::to_string(historico) + ", " +
            valor + ", " + (codigo.empty() ? std::string("NULL") : "'" + codigo + "'") + ")");
    }
    ArquivoEFD Gera(const std::string& codigo, const TempDir& dir) {
        return GeraNovembro(f.connection(), empresa, codigo, ano, dir);
    }
    // What the code's inconsistency report lists after the run: (section, code, name, detail).
    Linhas Listagem(const std::string& codigo) {
        const efd::TPerfilEFD& perfil = efd::PerfilEFD(codigo);
        platform::db::Query q;
        q.setConnection(&f.connection());
        q.setSql(efd::TCatalogoEFD(*perfil.Sql, perfil.Pastas).Texto("inscricao"));
        platform::db::assignParams(q, efd::ValoresDasListas());
        if (platform::db::Param* p = q.params().findParam("data_inicial"))
            p->setValue(platform::Variant(DateTime::fromCivil(ano, 11, 1)));
        if (platform::db::Param* p = q.params().findParam("data_final"))
            p->setValue(platform::Variant(DateTime::fromCivil(ano, 11, 30)));
        q.open();
        Linhas v;
        for (; !q.eof(); q.next())
            v.push_back({q.fieldByName("RELATORIO").asString(), q.fieldByName("CODIGO").asString(),
                         q.fieldByName("NOME").asString(), q.fieldByName("RG_INSCRICAO").asString()});
        return v;
    }
    long long NaLista(efd::TChave chave) {
        return f.connection()
            .selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = " + std::to_string(chave))
            .asInt64();
    }
};

// A closed assessment with a credit reversal of 7,00, a debit reversal of 5,00 and a deduction of
// 3,00 and no adjustment line: E110 carries them (debit balance 180 + 7 - 60 - 5 = 122, to pay
// 122 - 3 = 119), one E111 line each under the state's generic code discriminates them, E116 pays
// the 119,00, and the debits and credits are the ICMS of the file's analytic lines. A company
// without profile is "B" in every code.
TEST(EfdApuracaoPrimeira, StoredReversalsAndDeductionsPerCode) {
    for (const auto& [codigo, ano] : kPrimeira) {
        SCOPED_TRACE(codigo);
        MesApuracao m(ano);
        m.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET ESTORNO_CREDITO = 7, ESTORNO_DEBITO = 5, DEDUCAO = 3 "
              "WHERE ID_APURACAO_ICMS = " +
              std::to_string(m.apuracao));
        m.Sql("UPDATE OBRIX_FIS.EMPRESA SET PERFIL_EFD = NULL WHERE CODIGO_EMPRESA = " +
              std::to_string(m.empresa));
        TempDir dir;
        const ArquivoEFD a = m.Gera(codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        EXPECT_EQ(a.Registros("0000").at(0).Campo("IND_PERFIL"), "B");

        EXPECT_EQ(Campos(a, "E110"),
                  (Linhas{{"E110", "180,00", "0,00", "0,00", "7,00", "60,00", "0,00", "0,00", "5,00", "0,00",
                           "122,00", "3,00", "119,00", "0,00", "0,00"}}));
        EXPECT_EQ(Campos(a, "E111"), (Linhas{{"E111", "SP019999", "Estorno de créditos da apuração", "7,00"},
                                             {"E111", "SP039999", "Estorno de débitos da apuração", "5,00"},
                                             {"E111", "SP049999", "Deduções do imposto apurado", "3,00"}}));
        ASSERT_EQ(a.Registros("E116").size(), 1u);
        EXPECT_EQ(a.Registros("E116")[0].Campo("VL_OR"), "119,00");
        const auto e110 = a.Registros("E110").at(0);
        EXPECT_EQ(IcmsC190(a, "567"), 18000);
        EXPECT_EQ(IcmsC190(a, "123"), 6000);
        EXPECT_EQ(Centavos(e110.Campo("VL_TOT_DEBITOS")), IcmsC190(a, "567"));
        EXPECT_EQ(Centavos(e110.Campo("VL_TOT_CREDITOS")), IcmsC190(a, "123"));
    }
}

// Adjustment lines: one with its own code (written as it is), a credit reversal of 4,00 without a
// code (the state's generic code) of a stored reversal of 7,00 (the 3,00 the lines leave is a line
// of its own), and a balance transfer of 9,00 whose history fits no kind of the guide's table: no
// E111, listed by "003" and "004" (whose runs list), not by "002" (no report). Debit balance
// 180 + 50 + 7 - 60 = 177, all of it to pay. The company's own profile "C" is written as it is.
TEST(EfdApuracaoPrimeira, AdjustmentLinesWithTheirCodesPerCode) {
    for (const auto& [codigo, ano] : kPrimeira) {
        SCOPED_TRACE(codigo);
        MesApuracao m(ano);
        m.Historico(9601, "Outros débitos", "D", 0);
        m.Historico(9602, "Estorno de crédito de mercadoria perdida", "C", 1);
        m.Historico(9603, "Transferência de saldo credor", "T", 0);
        m.Linha(9701, 9601, "50", "SP000207");
        m.Linha(9702, 9602, "4", "");
        m.Linha(9703, 9603, "9", "");
        m.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET ESTORNO_CREDITO = 7 WHERE ID_APURACAO_ICMS = " +
              std::to_string(m.apuracao));
        m.Sql("UPDATE OBRIX_FIS.EMPRESA SET PERFIL_EFD = 'C' WHERE CODIGO_EMPRESA = " +
              std::to_string(m.empresa));
        TempDir dir;
        const ArquivoEFD a = m.Gera(codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        EXPECT_EQ(a.Registros("0000").at(0).Campo("IND_PERFIL"), "C");

        EXPECT_EQ(Campos(a, "E111"),
                  (Linhas{{"E111", "SP000207", "Outros débitos", "50,00"},
                          {"E111", "SP019999", "Estorno de crédito de mercadoria perdida", "4,00"},
                          {"E111", "SP019999", "Estorno de créditos da apuração", "3,00"}}));
        EXPECT_EQ(Campos(a, "E110"),
                  (Linhas{{"E110", "180,00", "0,00", "50,00", "7,00", "60,00", "0,00", "0,00", "0,00", "0,00",
                           "177,00", "0,00", "177,00", "0,00", "0,00"}}));
        EXPECT_EQ(a.Registros("E116").at(0).Campo("VL_OR"), "177,00");

        const Linhas sem = {{"Ajustes da Apuração sem Código de Ajuste (registro E111)", "9603",
                             "Transferência de saldo credor", "9,00"}};
        if (std::string(codigo) == "002") {
            EXPECT_EQ(m.NaLista(efd::kChaveAjustesSemCodigo), 0);
        } else {
            Linhas secao;
            for (const auto& l : m.Listagem(codigo))
                if (l[0] == sem[0][0]) secao.push_back(l);
            EXPECT_EQ(secao, sem);
        }
    }
}

// Two fiscal-printer sales of the 10th in a category that takes C400: one on the printer of series
// ECF (C460 under its Z reduction), one of series "ZZ" that no equipment has. "003" and "004"
// (whose C400 family is the same) list the second in the fourth section of their report; "002" has
// no report and lists nothing.
TEST(EfdApuracaoPrimeira, FiscalPrinterSaleWithoutEquipmentListed) {
    for (const auto& [codigo, ano] : kPrimeira) {
        SCOPED_TRACE(codigo);
        MesApuracao m(ano);
        auto& c = m.f.connection();
        m.Sql("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, SERIE_NOTA, MODELO, "
              "NUMERO_SERIE) VALUES (71, " +
              std::to_string(m.empresa) + ", '001', 'ECF', 'IF ST120', 'BE0509756100')");
        m.Sql("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
              "EFD_REGISTROC400) VALUES (881, 'Cupom fiscal', 1, 1)");
        std::vector<std::string> numeros;
        for (const auto& [serie, pdv] : {std::pair<std::string, std::string>{"ECF", "71"}, {"ZZ", "NULL"}}) {
            const auto nota = m.f.document(
                {.empresa = m.empresa,
                 .modelo = "2D",
                 .serie = serie,
                 .emissao = DateTime::fromCivil(ano, 11, 10),
                 .itens = {{.material = m.produto, .quantidade = 1, .valorUnitario = 10, .cfop = 5102}}});
            m.Sql("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 881, SEQUENCIAL_PDV = " +
                  pdv + " WHERE ID_NOTA_FISCAL = " + std::to_string(nota));
            numeros.push_back(
                c.selectValue("SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                              std::to_string(nota))
                    .asString());
        }
        m.Sql("INSERT INTO OBRIX_FIS.REDUCAO_Z (ID_REDUCAO_Z, SEQUENCIAL_PDV, CODIGO_EMPRESA, DATA, "
              "CONTADOR_REINICIO, CONTADOR_REDUCAO_Z, NUMERO_COO, VALOR_GRANDE_TOTAL, VALOR_VENDA_BRUTA) "
              "VALUES (5, 71, " +
              std::to_string(m.empresa) + ", TO_DATE('10/11/" + std::to_string(ano) +
              "', 'DD/MM/YYYY'), 1, 12, 999999, 1050, 10)");
        TempDir dir;
        const ArquivoEFD a = m.Gera(codigo, dir);
        EXPECT_EQ(a.Registros("C400").size(), 1u);
        if (std::string(codigo) == "002") {
            EXPECT_EQ(m.NaLista(efd::kChaveSeriesEcf), 0);
            continue;
        }
        Linhas secao;
        for (const auto& l : m.Listagem(codigo))
            if (l[0] ==
                "Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF")
                secao.push_back({l[1], l[2]});
        EXPECT_EQ(secao, (Linhas{{numeros[1], "ZZ"}}));
    }
}

// E220 of "008" (guide 2.0.15, E220 field 02: eight characters, required): an ST line without a
// code gets the generic code of its state by its history, where the run wrote
// `|E220||Outros débitos|50,00|`; a line with its own ICMS-ST code keeps it. "009" and "018" write
// the line's own code (the checks of "005" to "007" refuse a line without one).
TEST(EfdApuracaoSt, AdjustmentCodesOfLinesWithoutOnePerCode) {
    const Codigo casos[] = {{"008", 2014}, {"009", 2015}, {"018", 2024}};
    for (const auto& [codigo, ano] : casos) {
        SCOPED_TRACE(codigo);
        erpdb::Fixture f;
        const int empresa =
            f.company({.razaoSocial = "Beta Indústria Ltda", .inscricaoEstadual = "110.042.490.114"});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        auto& c = f.connection();
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES "
                  "(9101, 'Outros débitos', 'D', 0)");
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES "
                  "(9102, 'Estorno de crédito ST', 'C', 1)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA) "
            "VALUES (9201, " +
            std::to_string(apuracao) + ", 'SP', 120.55)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
            "ID_HISTORICO_ICMS, VALOR) VALUES (9301, 9201, 9101, 50)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
            "ID_HISTORICO_ICMS, VALOR, CODIGO_AJUSTE) VALUES (9302, 9201, 9102, 4, 'SP110001')");
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, 11);
        Gera(c, o, efd::PerfilEFD(codigo));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", codigo);
        const Linhas e220 = Campos(a, "E220");
        ASSERT_EQ(e220.size(), 2u);
        EXPECT_EQ(e220[1], (std::vector<std::string>{"E220", "SP110001", "Estorno de crédito ST", "4,00"}));
        if (std::string(codigo) == "008") {
            EXPECT_EQ(e220[0], (std::vector<std::string>{"E220", "SP109999", "Outros débitos", "50,00"}));
        }
    }
}

// "008" 1100: only the exports whose order names the destination country and whose invoiced note
// was issued within the period; "009" takes the note of an earlier month too. Both list the invoice
// without any country (its customer is in Brazil) instead of writing PAIS empty or leaving it out
// unsaid.
TEST(EfdApuracaoSt, ExportsOf008AgainstTheLaterCodes) {
    const Codigo casos[] = {{"008", 2014}, {"009", 2015}};
    for (const auto& [codigo, ano] : casos) {
        SCOPED_TRACE(codigo);
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Alfa Exportadora Ltda"});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        const auto cliente = f.participant({.nome = "Importer Inc"});
        const auto produto =
            f.item({.codigoProduto = "auto", .nome = "Café em grão", .unidade = "KG", .tipoMaterial = "P"});
        auto& c = f.connection();
        c.execute("INSERT INTO OBRIX_FIS.PAIS (ID_PAIS, NOME, CODIGO_BACEN, CODIGO_SISCOMEX) "
                  "VALUES (9001, 'ESTADOS UNIDOS', '02496', '249')");
        const std::string e = std::to_string(empresa), a4 = std::to_string(ano);
        // Invoice 1: country, note of the 5th; 2: no country, note of the 6th; 3: country, note of
        // 20 October. Each shipped on the 15th.
        const std::pair<const char*, DateTime> invoices[] = {{"9001", DateTime::fromCivil(ano, 11, 5)},
                                                             {"NULL", DateTime::fromCivil(ano, 11, 6)},
                                                             {"9001", DateTime::fromCivil(ano, 10, 20)}};
        int n = 0;
        for (const auto& [pais, emissao] : invoices) {
            const std::string id = std::to_string(++n);
            const auto nota =
                f.document({.empresa = empresa,
                            .participante = cliente,
                            .emissao = emissao,
                            .itens = {{.material = produto, .quantidade = 1000, .cfop = 7101}}});
            const std::string seq =
                c.selectValue(
                     "SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                     std::to_string(nota))
                    .asString();
            c.execute("INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (" +
                      id + ", " + e + ", 'F')");
            c.execute("INSERT INTO OBRIX_VEN.ORDEM_VENDA (SEQUENCIAL_ORDEM_VENDA, CODIGO_EMPRESA, "
                      "SEQUENCIAL_PEDIDO, ID_PAIS) VALUES (" +
                      id + ", " + e + ", " + id + ", " + pais + ")");
            c.execute(
                "INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, SEQUENCIAL_ORDEM_VENDA, DATA_BL, "
                "NUMERO_BL, TIPO_DECLARACAO_EXP, NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE, "
                "DATA_AVERBACAO_SD) VALUES (" +
                id + ", " + e + ", " + id + ", TO_DATE('15/11/" + a4 + "', 'DD/MM/YYYY'), 'BL-" + id +
                "', '0', 'DE" + id + "', TO_DATE('14/11/" + a4 + "', 'DD/MM/YYYY'), '14/123.456-78" + id +
                "', TO_DATE('28/11/" + a4 + "', 'DD/MM/YYYY'))");
            c.execute("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO, "
                      "SEQUENCIAL_NOTA_SAIDA, EXPORTACAO_INDIRETA) VALUES (" +
                      id + ", " + id + ", " + id + ", " + seq + ", 0)");
        }
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, 11);
        Gera(c, o, efd::PerfilEFD(codigo));
        const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", codigo);
        std::vector<std::string> declaracoes, paises;
        for (const auto& l : arq.Registros("1100")) {
            declaracoes.push_back(l.Campo("NRO_DE"));
            paises.push_back(l.Campo("PAIS"));
        }
        if (std::string(codigo) == "008") {
            EXPECT_EQ(declaracoes, (std::vector<std::string>{"DE1"}));
            EXPECT_EQ(paises, (std::vector<std::string>{"249"}));
        } else {
            EXPECT_EQ(declaracoes, (std::vector<std::string>{"DE1", "DE3"}));
            EXPECT_EQ(paises, (std::vector<std::string>{"249", "249"}));
        }
        EXPECT_EQ(c.selectValue("SELECT MIN(CARACTER) || '/' || TO_CHAR(MIN(NUMERO)) FROM OBRIX.CLAUSULA_IN "
                                "WHERE CHAVE = " +
                                std::to_string(efd::kChaveExportacoesIncompletas))
                      .asString(),
                  "país de destino/2");
    }
}

} // namespace
