#include "tests/taxbooks/livros_fixture.h"

#include "framework/pesquisaglobal.h"
#include "framework/pesquisaglobal5.h"

using namespace platform::ui;

void Livros::SetUp() {
    JanelaTeste::SetUp();
    dialogs_->autoConfirmOk(true);
    if (F_PesquisaGlobal == nullptr) F_PesquisaGlobal = Form::create<TF_PesquisaGlobal>();
    if (F_PesquisaGlobal5 == nullptr) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    a = f.company({.razaoSocial = "Alfa Indústria"});
    exec("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(" + std::to_string(a) + "); END;");
    f.writer().unit("KG", "Quilograma");
    f.writer().unit("UN", "Unidade");
    g = f.company({.razaoSocial = "Gama Comércio"});
    for (const char* s : {
             "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (21, "
             "'FEEF', 'D', 0)",
             "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (31, "
             "'Estorno de "
             "crédito - consumo próprio', 'D', 1)",
             "INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
             "OPERACAO) VALUES "
             "(10, 'Venda', 1, 'V')",
             "INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
             "OPERACAO) VALUES "
             "(11, 'Devolução de compra', 1, 'D')",
             "INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
             "OPERACAO) VALUES "
             "(12, 'Devolução inativa', 0, 'D')",
             "INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) "
             "VALUES "
             "(20, 'Compra para industrialização', 1)",
             "INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) "
             "VALUES "
             "(21, 'Compra para uso e consumo', 1)",
             "INSERT INTO OBRIX_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES "
             "(1, 100, "
             "'Tributado')",
             "INSERT INTO OBRIX_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO) VALUES "
             "('000', "
             "'Tributada integralmente')",
             "INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
             "DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
             "REDUCAO) VALUES "
             "(501, 1, 'SP', 10, 5101, '000', 18, 0)",
             "INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
             "DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
             "REDUCAO) VALUES "
             "(502, 1, 'MG', 10, 6101, '000', 12, 0)",
             "INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
             "DESTINO, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
             "REDUCAO) VALUES "
             "(503, 1, 'RJ', 10, 6102, '000', 12, 0)",
             "INSERT INTO OBRIX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, UNIDADE_MEDIDA, SITUACAO) VALUES (7001, "
             "'Chapa de "
             "aço', 'KG', 'D')",
             "INSERT INTO OBRIX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, UNIDADE_MEDIDA, SITUACAO) VALUES (7002, "
             "'Parafuso', "
             "'UN', 'D')",
             "INSERT INTO OBRIX_FIS.DESPESAS_DIEF (ID, DESCRICAO) VALUES (1, 'Energia elétrica')",
             "INSERT INTO OBRIX_FIS.DESPESAS_DIEF (ID, DESCRICAO) VALUES (2, 'Salários')",
             "INSERT INTO OBRIX_FIS.ESTOQUE_DIEF (ID, DESCRICAO) VALUES (1, 'Mercadorias')",
             "INSERT INTO OBRIX_FIS.ESTOQUE_DIEF (ID, DESCRICAO) VALUES (2, 'Matéria-prima')",
             "INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO) VALUES "
             "(55, '55', "
             "'Nota Fiscal Eletrônica')",
         })
        exec(s);
    const std::string e = std::to_string(a);
    exec("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
         "DESCRICAO, "
         "GRUPO_CONTAS, TIPO_CLASSIFICACAO, CONTA, ATIVA) VALUES (401, " +
         e + ", '4.1.01.001', 'Energia', '04', 'D', 4011, 1)");
    exec("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
         "DESCRICAO, "
         "GRUPO_CONTAS, TIPO_CLASSIFICACAO, CONTA, ATIVA) VALUES (402, " +
         e + ", '4.1.01.002', 'Folha', '04', 'D', 4012, 1)");
    exec("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
         "DESCRICAO, "
         "GRUPO_CONTAS, TIPO_CLASSIFICACAO, CONTA, ATIVA) VALUES (101, " +
         e + ", '1.1.04.001', 'Estoque', '01', 'A', 1011, 1)");
}

void Livros::TearDown() {
    if (lista) lista->free();
    JanelaTeste::TearDown();
}

TF_ParametroLivros* Livros::abre() {
    lista = Form::create<TF_ParametroLivros>();
    lista->show();
    application().processMessages();
    return lista;
}

std::int64_t Livros::cabecalho(int empresa) {
    const std::int64_t id = static_cast<std::int64_t>(
        f.connection().selectValue("SELECT OBRIX_FIS.SQ_PARAMETRO_LIVROS.NEXTVAL FROM DUAL").asInt64());
    exec("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, CALCULA_FEEF, "
         "GERA_ESTORNO_CONSUMO_PROPRIO, GERA_EST_SAIDAS_BENEFICIADAS) VALUES (" +
         std::to_string(id) + ", " + std::to_string(empresa) + ", 0, 1, 1)");
    exec("UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET CODIGO_AJUSTE_CONSUMO_PROPRIO = 'SP010301', "
         "ID_HISTORICO_CONSUMO_PROPRIO = "
         "31, COD_AJUSTE_SAIDAS_BENEFICIADAS = 'SP010302', ID_HIST_SAIDAS_BENEFICIADAS = 31 WHERE "
         "ID_PARAMETRO_LIVRO = " +
         std::to_string(id));
    return id;
}

std::int64_t Livros::conta(const std::string& sql) {
    return f.connection().selectValue(sql).asInt64();
}

void Livros::noEditor(int empresa, const std::function<void(TF_ParametroLivrosDetalhe&)>& corpo) {
    auto* w = lista ? lista : abre();
    w->MainTable->close();
    w->MainTable->open();
    ASSERT_TRUE(w->MainTable->locate("CODIGO_EMPRESA", platform::Variant(empresa)));
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ParametroLivrosDetalhe&>(janela);
        corpo(d);
        if (d.isVisible()) {
            if (platform::ui::Form* f2 = &d; f2->inModalRun()) {
                dialogs_->answer(mrNo);
                d.B_Sair->click();
                if (dialogs_->pending() > 0) dialogs_->clearPending();
            }
        }
    });
    w->B_Altera->click();
}
