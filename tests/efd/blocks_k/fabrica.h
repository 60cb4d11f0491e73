#pragma once
// A plant for the block K tests: one company with its November 2024 assessment (block K on, the
// complete layout), a stock balance so that the block has movement, and builders of the
// production rows (orders, lots, weighings, slaughter, requisitions) written straight into the
// production tables with bound values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/params.h"
#include "support/anteriores.h"
#include "support/estoque.h"

namespace efdtest {

inline platform::DateTime Dia(int dia, int mes = 11) {
    return platform::DateTime::fromCivil(2024, mes, dia);
}

struct Fabrica {
    using Valores = std::initializer_list<std::pair<const char*, platform::Variant>>;

    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Frigorífico Alfa Ltda"});
    std::int64_t apuracao = f.assessment({.empresa = empresa});
    int almoxarifado = 0;
    int ids = 1000; // the keys the builders below give their rows

    Fabrica() {
        Estoque e(f.connection());
        almoxarifado = e.almoxarifado(empresa);
        e.entrada(empresa, almoxarifado, f.item({.nome = "Embalagem", .tipoEfd = "02"}), 10, 5);
        Chaves(0);
        Insere("OBRIX_PCP.FAMILIA", {{"CODIGO_FAMILIA", 77}, {"DESCRICAO", "Cortes"}, {"ORDEM_CUSTO", 2}});
        Insere("OBRIX_PCP.LINHA_PRODUCAO",
               {{"ID_LINHA_PRODUCAO", 1}, {"CODIGO_EMPRESA", empresa}, {"TIPO_PROCESSO", "P"}});
    }

    // Block K on, the complete layout, production documents per month (0), day (1) or order (2).
    void Chaves(int tipoDoc) {
        platform::db::Params p;
        p.set("t", tipoDoc);
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1, BLOCO_K_COMPLETO = 0, "
                               "TIPO_DOC_BLOCO_K = :t",
                               p);
    }

    void Insere(const std::string& tabela, Valores valores) {
        std::string colunas, nomes;
        platform::db::Params p;
        for (const auto& [coluna, valor] : valores) {
            colunas += (colunas.empty() ? "" : ", ") + std::string(coluna);
            nomes += (nomes.empty() ? ":" : ", :") + std::string(coluna);
            p.set(coluna, valor);
        }
        f.connection().execute("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + nomes + ")", p);
    }
    void Sql(const std::string& sql) { f.connection().execute(sql); }
    void Sql(const std::string& sql, Valores valores) {
        platform::db::Params p = efdtest::Valores(valores);
        f.connection().execute(sql, p);
    }

    struct Item {
        std::int64_t material = 0;
        std::int64_t produto = 0; // SEQUENCIAL_PRODUTO; 0 for a material without product
        std::string codigo;       // as the file names it
    };
    // A product of the plant (weights in KG unless `unidade` says otherwise), of a group when given.
    Item Produto(const std::string& codigo, int grupo = 0, const std::string& unidade = "KG",
                 const std::string& movimentacao = "", const std::string& tipoEfd = "04") {
        Item i;
        i.material = f.item({.codigoProduto = codigo,
                             .nome = codigo,
                             .unidade = unidade,
                             .tipoEfd = tipoEfd,
                             .tipoMaterial = "P"});
        platform::db::Params p;
        p.set("m", i.material);
        p.set("g", grupo ? platform::Variant(grupo) : platform::Variant());
        p.set("mov", movimentacao.empty() ? platform::Variant() : platform::Variant(movimentacao));
        f.connection().execute("UPDATE OBRIX_VEN.PRODUTO SET CODIGO_GRUPO = :g, MOVIMENTACAO_PRODUCAO = :mov "
                               "WHERE CODIGO_MATERIAL = :m",
                               p);
        i.produto =
            f.connection()
                .selectValue("SELECT SEQUENCIAL_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = :m", p)
                .asInt64();
        i.codigo = codigo;
        return i;
    }
    Item Material(const std::string& nome, const std::string& tipoEfd = "01",
                  const std::string& unidade = "KG") {
        Item i;
        i.material = f.item({.nome = nome, .unidade = unidade, .tipoEfd = tipoEfd});
        i.codigo = "M" + std::to_string(i.material);
        return i;
    }

