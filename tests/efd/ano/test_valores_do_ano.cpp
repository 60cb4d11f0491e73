// Values whose rule changed between the years, every view-based code ("005" to "018") in a month of
// its own period over one small fixture, each read against the guide in force for it and the
// figures against plain SQL over the documents:
// - C100 CHV_NFE of a third party's NF-e (guide 2.0.9 on, field 09: "de emissão própria ou de
//   terceiros");
// - C100 IND_PGTO of a stored "2" (other): "9" until 30/06/2012 (guide 2.0.9, field 13: [0, 1, 9]);
// - C100 IND_FRT of own transport (stored 3, 4): "9" before 2018 (guide 2.0.22, field 17: [0, 1, 2,
//   9], "transporte próprio ... informar o código 9"), the stored mode from 2018; D100 IND_FRT "9" in
//   every year (its table has no own transport);
// - E510 every operation by CFOP and IPI CST, VL_CONT_IPI the CFOP's part (guide E510 field 04),
//   an item without CST empty as C170 writes it (CST_IPI "somente se o declarante for contribuinte
//   do IPI"), and each C170 line's CFOP and CST among E510's;
// - 0500 lists the account H010 names (H010 COD_CTA "deve existir no registro 0500");
// - the inventory without account is listed for a company of profile C where the year requires
//   COD_CTA of every profile (guides 2.0.9 and 2.0.10, H010 field 10), for A and B alone after.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "efd/layouts/inconsistencias.h"
#include "efd_fixture.h"
#include "support/ajustes.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Codigo {
    std::string leiaute, guia;
    int ano, mes;
};
const Codigo kCodigos[] = {
    {"005", "2.0.9", 2012, 3},   {"006", "2.0.10", 2012, 11}, {"007", "2.0.13", 2013, 11},
    {"008", "2.0.15", 2014, 11}, {"009", "2.0.17", 2015, 11}, {"010", "2.0.19", 2016, 11},
    {"011", "2.0.20", 2017, 11}, {"012", "2.0.22", 2018, 11}, {"013", "3.0.3", 2019, 11},
    {"014", "3.0.6", 2020, 11},  {"015", "3.0.8", 2021, 11},  {"016", "3.1.2", 2022, 11},
    {"017", "3.1.6", 2023, 11},  {"018", "3.1.8", 2024, 11}};

std::vector<std::string> Consulta(platform::db::Connection& c, const std::string& sql,
                                  const platform::db::Params& p) {
    std::vector<std::string> v;
    for (auto cur = c.openCursor(sql, p); cur.next();) {
        std::string linha;
        for (int i = 0; i < cur.columnCount(); ++i)
            linha += (i ? "|" : "") + cur.value(i).asString();
        v.push_back(linha);
    }
    return v;
}

struct Mes {
    erpdb::Fixture f;
    int empresa = 0;
    std::int64_t apuracao = 0, material = 0, conta = 0;
    std::int64_t compra = 0, venda = 0;
    int ano, mes;

    Mes(int ano_, int mes_, const std::string& perfil) : ano(ano_), mes(mes_) {
        empresa = f.company({.razaoSocial = "Alfa Industria Ltda",
                             .inscricaoEstadual = "110.042.490.114",
                             .perfilEfd = perfil});
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = mes});
        Contador(f);
        const auto cliente =
            f.participant({.nome = "Cliente Beta Ltda", .inscricaoEstadual = "206.013.570.117"});
        const auto fornecedor =
            f.participant({.nome = "Fornecedor Gama Ltda", .inscricaoEstadual = "244.110.998.116"});
        material = f.item({.nome = "Chapa de aço", .tipoEfd = "01"});
        const auto dia = [&](int d) { return DateTime::fromCivil(ano, mes, d); };
        // A third party's NF-e, delivered by the addressee's own transport.
        compra =
            f.document({.empresa = empresa,
                        .saida = false,
                        .participante = fornecedor,
                        .emissao = dia(3),
                        .modalidadeFrete = 4,
                        .itens = {{.material = material, .quantidade = 10, .cfop = 1101, .cstIpi = "03"}}});
        // A sale with IPI, "other" payment, carried by the sender's own transport; a sale without IPI.
        venda = f.document({.empresa = empresa,
                            .participante = cliente,
                            .emissao = dia(8),
                            .modalidadeFrete = 3,
                            .itens = {{.material = material,
                                       .quantidade = 4,
                                       .valorUnitario = 250,
                                       .cfop = 5101,
                                       .cstIpi = "50",
                                       .aliquotaIpi = 10}}});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia(9),
                    .itens = {{.material = material, .quantidade = 1, .valorUnitario = 80, .cfop = 5102}}});
        // An incoming CT-e of a stored own transport.
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = fornecedor,
                    .modelo = "57",
                    .emissao = dia(4),
                    .modalidadeFrete = 3,
                    .itens = {{.descricao = "Frete sobre compras",
                               .valorUnitario = 150,
                               .cfop = 1352,
                               .aliquotaIcms = 12}}});
        platform::db::Params p;
        p.set("venda", venda);
        f.connection().execute(
            "UPDATE OBRIX_NFE.NOTA_FISCAL SET FORMA_PAGAMENTO = 2 WHERE ID_NOTA_FISCAL = :venda", p);
        // The inventory account and one stored inventory line.
        conta = 9001;
        f.connection().execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, "
                               "DESCRICAO, GRUPO_CONTAS) VALUES (9001, '1.1.4.01', 'Estoques', '01')");
        platform::db::Params i;
        i.set("e", std::to_string(empresa));
        i.set("i", dia(1));
        i.set("f", platform::lastDayOfMonth(dia(1)));
        i.set("b", platform::lastDayOfMonth(dia(1)));
        i.set("c", "M" + std::to_string(material));
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL,"
            " DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM)"
            " VALUES (1, :e, :i, :f, :b, :c, 'Chapa de aco', 'UN', 3, 20, 60)",
            i);
    }
    ArquivoEFD Gera(const std::string& leiaute, bool comConta) {
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, mes);
        o.Empresas = {empresa};
        o.GeraBlocoH = true;
        o.LinhasGravadas = true;
        if (comConta) o.ContaContabil = conta;
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(leiaute));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{});
        return a;
    }
};

