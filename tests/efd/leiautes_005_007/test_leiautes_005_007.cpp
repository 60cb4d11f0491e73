// Layouts "005" (March 2012), "006" (September 2012) and "007" (November 2013) over one small
// month of two companies of one CNPJ: a table of what changes between the three codes (and "018"
// beside them), each file checked line by line against its register table and block 9, and the
// run refused for an adjustment line without its code.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "efd/layouts/inconsistencias.h"
#include "efd/layouts/verificacoes_ajustes.h"
#include "efd_fixture.h"
#include "support/ajustes.h"
#include "support/estoque.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Mes {
    erpdb::Fixture f;
    int empresa = 0, filial = 0;
    std::int64_t apuracao = 0, historicoSt = 0, material = 0;
    int ano, mes;

    Mes(int ano_, int mes_, int atividade) : ano(ano_), mes(mes_) {
        empresa = f.company({.razaoSocial = "Alfa Comercio de Pecas Ltda"});
        const std::string cnpj =
            f.connection()
                .selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                             std::to_string(empresa))
                .asString();
        const std::string inscricao =
            f.connection()
                .selectValue("SELECT INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA WHERE "
                             "CODIGO_EMPRESA = " +
                             std::to_string(empresa))
                .asString();
        // A second company of the same CNPJ and registration: the same establishment, in every file.
        filial = f.company({.razaoSocial = "Alfa Filial Ltda", .cnpj = cnpj, .inscricaoEstadual = inscricao});
        apuracao =
            f.assessment({.empresa = empresa, .ano = ano, .mes = mes, .atividadePreponderante = atividade});
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
        const auto cliente = f.participant({.nome = "Cliente Rio Ltda", .uf = "RJ"});
        const auto fornecedor = f.participant({.nome = "Fornecedor Ltda"});
        material = f.item({.nome = "Rolamento"});
        const DateTime dia = DateTime::fromCivil(ano, mes, 10);
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = dia,
                    .itens = {{.material = material,
                               .quantidade = 2,
                               .valorUnitario = 50,
                               .cfop = 6102,
                               .aliquotaIcms = 12}}});
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = fornecedor,
                    .modelo = "01",
                    .emissao = dia,
                    .itens = {{.material = material, .quantidade = 4, .valorUnitario = 25, .cfop = 1102}}});
        // A transport document with a book observation: D195 and its 0460 where the layout has D195.
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = fornecedor,
                    .modelo = "57",
                    .emissao = dia,
                    .observacoesLivro = {"Frete da compra"},
                    .itens = {{.valorUnitario = 80, .cfop = 1353, .aliquotaIcms = 12}}});
        f.document(
            {.empresa = filial,
             .participante = cliente,
             .emissao = dia,
             .itens = {{.material = material, .valorUnitario = 999, .cfop = 6102, .aliquotaIcms = 12}}});
        Ajustes aj(f.connection());
        const auto credito = aj.historico({.descricao = "Outros creditos", .tipo = "C"});
        aj.ajuste({.apuracao = apuracao, .historico = credito, .codigo = "SP020999", .valor = 10});
        historicoSt = aj.historico({.descricao = "Credito ST", .tipo = "C"});
        platform::db::Params p;
        p.set("a", apuracao);
        p.set("h", historicoSt);
        aj.sql(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA,"
            " ESTORNO_DEBITO, ESTORNO_CREDITO, SALDO_DEVEDOR, IMPOSTO_RECOLHER)"
            " VALUES (9901, :a, 'RJ', 500, 2, 3, 480, 480)",
            p);
        aj.sql("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
               "ID_HISTORICO_ICMS, VALOR, CODIGO_AJUSTE) VALUES (9901, 9901, :h, 18, 'RJ120001')",
               p);
        // An inventory line kept by the inventory editor for a base date before the period's end.
        platform::db::Params i;
        i.set("e", std::to_string(empresa));
        i.set("i", DateTime::fromCivil(ano, mes, 1));
        i.set("f", platform::lastDayOfMonth(DateTime::fromCivil(ano, mes, 1)));
        i.set("b", DateTime::fromCivil(ano, mes, 20));
        i.set("c", "M" + std::to_string(material));
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL,"
            " DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM)"
            " VALUES (1, :e, :i, :f, :b, :c, 'Rolamento', 'UN', 3, 20, 60)",
            i);
    }
    efd::TOpcoesEFD opcoes(const std::string& caminho) const {
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, caminho, ano, mes);
        o.GeraBlocoH = true;
        o.LinhasGravadas = true; // the stored lines of the editor
        o.DataBase = DateTime::fromCivil(ano, mes, 20);
        return o;
    }
};

