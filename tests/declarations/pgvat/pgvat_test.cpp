// The PGVAT file of a fixture period, field by field; the closing counts; the refusal for a
// company without a registered postal code; a run that commits nothing of the user's and
// clears the inconsistency keys it reads; the window's end.
#include <gtest/gtest.h>

#include "declarations/common/chaves.h"
#include "declarations/pgvat/u_exportacaopgvat.h"
#include "framework/f_preview.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "tests/declarations/dime/declaracao_fixture.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/sqlcatalog_check.h"

using platform::DateTime;
using namespace platform::ui;

namespace {

std::vector<std::string> campos(const std::string& l) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (;;) {
        auto j = l.find('|', i);
        out.push_back(l.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}

class Pgvat : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        emp = f.company(decltest::EmpresaMatoGrossoDoSul("Produtor Rural Ltda"));
        apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
    }
    void documentos() {
        cli = f.participant({.nome = "Frigorífico Sul",
                             .tipo = "J",
                             .inscricaoEstadual = "283334445",
                             .uf = "MS",
                             .cep = "79002-000",
                             .cidade = "Campo Grande",
                             .codigoMunicipioIbge = "5002704"});
        ext = f.participant({.nome = "Importer Inc",
                             .tipo = "E",
                             .uf = "EX",
                             .cep = "",
                             .cidade = "",
                             .codigoMunicipioIbge = ""});
        mat = f.item({.nome = "Boi Gordo", .unidade = "CB", .ncm = "01022990"});
        f.document(
            {.empresa = emp,
             .saida = true,
             .participante = cli,
             .emissao = DateTime::fromCivil(2024, 11, 5),
             .itens = {
                 {.material = mat, .quantidade = 10.5678, .valorUnitario = 300, .frete = 25, .cfop = 5101}}});
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = cli,
                    .emissao = DateTime::fromCivil(2024, 11, 6),
                    .itens = {{.material = mat, .quantidade = 2, .valorUnitario = 150, .cfop = 1101}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = ext,
                    .emissao = DateTime::fromCivil(2024, 11, 7),
                    .situacaoNfe = "C",
                    .itens = {{.material = mat, .quantidade = 1, .valorUnitario = 1, .cfop = 7101}}});
        sql("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
            "DESCRICAO_FUNDAMENTACAO_LEGAL)"
            " VALUES (5, 'Crédito presumido', 'C', 0, 'Art. 1º do Decreto 9.716')");
        sql(fmt::format("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                        "ID_HISTORICO_ICMS, "
                        "VALOR) VALUES (1, {}, 5, 123.45)",
                        apur));
    }
    pgvat::Periodo periodo(int finalidade = 1) const {
        return {emp, static_cast<int>(apur), DateTime::fromCivil(2024, 11, 1),
                DateTime::fromCivil(2024, 11, 30), finalidade};
    }
    std::vector<std::string> gera(int finalidade = 1) {
        platform::TextFileWriter w(arquivo("PGVAT-11.txt"));
        pgvat::GeraArquivo(periodo(finalidade), w);
        w.commit();
        return decltest::linhas(arquivo("PGVAT-11.txt"));
    }
    int emp = 0;
    std::int64_t apur = 0, cli = 0, ext = 0, mat = 0;
};

