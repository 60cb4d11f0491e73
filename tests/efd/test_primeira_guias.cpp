// The first generation's files (layout codes "002" to "004", 2009 to 2011) read against the Guia
// Prático of each code's year (2.0.0 for "002", 2.0.3 for "003", 2.0.7 for "004"): the key of a
// third party's CT-e, the entry, exit and service dates clamped to the issue date and the period,
// the accounting office's CNPJ, the cattle bought without the credit the books leave out, and the
// ranges of cancelled contingency notes of 1710 (a statement every code from "003" reads).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "platform/db/params.h"
#include "support/listagem.h"
#include "support/regras_demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Codigo {
    std::string codigo;
    int ano;
};
bool PrimeiraGeracao(const std::string& codigo) {
    return codigo <= "004";
}

// One November of one company in the code's year: an own sale issued on the 30th whose goods leave
// on 1 December, an own sale whose exit date was typed a day before its issue, a supplier's note
// entered (as typed) a day before it was issued, a carrier's CT-e, the company's own CT-e of a
// service finished after the month and one the tax authority denied, an energy bill and a telephone bill
// entered before their issue dates, and a purchase of cattle from another state (CFOP 2101, CST 000, 12 %) at
// a company whose livestock parameters keep the producers' tax out of the books.
struct Mes {
    std::string codigo;
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Frigorífico Ltda",
                             .cnpj = "11.222.333/0001-81",
                             .inscricaoEstadual = "110.042.490.114"});
    std::int64_t contador = Contador(f);
    std::int64_t cliente =
        f.participant({.nome = "Atacadão Central de Carnes Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t fornecedor =
        f.participant({.nome = "Cooperativa Agrícola do Vale", .inscricaoEstadual = "244.110.998.116"});
    std::int64_t transportadora =
        f.participant({.nome = "Transportes Rápidos Ltda", .inscricaoEstadual = "148.227.390.110"});
    std::int64_t carne = f.item({.nome = "Carne bovina resfriada", .unidade = "KG", .ncm = "02013000"});
    std::int64_t boi = f.item({.nome = "Bovino vivo para abate", .unidade = "CB", .ncm = "01022990"});
    std::int64_t vendaTardia = 0, vendaDigitada = 0, compra = 0, cteTerceiro = 0, ctePrestado = 0,
                 cteDenegado = 0, energia = 0, telefone = 0, gado = 0, apuracao = 0;

    Mes(std::string c, int a) : codigo(std::move(c)), ano(a) {
        const auto dia = [&](int m, int d) { return DateTime::fromCivil(ano, m, d); };
        vendaTardia = f.document({.empresa = empresa,
                                  .participante = cliente,
                                  .documento = "301",
                                  .emissao = dia(11, 30),
                                  .entradaSaida = dia(12, 1),
                                  .itens = {{.material = carne, .quantidade = 100, .valorUnitario = 20}}});
        vendaDigitada = f.document({.empresa = empresa,
                                    .participante = cliente,
                                    .documento = "302",
                                    .emissao = dia(11, 10),
                                    .entradaSaida = dia(11, 9),
                                    .itens = {{.material = carne, .quantidade = 50, .valorUnitario = 20}}});
        compra =
            f.document({.empresa = empresa,
                        .saida = false,
                        .participante = fornecedor,
                        .documento = "7701",
                        .emissao = dia(11, 12),
                        .entradaSaida = dia(11, 11),
                        .itens = {{.material = carne, .quantidade = 10, .valorUnitario = 15, .cfop = 1102}}});
        cteTerceiro = f.document({.empresa = empresa,
                                  .saida = false,
                                  .participante = transportadora,
                                  .modelo = "57",
                                  .documento = "5001",
                                  .emissao = dia(11, 8),
                                  .entradaSaida = dia(11, 7),
                                  .itens = {{.descricao = "Frete sobre compras",
                                             .valorUnitario = 150,
                                             .cfop = 1352,
                                             .aliquotaIcms = 12}}});
        ctePrestado = f.document(
            {.empresa = empresa,
             .participante = cliente,
             .modelo = "57",
             .documento = "61",
             .emissao = dia(11, 29),
             .entradaSaida = dia(12, 2),
             .itens = {
                 {.descricao = "Frete de carne", .valorUnitario = 300, .cfop = 5352, .aliquotaIcms = 12}}});
        cteDenegado = f.document(
            {.empresa = empresa,
             .participante = cliente,
             .modelo = "57",
             .documento = "62",
             .emissao = dia(11, 20),
             .situacaoNfe = "G",
             .itens = {
                 {.descricao = "Frete de carne", .valorUnitario = 280, .cfop = 5352, .aliquotaIcms = 12}}});
        energia =
            f.document({.empresa = empresa,
                        .saida = false,
                        .participante = fornecedor,
                        .modelo = "06",
                        .documento = "88001",
                        .emissao = dia(11, 15),
                        .entradaSaida = dia(11, 14),
                        .itens = {{.descricao = "Energia elétrica", .valorUnitario = 800, .cfop = 1253}}});
        telefone = f.document(
            {.empresa = empresa,
             .saida = false,
             .participante = fornecedor,
             .modelo = "22",
             .documento = "99001",
             .emissao = dia(11, 16),
             .entradaSaida = dia(11, 13),
             .itens = {
                 {.descricao = "Telefonia fixa", .valorUnitario = 120, .cfop = 1303, .aliquotaIcms = 25}}});
        gado = f.document({.empresa = empresa,
                           .saida = false,
                           .participante = fornecedor,
                           .documento = "4401",
                           .emissao = dia(11, 18),
                           .itens = {{.material = boi,
                                      .quantidade = 10,
                                      .valorUnitario = 500,
                                      .cfop = 2101,
                                      .cstIcms = "000",
                                      .aliquotaIcms = 12}}});
        Executa("INSERT INTO OBRIX_PEC.PARAMETROS (CODIGO_EMPRESA, IMPRIME_IMPOSTO_LIVROS) VALUES (:e, 0)");
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
        Executa("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTROD500 = 1");
        Executa("UPDATE OBRIX_FIS.CONFIGURACAO_EXERCICIO SET CNPJ_ESCRITORIO_CONTABIL = '12.345.678/0001-95' "
                "WHERE CODIGO_EMPRESA = :e");
    }

    void Executa(const std::string& sql) {
        platform::db::Params p = Valores({{"e", empresa}});
        f.connection().execute(sql, p);
    }

    std::string Chave(std::int64_t nota) {
        return f.connection()
            .selectValue("SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :n",
                         Valores({{"n", nota}}))
            .asString();
    }

    ArquivoEFD Gera(const TempDir& dir) {
        const auto caminho = dir / ("efd-" + codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(codigo));
        return LeArquivoEFD(caminho, codigo);
    }
    // The file, which passes the published structure of its year.
    ArquivoEFD GeraVerificado(const TempDir& dir) {
        ArquivoEFD a = Gera(dir);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        return a;
    }
};

// The line of register `reg` whose NUM_DOC is `numero` (the test's numbers are unique per register).
LinhaEFD Linha(const ArquivoEFD& a, const std::string& reg, const std::string& numero) {
    for (const auto& l : a.Registros(reg))
        if (l.Campo("NUM_DOC") == numero) return l;
    ADD_FAILURE() << reg << " " << numero << " not written";
    return {};
}

const Codigo kPrimeira[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};

// D100 CHV_CTE (field 10) of a carrier's CT-e: "A chave do CT-e de emissão de terceiros não pode ser
// informada" in guides 2.0.0 and 2.0.3; guide 2.0.7 asks for it "de emissão própria ou de
// terceiros". TP_CT-e (field 13) of every CT-e in all three: "informar o tipo de CT-e quando o
// modelo do documento for 57", whether or not its key may be written. The company's own CT-e has
// its key in every code.
TEST(EfdPrimeiraGuias, AThirdPartysCteKeyOnlyFromGuide207) {
    const std::map<std::string, bool> comChave = {{"002", false}, {"003", false}, {"004", true}};
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        TempDir dir;
        const ArquivoEFD a = m.GeraVerificado(dir);
        const LinhaEFD terceiro = Linha(a, "D100", "5001"), proprio = Linha(a, "D100", "61");
        ASSERT_EQ(m.Chave(m.cteTerceiro).size(), 44u);
        EXPECT_EQ(terceiro.Campo("CHV_CTE"), comChave.at(c.codigo) ? m.Chave(m.cteTerceiro) : "");
        EXPECT_EQ(terceiro.Campo(12), "0") << "TP_CT-e";
        EXPECT_EQ(proprio.Campo("CHV_CTE"), m.Chave(m.ctePrestado));
        EXPECT_EQ(proprio.Campo(12), "0") << "TP_CT-e";
    }
}

