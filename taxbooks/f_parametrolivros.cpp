#include "taxbooks/f_parametrolivros.h"

#include <tuple>

#include "framework/codigoajuste.h"
#include "framework/codigoreceita.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

TF_ParametroLivros* F_ParametroLivros = nullptr;

namespace {

constexpr const char* kAbaConsumo = "Estorno Consumo Próprio";
constexpr const char* kAbaBeneficiadas = "Estorno de Créditos Proporcional as Saídas Beneficiadas";

bool vazio(Query& q, const char* campo) {
    return platform::text::trim(q.fieldByName(campo).asString()).empty();
}

} // namespace

std::optional<RecusaParametro> ValidaParametro(Query& q, std::int64_t outrasDaEmpresa) {
    if (q.fieldByName("CODIGO_EMPRESA").isNull())
        return RecusaParametro{"É necessário informar a Empresa.", "cmbEmpresa", {}};
    if (outrasDaEmpresa > 0)
        return RecusaParametro{
            "Já existem Parâmetros Livros Fiscais cadastrados para esta empresa. Por favor, verifique!",
            "cmbEmpresa",
            {}};
    if (q.fieldByName("CALCULA_FEEF").asInteger() == 1) {
        if (q.fieldByName("PERCENTUAL_FEEF").asFloat() == 0)
            return RecusaParametro{"É necessário informar a Alíquota Referente ao Calculo do FEEF.", {}, {}};
        if (q.fieldByName("PERCENTUAL_FEEF").asFloat() < 0)
            return RecusaParametro{
                "A Alíquota Referente ao Calculo do FEEF não pode ser negativa.", "edtPercentualFEEF", {}};
        if (q.fieldByName("COMPETENCIA_INICIO_FEEF").isNull())
            return RecusaParametro{
                "É necessário informar a Data Compotencia Inicial Referente ao Calculo do FEEF.", {}, {}};
        if (q.fieldByName("ID_HISTORICO_ICMS").asFloat() == 0)
            return RecusaParametro{
                "É necessário informar o Histórico ICMS Referente ao Calculo do FEEF.", {}, {}};
    }
    // The revenue codes of the funds' and the DIFAL's obligations, in the state's form.
    for (const auto& [campo, legenda, controle] :
         {std::tuple{"CODIGO_RECEITA_FEEF", "Código Receita do FEEF", "edtReceitaFEEF"},
          std::tuple{"CODIGO_RECEITA_FUNDERSUL", "Código Receita do Fundersul", "edtReceitaFundersul"},
          std::tuple{"CODIGO_RECEITA_DIFAL", "Código Receita do DIFAL", "edtReceitaDifal"}})
        if (const auto p = ProblemaCodigoReceita(q.fieldByName(campo).asString(), legenda))
            return RecusaParametro{*p, controle, {}};
    const auto campoEstorno = [&](const char* campo, const char* aba) {
        return std::string("O campo ") + campo + " da Apuração ICMS e IPI Estornos da aba \"" + aba +
               "\" deve ser informado!";
    };
    if (q.fieldByName("GERA_ESTORNO_CONSUMO_PROPRIO").asInteger() > 0) {
        if (vazio(q, "CODIGO_AJUSTE_CONSUMO_PROPRIO"))
            return RecusaParametro{campoEstorno("Código Ajuste Apuração ICMS", kAbaConsumo),
                                   "edtCodigoAjusteConsumoProprio", kAbaConsumo};
        if (const auto p = ProblemaCodigoAjuste(q.fieldByName("CODIGO_AJUSTE_CONSUMO_PROPRIO").asString(),
                                                TributoCodigoAjuste::ICMS))
            return RecusaParametro{*p, "edtCodigoAjusteConsumoProprio", kAbaConsumo};
        if (vazio(q, "ID_HISTORICO_CONSUMO_PROPRIO"))
            return RecusaParametro{campoEstorno("Histórico", kAbaConsumo), "edtHistoricoConsumoProprio",
                                   kAbaConsumo};
    }
    if (q.fieldByName("GERA_EST_SAIDAS_BENEFICIADAS").asInteger() > 0) {
        if (vazio(q, "COD_AJUSTE_SAIDAS_BENEFICIADAS"))
            return RecusaParametro{campoEstorno("Código Ajuste Apuração ICMS", kAbaBeneficiadas),
                                   "edtCodigoAjusteSaidasBeneficiadas", kAbaBeneficiadas};
        if (const auto p = ProblemaCodigoAjuste(q.fieldByName("COD_AJUSTE_SAIDAS_BENEFICIADAS").asString(),
                                                TributoCodigoAjuste::ICMS))
            return RecusaParametro{*p, "edtCodigoAjusteSaidasBeneficiadas", kAbaBeneficiadas};
        if (vazio(q, "ID_HIST_SAIDAS_BENEFICIADAS"))
            return RecusaParametro{campoEstorno("Histórico", kAbaBeneficiadas),
                                   "edtHistoricoSaidasBeneficiadas", kAbaBeneficiadas};
    }
    return std::nullopt;
}

