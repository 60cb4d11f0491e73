#pragma once
// TF_ApuracaoICMSCadHistorico ("Detalhes " + the group's caption): the adjustment lines of one
// group (other debits, credit reversals, other credits, debit reversals, deductions, amounts
// outside the assessment) of one tax of an assessment: own-operations ICMS, IPI, or ICMS ST,
// DIFAL or FCP of one state. Lines are added and changed in the line editor
// (TF_ApuracaoICMSInserirCadHistorico) and deleted with the record editor's delete; a closed
// assessment refuses all three.
#include <cstdint>
#include <string>

#include "assessment/ajustes_dados.h"
#include "framework/tf_entrygrid5.h"
#include "platform/ui/grid.h"

class TF_ApuracaoICMSInserirCadHistorico;

class TF_ApuracaoICMSCadHistorico : public TF_EntryGrid5 {
    Q_OBJECT

public:
    // Raises platform::Error with the window's message for an empty type or caption, a company
    // or assessment key <= 0, or a type that names no tax.
    TF_ApuracaoICMSCadHistorico(QWidget* owner, const std::string& Tipo, const std::string& Detalhe,
                                std::int64_t CodigoEmpresa, std::int64_t IdApuracao, bool Parcial);
    ~TF_ApuracaoICMSCadHistorico() override;

    std::string vTipo, vDetalhe;
    std::int64_t vCodigoEmpresa = 0, vIdApuracao = 0;
    bool vParcial = false;
    assessment::TributoAjuste vTributo = assessment::TributoAjuste::ICMS;
    assessment::GrupoAjuste vGrupo;

    platform::ui::DBGrid* dbgrid_Pricipal;
    TF_ApuracaoICMSInserirCadHistorico* F_ApuracaoICMSInserirCadHistorico = nullptr;

    // The key field of a line of this tax ("ID_APURACAO_ICMS_ITEM", ...).
    std::string CampoChave() const;
    // True while the assessment the lines belong to is open.
    bool ApuracaoAberta();
    void AtualizaBotoes();

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterOpen(platform::db::Query& DataSet) override;
    void MainTableNewRecord(platform::db::Query& DataSet);
    void MainTableBeforePost(platform::db::Query& DataSet);
    void MainTableBeforeDelete(platform::db::Query& DataSet);

private:
    // The closed assessment's refusal (an information box, then a silent stop).
    void RecusaFechada();
};

extern TF_ApuracaoICMSCadHistorico* F_ApuracaoICMSCadHistorico;

class TF_ApuracaoIcmsIPIDetalhe;
namespace assessment {
// The "Detalhes" labels of the detail window's summaries (own operations, IPI, and each state's
// ICMS ST, DIFAL and FCP), each opening the lines of its figure.
void CriaDetalhesAjustes(TF_ApuracaoIcmsIPIDetalhe& d);
// Opens the lines of one figure ("ICMS", "IPI", "ST", "DIFAL", "FCP" and the group's caption)
// for the detail window's period or current state, then reloads that summary.
void AbreDetalhesAjustes(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo, const std::string& detalhe);
} // namespace assessment
