#pragma once
// The two small editors of what supports an own-operations ICMS adjustment line, both editing a
// query of the line editor: TF_ApuracaoICMSInserirInfoAdicional ("Detalhes Informações
// Adicionais", a collection document or a legal process) and TF_ApuracaoICMSInserirDocumentos
// ("Detalhes Documentos", a fiscal document with its materials and the part of the adjustment
// on each).
#include "framework/tf_detailgrid5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

class TF_ApuracaoICMSInserirCadHistorico;

namespace assessment {
// The checks of a document before it is posted (number, model, partner, issue date): a warning,
// then a silent stop.
void VerificaDocumento(platform::db::Query& documento);
} // namespace assessment

class TF_ApuracaoICMSInserirInfoAdicional : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_ApuracaoICMSInserirInfoAdicional(TF_ApuracaoICMSInserirCadHistorico* linha);
    ~TF_ApuracaoICMSInserirInfoAdicional() override;

    TF_ApuracaoICMSInserirCadHistorico* Linha;
    platform::ui::Panel* pnlInfo;
    platform::ui::DBEdit *DBEDocumentoArrecadacao, *DBENumeroProcesso, *DBEDescricao,
        *DBEDescricaoComplementar;
    platform::ui::DBRadioGroup* DBRDG_OrigemProcesso;

    void FormCreate() override;
    void B_GravaClick() override;
};

class TF_ApuracaoICMSInserirDocumentos : public TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico* linha);
    ~TF_ApuracaoICMSInserirDocumentos() override;

    TF_ApuracaoICMSInserirCadHistorico* Linha;
    platform::ui::Panel* pnlDocumento;
    platform::ui::DBRadioGroup* DBRDG_Tipo;
    platform::ui::Label* lblEmitente;
    platform::ui::DBEdit *DBEEmitente, *DBERazaoSocial, *DBENumero, *DBESerie, *DBESubserie, *DBEModelo,
        *DBEModeloDescricao, *DBEChaveAcesso;
    platform::ui::DBDateEdit* DBEEmissao;
    platform::ui::SpeedButton *B_Emitente, *B_Modelo, *B_Add, *B_Remove;
    platform::db::Query Q_Itens;
    platform::db::UpdateSql Upd_Itens;
    platform::ui::DataSource* DS_Itens;
    platform::ui::DBGrid* CXG_Itens;

    // The line's value, which the materials of the document may not exceed.
    double ValorAjuste();
    void HabilitaChaveAcesso(const platform::Variant& modelo);
    // Every material has its adjustment value (the first without one is refused).
    void VerificaValoresItens();

    void FormCreate() override;
    void FormShow() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    void DBRDG_TipoClick();
    void B_EmitenteClick();
    void DBEEmitenteExit();
    void B_ModeloClick();
    void DBEModeloExit();
    void B_AddClick();
    void B_RemoveClick();
    void Q_ItensBeforePost(platform::db::Query& q);

private:
    void AplicaItens();
    void GravaDocumentoPendente();
};

extern TF_ApuracaoICMSInserirInfoAdicional* F_ApuracaoICMSInserirInfoAdicional;
extern TF_ApuracaoICMSInserirDocumentos* F_ApuracaoICMSInserirDocumentos;