// A field of the C100 line of one operation (0 in, 1 out) and number.
std::string Campo(const ArquivoEFD& a, const char* operacao, const std::string& numDoc, const char* campo) {
    for (const auto& l : a.Registros("C100"))
        if (l.Campo("IND_OPER") == operacao && l.Campo("NUM_DOC") == numDoc) return l.Campo(campo);
    return "(sem C100 " + std::string(operacao) + " " + numDoc + ")";
}

TEST(EfdValoresDoAno, EachCodeWritesTheValuesOfItsYear) {
    for (const Codigo& k : kCodigos) {
        SCOPED_TRACE(k.leiaute + " (guia " + k.guia + ")");
        const bool ate2012 = k.leiaute == "005";
        const bool antes2018 = k.ano < 2018;
        Mes m(k.ano, k.mes, "A");
        auto& c = m.f.connection();
        const ArquivoEFD a = m.Gera(k.leiaute, true);
        platform::db::Params p;
        p.set("compra", m.compra);
        p.set("venda", m.venda);
        p.set("e", m.empresa);
        const auto doc = [&](const char* chave) {
            return Consulta(c,
                            "SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :" +
                                std::string(chave),
                            p)
                .at(0);
        };
        const std::string numCompra = doc("compra"), numVenda = doc("venda");

        // The third party's key, as stored.
        EXPECT_EQ(
            Campo(a, "0", numCompra, "CHV_NFE"),
            Consulta(c, "SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :compra", p)
                .at(0));
        EXPECT_EQ(Campo(a, "1", numVenda, "IND_PGTO"), ate2012 ? "9" : "2");
        EXPECT_EQ(Campo(a, "1", numVenda, "IND_FRT"), antes2018 ? "9" : "3");
        EXPECT_EQ(Campo(a, "0", numCompra, "IND_FRT"), antes2018 ? "9" : "4");
        EXPECT_EQ(a.Valores("D100", "IND_FRT"), std::vector<std::string>{"9"});

        // E510 by plain SQL over the month's C100 documents: every item by CFOP and IPI CST.
        const auto e510 = Consulta(
            c,
            "SELECT LPAD(TO_CHAR(I.CFOP), 4, '0'), LPAD(I.CST_IPI, 2, '0'), "
            "REPLACE(TO_CHAR(SUM(I.VALOR_CONTABIL), 'FM999999990.00'), '.', ','), "
            "REPLACE(TO_CHAR(SUM(NVL(I.BASE_CALCULO_IPI, 0)), 'FM999999990.00'), '.', ','), "
            "REPLACE(TO_CHAR(SUM(NVL(I.VLR_IPI_ITEM, 0)), 'FM999999990.00'), '.', ',') "
            "FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL "
            "WHERE N.CODIGO_EMPRESA = :e AND N.REGISTRO_EFD = 'C100' AND N.SITUACAO_NFE = 'A' "
            "GROUP BY I.CFOP, LPAD(I.CST_IPI, 2, '0') ORDER BY 1, 2 NULLS FIRST",
            p);
        ASSERT_EQ(e510.size(), 3u);
        std::vector<std::string> escritas;
        for (const auto& l : a.Registros("E510"))
            escritas.push_back(l.Campo("CFOP") + "|" + l.Campo("CST_IPI") + "|" + l.Campo("VL_CONT_IPI") +
                               "|" + l.Campo("VL_BC_IPI") + "|" + l.Campo("VL_IPI"));
        EXPECT_EQ(escritas, e510);
        // E510 groups the item lines: every C170's CFOP and CST_IPI, as C170 writes them, is an E510's.
        for (const auto& l : a.Registros("C170")) {
            const std::string chave = l.Campo("CFOP") + "|" + l.Campo("CST_IPI") + "|";
            EXPECT_TRUE(std::any_of(escritas.begin(), escritas.end(), [&](const std::string& e) {
                return e.rfind(chave, 0) == 0;
            })) << chave;
        }

        // The account H010 names is a 0500 line.
        const auto h010 = a.Valores("H010", "COD_CTA");
        ASSERT_EQ(h010, std::vector<std::string>{"1.1.4.01"});
        EXPECT_EQ(a.Valores("0500", "COD_CTA"), h010);
    }
}

