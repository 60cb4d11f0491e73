// The adjustment lines of one group of one tax of an assessment.
#include "assessment/f_ajustes_lista.h"

#include "assessment/f_ajustes_editor.h"
#include "framework/codigoajuste.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using assessment::TributoAjuste;
using platform::Variant;
using platform::db::Query;

// Shows one assessment's adjustment lines in a read-only grid and takes each change through a
// separate editor window. The constructor turns the type and detail texts into a tax and a group,
// which choose the SQL texts, the key column, the sequence and the query parameters. The buttons
// check that the assessment is still open and then hand MainTable to the editor, which FormCreate
// must have created first. Whatever the editor posts or deletes on MainTable comes back through
// the before-post and before-delete handlers here, where the rules of a line are enforced. A
// refusal at any step shows its message, if it has one, and leaves by a silent abort.
TF_ApuracaoICMSCadHistorico* F_ApuracaoICMSCadHistorico = nullptr;

namespace {

// The sequence must belong to the same table as the column CampoChave returns, so a new tax needs
// a case in both. DIFAL and FCP have no case of their own and share the default in each.
const char* sequencia(TributoAjuste t) {
    switch (t) {
    case TributoAjuste::ICMS:
        return "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM";
    case TributoAjuste::IPI:
        return "OBRIX_FIS.SQ_APURACAO_IPI_ITEM";
    case TributoAjuste::ST:
        return "OBRIX_FIS.SQ_APURACAO_ICMS_ST_ITEM";
    default:
        return "OBRIX_FIS.SQ_APURACAO_DIFAL_ITEM";
    }
}

} // namespace

TF_ApuracaoICMSCadHistorico::TF_ApuracaoICMSCadHistorico(QWidget* owner, const std::string& Tipo,
                                                         const std::string& Detalhe,
                                                         std::int64_t CodigoEmpresa, std::int64_t IdApuracao,
                                                         bool Parcial)
    : TF_EntryGrid5(owner, "F_ApuracaoICMSCadHistorico") {
    // The arguments are checked before anything is derived from them, and a throw here means the
    // window is never constructed. Both ids must be positive, so 0 is refused as well as a
    // negative number.
    if (Tipo.empty()) throw platform::Error("Campos não foram preenchidos.(Tipo)");
    if (Detalhe.empty()) throw platform::Error("Campos não foram preenchidos.(Detalhe)");
    if (CodigoEmpresa <= 0) throw platform::Error("Código da empresa é obrigatório");
    if (IdApuracao <= 0) throw platform::Error("Id da Apuração é obrigatório");
    vTributo = assessment::TributoDoTipo(Tipo);
    vTipo = platform::text::upper(Tipo);
    vDetalhe = Detalhe;
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    vParcial = Parcial;
    vGrupo = assessment::GrupoDoDetalhe(Detalhe);
    setCaption("Detalhes " + Detalhe);

    // The list and its update statements, for the tax.
    const std::string arquivo = assessment::ArquivoDoTributo(vTributo);
    // One file name per tax serves four catalog texts: the list and its insert, modify and delete.
    // A tax therefore needs all four under the same base name.
    MainTable->setSql(ajustesSql().text("lista/" + arquivo));
    UPD_MainTable->insertSql().setText(ajustesSql().text("grava/" + arquivo + "_insert"));
    UPD_MainTable->modifySql().setText(ajustesSql().text("grava/" + arquivo + "_modify"));
    UPD_MainTable->deleteSql().setText(ajustesSql().text("grava/" + arquivo + "_delete"));
    // The parameters are bound at each open from the members, so a reopened list keeps the same
    // group, company and assessment without its callers setting anything.
    MainTable->beforeOpen = [this](Query& q) {
        q.paramByName("TIPO").setAsString(vGrupo.tipo);
        q.paramByName("ESTORNO").setAsInteger(vGrupo.estorno);
        q.paramByName("EXTRA_APURACAO").setAsInteger(vGrupo.extraApuracao);
        q.paramByName("CODIGO_EMPRESA").setAsInteger(vCodigoEmpresa);
        q.paramByName("ID_APURACAO").setAsInteger(vIdApuracao);
    };
    MainTable->onNewRecord = [this](Query& q) { MainTableNewRecord(q); };
    MainTable->beforePost = [this](Query& q) { MainTableBeforePost(q); };
    MainTable->beforeDelete = [this](Query& q) { MainTableBeforeDelete(q); };
    // The buttons follow the current line, however the user reached it (click or keys).
    MainTable->afterScroll = [this](Query&) { AtualizaBotoes(); };

    OBX_CREATE(dbgrid_Pricipal, DBGrid, this);
    dbgrid_Pricipal->setAlign(Align::Client);
    dbgrid_Pricipal->setDataSource(DS_MainTable);
    // Rows cannot be typed over in the grid; changes are made in the editor.
    dbgrid_Pricipal->setReadOnly(true);
    dbgrid_Pricipal->setRowSelect(true);
    dbgrid_Pricipal->setFitColumnsToWidth(true); // the legal basis as wide as the window allows
    dbgrid_Pricipal->addColumn("dbgrid_PricipalFUNDAMENTACAO", "Fundamentação Legal",
                               "DESCRICAO_FUNDAMENTACAO_LEGAL", 300);
    dbgrid_Pricipal->addColumn("dbgrid_PricipalOBSERVACAO", "Observação", "OBSERVACAO", 250);
    dbgrid_Pricipal->addColumn("dbgrid_PricipalVALOR", "Valor", "VALOR", 100);
    // Goes through the button instead of calling the editor, so a double click takes the same
    // route as pressing it.
    dbgrid_Pricipal->onDblClick = [this] { B_Altera->click(); };
    dbgrid_Pricipal->onCellClick = [this] { AtualizaBotoes(); };
    Grid = dbgrid_Pricipal;
    // The list neither locates, filters nor prints.
    for (QWidget* w : std::initializer_list<QWidget*>{B_Localiza, B_Filtro, B_Print})
        w->setVisible(false);
    Imprime1->setVisible(false);
    setClientSize(700, 360);
}

