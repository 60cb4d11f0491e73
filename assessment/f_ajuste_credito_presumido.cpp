// The presumed-credit bulk change of the ticked document items.
#include "assessment/f_ajuste_credito_presumido.h"

#include "assessment/f_apuracao_arquivos.h"
#include "framework/pesquisaglobal5.h"
#include "framework/rotinas.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;

TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::
    TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(QWidget* owner)
    : TF_DetailGrid5(owner, "F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito") {
    setCaption("Alterar Colunas do grupo Crédito Presumido / Crédito Outorgado dos itens selecionados");
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    auto* corpo = new Panel(this, "PanelCorpo");
    corpo->setAlign(Align::Client);
    int y = 8;
    auto linha = [&](CheckBox*& ckb, const char* nome, const char* legenda) {
        ckb = new CheckBox(corpo, nome, legenda);
        ckb->setBounds(8, y, 200, 18);
    };
    linha(ckbCodAjusteDocFiscal, "ckbCodAjusteDocFiscal", "Código Ajuste Doc. Fiscal");
    Edt_CodigoAjuste = new Edit(corpo, "Edt_CodigoAjuste");
    Edt_CodigoAjuste->setBounds(212, y, 110, 21);
    Edt_CodigoAjuste->setMaxLength(10);
    y += 28;
    linha(ckbCodAjusteApuracaoICMS, "ckbCodAjusteApuracaoICMS", "Código Ajuste Apuração ICMS");
    Edt_CodigoAjusteApuracao = new Edit(corpo, "Edt_CodigoAjusteApuracao");
    Edt_CodigoAjusteApuracao->setBounds(212, y, 110, 21);
    Edt_CodigoAjusteApuracao->setMaxLength(10);
    y += 28;
    linha(ckbHistorico, "ckbHistorico", "Histórico");
    Edt_Historico = new TNumEdit(corpo, "Edt_Historico");
    Edt_Historico->setBounds(212, y, 80, 21);
    Edt_Historico->setDecimals(0);
    Edt_Historico->setShowSeparator(false);
    Spb_Historico = new SpeedButton(corpo, "Spb_Historico", "...");
    Spb_Historico->setBounds(294, y, 22, 21);
    Lbl_Historico = new Label(corpo, "Lbl_Historico", "");
    Lbl_Historico->setBounds(320, y + 3, 300, 14);
    y += 28;
    linha(ckbAliquota, "ckbAliquota", "Alíquota");
    Edt_Aliquota = new TNumEdit(corpo, "Edt_Aliquota");
    Edt_Aliquota->setBounds(212, y, 80, 21);
    Edt_Aliquota->setDecimals(2);
    Edt_Aliquota->setShowSeparator(true);
    y += 28;
    ckbAtualizaBaseCalculo =
        new CheckBox(corpo, "ckbAtualizaBaseCalculo", "  Atualizar Base Cálculo e Valor do Imposto");
    ckbAtualizaBaseCalculo->setBounds(8, y, 320, 18);

    ckbCodAjusteDocFiscal->onClick = [this] { ckbCodAjusteDocFiscalClick(); };
    ckbCodAjusteApuracaoICMS->onClick = [this] { ckbCodAjusteApuracaoICMSClick(); };
    ckbHistorico->onClick = [this] { ckbHistoricoClick(); };
    ckbAliquota->onClick = [this] { ckbAliquotaClick(); };
    Edt_Historico->onExit = [this] { Edt_HistoricoExit(); };
    Edt_Historico->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) Spb_HistoricoClick();
    };
    Spb_Historico->onClick = [this] { Spb_HistoricoClick(); };
    setClientSize(640, 230);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormCreate() {
    TF_DetailGrid5::FormCreate();
    V_TipoNota.clear();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormShow() {
    TF_DetailGrid5::FormShow();
    Edt_CodigoAjuste->setText("");
    Edt_CodigoAjusteApuracao->setText("");
    Edt_Historico->setText("");
    Edt_Aliquota->setText("");
    Lbl_Historico->setCaption("");
    for (CheckBox* c :
         {ckbCodAjusteDocFiscal, ckbCodAjusteApuracaoICMS, ckbHistorico, ckbAliquota, ckbAtualizaBaseCalculo})
        c->setChecked(false);
    ckbCodAjusteDocFiscalClick();
    ckbCodAjusteApuracaoICMSClick();
    ckbHistoricoClick();
    ckbAliquotaClick();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormClose(CloseAction& Action) {
    TF_DetailGrid5::FormClose(Action);
    V_TipoNota.clear();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbCodAjusteDocFiscalClick() {
    Edt_CodigoAjuste->setEnabled(ckbCodAjusteDocFiscal->isChecked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbCodAjusteApuracaoICMSClick() {
    Edt_CodigoAjusteApuracao->setEnabled(ckbCodAjusteApuracaoICMS->isChecked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbHistoricoClick() {
    Edt_Historico->setEnabled(ckbHistorico->isChecked());
    Spb_Historico->setEnabled(ckbHistorico->isChecked());
}

// The rate decides the base and value: ticking it ticks their recalculation, which then cannot be
// unticked on its own.
void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbAliquotaClick() {
    const bool on = ckbAliquota->isChecked();
    Edt_Aliquota->setEnabled(on);
    ckbAtualizaBaseCalculo->setChecked(on);
    ckbAtualizaBaseCalculo->setEnabled(!on);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Edt_HistoricoExit() {
    const std::string chave = RetiraBrancos(Edt_Historico->text());
    if (chave.empty()) {
        Lbl_Historico->setCaption("");
        return;
    }
    platform::db::Query q;
    q.setDatabaseName("Data_Base");
    platform::db::Params p;
    p.set("ID_HISTORICO_ICMS", Variant(Edt_Historico->Value()));
    const Variant descricao = q.connection().selectValue(fechamentoSql().text("ajustes/historico_icms"), p);
    if (descricao.isNull()) {
        messageDlg("Código Histórico " + chave + " inválido ou não cadastrado.", MsgKind::Warning,
                   Buttons::Ok);
        Lbl_Historico->setCaption("");
        if (Edt_Historico->isEnabled() && Edt_Historico->isVisible()) Edt_Historico->setFocus();
        throw platform::Abort();
    }
    Lbl_Historico->setCaption(descricao.asString());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Spb_HistoricoClick() {
    if (Edt_Historico->isEnabled() && Edt_Historico->isVisible()) Edt_Historico->setFocus();
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = Form::create<TF_PesquisaGlobal5>();
    const Variant v =
        F_PesquisaGlobal5->Open(fechamentoSql().text("ajustes/pesquisa_historico"), 1, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    Edt_Historico->setText(v.asString());
    Edt_HistoricoExit();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::B_GravaClick() {
    ExecutaOnExit();
    const auto confirma = [](const char* campo) {
        if (messageDlg(std::string("Deseja mesmo limpar o campo \"") + campo +
                           "\" do Credito Presumido ou Outorgado para as linhas selecionadas?",
                       MsgKind::Confirmation, Buttons::YesNo) != mrYes)
            throw platform::Abort();
    };
    if (ckbCodAjusteDocFiscal->isChecked() && RetiraBrancos(Edt_CodigoAjuste->text()).empty())
        confirma("Código Ajuste Doc. Fiscal");
    if (ckbCodAjusteApuracaoICMS->isChecked() && RetiraBrancos(Edt_CodigoAjusteApuracao->text()).empty())
        confirma("Código Ajuste Apuração ICMS");
    if (ckbHistorico->isChecked() && RetiraBrancos(Edt_Historico->text()).empty()) confirma("Histórico");
    const std::string aliquota = RetiraBrancos(Edt_Aliquota->text());
    if (ckbAliquota->isChecked() && (aliquota.empty() || aliquota == "0")) confirma("Alíquota");
    if (!ckbCodAjusteDocFiscal->isChecked() && !ckbCodAjusteApuracaoICMS->isChecked() &&
        !ckbHistorico->isChecked() && !ckbAliquota->isChecked() && !ckbAtualizaBaseCalculo->isChecked()) {
        messageDlg("Atenção! Nenhuma opção foi marcada. Por favor verifique!", MsgKind::Warning, Buttons::Ok);
        throw platform::Abort();
    }
    Edt_HistoricoExit();

    platform::db::Query q;
    q.setDatabaseName("Data_Base");
    platform::db::Params p;
    const auto flag = [](CheckBox* c) { return Variant(c->isChecked() ? 1 : 0); };
    p.set("p_atualiza_cod_ajuste_doc", flag(ckbCodAjusteDocFiscal));
    p.set("p_cod_ajuste_doc", Variant(Edt_CodigoAjuste->text()));
    p.set("p_atualiza_cod_ajuste_apura", flag(ckbCodAjusteApuracaoICMS));
    p.set("p_cod_ajuste_apuracao", Variant(Edt_CodigoAjusteApuracao->text()));
    p.set("p_atualiza_historico", flag(ckbHistorico));
    p.set("p_codigo_historico",
          Variant(RetiraBrancos(Edt_Historico->text()).empty() ? 0.0 : Edt_Historico->Value()));
    p.set("p_atualiza_aliquota", flag(ckbAliquota));
    p.set("p_aliquota", Variant(aliquota.empty() ? 0.0 : Edt_Aliquota->Value()));
    p.set("p_atualiza_base_valor", flag(ckbAtualizaBaseCalculo));
    p.set("tipo", Variant(V_TipoNota));
    q.connection().execute(fechamentoSql().text("ajustes/altera_credpresumido"), p);
    if (RecarregaItens) RecarregaItens(V_TipoNota);
    close();
}