std::vector<std::string> Regs(const ArquivoEFD& a) {
    std::vector<std::string> v;
    for (const auto& l : a.Registros("9900"))
        v.push_back(l.Campo(1));
    return v;
}

bool Tem(const std::vector<std::string>& v, const std::string& reg) {
    return std::find(v.begin(), v.end(), reg) != v.end();
}

TEST(EfdLeiautes005a007, BehaviourPerLayoutCode) {
    struct Caso {
        std::string leiaute;
        int ano, mes, atividade;
        std::vector<std::string> h005; // the inventory's total at its base date
        bool tem1010, temE500, temD195;
        std::string ind1001;
    };
    const Caso casos[] = {
        {"005", 2012, 3, 1, {"H005", "20032012", "60,00"}, false, false, false, "1"},
        {"006", 2012, 9, 0, {"H005", "20092012", "60,00", "01"}, true, true, true, "0"},
        {"007", 2013, 11, 0, {"H005", "20112013", "60,00", "01"}, true, true, true, "0"},
        {"018", 2024, 11, 0, {"H005", "20112024", "60,00", "01"}, true, true, true, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        Mes m(c.ano, c.mes, c.atividade);
        TempDir dir;
        const efd::TPerfilEFD& perfil = efd::PerfilEFD(c.leiaute);
        EXPECT_EQ(efd::VerificaPlano(perfil, m.f.connection()), std::vector<std::string>{});
        Gera(m.f.connection(), m.opcoes((dir / "efd.txt").string()), perfil);
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, c.leiaute), std::vector<std::string>{});
        const auto& r0000 = a.Linhas.front();
        if (c.leiaute != "018") {
            EXPECT_EQ(r0000.Campo("COD_VER"), c.leiaute);
        }
        EXPECT_EQ(r0000.Campo("IND_ATIV"), std::to_string(c.atividade));
        const auto regs = Regs(a);
        for (const auto& reg : regs)
            EXPECT_NE(efd::TLeiaute::DoCodigo(c.leiaute).Registro(reg), nullptr) << reg;
        // The establishment's documents: the company's and those of its second company.
        EXPECT_EQ(a.Registros("C100").size(), 3u);
        // The own NF-e: C100 with C190, no C170; the third party's model 01 with its item.
        EXPECT_EQ(a.Registros("C170").size(), 1u);
        EXPECT_EQ(a.Registros("H005").at(0).Campos, c.h005);
        EXPECT_EQ(a.Registros("H010").at(0).Campo("QTD"), "3,000");
        EXPECT_EQ(Tem(regs, "1010"), c.tem1010);
        EXPECT_EQ(a.Registros("1001").at(0).Campo(1), c.ind1001);
        EXPECT_EQ(Tem(regs, "E500"), c.temE500);
        // The observation of the transport document: D195 with its 0460, or neither.
        EXPECT_EQ(a.Registros("D100").size(), 1u);
        EXPECT_EQ(a.Registros("D195").size(), c.temD195 ? 1u : 0u);
        EXPECT_EQ(a.Valores("0460", "TXT"),
                  c.temD195 ? std::vector<std::string>{"Frete da compra"} : std::vector<std::string>{});
        EXPECT_EQ(Tem(regs, "E520"), c.temE500);
        EXPECT_FALSE(Tem(regs, "K001") && c.leiaute != "018");
        // Block E: the adjustment by its own code; the ST state with its reversals as other
        // credits and debits.
        EXPECT_EQ(a.Registros("E111").at(0).Campos,
                  (std::vector<std::string>{"E111", "SP020999", "Outros creditos", "10,00"}));
        const auto e210 = a.Registros("E210").at(0);
        EXPECT_EQ(e210.Campo("VL_OUT_CRED_ST"), "20,00");
        EXPECT_EQ(e210.Campo("VL_AJ_CREDITOS_ST"), "0,00");
        EXPECT_EQ(e210.Campo("VL_OUT_DEB_ST"), "3,00");
        EXPECT_EQ(a.Registros("E220").at(0).Campo(1), "RJ120001");
    }
}