TF_ApuracaoICMSCadHistorico::~TF_ApuracaoICMSCadHistorico() {
    // The global is cleared only if it still points here; another window of this class may have
    // taken it over, and its pointer must survive.
    if (F_ApuracaoICMSCadHistorico == this) F_ApuracaoICMSCadHistorico = nullptr;
}

void TF_ApuracaoICMSCadHistorico::FormCreate() {
    TF_EntryGrid5::FormCreate();
    // The editor receives the upper-cased type and the same ids as this list. The button handlers
    // use this pointer without a null test, so they depend on this step having run.
    F_ApuracaoICMSInserirCadHistorico =
        Form::create<TF_ApuracaoICMSInserirCadHistorico>(this, vTipo, vDetalhe, vCodigoEmpresa, vIdApuracao);
}

void TF_ApuracaoICMSCadHistorico::FormShow() {
    TF_EntryGrid5::FormShow();
    AtualizaBotoes();
}

void TF_ApuracaoICMSCadHistorico::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
    // The editor is owned by this window: freeing the window has freed it already.
    F_ApuracaoICMSInserirCadHistorico = nullptr;
}

// Names the key column of the tax's line table. New records are numbered through it and the
// before-post checks read the line's key through it.
std::string TF_ApuracaoICMSCadHistorico::CampoChave() const {
    switch (vTributo) {
    case TributoAjuste::ICMS:
        return "ID_APURACAO_ICMS_ITEM";
    case TributoAjuste::IPI:
        return "ID_APURACAO_IPI_ITEM";
    case TributoAjuste::ST:
        return "ID_APURACAO_ICMS_ST_ITEM";
    default:
        return "ID_APURACAO_DIFAL_ITEM";
    }
}

// Asks through the connection on every call and keeps no result, so an assessment closed while
// this window is on screen is noticed at the next click.
bool TF_ApuracaoICMSCadHistorico::ApuracaoAberta() {
    return assessment::ApuracaoAberta(MainTable->connection(), vTributo, vIdApuracao);
}

// Does not return normally: the abort ends the click handler that called it, which is why the
// callers have no return after it.
void TF_ApuracaoICMSCadHistorico::RecusaFechada() {
    messageDlg(assessment::kMsgApuracaoJaFechada, MsgKind::Information, Buttons::Ok, "Informação");
    platform::abortSilently();
}

void TF_ApuracaoICMSCadHistorico::B_NovoClick() {
    if (!ApuracaoAberta()) RecusaFechada();
    F_ApuracaoICMSInserirCadHistorico->NovoRegistro(MainTable);
    AtualizaBotoes();
}

void TF_ApuracaoICMSCadHistorico::B_AlteraClick() {
    if (!ApuracaoAberta()) RecusaFechada();
    TF_EntryGrid5::B_AlteraClick();
    if (!MainTable->active() || MainTable->isEmpty()) platform::abortSilently();
    F_ApuracaoICMSInserirCadHistorico->AlteraRegistro(MainTable);
    AtualizaBotoes();
}

