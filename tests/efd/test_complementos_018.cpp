// The complements of a C100 document as the file holds them: the import declaration (C120), the
// withheld taxes (C130), the invoice with its instalments (C140, C141), the carriage (C160) and
// the ISSQN of a service item (C172) of paper invoices, and none of them where they do not apply.
#include <gtest/gtest.h>

#include <cmath>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

std::vector<std::string> Sob(const ArquivoEFD& a, const std::string& documento, int indOper) {
    std::vector<std::string> v;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C100") {
            dentro = l.Campo(7) == documento && l.Campo(1) == std::to_string(indOper);
            continue;
        }
        if (!dentro || l.Reg() == "C990") continue;
        const std::string& r = l.Reg();
        if (r != "C120" && r != "C130" && r != "C140" && r != "C141" && r != "C160" && r != "C172") continue;
        std::string t;
        for (const auto& c : l.Campos)
            t += (t.empty() ? "" : "|") + c;
        v.push_back(t);
    }
    return v;
}

TEST(EfdComplementos018, ImportInvoiceCarriageAndWithheldTaxesOfPaperInvoices) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    auto& c = f.connection();
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    const auto transportadora = f.participant({.nome = "Transportes Rápidos Ltda"});
    const auto exterior = f.participant({.nome = "Foreign Supplier Inc"});
    const auto mat = f.item({.nome = "Motor"});
    const auto venda =
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .documento = "501",
                    .itens = {{.material = mat, .quantidade = 1, .valorUnitario = 300.55, .cfop = 5102},
                              {.material = mat, .quantidade = 1, .valorUnitario = 50, .cfop = 5933}}});
    const std::string nf = std::to_string(venda);
    c.execute("UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_TRANSPORTADORA = " + std::to_string(transportadora) +
              ", PLACA = 'ABC1D23', UF_PLACA = 'SP', QUANTIDADE_VOLUMES = 3, PESO_BRUTO = 120.456, "
              "PESO_LIQUIDO = 110 "
              "WHERE ID_NOTA_FISCAL = " +
              nf);
    c.execute("INSERT INTO OBRIX_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, CODIGO, DESCRICAO) VALUES (1, 'DUP', "
              "'Duplicata')");
    c.execute(
        "INSERT INTO OBRIX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, ID_ESPECIE_TITULO, "
        "NUMERO_TITULO, DATA_VENCIMENTO, VALOR) VALUES "
        "(1, " +
        std::to_string(a) +
        ", 1, '501-2', TO_DATE('05/01/2025', 'DD/MM/YYYY'), 100), "
        "(2, " +
        std::to_string(a) +
        ", 1, '501-1', TO_DATE('05/12/2024', 'DD/MM/YYYY'), 150.55), "
        "(3, " +
        std::to_string(a) + ", 1, '501-3', TO_DATE('05/02/2025', 'DD/MM/YYYY'), 100)");
    c.execute("INSERT INTO OBRIX_FIN.RELACIONAMENTO_TITULO_RECEBER (ID_RELACIONAMENTO_TITULO, "
              "SEQUENCIAL_TITULO_RECEBER, "
              "SEQUENCIAL_NOTA_SAIDA) SELECT T.SEQUENCIAL_TITULO_RECEBER, T.SEQUENCIAL_TITULO_RECEBER, "
              "S.SEQUENCIAL_NOTA_SAIDA "
              "FROM OBRIX_FIN.TITULO_RECEBER T, OBRIX_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL = " +
              nf);
    c.execute("INSERT INTO OBRIX_FIS.TRIBUTACAO_SAIDA (ID_TRIBUTACAO_SAIDA, ID_NOTA_FISCAL, TIPO_IMPOSTO, "
              "BASE_CALCULO, "
              "ALIQUOTA, VALOR) VALUES (1, " +
              nf + ", 11, 50, 5, 2.5), (2, " + nf + ", 5, 50, 1.5, 0.75)");
    c.execute("INSERT INTO OBRIX_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_SERVICO, ID_NOTA_FISCAL, "
              "ID_ITEM_NOTA, DESCRICAO, "
              "VALOR) SELECT 1, ID_NOTA_FISCAL, ID_ITEM_NOTA, 'Instalação', 50 FROM OBRIX_NFE.ITEM_NOTA "
              "WHERE ID_NOTA_FISCAL = " +
              nf + " AND CFOP = 5933");
    const auto importacao =
        f.document({.empresa = a,
                    .saida = false,
                    .participante = exterior,
                    .modelo = "01",
                    .documento = "9001",
                    .itens = {{.material = mat, .quantidade = 2, .valorUnitario = 500, .cfop = 3102},
                              {.material = mat, .quantidade = 1, .valorUnitario = 200, .cfop = 3102}}});
    c.execute("UPDATE OBRIX_MAT.NOTA_ENTRADA SET IMPORTACAO = 1, TIPO_DI = 0, NUMERO_DI = '24/1234567-8', "
              "NUMERO_ACDRAW = 20240001 WHERE ID_NOTA_FISCAL = " +
              std::to_string(importacao));
    // An NF-e of the company's own issue gets none of these lines.
    f.document({.empresa = a,
                .participante = cliente,
                .documento = "601",
                .itens = {{.material = mat, .cfop = 5102}}});
    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});

    EXPECT_EQ(Sob(arq, "501", 1),
              (std::vector<std::string>{
                  "C130|350,55|50,00|2,50|50,00|0,75|0,00|0,00",
                  "C140|0|00||501-1|3|350,55",
                  "C141|1|05122024|150,55",
                  "C141|2|05012025|100,00",
                  "C141|3|05022025|100,00",
                  "C160|" + std::to_string(transportadora) + "|ABC1D23|3|120,45|110,00|SP",
                  "C172|0|0|0",
              }));
    const auto pis = [&](const char* coluna) {
        const double v = c.selectValue(std::string("SELECT SUM(") + coluna +
                                       ") FROM OBRIX_NFE.ITEM_NOTA WHERE "
                                       "ID_NOTA_FISCAL = " +
                                       std::to_string(importacao))
                             .asFloat();
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", std::trunc(v * 100 + 1e-6) / 100);
        std::string s = b;
        s[s.find('.')] = ',';
        return s;
    };
    // The drawback act once, not once per item.
    EXPECT_EQ(Sob(arq, "9001", 0), (std::vector<std::string>{"C120|0|24/1234567-8|" + pis("VALOR_PIS") + "|" +
                                                             pis("VALOR_COFINS") + "|20240001"}));
    EXPECT_EQ(Sob(arq, "601", 1), std::vector<std::string>{});
    // The carrier is a participant of 0150.
    const auto part = arq.Valores("0150", 1);
    EXPECT_NE(std::find(part.begin(), part.end(), std::to_string(transportadora)), part.end());
}

} // namespace
