#pragma once
// TF_ExportacaoDIME ("Declaração de Informações do ICMS e Movimento Econômico"): the DIME of
// Santa Catarina for one closed assessment month. The user sets the declaration's options,
// types the quadros no table holds (12, 46, 47 and, for the annual complement, 80 to 84) and
// presses "&Gerar Arquivo"; the file is written to a temporary file and takes its name only
// when the whole run succeeded (ArquivoGerado then true).
#include <QProgressBar>

#include <string>

#include "declarations/dime/dime_arquivo.h"
#include "framework/tf_print_form5.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/grid.h"

class TF_ExportacaoDIME : public TF_Print_Form5 {
    Q_OBJECT

public:
    TF_ExportacaoDIME(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, platform::DateTime dataInicial,
                      platform::DateTime dataFinal, const std::string& caminhoArquivo);

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    int v_Mes = 0;
    int v_Ano = 0;
    std::string v_caminhoArquivo;

    platform::ui::Panel* Panel1;
    platform::ui::Label* Label1;       // "Tipo"
    platform::ui::CheckBox* CheckBox1; // "Declaração ICMS", hidden, always ticked
    platform::ui::CheckBox* CheckBox2; // "Declaração Complementar Anual  "
    platform::ui::RadioGroup* RG_TipoDeclaracao;
    platform::ui::RadioGroup* RG_RegimeApuracao;
    platform::ui::PageControl* PageControl1;
    platform::ui::TabSheet* TS_DeclaracaoIcms;
    platform::ui::TabSheet* TS_ComplementarAnual;
    platform::ui::RadioGroup* RG_PorteEmpresa;
    platform::ui::RadioGroup* RG_ApuracaoConsolidada;
    platform::ui::RadioGroup* RG_EscritaContabil;
    platform::ui::RadioGroup* RG_Movimento;
    platform::ui::RadioGroup* RG_CreditosIncentivos;
    platform::ui::RadioGroup* RG_CreditosPresumidos;
    platform::ui::RadioGroup* RG_SubstitutoTributario;
    platform::ui::Label* LblTrabalhadores;
    platform::ui::Edit* SE_QuantidadeTrabalhadores;
    platform::ui::RadioGroup* RG_TransferenciaCredito;
    platform::ui::PageControl* PageControl2;
    platform::ui::PageControl* PageControl3;
    QProgressBar* ProgressBar1;

    // The user tables (cached, never applied) with their grids.
    platform::db::Query Q_Tipo33, Q_Tipo46, Q_Tipo47;
    platform::db::Query Q_Tipo80, Q_Tipo81, Q_Tipo82, Q_Tipo83, Q_Tipo84;
    platform::db::Query Query1; // the item list of the annual tab shown
    platform::ui::DBGrid* DBGrid33;
    platform::ui::DBGrid* DBGrid46;
    platform::ui::DBGrid* DBGrid47;
    platform::ui::DBGrid* DBGridAnual[5];

    void FormCreate() override;
    void B_VisualizaClick() override;
    virtual void CheckBox1Click();
    virtual void CheckBox2Click();
    virtual void PageControl3Change();
    void Q_Tipo33AfterOpen();
    static double ValorCampo(platform::db::Field& campo);

    // The annual table of quadro 80 + i.
    platform::db::Query& TabelaAnual(int i);
    // The options and typed rows as the file writes them.
    dime::Declaracao Declaracao();

    // The item lists of the annual quadros: (code, description) of quadro 80 + i.
    static const std::vector<std::pair<int, std::string>>& ItensAnuais(int i);

private:
    platform::ui::TabSheet* criaQuadro(platform::ui::PageControl* pc, const std::string& nome,
                                       const std::string& titulo, platform::db::Query& tabela,
                                       platform::ui::DBGrid*& grid, const char* sqlNome,
                                       const std::vector<std::string>& hints);
    void reabreVazia(platform::db::Query& tabela, const char* sqlNome);
    void postaPendente(platform::db::Query& tabela);
    void descricaoMudou(platform::db::Query& tabela, platform::db::Field* campo);
    bool ajustandoDescricao_ = false;
};

extern TF_ExportacaoDIME* F_ExportacaoDIME;

// Registers the "DIME" entry of the launch.
void RegistraGeradorDime();
