// The demo month's "018" file of every demo company, checked line by line against the published
// register table and against its own counts; the São Paulo group's file holds every kind of line
// of blocks C and D its documents give, and its analytic lines sum up their documents' items.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "framework/u_obrix.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

// One demo database for the suite, and the file of the São Paulo group (company 1 with its
// establishment 2) of the demo month.
class EfdDemo018 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        conexao_ = BancoDemo({.documents = 700});
        pasta_ = std::make_unique<TempDir>();
        grupoSp_ = std::make_unique<ArquivoEFD>(GeraArquivo(erpdb::kDemoCompanies[0]));
    }
    static void TearDownTestSuite() {
        grupoSp_.reset();
        pasta_.reset();
        conexao_.reset();
    }

    static ArquivoEFD GeraArquivo(int empresa) {
        const auto apuracao = ApuracaoDemo(*conexao_, empresa);
        const auto caminho = *pasta_ / ("efd-" + std::to_string(empresa) + ".txt");
        Gera(*conexao_, Opcoes(empresa, apuracao, caminho.string()));
        return LeArquivoEFD(caminho);
    }

    // The month's period and the São Paulo group's codes, bound in every statement below.
    static Params Periodo() {
        Params p;
        p.set("a", erpdb::kDemoCompanies[0]);
        p.set("b", erpdb::kDemoCompanies[1]);
        p.set("ini", DateTime::fromCivil(2024, 11, 1));
        p.set("fim", DateTime::fromCivil(2024, 11, 30));
        return p;
    }

    static platform::db::Connection& c() { return *conexao_; }
    static const ArquivoEFD& grupoSp() { return *grupoSp_; }

private:
    static inline std::unique_ptr<platform::db::Connection> conexao_;
    static inline std::unique_ptr<TempDir> pasta_;
    static inline std::unique_ptr<ArquivoEFD> grupoSp_;
};

// An amount of the file ("1234,56") in cents.
long long Centavos(const std::string& valor) {
    std::string x = valor;
    std::replace(x.begin(), x.end(), ',', '.');
    return std::llround(std::stod(x) * 100);
}

double Soma(const std::vector<std::string>& valores) {
    long long t = 0;
    for (const auto& v : valores)
        t += Centavos(v);
    return static_cast<double>(t) / 100;
}

