// The first generation's records beyond the documents (layout codes "002" to "004"): the ICMS-ST
// assessment per state of block E (each state its own assessment), the IPI adjustments of E520
// and E530, the CIAP of block 0 and block G ("004"), and the demo months with their ST sales to
// Rio de Janeiro, export and fixed assets, each file checked line by line against its code's
// table and its figures against the rows they come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// VL_RETENCAO_ST, the eighth field of E210 (its name unreadable in the guide's table).
constexpr std::size_t kRetencaoSt = 7;

long long Centavos(const std::string& valor) {
    if (valor.empty()) return 0;
    std::string x = valor;
    std::replace(x.begin(), x.end(), ',', '.');
    return std::llround(std::stod(x) * 100);
}

const LinhaEFD* Filho(const ArquivoEFD& a, const std::string& pai, const std::string& campoPai,
                      const std::string& valor, const std::string& reg) {
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == pai)
            dentro = l.Campo(campoPai) == valor;
        else if (dentro && l.Reg() == reg)
            return &l;
    }
    return nullptr;
}

std::vector<const LinhaEFD*> Filhos(const ArquivoEFD& a, const std::string& pai, const std::string& campoPai,
                                    const std::string& valor, const std::string& reg) {
    std::vector<const LinhaEFD*> v;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == pai)
            dentro = l.Campo(campoPai) == valor;
        else if (dentro && l.Reg() == reg)
            v.push_back(&l);
    }
    return v;
}

// The file of November of `ano` of the company alone in the layout `codigo`, read back.
ArquivoEFD GeraMes(erpdb::Fixture& f, int empresa, int ano, const std::string& codigo, const TempDir& dir) {
    efd::TOpcoesEFD o = Opcoes(empresa, 0, (dir / "efd.txt").string(), ano, 11);
    o.Empresas = {empresa};
    Gera(f.connection(), o, efd::PerfilEFD(codigo));
    return LeArquivoEFD(dir / "efd.txt", codigo);
}

// A month of a São Paulo company with ST sales to Rio de Janeiro and Minas Gerais: its principal
// assessment with one ST assessment for Rio de Janeiro (a credit adjustment and a credit
// reversal) and two rows for Minas Gerais (a state recorded twice), and its IPI assessment with
// the reversal of a debit and the reversal of a credit.
struct MesSt {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Beta Indústria Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t clienteRj = f.participant({.nome = "Cliente Fluminense Ltda", .uf = "RJ"});
    std::int64_t clienteMg = f.participant({.nome = "Cliente Mineiro Ltda", .uf = "MG"});
    std::int64_t produto = f.item({.nome = "Biscoito recheado", .unidade = "CX", .ncm = "19053100"});
    std::int64_t apuracao = 0;

    explicit MesSt(int a) : ano(a) {
        for (const auto& [cliente, dia] : {std::pair{clienteRj, 5}, std::pair{clienteMg, 9}})
            f.document({.empresa = empresa,
                        .participante = cliente,
                        .emissao = DateTime::fromCivil(ano, 11, dia),
                        .itens = {{.material = produto,
                                   .quantidade = 100,
                                   .valorUnitario = 10,
                                   .cfop = 6401,
                                   .cstIcms = "010",
                                   .aliquotaIcms = 12,
                                   .mvaSt = 45,
                                   .aliquotaIcmsSt = 18}}});
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        auto& c = f.connection();
        const std::string id = std::to_string(apuracao);
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES "
                  "(9101, 'Ressarcimento ST a apropriar', 'C', 0)");
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES "
                  "(9102, 'Estorno de credito ST', 'C', 1)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA) "
            "VALUES (9201, " +
            id + ", 'RJ', 120.55)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA) "
            "VALUES (9202, " +
            id + ", 'MG', 80.10)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA) "
            "VALUES (9203, " +
            id + ", 'MG', 19.90)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
            "ID_HISTORICO_ICMS, VALOR) VALUES (9301, 9201, 9101, 10)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
            "ID_HISTORICO_ICMS, VALOR) VALUES (9302, 9201, 9102, 4)");
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_IPI (ID_HISTORICO_IPI, DESCRICAO, TIPO, ESTORNO) VALUES "
                  "(9401, 'Estorno de debito de IPI', 'D', 1)");
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_IPI (ID_HISTORICO_IPI, DESCRICAO, TIPO, ESTORNO) VALUES "
                  "(9402, 'Estorno de credito de IPI', 'C', 1)");
        c.execute(
            "INSERT INTO OBRIX_FIS.APURACAO_IPI (ID_APURACAO_IPI, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL) "
            "SELECT ID_APURACAO_ICMS, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL FROM OBRIX_FIS.APURACAO_ICMS "
            "WHERE ID_APURACAO_ICMS = " +
            id +
            " AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.APURACAO_IPI P "
            "WHERE P.ID_APURACAO_IPI = " +
            id + ")");
        c.execute("INSERT INTO OBRIX_FIS.APURACAO_IPI_ITEM (ID_APURACAO_IPI_ITEM, ID_APURACAO_IPI, "
                  "ID_HISTORICO_IPI, VALOR, CODIGO_AJUSTE) VALUES (9501, " +
                  id + ", 9401, 7, '002')");
        c.execute("INSERT INTO OBRIX_FIS.APURACAO_IPI_ITEM (ID_APURACAO_IPI_ITEM, ID_APURACAO_IPI, "
                  "ID_HISTORICO_IPI, VALOR, CODIGO_AJUSTE) VALUES (9502, " +
                  id + ", 9402, 3, '102')");
        erpdb::demoEfdPrimeiraGeracao(c, ano, 11);
    }

    ArquivoEFD Gera(const std::string& codigo, const TempDir& dir) {
        return GeraMes(f, empresa, ano, codigo, dir);
    }
};

