// Layout "017" against layout "018" on one period whose documents, receipts and contingency notes
// meet every rule of blocks 0, D and 1 in which the two layouts differ: the files differ in those
// records (and in the counts that follow them) and nowhere else in blocks 0, D, E, G, H, K and 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bloco1_fixture.h"
#include "support/comparacao_efd.h"

namespace {

using namespace efdtest;
using Texto = std::vector<std::string>;

TEST(EfdLeiaute017Blocos0D1, DiffersFromLayout018OnlyWhereItsRulesDo) {
    Bloco1 e;
    ValorAdicionado v(e);
    v.Mes();
    Banco b(e);
    b.Mes();
    e.Sql("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_D197 = 1");
    const auto fornecedor = e.f.participant({.nome = "Fornecedor Ltda"});

    // An incoming note without observations that names a related document.
    const auto suprimento =
        e.f.document({.empresa = e.empresa, .saida = false, .participante = fornecedor, .documento = "7001"});
    const auto relacionada =
        e.f.document({.empresa = e.empresa, .saida = false, .participante = fornecedor, .documento = "7002"});
    e.Sql(
        "INSERT INTO OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA_RELAC) SELECT 1, A.SEQUENCIAL_NOTA_ENTRADA, B.SEQUENCIAL_NOTA_ENTRADA FROM "
        "OBRIX_MAT.NOTA_ENTRADA A, OBRIX_MAT.NOTA_ENTRADA B WHERE A.ID_NOTA_FISCAL = " +
        std::to_string(suprimento) + " AND B.ID_NOTA_FISCAL = " + std::to_string(relacionada));

    // An incoming CT-e with a rate differential whose first observation carries a CAT 66 adjustment.
    const auto cte = e.f.document({.empresa = e.empresa,
                                   .saida = false,
                                   .participante = fornecedor,
                                   .modelo = "57",
                                   .observacoesLivro = {"Credito CAT 66", "Frete de uso e consumo"},
                                   .itens = {{.quantidade = 1,
                                              .valorUnitario = 300,
                                              .cfop = 2353,
                                              .aliquotaIcms = 12,
                                              .diferencialAliquota = 6,
                                              .codigoAjusteDifal = "SP90090104"}}});
    e.Sql(
        "INSERT INTO OBRIX_NFE.NOTA_FISCAL_AJUSTE (ID_NOTA_FISCAL_AJUSTE, ID_NOTA_FISCAL, ID_APURACAO_ICMS, "
        "ID_OBSERVACAO_LIVRO, TIPO_AJUSTE, COD_AJUSTE, DECRICAO, BASE_CALCULO_ICMS, ALIQUOTA_ICMS, "
        "VALOR_ICMS, "
        "OUTROS_VALORES) SELECT 1, ID_NOTA_FISCAL, " +
        std::to_string(e.apuracao) +
        ", MIN(ID_OBSERVACAO_LIVRO), 'PC', 'SP10090721', 'Ressarcimento CAT 66', 500, 18, 90, 0 FROM "
        "OBRIX_FIS.OBSERVACAO_LIVRO WHERE ID_NOTA_FISCAL = " +
        std::to_string(cte) + " GROUP BY ID_NOTA_FISCAL");
    const std::int64_t obs =
        e.f.connection()
            .selectValue(
                "SELECT MIN(ID_OBSERVACAO_LIVRO) FROM OBRIX_FIS.OBSERVACAO_LIVRO WHERE ID_NOTA_FISCAL = " +
                std::to_string(cte))
            .asInt64();

    // A contingency run of the company, and a cancelled contingency note received by a company of the
    // same CNPJ under another state registration, whose number lies inside that run.
    const std::string cnpj = e.Texto("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + e.emp);
    const int filial =
        e.f.company({.razaoSocial = "Alfa Ltda Deposito", .cnpj = cnpj, .inscricaoEstadual = "110042490114"});
    for (const char* n : {"10", "11", "12", "13"})
        e.f.document({.empresa = e.empresa, .participante = v.cliente, .documento = n, .formaEmissao = 2});
    e.f.document({.empresa = filial,
                  .saida = false,
                  .participante = fornecedor,
                  .documento = "12",
                  .situacaoNfe = "C",
                  .formaEmissao = 2});

    // The accountant (CPF 123.456.789-09) and an entity whose CNPJ reads as the same number.
    const auto contador = e.f.participant({.nome = "Contador", .tipo = "F", .cpfCnpj = "123.456.789-09"});
    const auto homonimo = e.f.participant({.nome = "Alfa Matriz", .cpfCnpj = "00.012.345/6789-09"});
    e.Sql("UPDATE OBRIX_VEN.ENTIDADE SET E_MAIL = 'contador@escritorio.com.br' WHERE ID_ENTIDADE = " +
          std::to_string(contador));
    e.Sql("UPDATE OBRIX_VEN.ENTIDADE SET E_MAIL = 'fiscal@alfa.com.br' WHERE ID_ENTIDADE = " +
          std::to_string(homonimo));

    const ArquivoEFD a017 = e.Gera(efd::Perfil017()), a018 = e.Gera(efd::Perfil018());
    auto r017 = LinhasPorRegistro(a017), r018 = LinhasPorRegistro(a018);

    // 0000: the version code, whatever the period.
    EXPECT_EQ(a017.Linhas.front().Campo(1), "017");
    EXPECT_EQ(a018.Linhas.front().Campo(1), "018");
    auto sem017 = a017.Linhas.front().Campos, sem018 = a018.Linhas.front().Campos;
    sem017[1] = sem018[1] = "";
    EXPECT_EQ(sem017, sem018);
    // 0100: the accountant's e-mail is the accountant's, never a company's of the same number.
    EXPECT_EQ(a017.Registros("0100").at(0).Campo(12), "contador@escritorio.com.br");
    // 0450: the note that names related documents, in "017" only.
    EXPECT_EQ(LinhasSoEm(r017["0450"], r018["0450"]),
              Texto{"0450|" + Codigo6(suprimento) + "|NOTA SUPRIMENTOS REFERENCIADA"});
    EXPECT_EQ(LinhasSoEm(r018["0450"], r017["0450"]), Texto{});
    // 1400: the CT-e of a category without DIPAM parameter, in "017" only, with its product listed.
    const std::string frete = v.Codigo(v.frete);
    EXPECT_EQ(LinhasSoEm(r017["1400"], r018["1400"]), Texto{"1400|" + frete + "|3509502|45,00"});
    EXPECT_EQ(LinhasSoEm(r018["1400"], r017["1400"]), Texto{});
    EXPECT_EQ(a017.Registros("1010").at(0).Campo(5), "S");
    // (0200 lists what block C's lines name as well: its own "017" differences may add items.)
    const Texto itens017 = LinhasSoEm(r017["0200"], r018["0200"]);
    EXPECT_EQ(std::count_if(itens017.begin(), itens017.end(),
                            [&](const std::string& l) { return l.rfind("0200|" + frete + "|", 0) == 0; }),
              1);
    EXPECT_EQ(LinhasSoEm(r018["0200"], r017["0200"]), Texto{});
    // 1601: receivables only, by their receipts; the agency of the other origins leaves block 0 too.
    EXPECT_EQ(r017["1601"], Texto{"1601|00000000000191||350,50|0,00|0,00"});
    EXPECT_EQ(r018["1601"],
              (Texto{"1601|00000000000191||850,50|0,00|0,00", "1601|60746948000112||75,25|0,00|0,00"}));
    EXPECT_EQ(LinhasSoEm(r017["0150"], r018["0150"]), Texto{});
    const Texto so018 = LinhasSoEm(r018["0150"], r017["0150"]);
    ASSERT_EQ(so018.size(), 1u);
    EXPECT_EQ(so018[0].rfind("0150|60746948000112|", 0), 0u);
    // 1710: the other registration's cancelled note is another establishment's, in neither file.
    EXPECT_EQ(r018["1710"], Texto{});
    EXPECT_EQ(r017["1710"], Texto{});
    EXPECT_EQ(r017["1700"], r018["1700"]);
    // D195/D197: the document's differential once, after its first observation; no CAT 66 line.
    const std::string o1 = Codigo6(obs), o2 = Codigo6(obs + 1);
    EXPECT_EQ(SequenciaEFD(a017, {"D195", "D197"}),
              (Texto{"D195|" + o1 + "|Credito CAT 66", "D197|SP90090104|||300,00|6,00|18,00|0,00",
                     "D195|" + o2 + "|Frete de uso e consumo"}));
    EXPECT_EQ(SequenciaEFD(a018, {"D195", "D197"}),
              (Texto{"D195|" + o1 + "|Credito CAT 66",
                     "D197|SP10090721|Ressarcimento CAT 66||500,00|18,00|90,00|0,00",
                     "D195|" + o2 + "|Frete de uso e consumo", "D197|SP90090104|||300,00|6,00|18,00|0,00"}));

    // Everything else of blocks 0, D, E, G, H, K and 1 is the same (block C's own differences are
    // checked with block C; the closing and block 9 lines only count the lines above).
    const std::set<std::string> diferentes = {"0000", "0150", "0200", "0450", "1400", "1601",
                                              "D197", "0990", "D990", "1990", "9900", "9999"};
    std::set<std::string> regs;
    for (const auto& [reg, linhas] : r018)
        regs.insert(reg);
    for (const auto& [reg, linhas] : r017)
        regs.insert(reg);
    for (const auto& reg : regs) {
        if (diferentes.count(reg) || reg[0] == 'C' || reg[0] == '9') continue;
        EXPECT_EQ(r017[reg], r018[reg]) << reg;
    }
}

} // namespace
