// Block D of layout "018": transport documents with their analytic lines, and a cancelled one.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

TEST(EfdBlocoD_018, TransportDocumentsWithTheirAnalyticLines) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Transportes Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto tomador = f.participant({.nome = "Tomador Ltda"});
    const auto transportadora = f.participant({.nome = "Transportadora Ltda", .uf = "PR"});
    f.document({.empresa = a,
                .participante = tomador,
                .modelo = "57",
                .itens = {{.quantidade = 1, .valorUnitario = 850, .cfop = 5353, .aliquotaIcms = 12},
                          {.quantidade = 1, .valorUnitario = 150, .cfop = 5353, .aliquotaIcms = 12}}});
    f.document({.empresa = a,
                .saida = false,
                .participante = transportadora,
                .modelo = "57",
                .itens = {{.quantidade = 1, .valorUnitario = 300, .cfop = 2352, .aliquotaIcms = 12}}});
    f.document({.empresa = a,
                .participante = tomador,
                .modelo = "57",
                .situacaoNfe = "C",
                .itens = {{.quantidade = 1, .valorUnitario = 99, .cfop = 5353}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("D001").at(0).Campo(1), "0");
    const auto d100 = arq.Registros("D100");
    ASSERT_EQ(d100.size(), 3u);
    int cancelados = 0;
    for (const auto& l : d100) {
        EXPECT_EQ(l.Campo(4), "57");
        if (l.Campo(5) == "02") {
            ++cancelados;
            EXPECT_EQ(l.Campo(3), "");         // no participant
            EXPECT_EQ(l.Campo(9).size(), 44u); // the CT-e's key stays
            for (std::size_t i = 10; i < l.Campos.size(); ++i)
                EXPECT_EQ(l.Campo(i), "") << i;
            EXPECT_EQ(arq.Linhas.at(static_cast<std::size_t>(l.Numero)).Reg(),
                      l.Numero == d100.back().Numero ? "D990" : "D100");
        } else if (l.Campo(1) == "1") {
            EXPECT_EQ(l.Campo(3), std::to_string(tomador));
            EXPECT_EQ(l.Campo(14), "1000,00"); // VL_DOC
            EXPECT_EQ(l.Campo(19), "120,00");  // VL_ICMS
            EXPECT_EQ(l.Campo(23), "3550308"); // COD_MUN_ORIG: the company's city without a CT-e row
            // One analytic line for the two items of one CST, CFOP and rate.
            const auto& d190 = arq.Linhas.at(static_cast<std::size_t>(l.Numero));
            EXPECT_EQ(d190.Campos, (std::vector<std::string>{"D190", "000", "5353", "12,00", "1000,00",
                                                             "1000,00", "120,00", "0,00", ""}));
        } else {
            EXPECT_EQ(l.Campo(2), "1");
            EXPECT_EQ(l.Campo(3), std::to_string(transportadora));
        }
    }
    EXPECT_EQ(cancelados, 1);
    // Both participants of the valid documents, none of the cancelled one alone.
    std::vector<std::string> part = arq.Valores("0150", 1);
    std::sort(part.begin(), part.end());
    std::vector<std::string> esperado = {std::to_string(tomador), std::to_string(transportadora)};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(part, esperado);
}

TEST(EfdBlocoD_018, CommunicationDocumentsWithTheirItemsAndAnalyticLines) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Telecom Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto assinante = f.participant({.nome = "Assinante Ltda"});
    const auto operadora = f.participant({.nome = "Operadora Ltda"});
    const auto plano = f.item({.codigoProduto = "auto", .nome = "Plano de dados", .unidade = "MES"});
    const auto saida = f.document(
        {.empresa = a,
         .participante = assinante,
         .modelo = "22",
         .observacoes = "Fatura 11/2024",
         .itens = {
             {.material = plano, .quantidade = 2, .valorUnitario = 150, .cfop = 5307, .aliquotaIcms = 25},
             {.material = plano,
              .quantidade = 1,
              .valorUnitario = 50.55,
              .cfop = 5307,
              .aliquotaIcms = 25}}});
    f.document({.empresa = a,
                .saida = false,
                .participante = operadora,
                .modelo = "21",
                .itens = {{.quantidade = 1, .valorUnitario = 80, .cfop = 1303, .aliquotaIcms = 25}}});
    f.document({.empresa = a,
                .participante = assinante,
                .modelo = "22",
                .situacaoNfe = "C",
                .itens = {{.material = plano, .valorUnitario = 99, .cfop = 5307}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("D001").at(0).Campo(1), "0");
    EXPECT_EQ(arq.Registros("D100").size(), 0u);
    const auto d500 = arq.Registros("D500");
    ASSERT_EQ(d500.size(), 3u);
    std::vector<std::string> depois; // the register after each D500 line, in file order
    for (const auto& l : d500)
        depois.push_back(arq.Linhas.at(static_cast<std::size_t>(l.Numero)).Reg());
    const std::string codProduto =
        f.connection()
            .selectValue("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                         std::to_string(plano))
            .asString();
    const auto cod = [](std::int64_t nf) {
        char b[8];
        std::snprintf(b, sizeof b, "%06lld", static_cast<long long>(nf % 1000000));
        return std::string(b);
    };
    for (const auto& l : d500) {
        const std::size_t seguinte = static_cast<std::size_t>(l.Numero);
        if (l.Campo(5) == "02") {
            // A cancelled document: its identification and date only, nothing under it.
            EXPECT_EQ(l.Campo(3), "");
            for (std::size_t i = 10; i <= 22; ++i)
                EXPECT_EQ(l.Campo(i), "") << i;
            EXPECT_EQ(l.Campo(23), ""); // TP_ASSINANTE
            EXPECT_TRUE(arq.Linhas.at(seguinte).Reg() == "D500" || arq.Linhas.at(seguinte).Reg() == "D990");
        } else if (l.Campo(1) == "1") {
            EXPECT_EQ(l.Campo(3), std::to_string(assinante));
            EXPECT_EQ(l.Campo(4), "22");
            EXPECT_EQ(l.Campo(11), "350,55");   // VL_DOC
            EXPECT_EQ(l.Campo(19), cod(saida)); // COD_INF: the note's 0450 code
            EXPECT_EQ(l.Campo(23), "1");
            EXPECT_EQ(arq.Linhas.at(seguinte).Campos,
                      (std::vector<std::string>{"D510",
                                                "1",
                                                codProduto,
                                                "",
                                                "2,000",
                                                "MES",
                                                "300,00",
                                                "0,00",
                                                "000",
                                                "5307",
                                                "300,00",
                                                "25,00",
                                                "75,00",
                                                "0,00",
                                                "0,00",
                                                "0",
                                                std::to_string(assinante),
                                                arq.Linhas.at(seguinte).Campo(17),
                                                arq.Linhas.at(seguinte).Campo(18),
                                                ""}));
            EXPECT_EQ(arq.Linhas.at(seguinte + 1).Campo(1), "2");
            EXPECT_EQ(arq.Linhas.at(seguinte + 2).Campos,
                      (std::vector<std::string>{"D590", "000", "5307", "25,00", "350,55", "350,55", "87,64",
                                                "0,00", "0,00", "0,00", ""}));
        } else {
            // An incoming document: its analytic line, no item lines.
            EXPECT_EQ(l.Campo(3), std::to_string(operadora));
            EXPECT_EQ(arq.Linhas.at(seguinte).Reg(), "D590");
        }
    }
    // Block 0 lists the participants, the item and the unit the lines name.
    std::vector<std::string> part = arq.Valores("0150", 1);
    std::sort(part.begin(), part.end());
    std::vector<std::string> esperado = {std::to_string(assinante), std::to_string(operadora)};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(part, esperado);
    EXPECT_EQ(arq.Valores("0200", 1), std::vector<std::string>{codProduto});
    const auto unidades = arq.Valores("0190", 1);
    EXPECT_NE(std::find(unidades.begin(), unidades.end(), "MES"), unidades.end());
    EXPECT_EQ(arq.Valores("0450", 1), std::vector<std::string>{cod(saida)});
}

TEST(EfdBlocoD_018, FreightBillsConsignmentsAndItemsOfTheOlderTransportModels) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Transportes Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    auto& c = f.connection();
    const auto tomador = f.participant({.nome = "Tomador Ltda"});
    const auto remetente = f.participant(
        {.nome = "Remetente SA", .cpfCnpj = "11.222.333/0001-81", .inscricaoEstadual = "110.042.490.114"});
    const auto destinatario = f.participant({.nome = "Destinatário",
                                             .tipo = "F",
                                             .cpfCnpj = "123.456.789-09",
                                             .cep = "20040-020",
                                             .cidade = "Rio de Janeiro",
                                             .codigoMunicipioIbge = "3304557"});
    const auto frete = f.item({.codigoProduto = "auto", .nome = "Frete rodoviário"});
    const auto rodoviario = f.document({.empresa = a,
                                        .participante = tomador,
                                        .modelo = "08",
                                        .documento = "801",
                                        .itens = {{.quantidade = 1, .valorUnitario = 400, .cfop = 5353}}});
    const auto antigo =
        f.document({.empresa = a,
                    .participante = tomador,
                    .modelo = "07",
                    .documento = "701",
                    .itens = {{.material = frete, .quantidade = 1, .valorUnitario = 90, .cfop = 5353}}});
    const auto mercadoria =
        f.document({.empresa = a,
                    .participante = destinatario,
                    .documento = "5501",
                    .itens = {{.material = f.item({}), .quantidade = 1, .valorUnitario = 1000}}});
    auto seq = [&](std::int64_t nf) {
        return c
            .selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf))
            .asString();
    };
    const std::string sp =
        c.selectValue("SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = "
                      "'3550308'")
            .asString();
    const std::string rj =
        c.selectValue("SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = "
                      "'3304557'")
            .asString();
    c.execute("INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, "
              "SEQUENCIAL_NOTA_SAIDA, "
              "ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, PLACA, "
              "UF_PLACA, "
              "QUEMPAGA, VALOR_TOTAL, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS) VALUES "
              "(1, " +
              seq(rodoviario) + ", " + seq(mercadoria) + ", " + sp + ", " + rj + ", " +
              std::to_string(remetente) + ", " + std::to_string(destinatario) +
              ", 'XYZ9A87', 'SP', 0, 400, 5, 10, 12.5, 0), "
              "(2, " +
              seq(antigo) + ", NULL, " + sp + ", " + sp +
              ", NULL, NULL, 'XYZ9A87', 'SP', 1, 90, 0, 0, 0, 0)");
    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    auto sob = [&](const std::string& numero) {
        std::vector<std::string> v;
        bool dentro = false;
        for (const auto& l : arq.Linhas) {
            if (l.Reg() == "D100")
                dentro = l.Campo(8) == numero;
            else if (dentro && l.Reg()[0] == 'D' && l.Reg() != "D990" && l.Reg() != "D190") {
                std::string t;
                for (const auto& x : l.Campos)
                    t += (t.empty() ? "" : "|") + x;
                v.push_back(t);
            }
        }
        return v;
    };
    EXPECT_EQ(sob("801"), (std::vector<std::string>{
                              "D130|||0|3550308|3304557|XYZ9A87|400,00|5,00|10,00|12,50|0,00|400,00|SP",
                              "D160||11222333000181|110042490114|3550308|12345678909||3304557",
                              "D162|55|1|5501|05112024|1000,00|1000,00|0|0,00|0,00",
                          }));
    const std::string produto =
        c.selectValue("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                      std::to_string(frete))
            .asString();
    EXPECT_EQ(sob("701"), (std::vector<std::string>{"D110|1|" + produto + "|90,00|0",
                                                    "D120|3550308|3550308|XYZ9A87|SP"}));
    const auto itens = arq.Valores("0200", 1);
    EXPECT_NE(std::find(itens.begin(), itens.end(), produto), itens.end());
}

} // namespace