TEST_F(Pgvat, EveryStatementTranslatesOnTheSchema) {
    obxtest::expectCatalogTranslates(pgvatSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(pgvatSql());
}

TEST_F(Pgvat, APeriodGivesEachRecordFieldByFieldAndTheClosingCounts) {
    documentos();
    const auto l = gera(2);
    std::string todas;
    for (const auto& s : l)
        todas += s + "\n";
    SCOPED_TRACE(todas);
    EXPECT_EQ(l[0], "0000|PRODCRED|01|02|112024|Produtor Rural Ltda|03016411000160|281234567");
    EXPECT_EQ(l[1], "0001|0");
    const auto p0150 = decltest::comPrefixo(l, "0150|");
    ASSERT_EQ(p0150.size(), 1u); // the cancelled export's participant is left out
    EXPECT_EQ(campos(p0150[0]).size(), 14u);
    EXPECT_EQ(campos(p0150[0])[2], "Frigorífico Sul");
    EXPECT_EQ(campos(p0150[0])[10], ""); // compl: empty, not a blank
    EXPECT_EQ(decltest::comPrefixo(l, "0300|"),
              std::vector<std::string>{fmt::format("0300|99{}|01022990|Boi Gordo|CB", mat)});
    EXPECT_EQ(decltest::comPrefixo(l, "0990|"), std::vector<std::string>{"0990|5"});
    EXPECT_EQ(decltest::comPrefixo(l, "5001|"), std::vector<std::string>{"5001|0"});
    const auto e = decltest::comPrefixo(l, "5200|");
    ASSERT_EQ(e.size(), 1u);
    const auto c = campos(e[0]);
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[1], "0");
    EXPECT_EQ(c[2], "06112024");
    EXPECT_EQ(c[4], "  1");
    EXPECT_EQ(c[8], "300,00");
    EXPECT_EQ(c[11], "");
    EXPECT_EQ(decltest::comPrefixo(l, "5220|"),
              std::vector<std::string>{fmt::format("5220|1101|99{}|2,00|300,00|300,00|18,00", mat)});
    const auto s = decltest::comPrefixo(l, "5440|");
    ASSERT_EQ(s.size(), 1u);
    // Quantity truncated to three decimals then shown with two; the value with its freight.
    EXPECT_EQ(campos(s[0])[3], "10,57");
    EXPECT_EQ(campos(s[0])[4], "3195,34");
    // An item sold without a product is known by its material, the code of its 0300 line.
    EXPECT_EQ(campos(s[0])[2], fmt::format("99{}", mat));
    EXPECT_EQ(decltest::comPrefixo(l, "5800|"),
              std::vector<std::string>{"5800|123,45|Art. 1º do Decreto 9.716"});
    EXPECT_EQ(decltest::comPrefixo(l, "5990|"), std::vector<std::string>{"5990|7"});
    // Block 9: one 9900 line per record type, then 9900, 9990 and 9999.
    const auto b9 = decltest::comPrefixo(l, "9900|");
    std::vector<std::string> tipos;
    for (const auto& x : b9)
        tipos.push_back(campos(x)[1]);
    EXPECT_EQ(tipos,
              (std::vector<std::string>{"0000", "0001", "0150", "0300", "0990", "5001", "5200", "5220",
                                        "5400", "5440", "5800", "5990", "9001", "9900", "9990", "9999"}));
    EXPECT_EQ(b9[13], "9900|9900|16");
    EXPECT_EQ(l[l.size() - 2], "9990|18");
    EXPECT_EQ(l.back(), fmt::format("9999|{}", l.size()));
}

// A "|" typed in a material's or a partner's name is a blank in the file: every record keeps
// its number of fields, the lines composed by the run (0300) as those read from a query (0150).
TEST_F(Pgvat, ASeparatorInsideANameNeverSplitsARecord) {
    documentos();
    sql(fmt::format("UPDATE OBRIX_MAT.MATERIAL SET NOME = 'Boi | Gordo' WHERE CODIGO_MATERIAL = {}", mat));
    sql(fmt::format("UPDATE OBRIX_VEN.ENTIDADE SET NOME = 'Frigorífico|Sul' WHERE ID_ENTIDADE = {}", cli));
    const auto l = gera();
    const struct {
        const char* reg;
        std::size_t campos;
        std::size_t campo;
        const char* texto;
    } casos[] = {{"0300|", 5, 3, "Boi   Gordo"}, {"0150|", 14, 2, "Frigorífico Sul"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reg);
        const auto linhas = decltest::comPrefixo(l, c.reg);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(campos(linhas[0]).size(), c.campos) << linhas[0];
        EXPECT_EQ(campos(linhas[0])[c.campo], c.texto);
    }
}

TEST_F(Pgvat, AnEmptyPeriodMarksItsBlockWithoutMovement) {
    const auto l = gera();
    EXPECT_EQ(decltest::comPrefixo(l, "0990|"), std::vector<std::string>{"0990|3"});
    EXPECT_EQ(decltest::comPrefixo(l, "5001|"), std::vector<std::string>{"5001|1"});
    EXPECT_EQ(decltest::comPrefixo(l, "5990|"), std::vector<std::string>{"5990|2"});
}