TEST_F(EfdDemo018, EveryCompanysFileIsConsistentWithTheLayout) {
    for (int empresa : erpdb::kDemoCompanies) {
        SCOPED_TRACE("empresa " + std::to_string(empresa));
        const ArquivoEFD a = empresa == erpdb::kDemoCompanies[0] ? grupoSp() : GeraArquivo(empresa);
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        EXPECT_GT(a.Registros("0150").size(), 0u);
        EXPECT_GT(a.Registros("0200").size(), 0u);
        if (empresa == 1) {
            // The forklift of the CIAP with its use, account and cost centre (beside the forklift
            // of December 2023 in its twelfth installment); the product renamed in the month with
            // its former description.
            const auto bens = a.Registros("0300");
            ASSERT_EQ(bens.size(), 2u);
            EXPECT_EQ(bens[0].Campo(1), "IMB-000125");
            EXPECT_EQ(bens[1].Campos,
                      (std::vector<std::string>{"0300", "IMB-000157", "1", "Empilhadeira eletrica 2,5 t", "",
                                                a.Registros("0500").at(0).Campo(5), "48"}));
            EXPECT_EQ(a.Registros("0305").at(0).Campos,
                      (std::vector<std::string>{"0305", "1.02.003", "Galpão de expedição", "120"}));
            EXPECT_EQ(a.Registros("0600").at(0).Campos,
                      (std::vector<std::string>{"0600", "02012009", "1.02.003", "Expedição e armazenagem"}));
            // The analytic lines sum up to the items of the month's documents of register C100.
            auto total = [&](const char* coluna) {
                return std::round(
                           c().selectValue(
                                  std::string("SELECT SUM(T.") + coluna + ") FROM (SELECT " + coluna +
                                      ", CODIGO_EMPRESA, REGISTRO_EFD, COD_SIT, "
                                      "GREATEST(DATA_SAIDA_ENTRADA, DATA_EMISSAO) D FROM "
                                      "OBRIX_FIS.V_NOTA_ENTRADA_ICMS UNION ALL SELECT " +
                                      coluna +
                                      ", CODIGO_EMPRESA, REGISTRO_EFD, COD_SIT, DATA_EMISSAO FROM "
                                      "OBRIX_FIS.V_NOTA_SAIDA_ICMS) T WHERE T.CODIGO_EMPRESA IN (:a, :b) AND "
                                      "T.REGISTRO_EFD = 'C100' AND T.COD_SIT NOT IN ('02', '03', '04', '05') "
                                      "AND T.D >= :ini AND T.D < :fim + 1",
                                  Periodo())
                               .asFloat() *
                           100) /
                       100;
            };
            EXPECT_GT(a.Registros("C190").size(), 10u);
            // The electricity bills of the month, each with its analytic line.
            EXPECT_GT(a.Registros("C500").size(), 0u);
            EXPECT_GE(a.Registros("C590").size(), a.Registros("C500").size());
            // The month's voided numbers and denied documents are not written: situations 04 and
            // 05 end with 2022.
            for (const char* reg : {"C100", "D100"})
                for (const auto& sit : a.Valores(reg, 5))
                    EXPECT_TRUE(sit != "04" && sit != "05") << reg << " " << sit;
            EXPECT_DOUBLE_EQ(Soma(a.Valores("C190", 4)), total("VALOR_CONTABIL"));
            EXPECT_DOUBLE_EQ(Soma(a.Valores("C190", 6)), total("VALOR_ICMS"));
            EXPECT_DOUBLE_EQ(Soma(a.Valores("C190", 5)), total("BASE_CALCULO_ICMS"));
        }
        // Each participant, unit and item once.
        for (const auto& [reg, campo] :
             {std::pair<const char*, int>{"0150", 1}, {"0190", 1}, {"0200", 1}, {"0400", 1}}) {
            auto v = a.Valores(reg, static_cast<std::size_t>(campo));
            std::sort(v.begin(), v.end());
            EXPECT_EQ(std::adjacent_find(v.begin(), v.end()), v.end()) << reg;
        }
    }
}

TEST_F(EfdDemo018, TheSaoPauloFileHoldsEveryKindOfLineOfBlocksCAndD) {
    const ArquivoEFD& a = grupoSp();
    for (const char* reg :
         {"C100", "C101", "C110", "C140", "C141", "C170", "C190", "C195", "C197", "C500", "C590",
          "C800", "C850", "C855", "D100", "D101", "D190", "D195", "D197", "D500", "D590"}) {
        EXPECT_GT(a.Registros(reg).size(), 0u) << reg;
        // Block 9 counts what the file holds.
        const auto l9900 = std::find_if(a.Linhas.begin(), a.Linhas.end(), [&](const LinhaEFD& l) {
            return l.Reg() == "9900" && l.Campo(1) == reg;
        });
        ASSERT_NE(l9900, a.Linhas.end()) << reg;
        EXPECT_EQ(l9900->Campo(2), std::to_string(a.Registros(reg).size())) << reg;
    }
}