// The inventory written without account for a company of profile C: listed where the year's guide
// requires COD_CTA of every profile ("005", "006"), not from "007" on (profiles A and B).
TEST(EfdValoresDoAno, InventoryWithoutAccountOfProfileC) {
    for (const Codigo& k : kCodigos) {
        SCOPED_TRACE(k.leiaute + " (guia " + k.guia + ")");
        Mes m(k.ano, k.mes, "C");
        const ArquivoEFD a = m.Gera(k.leiaute, false);
        EXPECT_EQ(a.Valores("H010", "COD_CTA"), std::vector<std::string>{""});
        EXPECT_TRUE(a.Registros("0500").empty());
        const DateTime inicio = DateTime::fromCivil(k.ano, k.mes, 1);
        efd::TListagemInconsistencias listagem(m.f.connection(), efd::PerfilEFD(k.leiaute), inicio,
                                               platform::lastDayOfMonth(inicio));
        std::vector<std::string> linhas;
        for (auto& q = listagem.Q_Inscricao; !q.eof(); q.next())
            linhas.push_back(q.fieldByName("RELATORIO").asString());
        const bool todoPerfil = k.leiaute == "005" || k.leiaute == "006";
        EXPECT_EQ(std::count(linhas.begin(), linhas.end(),
                             "Inventário sem Conta Contábil (registro H010, campo COD_CTA obrigatório)"),
                  todoPerfil ? 1 : 0);
    }
}