TEST_F(Pgvat, ACompanyWithoutARegisteredPostalCodeIsRefusedAndTheEarlierFileKept) {
    gera();
    const std::string antes = decltest::conteudo(arquivo("PGVAT-11.txt"));
    sql("DELETE FROM OBRIX_FIN.CEP");
    try {
        gera();
        ADD_FAILURE() << "a file without record 0000";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("registro 0000"), std::string::npos);
    }
    EXPECT_EQ(decltest::conteudo(arquivo("PGVAT-11.txt")), antes);
    EXPECT_EQ(arquivosDaPasta(), std::vector<std::string>{"PGVAT-11.txt"});
}

TEST_F(Pgvat, FixedAssetsInstalledInThePeriodAndShippedExportsAddTheirSuppliersAndItems) {
    const auto tratores = f.participant({.nome = "Tratores do Norte Ltda", .tipo = "J", .uf = "PA"});
    const auto colheita = f.participant({.nome = "Colheita Equipamentos Ltda", .tipo = "J", .uf = "PR"});
    const auto chile = f.participant({.nome = "Carnes Andinas SA",
                                      .tipo = "E",
                                      .uf = "EX",
                                      .cep = "",
                                      .cidade = "",
                                      .codigoMunicipioIbge = ""});
    const auto trator = f.item({.nome = "Trator agrícola", .unidade = "UN", .ncm = "87019410"});
    const auto colheitadeira = f.item({.nome = "Colheitadeira", .unidade = "UN", .ncm = "84335100"});
    const auto carne = f.item(
        {.codigoProduto = "M777", .nome = "Carne bovina desossada", .unidade = "KG", .ncm = "02013000"});
    // Both assets bought in October; the harvester is written off in November.
    const auto notaTrator =
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = tratores,
                    .emissao = DateTime::fromCivil(2024, 10, 10),
                    .itens = {{.material = trator, .valorUnitario = 250000, .cfop = 1551}}});
    const auto notaColheita =
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = colheita,
                    .emissao = DateTime::fromCivil(2024, 10, 11),
                    .itens = {{.material = colheitadeira, .valorUnitario = 400000, .cfop = 1551}}});
    const std::pair<std::int64_t, const char*> bens[] = {{notaTrator, "NULL"},
                                                         {notaColheita, "DATE '2024-11-15'"}};
    int id = 0;
    for (const auto& [nota, baixa] : bens) {
        ++id;
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, "
            "SEQUENCIAL_ITEM_ENTRADA, "
            "DATA_BAIXA) SELECT {0}, {1}, 'B{0}', 'Bem {0}', IE.SEQUENCIAL_ITEM_ENTRADA, {2} FROM "
            "OBRIX_MAT.ITEM_ENTRADA IE JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = IE.ID_ITEM_NOTA "
            "WHERE I.ID_NOTA_FISCAL = {3}",
            id, emp, baixa, nota));
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
            "NUMERO_PARCELA, VALOR) VALUES ({0}, {0}, DATE '2024-11-01', 2, 937.50)",
            id));
    }
    // An export of November shipped on the 12th.
    const auto exportacao = f.document({.empresa = emp,
                                        .saida = true,
                                        .participante = chile,
                                        .emissao = DateTime::fromCivil(2024, 11, 8),
                                        .itens = {{.material = carne,
                                                   .quantidade = 1000,
                                                   .valorUnitario = 30,
                                                   .cfop = 7101,
                                                   .cstIcms = "041",
                                                   .aliquotaIcms = 0}}});
    sql(fmt::format(
        "INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, ID_ENTIDADE, SITUACAO) VALUES "
        "(1, {}, {}, 'F')",
        emp, chile));
    sql(fmt::format("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 1 WHERE ID_NOTA_FISCAL = {}",
                    exportacao));
    sql("INSERT INTO OBRIX_FIS.PAIS (ID_PAIS, NOME, CODIGO_BACEN) VALUES (1, 'Chile', '1589')");
    sql(fmt::format(
        "INSERT INTO OBRIX_VEN.ORDEM_VENDA (SEQUENCIAL_ORDEM_VENDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, "
        "ID_PAIS, SITUACAO) VALUES (1, {}, 1, 1, 'F')",
        emp));
    sql(fmt::format(
        "INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, SEQUENCIAL_ORDEM_VENDA, NUMERO_INVOICE, "
        "DATA_BL) VALUES (1, {}, 1, 'INV-2024/118', DATE '2024-11-12')",
        emp));
    sql("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO, NUMERO_CONTAINER) "
        "VALUES "
        "(1, 1, 1, 'MSCU7781203')");

    const auto codigos = [](const std::vector<std::string>& ls, std::size_t campo) {
        std::vector<std::string> out;
        for (const auto& l : ls)
            out.push_back(campos(l)[campo]);
        return out;
    };
    auto l = gera();
    EXPECT_EQ(codigos(decltest::comPrefixo(l, "0150|"), 2),
              (std::vector<std::string>{"Tratores do Norte Ltda", "Carnes Andinas SA"}));
    // The tractor by its material; the export's product as the export carries it and, as an
    // outgoing item, with "99" for its "M".
    EXPECT_EQ(codigos(decltest::comPrefixo(l, "0300|"), 1),
              (std::vector<std::string>{fmt::format("99{}", trator), "99777", "M777"}));
    // Shipped in December: not an export of the period.
    sql("UPDATE OBRIX_VEN.INVOICE SET DATA_BL = DATE '2024-12-02'");
    l = gera();
    EXPECT_EQ(codigos(decltest::comPrefixo(l, "0300|"), 1),
              (std::vector<std::string>{fmt::format("99{}", trator), "99777"}));
}