TEST(EfdLeiautes005a007, AnAdjustmentWithoutItsCodeRefusesTheRunNamingTheLine) {
    struct Caso {
        std::string leiaute;
        int ano, mes;
        bool st;
        std::string registro;
    };
    const Caso casos[] = {{"007", 2013, 11, false, "(registro E111)"},
                          {"006", 2012, 9, true, "(registro E220)"},
                          {"005", 2012, 3, false, "(registro E111)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        Mes m(c.ano, c.mes, 0);
        m.f.connection().execute(c.st ? "UPDATE OBRIX_FIS.APURACAO_ICMS_ST_ITEM SET CODIGO_AJUSTE = NULL"
                                      : "UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET CODIGO_AJUSTE = ' '");
        TempDir dir;
        try {
            Gera(m.f.connection(), m.opcoes((dir / "efd.txt").string()), efd::PerfilEFD(c.leiaute));
            ADD_FAILURE() << "the run was not refused";
        } catch (const efd::TGeracaoRecusada& e) {
            const std::string texto = e.what();
            EXPECT_NE(
                texto.find(c.st ? "\"Credito ST\" de valor 18,00" : "\"Outros creditos\" de valor 10,00"),
                std::string::npos)
                << texto;
            EXPECT_NE(texto.find(c.registro), std::string::npos) << texto;
            if (c.st) {
                EXPECT_NE(texto.find("UF RJ"), std::string::npos) << texto;
            }
        }
        // Nothing written, no temporary file left.
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
    }
}

// An item whose type requires an NCM and that has none: a blank COD_NCM (never a code of the
// system's own in its place) and a line of the inconsistency listing; an item of a type without
// NCM is neither.
TEST(EfdLeiautes005a007, AnItemWithoutItsNcmIsWrittenBlankAndListed) {
    for (const std::string leiaute : {"005", "018"}) {
        SCOPED_TRACE(leiaute);
        const int ano = leiaute == "005" ? 2012 : 2024, mes = leiaute == "005" ? 3 : 11;
        Mes m(ano, mes, 0);
        const auto semNcm = m.f.item({.nome = "Engrenagem sem NCM", .ncm = "", .tipoEfd = "00"});
        const auto consumo = m.f.item({.nome = "Papel de escritorio", .ncm = "", .tipoEfd = "07"});
        m.f.document({.empresa = m.empresa,
                      .saida = false,
                      .participante = m.f.participant({}),
                      .modelo = "01",
                      .emissao = DateTime::fromCivil(ano, mes, 12),
                      .itens = {{.material = semNcm, .cfop = 1102}, {.material = consumo, .cfop = 1556}}});
        TempDir dir;
        Gera(m.f.connection(), m.opcoes((dir / "efd.txt").string()), efd::PerfilEFD(leiaute));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{});
        std::map<std::string, std::string> ncm;
        for (const auto& l : a.Registros("0200"))
            ncm[l.Campo("COD_ITEM")] = l.Campo("COD_NCM");
        EXPECT_EQ(ncm.at("M" + std::to_string(semNcm)), "");
        EXPECT_EQ(ncm.at("M" + std::to_string(consumo)), "");
        EXPECT_EQ(ncm.at("M" + std::to_string(m.material)), "84719012");
        efd::TListagemInconsistencias listagem(m.f.connection(), DateTime::fromCivil(ano, mes, 1),
                                               platform::lastDayOfMonth(DateTime::fromCivil(ano, mes, 1)));
        std::vector<std::string> linhas;
        for (auto& q = listagem.Q_Inscricao; !q.eof(); q.next())
            linhas.push_back(q.fieldByName("RELATORIO").asString() + ": " + q.fieldByName("NOME").asString());
        // The inventory's lines have no account, which H010 COD_CTA requires of the company's
        // profile (A): listed too.
        EXPECT_EQ(linhas,
                  (std::vector<std::string>{
                      "Inconsistências NCM: Engrenagem sem NCM",
                      "Inventário sem Conta Contábil (registro H010, campo COD_CTA obrigatório): Alfa "
                      "Comercio de Pecas Ltda"}));
    }
}

