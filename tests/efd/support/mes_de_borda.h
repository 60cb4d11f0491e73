#pragma once
// The edge month every layout code runs through: November of the code's year (May for "005") of
// one industrial establishment of two ERP companies (the same CNPJ and state registration), whose
// every dated row falls on the month's last day at 23:59 where it can, with the documents no demo
// month holds. A test builds it, generates the code's file and compares the file with plain SQL
// over the documents (test_mes_de_borda.cpp); a case of another fault is one more document or row
// here, with its number in `MesDeBorda` and its comparison there.
//
// What it holds (numbers are the documents' NUM_DOC):
// - 8001 purchase (1101, IPI 10 %) issued on the 28th, entered on the last day at 23:59;
// - 8002 purchase (1101, IPI 10 %) issued on the 10th whose fiscal entry date is empty;
// - 8003 purchase (1101, IPI 10 %) entered on the 21st whose stock entry note is of the 2nd of the
//   next month;
// - 8004 import (3102, no IPI) from a supplier abroad, entered on the 18th;
// - 8005 purchase of the next month (entered on its 1st at 00:00): no document of this month;
// - 9001 sale (6101) on the last day at 23:59; 9002 sale (5102) of the second company on the 15th;
// - 9003 cancelled and 9004 denied sales; 9010 and 9011 voided NF-e numbers (the last day, 23:59);
// - 9005 export (7101) whose invoice's bill of lading and clearance ("averbação") are of the last
//   day at 23:59;
// - the asset "BEM-ULT" bought on the last day at 23:59 (its CIAP installment of the same minute)
//   and the asset "BEM-BX", bought three years before, written off on the last day at 23:59;
// - the steel's stock entry on the last day at 23:59 (100 kg), and the production order 701
//   programmed then, its lot of 40 profiles produced and 25 kg of steel requisitioned then; the
//   order closes on the 3rd of the next month (block K, complete, by month).
#include <cstdint>
#include <string>
#include <tuple>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "support/estoque.h"

namespace efdtest {

struct MesDeBorda {
    std::string codigo;
    int ano = 0, mes = 0;
    int empresa = 0, filial = 0;
    long long apuracao = 0;
    std::int64_t insumo = 0, produto = 0;
    int almoxarifado = 0;

    platform::DateTime Dia(int d, int h = 0, int m = 0) const {
        return platform::DateTime::fromCivil(ano, mes, d, h, m);
    }
    platform::DateTime UltimoDia() const { return Dia(platform::daysInMonth(ano, mes), 23, 59); }
    bool PrimeiraGeracao() const { return codigo <= "004"; }

    // The month of `codigo` in its year, built into `f`.
    static MesDeBorda Cria(erpdb::Fixture& f, const std::string& codigo) {
        MesDeBorda m;
        m.codigo = codigo;
        const int n = std::stoi(codigo); // "002" 2009 to "004" 2011, "005" and "006" 2012, "018" 2024
        m.ano = n <= 5 ? 2007 + n : 2006 + n;
        m.mes = n == 5 ? 5 : 11; // "005" is the layout of the first half of 2012
        m.Preenche(f);
        return m;
    }

