#pragma once
// The reversal category windows: each edits one category row of a reversal list of the
// parameter editor (its MainTable is the editor's list) and keeps that row's material
// exceptions. The four members differ in their list, their kind of category (order
// categories must be return categories) and their material table.
#include <string>

#include "framework/tf_detailgrid5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"
#include "taxbooks/livros_comum.h"

class TF_ParametroLivrosDetalhe;
struct ListaEstorno;

// What sets a member apart.
struct MembroCategoria {
    const char* caption;
    const char* base;          // statements "categoria/<base>_..." and "estorno/<base>"
    const char* chave;         // key column of the category row
    const char* campo;         // the category column
    const char* chaveMaterial; // key of the material row
    const char* sequenciaMaterial;
    bool pedido;       // order categories (operation "D" required)
    bool beneficiadas; // benefited-outputs list
};

class TF_CategoriaEstornoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT

public:
    TF_CategoriaEstornoDetalhe(QWidget* owner, std::string_view name, const MembroCategoria& membro);

    // The header row whose list the window edits; kept until the window is gone.
    double V_IdParametroLivro = 0;
    const MembroCategoria Membro;

    platform::ui::DataSource* DS_Categoria;
    platform::ui::Panel* pnlCategoria;
    taxbooks::EditCodigo* edtCategoria;
    platform::ui::SpeedButton* B_Categoria;
    platform::ui::DBEdit* edtDescricaoCategoria;
    platform::ui::GroupBox* grpExcecoes;
    platform::ui::DBGrid* grdMateriais;
    platform::ui::SpeedButton* B_IncluiMaterial;
    platform::ui::SpeedButton* B_ExcluiMaterial;
    platform::db::Query Q_Material;
    platform::db::UpdateSql UPD_Material;
    platform::ui::DataSource* DS_Material;

    void FormShow() override;
    void B_CategoriaClick();
    void edtCategoriaExit();
    void B_IncluiMaterialClick();
    void B_ExcluiMaterialClick();
    void Q_MaterialAfterOpen();

private:
    void preparaMainTable();
};

class TF_ParametroLivrosICMSInsumosDevolucaoDetalhe : public TF_CategoriaEstornoDetalhe {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosICMSInsumosDevolucaoDetalhe(QWidget* owner);
};
class TF_ParametroLivrosEstornoICMSInsumosDevolucaoDetalhe : public TF_CategoriaEstornoDetalhe {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosEstornoICMSInsumosDevolucaoDetalhe(QWidget* owner);
};
class TF_ParametroLivrosICMSInsumosEscrituradaDetalhe : public TF_CategoriaEstornoDetalhe {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosICMSInsumosEscrituradaDetalhe(QWidget* owner);
};
class TF_ParametroLivrosEstornoICMSInsumosEscrituradaDetalhe : public TF_CategoriaEstornoDetalhe {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosEstornoICMSInsumosEscrituradaDetalhe(QWidget* owner);
};

// The category window of a category list of the editor (owner the editor).
TF_CategoriaEstornoDetalhe* CriaJanelaCategoria(const ListaEstorno& lista, TF_ParametroLivrosDetalhe* editor);