TEST_F(Pgvat, ARunCommitsNothingOfTheUsersAndClearsTheInconsistencyKeysItReads) {
    documentos();
    sql("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (8, 1)");
    f.connection().startTransaction();
    sql("UPDATE OBRIX_FIS.EMPRESA SET FANTASIA = 'Pendente'");
    gera();
    EXPECT_TRUE(f.connection().inTransaction());
    EXPECT_EQ(
        f.connection().selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 8").asInteger(), 0);
    f.connection().rollback();
    EXPECT_NE(f.connection().selectValue("SELECT MAX(NVL(FANTASIA, '-')) FROM OBRIX_FIS.EMPRESA").asString(),
              "Pendente");
}

TEST_F(Pgvat, TheInconsistenciesOfTheRunAreOfferedInAPrintedList) {
    documentos();
    sql("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, VALIDAR_INSCRICAO_ESTADUAL) VALUES (1, 1)");
    const auto invalida = f.participant(
        {.nome = "Registro Errado Ltda", .tipo = "J", .inscricaoEstadual = "110.042.490.115", .uf = "SP"});
    f.document({.empresa = emp,
                .saida = true,
                .participante = invalida,
                .emissao = DateTime::fromCivil(2024, 11, 9),
                .itens = {{.material = mat, .cfop = 6101, .aliquotaIcms = 12}}});
    auto* w = Form::create<TF_ExportacaoPGVAT>(nullptr, emp, static_cast<int>(apur),
                                               DateTime::fromCivil(2024, 11, 1),
                                               DateTime::fromCivil(2024, 11, 30), arquivo("PGVAT-11.txt"));
    w->show();
    dialogs->answer(mrYes, "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?")
        .answer(mrOk, "Processamento Concluído!");
    std::string texto;
    whenModalShown([&](Form& janela) {
        auto* p = dynamic_cast<TF_Preview*>(&janela);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->ppViewer1->Document(), nullptr);
        texto = p->ppViewer1->Document()->pageText(1);
        p->B_Sair->click();
    });
    w->B_Imprime->click();
    EXPECT_TRUE(w->ArquivoGerado);
    for (const char* esperado :
         {"Inconsistências Inscrição Estadual", "Código", "Inscrição", "Registro Errado Ltda",
          "110.042.490.115", "Numero de inconsistências encontradas:  1"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("Frigorífico Sul"), std::string::npos) << texto;
    // Declining the list goes straight to the end.
    dialogs->answer(mrNo, "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?")
        .answer(mrOk, "Processamento Concluído!");
    w->B_Imprime->click();
    EXPECT_EQ(F_Preview, nullptr);
    w->free();
}

// With the check of registrations on, each legal person's registration is checked: an invalid one,
// and one of "PE" that is not the partner's current one, give way to the partner's current
// registration, and the partner is listed when that one fails the check too.
TEST_F(Pgvat, ParticipantsRegistrationsAreCheckedAndTheInvalidOnesListed) {
    documentos();
    sql("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, VALIDAR_INSCRICAO_ESTADUAL) VALUES (1, 1)");
    const struct {
        const char* nome;
        const char* uf;
        const char* inscricao;
        const char* escrita;
        bool listada;
    } casos[] = {
        {"Paulista Invalida", "SP", "110.042.490.115", "110042490115", true},
        {"Paulista Valida", "SP", "110.042.490.114", "110042490114", false},
        {"Recife Valida", "PE", "0321418-40", "032141840", false},
        {"Recife Invalida", "PE", "0321418-41", "032141841", true},
    };
    std::map<std::string, std::int64_t> ids;
    int n = 0;
    for (const auto& c : casos) {
        ids[c.nome] =
            f.participant({.nome = c.nome, .tipo = "J", .inscricaoEstadual = c.inscricao, .uf = c.uf});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = ids[c.nome],
                    .documento = std::to_string(800 + ++n),
                    .emissao = DateTime::fromCivil(2024, 11, 9),
                    .itens = {{.material = mat, .cfop = 6101, .aliquotaIcms = 12}}});
    }
    const auto l = gera();
    std::map<std::string, std::string> escrita;
    for (const auto& x : decltest::comPrefixo(l, "0150|"))
        escrita[campos(x)[2]] = campos(x)[5];
    std::set<std::int64_t> listadas;
    auto k = f.connection().openCursor(
        fmt::format("SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = {}", kChaveInscricoesInvalidasPgvat));
    while (k.next())
        listadas.insert(k.value(0).asInt64());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(escrita[c.nome], c.escrita);
        EXPECT_EQ(listadas.count(ids[c.nome]) == 1, c.listada);
    }
}