// A product of the system's stock valued at its cost: "005" and "006" keep the six decimals of
// H010 VL_UNIT (their valuation has no choice), "007" and later round the chosen valuation to two.
// The cost is 10,00 for 3 units; the item value is the quantity times the unit value, truncated.
TEST(EfdLeiautes005a007, TheProductsUnitCostKeepsTheDecimalsOfItsLayout) {
    struct Caso {
        std::string leiaute;
        int ano, mes;
        std::string vlUnit, vlItem;
    };
    const Caso casos[] = {
        {"005", 2012, 3, "3,333333", "9,99"},
        {"006", 2012, 9, "3,333333", "9,99"},
        {"007", 2013, 11, "3,330000", "9,99"},
        {"018", 2024, 11, "3,330000", "9,99"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        Mes m(c.ano, c.mes, 0);
        const auto produto = m.f.item({.codigoProduto = "auto", .nome = "Cadeira", .tipoMaterial = "P"});
        Estoque e(m.f.connection());
        e.familia(produto);
        e.entrada(m.empresa, e.almoxarifado(m.empresa), produto, 3, 10, DateTime::fromCivil(c.ano, c.mes, 5));
        TempDir dir;
        efd::TOpcoesEFD o = m.opcoes((dir / "efd.txt").string());
        o.LinhasGravadas = false; // the system's stock
        o.DataBase = platform::lastDayOfMonth(DateTime::fromCivil(c.ano, c.mes, 1));
        Gera(m.f.connection(), o, efd::PerfilEFD(c.leiaute));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, c.leiaute), std::vector<std::string>{});
        const std::string codigo =
            m.f.connection()
                .selectValue("SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                             std::to_string(produto))
                .asString();
        std::vector<std::string> linha;
        for (const auto& l : a.Registros("H010"))
            if (l.Campo("COD_ITEM") == codigo)
                linha = {l.Campo("QTD"), l.Campo("VL_UNIT"), l.Campo("VL_ITEM")};
        EXPECT_EQ(linha, (std::vector<std::string>{"3,000", c.vlUnit, c.vlItem}));
    }
}

// The rate differential of an incoming CT-e of a company that writes D197: "006" writes the
// D197 line with its item and lists the item in 0200; "005", whose layout has neither D195 nor
// D197, writes no line naming the item and lists it nowhere.
TEST(EfdLeiautes005a007, BlockZeroListsTheItemsOfD197OnlyWhereTheLayoutWritesD197) {
    struct Caso {
        std::string leiaute;
        int ano, mes;
        bool d197;
    };
    for (const Caso& c : {Caso{"005", 2012, 3, false}, Caso{"006", 2012, 9, true}}) {
        SCOPED_TRACE(c.leiaute);
        Mes m(c.ano, c.mes, 0);
        m.f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_D197 = 1");
        const auto frete = m.f.item({.nome = "Frete de material de uso e consumo"});
        m.f.document({.empresa = m.empresa,
                      .saida = false,
                      .participante = m.f.participant({.nome = "Transportadora Minas Ltda", .uf = "MG"}),
                      .modelo = "57",
                      .emissao = DateTime::fromCivil(c.ano, c.mes, 12),
                      .observacoesLivro = {"Frete de uso e consumo"},
                      .itens = {{.material = frete,
                                 .quantidade = 1,
                                 .valorUnitario = 300,
                                 .cfop = 2353,
                                 .aliquotaIcms = 12,
                                 .diferencialAliquota = 6,
                                 .codigoAjusteDifal = "SP90090104"}}});
        TempDir dir;
        Gera(m.f.connection(), m.opcoes((dir / "efd.txt").string()), efd::PerfilEFD(c.leiaute));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, c.leiaute), std::vector<std::string>{});
        const std::string item = "M" + std::to_string(frete);
        const auto d197 = a.Valores("D197", "COD_ITEM");
        EXPECT_EQ(d197, c.d197 ? std::vector<std::string>{item} : std::vector<std::string>{});
        const auto itens = a.Valores("0200", "COD_ITEM");
        EXPECT_EQ(std::count(itens.begin(), itens.end(), item), c.d197 ? 1 : 0);
    }
}

} // namespace
