#include "taxbooks/f_categoriaestorno.h"

#include "framework/basewindows_common.h"
#include "framework/pesquisaglobal5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "taxbooks/f_pesquisamultiplaselecao5.h"
#include "taxbooks/livros_comum.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;
namespace b = platform::ui::build;

namespace {

const MembroCategoria kBenefDevolucao{"Detalhes Insumos - Devolução",
                                      "benef_devolucao",
                                      "ID_ESTORNO_BENEF_DEVOLUCAO",
                                      "SEQUENCIAL_CATEGORIA_PEDIDO",
                                      "ID_EST_MATERIAL_DEVOLUCAO",
                                      "OBRIX_FIS.SQ_ESTORNO_MATERIAL_DEVOLUCAO",
                                      true,
                                      true};
const MembroCategoria kCategoriaDevolucao{"Detalhes Insumos - Devolução",
                                          "categoria_devolucao",
                                          "ID_ESTORNO_CAT_DEVOLUCAO",
                                          "SEQUENCIAL_CATEGORIA_PEDIDO",
                                          "ID_EST_PROPRIO_MATERIAL_DEV",
                                          "OBRIX_FIS.SQ_EST_PROPRIO_MATERIAL_DEV",
                                          true,
                                          false};
const MembroCategoria kBenefEscriturada{"Detalhes Insumos - Escriturado",
                                        "benef_escriturada",
                                        "ID_ESTORNO_BENEF_ESCRITURADA",
                                        "SEQUENCIAL_CATEGORIA_ENTRADA",
                                        "ID_EST_MATERIAL_ESCRITURADA",
                                        "OBRIX_FIS.SQ_EST_MATERIAL_ESCRITURADA",
                                        false,
                                        true};
const MembroCategoria kCategoriaEscriturada{"Detalhes Insumos - Escriturado",
                                            "categoria_escriturada",
                                            "ID_ESTORNO_CAT_ESCRITURADA",
                                            "SEQUENCIAL_CATEGORIA_ENTRADA",
                                            "ID_EST_PROPRIO_MATERIAL_ESC",
                                            "OBRIX_FIS.SQ_EST_PROPRIO_MATERIAL_ESC",
                                            false,
                                            false};

std::string sqlDe(const MembroCategoria& m, const char* sufixo) {
    return taxbooks::Sql(std::string("categoria/") + m.base + sufixo);
}

} // namespace

TF_ParametroLivrosICMSInsumosDevolucaoDetalhe::TF_ParametroLivrosICMSInsumosDevolucaoDetalhe(QWidget* owner)
    : TF_CategoriaEstornoDetalhe(owner, "F_ParametroLivrosICMSInsumosDevolucaoDetalhe", kBenefDevolucao) {}
TF_ParametroLivrosEstornoICMSInsumosDevolucaoDetalhe::TF_ParametroLivrosEstornoICMSInsumosDevolucaoDetalhe(
    QWidget* owner)
    : TF_CategoriaEstornoDetalhe(owner, "F_ParametroLivrosEstornoICMSInsumosDevolucaoDetalhe",
                                 kCategoriaDevolucao) {}
TF_ParametroLivrosICMSInsumosEscrituradaDetalhe::TF_ParametroLivrosICMSInsumosEscrituradaDetalhe(
    QWidget* owner)
    : TF_CategoriaEstornoDetalhe(owner, "F_ParametroLivrosICMSInsumosEscrituradaDetalhe", kBenefEscriturada) {
}
TF_ParametroLivrosEstornoICMSInsumosEscrituradaDetalhe::
    TF_ParametroLivrosEstornoICMSInsumosEscrituradaDetalhe(QWidget* owner)
    : TF_CategoriaEstornoDetalhe(owner, "F_ParametroLivrosEstornoICMSInsumosEscrituradaDetalhe",
                                 kCategoriaEscriturada) {}

TF_CategoriaEstornoDetalhe* CriaJanelaCategoria(const ListaEstorno& lista,
                                                TF_ParametroLivrosDetalhe* editor) {
    const std::string base(lista.base);
    if (base == "benef_devolucao") return Form::create<TF_ParametroLivrosICMSInsumosDevolucaoDetalhe>(editor);
    if (base == "categoria_devolucao")
        return Form::create<TF_ParametroLivrosEstornoICMSInsumosDevolucaoDetalhe>(editor);
    if (base == "benef_escriturada")
        return Form::create<TF_ParametroLivrosICMSInsumosEscrituradaDetalhe>(editor);
    return Form::create<TF_ParametroLivrosEstornoICMSInsumosEscrituradaDetalhe>(editor);
}

