// The first generation's records under the outgoing utility bills and transport documents (C510,
// D110 with D120, D130, D160 with D162) and the codes block 0 lists for what the other blocks name
// (0400 for C170's COD_NAT, 0460 for the analytic lines' COD_OBS), as a table over "002" (2009),
// "003" (2010) and "004" (2011). The figures are the documents' values worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Leiaute {
    const char* Codigo;
    int Ano;
};

const std::vector<Leiaute>& Leiautes() {
    static const std::vector<Leiaute> l = {{"002", 2009}, {"003", 2010}, {"004", 2011}};
    return l;
}

std::string Codigo6(std::int64_t id) {
    std::string s = std::to_string(id % 1000000);
    return std::string(6 - s.size(), '0') + s;
}

std::set<std::string> Conjunto(const std::vector<std::string>& v) {
    std::set<std::string> s;
    for (const auto& x : v)
        if (!x.empty()) s.insert(x);
    return s;
}

// November of one year: a road carrier of São Paulo (outgoing transport notes of model 07 and a
// bill of lading of model 08 over its freight bills, a sale it carries) and an electricity trader
// (an outgoing electricity bill with a text, consumer-sale notes with texts, a telephone bill
// taken, a purchase of material for use and consumption).
struct Mes {
    int ano;
    erpdb::Fixture f;
    int transportadora = f.company(
        {.razaoSocial = "Rodoviário Paulista Transportes Ltda", .inscricaoEstadual = "110.042.490.114"});
    int energia = f.company(
        {.razaoSocial = "Comercializadora de Energia Paulista Ltda", .inscricaoEstadual = "111.072.115.110"});
    std::int64_t embarcador = f.participant(
        {.nome = "Metalúrgica Embarcadora S.A.", .inscricaoEstadual = "407.156.231.110", .uf = "SP"});
    std::int64_t destinatario = f.participant({.nome = "Distribuidora Carioca Ltda",
                                               .inscricaoEstadual = "86.123.45-2",
                                               .uf = "RJ",
                                               .cep = "20040-020",
                                               .cidade = "Rio de Janeiro",
                                               .codigoMunicipioIbge = "3304557"});
    std::int64_t industria =
        f.participant({.nome = "Indústria de Plásticos Ltda", .inscricaoEstadual = "244.198.768.113"});
    std::int64_t operadora =
        f.participant({.nome = "Operadora de Telefonia S.A.", .inscricaoEstadual = "108.383.949.112"});
    std::int64_t fornecedor =
        f.participant({.nome = "Papelaria Central Ltda", .inscricaoEstadual = "116.594.208.116"});
    std::int64_t frete =
        f.item({.nome = "Frete rodoviário de cargas", .ncm = "", .tipoEfd = "09", .tipoMaterial = "S"});
    std::int64_t coleta =
        f.item({.nome = "Coleta e entrega urbana", .ncm = "", .tipoEfd = "09", .tipoMaterial = "S"});
    std::int64_t kwh = f.item({.nome = "Energia elétrica", .unidade = "KWH", .ncm = "27160000"});
    std::int64_t lampada =
        f.item({.codigoProduto = "auto", .nome = "Lâmpada fluorescente", .unidade = "UN", .ncm = "85393100"});
    std::int64_t papel =
        f.item({.nome = "Papel sulfite A4", .unidade = "PCT", .ncm = "48025610", .tipoEfd = "07"});
    std::int64_t diesel = f.item({.nome = "Óleo diesel", .unidade = "L", .ncm = "27101921", .tipoEfd = "07"});
    std::int64_t nota07, nota08, venda, conta, cupomC300, cupomC350, telefone, compra;
    std::int64_t coletaSp = 0, entregaRj = 0;