// An adjustment line without its code (E111 and E220 field 02, required in every guide: "conforme a
// Tabela indicada no item 5.1.1"), by code: "005" to "009" refuse the run naming the line, except
// an E220 line of "008" and "009", coded by its history with the state's generic code (guides
// 2.0.15 and 2.0.17); "010" to "018" write the file with the line as stored and list the line among
// the run's inconsistencies, for the user to give it its code (no code made up for it).
TEST(EfdValoresDoAno, AdjustmentLinesWithoutCode) {
    for (const Codigo& k : kCodigos) {
        SCOPED_TRACE(k.leiaute + " (guia " + k.guia + ")");
        for (const bool e111 : {true, false}) {
            SCOPED_TRACE(e111 ? "E111" : "E220");
            Mes m(k.ano, k.mes, "A");
            Ajustes aj(m.f.connection());
            const auto credito = aj.historico({.descricao = "Outros creditos", .tipo = "C"});
            if (e111) {
                aj.ajuste({.apuracao = m.apuracao, .historico = credito, .codigo = "", .valor = 12});
            } else {
                platform::db::Params p;
                p.set("a", m.apuracao);
                p.set("h", credito);
                aj.sql(
                    "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, "
                    "VALOR_SAIDA, ESTORNO_DEBITO, ESTORNO_CREDITO, SALDO_DEVEDOR, IMPOSTO_RECOLHER) VALUES "
                    "(9901, :a, 'RJ', 500, 0, 0, 482, 482)",
                    p);
                aj.sql("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, "
                       "ID_APURACAO_ICMS_ST, "
                       "ID_HISTORICO_ICMS, VALOR, CODIGO_AJUSTE) VALUES (9901, 9901, :h, 18, NULL)",
                       p);
            }
            TempDir dir;
            efd::TOpcoesEFD o = Opcoes(m.empresa, m.apuracao, (dir / "efd.txt").string(), k.ano, k.mes);
            o.Empresas = {m.empresa};
            const bool recusa = k.leiaute < "010" && (e111 || k.leiaute < "008");
            const bool pelaHistoria = !e111 && (k.leiaute == "008" || k.leiaute == "009");
            if (recusa) {
                try {
                    efdtest::Gera(m.f.connection(), o, efd::PerfilEFD(k.leiaute));
                    ADD_FAILURE() << "sem código aceito";
                } catch (const efd::TGeracaoRecusada& erro) {
                    EXPECT_NE(std::string(erro.what()).find(e111 ? "(registro E111)" : "(registro E220)"),
                              std::string::npos)
                        << erro.what();
                }
                EXPECT_FALSE(std::filesystem::exists(dir / "efd.txt"));
                continue;
            }
            efdtest::Gera(m.f.connection(), o, efd::PerfilEFD(k.leiaute));
            const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", k.leiaute);
            const DateTime inicio = DateTime::fromCivil(k.ano, k.mes, 1);
            efd::TListagemInconsistencias listagem(m.f.connection(), efd::PerfilEFD(k.leiaute), inicio,
                                                   platform::lastDayOfMonth(inicio));
            std::vector<std::string> listadas;
            for (auto& q = listagem.Q_Inscricao; !q.eof(); q.next())
                if (q.fieldByName("RELATORIO").asString().rfind("Ajustes da Apuração sem Código", 0) == 0)
                    listadas.push_back(
                        q.fieldByName("CODIGO").asString() + "|" + q.fieldByName("NOME").asString() + "|" +
                        q.fieldByName("RG_INSCRICAO").asString() + "|" + q.fieldByName("UF").asString());
            if (pelaHistoria) {
                EXPECT_EQ(a.Valores("E220", "COD_AJ_APUR"), std::vector<std::string>{"RJ129999"});
                EXPECT_TRUE(listadas.empty()) << ::testing::PrintToString(listadas);
            } else if (e111) {
                std::vector<std::string> linhas;
                for (const auto& l : a.Registros("E111"))
                    linhas.push_back(l.Campo(1) + "|" + l.Campo(2) + "|" + l.Campo(3));
                EXPECT_EQ(linhas, std::vector<std::string>{"|Outros creditos|12,00"});
                EXPECT_EQ(listadas, std::vector<std::string>{"E111|Outros creditos|12,00| "});
            } else {
                EXPECT_EQ(a.Valores("E220", "COD_AJ_APUR"), std::vector<std::string>{""});
                EXPECT_EQ(a.Valores("E220", "VL_AJ_APUR"), std::vector<std::string>{"18,00"});
                EXPECT_EQ(listadas, std::vector<std::string>{"E220|Outros creditos|18,00|RJ"});
            }
        }
    }
}

// The DIFAL and the poverty fund to pay in one state, on the same day under one revenue code: two
// E316 lines, the DIFAL's under obligation "003", the fund's under "006" (table 5.4; guides 2.0.19
// to 3.1.8, E316 field 02: [000, 003, 006, 090]), every code that writes E316 ("010" on).
TEST(EfdValoresDoAno, DifalAndPovertyFundObligationCodes) {
    for (const Codigo& k : kCodigos) {
        if (k.leiaute < "010") continue;
        SCOPED_TRACE(k.leiaute + " (guia " + k.guia + ")");
        Mes m(k.ano, k.mes, "A");
        platform::db::Params p;
        p.set("a", m.apuracao);
        p.set("v", platform::lastDayOfMonth(DateTime::fromCivil(k.ano, k.mes, 1)));
        m.f.connection().execute(
            "INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
            "VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, SALDO_DEVEDOR, IMPOSTO_RECOLHER, CODIGO_RECEITA_EFD, "
            "DATA_VENCIMENTO_RECOLHER) VALUES (9901, :a, 'D', 'BA', 40, 0, 40, 40, '100102', :v)",
            p);
        m.f.connection().execute(
            "INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
            "VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, SALDO_DEVEDOR, IMPOSTO_RECOLHER, CODIGO_RECEITA_EFD, "
            "DATA_VENCIMENTO_RECOLHER) VALUES (9902, :a, 'F', 'BA', 0, 8, 8, 8, '100102', :v)",
            p);
        const ArquivoEFD a = m.Gera(k.leiaute, true);
        std::vector<std::string> e316;
        for (const auto& l : a.Registros("E316"))
            e316.push_back(l.Campo(1) + "|" + l.Campo(2) + "|" + l.Campo(4));
        EXPECT_EQ(e316, (std::vector<std::string>{"003|40,00|100102", "006|8,00|100102"}));
    }
}

} // namespace