TF_ParametroLivros::TF_ParametroLivros(QWidget* owner) : TF_EntryGrid5(owner, "F_ParametroLivros") {
    setCaption("Parâmetros Livros Fiscais");
    MainTable->setSql(taxbooks::Sql("lista/parametros"));
    UPD_MainTable->insertSql().setText(taxbooks::Sql("lista/insere"));
    UPD_MainTable->modifySql().setText(taxbooks::Sql("lista/altera"));
    UPD_MainTable->deleteSql().setText(taxbooks::Sql("lista/exclui"));

    cxGrid1 = new DBGrid(this, "cxGrid1");
    cxGrid1->setAlign(Align::Client);
    cxGrid1->setDataSource(DS_MainTable);
    cxGrid1->setReadOnly(true);
    cxGrid1->setFitColumnsToWidth(true);
    cxGrid1->addColumn("cxGrid1DBTableView1CODIGO_EMPRESA", "Empresa", "CODIGO_EMPRESA", 80)
        ->setHeaderAlignment(TextAlign::Center);
    cxGrid1->addColumn("cxGrid1DBTableView1RAZAO_SOCIAL", "Razão Social", "RAZAO_SOCIAL", 500)
        ->setHeaderAlignment(TextAlign::Center);
    // A double click changes the row as "Altera" does, and only when "Altera" may.
    cxGrid1->onDblClick = [this] {
        if (B_Altera->isEnabled()) B_Altera->click();
    };
    Grid = cxGrid1;

    MainTable->afterInsert = [this](Query& q) { MainTableAfterInsert(q); };
    MainTable->beforePost = [this](Query& q) { MainTableBeforePost(q); };
    // A header row goes with everything that hangs from it, in the deletion's transaction.
    MainTable->beforeDelete = [](Query& q) {
        platform::db::Params p;
        p.add("ID").setValue(q.fieldByName("ID_PARAMETRO_LIVRO").value());
        q.connection().execute(taxbooks::Sql("lista/exclui_detalhes"), p);
    };
    setClientSize(700, 450);
}

TF_ParametroLivros::~TF_ParametroLivros() {
    if (F_ParametroLivros == this) F_ParametroLivros = nullptr;
}

void TF_ParametroLivros::FormCreate() {
    TF_EntryGrid5::FormCreate();
    F_ParametroLivrosDetalhe = Form::create<TF_ParametroLivrosDetalhe>(this, this);
}

void TF_ParametroLivros::FormShow() {
    // The rights answer for this window and every window it opens (the base windows' routine).
    TF_EntryGrid5::FormShow();
}

void TF_ParametroLivros::B_NovoClick() {
    TF_EntryGrid5::B_NovoClick();
    F_ParametroLivrosDetalhe->NovoRegistro(MainTable);
    B_Localiza->click();
}

void TF_ParametroLivros::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
    F_ParametroLivrosDetalhe->AlteraRegistro(MainTable);
}

void TF_ParametroLivros::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
    F_ParametroLivrosDetalhe->ExcluiRegistro(MainTable);
}

void TF_ParametroLivros::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    taxbooks::Reabre(*MainTable);
}

void TF_ParametroLivros::MainTableAfterInsert(Query& q) {
    q.fieldByName("ID_PARAMETRO_LIVRO").setAsFloat(ProximoSequencial("OBRIX_FIS.SQ_PARAMETRO_LIVROS"));
    for (const char* campo : {"ABREVIACAO_ENTRADA", "EXIBIR_IPI_OBSERVACOES", "ABREVIACAO_SAIDA",
                              "CALCULA_FEEF", "GERA_ESTORNO_CONSUMO_PROPRIO", "GERA_EST_SAIDAS_BENEFICIADAS"})
        q.fieldByName(campo).setAsInteger(0);
    if (F_ParametroLivrosDetalhe) F_ParametroLivrosDetalhe->cmbEmpresa->setEnabled(true);
}

void TF_ParametroLivros::MainTableBeforePost(Query& q) {
    Query razao;
    razao.setDatabaseName("Data_Base");
    razao.setSql(taxbooks::Sql("lista/razao_social"));
    razao.paramByName("CODIGO_EMPRESA").setValue(q.fieldByName("CODIGO_EMPRESA").value());
    razao.open();
    q.fieldByName("RAZAO_SOCIAL").setValue(razao.isEmpty() ? Variant() : razao.fields(0).value());
    razao.close();

    platform::db::Params p;
    p.add("CODIGO_EMPRESA").setValue(q.fieldByName("CODIGO_EMPRESA").value());
    p.add("ID_PARAMETRO_LIVRO").setValue(q.fieldByName("ID_PARAMETRO_LIVRO").value());
    const std::int64_t outras =
        q.connection().selectValue(taxbooks::Sql("lista/outro_da_empresa"), p).asInt64();
    const auto recusa = ValidaParametro(q, outras);
    if (!recusa) return;
    taxbooks::MostraLivro(recusa->mensagem);
    if (F_ParametroLivrosDetalhe) F_ParametroLivrosDetalhe->MostraRecusa(recusa->foco, recusa->abaEstorno);
    platform::abortSilently();
}