    DateTime Dia(int d) const { return DateTime::fromCivil(ano, 11, d); }
    void Exec(const std::string& sql) { f.connection().execute(sql); }
    // An order category in the fiscal books with the switches named, for one outgoing document.
    void Categoria(std::int64_t nota, const std::vector<std::string>& registros) {
        std::string colunas, valores;
        for (const auto& r : registros) {
            colunas += ", EFD_REGISTRO" + r;
            valores += ", 1";
        }
        Exec("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL" +
             colunas + ") SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1, 'Categoria', 1" + valores +
             " FROM OBRIX_VEN.CATEGORIA_PEDIDO");
        Exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = (SELECT "
             "MAX(SEQUENCIAL_CATEGORIA_PEDIDO) FROM OBRIX_VEN.CATEGORIA_PEDIDO) WHERE ID_NOTA_FISCAL = " +
             std::to_string(nota));
    }
    std::string SaidaDe(std::int64_t nota) {
        return "(SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
               std::to_string(nota) + ")";
    }
    void Frete(std::int64_t id, std::int64_t transporte, std::int64_t carga, const std::string& placa,
               const std::string& valores) {
        Exec("INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, "
             "SEQUENCIAL_NOTA_SAIDA, "
             "ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, PLACA, "
             "UF_PLACA, QUEMPAGA, VALOR_TOTAL, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS) "
             "VALUES (" +
             std::to_string(id) + ", " + SaidaDe(transporte) + ", " + (carga ? SaidaDe(carga) : "NULL") +
             ", " + std::to_string(coletaSp) + ", " + std::to_string(entregaRj) + ", " +
             std::to_string(embarcador) + ", " + std::to_string(destinatario) + ", '" + placa +
             "', 'SP', 0, " + valores + ")");
    }

    explicit Mes(int a) : ano(a) {
        coletaSp = f.writer().city("01310-100", "São Paulo", "SP", "3550308");
        entregaRj = f.writer().city("20040-020", "Rio de Janeiro", "RJ", "3304557");
        // Model 07: two services to the shipper, intrastate at 12%.
        nota07 = f.document(
            {.empresa = transportadora,
             .participante = embarcador,
             .modelo = "07",
             .serie = "U",
             .emissao = Dia(6),
             .itens = {{.material = frete, .valorUnitario = 1000, .cfop = 5353, .aliquotaIcms = 12},
                       {.material = coleta, .valorUnitario = 500, .cfop = 5353, .aliquotaIcms = 12}}});
        Categoria(nota07, {"D100", "D110", "D120", "0200"});
        // The sale carried (a model 55 note of the carrier's client side) and the model 08 bill.
        venda = f.document({.empresa = transportadora,
                            .participante = destinatario,
                            .emissao = Dia(8),
                            .itens = {{.material = lampada,
                                       .quantidade = 200,
                                       .valorUnitario = 12.5,
                                       .cfop = 6102,
                                       .aliquotaIcms = 12}}});
        Exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET QUANTIDADE_VOLUMES = 20, PESO_BRUTO = 150.4, PESO_LIQUIDO = "
             "140.25 "
             "WHERE ID_NOTA_FISCAL = " +
             std::to_string(venda));
        nota08 = f.document(
            {.empresa = transportadora,
             .participante = embarcador,
             .modelo = "08",
             .serie = "1",
             .emissao = Dia(8),
             .itens = {{.material = frete, .valorUnitario = 2000, .cfop = 6352, .aliquotaIcms = 12}}});
        Categoria(nota08, {"D100", "D130", "D160", "D162", "0200"});
        Frete(1, nota07, 0, "ABC1234", "1500, 0, 0, 0, 0");
        Frete(2, nota08, venda, "XYZ9876", "2000, 50, 30, 20, 0");

