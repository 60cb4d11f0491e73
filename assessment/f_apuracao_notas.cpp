// The document lists of the detail window and the item codes of presumed credit and exonerated ICMS.
#include "assessment/f_apuracao_notas.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "assessment/ajustes_dados.h"
#include "assessment/apuracao_dados.h"
#include "assessment/f_ajuste_credito_presumido.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "framework/exportagrid.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Params;
using platform::db::Query;
namespace build = platform::ui::build;

namespace {

// The columns the user may change while the period is open.
const char* const kCodigos[] = {"COD_AJUSTE_CREDITO_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO",
                                "ID_HISTORICO_CRED_PRESUMIDO", "DESCRICAO_HIST_CRED_PRESUMIDO",
                                "COD_AJUSTE_ICMS_DESONERADO"};
const QColor kPermiteAlteracao = colors::fromValue(13303807);

bool mudou(platform::db::Field& f) {
    const Variant antes = f.oldValue(), agora = f.value();
    if (antes.isNull() != agora.isNull()) return true;
    return !agora.isNull() && antes.asString() != agora.asString();
}

// Empty text or a history "0" is written as NULL.
Variant textoOuNulo(const Variant& v) {
    return v.isNull() || platform::text::trim(v.asString()).empty()
               ? Variant()
               : Variant(std::string(platform::text::trim(v.asString())));
}
Variant historicoOuNulo(const Variant& v) {
    return v.isNull() || v.asString() == "0" ? Variant() : v;
}

// Shows in the row what the item table holds, also in a column the list keeps read-only.
void mostra(platform::db::Field& f, const Variant& v) {
    const bool soLeitura = f.readOnly();
    f.setReadOnly(false);
    try {
        f.setValue(v);
    } catch (...) {
        f.setReadOnly(soLeitura);
        throw;
    }
    f.setReadOnly(soLeitura);
}

void colunas(DBGrid* g, const std::string& pre, const char* data, bool saida) {
    auto col = [&](const char* campo, const char* titulo, int largura, const char* formato = nullptr) {
        GridColumn* c = g->addColumn(pre + campo, titulo, campo, largura);
        c->setReadOnly(true);
        if (formato) c->setDisplayFormat(formato);
        return c;
    };
    GridColumn* tique = g->addColumn(pre + "SELECIONADO", "Sel.", "SELECIONADO", 32);
    tique->setCheckBox(true, "1", "0");
    col("DOCUMENTO", "Documento", 70);
    col("SERIE", "Série", 40);
    col(data, "Data", 80, "dd/mm/yyyy");
    col("RAZAO_SOCIAL", "Participante", 180);
    col("UF", "UF", 30);
    col("CFOP", "CFOP", 45);
    col("CST_ICMS", "CST", 40);
    col("VALOR_CONTABIL", "Valor Contábil", 90, "#,0.00")->setSummary(SummaryKind::Sum, "#,0.00");
    col("BASE_CALCULO_ICMS", "Base ICMS", 90, "#,0.00")->setSummary(SummaryKind::Sum, "#,0.00");
    col("ALIQUOTA_ICMS", "Alíq. ICMS", 60, "#,0.00");
    col("VALOR_ICMS", "ICMS", 90, "#,0.00")->setSummary(SummaryKind::Sum, "#,0.00");
    col("VALOR_ICMS_ST", "ICMS ST", 80, "#,0.00")->setSummary(SummaryKind::Sum, "#,0.00");
    col("VLR_IPI_ITEM", "IPI", 80, "#,0.00")->setSummary(SummaryKind::Sum, "#,0.00");
    // The reversal of an ICMS debit charged wrongly, shown only when some item of the list has one.
    if (saida)
        col("VALOR_ESTORNO_DEBITO_INDEVIDO", "Estorno Débito Indevido", 110, "#,0.00")
            ->setSummary(SummaryKind::Sum, "#,0.00");
    // "Crédito Presumido / Crédito Outorgado".
    const int banda = g->addBand("Crédito Presumido / Crédito Outorgado");
    for (GridColumn* c : {col("BASE_CREDITO_PRESUMIDO", "Base Cálculo", 90, "#,0.00"),
                          col("ALIQUOTA_CREDITO_PRESUMIDO", "Alíquota", 60, " ,0.00%"),
                          col("VALOR_CREDITO_PRESUMIDO", "Valor", 80, "#,0.00"),
                          col("COD_AJUSTE_CREDITO_PRESUMIDO", "Código Ajuste Doc. Fiscal", 110),
                          col("COD_AJUSTE_PRESUMIDO_APURACAO", "Código Ajuste Apuração ICMS", 110),
                          col("ID_HISTORICO_CRED_PRESUMIDO", "Histórico", 60),
                          col("DESCRICAO_HIST_CRED_PRESUMIDO", "Descrição", 160)})
        c->setBand(banda);
    const int desoneracao = g->addBand("Desoneração");
    col("COD_AJUSTE_ICMS_DESONERADO", "Código Ajuste Doc. Fiscal", 110)->setBand(desoneracao);
    col("VALOR_DESONERACAO_ICMS", "Valor Desoneração", 90, "#,0.00")->setBand(desoneracao);
    g->columnByField("VALOR_CREDITO_PRESUMIDO")->setSummary(SummaryKind::Sum, "#,0.00");
    g->columnByField("DOCUMENTO")->setSummary(SummaryKind::Count, "Total:,0");
    // Every title whole.
    for (int i = 0; i < g->columnCount(); ++i)
        g->fitToContents(g->column(i));
}

} // namespace