// D100 COD_SIT (field 06) of guides 2.0.0, 2.0.3 and 2.0.7: "Valores válidos: [00, 01, 02, 03, 06,
// 07, 08]". The "Exceção 1" of 2.0.3 and 2.0.7 names the denied CT-e (04), but the field admits no
// 04, so the CT-e the tax authority denied is no line of D100 (nor of D190) in any first-generation
// code; the month's other CT-e stay.
TEST(EfdPrimeiraGuias, ADeniedCteIsNoLineOfD100) {
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        TempDir dir;
        const ArquivoEFD a = m.GeraVerificado(dir);
        std::vector<std::string> linhas;
        for (const auto& l : a.Registros("D100"))
            linhas.push_back(l.Campo("NUM_DOC") + "/" + l.Campo("COD_SIT"));
        EXPECT_EQ(linhas, (std::vector<std::string>{"5001/00", "61/00"}));
        std::size_t d190 = 0;
        for (const auto& l : a.Registros("D190"))
            d190 += l.Campo(4) == "280,00" ? 1u : 0u; // VL_OPR
        EXPECT_EQ(d190, 0u);
    }
}

// C100 DT_E_S (field 11), C500 DT_E_S (field 12), D100 DT_A_P (field 12) and D500 DT_A_P (field 11) of
// guides 2.0.0, 2.0.3 and 2.0.7: never before the issue date; an entry's within the period; an
// exit whose goods leave after the period (the month counts it by its issue date) has the field
// empty ("se a data de saída for maior que a data final do período de apuração, este campo não pode
// ser preenchido"), and so has a service finished after it. By hand, per note: the sale of the
// 30th leaving on 1 December empty; the sale typed as leaving on the 9th, issued on the 10th, the
// 10th; the supplier's note issued on the 12th the 12th; the carrier's CT-e of the 8th the 8th; the
// own CT-e of the 29th finished on 2 December empty; the bills of the 15th and 16th their issue
// days.
TEST(EfdPrimeiraGuias, EntryExitAndServiceDatesAreNeitherBeforeTheIssueNorAfterThePeriod) {
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        TempDir dir;
        const ArquivoEFD a = m.GeraVerificado(dir);
        const std::string ano = std::to_string(c.ano);
        EXPECT_EQ(Linha(a, "C100", "301").Campo("DT_DOC"), "3011" + ano);
        EXPECT_EQ(Linha(a, "C100", "301").Campo("DT_E_S"), "");
        EXPECT_EQ(Linha(a, "C100", "302").Campo("DT_E_S"), "1011" + ano);
        EXPECT_EQ(Linha(a, "C100", "7701").Campo("DT_E_S"), "1211" + ano);
        EXPECT_EQ(Linha(a, "D100", "5001").Campo("DT_A_P"), "0811" + ano);
        EXPECT_EQ(Linha(a, "D100", "61").Campo("DT_A_P"), "");
        EXPECT_EQ(Linha(a, "C500", "88001").Campo("DT_E_S"), "1511" + ano);
        EXPECT_EQ(Linha(a, "D500", "99001").Campo("DT_A_P"), "1611" + ano);
    }
}

