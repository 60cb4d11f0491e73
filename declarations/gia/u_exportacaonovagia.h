#pragma once
// The GIA generator window ("Gera arquivo GIA"): for one closed assessment period of one
// company it writes the state's ICMS information and assessment declaration: the São Paulo
// pre-formatted file for every state but two, the Mato Grosso do Sul fixed-width file for
// "MS" and the Mato Grosso XML document for "MT". The window is shown only for "MS" and
// "MT", whose declarations need answers the database does not hold; for the other states
// the launch calls B_VisualizaClick without showing it.
//
// Both read the documents of the whole establishment (every company of the CNPJ and state
// registration). TF_ExportacaoNovaGIA0210 is the same window for companies whose GIA layout
// setting VERSAO_PREF is "0210": it reads only the histories reported in the GIA, and takes
// the assessment id.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "declarations/gia/gia_arquivos.h"
#include "framework/tf_print_form5.h"
#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"

// A whole-number field of a fixed number of digits ("00" months, "0000" years) with a
// range: it shows its value zero-filled when left, takes digits only, and reports a value
// outside the range through onValidate when left.
class TSpinEditGIA : public platform::ui::Edit {
    Q_OBJECT
public:
    TSpinEditGIA(QWidget* parent, std::string_view name, int digitos, int minimo, int maximo);
    int value() const;
    void setValue(int v);
    bool valid() const;
    int digitos() const { return digitos_; }
    // The value as the field shows it, zero-filled to its digits.
    std::string shown() const;
    // Runs when the field is left holding a value outside its range.
    platform::ui::Event onValidate;

protected:
    void doExit() override;

private:
    int digitos_, minimo_, maximo_;
};

class TF_ExportacaoNovaGIA : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TF_ExportacaoNovaGIA(QWidget* owner = nullptr, std::string_view name = "F_ExportacaoNovaGIA");

    // Set by the creator before the run.
    int v_empresa = 0;
    platform::DateTime v_data_inicial;
    platform::DateTime v_data_final;
    std::string v_arquivo;

    // "Identificação"
    platform::ui::GroupBox* Panel7;
    platform::ui::Label* Label_Tipo;
    platform::ui::ComboBox* ComboBox_tipo;
    platform::ui::Panel* Panel6;
    platform::ui::Label* Label_Motivo;
    platform::ui::ComboBox* ComboBox_Motivo;
    // "Outras Informações"
    platform::ui::GroupBox* Panel1;
    platform::ui::ComboBox* ComboBox_Periodicidade;
    platform::ui::CurrencyEdit* CurrencyEdit_CaixaInicio;
    platform::ui::CurrencyEdit* CurrencyEdit_CaixaFinal;
    platform::ui::CurrencyEdit* CurrencyEdit_FuncionariosInicio;
    platform::ui::CurrencyEdit* CurrencyEdit_FuncionariosFinal;
    platform::ui::ComboBox* ComboBox_TipoContabilista;
    platform::ui::RadioButton* RadioButton1; // "Movimentação Período": Sim
    platform::ui::RadioButton* RadioButton2; // Não
    platform::ui::RadioButton* RadioButton3; // "Movimentação Exercício": Sim
    platform::ui::RadioButton* RadioButton4; // Não
    // "Retificadora"
    platform::ui::GroupBox* Panel4;
    platform::ui::ComboBox* CB_Tipo_GIA_Substituta;
    platform::ui::ComboBox* CB_Tipo_GIA_Substituida;
    platform::ui::ComboBox* CB_Forma_Entr_Subst;
    platform::ui::ComboBox* CB_Justif_Codigo;
    TSpinEditGIA* cxSEMesISubstituida;
    TSpinEditGIA* cxSEMesFSubstituida;
    TSpinEditGIA* edtAnoSubstituida;
    TSpinEditGIA* cxSEMesMudanca;
    TSpinEditGIA* cxSEAnoMudanca;

    platform::db::Query Q_Empresa;

    // Lays the window out for the company's state.
    void FormShow() override;
    // The run: writes the file of the company's state at v_arquivo.
    void B_VisualizaClick() override;
    // Shows or hides "Retificadora" by the first character of "Tipo".
    void ComboBox_tipoChange();
    // Complete a year typed with two or three digits.
    void edtAnoSubstituidaExit();
    void cxSEAnoMudancaExit();
    // Limit the digits typed into the year and month fields.
    void edtAnoSubstituidaKeyPress(char16_t& Key);
    void cxSEAnoMudancaKeyPress(char16_t& Key);
    void cxSEMesISubstituidaKeyPress(char16_t& Key);
    void cxSEMesFSubstituidaKeyPress(char16_t& Key);
    void cxSEMesMudancaKeyPress(char16_t& Key);
    // A month outside 1 to 12: "Mês inválido!".
    void cxSEMesFSubstituidaPropertiesValidate();

    // The state FormShow read ("" before the window was shown).
    const std::string& ufFormShow() const { return uf_; }
    // The run's inputs as the controls hold them.
    TDadosGIA DadosGIA() const;

protected:
    // The layout setting "0210" and its assessment id.
    bool Versao0210 = false;
    int IdApuracao = 0;

private:
    std::string LeUfEmpresa();
    // The window's height follows its visible groups (the window has a fixed size).
    // The height the visible groups take, never less than their contents need.
    void AjustaAltura(int altura) {
        setFixedSize(width(), std::max(altura, platform::ui::contentsSize(this).height()));
    }
    void LimitaDigitos(TSpinEditGIA* campo, char16_t& Key);
    void CompletaAno(TSpinEditGIA* campo);
    int AlturaLayout = 0;
    std::string uf_;
};

class TF_ExportacaoNovaGIA0210 : public TF_ExportacaoNovaGIA {
    Q_OBJECT

public:
    explicit TF_ExportacaoNovaGIA0210(QWidget* owner = nullptr,
                                      std::string_view name = "F_ExportacaoNovaGIA0210");

    // The assessment's ID_APURACAO_ICMS (record 31 reads it).
    int v_id_apuracao = 0;

    void B_VisualizaClick() override;
};

extern TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA;
extern TF_ExportacaoNovaGIA0210* F_ExportacaoNovaGIA0210;

// Registers "GIA" and "GIA0210" in the launch's generator registry.
void RegistraGeradoresGIA();