// Per register, the file's analytic lines summed per CST, CFOP and rate against the same sums of
// the items of the register's documents, read from the database: operation value, ICMS base and
// ICMS in cents.
TEST_F(EfdDemo018, AnalyticLinesSumTheirDocumentsItemsPerCstCfopAndRate) {
    using Somas = std::map<std::string, std::array<long long, 3>>;
    struct Caso {
        const char* analitico;
        const char* documento;
        const char* cst;  // the CST as the analytic line writes it
        const char* aliq; // the rate as it groups it
        const char* base; // the base it sums
        std::size_t minimoGrupos;
    };
    const Caso casos[] = {
        {"C190", "C100", "LPAD(NVL(T.CST_ICMS, '0'), 3, '0')", "TRUNC(NVL(T.ALIQUOTA_ICMS, 0), 2)",
         "NVL(T.BASE_CALCULO_ICMS, 0)", 10},
        {"D190", "D100", "LPAD(NVL(T.CST_ICMS, '040'), 3, '0')", "ROUND(NVL(T.ALIQUOTA_ICMS, 0), 2)",
         "CASE WHEN SUBSTR(LPAD(NVL(T.CST_ICMS, '040'), 3, '0'), 2, 2) IN ('40', '90') THEN 0 "
         "ELSE NVL(T.BASE_CALCULO_ICMS, 0) END",
         3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.analitico);
        Somas arquivo;
        for (const auto& l : grupoSp().Registros(caso.analitico)) {
            auto& s = arquivo[l.Campo(1) + "|" + l.Campo(2) + "|" + l.Campo(3)];
            s[0] += Centavos(l.Campo(4));
            s[1] += Centavos(l.Campo(5));
            s[2] += Centavos(l.Campo(6));
        }
        const std::string grupo = std::string(caso.cst) +
                                  " || '|' || LPAD(TO_CHAR(T.CFOP), 4, '0') || '|' || " + "REPLACE(TO_CHAR(" +
                                  caso.aliq + ", 'FM9999999990.00'), '.', ',')";
        Params p = Periodo();
        p.set("reg", std::string(caso.documento));
        auto cur = c().openCursor(
            "SELECT " + grupo + ", SUM(NVL(T.VALOR_CONTABIL, 0)), SUM(" + caso.base +
                "), SUM(NVL(T.VALOR_ICMS, 0)) FROM (SELECT CST_ICMS, CFOP, ALIQUOTA_ICMS, VALOR_CONTABIL, "
                "BASE_CALCULO_ICMS, VALOR_ICMS, CODIGO_EMPRESA, REGISTRO_EFD, COD_SIT, "
                "GREATEST(DATA_SAIDA_ENTRADA, DATA_EMISSAO) D FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS UNION ALL "
                "SELECT CST_ICMS, CFOP, ALIQUOTA_ICMS, VALOR_CONTABIL, BASE_CALCULO_ICMS, VALOR_ICMS, "
                "CODIGO_EMPRESA, REGISTRO_EFD, COD_SIT, DATA_EMISSAO FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS) T "
                "WHERE T.CODIGO_EMPRESA IN (:a, :b) AND T.REGISTRO_EFD = :reg AND T.COD_SIT NOT IN ('02', "
                "'03', '04', '05') AND T.D >= :ini AND T.D < :fim + 1 GROUP BY " +
                grupo,
            p);
        Somas base;
        while (cur.next())
            base[cur.value(0).asString()] = {std::llround(cur.value(1).asFloat() * 100),
                                             std::llround(cur.value(2).asFloat() * 100),
                                             std::llround(cur.value(3).asFloat() * 100)};
        EXPECT_GE(base.size(), caso.minimoGrupos);
        EXPECT_EQ(arquivo, base);
    }
}