TF_CategoriaEstornoDetalhe::TF_CategoriaEstornoDetalhe(QWidget* owner, std::string_view name,
                                                       const MembroCategoria& membro)
    : TF_DetailGrid5(owner, name), Membro(membro) {
    setCaption(membro.caption);
    DS_Categoria = new DataSource(this, "DS_Categoria");
    OBX_CREATE(pnlCategoria, Panel, this);
    pnlCategoria->resize(width(), 44);
    pnlCategoria->setAlign(Align::Top);
    b::label(pnlCategoria, "lblCategoria", "Categoria", {8, 15, 60});
    edtCategoria = new taxbooks::EditCodigo(pnlCategoria, "edtCategoria", DS_Categoria, membro.campo,
                                            "A Categoria deve ser um número. Por favor, verifique!");
    b::place(edtCategoria, {72, 11, 80});
    OBX_CREATE(B_Categoria, SpeedButton, pnlCategoria, "...");
    B_Categoria->setBounds(156, 10, 24, 24);
    B_Categoria->setHint("Pesquisa a categoria (F3)");
    edtDescricaoCategoria =
        b::bound<DBEdit>(pnlCategoria, "edtDescricaoCategoria", DS_Categoria, "DESCRICAO", {184, 11, 400});
    edtDescricaoCategoria->setReadOnly(true);
    edtDescricaoCategoria->setTabStop(false);

    taxbooks::MontaLista(Q_Material, UPD_Material, "Q_Material",
                         std::string("categoria/") + membro.base + "_materiais",
                         std::string("categoria/") + membro.base + "_material_insere", "",
                         std::string("categoria/") + membro.base + "_material_exclui");
    DS_Material = new DataSource(this, "DS_Material", &Q_Material);
    grpExcecoes = b::group(this, "grpExcecoes", "  Exceções por Material  ", {8, 90, 600, 300});
    grpExcecoes->setAlign(Align::Client);
    OBX_CREATE(B_IncluiMaterial, SpeedButton, grpExcecoes, "Incluir");
    B_IncluiMaterial->setBounds(8, 20, 80, 24);
    OBX_CREATE(B_ExcluiMaterial, SpeedButton, grpExcecoes, "Excluir");
    B_ExcluiMaterial->setBounds(92, 20, 80, 24);
    grdMateriais = b::grid(grpExcecoes, "grdMateriais", DS_Material);
    grdMateriais->setGeometry(8, 50, 580, 240);
    grdMateriais->setReadOnly(true);
    grdMateriais->addColumn("grdMateriaisMaterial", "Material", "CODIGO_MATERIAL", 90);
    grdMateriais->addColumn("grdMateriaisDescricao", "Descrição", "DESCICAO_MATERIAL", 400);

    B_Categoria->onClick = [this] { B_CategoriaClick(); };
    edtCategoria->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) B_Categoria->click();
    };
    edtCategoria->onExit = [this] { edtCategoriaExit(); };
    B_IncluiMaterial->onClick = [this] { B_IncluiMaterialClick(); };
    B_ExcluiMaterial->onClick = [this] { B_ExcluiMaterialClick(); };
    Q_Material.beforeOpen = [this](Query& q) {
        q.paramByName(Membro.chave)
            .setValue(MainTable ? MainTable->fieldByName(Membro.chave).value() : Variant());
    };
    Q_Material.afterOpen = [this](Query&) { Q_MaterialAfterOpen(); };
    Q_Material.afterInsert = [this](Query& q) {
        q.fieldByName(Membro.chaveMaterial).setAsFloat(ProximoSequencial(Membro.sequenciaMaterial));
        q.fieldByName(Membro.chave).setValue(MainTable->fieldByName(Membro.chave).value());
    };
    Q_Material.beforePost = [this](Query& q) {
        if (q.fieldByName("CODIGO_MATERIAL").isNull())
            taxbooks::RecusaLivro(Membro.beneficiadas ? "É necessário informar  Material porExceções"
                                                      : "É necessário informar  Material por Exceções");
    };
    Q_Material.afterPost = [](Query& q) { taxbooks::GravaPendentes(q); };
    Q_Material.afterDelete = [](Query& q) { taxbooks::GravaPendentes(q); };
    basewindows::VerificaDireitosDaLista(Q_Material, *this, "Deseja excluir o registro?");
    FirstTabField = edtCategoria;
    setClientSize(620, 420);
}

void TF_CategoriaEstornoDetalhe::preparaMainTable() {
    if (DS_Categoria->dataSet() != MainTable) DS_Categoria->setDataSet(MainTable);
}

