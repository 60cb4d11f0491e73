#include "taxbooks/f_parametrosnotatecnica.h"

#include <QRegularExpression>
#include <QValidator>

#include "framework/pesquisaglobal5.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::Query;
namespace b = platform::ui::build;

TF_ParametrosNotaTecnica* F_ParametrosNotaTecnica = nullptr;

namespace {

// A note's code is at most four digits, a point and three digits ("2024.001"): nothing else types
// in, and the fifth digit typed (or pasted) straight after the fourth goes after the point.
class CodigoNota : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& pos) const override {
        static const QRegularExpression digitos("^\\d{5,7}$"), codigo("^\\d{0,4}(\\.\\d{0,3})?$");
        if (digitos.match(texto).hasMatch()) {
            texto.insert(4, '.');
            if (pos > 4) ++pos;
        }
        return codigo.match(texto).hasMatch() ? Acceptable : Invalid;
    }
};

} // namespace

TF_ParametrosNotaTecnica::TF_ParametrosNotaTecnica(TF_ParametroLivrosDetalhe* editor)
    : TF_DetailGrid5(editor, "F_ParametrosNotaTecnica") {
    setCaption("Detalhes Parâmetros Notas Técnicas");
    DS_Nota = new DataSource(this, "DS_Nota", &editor->Q_NotaTecnica);
    auto* p = new Panel(this, "pnlNota");
    p->setAlign(Align::Client);
    b::label(p, "lblCodigo", "Código", {8, 16, 110});
    edtCodigo = b::bound<DBEdit>(p, "edtCodigo", DS_Nota, "CODIGO", {130, 12, 90});
    edtCodigo->setValidator(new CodigoNota(edtCodigo));
    b::label(p, "lblNome", "Nome", {8, 44, 110});
    edtNome = b::bound<DBEdit>(p, "edtNome", DS_Nota, "NOME", {130, 40, 360});
    b::label(p, "lblVersao", "Versão", {8, 72, 110});
    edtVersao = b::bound<DBEdit>(p, "edtVersao", DS_Nota, "VERSAO", {130, 68, 90});
    b::label(p, "lblModelo", "Modelo Documento", {8, 100, 110});
    edtModelo = b::bound<DBEdit>(p, "edtModelo", DS_Nota, "CODIGO_EFD", {130, 96, 50});
    OBX_CREATE(B_Modelo, SpeedButton, p, "...");
    B_Modelo->setBounds(184, 95, 24, 24);
    edtDescricaoModelo = b::bound<DBEdit>(p, "edtDescricaoModelo", DS_Nota, "DESC_MODELO", {212, 96, 280});
    edtDescricaoModelo->setReadOnly(true);
    edtDescricaoModelo->setTabStop(false);
    b::label(p, "lblHomologacao", "Vigência Homologação", {8, 128, 120});
    dtpHomologacao = b::bound<DBDateEdit>(p, "dtpHomologacao", DS_Nota, "DATA_HOMOLOGACAO", {130, 124, 100});
    b::label(p, "lblProducao", "Vigência Produção", {8, 156, 120});
    dtpProducao = b::bound<DBDateEdit>(p, "dtpProducao", DS_Nota, "DATA_PRODUCAO", {130, 152, 100});
    B_Modelo->onClick = [this] { B_ModeloClick(); };
    edtModelo->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) B_Modelo->click();
    };
    edtModelo->onExit = [this] { edtModeloExit(); };
    FirstTabField = edtCodigo;
    setClientSize(520, 230);
    F_ParametrosNotaTecnica = this;
    QObject::connect(this, &QObject::destroyed, [janela = this] {
        if (F_ParametrosNotaTecnica == janela) F_ParametrosNotaTecnica = nullptr;
    });
}

void TF_ParametrosNotaTecnica::B_ModeloClick() {
    const Variant codigo = F_PesquisaGlobal5->Open(taxbooks::Sql("nota/modelos"), 1, 2, 1, pgWordSearch);
    if (codigo.isNull()) return;
    if (!taxbooks::Editando(*MainTable)) MainTable->edit();
    MainTable->fieldByName("CODIGO_EFD").setValue(codigo);
    edtModeloExit();
}

void TF_ParametrosNotaTecnica::edtModeloExit() {
    if (!MainTable || !taxbooks::Editando(*MainTable)) return;
    const std::string codigo(platform::text::trim(MainTable->fieldByName("CODIGO_EFD").asString()));
    if (codigo.empty()) return;
    Query q;
    q.setDatabaseName("Data_Base");
    q.setSql(taxbooks::Sql("nota/modelo"));
    q.paramByName("CODIGO").setAsString(codigo);
    q.open();
    if (q.isEmpty()) {
        q.close();
        messageDlg("Modelo de Documento não encontrado. Por favor, verifique!", MsgKind::Error, Buttons::Ok);
        MainTable->fieldByName("DESC_MODELO").clear();
        MainTable->fieldByName("CODIGO_EFD").clear();
        MainTable->fieldByName("MODELO_DOC").clear();
        if (canFocus(edtModelo)) setActiveControl(edtModelo);
        platform::abortSilently();
    }
    MainTable->fieldByName("DESC_MODELO").setValue(q.fieldByName("DESCRICAO").value());
    MainTable->fieldByName("MODELO_DOC").setValue(q.fieldByName("ID_MODELO_DOCUMENTO_EFD").value());
    q.close();
}
