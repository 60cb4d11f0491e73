#pragma once
// TF_ExportacaoEFD203: the window of the first generation of the EFD ICMS/IPI file (layout code
// "004"; TF_ExportacaoEFD and TF_ExportacaoEFD202 are the same window over the rows "003" and
// "002"). The launch creates it with the detail window as owner and calls
// GerenciarExportacaoEFD with the company, the period and the path, which stay locked; the user
// chooses the file's purpose and presses "&Gerar Arquivo". ArquivoGerado turns true only once the
// file has been written and given its name.
#include <string>

#include "efd/engine/geracao.h"
#include "framework/tf_print_form5.h"
#include "platform/core/datetime.h"
#include "platform/ui/controls.h"

class TF_ExportacaoEFD203 : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TF_ExportacaoEFD203(QWidget* AOwner);

    // The launch's call: the company as the line of the company list, the period, the inventory
    // base date (the period's end) and the path, all locked; then the window shown modally.
    void GerenciarExportacaoEFD(int CodigoEmpresa, platform::DateTime dataInicial,
                                platform::DateTime dataFinal, const std::string& caminhoArquivo);

    // The assessment the launch runs from (0: the company's own-operations assessment of the
    // period).
    int v_idApuracaoIcms = 0;

    platform::ui::Label* Label1;
    platform::ui::Memo* MemoEmpresa;         // the companies, one code a line
    platform::ui::SpeedButton* SpeedButton2; // the company lookup
    platform::ui::Label* Label2;
    platform::ui::DateEdit* Edit_Data_Inicial;
    platform::ui::DateEdit* Edit_Data_Final;
    platform::ui::Label* Label3;
    platform::ui::Edit* Edit1;               // the file's path
    platform::ui::SpeedButton* SpeedButton1; // the folder
    platform::ui::RadioGroup* cxRadioGroup1; // "Finalidade do Arquivo"
    platform::ui::CheckBox* CheckBox2;       // "Gerar Bloco H - Inventário Físico"
    platform::ui::Label* Label4;
    platform::ui::DateEdit* cxDateEdit1; // the inventory's base date

    void B_ImprimeClick() override;
    // The options of the window as the run reads them; raises efd::TGeracaoRecusada for a company
    // list or a path the run cannot take.
    efd::TOpcoesEFD Opcoes() const;
    const efd::TPerfilEFD& Perfil() const { return perfil_; }

protected:
    // The window of another code of the generation: caption and name from its row.
    TF_ExportacaoEFD203(const efd::TPerfilEFD& perfil, QWidget* AOwner);

private:
    void Trava(bool travar);
    const efd::TPerfilEFD& perfil_;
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