TNotasApuracao::TNotasApuracao(TF_ApuracaoIcmsIPIDetalhe& d) : QObject(&d), Detalhe(d) {
    setObjectName("NotasApuracao");
    struct Lado {
        Query* q;
        platform::db::UpdateSql* upd;
        const char* nome;
        const char* arquivo;
        TabSheet* aba;
        DataSource** ds;
        const char* nomeDs;
        DBGrid** grade;
        const char* nomeGrade;
        const char* data;
        const char* lado;
        SpeedButton **marcar, **desmarcar, **inverter, **lote, **exportar;
        const char* sufixo;
        const char* nomeLote;
        const char* dica;
    };
    const Lado lados[] = {
        {&Q_NotaSaidaICMS, &Upd_NotasSaida, "Q_NotaSaidaICMS", "notas/saida", d.TabNotasSaidas,
         &DsNotaSaidaICMS, "DsNotaSaidaICMS", &cxGrid1DBBandedTableView1, "cxGrid1DBBandedTableView1",
         "DATA_EMISSAO", "S", &SpdB_MarcarSaidas, &SpdB_DesmarcarSaidas, &SpdB_InverterSaidas,
         &SpdB_CreditoPresumido_Debito, &SpdB_ExportarSaidas, "Saidas", "SpdB_CreditoPresumido_Debito",
         "Alterar valores das colunas do grupo Crédito Presumido / Crédito Outorgado"},
        {&Q_NotaEntradaICMS, &Upd_NotasEntrada, "Q_NotaEntradaICMS", "notas/entrada", d.TabNotasEntradas,
         &DsNotaEntradaICMS, "DsNotaEntradaICMS", &cxGridDBBandedTableView1, "cxGridDBBandedTableView1",
         "DATA_SAIDA_ENTRADA", "E", &SpdB_MarcarEntradas, &SpdB_DesmarcarEntradas, &SpdB_InverterEntradas,
         &SpdB_CreditoPresumido_Credito, &SpdB_ExportarEntradas, "Entradas", "SpdB_CreditoPresumido_Credito",
         "Alterar Histórico e Código do Ajuste para o Crédito Presumido/Outorgado"},
    };
    for (const Lado& l : lados) {
        Query& q = *l.q;
        q.setName(l.nome);
        q.setDatabaseName("Data_Base");
        q.setSql(ajustesSql().text(l.arquivo));
        // The tick and the codes are edited in the window; the codes are written by their own
        // statements, the tick nowhere (who checked an item and when stays as stored).
        q.setCachedUpdates(true);
        q.setUpdateObject(l.upd);
        const std::string lado = l.lado;
        q.beforeOpen = [this](Query& n) {
            Query& linha = *Detalhe.Lista->MainTable;
            n.paramByName("CODIGO_EMPRESA").setAsInteger(linha.fieldByName("CODIGO_EMPRESA").asInt64());
            n.paramByName("DATA_INICIAL").setAsDateTime(linha.fieldByName("DATA_INICIAL").asDateTime());
            n.paramByName("DATA_FINAL").setAsDateTime(linha.fieldByName("DATA_FINAL").asDateTime());
        };
        q.afterOpen = [this, lado](Query& n) {
            for (int i = 0; i < n.fieldCount(); ++i)
                n.fields(i).setReadOnly(true);
            for (const char* c : kCodigos)
                n.fieldByName(c).setReadOnly(false);
            n.fieldByName("SELECIONADO").setReadOnly(false);
            // The exoneration value shows only when the period has any.
            double soma = 0;
            for (int r = 1; r <= n.recordCount(); ++r)
                soma += n.valueAt(r, n.fieldByName("VALOR_DESONERACAO_ICMS").index()).asFloat();
            Grade(lado)->columnByField("VALOR_DESONERACAO_ICMS")->setVisible(soma > 0);
            // Every outgoing row carries how many items of the list reverse a debit charged wrongly.
            if (lado == "S")
                Grade(lado)
                    ->columnByField("VALOR_ESTORNO_DEBITO_INDEVIDO")
                    ->setVisible(
                        !n.isEmpty() &&
                        n.valueAt(1, n.fieldByName("QTDE_ESTORNO_DEBITO_INDEVIDO").index()).asFloat() > 0);
        };
        q.beforePost = [this](Query& n) { BeforePost(n); };
        q.afterPost = [this, lado](Query& n) { AfterPost(n, lado); };

        *l.ds = new DataSource(&d, l.nomeDs, l.q);
        auto* barra = new Panel(l.aba, (std::string("pnlNotas") + l.sufixo).c_str());
        barra->setAlign(Align::Top);
        barra->resize(780, 28);
        int x = 4;
        auto botao = [&](SpeedButton** b, const std::string& nome, const char* legenda, int largura) {
            *b = build::make<SpeedButton>(barra, nome, legenda);
            build::place(*b, {x, 3, largura, 22});
            x += largura + 4;
        };
        botao(l.exportar, std::string("SpdB_Exportar") + l.sufixo, "Exportar", 70);
        botao(l.marcar, std::string("SpdB_Marcar") + l.sufixo, "Marcar todas", 100);
        botao(l.desmarcar, std::string("SpdB_Desmarcar") + l.sufixo, "Desmarcar todas", 110);
        botao(l.inverter, std::string("SpdB_Inverter") + l.sufixo, "Inverter", 70);
        botao(l.lote, l.nomeLote, "Crédito Presumido", 130);
        (*l.lote)->setHint(l.dica);
        *l.grade = new DBGrid(l.aba, l.nomeGrade);
        (*l.grade)->setAlign(Align::Client);
        (*l.grade)->setDataSource(*l.ds);
        (*l.grade)->setShowFooter(true);
        colunas(*l.grade, l.nomeGrade, l.data, lado == "S");
        DBGrid* g = *l.grade;
        GridColumn* historico = g->columnByField("ID_HISTORICO_CRED_PRESUMIDO");
        historico->setButton(true);
        historico->onButtonClick = [this, lado](GridColumn&) { PesquisaHistorico(lado); };
        g->onCustomDrawCell = [this, lado](const GridCell& cell, CellStyle& st) {
            if (cell.column == nullptr || st.selected) return;
            const std::string campo = cell.column->fieldName();
            for (const char* c : kCodigos)
                if (campo == c && !cell.column->readOnly() &&
                    c != std::string("DESCRICAO_HIST_CRED_PRESUMIDO"))
                    st.background = kPermiteAlteracao;
        };
        (*l.exportar)->onClick = [g] {
            if (g->dataSet() && g->dataSet()->active() && !g->dataSet()->isEmpty()) ExportaGridExcel(g);
        };
        (*l.marcar)->onClick = [this, lado] { SelecionaItens(0, lado); };
        (*l.desmarcar)->onClick = [this, lado] { SelecionaItens(1, lado); };
        (*l.inverter)->onClick = [this, lado] { SelecionaItens(2, lado); };
        (*l.lote)->onClick = [this, lado] { AbreAlteracaoEmLote(lado); };
        // The list opens when its tab is first shown.
        l.aba->onShow = [this, lado] {
            if (!Notas(lado).active() || !DoPeriodo(lado)) AbreNotas(lado);
            AtualizaDireitos(lado);
        };
    }
    // Going to "Fechamento" posts an item being edited in either list first.
    d.TabSheet4->onShow = [this, antes = d.TabSheet4->onShow] {
        GravaPendentes();
        if (antes) antes();
    };
}

