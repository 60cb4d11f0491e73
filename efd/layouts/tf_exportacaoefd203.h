#pragma once
// TF_ExportacaoEFD203: the window of the first generation of the EFD ICMS/IPI file (layout code
// "004"; TF_ExportacaoEFD and TF_ExportacaoEFD202 are the same window over the rows "003" and
// "002"), the shared EFD window with the company list, the period and the path of its own. The
// launch creates it with the detail window as owner and calls GerenciarExportacaoEFD with the
// company, the period and the path, which stay locked whatever the user ticks or presses (F3 in
// the company list or the path included); the user chooses the file's purpose and the Block H
// options and presses "&Gerar Arquivo". ArquivoGerado turns true only once the file has been
// written and given its name.
//
// Block H: "003" and "004" edit the stored inventory lines in the shared inventory editor
// (CheckBox1 "Editar Itens do Inventário - RegistroH010"); "002" ticks, in a selection list of the
// computed inventory, the items the file lists (CheckBox1 "Selecionar Itens do Inventário -
// RegistroH010"): the ticks live in the open list and serve one run.
#include <memory>
#include <string>
#include <vector>

#include "efd/layouts/tf_exportacaoefd316.h"
#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

class TF_ExportacaoEFD203 : public TF_ExportacaoEFD316 {
    Q_OBJECT

public:
    explicit TF_ExportacaoEFD203(QWidget* AOwner);

    // The launch's call: the company as the line of the company list, the period, the inventory
    // base date (the period's end) and the path, all locked; then the window shown modally.
    void GerenciarExportacaoEFD(int CodigoEmpresa, platform::DateTime dataInicial,
                                platform::DateTime dataFinal, const std::string& caminhoArquivo);
    // The account of the assessment the launch runs from: H010 COD_CTA (blank without one).
    void DefineContaContabil(const platform::Variant& conta);

    platform::ui::Label* Label1;
    platform::ui::Memo* MemoEmpresa;      // "Empresa": the companies, one code a line
    platform::ui::SpeedButton* b_empresa; // the company lookup
    platform::ui::Label* Label2;          // "Período"
    platform::ui::DateEdit* Edit_Data_Inicial;
    platform::ui::Label* Label3; // "a"
    platform::ui::DateEdit* Edit_Data_Final;
    platform::ui::Label* Label4;             // "Salvar em"
    platform::ui::Edit* Edit1;               // the file's path
    platform::ui::SpeedButton* SpeedButton2; // the save-file dialog
    platform::ui::FileDialogRequest SaveDialog1;
    platform::ui::DateEdit* cxDateEdit1; // "Data Base" (the shared window's base date)
    platform::ui::CheckBox* CheckBox1;   // "Editar/Selecionar Itens do Inventário - RegistroH010"

    // Layout "002": the option group "Marcar Todos" / "Desmarcar Todos" and the selection list of
    // the computed inventory with its tick column and three buttons (null in "003" and "004").
    platform::ui::RadioGroup* cxRadioGroup2 = nullptr;
    platform::db::Query Q_RegistroH005_H010;
    platform::ui::DataSource* DsSelecao = nullptr;
    platform::ui::DBGrid* cxGridSelecao = nullptr;
    platform::ui::SpeedButton* b_SelecionarTodos = nullptr;
    platform::ui::SpeedButton* b_DesmarcarTodos = nullptr;
    platform::ui::SpeedButton* b_InverterSelecao = nullptr;

    void FormShow() override;
    void B_ImprimeClick() override;
    void CheckBox2Click() override;
    void CheckBox1Click();
    void b_empresaClick();
    void SpeedButton2Click();
    void Edit_Data_FinalExit();
    // "002": SpeedButton1 opens the selection list; the three buttons tick, untick or invert the
    // rows the grid shows.
    void AbreSelecao();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // The options of the window as the run reads them; raises efd::TGeracaoRecusada for a company
    // list or a path the run cannot take.
    efd::TOpcoesEFD Opcoes() const;

protected:
    // The window of another code of the generation: caption and name from its row.
    TF_ExportacaoEFD203(const efd::TPerfilEFD& perfil, QWidget* AOwner);

private:
    void HabilitaParametros(bool flag);
    void OcultaOpcoes();
    // The codes of the ticked rows of the selection list.
    std::vector<std::string> ItensMarcados();
    // Ticks each row the grid shows with `marca` of its current tick.
    void Marca(const std::function<int(int)>& marca);

    bool selecao_ = false;
    platform::Variant contaLancamento_;
};

// Layout "003".
class TF_ExportacaoEFD : public TF_ExportacaoEFD203 {
    Q_OBJECT

public:
    explicit TF_ExportacaoEFD(QWidget* AOwner);
};

// Layout "002".
class TF_ExportacaoEFD202 : public TF_ExportacaoEFD203 {
    Q_OBJECT

public:
    explicit TF_ExportacaoEFD202(QWidget* AOwner);
};

extern TF_ExportacaoEFD203* F_ExportacaoEFD203;
extern TF_ExportacaoEFD* F_ExportacaoEFD;
extern TF_ExportacaoEFD202* F_ExportacaoEFD202;
