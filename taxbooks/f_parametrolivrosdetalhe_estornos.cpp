// The reversal tab of the parameter editor: the two switches with their adjustment code and
// history, the ICMS group-item lists and the category lists with their material exceptions.
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "taxbooks/f_categoriaestorno.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "taxbooks/f_pesquisamultiplaselecao5.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

bool ligado(const AbaEstorno& a) {
    return a.gera->isChecked();
}

} // namespace

void TF_ParametroLivrosDetalhe::ReabreEstornos(bool beneficiadas) {
    for (ListaEstorno& l : Estornos)
        if (l.beneficiadas == beneficiadas) taxbooks::Reabre(l.q);
}

void TF_ParametroLivrosDetalhe::EstornoSwitchClick(bool beneficiadas) {
    AbaEstorno& a = beneficiadas ? EstornoBeneficiadas : EstornoConsumo;
    const bool on = ligado(a);
    for (QWidget* e : std::initializer_list<QWidget*>{a.codigoAjuste, a.historico}) {
        e->setEnabled(on);
        platform::ui::setColor(e, on ? colors::white : colors::menu);
    }
    a.botaoHistorico->setEnabled(on);
    for (ListaEstorno& l : Estornos) {
        if (l.beneficiadas != beneficiadas) continue;
        l.inclui->setEnabled(on);
        l.exclui->setEnabled(on && l.q.active() && !l.q.isEmpty());
        if (l.altera) l.altera->setEnabled(beneficiadas ? l.exclui->isEnabled() : on);
    }
}

void TF_ParametroLivrosDetalhe::EstornoAfterOpen(ListaEstorno& l) {
    const bool on = ligado(l.beneficiadas ? EstornoBeneficiadas : EstornoConsumo);
    l.exclui->setEnabled(on && !l.q.isEmpty());
    if (l.altera) l.altera->setEnabled(l.exclui->isEnabled());
}

void TF_ParametroLivrosDetalhe::EstornoAfterInsert(ListaEstorno& l) {
    l.q.fieldByName(l.chave).setAsFloat(ProximoSequencial(l.sequencia));
    l.q.fieldByName("ID_PARAMETRO_LIVRO").setAsFloat(IdParametroLivro());
}

void TF_ParametroLivrosDetalhe::EstornoBeforePost(ListaEstorno& l) {
    if (!l.q.fieldByName(l.campo()).isNull()) return;
    taxbooks::RecusaLivro(l.tipo == ListaEstorno::Tipo::Item ? "É necessário informar o Grupo ICMS"
                          : l.tipo == ListaEstorno::Tipo::CategoriaEntrada
                              ? "É necessário informar a Categoria Entrada"
                              : "É necessário informar a Categoria do Pedido");
}

void TF_ParametroLivrosDetalhe::EstornoIncluiClick(ListaEstorno& l) {
    // Every list writes its header row first: no detail row is left without its header.
    PreparaDetalhe(true);
    if (l.tipo != ListaEstorno::Tipo::Item) {
        auto* janela = CriaJanelaCategoria(l, this);
        taxbooks::LiberaJanela libera{janela};
        janela->V_IdParametroLivro = IdParametroLivro();
        janela->NovoRegistro(&l.q);
        taxbooks::Reabre(l.q);
        return;
    }
    auto* dialogo = Form::create<TF_PesquisaMultiplaSelecao5>();
    taxbooks::LiberaJanela libera{dialogo, true};
    platform::db::Params valores;
    valores.set("ID_PARAMETRO_LIVRO", Variant(static_cast<long long>(IdParametroLivro())));
    const bool semRetorno = l.beneficiadas;
    const auto chaves =
        dialogo->Open(taxbooks::Sql(std::string("estorno/") + l.base + "_itens"), valores, 11,
                      semRetorno ? 2 : 1, semRetorno ? 1 : 3, pgWordSearchMultiplaSelecao, "");
    if (chaves) {
        for (const std::string& chave : *chaves) {
            l.q.append();
            l.q.fieldByName("SEQUENCIAL_ITEM_GRUPO_ICMS").setAsString(chave);
            l.q.post();
        }
    }
    taxbooks::Reabre(l.q);
}

void TF_ParametroLivrosDetalhe::EstornoExcluiClick(ListaEstorno& l) {
    if (!l.q.active() || l.q.isEmpty()) return;
    verificaDireito(false);
    if (messageDlg("Deseja excluir o registro?", MsgKind::Confirmation, Buttons::YesNo) != mrYes) return;
    if (l.tipo != ListaEstorno::Tipo::Item && l.q.fieldByName("QTDE").asInteger() > 0) {
        messageDlg("Não é possível excluir esta categoria. Existem materiais cadastrados.", MsgKind::Error,
                   Buttons::Ok, "Parâmetro livro");
        return;
    }
    l.q.deleteRecord();
    taxbooks::Reabre(l.q);
}

void TF_ParametroLivrosDetalhe::EstornoAlteraClick(ListaEstorno& l) {
    if (!l.q.active() || l.q.isEmpty()) {
        EstornoIncluiClick(l); // on an empty list the change is an inclusion, with its right
        return;
    }
    auto* janela = CriaJanelaCategoria(l, this);
    taxbooks::LiberaJanela libera{janela};
    janela->V_IdParametroLivro = IdParametroLivro();
    janela->AlteraRegistro(&l.q);
    taxbooks::Reabre(l.q);
}

void TF_ParametroLivrosDetalhe::EstornoHistoricoClick(AbaEstorno& a) {
    if (!a.botaoHistorico->isEnabled()) return;
    setActiveControl(a.historico);
    const Variant id = F_PesquisaGlobal5->Open(taxbooks::Sql("pesquisa/historicos"), 1, 2, 3, pgWordSearch);
    if (id.isNull()) return;
    if (!taxbooks::Editando(*MainTable)) MainTable->edit();
    MainTable->fieldByName(a.campoHistorico).setValue(id);
    EstornoHistoricoExit(a);
}

void TF_ParametroLivrosDetalhe::EstornoHistoricoExit(AbaEstorno& a) {
    if (!taxbooks::Editando(*MainTable)) return;
    const auto id = a.historico->Grava();
    if (!id) {
        MainTable->fieldByName(a.campoDescricao).clear();
        return;
    }
    Query q;
    q.setDatabaseName("Data_Base");
    q.setSql(taxbooks::Sql("editor/historico"));
    q.paramByName("ID_HISTORICO_ICMS").setAsFloat(static_cast<double>(*id));
    q.open();
    if (q.isEmpty()) {
        q.close();
        messageDlg("Histórico não cadastrado.", MsgKind::Warning, Buttons::Ok);
        MainTable->fieldByName(a.campoDescricao).clear();
        if (canFocus(a.historico)) setActiveControl(a.historico);
        platform::abortSilently();
    }
    MainTable->fieldByName(a.campoDescricao).setValue(q.fieldByName("DESCRICAO").value());
    q.close();
}