// 0100 CNPJ (field 05, guides 2.0.0 to 2.0.7: the accounting office's CNPJ, "se houver") from the
// exercise configuration, its digits alone.
TEST(EfdPrimeiraGuias, TheAccountingOfficesCnpj) {
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        TempDir dir;
        const ArquivoEFD a = m.Gera(dir);
        ASSERT_EQ(a.Registros("0100").size(), 1u);
        EXPECT_EQ(a.Registros("0100")[0].Campo("CNPJ"), "12345678000195");
    }
}

// The cattle bought from another state (CFOP 2101, CST 000, 10 head of 500,00 at 12 %: base 5.000,00
// and ICMS 600,00 on the note) at a company that keeps the producers' tax out of its books: in
// "004" its C190 has ALIQ_ICMS, VL_BC_ICMS and VL_ICMS 0,00 (the ICMS credited, guide 2.0.7 C100
// field 22 and C190 field 07) and C100 the same totals (C100 fields 21 and 22 are the sums of its
// C190 lines); "002" and "003" write the note's tax as any other.
TEST(EfdPrimeiraGuias, CattleWithoutTheCreditTheBooksLeaveOutIn004) {
    struct Esperado {
        std::string aliquota, base, icms;
    };
    const std::map<std::string, Esperado> porCodigo = {{"002", {"12,00", "5000,00", "600,00"}},
                                                       {"003", {"12,00", "5000,00", "600,00"}},
                                                       {"004", {"0,00", "0,00", "0,00"}}};
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        TempDir dir;
        const ArquivoEFD a = m.GeraVerificado(dir);
        const Esperado& e = porCodigo.at(c.codigo);
        const LinhaEFD c100 = Linha(a, "C100", "4401");
        EXPECT_EQ(c100.Campo("VL_BC_ICMS"), e.base);
        EXPECT_EQ(c100.Campo("VL_ICMS"), e.icms);
        std::vector<LinhaEFD> c190;
        bool dentro = false;
        for (const auto& l : a.Linhas) {
            if (l.Reg() == "C100") dentro = l.Campo("NUM_DOC") == "4401";
            if (dentro && l.Reg() == "C190") c190.push_back(l);
        }
        ASSERT_EQ(c190.size(), 1u);
        EXPECT_EQ(c190[0].Campo("CST_ICMS"), "000");
        EXPECT_EQ(c190[0].Campo("CFOP"), "2101");
        EXPECT_EQ(c190[0].Campo("ALIQ_ICMS"), e.aliquota);
        EXPECT_EQ(c190[0].Campo("VL_OPR"), "5000,00");
        EXPECT_EQ(c190[0].Campo("VL_BC_ICMS"), e.base);
        EXPECT_EQ(c190[0].Campo("VL_ICMS"), e.icms);
        // The other notes keep their tax.
        EXPECT_EQ(Linha(a, "C100", "7701").Campo("VL_ICMS"), "27,00");
    }
}

