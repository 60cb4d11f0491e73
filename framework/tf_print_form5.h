#pragma once
// The report and export window base: every window that prints a report or writes a file
// derives from it. "&Visualiza" and "&Imprime" run the derived window's handlers behind a
// guard that ignores a second click while either is still running. The base also offers
// the routines report windows share: the preview, the export of a query to a spreadsheet,
// of a report to a PDF file, and the small export dialog TF_RelatorioExportar.
//
//     class TF_ExportacaoX : public TF_Print_Form5 {
//         void B_VisualizaClick() override { TF_Print_Form5::B_VisualizaClick(); ... }
//     };
#include <functional>
#include <string>

#include "framework/basewindows_common.h"
#include "framework/geradores.h"
#include "framework/tf_consult_form5.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/translation.h"

class TF_Print_Form5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_Print_Form5(QWidget* owner = nullptr, std::string_view name = "F_Print_Form5");

    // Toolbar frame.
    platform::ui::Panel* Panel_ToolBar;
    platform::ui::Panel* Panel_TopToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::Bevel* Bevel_Panel;
    platform::ui::Panel* Panel_Separator_1;

    platform::ui::SpeedButton* B_Visualiza;
    platform::ui::SpeedButton* B_Imprime;
    platform::ui::SpeedButton* B_Exportar; // hidden
    platform::ui::SpeedButton* B_Envia;    // hidden
    platform::ui::SpeedButton* B_Sair;
    basewindows::TPrintDialog* PrintDialog1;
    platform::ui::Translation* siLang_F_Print_Form5;

    // True while a guarded button handler runs.
    bool BotaoClicado = false;
    // Set by a generator window once its file has been written, recorded and given its name in
    // this run (framework/geradores.h, ConcluiGeracao).
    bool ArquivoGerado = false;
    // The launch's check and record of each run of a generator window (JanelaGeracao sets it);
    // empty when the window was opened on its own.
    TRegistroGeracao RegistroGeracao;
    // The handlers bound to B_Visualiza and B_Imprime when the window was created.
    platform::ui::Event EventoVisualizaFilho;
    platform::ui::Event EventoImprimeFilho;

    // Lets pending messages run; puts the guard in front of the handlers then bound to
    // B_Visualiza and B_Imprime. A derived window that needs code before the swap runs it
    // before calling this.
    void FormCreate() override;
    // Empty hooks: every generator's "&Gerar Arquivo" handler and every report window's
    // show handler calls them first.
    void FormShow() override {}
    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_SairClick() { close(); }
    virtual void ToolButton6Click() { close(); }
    // Shows the print dialog (the answer is not used).
    virtual void B_ConfiguraClick();
    // Enter moves to the next control; in a data-aware grid to the next column (wrapping);
    // a memo keeps Enter.
    void FormKeyPress(char16_t& Key) override;

    // Shows the report in a TF_Preview held in F_Preview and releases it afterwards, also
    // when the preview fails.
    void Preview(QObject* Sender, platform::report::Report& Report);
    // The same for pages laid out by `source`: several reports in one preview.
    void Preview(QObject* Sender, std::function<platform::report::Document()> source);

    // Writes the query's rows to a workbook, a title row of display names first; with
    // NumeroTotalColunas > 0 only that many leading fields. Asks before overwriting.
    void exportar_excel(platform::db::Query& Q_Registro, const std::string& caminho, int NumeroTotalColunas);
    // Writes the query's rows, typed by field type, to a workbook with one sheet
    // "Relatório", then offers to open it.
    void exportar_excel2(platform::db::Query& Q_Registro, const std::string& caminho);
    // Prints the report to a PDF file. Asks before overwriting.
    void exportar_pdf(platform::report::Report& ppRelatorio, const std::string& caminho);
    // Shows TF_RelatorioExportar for the three and releases it.
    void exportar_relatorio(platform::db::Query* Q_Registro, platform::report::Report* ppRelatorio,
                            int NumeroTotalColunas);

private:
    void ExecutaVisualizaFilho();
    void ExecutaImprimeFilho();
    void ExecutaGuardado(const platform::ui::Event& handler);
    void AbreArquivoPlanilha(const std::string& arquivo);
};

// The export dialog: format ("Excel" or "PDF") and path.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* owner = nullptr, std::string_view name = "F_RelatorioExportar");

    platform::ui::Label* Label1; // "Formato"
    platform::ui::ComboBox* cxComboFormaExportar;
    platform::ui::Label* Label2; // "Caminho"
    platform::ui::Edit* caminho;
    platform::ui::SpeedButton* b_arquivo;
    platform::ui::FileDialogRequest SaveDialog1;

    platform::db::Query* Q_Registro = nullptr;
    platform::report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // Creates the hidden F_Print_Form5 whose export routines the dialog uses.
    void FormCreate() override;
    // Selects "Excel".
    void FormShow() override;
    // Releases F_Print_Form5.
    void FormDestroy() override;
    virtual void b_arquivoClick();
    // "&Salvar": exports in the chosen format to the typed path.
    void B_LocalizaClick() override;
};

// The hidden window whose export routines the export dialog uses, while the dialog lives.
extern TF_Print_Form5* F_Print_Form5;
// The export dialog while it runs.
extern TF_RelatorioExportar* F_RelatorioExportar;
