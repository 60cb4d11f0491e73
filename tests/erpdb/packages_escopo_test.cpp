// The companies the ICMS ST and DIFAL/FCP steps of a calculation read: a period assessed for its
// company alone (p_consolidar_empresa_cnpj 0, as its own operations) holds that company's sales
// only; the establishment group's period (1, or the argument left out, as the program calls it)
// those of every company of the CNPJ and state registration. Each stored figure is checked against
// a sum by plain SQL over the documents of the companies the period covers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"

namespace {

using platform::DateTime;
using platform::db::Params;

double r2(double v) {
    return platform::roundHalfAway(v, 2);
}

class EscopoCalculo : public ::testing::Test {
protected:
    platform::db::Connection& c() { return f.connection(); }
    void SetUp() override {
        // Two companies of one establishment (same CNPJ and state registration) and one of another.
        matriz = f.company(
            {.razaoSocial = "Gama Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        filial = f.company(
            {.razaoSocial = "Gama Filial", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        outra = f.company({.razaoSocial = "Delta Ltda"});
        // Sales to consumers of other states (DIFAL and FCP) and sales with ST: the principal company
        // sells to Bahia; the second one to Bahia and to Goiás, a state the principal never sells to.
        const erpdb::DocumentItemSpec consumidor{.quantidade = 2,
                                                 .valorUnitario = 450,
                                                 .cfop = 6108,
                                                 .aliquotaIcms = 7,
                                                 .aliquotaDifalDestino = 20.5,
                                                 .aliquotaFcp = 2};
        const erpdb::DocumentItemSpec substituicao{.quantidade = 5,
                                                   .valorUnitario = 80,
                                                   .cfop = 6403,
                                                   .cstIcms = "010",
                                                   .aliquotaIcms = 12,
                                                   .mvaSt = 40};
        venda(matriz, "BA", "F", consumidor);
        venda(matriz, "BA", "J", substituicao);
        venda(filial, "BA", "F", consumidor);
        venda(filial, "GO", "F",
              {.valorUnitario = 700,
               .cfop = 6108,
               .aliquotaIcms = 12,
               .aliquotaDifalDestino = 17,
               .aliquotaFcp = 2});
        venda(filial, "GO", "J", substituicao);
        venda(outra, "MG", "F", consumidor);
        venda(outra, "MG", "J", substituicao);
        apur = f.assessment({.empresa = matriz, .ano = 2024, .mes = 11});
    }

    void venda(int empresa, const char* uf, const char* tipo, const erpdb::DocumentItemSpec& item) {
        f.document({.empresa = empresa,
                    .saida = true,
                    .participante = f.participant({.tipo = tipo, .uf = uf}),
                    .emissao = DateTime::fromCivil(2024, 11, 12),
                    .itens = {item}});
    }

    // Runs a step over the period: with the scope argument when `consolidar` is 0 or 1, without it
    // when -1.
    void apura(const std::string& procedimento, int consolidar) {
        Params p;
        p.set("id", apur);
        std::string argumentos = "p_id_apuracao_icms => :id";
        if (consolidar >= 0) {
            p.set("consolidar", consolidar);
            argumentos += ", p_consolidar_empresa_cnpj => :consolidar";
        }
        c().execute("BEGIN " + procedimento + "(" + argumentos + "); END;", p);
    }

    // A query's rows as key (first column) -> the other columns.
    std::map<std::string, std::vector<double>> linhas(const std::string& sql, const Params& p) {
        std::map<std::string, std::vector<double>> r;
        auto cur = c().openCursor(sql, p);
        while (cur.next()) {
            std::vector<double> v;
            for (int i = 1; i < cur.columnCount(); ++i)
                v.push_back(cur.value(i).isNull() ? 0 : r2(cur.value(i).asFloat()));
            r[cur.value(0).asString()] = v;
        }
        return r;
    }

    // The outgoing items of the companies named, per partner state, summed by plain SQL over the
    // document tables: DIFAL of the destination and FCP of the items that carry them, ST.
    std::map<std::string, std::vector<double>> somaDocumentos(const std::vector<int>& empresas,
                                                              const std::string& colunas,
                                                              const std::string& condicao) {
        Params p;
        std::string lista;
        for (std::size_t i = 0; i < empresas.size(); ++i) {
            const std::string nome = "e" + std::to_string(i);
            p.set(nome, empresas[i]);
            lista += (i ? ", :" : ":") + nome;
        }
        return linhas("SELECT P.UF, " + colunas +
                          " FROM OBRIX_NFE.NOTA_FISCAL N"
                          " JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"
                          " JOIN OBRIX_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE"
                          " WHERE N.TIPO_DOCUMENTO = 1 AND N.SITUACAO_NFE = 'A' AND N.CODIGO_EMPRESA IN (" +
                          lista + ") AND " + condicao + " GROUP BY P.UF",
                      p);
    }

    erpdb::Fixture f;
    int matriz = 0, filial = 0, outra = 0;
    std::int64_t apur = 0;
};

TEST_F(EscopoCalculo, StAndDifalReadTheCompaniesOfThePeriodsScope) {
    const std::vector<int> soMatriz{matriz}, grupo{matriz, filial};
    // One after the other on the same period: a recalculation for the company alone drops the
    // states only the other company sells to.
    struct Escopo {
        const char* nome;
        int consolidar; // -1: the argument left out
        const std::vector<int>& empresas;
    } escopos[] = {{"company alone", 0, soMatriz},
                   {"group", 1, grupo},
                   {"argument left out", -1, grupo},
                   {"company alone again", 0, soMatriz}};
    Params pa;
    pa.set("id", apur);
    for (const auto& e : escopos) {
        SCOPED_TRACE(e.nome);
        // DIFAL (origin D) and FCP (origin F) per destination state.
        apura("OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL", e.consolidar);
        const auto difal =
            linhas("SELECT UF, SUM(VALOR_SAIDA_DIFAL), SUM(VALOR_SAIDA_FCP), SUM(IMPOSTO_RECOLHER)"
                   " FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id GROUP BY UF",
                   pa);
        std::map<std::string, std::vector<double>> esperado;
        for (const auto& [uf, v] :
             somaDocumentos(e.empresas, "SUM(I.VLR_ICMS_INTER_UF_DESTINO), SUM(I.VALOR_COMBATE_POBREZA)",
                            "(I.VLR_ICMS_INTER_UF_DESTINO <> 0 OR I.VALOR_COMBATE_POBREZA <> 0)"))
            esperado[uf] = {v[0], v[1], r2(v[0] + v[1])};
        EXPECT_EQ(difal, esperado);
        ASSERT_EQ(esperado.count("BA"), 1u);
        EXPECT_GT(esperado["BA"][0], 0);
        EXPECT_GT(esperado["BA"][1], 0);
        EXPECT_EQ(difal.count("GO"), e.consolidar != 0 ? 1u : 0u);
        EXPECT_EQ(difal.count("MG"), 0u); // another establishment's sales never count

        // ST per destination state.
        apura("OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST", e.consolidar);
        const auto st = linhas("SELECT UF, VALOR_SAIDA, IMPOSTO_RECOLHER FROM OBRIX_FIS.APURACAO_ICMS_ST "
                               "WHERE ID_APURACAO_ICMS = :id",
                               pa);
        esperado.clear();
        for (const auto& [uf, v] : somaDocumentos(e.empresas, "SUM(I.VALOR_ICMS_ST)", "I.VALOR_ICMS_ST <> 0"))
            esperado[uf] = {v[0], v[0]};
        EXPECT_EQ(st, esperado);
        ASSERT_EQ(esperado.count("BA"), 1u);
        EXPECT_GT(esperado["BA"][0], 0);
        EXPECT_EQ(st.count("GO"), e.consolidar != 0 ? 1u : 0u);
    }
}

} // namespace