// E110 of the month the assessment calculated from the documents (it credits the cattle's ICMS of
// the note): field 06 VL_TOT_CREDITOS is the sum of the entries' analytic VL_ICMS the file holds
// (guides 2.0.0 to 2.0.7, E110 field 06: C190, C590, D190 and D590 of CFOP 1, 2 and 3), so in "004",
// whose C190 leaves the cattle's 600,00 out, the credit by documents is the stored one less
// 600,00 and an E111 of another credit (the state's generic code, fourth character "2") carries
// the 600,00; field 07 sums it, and the balance carried forward is the assessment's in every
// code.
TEST(EfdPrimeiraGuias, TheCattlesCreditLeftOutOfC190IsAnotherCreditOfE111In004) {
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        m.Executa("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTROD590 = 1");
        platform::db::Params p = Valores({{"e", m.empresa},
                                          {"i", DateTime::fromCivil(c.ano, 11, 1)},
                                          {"f", DateTime::fromCivil(c.ano, 11, 30)},
                                          {"id", m.apuracao}});
        m.f.connection().execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => "
                                 ":e, p_data_inicio => :i,"
                                 " p_data_final => :f, p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0,"
                                 " p_consolidar_empresa_cnpj => 1); END;",
                                 p);
        const auto armazenado = [&](const char* coluna) {
            return m.f.connection()
                .selectValue(std::string("SELECT TO_CHAR(") + coluna +
                                 ", 'FM9999999999999990.00') FROM OBRIX_FIS.APURACAO_ICMS "
                                 "WHERE ID_APURACAO_ICMS = :id",
                             Valores({{"id", m.apuracao}}))
                .asString();
        };
        const std::string credito = armazenado("VALOR_ENTRADA");
        // By the notes: 27,00 of the supplier's, 18,00 of the carrier's CT-e, 144,00 of the energy
        // bill, 30,00 of the telephone bill and 600,00 of the cattle.
        ASSERT_EQ(credito, "819.00");
        TempDir dir;
        const ArquivoEFD a = m.GeraVerificado(dir);
        const auto centavos = [](const std::string& v) {
            std::string d;
            for (char ch : v)
                if (ch != ',' && ch != '.') d += ch;
            return d.empty() ? 0 : std::stoll(d);
        };
        long long analiticos = 0;
        for (const char* reg : {"C190", "C590", "D190", "D590"})
            for (const auto& l : a.Registros(reg))
                if (l.Campo("CFOP") < "4") analiticos += centavos(l.Campo("VL_ICMS"));
        const bool gado = c.codigo == "004";
        EXPECT_EQ(analiticos, gado ? 21900 : 81900);
        ASSERT_EQ(a.Registros("E110").size(), 1u);
        const LinhaEFD e110 = a.Registros("E110")[0];
        EXPECT_EQ(centavos(e110.Campo("VL_TOT_CREDITOS")), analiticos);
        std::vector<std::string> outros;
        long long ajustes = 0;
        for (const auto& l : a.Registros("E111"))
            if (l.Campo("COD_AJ_APUR").substr(3, 1) == "2") {
                outros.push_back(l.Campo("COD_AJ_APUR").substr(2) + " " + l.Campo("VL_AJ_APUR"));
                ajustes += centavos(l.Campo("VL_AJ_APUR"));
            }
        EXPECT_EQ(outros, gado ? std::vector<std::string>{"029999 600,00"} : std::vector<std::string>{});
        EXPECT_EQ(centavos(e110.Campo("VL_TOT_AJ_CREDITOS")), ajustes);
        // The credits of the file are the assessment's, and so is its balance: 819,00 credited less
        // the 576,00 of the sales' debits (the month has no other line) carried forward.
        EXPECT_EQ(centavos(e110.Campo("VL_TOT_CREDITOS")) + centavos(e110.Campo("VL_TOT_AJ_CREDITOS")),
                  centavos(credito));
        EXPECT_EQ(e110.Campo("VL_TOT_DEBITOS"), "576,00");
        EXPECT_EQ(centavos(armazenado("VALOR_SAIDA")), 57600);
        EXPECT_EQ(e110.Campo("VL_ICMS_RECOLHER"), "0,00");
        EXPECT_EQ(e110.Campo("VL_SLD_CREDOR_TRANSPORTAR"), "243,00");
    }
}