// E210 is the assessment of its E200's state in every code ("002" included), a state recorded
// twice adds up instead of failing, E220 carries ICMS-ST codes and E210 sums them, a credit
// reversal is another debit; E520 takes a debit reversal as another credit and a credit reversal
// as another debit, as E530 lists them.
TEST(EfdPrimeiraStIpiCiap, StAndIpiAssessmentsPerCode) {
    const std::pair<const char*, int> casos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};
    for (const auto& [codigo, ano] : casos) {
        SCOPED_TRACE(codigo);
        MesSt m(ano);
        TempDir dir;
        const ArquivoEFD a = m.Gera(codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        EXPECT_EQ(a.Valores("E200", "UF"), (std::vector<std::string>{"MG", "RJ"}));
        EXPECT_EQ(a.Registros("E210").size(), 2u);

        const LinhaEFD* rj = Filho(a, "E200", "UF", "RJ", "E210");
        ASSERT_NE(rj, nullptr);
        EXPECT_EQ(rj->Campo("IND_MOV_ST"), "1");
        EXPECT_EQ(rj->Campo(kRetencaoSt), "120,55");
        EXPECT_EQ(rj->Campo("VL_OUT_CRED_ST"), "10,00");
        EXPECT_EQ(rj->Campo("VL_OUT_DEB_ST"), "4,00");
        EXPECT_EQ(rj->Campo("VL_SLD_DEV_ANT_ST"), "114,55"); // 120,55 + 4 - 10
        EXPECT_EQ(rj->Campo("VL_ICMS_RECOL_ST"), "114,55");
        std::vector<std::string> codigos;
        for (const auto* l : Filhos(a, "E200", "UF", "RJ", "E220"))
            codigos.push_back(l->Campo("COD_AJ_APUR"));
        EXPECT_EQ(codigos, (std::vector<std::string>{"RJ129999", "RJ119999"}));

        const LinhaEFD* mg = Filho(a, "E200", "UF", "MG", "E210");
        ASSERT_NE(mg, nullptr);
        EXPECT_EQ(mg->Campo(kRetencaoSt), "100,00");
        EXPECT_TRUE(Filhos(a, "E200", "UF", "MG", "E220").empty());

        const auto e520 = a.Registros("E520");
        ASSERT_EQ(e520.size(), 1u);
        EXPECT_EQ(e520[0].Campo("VL_OD_IPI"), "3,00");
        EXPECT_EQ(e520[0].Campo("VL_OC_IPI"), "7,00");
        const auto e530 = a.Registros("E530");
        ASSERT_EQ(e530.size(), 2u);
        EXPECT_EQ(e530[0].Campo("IND_AJ"), "0");
        EXPECT_EQ(e530[0].Campo("VL_AJ"), "3,00");
        EXPECT_EQ(e530[1].Campo("IND_AJ"), "1");
        EXPECT_EQ(e530[1].Campo("VL_AJ"), "7,00");
    }
}