TEST_F(Pgvat, TheWindowEndsWithItsMessageAndTheLaunchEntryAnswers) {
    documentos();
    LimpaGeradores();
    RegistraGeradorPgvat();
    TParametrosGeracao p;
    p.CodigoEmpresa = emp;
    p.IdApuracaoIcms = static_cast<int>(apur);
    p.DataInicial = DateTime::fromCivil(2024, 11, 1);
    p.DataFinal = DateTime::fromCivil(2024, 11, 30);
    p.CaminhoArquivo = arquivo("PGVAT-11.txt");
    whenModalShown([](Form& janela) {
        auto& w = static_cast<TF_ExportacaoPGVAT&>(janela);
        EXPECT_EQ(w.caption(), "PGVAT Versão 1.0.0.2");
        EXPECT_EQ(w.RG_Finalidade->items()[static_cast<std::size_t>(w.RG_Finalidade->itemIndex())],
                  "Remessa do Arquivo Original");
        w.B_Imprime->click();
        janela.close();
    });
    EXPECT_EQ((*ProcuraGerador("PGVAT:01"))(p), TResultadoGeracao::Gerado);
    EXPECT_EQ(mensagens().back(), "Processamento Concluído!");
    EXPECT_EQ(decltest::linhas(arquivo("PGVAT-11.txt"))[0].substr(0, 19), "0000|PRODCRED|01|01");
    sql("DELETE FROM OBRIX_FIN.CEP");
    whenModalShown([](Form& janela) {
        static_cast<TF_ExportacaoPGVAT&>(janela).B_Imprime->click();
        janela.close();
    });
    EXPECT_EQ((*ProcuraGerador("PGVAT:01"))(p), TResultadoGeracao::NaoGerado);
    EXPECT_EQ(dialogs->last()->kind, MsgKind::Error);
    EXPECT_EQ(dialogs->last()->text.rfind("Erro ao tentar gerar o arquivo!", 0), 0u);
    application().processMessages();
    LimpaGeradores();
}

} // namespace