// The lines that follow a document carry the document's own figures: the instalments of the
// model 1 purchase make up its invoice and its value, the DIFAL of the freight to a consumer is
// the one of the document, the rate differential of the freight for use and consumption the one
// of its item, after its book observation.
TEST_F(EfdDemo018, ChildLinesCarryTheirDocumentsFigures) {
    const ArquivoEFD& a = grupoSp();
    auto depois = [&](const std::string& pai, const std::string& filho) {
        std::vector<std::pair<LinhaEFD, LinhaEFD>> v;
        const LinhaEFD* ultimo = nullptr;
        for (const auto& l : a.Linhas) {
            if (l.Reg() == pai) ultimo = &l;
            if (l.Reg() == filho && ultimo) v.emplace_back(*ultimo, l);
        }
        return v;
    };

    const auto faturas = depois("C100", "C140");
    ASSERT_EQ(faturas.size(), 1u);
    const auto& [nota, fatura] = faturas.front();
    EXPECT_EQ(nota.Campo(4), "01");
    EXPECT_EQ(nota.Campo(12), "1");   // paid in instalments
    EXPECT_EQ(fatura.Campo(2), "00"); // trade bills
    EXPECT_EQ(fatura.Campo(5), "3");
    EXPECT_EQ(fatura.Campo(6), nota.Campo(11));
    const auto parcelas = a.Valores("C141", 3);
    EXPECT_EQ(a.Valores("C141", 1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_DOUBLE_EQ(Soma(parcelas), Soma({fatura.Campo(6)}));
    const auto vencimentos = a.Valores("C141", 2);
    EXPECT_EQ(vencimentos, (std::vector<std::string>{"07122024", "06012025", "05022025"}));

    const auto difal = depois("D100", "D101");
    ASSERT_EQ(difal.size(), 1u);
    Params p = Periodo();
    auto doc =
        c().openCursor("SELECT VLR_COMBATE_POBREZA_TOT, VLR_ICMS_INTER_UF_DESTINO_TOT, "
                       "VR_ICMS_INTER_UF_REM_TOT FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA IN (:a, "
                       ":b) AND TRIM(MODELO) = '57' AND TIPO_DOCUMENTO = 1 AND VLR_ICMS_INTER_UF_DESTINO_TOT "
                       "> 0 AND DATA_EMISSAO BETWEEN :ini AND :fim",
                       p);
    ASSERT_TRUE(doc.next());
    const auto& d101 = difal.front().second;
    EXPECT_EQ(Centavos(d101.Campo(1)), std::llround(doc.value(0).asFloat() * 100));
    EXPECT_EQ(Centavos(d101.Campo(2)), std::llround(doc.value(1).asFloat() * 100));
    EXPECT_GT(Centavos(d101.Campo(2)), 0);
    EXPECT_FALSE(doc.next());

    const auto ajustes = depois("D195", "D197");
    ASSERT_EQ(ajustes.size(), 1u);
    const auto& [observacao, ajuste] = ajustes.front();
    EXPECT_NE(observacao.Campo(2).find("Dif. Aliquota"), std::string::npos);
    auto item = c().openCursor("SELECT I.BASE_DIFERENCIAL_ALIQUOTA, I.DIFERENCIAL_ALIQUOTA_ICMS, "
                               "I.VALOR_ICMS_DIFERENCIAL, I.COD_AJUSTE_DIFAL FROM OBRIX_NFE.ITEM_NOTA I JOIN "
                               "OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE "
                               "N.CODIGO_EMPRESA IN (:a, :b) AND TRIM(N.MODELO) = '57' AND "
                               "I.DIFERENCIAL_ALIQUOTA_ICMS > 0 AND N.DATA_EMISSAO BETWEEN :ini AND :fim",
                               p);
    ASSERT_TRUE(item.next());
    EXPECT_EQ(ajuste.Campo(1), item.value(3).asString());
    EXPECT_EQ(Centavos(ajuste.Campo(4)), std::llround(item.value(0).asFloat() * 100));
    EXPECT_EQ(Centavos(ajuste.Campo(5)), std::llround(item.value(1).asFloat() * 100));
    EXPECT_EQ(Centavos(ajuste.Campo(6)), std::llround(item.value(2).asFloat() * 100));
    EXPECT_GT(Centavos(ajuste.Campo(6)), 0);
}

// The adjustment lines of block E of a company's file against the state tables' code form: an
// 8-character code; E111 of the company's state, own operations (third character 0) and the kind
// its history gives it in E110 (0 other debits, 1 credit reversals, 2 other credits, 3 debit
// reversals, 4 deductions, 5 special debits); E220 of the ST assessment's state (1) and E311 of
// the DIFAL or poverty-fund state (2, 3). Returns the E111 lines seen.
std::size_t VerificaCodigosDeAjuste(platform::db::Connection& c, int empresa, const ArquivoEFD& a) {
    auto tipoDoHistorico = [](const std::string& origem, const std::string& tipo, bool estorno, bool extra) {
        if (origem == "F" || origem == "U" || extra) return '5';
        if (tipo == "D") return estorno ? '3' : '0';
        if (tipo == "C") return estorno ? '1' : '2';
        return tipo == "E" ? '4' : '?';
    };
    Params p;
    p.set("e", empresa);
    const std::string uf =
        c.selectValue("SELECT UF FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", p).asString();
    // The kind of each line of the assessment, by its text and its amount in cents.
    std::multimap<std::pair<std::string, long long>, char> tipos;
    auto itens = c.openCursor(
        "SELECT NVL(I.ORIGEM, 'M'), H.TIPO, NVL(H.ESTORNO, 0), NVL(H.EXTRA_APURACAO, 0), TRIM(H.DESCRICAO), "
        "TRIM(I.OBSERVACAO), I.VALOR FROM OBRIX_FIS.APURACAO_ICMS_ITEM I JOIN OBRIX_FIS.HISTORICO_ICMS H ON "
        "H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE I.ID_APURACAO_ICMS = (SELECT MIN(ID_APURACAO_ICMS) "
        "FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = :e) AND NVL(H.EFD_GIA, 0) = 1",
        p);
    while (itens.next()) {
        const std::string origem = itens.value(0).asString();
        const std::string texto = origem == "F" ? itens.value(5).asString() : itens.value(4).asString();
        tipos.emplace(std::pair{texto, std::llround(std::trunc(itens.value(6).asFloat() * 100 + 1e-6))},
                      tipoDoHistorico(origem, itens.value(1).asString(), itens.value(2).asInt64() != 0,
                                      itens.value(3).asInt64() != 0));
    }
    std::size_t linhasE111 = 0;
    std::string ufPai;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "E200" || l.Reg() == "E300") ufPai = l.Campo(1);
        if (l.Reg() != "E111" && l.Reg() != "E220" && l.Reg() != "E311") continue;
        SCOPED_TRACE(l.Reg() + " line " + std::to_string(l.Numero) + " " + l.Campo(2));
        const std::string codigo = l.Campo(1);
        if (codigo.size() != 8) {
            ADD_FAILURE() << "code '" << codigo << "'";
            continue;
        }
        if (l.Reg() == "E111") {
            ++linhasE111;
            EXPECT_EQ(codigo.substr(0, 2), uf);
            EXPECT_EQ(codigo[2], '0');
            const auto tipo = tipos.find({l.Campo(2), Centavos(l.Campo(3))});
            if (tipo == tipos.end()) {
                ADD_FAILURE() << "no adjustment line of the assessment";
                continue;
            }
            EXPECT_EQ(codigo[3], tipo->second) << codigo;
            tipos.erase(tipo);
        } else {
            EXPECT_EQ(codigo.substr(0, 2), ufPai);
            EXPECT_NE(std::string(l.Reg() == "E220" ? "1" : "23").find(codigo[2]), std::string::npos)
                << codigo;
        }
    }
    return linhasE111;
}

