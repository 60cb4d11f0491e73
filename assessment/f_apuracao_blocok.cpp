// The Block K information dialog of the period options.
#include "assessment/f_apuracao_blocok.h"

using namespace platform::ui;

const std::vector<TF_ApuracaoIcmsIPIDetalheBlocoK::Registro>& TF_ApuracaoIcmsIPIDetalheBlocoK::Registros() {
    static const std::vector<Registro> r = {
        {"   K100 Período de Apuração do ICMS/IPI", true, true, true},
        {"   K200 Estoque Escriturado", true, true, true},
        {"   K210 Desmontagem de mercadorias - Item de Origem", false, false, false},
        {"   K215 Desmontagem de mercadorias - Item de Destino", false, false, false},
        {"   K220 Outras Movimentações Internas entre Mercadorias", true, true, false},
        {"   K230 Itens Produzidos", true, true, false},
        {"   K235 Insumos Consumidos", true, false, false},
        {"   K250 Industrialização Efetuada por Terceiros - Itens Produzidos", true, true, false},
        {"   K255 Industrialização em Terceiros - Insumos Consumidos", true, false, false},
        {"   K260 Reprocessamento/Reparo de Produto/Insumo", false, false, false},
        {"   K265 Reprocessamento/Reparo - Mercadorias Consumidas e/ou Retornadas", false, false, false},
        {"   K270 Correção de Apontamento dos Registros K210, K220, K230, K250, K260, K291, K292, K301 e "
         "K302",
         false, true, false},
        {"   K275 Correção de Apontamento e Retorno de Insumos dos Registros K215, K220,K235, K255 e K265",
         false, false, false},
        {"   K280 Correção de Apontamento - Estoque Escriturado", false, true, false},
        {"   K290 Produção Conjunta - Ordem de Produção", true, true, false},
        {"   K291 Produção Conjunta - Itens Produzidos", true, true, false},
        {"   K292 Produção Conjunta - Insumos Consumidos", true, false, false},
        {"   K300 Produção Conjunta - Industrialização Efetuada por Terceiros", true, true, false},
        {"   K301 Produção Conjunta - Industrialização Efetuada por Terceiros - Itens Produzidos", true, true,
         false},
        {"   K302 Produção Conjunta - Industrialização Efetuada por Terceiros - Insumos  Consumidos", true,
         false, false},
    };
    return r;
}

TF_ApuracaoIcmsIPIDetalheBlocoK::TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget* owner)
    : TF_Single_Form5(owner, "F_ApuracaoIcmsIPIDetalheBlocoK") {
    setCaption("Detalhes Bloco K");
    PanelRegistros = new Panel(this, "PanelRegistros");
    PanelRegistros->setAlign(Align::Client);
    auto sn = [](bool b) { return b ? "Sim" : "Não"; };
    int y = 8;
    (new Label(PanelRegistros, "lblRegistro", "Registro"))->setBounds(8, y, 560, 14);
    (new Label(PanelRegistros, "lblCompleto", "Completo"))->setBounds(580, y, 80, 14);
    (new Label(PanelRegistros, "lblSimplificados", "Simplificados"))->setBounds(660, y, 80, 14);
    (new Label(PanelRegistros, "lblSaldos", "Saldos"))->setBounds(750, y, 60, 14);
    int i = 0;
    for (const auto& r : Registros()) {
        y += 18;
        const std::string n = std::to_string(++i);
        (new Label(PanelRegistros, "lblRegistro" + n, r.texto))->setBounds(8, y, 570, 14);
        (new Label(PanelRegistros, "lblCompleto" + n, sn(r.completo)))->setBounds(580, y, 80, 14);
        (new Label(PanelRegistros, "lblSimplificados" + n, sn(r.simplificado)))->setBounds(660, y, 80, 14);
        (new Label(PanelRegistros, "lblSaldos" + n, sn(r.saldos)))->setBounds(750, y, 60, 14);
    }
    setClientSize(820, y + 70);
}