void TF_ApuracaoICMSCadHistorico::B_ExcluiClick() {
    if (!ApuracaoAberta()) RecusaFechada();
    TF_EntryGrid5::B_ExcluiClick();
    // With no current row there is nothing to read or delete, so this test must come before the
    // field reads below.
    if (!MainTable->active() || MainTable->isEmpty()) platform::abortSilently();
    // A line copied from a partial assessment is deleted with its original only.
    if (vTributo == TributoAjuste::ICMS && !vParcial &&
        !MainTable->fieldByName("ID_APURACAO_ICMS_ITEM_PARCIAL").isNull())
        platform::abortSilently();
    // Lines entered by hand get AUTOMATICO 0 in MainTableNewRecord and skip this question; for a
    // line marked 1, any answer but yes cancels.
    if (MainTable->fieldByName("AUTOMATICO").asInteger() == 1 &&
        messageDlg("Este registro foi gerado automaticamente pelo processo de apuração. Confirma a exclusão?",
                   MsgKind::Confirmation, Buttons::YesNo) != mrYes)
        platform::abortSilently();
    F_ApuracaoICMSInserirCadHistorico->ExcluiRegistro(MainTable);
    AtualizaBotoes();
}

// Runs on show, on scrolling, on a cell click and after each editor action. Only ICMS lines can be
// copies from a partial assessment, so the other taxes leave at once.
void TF_ApuracaoICMSCadHistorico::AtualizaBotoes() {
    if (vTributo != TributoAjuste::ICMS) return;
    // The active and empty tests come first so that the field is read only when there is a current
    // row. In a partial assessment's own list no line counts as a copy.
    const bool copia = !vParcial && MainTable->active() && !MainTable->isEmpty() &&
                       !MainTable->fieldByName("ID_APURACAO_ICMS_ITEM_PARCIAL").isNull();
    if (copia) {
        // A line copied from a partial assessment can be viewed, not deleted.
        B_Exclui->setEnabled(false);
        for (MenuItem* m : {Exclui1, Imprime1, Filtro1})
            m->setEnabled(false);
    } else {
        // Needed when the user moves from a copied line to an ordinary one: the base class
        // recomputes the states, otherwise delete would stay disabled.
        Ativa_Desativa_Botoes();
    }
}

void TF_ApuracaoICMSCadHistorico::MainTableAfterOpen(Query& DataSet) {
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // A value of 1234.5 is shown with a thousands separator and two decimals, a negative one with
    // a leading minus. The lookup tolerates a list without the column.
    if (auto* v = DataSet.findField("VALOR")) v->setDisplayFormat(",0.00;-,0.00");
}

void TF_ApuracaoICMSCadHistorico::MainTableNewRecord(Query& q) {
    // The key is drawn when the record is created, not when it is saved, so the checks before the
    // post can already refer to a new line by its key.
    q.fieldByName(CampoChave())
        .setValue(Variant(static_cast<std::int64_t>(ProximoSequencial(sequencia(vTributo)))));
    q.fieldByName("AUTOMATICO").setValue(Variant(0));
    switch (vTributo) {
    case TributoAjuste::ICMS:
        q.fieldByName("ID_APURACAO_ICMS").setValue(Variant(vIdApuracao));
        q.fieldByName("ORIGEM").setValue(Variant("M"));
        break;
    case TributoAjuste::IPI:
        q.fieldByName("ID_APURACAO_IPI").setValue(Variant(vIdApuracao));
        break;
    case TributoAjuste::ST:
        q.fieldByName("ID_APURACAO_ICMS_ST").setValue(Variant(vIdApuracao));
        // An ST line carries two parents: its own ST assessment and the ICMS assessment looked up
        // from it.
        q.fieldByName("ID_APURACAO_ICMS")
            .setValue(Variant(assessment::ApuracaoDasLinhas(q.connection(), vTributo, vIdApuracao)));
        break;
    default:
        q.fieldByName("ID_APURACAO_DIFAL").setValue(Variant(vIdApuracao));
        break;
    }
}