// 1710 field 02 ("Quando o cancelamento não for contínuo, o número inicial deverá ser igual ao número
// final", with the example 45 and 50 to 52 cancelled within 35 to 55: 45-45 and 50-52), in every
// guide that has the register (2.0.3 for "003" to 3.1.8 for "018"; "002"'s table has no 1710): the
// contingency run 1284 to 1291 of series 1 with 1286 cancelled alone and 1288 and 1289 cancelled
// together gives 1700 1284-1291 and the 1710 lines 1286-1286 and 1288-1289. Field 08 of 1700 is the
// authorization stored on the run's contingency parameter (NUM_AUT "O" in every guide): the run
// 501 to 503 of series 2, whose notes name no parameter, has none and is listed as an inconsistency
// of the run instead of written with an invented number.
TEST(EfdPrimeiraGuias, ACancelledContingencyNoteAloneIsItsOwnRange) {
    const Codigo casos[] = {{"003", 2010}, {"004", 2011}, {"005", 2012}, {"006", 2012},
                            {"007", 2013}, {"008", 2014}, {"009", 2015}, {"010", 2016},
                            {"011", 2017}, {"012", 2018}, {"013", 2019}, {"014", 2020},
                            {"015", 2021}, {"016", 2022}, {"017", 2023}, {"018", 2024}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const bool primeira = PrimeiraGeracao(c.codigo);
        erpdb::Fixture f;
        const int empresa =
            f.company({.razaoSocial = "Alfa Cereais Ltda", .inscricaoEstadual = "110.042.490.114"});
        Contador(f);
        const auto cliente = f.participant(
            {.nome = "Atacadão Central de Cereais Ltda", .inscricaoEstadual = "206.013.570.117"});
        const int mes = c.codigo == "005" ? 5 : 11;
        for (int n = 1284; n <= 1291; ++n)
            f.document({.empresa = empresa,
                        .participante = cliente,
                        .documento = std::to_string(n),
                        .emissao = DateTime::fromCivil(c.ano, mes, 10),
                        .situacaoNfe = n == 1286 || n == 1288 || n == 1289 ? "C" : "A",
                        .formaEmissao = 2});
        for (int n = 501; n <= 503; ++n)
            f.document({.empresa = empresa,
                        .participante = cliente,
                        .serie = "2",
                        .documento = std::to_string(n),
                        .emissao = DateTime::fromCivil(c.ano, mes, 12),
                        .formaEmissao = 2});
        f.connection().execute(
            "INSERT INTO OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA (ID_PARAMETROS_NFE_CONTINGENCIA, "
            "CODIGO_EMPRESA, COD_DISP, COD_MOD, SER, NUMERO_AUTORIZACAO) VALUES (77, " +
            std::to_string(empresa) + ", '02', '55', '1', '2010.0042.7781')");
        f.connection().execute(
            "UPDATE OBRIX_NFE.NOTA_FISCAL SET ID_PARAMETROS_NFE_CONTINGENCIA = 77 WHERE SERIE = '1' "
            "AND CODIGO_FORMA_EMISSAO = 2");
        const auto apuracao =
            f.assessment({.empresa = empresa, .ano = c.ano, .mes = mes, .fechada = primeira});
        if (primeira) erpdb::demoEfdPrimeiraGeracao(f.connection(), c.ano, mes);
        TempDir dir;
        const auto caminho = dir / ("efd-" + c.codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, primeira ? 0 : apuracao, caminho.string(), c.ano, mes);
        o.Empresas = {empresa};
        Gera(f.connection(), o, efd::PerfilEFD(c.codigo));
        const ArquivoEFD a = LeArquivoEFD(caminho, c.codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        ASSERT_EQ(a.Registros("1700").size(), 1u);
        EXPECT_EQ(a.Registros("1700")[0].Campo("NUM_DOC_INI"), "1284");
        EXPECT_EQ(a.Registros("1700")[0].Campo("NUM_DOC_FIN"), "1291");
        EXPECT_EQ(a.Registros("1700")[0].Campo("NUM_AUT"), "201000427781");
        const DateTime inicio = DateTime::fromCivil(c.ano, mes, 1);
        EXPECT_EQ(LinhasDaSecao(
                      f.connection(), efd::PerfilEFD(c.codigo), inicio, platform::lastDayOfMonth(inicio),
                      "NF-e em Contingência sem Número de Autorização (registro 1700, não escrito)", "NOME"),
                  std::vector<std::string>{"501: série 2, números 501 a 503, dispositivo 02"});
        std::vector<std::string> faixas;
        for (const auto& l : a.Registros("1710"))
            faixas.push_back(l.Campo("NUM_DOC_INI") + "-" + l.Campo("NUM_DOC_FIN"));
        EXPECT_EQ(faixas, (std::vector<std::string>{"1286-1286", "1288-1289"}));
    }
}

// The rate differential of a purchase for use and consumption, a special debit collected outside
// the assessment (adjustment code SP70000001, third and fourth characters "70"), in every code of
// the first generation as its guide asks (2.0.0, 2.0.3 and 2.0.7: C195 with the book observation,
// C197 under it, E110 DEB_ESP field 15 b "de ajustes do campo VL_ICMS do registro C197 ... 7", E116
// field 03 the sum VL_ICMS_RECOLHER + DEB_ESP, 0460 the observation's code): the special debit by
// hand, 6 % of 2 x 300,00, is 36,00, as plain SQL sums the note's items.
TEST(EfdPrimeiraGuias, TheEntriesRateDifferentialIsASpecialDebitWithC197AndE116) {
    for (const auto& c : kPrimeira) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.codigo, c.ano);
        m.Executa("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1, CONS_DIF_ALIQUOTA_C197 = 'I' "
                  "WHERE CODIGO_EMPRESA = :e");
        const auto uso = m.f.item({.nome = "Luvas de proteção", .unidade = "PR", .ncm = "39262000"});
        const auto nota = m.f.document({.empresa = m.empresa,
                                        .saida = false,
                                        .participante = m.fornecedor,
                                        .documento = "8801",
                                        .emissao = DateTime::fromCivil(c.ano, 11, 5),
                                        .observacoesLivro = {"Dif. Aliquota no vr de uso e consumo"},
                                        .itens = {{.material = uso,
                                                   .quantidade = 2,
                                                   .valorUnitario = 300,
                                                   .cfop = 2556,
                                                   .aliquotaIcms = 12,
                                                   .diferencialAliquota = 6,
                                                   .codigoAjusteDifal = "SP70000001"}}});
        // The note takes the entries' category the month's notes took.
        m.Executa("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
                  "MAX(SEQUENCIAL_CATEGORIA_ENTRADA) FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA) "
                  "WHERE SEQUENCIAL_CATEGORIA_ENTRADA IS NULL");
        TempDir dir;
        const ArquivoEFD a = m.GeraVerificado(dir);
        const std::string difal =
            m.f.connection()
                .selectValue("SELECT REPLACE(TO_CHAR(SUM(VALOR_ICMS_DIFERENCIAL), 'FM9999990.00'), '.', ',') "
                             "FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :n",
                             Valores({{"n", nota}}))
                .asString();
        ASSERT_EQ(difal, "36,00");
        // The note's lines from C100 to the next note.
        std::vector<std::string> linhas;
        bool dentro = false;
        for (const auto& l : a.Linhas) {
            if (l.Reg() == "C100" || l.Reg() == "C990")
                dentro = l.Reg() == "C100" && l.Campo("NUM_DOC") == "8801";
            if (!dentro || (l.Reg() != "C195" && l.Reg() != "C197")) continue;
            std::string t;
            for (const auto& campo : l.Campos)
                t += (t.empty() ? "" : "|") + campo;
            linhas.push_back(t);
        }
        ASSERT_EQ(linhas.size(), 2u) << ::testing::PrintToString(linhas);
        const std::string codigo = linhas[0].substr(5, linhas[0].find('|', 5) - 5);
        EXPECT_EQ(linhas,
                  (std::vector<std::string>{"C195|" + codigo + "|Dif. Aliquota no vr de uso e consumo",
                                            "C197|SP70000001||M" + std::to_string(uso) + "|600,00|6,00|" +
                                                difal + "|0,00"}));
        EXPECT_EQ(a.Valores("0460", "COD_OBS"), std::vector<std::string>{codigo});
        ASSERT_EQ(a.Registros("E110").size(), 1u);
        const LinhaEFD e110 = a.Registros("E110")[0];
        EXPECT_EQ(e110.Campo("DEB_ESP"), difal);
        long long soma = 0;
        std::vector<std::string> difalE116;
        for (const auto& l : a.Registros("E116")) {
            soma += Centavos(l.Campo("VL_OR"));
            if (l.Campo("TXT_COMPL") == "Diferencial de Aliquota") difalE116.push_back(l.Campo("VL_OR"));
        }
        EXPECT_EQ(soma, Centavos(e110.Campo("VL_ICMS_RECOLHER")) + Centavos(e110.Campo("DEB_ESP")));
        EXPECT_EQ(difalE116, std::vector<std::string>{difal});
    }
}

} // namespace