Query& TNotasApuracao::Notas(const std::string& lado) {
    return lado == "S" ? Q_NotaSaidaICMS : Q_NotaEntradaICMS;
}
DBGrid* TNotasApuracao::Grade(const std::string& lado) {
    return lado == "S" ? cxGrid1DBBandedTableView1 : cxGridDBBandedTableView1;
}

void TNotasApuracao::AbreNotas(const std::string& lado) {
    Query& q = Notas(lado);
    q.close();
    if (Detalhe.Lista->MainTable->active() && !Detalhe.Lista->MainTable->isEmpty()) q.open();
    // Every text and amount of the list whole, the columns no wider than they need (so that more of
    // them are in view); the codes' columns keep the room they have for typing.
    DBGrid* g = Grade(lado);
    for (int i = 0; i < g->columnCount(); ++i) {
        GridColumn* c = g->column(i);
        const std::string campo = c->fieldName();
        const bool codigo = campo == "SELECIONADO" ||
                            std::find_if(std::begin(kCodigos), std::end(kCodigos),
                                         [&](const char* k) { return campo == k; }) != std::end(kCodigos);
        g->fitToContents(c, !codigo);
    }
}

bool TNotasApuracao::DoPeriodo(const std::string& lado) {
    Query& q = Notas(lado);
    Query& linha = *Detalhe.Lista->MainTable;
    if (!linha.active() || linha.isEmpty()) return false;
    return q.paramByName("CODIGO_EMPRESA").value() ==
               Variant(linha.fieldByName("CODIGO_EMPRESA").asInt64()) &&
           q.paramByName("DATA_INICIAL").value() == Variant(linha.fieldByName("DATA_INICIAL").asDateTime()) &&
           q.paramByName("DATA_FINAL").value() == Variant(linha.fieldByName("DATA_FINAL").asDateTime());
}

