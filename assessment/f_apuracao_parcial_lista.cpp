// The detail window's partial assessments: the list of the principal's partials, its record
// rules (new record, validation, link row, deletion) and the three buttons.
#include <algorithm>
#include <initializer_list>

#include "assessment/apuracao_dados.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_apuracao_parcial.h"
#include "framework/codigoreceita.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

OBX_SQL_CATALOG(parcial);

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Params;
using platform::db::Query;

namespace {

// The day of a date.
double dia(const Variant& v) {
    return std::floor(v.asDateTime().julian());
}

[[noreturn]] void recusa(const char* mensagem) {
    messageDlg(mensagem, MsgKind::Error, Buttons::Ok);
    throw platform::Abort();
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::CriaAbaApuracaoParcial() {
    Q_ApuracaoParcial.setName("Q_ApuracaoParcial");
    Q_ApuracaoParcial.setDatabaseName("Data_Base");
    Q_ApuracaoParcial.setSql(parcialSql().text("lista/apuracao_parcial"));
    Q_ApuracaoParcial.setCachedUpdates(true);
    // A partial is an assessment row like its principal: the period list's statements write it.
    Upd_ApuracaoParcial.setName("Upd_ApuracaoParcial");
    Upd_ApuracaoParcial.modifySql().setText(assessment::kSqlMainTableModify);
    Upd_ApuracaoParcial.insertSql().setText(assessment::kSqlMainTableInsert);
    Upd_ApuracaoParcial.deleteSql().setText(assessment::kSqlMainTableDelete);
    Q_ApuracaoParcial.setUpdateObject(&Upd_ApuracaoParcial);
    Q_ApuracaoParcial.onNewRecord = [this](Query& q) { Q_ApuracaoParcialNewRecord(q); };
    Q_ApuracaoParcial.beforePost = [this](Query& q) { Q_ApuracaoParcialBeforePost(q); };
    Q_ApuracaoParcial.beforeDelete = [this](Query& q) { Q_ApuracaoParcialBeforeDelete(q); };
    Q_ApuracaoParcial.afterOpen = [](Query& q) {
        for (const char* n : {"ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO",
                              "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA",
                              "SALDO_DEVEDOR", "TOTAL_DEBITO", "TOTAL_CREDITO", "VALOR_OUTROS_CREDITOS",
                              "VALOR_OUTROS_DEBITOS", "SUBTOTAL_CREDITO"})
            if (auto* f = q.findField(n)) f->setDisplayFormat(",0.00");
    };
    OBX_CREATE(DsApuracaoParcial, DataSource, this, &Q_ApuracaoParcial);

    OBX_CREATE(cxGridApuracaoParcial, DBGrid, TabApuracaoParcial);
    cxGridApuracaoParcial->setDataSource(DsApuracaoParcial);
    cxGridApuracaoParcial->setReadOnly(true);
    build::place(cxGridApuracaoParcial, {4, 32, 780, 400});
    // The list takes the tab's whole width and height below its buttons: its twelve columns side by
    // side wherever the window is as wide as they are.
    build::onResize(TabApuracaoParcial, [this] {
        cxGridApuracaoParcial->setBounds(4, 32, std::max(100, TabApuracaoParcial->width() - 8),
                                         std::max(100, TabApuracaoParcial->height() - 36));
    });
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
        bool soma;
    };
    for (const Coluna& c :
         {Coluna{"ID_APURACAO_ICMS", "Código", 60, false}, Coluna{"DESC_TIPO", "Tipo", 120, false},
          Coluna{"DATA_INICIAL", "Data Inicial", 80, false}, Coluna{"DATA_FINAL", "Data Final", 80, false},
          Coluna{"VALOR_SAIDA", "Valor Saída", 95, true}, Coluna{"TOTAL_DEBITO", "Total Débito", 95, true},
          Coluna{"VALOR_ENTRADA", "Valor Entrada", 95, true},
          Coluna{"TOTAL_CREDITO", "Total Crédito", 95, true},
          Coluna{"SALDO_DEVEDOR", "Saldo Devedor", 95, true}, Coluna{"DEDUCAO", "Dedução", 95, true},
          Coluna{"IMPOSTO_RECOLHER", "Imposto Recolher", 100, true}, Coluna{"ESTADO", "Estado", 60, false}}) {
        // An amount shows its list column: empty while the partial was never calculated.
        auto* col =
            cxGridApuracaoParcial->addColumn("cxGridApuracaoParcial" + std::string(c.campo), c.titulo,
                                             (c.soma ? "LISTA_" : "") + std::string(c.campo), c.largura);
        if (!c.soma) continue;
        col->setDisplayFormat(",0.00");
        col->setAlignment(TextAlign::Right); // an amount and its total, whatever the column's type
        col->setSummary(SummaryKind::Sum, "#,0.00");
    }
    cxGridApuracaoParcial->setShowFooter(true);
    LigaPopupMenu2(cxGridApuracaoParcial);

    B_IncluiApuracaoParcial->onClick = [this] { B_IncluiApuracaoParcialClick(); };
    B_ModificaApuracaoParcial->onClick = [this] { B_ModificaApuracaoParcialClick(); };
    B_ExcluiApuracaoParcial->onClick = [this] { B_ExcluiApuracaoParcialClick(); };
    Adiciona1->onClick = [this] {
        if (B_IncluiApuracaoParcial->isEnabled()) B_IncluiApuracaoParcialClick();
    };
    Modifica1->onClick = [this] {
        if (B_ModificaApuracaoParcial->isEnabled()) B_ModificaApuracaoParcialClick();
    };
    Exclui1->onClick = [this] {
        if (B_ExcluiApuracaoParcial->isEnabled()) B_ExcluiApuracaoParcialClick();
    };
    cxGridApuracaoParcial->onDblClick = [this] {
        if (B_ModificaApuracaoParcial->isEnabled()) B_ModificaApuracaoParcialClick();
    };
    TabApuracaoParcial->onShow = [this] { AbreApuracaoParcial(); };
    HabilitaApuracaoParcial(false);
    F_ApuracaoIcmsIPIDetalheApuracaoParcial = Form::create<TF_ApuracaoIcmsIPIDetalheApuracaoParcial>(this);
}

void TF_ApuracaoIcmsIPIDetalhe::HabilitaApuracaoParcial(bool aberta) {
    for (QWidget* w : std::initializer_list<QWidget*>{B_IncluiApuracaoParcial, B_ModificaApuracaoParcial,
                                                      B_ExcluiApuracaoParcial})
        w->setEnabled(aberta);
    for (MenuItem* m : {Adiciona1, Modifica1, Exclui1})
        m->setEnabled(aberta);
}

void TF_ApuracaoIcmsIPIDetalhe::AbreApuracaoParcial() {
    Query& r = *Lista->MainTable;
    if (!r.active() || r.isEmpty()) return;
    if (Q_ApuracaoParcial.active() && Q_ApuracaoParcial.editing()) return; // being edited in its window
    Q_ApuracaoParcial.close();
    Q_ApuracaoParcial.paramByName("id_apuracao_icms_principal")
        .setAsInteger(r.fieldByName("ID_APURACAO_ICMS").asInt64());
    Q_ApuracaoParcial.open();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialNewRecord(Query& q) {
    Query& p = *Lista->MainTable;
    q.fieldByName("ID_APURACAO_ICMS")
        .setValue(Variant(static_cast<std::int64_t>(ProximoSequencial("OBRIX_FIS.SQ_APURACAO_ICMS"))));
    for (const char* n : {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
                          "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER",
                          "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO",
                          "TOTAL_CREDITO", "TIPO_ESCRITURACAO", "SALDO_DEVEDOR", "ATIVIDADE_PREPONDERANTE"})
        q.fieldByName(n).setValue(Variant(0));
    q.fieldByName("TIPO").setValue(Variant("P"));
    q.fieldByName("DATA_INICIAL").setValue(p.fieldByName("DATA_INICIAL").value());
    q.fieldByName("DATA_FINAL").setValue(p.fieldByName("DATA_FINAL").value());
    q.fieldByName("ID_APURACAO_ICMS_PRINCIPAL")
        .setValue(Variant(p.fieldByName("ID_APURACAO_ICMS").asInt64()));
    auto numero = [&p](const char* n) {
        const Variant v = p.fieldByName(n).value();
        return v.isNull() ? Variant() : Variant(v.asFloat());
    };
    for (const char* n : {"GERA_BLOCO_1400", "GERA_BLOCO_K", "UTILIZA_DATA_AVERBACAO_1100",
                          "ATIVIDADE_PREPONDERANTE", "CPF_CONTADOR"})
        q.fieldByName(n).setValue(numero(n));
    for (const char* n : {"NOME_CONTADOR", "CRC_CONTADOR"})
        q.fieldByName(n).setValue(p.fieldByName(n).value());
    // The partial's calculation generates its automatic lines as its principal's does: the same
    // switches of C197 and E110/E111 and the same return history.
    for (const char* n : {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "SAIDA_REGISTRO_E111",
                          "DEVOLUCAO_SAIDA_DEBITO_E110", "DEVOLUCAO_SAIDA_CREDITO_E110",
                          "DEVOLUCAO_SAIDA_E111", "ID_HISTORICO_ICMS"})
        q.fieldByName(n).setValue(numero(n));
    q.fieldByName("CODIGO_EMPRESA").setValue(Variant(p.fieldByName("CODIGO_EMPRESA").asInt64()));
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialBeforePost(Query& q) {
    Query& p = *Lista->MainTable;
    if (p.editing()) {
        Grava();
        if (!p.editing()) p.edit();
    }
    if (const auto problema =
            ProblemaCodigoReceita(q.fieldByName("CODIGO_RECEITA_EFD").asString(), "Código Receita"))
        recusa(problema->c_str());
    const Variant di = q.fieldByName("DATA_INICIAL").value();
    const Variant df = q.fieldByName("DATA_FINAL").value();
    if (di.isNull() || df.isNull())
        recusa("Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!");
    const double inicio = dia(di), fim = dia(df);
    const double pInicio = dia(p.fieldByName("DATA_INICIAL").value()),
                 pFim = dia(p.fieldByName("DATA_FINAL").value());
    const auto dentro = [&](double d) { return d >= pInicio && d <= pFim; };
    if (!dentro(inicio) || !dentro(fim))
        recusa(
            "Não é permitido informar um período que não esteja dentro do período da Apuração Principal! Por "
            "favor, verifique!");
    if (inicio == pInicio && fim == pFim)
        recusa(
            "Não é permitido informar um período parcial que seja igual ao da Apuração Principal! Por favor, "
            "verifique!");
    if (fim < inicio) recusa("Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!");
    Params s;
    s.set("codigo_empresa", Variant(q.fieldByName("CODIGO_EMPRESA").asInt64()));
    s.set("id_apuracao_icms", Variant(q.fieldByName("ID_APURACAO_ICMS").asInt64()));
    s.set("data_inicial", Variant(di.asDateTime()));
    s.set("data_final", Variant(df.asDateTime()));
    if (q.connection().selectValue(parcialSql().text("lista/sobreposicao"), s).asInt64() > 0)
        recusa("Já existe Apuração Parcial para o Período Informado! Por favor, verifique!");
    const DateTime d = di.asDateTime();
    q.fieldByName("ANO").setValue(Variant(d.year()));
    q.fieldByName("MES").setValue(Variant(d.month()));
}

namespace assessment {

void ExcluiApuracaoParcial(platform::db::Connection& c, std::int64_t parcial, std::int64_t principal) {
    Params p;
    p.set("P_ID_APURACAO_PARCIAL", Variant(parcial));
    p.set("P_ID_APURACAO_ICMS", Variant(principal));
    // Its payable titles with their cost lines, the principal's copies of its lines; what it
    // generated goes back into the principal's generated lines (they carry the month less the
    // partials); then its own lines, IPI, ST and DIFAL rows and its link (the refusal of a closed
    // partial included).
    for (const char* arquivo : {"exclusao/custos_titulos", "exclusao/titulos", "exclusao/copias_principal",
                                "exclusao/geradas_principal_atualiza", "exclusao/geradas_principal_insere"})
        c.execute(parcialSql().text(arquivo), p);
    ExcluiDependentesApuracao(c, parcial);
}

} // namespace assessment

void TF_ApuracaoIcmsIPIDetalhe::GravaVinculoApuracaoParcial() {
    Query& q = Q_ApuracaoParcial;
    Params p;
    p.set("id_apuracao_icms_principal", Variant(Lista->MainTable->fieldByName("ID_APURACAO_ICMS").asInt64()));
    p.set("id_apuracao_icms_parcial", Variant(q.fieldByName("ID_APURACAO_ICMS").asInt64()));
    auto& c = q.connection();
    if (c.execute(parcialSql().text("lista/vinculo_atualiza"), p) == 0)
        c.execute(parcialSql().text("lista/vinculo_insere"), p);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialBeforeDelete(Query& q) {
    auto& c = q.connection();
    const std::int64_t parcial = q.fieldByName("ID_APURACAO_ICMS").asInt64();
    assessment::ExcluiApuracaoParcial(c, parcial, q.fieldByName("ID_APURACAO_ICMS_PRINCIPAL").asInt64());
}

void TF_ApuracaoIcmsIPIDetalhe::B_IncluiApuracaoParcialClick() {
    AbreApuracaoParcial();
    auto* janela = F_ApuracaoIcmsIPIDetalheApuracaoParcial;
    try {
        janela->NovoRegistro(&Q_ApuracaoParcial);
    } catch (...) {
        QryResumo.close();
        QryResumo.open();
        throw;
    }
    if (Q_ApuracaoParcial.editing()) Q_ApuracaoParcial.cancel();
    QryResumo.close();
    QryResumo.open();
    AbreApuracaoParcial();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ModificaApuracaoParcialClick() {
    if (!Q_ApuracaoParcial.active() || Q_ApuracaoParcial.isEmpty()) return;
    auto* janela = F_ApuracaoIcmsIPIDetalheApuracaoParcial;
    const Variant atual = Q_ApuracaoParcial.fieldByName("ID_APURACAO_ICMS").value();
    try {
        janela->AlteraRegistro(&Q_ApuracaoParcial);
    } catch (...) {
        QryResumo.close();
        QryResumo.open();
        throw;
    }
    if (Q_ApuracaoParcial.editing()) Q_ApuracaoParcial.cancel();
    QryResumo.close();
    Q_ApuracaoParcial.close();
    QryResumo.open();
    AbreApuracaoParcial();
    Q_ApuracaoParcial.locate("ID_APURACAO_ICMS", atual);
}

void TF_ApuracaoIcmsIPIDetalhe::B_ExcluiApuracaoParcialClick() {
    if (!Q_ApuracaoParcial.active() || Q_ApuracaoParcial.isEmpty()) return;
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->ExcluiRegistro(&Q_ApuracaoParcial);
    QryResumo.close();
    QryResumo.open();
}