// A month without any ST: no E200; with the company registered as substitute in another state,
// 0015 names the company's own registration there and E200 has that state with an E210 of a
// period without ST operations.
TEST(EfdPrimeiraStIpiCiap, SubstituteRegistrationWithoutOperations) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Gama Ltda", .inscricaoEstadual = "110.042.490.114"});
    const std::int64_t cliente =
        f.participant({.nome = "Cliente Ltda", .inscricaoEstadual = "114.863.441.110"});
    f.document({.empresa = empresa, .participante = cliente, .emissao = DateTime::fromCivil(2011, 11, 4)});
    f.assessment({.empresa = empresa, .ano = 2011, .mes = 11, .fechada = true});
    erpdb::demoEfdPrimeiraGeracao(f.connection(), 2011, 11);
    TempDir dir;
    ArquivoEFD a = GeraMes(f, empresa, 2011, "004", dir);
    EXPECT_TRUE(a.Registros("0015").empty());
    EXPECT_TRUE(a.Registros("E200").empty());

    f.connection().execute(
        "INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, "
        "UF, INSCRICAO_ESTADUAL) VALUES (77, " +
        std::to_string(empresa) + ", 'PR', '90.123.456-78')");
    a = GeraMes(f, empresa, 2011, "004", dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});
    const auto r0015 = a.Registros("0015");
    ASSERT_EQ(r0015.size(), 1u);
    EXPECT_EQ(r0015[0].Campo("UF_ST"), "PR");
    EXPECT_EQ(r0015[0].Campo("IE_ST"), "9012345678");
    EXPECT_EQ(a.Valores("E200", "UF"), std::vector<std::string>{"PR"});
    const auto e210 = a.Registros("E210");
    ASSERT_EQ(e210.size(), 1u);
    EXPECT_EQ(e210[0].Campo("IND_MOV_ST"), "0");
    EXPECT_EQ(e210[0].Campo("VL_ICMS_RECOL_ST"), "0,00");
    EXPECT_TRUE(a.Registros("E250").empty());
}

