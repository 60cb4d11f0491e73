#pragma once
// The inventory editor of register H010 in the EFD generator window: the stored inventory lines
// of a company, period and base date (OBRIX_FIS.INVENTARIO_EFD) rebuilt from the system's stock,
// kept from the last processing or emptied, and edited in a grid before the file is generated.
// Every change is written and committed at once. The window owns one editor and hands it its
// controls; the editor owns the grid and its queries.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efd/engine/geracao.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/grid.h"
#include "platform/ui/menus.h"

class TF_ExportacaoEFD316;

class TEditorInventarioH010 {
public:
    explicit TEditorInventarioH010(TF_ExportacaoEFD316& janela);
    ~TEditorInventarioH010();

    platform::db::Query Q_InventarioEFD;
    platform::db::UpdateSql Upd_InventarioEFD;
    platform::ui::DataSource* DsInventarioEFD;
    platform::ui::DBGrid* cxGridInventario;
    // The price table's lookup button and description, beside the window's table edit.
    platform::ui::SpeedButton* Btn_TabelaPreco;
    platform::ui::Label* L_DescricaoTabela;
    // The grid's pop-up menu: "Adiciona" (while "Inclui Item" is enabled), "Modifica" (never
    // enabled) and "Exclui" (while "Exclui Item" is shown); off while the lines are read-only.
    platform::ui::PopupMenu* PopupMenu4;
    platform::ui::MenuItem* Adiciona1;
    platform::ui::MenuItem* Modifica1;
    platform::ui::MenuItem* Exclui1;

    // "Gerar Bloco H - Inventário Físico" ticked or unticked.
    void CheckBox2Click();
    // "Editar Itens do Inventário - RegistroH010" ticked or unticked.
    void chkRegistroH010Click();
    // "Opção de Inclusão" chosen: the grid empties until the lines are built again.
    void cxRadioGroup3Click();
    // SpeedButton1: builds or reloads the stored lines after the user's confirmation. It needs the
    // insert and the delete rights of the window's routine (refused with the grid's warning, nothing
    // asked, logged or changed) and is disabled without them, the read-only grid's too.
    void SpeedButton1Click();
    // Whether the user may build the lines: the insert and the delete rights of the window's
    // routine (a window that enables SpeedButton1 itself asks this too).
    bool PodeMontar() const;
    // Rebuilds the stored lines of the company text, the period and the base date, in one
    // transaction (the other base dates of the period keep theirs); the same rights first.
    void gera_inventario(const std::string& empresa);
    // "Inclui Item" and "Exclui Item".
    void b_AdicionaProdutoClick();
    void b_ExcluiProdutoClick();
    // The item lookup of the "Código" column (F3 in the column while the grid can be edited).
    void PesquisaItem();
    void cxGridInventarioKeyDown(int& key);
    // "Valor Unitário Baseado em" chosen; leaving the price-table edit. False when the typed table
    // does not exist (the message was shown; the caller stops).
    void cxRadioGroup2ValorUnitarioClick();
    bool Ed_TabelaPrecoExit();
    // Whether the valuation can run: any basis but "Tabela Preço Estoque", or that basis with an
    // active table chosen. False after its message (no table, an unknown one): the caller stops.
    bool TabelaPrecoEscolhida();
    // The price-table lookup (its button, F3 in the edit): the chosen number goes into the edit.
    void Btn_TabelaPrecoClick();
    // Leaving the account edit. False when the typed account is not one of the company's.
    bool DBEdtContaExit();
    // The account lookup (its button, F3 in the edit): the chosen account goes into the edit.
    void b_conta_contabilClick();
    // Writes what is being typed in the grid (the run calls it before reading the stored lines).
    void GravaPendente();
    // The stored lines of the window's company, period and base date, opened again.
    void AbreLinhas();
    // Whether the run's inventory is the grid's: block H ticked and the stored lines shown, to
    // edit ("Editar Itens do Inventário - RegistroH010") or read-only from the company's Block K
    // start date. Otherwise the run reads the system's stock.
    bool LinhasDaGrade() const;
    // Before a run that reads the stored lines. No line stored for the run's base date (never
    // built): they are built from the system's stock as "Montar Inventário" builds them with
    // "Valores do Sistema" and shown in the grid, with no question (refused, naming the insert
    // right, for a user without it). Refused (efd::TGeracaoRecusada) while the grid shows none of
    // the stored lines of that date (emptied by a new "Opção de Inclusão" not built yet). A build
    // of this window that left the date without lines (no stock, "Vazio") is the user's inventory
    // and passes. Also refused when the stored lines are no longer those the grid shows (another
    // session built the date again, changed or removed a line): the grid is read again and the
    // message names the cause, so the file never lists other lines than the grid's.
    void VerificaLinhasDaGrade(const efd::TOpcoesEFD& opcoes);

private:
    // Narrows the texts' columns while the grid's columns are wider than it shows.
    void AjustaTextosNaGrade();
    // A processing: the company text, the period and the base date.
    struct TProcessamento {
        std::string empresa;
        platform::DateTime inicial, final, base;
        bool operator==(const TProcessamento&) const = default;
    };
    TProcessamento Processamento() const;
    // Writes the grid's pending line; `acao` names it in the message of a line another session
    // changed or removed ("a alteração", "a exclusão").
    void Grava(platform::db::Query& q, const char* acao);
    // The lines as H010 reads them, sorted: what the grid shows, what is stored now.
    std::vector<std::string> ChavesMostradas();
    std::vector<std::string> ChavesGravadas() const;
    // The refusal of a build without the insert or the delete right.
    void VerificaDireitosDaMontagem() const;
    // The audit log of a build by its "Opção de Inclusão" (0 to 2).
    void RegistraMontagem(int opcao) const;
    // Replaces the stored lines of the base date: from the system's stock, or none (`vazio`).
    void MontaLinhas(const std::string& empresa, bool vazio);
    // The run's build of a base date without lines (`data` as the messages show it).
    void MontaParaGeracao(const std::string& data);
    // The refusal the run would give the base date (efd/layouts/data_inventario.h), checked by
    // every build before a line is stored; nullopt when the file admits it.
    std::optional<std::string> RecusaDataBase() const;
    void AtualizaItem();
    // Whether a code names a product or a material the way the inventory lookup lists them.
    bool ItemCadastrado(const std::string& codigo) const;
    void PreparaGrupo();
    void MenuGrade(bool ativo);
    std::string Empresa() const;
    // A statement of the editor through the window's chain of statement folders.
    std::string Instrucao(const char* nome) const;
    platform::DateTime DataBase() const;

    TF_ExportacaoEFD316& janela_;
    bool ajustando_ = false;
    bool menuAtivo_ = false;
    // The stored lines are shown read-only (the company's Block K start date).
    bool somenteLeitura_ = false;
    // The processing the grid was last opened on, and the one this window last built.
    std::optional<TProcessamento> aberto_;
    std::optional<TProcessamento> montado_;
};