    void Ordem(int id, platform::DateTime programacao, platform::Variant encerramento,
               const char* operacao = "P", int linha = 1, const char* origem = nullptr) {
        Insere("OBRIX_PCP.TABELA_PCP", {{"ID_TABELA_PCP", id},
                                        {"CODIGO_EMPRESA", empresa},
                                        {"ID_LINHA_PRODUCAO", linha},
                                        {"CODIGO_FAMILIA", 77},
                                        {"DATA_PROGRAMACAO", programacao},
                                        {"DATA_ENCERRAMENTO", encerramento},
                                        {"OPERACAO", operacao},
                                        {"ORIGEM", origem ? platform::Variant(origem) : platform::Variant()},
                                        {"PRODUCAO_CONJUNTA", 0}});
    }
    void Lote(int lote, int ordem, const Item& produto, platform::DateTime dia, double peso,
              const char* especie = "PRD", platform::Variant parametro = {}) {
        Insere("OBRIX_PCP.LOTE_ENTRADA", {{"LOTE_ENTRADA", lote},
                                          {"CODIGO_ALMOXARIFADO", almoxarifado},
                                          {"ID_TABELA_PCP", ordem},
                                          {"ID_PARAMETRO_LOTE", parametro},
                                          {"SEQUENCIAL_PRODUTO", produto.produto},
                                          {"ESPECIE_MOVIMENTO", especie},
                                          {"DATA_PRODUCAO", dia},
                                          {"PESO", peso},
                                          {"QUANTIDADE", 1}});
    }
    void Desossa(int id, int ordemProducao, const Item& produto, platform::DateTime dia, double peso,
                 platform::Variant lote = {}) {
        Insere("OBRIX_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", id},
                                             {"CODIGO_EMPRESA", empresa},
                                             {"ORDEM_PRODUCAO", ordemProducao},
                                             {"LOTE_ENTRADA", lote},
                                             {"SEQUENCIAL_PRODUTO", produto.produto},
                                             {"DATA_MOVIMENTO", dia},
                                             {"PESO", peso}});
    }
    void Requisicao(int id, int ordem, const Item& material, platform::DateTime dia, double quantidade) {
        Insere("OBRIX_MAT.REQUISICAO", {{"ID_REQUISICAO", id},
                                        {"CODIGO_EMPRESA", empresa},
                                        {"CODIGO_MATERIAL", material.material},
                                        {"CODIGO_ALMOXARIFADO", almoxarifado},
                                        {"DATA_ATENDIMENTO", dia},
                                        {"QUANTIDADE_RETIRADA", quantidade},
                                        {"ID_TABELA_PCP", ordem}});
    }

    // A product registered as raw material of a group's products (and of a family's, for the
    // industrialisation by third parties of 2016).
    void MateriaPrimaDoGrupo(int grupo, const Item& produto) {
        Insere("OBRIX_PCP.GRUPO_MATERIA_PRIMA", {{"ID_GRUPO_MATERIA_PRIMA", ++ids},
                                                 {"CODIGO_GRUPO", grupo},
                                                 {"SEQUENCIAL_PRODUTO", produto.produto}});
    }
    void MateriaPrimaDaFamilia(int familia, const Item& produto) {
        Insere("OBRIX_PCP.FAMILIA_MATERIA_PRIMA", {{"ID_FAMILIA_MATERIA_PRIMA", ++ids},
                                                   {"CODIGO_FAMILIA", familia},
                                                   {"SEQUENCIAL_PRODUTO", produto.produto}});
    }
    // A product's yield in percent (standard and composed; empty when not given).
    void Rendimento(const Item& produto, platform::Variant padrao, platform::Variant composto) {
        Sql("UPDATE OBRIX_VEN.PRODUTO SET RENDIMENTO_PADRAO = :padrao, RENDIMENTO_COMPOSTO = :composto "
            "WHERE SEQUENCIAL_PRODUTO = :s",
            {{"s", produto.produto}, {"padrao", padrao}, {"composto", composto}});
    }
    // The day an order of industrialisation by a third party was closed.
    void Fechamento(int ordem, platform::DateTime dia) {
        Sql("UPDATE OBRIX_PCP.TABELA_PCP SET DATA_FECHAMENTO = :d WHERE ID_TABELA_PCP = :o",
            {{"o", ordem}, {"d", dia}});
    }
    // An outgoing note that sent the order's goods to the third party.
    void Remessa(int ordem, std::int64_t notaFiscal) {
        Sql("INSERT INTO OBRIX_PCP.TABELA_PCP_REM_BENEFICIAMENTO (ID_TABELA_PCP_REM, ID_TABELA_PCP, "
            "SEQUENCIAL_NOTA_SAIDA) SELECT :id, :o, SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA "
            "WHERE ID_NOTA_FISCAL = :nf",
            {{"id", ++ids}, {"o", ordem}, {"nf", notaFiscal}});
    }
    // Every item of an incoming note returned for the order, as applied ("A").
    void Retorno(int ordem, std::int64_t notaFiscal) {
        Sql("INSERT INTO OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO (ID_TABELA_PCP_RET, ID_TABELA_PCP, "
            "SEQUENCIAL_ITEM_ENTRADA, TIPO_RETORNO) SELECT I.SEQUENCIAL_ITEM_ENTRADA, :o, "
            "I.SEQUENCIAL_ITEM_ENTRADA, 'A' FROM OBRIX_MAT.ITEM_ENTRADA I JOIN OBRIX_MAT.NOTA_ENTRADA N "
            "ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA WHERE N.ID_NOTA_FISCAL = :nf",
            {{"o", ordem}, {"nf", notaFiscal}});
    }
    // A material of the product's technical sheet that `substituto` may stand in for.
    void Substituto(const Item& produto, const Item& insumo, const Item& substituto) {
        const int item = ++ids;
        Insere("OBRIX_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", item},
                                                {"SEQUENCIAL_PRODUTO", produto.produto},
                                                {"CODIGO_MATERIAL", insumo.material},
                                                {"QUANTIDADE", 1}});
        Insere("OBRIX_PCP.FICHA_TECNICA_ITEM_SUB", {{"ID_FICHA_TECNICA_ITEM_SUB", ++ids},
                                                    {"ID_FICHA_TECNICA_ITEM", item},
                                                    {"CODIGO_MATERIAL", substituto.material}});
    }

    ArquivoEFD Gera() { return GeraComAnteriores(f.connection(), empresa, apuracao); }
};