void TNotasApuracao::AcompanhaPeriodo() {
    for (const char* lado : {"S", "E"})
        if (Notas(lado).active() && !DoPeriodo(lado)) {
            GravaPendentes();
            AbreNotas(lado);
        }
}

void TNotasApuracao::AtualizaDireitos(const std::string& lado) {
    Query& linha = *Detalhe.Lista->MainTable;
    // The assessment's one closed test: a closing user or a closing date.
    const bool aberta = linha.active() && !linha.isEmpty() && !assessment::ApuracaoFechadaNaLinha(linha);
    DBGrid* g = Grade(lado);
    for (const char* c : kCodigos)
        if (GridColumn* col = g->columnByField(c))
            col->setReadOnly(!aberta || c == std::string("DESCRICAO_HIST_CRED_PRESUMIDO"));
    // The bulk change writes the notes: a user without the update right cannot start it.
    (lado == "S" ? SpdB_CreditoPresumido_Debito : SpdB_CreditoPresumido_Credito)
        ->setEnabled(aberta && !Detalhe.NO_Update);
    g->refresh();
}

void TNotasApuracao::GravaPendentes() {
    for (Query* q : {&Q_NotaSaidaICMS, &Q_NotaEntradaICMS})
        if (q->active() && q->editing()) q->post();
}