// A month of "004" with a fixed asset: 0300/0305/0500/0600 and block G; G110's total counts each
// outgoing document once (a note of two items, an export), the taxed-and-exported share over
// it; without exits the share is 0 instead of a division by zero. "003" has no CIAP records.
struct MesCiap {
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Delta Indústria Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t fornecedor =
        f.participant({.nome = "Máquinas Paulistas Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t cliente = f.participant({.nome = "Cliente Ltda", .inscricaoEstadual = "114.863.441.110"});
    std::int64_t estrangeiro =
        f.participant({.nome = "Harbor Trading Inc.", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
    std::int64_t maquina =
        f.item({.nome = "Empilhadeira", .unidade = "UN", .ncm = "84271019", .tipoEfd = "08"});
    std::int64_t produto = f.item({.nome = "Farinha de trigo", .unidade = "FD", .ncm = "11010010"});
    int ano;

    MesCiap(int a, bool vendas) : ano(a) {
        const std::int64_t nota =
            f.document({.empresa = empresa,
                        .saida = false,
                        .participante = fornecedor,
                        .emissao = DateTime::fromCivil(ano, 11, 3),
                        .itens = {{.material = maquina, .valorUnitario = 48000, .cfop = 1551}}});
        if (vendas) {
            f.document(
                {.empresa = empresa,
                 .participante = cliente,
                 .emissao = DateTime::fromCivil(ano, 11, 10),
                 .itens = {{.material = produto, .quantidade = 10, .valorUnitario = 50, .cfop = 5101},
                           {.material = produto, .quantidade = 5, .valorUnitario = 20, .cfop = 5101}}});
            f.document({.empresa = empresa,
                        .participante = estrangeiro,
                        .emissao = DateTime::fromCivil(ano, 11, 12),
                        .itens = {{.material = produto,
                                   .quantidade = 40,
                                   .valorUnitario = 10,
                                   .cfop = 7101,
                                   .cstIcms = "041",
                                   .aliquotaIcms = 0}}});
        }
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        auto& c = f.connection();
        const std::string e = std::to_string(empresa), nf = std::to_string(nota);
        c.execute(
            "INSERT INTO OBRIX_GER.OBJETO_CUSTO (ID_OBJETO_CUSTO, CODIGO_EMPRESA, CODIGO, DESCRICAO, ATIVO) "
            "VALUES (31, " +
            e + ", '1.02.003', 'Expedicao', 1)");
        c.execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, DESCRICAO, "
                  "GRUPO_CONTAS) VALUES (41, '1.2.03.001', 'Maquinas e equipamentos', '01')");
        c.execute("INSERT INTO OBRIX_FIS.CATEGORIA_BEM (ID_CATEGORIA_BEM, DESCRICAO, ID_CONTA_AQUISICAO) "
                  "VALUES (21, 'Maquinas', 41)");
        c.execute(
            "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, ID_CATEGORIA_BEM, "
            "ID_OBJETO_CUSTO, SEQUENCIAL_ITEM_ENTRADA, LOCALIZACAO, VIDA_UTIL, DATA_AQUISICAO) "
            "SELECT 11, " +
            e +
            ", 'IMB-1', 'Empilhadeira', 21, 31, I.SEQUENCIAL_ITEM_ENTRADA, 'Doca', 10, "
            "N.DATA_EMISSAO FROM OBRIX_MAT.ITEM_ENTRADA I JOIN OBRIX_NFE.ITEM_NOTA T ON "
            "T.ID_ITEM_NOTA = I.ID_ITEM_NOTA JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
            "T.ID_NOTA_FISCAL WHERE T.ID_NOTA_FISCAL = " +
            nf);
        c.execute(
            "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
            "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (51, 11, TO_DATE('03/11/" +
            std::to_string(ano) + "', 'DD/MM/YYYY'), 1, 180, 8640, 1)");
        erpdb::demoEfdPrimeiraGeracao(c, ano, 11);
    }

    ArquivoEFD Gera(const std::string& codigo, const TempDir& dir) {
        return GeraMes(f, empresa, ano, codigo, dir);
    }
    long long Soma(const std::string& sql) {
        return std::llround(f.connection().selectValue(sql).asFloat() * 100);
    }
};

TEST(EfdPrimeiraStIpiCiap, CiapAssetsAndBlockG) {
    MesCiap m(2011, true);
    TempDir dir;
    const ArquivoEFD a = m.Gera("004", dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});
    const auto r0300 = a.Registros("0300");
    ASSERT_EQ(r0300.size(), 1u);
    EXPECT_EQ(r0300[0].Campo("COD_IND_BEM"), "IMB-1");
    EXPECT_EQ(r0300[0].Campo("IDENT_MERC"), "1");
    EXPECT_EQ(r0300[0].Campo("COD_CTA"), "1.2.03.001");
    ASSERT_EQ(a.Registros("0305").size(), 1u);
    EXPECT_EQ(a.Registros("0305")[0].Campo("COD_CCUS"), "1.02.003");
    EXPECT_EQ(a.Registros("0305")[0].Campo("VIDA_UTIL"), "120");
    EXPECT_EQ(a.Valores("0500", "COD_CTA"), std::vector<std::string>{"1.2.03.001"});
    EXPECT_EQ(a.Valores("0600", "COD_CCUS"), std::vector<std::string>{"1.02.003"});
    // The supplier of the asset's note and its item are listed in block 0.
    const auto participantes = a.Valores("0150", "COD_PART");
    EXPECT_NE(std::find(participantes.begin(), participantes.end(), std::to_string(m.fornecedor)),
              participantes.end());
    const auto itens = a.Valores("0200", "COD_ITEM");
    for (const auto& l : a.Registros("G140"))
        EXPECT_NE(std::find(itens.begin(), itens.end(), l.Campo("COD_ITEM")), itens.end())
            << l.Campo("COD_ITEM");

    EXPECT_EQ(a.Registros("G001")[0].Campo("IND_MOV"), "0");
    const auto g110 = a.Registros("G110");
    ASSERT_EQ(g110.size(), 1u);
    // Each outgoing document once: the two-item note and the export, by their totals.
    const long long total =
        m.Soma("SELECT SUM(VALOR_TOTAL) FROM OBRIX_NFE.NOTA_FISCAL WHERE TIPO_DOCUMENTO = 1");
    const long long exportado =
        m.Soma("SELECT SUM(VALOR_CONTABIL) FROM OBRIX_NFE.ITEM_NOTA WHERE CFOP = 7101");
    const long long tributado = m.Soma("SELECT SUM(I.VALOR_CONTABIL) FROM OBRIX_NFE.ITEM_NOTA I WHERE "
                                       "I.TIPO_DOCUMENTO = 1 AND I.VALOR_ICMS > 0 AND I.CFOP <> 7101");
    EXPECT_EQ(Centavos(g110[0].Campo("VL_TOTAL")), total);
    EXPECT_EQ(Centavos(g110[0].Campo("VL_TRIB_EXP")), tributado + exportado);
    EXPECT_EQ(g110[0].Campo("SOM_PARC"), "180,00");
    const double indice =
        std::round(static_cast<double>(tributado + exportado) / static_cast<double>(total) * 10000) / 10000;
    EXPECT_EQ(Centavos(g110[0].Campo("IND_PER_SAI")), std::llround(indice * 100));
    EXPECT_EQ(Centavos(g110[0].Campo("ICMS_APROP")), std::llround(180 * indice * 100));
    const auto g125 = a.Registros("G125");
    ASSERT_EQ(g125.size(), 1u);
    EXPECT_EQ(g125[0].Campo("TIPO_MOV"), "IM");
    EXPECT_EQ(g125[0].Campo("NUM_PARC"), "001");
    ASSERT_EQ(a.Registros("G130").size(), 1u);
    EXPECT_EQ(a.Registros("G130")[0].Campo("COD_PART"), std::to_string(m.fornecedor));

    // The same month in "003": no CIAP records, no block G.
    MesCiap antes(2010, true);
    TempDir dir3;
    const ArquivoEFD b = antes.Gera("003", dir3);
    EXPECT_EQ(VerificaArquivoEFD(b, "003"), std::vector<std::string>{});
    for (const char* reg : {"0300", "0305", "0500", "0600", "G001", "G110"})
        EXPECT_TRUE(b.Registros(reg).empty()) << reg;
}

TEST(EfdPrimeiraStIpiCiap, G110WithoutExitsHasNoShare) {
    MesCiap m(2011, false);
    TempDir dir;
    const ArquivoEFD a = m.Gera("004", dir);
    EXPECT_EQ(VerificaArquivoEFD(a, "004"), std::vector<std::string>{});
    const auto g110 = a.Registros("G110");
    ASSERT_EQ(g110.size(), 1u);
    EXPECT_EQ(g110[0].Campo("VL_TOTAL"), "0,00");
    EXPECT_EQ(g110[0].Campo("IND_PER_SAI"), "0,0000");
    EXPECT_EQ(g110[0].Campo("ICMS_APROP"), "0,00");
}

// The demo months: the ST sales to Rio de Janeiro with the state's assessment (E210's retention
// the ST of the analytic lines of those sales, E250 what E210 leaves to pay), the export with its
// declaration (1100, 1105 naming an item 0200 lists) and, in 2011, the two forklifts of the CIAP.
class EfdDemoPrimeiraStIpiCiap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        conexao_ = BancoDemo({.documents = 700});
        pasta_ = std::make_unique<TempDir>();
    }
    static void TearDownTestSuite() {
        pasta_.reset();
        conexao_.reset();
    }
    static inline std::unique_ptr<platform::db::Connection> conexao_;
    static inline std::unique_ptr<TempDir> pasta_;
};