        // The electricity bill to the industry, with a text: 10,000 kWh at 0.45, 18%.
        conta = f.document(
            {.empresa = energia,
             .participante = industria,
             .modelo = "06",
             .serie = "U",
             .emissao = Dia(10),
             .observacoes = "Leitura de 01/11 a 30/11",
             .itens = {{.material = kwh, .quantidade = 10000, .valorUnitario = 0.45, .cfop = 5252}}});
        Categoria(conta, {"C500", "C510", "0200"});
        // Consumer-sale notes with texts: one summarised by day (C300), one on its own (C350).
        cupomC300 = f.document(
            {.empresa = energia,
             .modelo = "02",
             .serie = "D",
             .emissao = Dia(12),
             .observacoes = "Venda balcao",
             .itens = {{.material = lampada, .quantidade = 4, .valorUnitario = 12.5, .cfop = 5102}}});
        Categoria(cupomC300, {"C300", "C310", "C320", "C321"});
        cupomC350 = f.document(
            {.empresa = energia,
             .modelo = "02",
             .serie = "E",
             .emissao = Dia(13),
             .observacoes = "Entrega a domicilio",
             .itens = {{.material = lampada, .quantidade = 2, .valorUnitario = 12.5, .cfop = 5102}}});
        Categoria(cupomC350, {"C350", "C370", "C390"});
        // The telephone bill taken, with a text.
        telefone = f.document({.empresa = energia,
                               .saida = false,
                               .participante = operadora,
                               .modelo = "22",
                               .serie = "U",
                               .emissao = Dia(4),
                               .observacoes = "Fatura de novembro",
                               .itens = {{.descricao = "Telefonia fixa",
                                          .valorUnitario = 300,
                                          .cfop = 1303,
                                          .cstIcms = "090",
                                          .aliquotaIcms = 0}}});
        Exec("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
             "LIVRO_FISCAL, "
             "EFD_REGISTROD500, EFD_REGISTROD590, EFD_REGISTRO0450) VALUES (91, 'Telefone', 1, 1, 1, 0)");
        Exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 91 WHERE ID_NOTA_FISCAL = " +
             std::to_string(telefone));
        // A purchase for use and consumption (no credit): paper and diesel.
        compra = f.document({.empresa = energia,
                             .saida = false,
                             .participante = fornecedor,
                             .emissao = Dia(3),
                             .itens = {{.material = papel,
                                        .quantidade = 10,
                                        .valorUnitario = 22,
                                        .cfop = 1556,
                                        .cstIcms = "090",
                                        .aliquotaIcms = 0},
                                       {.material = diesel,
                                        .quantidade = 100,
                                        .valorUnitario = 2.1,
                                        .cfop = 1653,
                                        .cstIcms = "060",
                                        .aliquotaIcms = 0}}});
        for (int empresa : {transportadora, energia})
            f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
    }
    ArquivoEFD Arquivo(int empresa, const std::string& codigo, const TempDir& dir) {
        return GeraNovembro(f.connection(), empresa, codigo, ano, dir);
    }
    std::string Texto(const std::string& sql) { return f.connection().selectValue(sql).asString(); }
};

// The model 07 note: its two items (D110), its route after the last item (D120), its analytic
// line; the model 08 bill: its freight bill (D130), its cargo (D160) and the sale carried (D162);
// each line's fields worked by hand, and the file consistent with the code's table.
TEST(EfdPrimeiraRegistros, TransportDocumentsGiveTheirComplementsByModel) {
    for (const auto& l : Leiautes()) {
        SCOPED_TRACE(l.Codigo);
        Mes m(l.Ano);
        TempDir dir;
        const ArquivoEFD a = m.Arquivo(m.transportadora, l.Codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, l.Codigo), std::vector<std::string>{});
        const std::string d = std::to_string(l.Ano);
        // Block D in file order: the 07 note, then the 08 bill.
        std::vector<std::string> bloco;
        for (const auto& x : a.Linhas)
            if (x.Reg() >= "D100" && x.Reg() < "D200") bloco.push_back(x.Reg());
        EXPECT_EQ(bloco, (std::vector<std::string>{"D100", "D110", "D110", "D120", "D190", "D100", "D130",
                                                   "D160", "D162", "D190"}));
        EXPECT_EQ(a.Valores("D100", "COD_MOD"), (std::vector<std::string>{"07", "08"}));
        const std::string m07 = "M" + std::to_string(m.frete), mColeta = "M" + std::to_string(m.coleta);
        std::vector<std::string> esperado = {
            "|D110|1|" + m07 + "|1000,00|0,00|", "|D110|2|" + mColeta + "|500,00|0,00|",
            "|D120|3550308|3304557|ABC1234|SP|",
            "|D130|||0|3550308|3304557|XYZ9876|2000,00|50,00|30,00|20,00|0,00|2000,00|SP|"};
        const auto texto = a.Texto();
        for (const auto& e : esperado)
            EXPECT_NE(std::find(texto.begin(), texto.end(), e), texto.end()) << e;
        const auto d160 = a.Registros("D160");
        ASSERT_EQ(d160.size(), 1u);
        const std::string cnpjRem = m.Texto(
            "SELECT REPLACE(REPLACE(REPLACE(CPF_CNPJ, '.', ''), '-', ''), '/', '') FROM OBRIX_VEN.ENTIDADE "
            "WHERE ID_ENTIDADE = " +
            std::to_string(m.embarcador));
        EXPECT_EQ(d160[0].Campo("CNPJ_CPF_REM"), cnpjRem);
        EXPECT_EQ(d160[0].Campo("IE_REM"), "407156231110");
        EXPECT_EQ(d160[0].Campo("COD_MUN_ORI"), "3550308");
        EXPECT_EQ(d160[0].Campo("IE_DEST"), "86123452");
        EXPECT_EQ(d160[0].Campo("COD_MUN_DEST"), "3304557");
        const auto d162 = a.Registros("D162");
        ASSERT_EQ(d162.size(), 1u);
        // The sale: 200 lamps at 12.50 = 2,500.00, 20 volumes, 150.40 kg gross, 140.25 kg net.
        EXPECT_EQ(d162[0].Campo("COD_MOD"), "55");
        EXPECT_EQ(d162[0].Campo("NUM_DOC"),
                  m.Texto("SELECT TO_CHAR(TO_NUMBER(DOCUMENTO)) FROM OBRIX_NFE.NOTA_FISCAL "
                          "WHERE ID_NOTA_FISCAL = " +
                          std::to_string(m.venda)));
        EXPECT_EQ(d162[0].Campo("DT_DOC"), "0811" + d);
        EXPECT_EQ(d162[0].Campo("VL_DOC"), "2500,00");
        EXPECT_EQ(d162[0].Campo("QTD_VOL"), "20");
        EXPECT_EQ(d162[0].Campo("PESO_BRT"), "150,40");
        EXPECT_EQ(d162[0].Campo("PESO_LIQ"), "140,25");
        // Each D110 item is listed in 0200.
        const auto itens = Conjunto(a.Valores("0200", "COD_ITEM"));
        EXPECT_TRUE(itens.count(m07) && itens.count(mColeta));
    }
}

