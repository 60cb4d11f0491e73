// Block C of layout "018", fiscal-printer group: a terminal with two Z reductions on one day and
// one without sales, its sales each under the reduction it belongs to, a cancelled sale, the
// totalisers and analytic lines, and a terminal without EFD model.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;
using platform::DateTime;

TEST(EfdBlocoC_018, FiscalPrinterGroupWithEachSaleUnderItsReduction) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Varejo Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    auto& c = f.connection();
    const std::string emp = std::to_string(a);
    c.execute(
        "INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO) VALUES "
        "(902, '2D', 'Cupom Fiscal ECF')");
    c.execute("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, SERIE_NOTA, MODELO, "
              "NUMERO_SERIE, "
              "ID_MODELO_DOCUMENTO_EFD) VALUES (1, " +
              emp +
              ", '001', 'E1', 'MP-4200 TH FI', 'BE0512345678901234567', "
              "902), (2, " +
              emp + ", '002', 'E2', 'TM-T81', 'EP0000000000000000002', NULL)");
    c.execute("INSERT INTO OBRIX_FIS.REDUCAO_Z (ID_REDUCAO_Z, SEQUENCIAL_PDV, CODIGO_EMPRESA, DATA, "
              "CONTADOR_REINICIO, "
              "CONTADOR_REDUCAO_Z, NUMERO_COO, VALOR_GRANDE_TOTAL, VALOR_VENDA_BRUTA) VALUES "
              "(11, 1, " +
              emp +
              ", TO_DATE('05/11/2024', 'DD/MM/YYYY'), 2, 310, 100, 125000.45, 300), "
              "(12, 1, " +
              emp +
              ", TO_DATE('05/11/2024', 'DD/MM/YYYY'), 2, 311, 200, 125100.00, 100), "
              "(13, 2, " +
              emp + ", TO_DATE('06/11/2024', 'DD/MM/YYYY'), 1, 12, 40, 900, 0)");
    c.execute("INSERT INTO OBRIX_FIS.TIPO_TOTALIZADOR_ECF (CODIGO_TOTALIZADOR, DESCRICAO, "
              "POSSUI_CARGA_TRIBUTARIA) VALUES "
              "('01T1800', 'Tributado 18%', 1), ('F1', 'Substituição tributária', 0)");
    c.execute(
        "INSERT INTO OBRIX_FIS.REDUCAO_Z_ITEM (ID_REDUCAO_Z_ITEM, ID_REDUCAO_Z, CODIGO_TOTALIZADOR, "
        "VALOR_ACUMULADO) "
        "VALUES (1, 11, '01T1800', 200), (2, 11, 'F1', 60), (3, 11, 'F1', 40), (4, 12, '01T1800', 100)");
    const auto mat = f.item({.codigoProduto = "auto", .nome = "Refrigerante", .unidade = "LT"});
    const DateTime dia = DateTime::fromCivil(2024, 11, 5, 10, 0);
    auto cupom = [&](const char* numero, double valor, const std::string& situacao = "A") {
        return f.document(
            {.empresa = a,
             .modelo = "2D",
             .serie = "E1",
             .documento = numero,
             .emissao = dia,
             .situacaoNfe = situacao,
             .itens = {{.material = mat, .quantidade = 2, .valorUnitario = valor / 2, .cfop = 5102}}});
    };
    cupom("50", 200);
    cupom("60", 30, "C");
    cupom("150", 100);
    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("C001").at(0).Campo(1), "0");

    std::vector<std::string> grupo;
    for (const auto& l : arq.Linhas) {
        if (l.Reg() < "C400" || l.Reg() > "C490") continue;
        std::string t;
        for (const auto& campo : l.Campos)
            t += (t.empty() ? "" : "|") + campo;
        grupo.push_back(t);
    }
    const std::string produto =
        c.selectValue("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                      std::to_string(mat))
            .asString();
    EXPECT_EQ(grupo,
              (std::vector<std::string>{
                  "C400|2D|MP-4200 TH FI|BE0512345678901234567|001",
                  "C405|05112024|2|310|100|125000,45|300,00",
                  "C410|" + grupo.at(2).substr(5),
                  "C420|01T1800|200,00|1|1 - Tributado 18%",
                  "C420|F1|100,00||",
                  "C460|2D|00|50|05112024|200,00|" + grupo.at(5).substr(grupo.at(5).find("200,00|") + 7),
                  "C470|" + produto + "|2,000|0,000|LT|200,00|000|5102|18,00|" +
                      grupo.at(6).substr(grupo.at(6).find("18,00|") + 6),
                  "C460|2D|02|60||||||",
                  "C490|000|5102|18,00|200,00|200,00|36,00|",
                  "C405|05112024|2|311|200|125100,00|100,00",
                  "C410|" + grupo.at(10).substr(5),
                  "C420|01T1800|100,00|1|1 - Tributado 18%",
                  "C460|2D|00|150|05112024|100,00|" + grupo.at(12).substr(grupo.at(12).find("100,00|") + 7),
                  "C470|" + produto + "|2,000|0,000|LT|100,00|000|5102|18,00|" +
                      grupo.at(13).substr(grupo.at(13).find("18,00|") + 6),
                  "C490|000|5102|18,00|100,00|100,00|18,00|",
                  "C400|2D|TM-T81|EP0000000000000000002|002",
                  "C405|06112024|1|12|40|900,00|0,00",
                  "C410||",
              }));
    // The reductions' PIS: each valid sale counted once, under its own reduction.
    EXPECT_EQ(grupo.at(2), "C410|3,30|15,20");
    EXPECT_EQ(grupo.at(10), "C410|1,65|7,60");
    // Block 0 lists the sales' item and unit.
    EXPECT_EQ(arq.Valores("0200", 1), std::vector<std::string>{produto});
    const auto unidades = arq.Valores("0190", 1);
    EXPECT_NE(std::find(unidades.begin(), unidades.end(), "LT"), unidades.end());
}

} // namespace