TEST_F(EfdDemoPrimeiraStIpiCiap, MonthsCarryStExportAndCiap) {
    const int empresa = erpdb::kDemoCompanies[0];
    const std::pair<const char*, int> casos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};
    for (const auto& [codigo, ano] : casos) {
        SCOPED_TRACE(codigo);
        const auto caminho = *pasta_ / (std::string("efd-") + codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        Gera(*conexao_, o, efd::PerfilEFD(codigo));
        const ArquivoEFD a = LeArquivoEFD(caminho, codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});

        EXPECT_EQ(a.Valores("0015", "UF_ST"), std::vector<std::string>{"RJ"});
        const LinhaEFD* e210 = Filho(a, "E200", "UF", "RJ", "E210");
        ASSERT_NE(e210, nullptr);
        long long st = 0;
        for (const auto& l : a.Registros("C190"))
            if (l.Campo("CFOP") == "6401") st += Centavos(l.Campo("VL_ICMS_ST"));
        EXPECT_GT(st, 0);
        EXPECT_EQ(Centavos(e210->Campo(kRetencaoSt)), st);
        const LinhaEFD* e250 = Filho(a, "E200", "UF", "RJ", "E250");
        ASSERT_NE(e250, nullptr);
        EXPECT_EQ(e250->Campo("COD_OR"), "999");
        EXPECT_EQ(e250->Campo("VL_OR"), e210->Campo("VL_ICMS_RECOL_ST"));

        ASSERT_EQ(a.Registros("1100").size(), 1u);
        EXPECT_EQ(a.Registros("1001")[0].Campo("IND_MOV"), "0");
        EXPECT_EQ(a.Registros("1100")[0].Campo("PAIS"), "249");
        const auto itens = a.Valores("0200", "COD_ITEM");
        ASSERT_FALSE(a.Registros("1105").empty());
        for (const auto& l : a.Registros("1105"))
            EXPECT_NE(std::find(itens.begin(), itens.end(), l.Campo("COD_ITEM")), itens.end());

        const bool ciap = std::string(codigo) == "004";
        EXPECT_EQ(a.Registros("0300").size(), ciap ? 2u : 0u);
        EXPECT_EQ(a.Registros("G125").size(), ciap ? 2u : 0u);
        if (ciap) {
            EXPECT_EQ(a.Valores("G125", "TIPO_MOV"), (std::vector<std::string>{"SI", "IM"}));
            EXPECT_EQ(a.Registros("G110")[0].Campo("SOM_PARC"), "708,76");
        }
    }
}

} // namespace