// A cancelled model 07 note keeps its D100 line alone; a category without the switches gives no
// complement.
TEST(EfdPrimeiraRegistros, CancelledOrSwitchedOffTransportDocumentsHaveNoComplements) {
    Mes m(2011);
    m.Exec("UPDATE OBRIX_NFE.NOTA_FISCAL SET SITUACAO_NFE = 'C' WHERE ID_NOTA_FISCAL = " +
           std::to_string(m.nota07));
    m.Exec("UPDATE OBRIX_VEN.CATEGORIA_PEDIDO SET EFD_REGISTROD130 = 0, EFD_REGISTROD162 = 0");
    TempDir dir;
    const ArquivoEFD a = m.Arquivo(m.transportadora, "004", dir);
    std::vector<std::string> bloco;
    for (const auto& x : a.Linhas)
        if (x.Reg() >= "D100" && x.Reg() < "D200") bloco.push_back(x.Reg());
    EXPECT_EQ(bloco, (std::vector<std::string>{"D100", "D100", "D160", "D190"}));
}

// The outgoing electricity bill: one C510 line per item, whose CST, CFOP and rate are its C590
// line's, the item in 0200 and its unit in 0190.
TEST(EfdPrimeiraRegistros, OutgoingUtilityBillGivesItsItems) {
    for (const auto& l : Leiautes()) {
        SCOPED_TRACE(l.Codigo);
        Mes m(l.Ano);
        TempDir dir;
        const ArquivoEFD a = m.Arquivo(m.energia, l.Codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, l.Codigo), std::vector<std::string>{});
        const auto c510 = a.Registros("C510");
        ASSERT_EQ(c510.size(), 1u);
        // 10,000 kWh at 0.45 = 4,500.00; ICMS 18% = 810.00; PIS 1.65% = 74.25; COFINS 7.6% = 342.00.
        const std::string item = "M" + std::to_string(m.kwh);
        EXPECT_EQ(a.Texto()[static_cast<std::size_t>(c510[0].Numero - 1)],
                  "|C510|1|" + item +
                      "||10000,000|KWH|4500,00|0,00|000|5252|4500,00|18,00|810,00|0,00|0,00|0,00|0|" +
                      std::to_string(m.industria) + "|74,25|342,00||");
        const auto c590 = a.Registros("C590");
        ASSERT_EQ(c590.size(), 1u);
        EXPECT_EQ(c590[0].Campo("CST_ICMS") + c590[0].Campo("CFOP") + c590[0].Campo("ALIQ_ICMS"),
                  "000525218,00");
        EXPECT_EQ(c590[0].Campo("VL_ICMS"), "810,00");
        EXPECT_EQ(c590[0].Numero, c510[0].Numero + 1);
        EXPECT_TRUE(Conjunto(a.Valores("0200", "COD_ITEM")).count(item));
        EXPECT_TRUE(Conjunto(a.Valores("0190", "UNID")).count("KWH"));
    }
}