void TNotasApuracao::PesquisaHistorico(const std::string& lado) {
    Query& q = Notas(lado);
    GridColumn* coluna = Grade(lado)->columnByField("ID_HISTORICO_CRED_PRESUMIDO");
    if (!q.active() || q.isEmpty() || coluna->readOnly()) return;
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    const Variant v = F_PesquisaGlobal5->Open(ajustesSql().text("notas/historicos"), 1, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    if (q.state() == DataSetState::Browse) q.edit();
    q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").setValue(v);
    q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO")
        .setValue(BuscaValor("OBRIX_FIS.HISTORICO_ICMS", "DESCRICAO", "ID_HISTORICO_ICMS", "", v));
    Detalhe.vAtualizaCreditoPresumidoManual = true;
}

void TNotasApuracao::BeforePost(Query& q) {
    if (posting_) return;
    // A typed history: empty clears it, another one must exist.
    auto& historico = q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO");
    if (mudou(historico)) {
        const std::string valor =
            historico.isNull() ? std::string() : std::string(platform::text::trim(historico.asString()));
        if (valor.empty()) {
            historico.setValue(Variant());
            q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").setValue(Variant());
        } else {
            Params p;
            p.set("ID_HISTORICO_ICMS", historico.value());
            const Variant descricao = q.connection().selectValue(ajustesSql().text("notas/historico"), p);
            if (descricao.isNull()) {
                messageDlg("Código Histórico " + valor + " inválido ou não cadastrado.", MsgKind::Warning,
                           Buttons::Ok);
                q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").setValue(Variant());
                platform::abortSilently();
            }
            q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").setValue(descricao);
        }
    }
    for (const char* c : kCodigos)
        if (c != std::string("DESCRICAO_HIST_CRED_PRESUMIDO") && mudou(q.fieldByName(c)))
            Detalhe.vAtualizaCreditoPresumidoManual = true;
}

void TNotasApuracao::escreve(const char* arquivo, const Params& p) {
    Query q;
    q.setDatabaseName("Data_Base");
    Params copia = p;
    q.connection().execute(ajustesSql().text(arquivo), copia);
}

namespace {

Params paramsPresumido(const Variant& codDoc, const Variant& codApuracao, const Variant& historico,
                       std::int64_t item) {
    Params p;
    p.set("COD_AJUSTE_CREDITO_PRESUMIDO", textoOuNulo(codDoc));
    p.set("ID_HISTORICO_CRED_PRESUMIDO", historicoOuNulo(historico));
    p.set("COD_AJUSTE_PRESUMIDO_APURACAO", textoOuNulo(codApuracao));
    p.set("ID_ITEM_NOTA", Variant(item));
    return p;
}

Params paramsDesonerado(const Variant& codigo, std::int64_t item) {
    Params p;
    p.set("COD_AJUSTE_ICMS_DESONERADO", textoOuNulo(codigo));
    p.set("ID_ITEM_NOTA", Variant(item));
    return p;
}

} // namespace

// Outgoing items live in sales products or service items; incoming ones in the purchase items;
// both in the fiscal item the views and the files read.
void TNotasApuracao::GravaCreditoPresumidoSaida(const Variant& codDoc, const Variant& codApuracao,
                                                const Variant& historico, std::int64_t item) {
    const Params p = paramsPresumido(codDoc, codApuracao, historico, item);
    for (const char* a : {"notas/presumido_item_saida_produto", "notas/presumido_item_nota_servico",
                          "notas/presumido_item_nota"})
        escreve(a, p);
}

void TNotasApuracao::GravaCreditoPresumidoEntrada(const Variant& codDoc, const Variant& codApuracao,
                                                  const Variant& historico, std::int64_t item) {
    const Params p = paramsPresumido(codDoc, codApuracao, historico, item);
    for (const char* a : {"notas/presumido_item_entrada", "notas/presumido_item_nota"})
        escreve(a, p);
}

void TNotasApuracao::GravaCodAjusteDesoneracaoSaida(const Variant& codigo, std::int64_t item) {
    const Params p = paramsDesonerado(codigo, item);
    for (const char* a : {"notas/desonerado_item_saida_produto", "notas/desonerado_item_nota_servico",
                          "notas/desonerado_item_nota"})
        escreve(a, p);
}

void TNotasApuracao::GravaCodAjusteDesoneracaoEntrada(const Variant& codigo, std::int64_t item) {
    const Params p = paramsDesonerado(codigo, item);
    for (const char* a : {"notas/desonerado_item_entrada", "notas/desonerado_item_nota"})
        escreve(a, p);
}

void TNotasApuracao::AfterPost(Query& q, const std::string& lado) {
    // The row's own statement writes nothing (no update of who checked the item).
    q.applyUpdates();
    if (posting_ || !Detalhe.vAtualizaCreditoPresumidoManual) {
        q.commitUpdates();
        return;
    }
    const std::int64_t item = q.fieldByName("ID_ITEM_NOTA").asInt64();
    const bool presumido = mudou(q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO")) ||
                           mudou(q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO")) ||
                           mudou(q.fieldByName("COD_AJUSTE_PRESUMIDO_APURACAO"));
    const bool desonerado = mudou(q.fieldByName("COD_AJUSTE_ICMS_DESONERADO"));
    q.commitUpdates();
    Detalhe.vAtualizaCreditoPresumidoManual = false;
    // The statements of one change are written together.
    auto& c = q.connection();
    platform::db::TransactionScope tx(c);
    {
        if (presumido) {
            const Variant doc = q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").value();
            const Variant apuracao = q.fieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").value();
            const Variant historico = q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").value();
            lado == "S" ? GravaCreditoPresumidoSaida(doc, apuracao, historico, item)
                        : GravaCreditoPresumidoEntrada(doc, apuracao, historico, item);
        }
        if (desonerado)
            lado == "S"
                ? GravaCodAjusteDesoneracaoSaida(q.fieldByName("COD_AJUSTE_ICMS_DESONERADO").value(), item)
                : GravaCodAjusteDesoneracaoEntrada(q.fieldByName("COD_AJUSTE_ICMS_DESONERADO").value(), item);
    }
    tx.commit();
    if (presumido) RecarregaSelecionados(lado, true);
    if (desonerado) RecarregaSelecionados(lado, false);
}

void TNotasApuracao::BuscaDadosAlterados(std::int64_t p_idnota, TDadosItemNota& dados) {
    if (p_idnota <= 0) return;
    Query q;
    q.setDatabaseName("Data_Base");
    q.setSql(ajustesSql().text("notas/item_nota"));
    q.paramByName("ID_ITEM_NOTA").setAsInteger(p_idnota);
    q.open();
    dados = TDadosItemNota{};
    if (q.isEmpty()) return;
    dados.vCodAjusteDoc = q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").asString();
    dados.vCodAjusteApuracao = q.fieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").asString();
    dados.vCodAjusteDesoneracao = q.fieldByName("COD_AJUSTE_ICMS_DESONERADO").asString();
    dados.vHistorico = q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").asFloat();
    dados.vAliquota = q.fieldByName("ALIQUOTA_CREDITO_PRESUMIDO").asFloat();
    dados.vValor = q.fieldByName("VALOR_CREDITO_PRESUMIDO").asFloat();
    dados.vBase = q.fieldByName("BASE_CREDITO_PRESUMIDO").asFloat();
    dados.vDescricaoHistorico = q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").asString();
}

void TNotasApuracao::RecarregaSelecionados(const std::string& lado, bool presumido) {
    Query& q = Notas(lado);
    if (!q.active()) return;
    const int onde = q.recNo();
    const bool antes = posting_;
    posting_ = true;
    q.disableControls();
    try {
        const int selecionado = q.fieldByName("SELECIONADO").index();
        for (int r = 1; r <= q.recordCount(); ++r) {
            if (q.valueAt(r, selecionado).asInteger() != 1) continue;
            q.moveTo(r);
            TDadosItemNota dados;
            BuscaDadosAlterados(q.fieldByName("ID_ITEM_NOTA").asInt64(), dados);
            q.edit();
            q.fieldByName("SELECIONADO").setValue(Variant(0));
            auto texto = [](const std::string& s) { return s.empty() ? Variant() : Variant(s); };
            if (presumido) {
                mostra(q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO"), texto(dados.vCodAjusteDoc));
                mostra(q.fieldByName("COD_AJUSTE_PRESUMIDO_APURACAO"), texto(dados.vCodAjusteApuracao));
                mostra(q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO"),
                       dados.vHistorico > 0 ? Variant(static_cast<std::int64_t>(dados.vHistorico))
                                            : Variant());
                // Rate, value and base are the list's own columns, never edited in it.
                mostra(q.fieldByName("ALIQUOTA_CREDITO_PRESUMIDO"), Variant(dados.vAliquota));
                mostra(q.fieldByName("VALOR_CREDITO_PRESUMIDO"), Variant(dados.vValor));
                mostra(q.fieldByName("BASE_CREDITO_PRESUMIDO"), Variant(dados.vBase));
                mostra(q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO"),
                       dados.vHistorico > 0 ? texto(dados.vDescricaoHistorico) : Variant());
            } else {
                mostra(q.fieldByName("COD_AJUSTE_ICMS_DESONERADO"), texto(dados.vCodAjusteDesoneracao));
            }
            q.post();
            q.commitUpdates();
        }
        if (q.recordCount() > 1 && onde > 0) q.moveTo(onde);
    } catch (...) {
        q.enableControls();
        posting_ = antes;
        throw;
    }
    q.enableControls();
    posting_ = antes;
}

void TNotasApuracao::SelecionaItens(int acao, const std::string& grid) {
    Query& q = Notas(grid);
    if (!q.active()) return;
    if (q.editing()) q.post();
    const int onde = q.recNo();
    const bool antes = posting_;
    posting_ = true; // a tick writes nothing
    q.disableControls();
    try {
        const int selecionado = q.fieldByName("SELECIONADO").index();
        for (int r = 1; r <= q.recordCount(); ++r) {
            const int atual = q.valueAt(r, selecionado).asInteger();
            const int novo = acao == 0 ? 1 : acao == 1 ? 0 : (atual == 0 ? 1 : 0);
            if (novo == atual) continue;
            q.moveTo(r);
            q.edit();
            q.fieldByName("SELECIONADO").setValue(Variant(novo));
            q.post();
        }
        if (onde > 0) q.moveTo(onde);
    } catch (...) {
        q.enableControls();
        posting_ = antes;
        throw;
    }
    q.enableControls();
    posting_ = antes;
}

int TNotasApuracao::ListaItensSelecionados(const std::string& lado) {
    Query& q = Notas(lado);
    LimpaClausulaIn(99);
    if (!q.active()) return 0;
    if (q.editing()) q.post();
    int n = 0;
    const int selecionado = q.fieldByName("SELECIONADO").index(),
              item = q.fieldByName("ID_ITEM_NOTA").index();
    for (int r = 1; r <= q.recordCount(); ++r) {
        if (q.valueAt(r, selecionado).asInteger() != 1) continue;
        InsereClausulaIn(99, q.valueAt(r, item));
        ++n;
    }
    return n;
}

void TNotasApuracao::AbreAlteracaoEmLote(const std::string& lado) {
    Detalhe.VerificaDireito(basewindows::Acao::Alteracao);
    if (ListaItensSelecionados(lado) == 0) {
        messageDlg(lado == "E" ? "Não foi selecionado Notas Entradas." : "Não foi selecionado Notas Saídas.",
                   MsgKind::Warning, Buttons::Ok);
        return;
    }
    Detalhe.vAtualizaCreditoPresumidoManual = false;
    auto* f = Form::create<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito>(&Detalhe);
    f->V_TipoNota.assign(1, lado == "E" ? 'E' : 'S');
    f->RecarregaItens = [this](const std::string& tipo) {
        RecarregaSelecionados(tipo == "E" ? "E" : "S", true);
    };
    showModalAndFree(f);
}

namespace assessment {

TNotasApuracao* CriaNotasApuracao(TF_ApuracaoIcmsIPIDetalhe& d) {
    return new TNotasApuracao(d);
}

TNotasApuracao* NotasDe(TF_ApuracaoIcmsIPIDetalhe& d) {
    return d.findChild<TNotasApuracao*>("NotasApuracao");
}

} // namespace assessment
