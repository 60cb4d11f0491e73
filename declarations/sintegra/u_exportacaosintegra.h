#pragma once
// The Sintegra generator window ("Sintegra"): for one company and one closed period it writes
// the Sintegra file and, beside it, the inconsistency listings of records 54 and 71. The
// assessment detail window fills the v_ fields, shows it modally and releases it; the user
// sets the options and generates as often as wanted.
#include <string>
#include <string_view>

#include "declarations/sintegra/sintegra_arquivo.h"
#include "framework/tf_print_form5.h"
#include "platform/core/datetime.h"
#include "platform/ui/controls.h"

class TF_ExportacaoSintegra : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TF_ExportacaoSintegra(QWidget* owner = nullptr, std::string_view name = "F_ExportacaoSintegra");

    int v_empresa = 0;
    platform::DateTime v_data_inicial;
    platform::DateTime v_data_final;
    std::string v_arquivo;
    std::string v_uf_empresa;
    std::string DiretorioSalvo;

    platform::ui::Label* Label1; // "UF"
    platform::ui::Edit* Edit1;
    platform::ui::CheckBox* CheckBox1; // "Tipo 54, 75"
    platform::ui::CheckBox* CheckBox2; // "Tipo 74"
    platform::ui::Label* Label7;       // "Data Base"
    platform::ui::DateEdit* Edit_Data_Base;
    platform::ui::CheckBox* CheckBox3; // "Tipo 88 GRF"
    platform::ui::RadioGroup* rdgCodigoOperacao;
    platform::ui::Label* Label_Finalidade;
    platform::ui::ComboBox* ComboBox1;
    platform::ui::RadioGroup* tpArquivo;
    platform::ui::SpeedButton* b_Inconsistencia;

    void FormCreate() override;
    void FormShow() override;
    void CheckBox2Click();
    void CheckBox3Click();
    // The run ("&Gerar Arquivo").
    void B_VisualizaClick() override;
    // Opens the two listings, or says which one is missing.
    void b_InconsistenciaClick();

    // The run's options as the controls hold them.
    TOpcoesSintegra Opcoes() const;
};

extern TF_ExportacaoSintegra* F_ExportacaoSintegra;

// Registers "SINTEGRA" in the launch's generator registry.
void RegistraGeradoresSintegra();