// Guide 0400 and 0460 field 02: each code listed is named by a record of the other blocks and
// each code named is listed. 0400: the CFOPs of the purchase's items (1556, 1653) as C170 names
// them. 0460: "002" names the texts in C320, C590 and D590; "003" in C320, C390 and D590; "004" in
// none.
TEST(EfdPrimeiraRegistros, NaturesAndObservationsListedAreThoseRecordsName) {
    for (const auto& l : Leiautes()) {
        SCOPED_TRACE(l.Codigo);
        Mes m(l.Ano);
        TempDir dir;
        const ArquivoEFD a = m.Arquivo(m.energia, l.Codigo, dir);
        EXPECT_EQ(Conjunto(a.Valores("0400", "COD_NAT")), (std::set<std::string>{"1556", "1653"}));
        EXPECT_EQ(Conjunto(a.Valores("0400", "COD_NAT")), Conjunto(a.Valores("C170", "COD_NAT")));

        std::set<std::string> nomeados;
        for (const char* reg : {"C320", "C390", "C590", "D590"})
            for (const auto& c : Conjunto(a.Valores(reg, "COD_OBS")))
                nomeados.insert(c);
        std::set<std::string> esperados;
        const std::string codigo = l.Codigo;
        if (codigo == "002") esperados = {Codigo6(m.cupomC300), Codigo6(m.conta), Codigo6(m.telefone)};
        if (codigo == "003") esperados = {Codigo6(m.cupomC300), Codigo6(m.cupomC350), Codigo6(m.telefone)};
        EXPECT_EQ(nomeados, esperados);
        EXPECT_EQ(Conjunto(a.Valores("0460", "COD_OBS")), esperados);
        const auto linhas0460 = a.Registros("0460");
        EXPECT_EQ(linhas0460.size(), esperados.size());
        for (const auto& x : linhas0460)
            if (x.Campo("COD_OBS") == Codigo6(m.telefone)) {
                EXPECT_EQ(x.Campo("TXT"), "Fatura de novembro");
            }
    }
}

// 0100 names the accountant of the run company's exercise configuration, not the one of a later
// configuration of another company of the establishment (a second ERP company whose configuration
// holds the placeholder accountant).
TEST(EfdPrimeiraRegistros, TheAccountantIsTheRunCompanysNotTheGroupsLatest) {
    for (const Leiaute& l : Leiautes()) {
        SCOPED_TRACE(l.Codigo);
        erpdb::Fixture f;
        const int empresa = f.company(
            {.razaoSocial = "Alfa Ltda", .cnpj = "11222333000181", .inscricaoEstadual = "110.042.490.114"});
        const int deposito = f.company(
            {.razaoSocial = "Alfa Depósito", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        f.document({.empresa = empresa,
                    .participante = f.participant({}),
                    .emissao = DateTime::fromCivil(l.Ano, 11, 5),
                    .itens = {{.material = f.item({})}}});
        const auto apuracao = f.assessment(
            {.empresa = empresa, .ano = l.Ano, .mes = 11, .fechada = true, .nomeContador = "Contador Certo"});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), l.Ano, 11);
        // The second company's configuration came later (the higher id), with the placeholder.
        platform::db::Params p;
        p.set("e", empresa);
        p.set("d", deposito);
        ASSERT_LT(
            f.connection()
                .selectValue("SELECT MAX(ID_CONFIGURACAO_EXERCICIO) FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO"
                             " WHERE CODIGO_EMPRESA = :e",
                             p)
                .asInt64(),
            f.connection()
                .selectValue("SELECT MAX(ID_CONFIGURACAO_EXERCICIO) FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO"
                             " WHERE CODIGO_EMPRESA = :d AND CONTADOR_NOME = 'Contador da Empresa'",
                             p)
                .asInt64());
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), l.Ano, 11);
        o.Empresas = {empresa};
        Gera(f.connection(), o, efd::PerfilEFD(l.Codigo));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", l.Codigo);
        EXPECT_EQ(a.Valores("0100", "NOME"), std::vector<std::string>{"Contador Certo"});
    }
}

} // namespace