TEST_F(EfdDemo018, EveryAdjustmentLineCarriesTheCodeOfItsStateAndKind) {
    std::size_t linhasE111 = 0;
    for (int empresa : erpdb::kDemoCompanies) {
        SCOPED_TRACE("empresa " + std::to_string(empresa));
        linhasE111 += VerificaCodigosDeAjuste(
            c(), empresa, empresa == erpdb::kDemoCompanies[0] ? grupoSp() : GeraArquivo(empresa));
    }
    // At least the hand-entered lines of the São Paulo, Mato Grosso do Sul, Mato Grosso, Santa
    // Catarina and Pará companies.
    EXPECT_GE(linhasE111, 11u);
}

// The lines the assessment's calculation generates carry a code too: the São Paulo group's month
// calculated as the closing of the demo does it, with the reversal of the returned sales'
// presumed credit sent to E111.
TEST(EfdDemo018Calculado, GeneratedAdjustmentLinesCarryTheCodeOfTheirKind) {
    auto conexao = BancoDemo({.documents = 300});
    const int sp = erpdb::kDemoCompanies[0];
    const auto apuracao = ApuracaoDemo(*conexao, sp);
    Params p;
    p.set("e", sp);
    p.set("id", apuracao);
    p.set("ini", DateTime::fromCivil(2024, 11, 1));
    p.set("fim", DateTime::fromCivil(2024, 11, 30));
    // The returned sales had taken a presumed credit, which the returns line reverses.
    conexao->execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CREDITO_PRESUMIDO = ROUND(VALOR_ICMS / 10, 2)"
                     " WHERE CFOP IN (1201, 1202, 2201, 2202) AND VALOR_ICMS > 0");
    conexao->execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e, "
                     "p_data_inicio => :ini, p_data_final => :fim, p_id_apuracao_icms => :id, "
                     "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); END;",
                     p);
    ASSERT_GT(
        conexao
            ->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id "
                          "AND AUTOMATICO = 1 AND TIPO_AJUSTE IN ('DI', 'EC')",
                          p)
            .asInt64(),
        0)
        << "no returns line generated";
    TempDir pasta;
    Gera(*conexao, Opcoes(sp, apuracao, (pasta / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(pasta / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    // The three hand-entered lines and the returns line.
    EXPECT_GE(VerificaCodigosDeAjuste(*conexao, sp, a), 4u);
}

} // namespace