void TF_CategoriaEstornoDetalhe::FormShow() {
    preparaMainTable();
    TF_DetailGrid5::FormShow();
    if (Membro.pedido) edtCategoria->setEnabled(MainTable->state() == DataSetState::Insert);
    taxbooks::Reabre(Q_Material);
}

void TF_CategoriaEstornoDetalhe::Q_MaterialAfterOpen() {
    // While the row has exceptions its category stays.
    const bool livre = Q_Material.isEmpty();
    edtCategoria->setEnabled(livre);
    edtCategoria->setColor(livre ? colors::white : colors::menu);
    B_Categoria->setEnabled(livre);
}

void TF_CategoriaEstornoDetalhe::B_CategoriaClick() {
    if (!B_Categoria->isEnabled()) return;
    setActiveControl(edtCategoria);
    platform::db::Params valores;
    valores.set("ID_PARAMETRO_LIVRO", Variant(static_cast<long long>(V_IdParametroLivro)));
    const Variant v = F_PesquisaGlobal5->Open(sqlDe(Membro, "_opcoes"), valores, 2, 1, 3, pgWordSearch);
    if (v.isNull()) return;
    if (!taxbooks::Editando(*MainTable)) MainTable->edit();
    MainTable->fieldByName(Membro.campo).setValue(v);
    edtCategoriaExit();
}

void TF_CategoriaEstornoDetalhe::edtCategoriaExit() {
    if (!MainTable || !taxbooks::Editando(*MainTable)) return;
    const auto codigo = edtCategoria->Grava();
    if (!codigo) {
        MainTable->fieldByName("DESCRICAO").clear();
        return;
    }
    const std::string texto = std::to_string(*codigo);
    Query q;
    q.setDatabaseName("Data_Base");
    q.setSql(sqlDe(Membro, "_consulta"));
    q.paramByName("CATEGORIA").setAsFloat(static_cast<double>(*codigo));
    q.paramByName("ID_LINHA").setValue(MainTable->fieldByName(Membro.chave).value());
    q.paramByName("ID_PARAMETRO_LIVRO").setAsFloat(V_IdParametroLivro);
    q.open();
    const auto recusa = [&](const std::string& m) {
        q.close();
        messageDlg(m, MsgKind::Warning, Buttons::Ok);
        MainTable->fieldByName("DESCRICAO").clear();
        if (canFocus(edtCategoria)) setActiveControl(edtCategoria);
        platform::abortSilently();
    };
    if (q.isEmpty()) recusa("Categoria não cadastrado.");
    const std::string nome = texto + " - " + q.fieldByName("DESCRICAO").asString();
    if (q.fieldByName("QTDE").asInteger() > 0) recusa("Categoria " + nome + " Já cadastrada.");
    if (q.fieldByName("ATIVA").asInteger() == 0) recusa("Categoria " + nome + " não está ativa.");
    if (Membro.pedido && q.fieldByName("OPERACAO").asString() != "D")
        recusa("Categoria " + nome + " não é do tipo DEVOLUÇÃO.");
    MainTable->fieldByName("DESCRICAO").setValue(q.fieldByName("DESCRICAO").value());
    q.close();
}

void TF_CategoriaEstornoDetalhe::B_IncluiMaterialClick() {
    // The materials need their category row saved first.
    if (MainTable->state() == DataSetState::Insert) {
        ExecutaOnExit();
        MainTable->post();
        MainTable->edit();
    }
    platform::db::Params valores;
    valores.set(Membro.chave, Variant(MainTable->fieldByName(Membro.chave).asInt64()));
    auto* dialogo = Form::create<TF_PesquisaMultiplaSelecao5>();
    taxbooks::LiberaJanela libera{dialogo, true};
    const auto codigos =
        dialogo->Open(sqlDe(Membro, "_material_opcoes"), valores, 1, 2, 1, pgWordSearchMultiplaSelecao, "");
    if (!codigos) return;
    if (!Q_Material.active()) Q_Material.open();
    for (const std::string& codigo : *codigos) {
        Q_Material.append();
        Q_Material.fieldByName("CODIGO_MATERIAL").setAsString(codigo);
        Q_Material.post();
    }
    taxbooks::Reabre(Q_Material);
}

void TF_CategoriaEstornoDetalhe::B_ExcluiMaterialClick() {
    if (!Q_Material.active() || Q_Material.isEmpty()) return;
    Q_Material.deleteRecord(); // the right and the question first

    taxbooks::Reabre(Q_Material);
}
