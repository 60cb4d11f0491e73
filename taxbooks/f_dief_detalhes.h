#pragma once
// The DIEF line windows of the parameter editor: TF_DespesaDIEF_Detalhes ("Detalhes Despesas
// DIEF") and TF_EstoqueDIEF_Detalhes ("Detalhes Estoque DIEF") edit one expense or stock line
// of the editor's lists (their MainTable) with the accounts tied to it. A line with accounts
// is not deleted until its accounts are; a code is used at most once per company and an
// account at most once per kind in the whole table.
#include "framework/tf_detailgrid5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"
#include "taxbooks/livros_comum.h"

class TF_ParametroLivrosDetalhe;

class TF_LinhaDIEF_Detalhes : public TF_DetailGrid5 {
    Q_OBJECT

public:
    TF_LinhaDIEF_Detalhes(QWidget* owner, std::string_view name, TF_ParametroLivrosDetalhe* editor,
                          bool despesa);

    TF_ParametroLivrosDetalhe* Editor;
    const bool Despesa;

    platform::ui::DataSource* DS_Linha;
    taxbooks::EditCodigo* edtCodigo;
    platform::ui::SpeedButton* B_Codigo;
    platform::ui::DBEdit* edtDescricao;
    platform::ui::GroupBox* grpContas;
    platform::ui::DBGrid* grdContas;
    platform::ui::SpeedButton* B_IncluiConta;
    platform::ui::SpeedButton* B_ExcluiConta;
    platform::db::Query Q_Contas;
    platform::db::UpdateSql UPD_Contas;
    platform::ui::DataSource* DS_Contas;

    // The line checks before a line is saved, on every path that writes it: a code, a whole
    // number, not used by another line of the company.
    static void VerificaLinha(platform::db::Query& linha, const platform::Variant& empresa, bool despesa);
    // Deletes the editor's current line after the question, refused while it has accounts.
    void Exclui(platform::db::Query* linha);

    void FormShow() override;
    void B_GravaClick() override;
    void B_CodigoClick();
    void edtCodigoExit();
    void B_IncluiContaClick();
    void B_ExcluiContaClick();

protected:
    const char* campoCodigo() const { return Despesa ? "CODIGO_DESPESA_DIEF" : "CODIGO_ESTOQUE_DIEF"; }
    const char* campoDescricao() const { return Despesa ? "DESC_DESPESA" : "DESC_ESTOQUE"; }
    const char* chaveLinha() const {
        return Despesa ? "ID_PARAMETROS_DESPESAS_DIEF" : "ID_PARAMETROS_ESTOQUE_DIEF";
    }
    // Writes the line first so that its accounts have a saved parent.
    void gravaLinha();
};

class TF_DespesaDIEF_Detalhes : public TF_LinhaDIEF_Detalhes {
    Q_OBJECT
public:
    TF_DespesaDIEF_Detalhes(QWidget* owner, TF_ParametroLivrosDetalhe* editor);
    static void VerificaLinha(platform::db::Query& linha, const platform::Variant& empresa) {
        TF_LinhaDIEF_Detalhes::VerificaLinha(linha, empresa, true);
    }
    // A new line: its code chosen here, saved by "&Grava" or by its first account.
    void ModoInclusao();
    // An existing line: its code fixed, its accounts maintained.
    void ModoContas();
};

class TF_EstoqueDIEF_Detalhes : public TF_LinhaDIEF_Detalhes {
    Q_OBJECT
public:
    TF_EstoqueDIEF_Detalhes(QWidget* owner, TF_ParametroLivrosDetalhe* editor);
    static void VerificaLinha(platform::db::Query& linha, const platform::Variant& empresa) {
        TF_LinhaDIEF_Detalhes::VerificaLinha(linha, empresa, false);
    }
};