    // The code's file of the month, read back with its table.
    ArquivoEFD Gera(platform::db::Connection& c, const TempDir& dir) const {
        const auto caminho = dir / ("efd-" + codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, PrimeiraGeracao() ? 0 : apuracao, caminho.string(), ano, mes);
        efdtest::Gera(c, o, efd::PerfilEFD(codigo));
        return LeArquivoEFD(caminho, codigo);
    }

private:
    void Preenche(erpdb::Fixture& f) {
        auto& c = f.connection();
        empresa = f.company({.razaoSocial = "Metalurgica Borda Ltda"});
        platform::db::Params e;
        e.set("e", empresa);
        const std::string cnpj =
            c.selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", e).asString();
        const std::string ie =
            c.selectValue("SELECT INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", e)
                .asString();
        filial = f.company({.razaoSocial = "Metalurgica Borda Ltda", .cnpj = cnpj, .inscricaoEstadual = ie});
        Contador(f);
        const auto fornecedor =
            f.participant({.nome = "Siderurgica Fornecedora Ltda", .inscricaoEstadual = "206.013.570.117"});
        const auto cliente = f.participant({.nome = "Comercial Cliente Ltda",
                                            .inscricaoEstadual = "85.123.456",
                                            .uf = "RJ",
                                            .cep = "20040-002",
                                            .cidade = "Rio de Janeiro",
                                            .codigoMunicipioIbge = "3304557"});
        const auto exterior = f.participant(
            {.nome = "Harbor Steel Trading Inc.", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
        insumo =
            f.item({.nome = "Bobina de aco laminado", .unidade = "KG", .ncm = "72083990", .tipoEfd = "01"});
        produto = f.item({.codigoProduto = "auto",
                          .nome = "Perfil metalico",
                          .unidade = "UN",
                          .ncm = "73089090",
                          .tipoEfd = "04",
                          .tipoMaterial = "P"});
        const auto compra = [&](const std::string& numero, platform::DateTime emissao,
                                platform::DateTime entrada, double valor, int cfop = 1101,
                                std::int64_t parceiro = 0) {
            erpdb::DocumentItemSpec item{.material = insumo,
                                         .quantidade = 100,
                                         .valorUnitario = valor,
                                         .cfop = cfop,
                                         .aliquotaIcms = 12};
            if (cfop < 3000) {
                item.cstIpi = "00";
                item.aliquotaIpi = 10;
            } else {
                item.cstIcms = "100";
                item.aliquotaIcms = 18;
            }
            return f.document({.empresa = empresa,
                               .saida = false,
                               .participante = parceiro ? parceiro : fornecedor,
                               .documento = numero,
                               .emissao = emissao,
                               .entradaSaida = entrada,
                               .itens = {item}});
        };
        const auto venda = [&](int emp, const std::string& numero, platform::DateTime emissao, int cfop,
                               std::int64_t parceiro, const std::string& situacao = "A") {
            return f.document({.empresa = emp,
                               .saida = true,
                               .participante = parceiro,
                               .documento = numero,
                               .emissao = emissao,
                               .situacaoNfe = situacao,
                               .itens = {{.material = produto,
                                          .quantidade = 10,
                                          .valorUnitario = 250,
                                          .cfop = cfop,
                                          .aliquotaIcms = cfop >= 7000 ? 0.0 : (cfop >= 6000 ? 12.0 : 18.0),
                                          .cstIpi = "50",
                                          .aliquotaIpi = 10}}});
        };
        compra("8001", Dia(28), UltimoDia(), 40);
        const auto semEntrada = compra("8002", Dia(10), Dia(10), 30);
        const auto estoqueDepois = compra("8003", Dia(20), Dia(21), 50);
        const auto importacao = compra("8004", Dia(16), Dia(18), 60, 3102, exterior);
        compra("8005", Dia(28), UltimoDia() + 1.0 / 1440.0, 70);
        platform::db::Params p;
        p.set("sem_entrada", semEntrada);
        p.set("estoque_depois", estoqueDepois);
        p.set("importacao", importacao);
        p.set("proximo", platform::addMonths(Dia(2), 1));
        c.execute(
            "UPDATE OBRIX_NFE.NOTA_FISCAL SET DATA_SAIDA_ENTRADA = NULL WHERE ID_NOTA_FISCAL = :sem_entrada",
            p);
        c.execute("UPDATE OBRIX_MAT.NOTA_ENTRADA SET DATA_ENTRADA = :proximo WHERE ID_NOTA_FISCAL = "
                  ":estoque_depois",
                  p);
        c.execute("UPDATE OBRIX_MAT.NOTA_ENTRADA SET IMPORTACAO = 1, TIPO_DI = 0, NUMERO_DI = '2412345678' "
                  "WHERE ID_NOTA_FISCAL = :importacao",
                  p);

        venda(empresa, "9001", UltimoDia(), 6101, cliente);
        venda(filial, "9002", Dia(15), 5102, fornecedor);
        venda(empresa, "9003", Dia(12), 6101, cliente, "C");
        venda(empresa, "9004", Dia(13), 6101, cliente, "G");
        const auto exportacao = venda(empresa, "9005", Dia(25), 7101, exterior);

        p.set("e", empresa);
        p.set("ultimo", UltimoDia());
        p.set("exportacao", exportacao);
        c.execute(
            "INSERT INTO OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, SERIE, "
            "NUMERO_INICIAL, NUMERO_FINAL, DATA) VALUES (1, :e, '55', '1', 9010, 9011, :ultimo)",
            p);
        c.execute("INSERT INTO OBRIX_FIS.PAIS (ID_PAIS, NOME, CODIGO_BACEN, CODIGO_SISCOMEX) "
                  "VALUES (249, 'Estados Unidos', '2496', '249')");
        c.execute(
            "INSERT INTO OBRIX_VEN.ORDEM_VENDA (SEQUENCIAL_ORDEM_VENDA, CODIGO_EMPRESA, ID_PAIS, SITUACAO) "
            "VALUES (1, :e, 249, 'F')",
            p);
        c.execute("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, SEQUENCIAL_ORDEM_VENDA, "
                  "NUMERO_INVOICE, "
                  "DATA_BL, NUMERO_BL, NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE, DATA_RE, "
                  "DATA_AVERBACAO_SD, CODIGO_PAIS) VALUES (1, :e, 1, 'INV-9005', :ultimo, 'MSCU7781201', "
                  "'2241187650', :ultimo, '24/1187650-001', :ultimo, :ultimo, '249')",
                  p);
        c.execute(
            "INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_NOTA_SAIDA) "
            "SELECT 1, 1, SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :exportacao",
            p);

        // The assets: one bought in the last minute of the month, one written off then.
        p.set("antes", platform::addMonths(Dia(10), -36));
        for (const auto& [id, codigoBem, aquisicao, baixa, parcela] :
             {std::tuple{1, "BEM-ULT", UltimoDia(), platform::Variant(), 1},
              std::tuple{2, "BEM-BX", platform::addMonths(Dia(10), -36), platform::Variant(UltimoDia()),
                         37}}) {
            p.set("id", id);
            p.set("codigo", std::string(codigoBem));
            p.set("aquisicao", aquisicao);
            p.set("baixa", baixa);
            p.set("parcela", parcela);
            c.execute(
                "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, DATA_AQUISICAO, "
                "DATA_BAIXA, VALOR) VALUES (:id, :e, :codigo, 'Prensa hidraulica', :aquisicao, :baixa, 4800)",
                p);
            c.execute(
                "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
                "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (:id, :id, :ultimo, :parcela, 18, "
                "864, 1)",
                p);
        }

        // The stock and the production of the last minute (block K): the steel enters the warehouse,
        // the order is programmed, its lot of profiles produced and the steel it takes requisitioned
        // then; the order closes in the next month.
        Estoque estoque(c);
        almoxarifado = estoque.almoxarifado(empresa);
        estoque.entrada(empresa, almoxarifado, insumo, 100, 4000, UltimoDia());
        p.set("almoxarifado", almoxarifado);
        p.set("insumo", insumo);
        p.set("produto", produto);
        p.set("proximo_fim", platform::addMonths(Dia(3), 1));
        c.execute("INSERT INTO OBRIX_PCP.FAMILIA (CODIGO_FAMILIA, DESCRICAO, ORDEM_CUSTO) VALUES (77, "
                  "'Perfis', 1)");
        c.execute("INSERT INTO OBRIX_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, TIPO_PROCESSO) "
                  "VALUES (1, :e, 'P')",
                  p);
        c.execute("INSERT INTO OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                  "CODIGO_FAMILIA, DATA_PROGRAMACAO, DATA_ENCERRAMENTO, OPERACAO, PRODUCAO_CONJUNTA) "
                  "VALUES (701, :e, 1, 77, :ultimo, :proximo_fim, 'P', 0)",
                  p);
        c.execute("INSERT INTO OBRIX_PCP.LOTE_ENTRADA (LOTE_ENTRADA, CODIGO_ALMOXARIFADO, ID_TABELA_PCP, "
                  "SEQUENCIAL_PRODUTO, ESPECIE_MOVIMENTO, DATA_PRODUCAO, PESO, QUANTIDADE) "
                  "SELECT 1, :almoxarifado, 701, SEQUENCIAL_PRODUTO, 'PRD', :ultimo, 40, 40 "
                  "FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = :produto",
                  p);
        c.execute("INSERT INTO OBRIX_MAT.REQUISICAO (ID_REQUISICAO, CODIGO_EMPRESA, CODIGO_MATERIAL, "
                  "CODIGO_ALMOXARIFADO, DATA_ATENDIMENTO, QUANTIDADE_RETIRADA, ID_TABELA_PCP) "
                  "VALUES (1, :e, :insumo, :almoxarifado, :ultimo, 25, 701)",
                  p);

        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = mes, .fechada = PrimeiraGeracao()});
        if (PrimeiraGeracao()) erpdb::demoEfdPrimeiraGeracao(c, ano, mes);
        c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1, BLOCO_K_COMPLETO = 0, "
                  "TIPO_DOC_BLOCO_K = 0");
    }
};

} // namespace efdtest
