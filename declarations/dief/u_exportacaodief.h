#pragma once
// TF_ExportacaoDIEF ("DIEF - Declaração de Informações Econômico Fiscais"): the DIEF of Pará
// for one closed assessment period, with its settings, the previous year's figures, the
// Anexo III lines and the period's ICMS figures. A run writes the file to a temporary file;
// only when it is complete are the settings, the stored copy of the file and the generation
// stamps (database user and server clock) written, in one transaction, and the file given
// its name (ArquivoGerado then true).
//
// TF_ExportarDIEFDetImpostosDevidos ("Detalhes Impostos Devidos no Mês Referência"): the
// editor of one Anexo III line.
#include <string>

#include "declarations/dief/dief_arquivo.h"
#include "framework/tf_detailgrid5.h"
#include "framework/tf_print_form5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

class TF_ExportacaoDIEF : public TF_Print_Form5 {
    Q_OBJECT

public:
    TF_ExportacaoDIEF(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, platform::DateTime dataInicial,
                      platform::DateTime dataFinal, const std::string& caminhoArquivo,
                      const std::string& versaoDief);

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    platform::DateTime v_DataInicial, v_DataFinal;
    std::string v_caminhoArquivo;

    platform::ui::Panel* PnlCabecalho;
    platform::ui::Label* LblVersao;
    platform::ui::ComboBox* cbxTipoDeclaracao;
    platform::ui::ComboBox* cbxTipoTributacao;
    platform::ui::ComboBox* cbxFormaTributacao;
    platform::ui::ComboBox* cbxTipoContribuinte;
    platform::ui::CheckBox* chkTrocaMunicipio;
    platform::ui::GroupBox* GrpResponsavel;
    platform::ui::Edit* edtContador;
    platform::ui::Edit* edtCPF;
    platform::ui::Edit* edtCRC;
    platform::ui::Edit* edtEmail;
    platform::ui::Edit* edtTelefone;
    platform::ui::Edit* edtUF;
    platform::ui::PageControl* pgcImpostos;
    platform::ui::TabSheet* TabAnoAnterior;
    platform::ui::TabSheet* TabAnexoIII;
    platform::ui::TabSheet* TabApuracao;
    platform::ui::CheckBox* cbxGeraDados;
    platform::ui::DBGrid* GridEstoque;
    platform::ui::DBGrid* GridDespesas;
    platform::ui::GroupBox* GrpAnexoIII; // "Imposto Devido Mês Referência"
    platform::ui::DBGrid* GridAnexoIII;
    platform::ui::SpeedButton* btnIncluirAnexoIII;
    platform::ui::SpeedButton* btnAlteraAnexoIII;
    platform::ui::SpeedButton* btnExcluirAnexoIII;
    platform::ui::DBGrid* GridDebitos;
    platform::ui::DBGrid* GridCreditos;
    platform::ui::DBGrid* GridApuracao;

    platform::db::Query Q_Estoque, Q_Despesas, Q_AnexoIII;
    platform::db::UpdateSql upd_AnexoIII;
    platform::db::Query Q_Debitos, Q_Creditos, Q_ApuracaoImposto; // "Discriminação" / "Valor"

    void FormShow() override;
    void B_VisualizaClick() override;
    void SetaValoresDefault();
    void cbxGeraDadosClick();
    void pgcImpostosChange();
    void btnIncluirAnexoIIIClick();
    void btnAlteraAnexoIIIClick();
    void btnExcluirAnexoIIIClick();
    // Opens the three lists of the tab "Apuração do ICMS".
    void AbreApuracao();
    // The settings as the controls show them.
    dief::Configuracao Configuracao() const;
    dief::Periodo Periodo() const;

private:
    void mostraConfiguracao(platform::db::Query& q);
};

class TF_ExportarDIEFDetImpostosDevidos : public TF_DetailGrid5 {
    Q_OBJECT

public:
    TF_ExportarDIEFDetImpostosDevidos(TF_ExportacaoDIEF* dief);

    TF_ExportacaoDIEF* Dief;
    platform::ui::DataSource* DS_AnexoIII;
    platform::ui::DBEdit* dbeReferencia;
    platform::ui::DBEdit* dbeReceita;
    platform::ui::SpeedButton* btnBuscaReceita;
    platform::ui::DBEdit* dbeDescricao;
    platform::ui::DBEdit* dbeValor;
    platform::ui::DBEdit* dbeRessarcimento;
    platform::ui::DBEdit* dbeTotal;

    // Saves as the base editor does; a line whose "Receita" edit is then blank (a cancelled
    // lookup keeps the revenue but empties the code) is called to the user's attention.
    void B_GravaClick() override;
    void btnBuscaReceitaClick();
    void dbeReceitaExit();
    void CalculaValorTotal();
    // Looks the typed code up; refuses a code another line of the assessment uses, and an
    // unknown code.
    void ConsultaReceitaAnexoIII();
};

extern TF_ExportacaoDIEF* F_ExportacaoDIEF;

// Registers the "DIEF" entry of the launch.
void RegistraGeradorDief();