// The demo database and the month of the São Paulo group's first company.
struct MesDemo {
    std::unique_ptr<platform::db::Connection> c = BancoDemo({.documents = 700});
    int empresa = erpdb::kDemoCompanies[0];
    std::int64_t apuracao = ApuracaoDemo(*c, empresa);
    ArquivoEFD Gera() {
        TempDir dir;
        efdtest::Gera(*c, Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
        return a;
    }
};

// The distinct texts a run left under a key of the key lists (session-private: this
// connection's last run), sorted.
inline std::vector<std::string> Chave(platform::db::Connection& c, int chave) {
    std::vector<std::string> v;
    platform::db::Params p;
    p.set("chave", chave);
    auto cur = c.openCursor(
        "SELECT DISTINCT NVL(CARACTER, TO_CHAR(NUMERO)) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave "
        "ORDER BY 1",
        p);
    while (cur.next())
        v.push_back(cur.value(0).asString());
    return v;
}

// The lines of the given registers as the file holds them ("|K230|...|"), in file order.
inline std::vector<std::string> Linhas(const ArquivoEFD& a, std::initializer_list<const char*> registros) {
    std::vector<std::string> v;
    const std::vector<std::string> texto = a.Texto();
    for (std::size_t i = 0; i < a.Linhas.size(); ++i)
        for (const char* r : registros)
            if (a.Linhas[i].Reg() == r) v.push_back(texto[i]);
    return v;
}

} // namespace efdtest