// Checks run from the cheapest to those that query the database, and the first failure aborts the
// post with the record still in edit. The editor may be null here, so each use of it is guarded.
void TF_ApuracaoICMSCadHistorico::MainTableBeforePost(Query& q) {
    auto* editor = F_ApuracaoICMSInserirCadHistorico;
    auto foco = [](QWidget* w) {
        // Focus is given only to a control that is visible and enabled; a null one is ignored,
        // which lets callers pass null when there is no editor.
        if (w && w->isVisible() && w->isEnabled()) w->setFocus();
    };
    if (q.fieldByName("ID_HISTORICO").isNull()) {
        messageDlg("Código é obrigatório.", MsgKind::Information, Buttons::Ok, "Advertência");
        foco(editor ? editor->edt_Codigo : nullptr);
        platform::abortSilently();
    }
    // The code is required only where the tax's table has the field and the editor shows it.
    // Trimming makes a code of blanks count as empty.
    if (auto* ajuste = q.findField("CODIGO_AJUSTE"); ajuste && editor && editor->edtCodAjuste->isVisible() &&
                                                     platform::text::trim(ajuste->asString()).empty()) {
        messageDlg("O campo Código Ajuste deve ser preenchido!", MsgKind::Warning, Buttons::Ok);
        foco(editor->edtCodAjuste);
        platform::abortSilently();
    }
    if (auto* ajuste = q.findField("CODIGO_AJUSTE"); ajuste && editor && editor->edtCodAjuste->isVisible()) {
        // Picks the rule set the code is checked against; every tax not named here falls to the
        // ICMS one.
        const TributoCodigoAjuste tributo = vTributo == TributoAjuste::ST      ? TributoCodigoAjuste::ST
                                            : vTributo == TributoAjuste::DIFAL ? TributoCodigoAjuste::DIFAL
                                            : vTributo == TributoAjuste::FCP   ? TributoCodigoAjuste::FCP
                                                                               : TributoCodigoAjuste::ICMS;
        if (const auto problema = ProblemaCodigoAjuste(ajuste->asString(), tributo)) {
            messageDlg(*problema, MsgKind::Warning, Buttons::Ok);
            foco(editor->edtCodAjuste);
            platform::abortSilently();
        }
    }
    // A state's DIFAL or FCP adjustment is an amount the state owes or is owed: above zero.
    if ((vTributo == TributoAjuste::DIFAL || vTributo == TributoAjuste::FCP) &&
        (q.fieldByName("VALOR").isNull() || q.fieldByName("VALOR").asFloat() <= 0)) {
        messageDlg("O Valor deve ser maior que zero.", MsgKind::Warning, Buttons::Ok);
        foco(editor ? editor->edt_Valor : nullptr);
        platform::abortSilently();
    }
    auto& c = q.connection();
    const std::int64_t linha = q.fieldByName(CampoChave()).asInt64();
    if (vTributo == TributoAjuste::ICMS) {
        platform::db::Params p;
        p.set("ID_APURACAO", Variant(vIdApuracao));
        const bool parcial = c.selectValue(ajustesSql().text("linha/e_parcial"), p).asInt64() > 0;
        p.set("ID_HISTORICO", q.fieldByName("ID_HISTORICO").value());
        p.set("ID_APURACAO_ICMS_ITEM", Variant(linha));
        // The repeated-history rule applies to partial assessments only, so the second query is
        // skipped for the others. The line's own key goes along with the history as a parameter.
        if (parcial && c.selectValue(ajustesSql().text("linha/historico_repetido"), p).asInt64() > 0) {
            messageDlg("Já existe uma apuração parcial com esse Código do Histórico!, Código:" +
                           q.fieldByName("ID_HISTORICO").asString() +
                           ", Histórico: " + (editor ? editor->txtDescricao->caption() : std::string()),
                       MsgKind::Warning, Buttons::Ok);
            foco(editor ? editor->edt_Codigo : nullptr);
            platform::abortSilently();
        }
        // The documents of the line carry parts of its value: none may add up to more.
        const double soma = assessment::MaiorSomaDocumento(c, linha);
        const double valor = q.fieldByName("VALOR").asFloat();
        // Half a cent of tolerance absorbs floating-point noise. With a value of 100.00, a sum of
        // 100.00 passes even if stored slightly above, while 100.01 exceeds 100.005 and is
        // refused.
        if (soma > valor + 0.005) {
            messageDlg(assessment::MensagemSomaItens(soma, valor), MsgKind::Error, Buttons::Ok);
            foco(editor ? editor->edt_Valor : nullptr);
            platform::abortSilently();
        }
    }
    // The observation goes into the files (EFD E111 and its kin): no line breaks, no "|".
    auto& obs = q.fieldByName("OBSERVACAO");
    bool trocou = false;
    // Done last, so a refused post leaves the observation as typed. A changed text does not stop
    // the post: the cleaned version is put in the field, saved with the line, and the user is
    // told.
    const std::string limpo = assessment::TextoParaArquivo(obs.asString(), trocou);
    if (trocou) {
        obs.setValue(Variant(limpo));
        messageDlg(assessment::MensagemTextoTrocado("Observação"), MsgKind::Information, Buttons::Ok);
    }
}

// Runs before the row goes, while its key can still be read from the current record. For the other
// taxes nothing more is removed here.
void TF_ApuracaoICMSCadHistorico::MainTableBeforeDelete(Query& q) {
    // In the delete's transaction: what hangs from an ICMS line and its copies in the principal.
    if (vTributo == TributoAjuste::ICMS)
        assessment::ExcluiDependentesLinha(q.connection(), q.fieldByName("ID_APURACAO_ICMS_ITEM").asInt64());
}
