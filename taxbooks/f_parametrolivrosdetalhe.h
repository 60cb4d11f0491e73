#pragma once
// TF_ParametroLivrosDetalhe ("Parâmetros Livros Fiscais Detalhe"): the editor of one
// fiscal-book header row with its detail lists: the books, the register 1400 categories, the
// FEEF, FUNDERSUL and DIFAL codes, the DIEF expense and stock lines, the credit reversals, the
// technical notes and the XML import folder. Every header control is bound to the list's
// DS_MainTable. The detail lists write each change at once; a list whose header row is new or
// changed first saves the header row, after the user has agreed that both stay saved.
// Layout: f_parametrolivrosdetalhe_layout.cpp; reversal tab: f_parametrolivrosdetalhe_estornos.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/tf_detailgrid5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/builder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"
#include "taxbooks/livros_comum.h"

class TF_ParametroLivros;

// One register 1400 list (order or entry categories) of the header row.
struct ListaDipam {
    bool saida = true;
    platform::db::Query q;
    platform::db::UpdateSql upd;
    platform::ui::DataSource* ds = nullptr;
    platform::ui::GroupBox* grupo = nullptr;
    platform::ui::DBGrid* grid = nullptr;
    platform::ui::SpeedButton* inclui = nullptr;
    platform::ui::SpeedButton* exclui = nullptr;
    platform::ui::SpeedButton* categoria = nullptr;
    const char* campo() const {
        return saida ? "SEQUENCIAL_CATEGORIA_PEDIDO" : "SEQUENCIAL_CATEGORIA_ENTRADA";
    }
};

// One of the seven reversal lists of the header row.
struct ListaEstorno {
    enum class Tipo { Item, CategoriaEntrada, CategoriaPedido };
    Tipo tipo = Tipo::Item;
    bool beneficiadas = false;  // the benefited-outputs reversal (else own consumption)
    const char* base = "";      // statements "estorno/<base>..."
    const char* chave = "";     // key column
    const char* sequencia = ""; // key sequence
    platform::db::Query q;
    platform::db::UpdateSql upd;
    platform::ui::DataSource* ds = nullptr;
    platform::ui::DBGrid* grid = nullptr;
    platform::ui::SpeedButton* inclui = nullptr;
    platform::ui::SpeedButton* exclui = nullptr;
    platform::ui::SpeedButton* altera = nullptr; // category lists only
    const char* campo() const {
        return tipo == Tipo::Item               ? "SEQUENCIAL_ITEM_GRUPO_ICMS"
               : tipo == Tipo::CategoriaEntrada ? "SEQUENCIAL_CATEGORIA_ENTRADA"
                                                : "SEQUENCIAL_CATEGORIA_PEDIDO";
    }
};

// The controls of one reversal tab.
struct AbaEstorno {
    platform::ui::TabSheet* aba = nullptr;
    platform::ui::DBCheckBox* gera = nullptr;
    platform::ui::DBEdit* codigoAjuste = nullptr;
    taxbooks::EditCodigo* historico = nullptr;
    platform::ui::SpeedButton* botaoHistorico = nullptr;
    platform::ui::DBEdit* descricao = nullptr;
    const char* campoHistorico = "";
    const char* campoDescricao = "";
};

class TF_ParametroLivrosDetalhe : public TF_DetailGrid5 {
    Q_OBJECT

public:
    TF_ParametroLivrosDetalhe(QWidget* owner, TF_ParametroLivros* lista);
    ~TF_ParametroLivrosDetalhe() override;

    TF_ParametroLivros* Lista;
    platform::ui::DataSource* DS; // the list's DS_MainTable

    // Company.
    platform::db::Query Q_Empresa;
    platform::ui::DataSource* DS_Empresa;
    platform::ui::Panel* Panel_Empresa;
    platform::ui::DBLookupComboBox* cmbEmpresa;
    platform::db::Query Q_tabela_obrigacao_icms;
    platform::ui::DataSource* DS_tabela_obrigacao_icms;

    platform::ui::PageControl* PageControl1;
    platform::ui::TabSheet* TabLivrosEntradas;
    platform::ui::TabSheet* TabLivrosSaidas;
    platform::ui::TabSheet* TabEFD;
    platform::ui::TabSheet* TabApuracao;
    platform::ui::TabSheet* TabNotasTecnicas;
    platform::ui::TabSheet* TabImportacaoXML;

    platform::ui::DBCheckBox* chkAbreviacaoEntrada;
    platform::ui::DBCheckBox* chkExibirIpiObservacoes;
    platform::ui::DBCheckBox* chkAbreviacaoSaida;

    ListaDipam CategoriaSaida, CategoriaEntrada;
    platform::db::Query& Q_CategoriaSaida = CategoriaSaida.q;
    platform::db::Query& Q_CategoriaEntrada = CategoriaEntrada.q;

    platform::ui::PageControl* PageControlApuracao;
    platform::ui::TabSheet* TabGeral;
    platform::ui::TabSheet* TabDIEF;
    platform::ui::TabSheet* TabEstornos;
    platform::ui::DBCheckBox* chkCalculaFEEF;
    platform::ui::DBEdit* edtPercentualFEEF;
    platform::ui::DBDateEdit* dtpCompetenciaInicioFEEF;
    taxbooks::EditCodigo* edtHistoricoICMS;
    platform::ui::SpeedButton* B_HistoricoICMS;
    platform::ui::DBEdit* edtDescricaoHistoricoICMS;
    platform::ui::DBLookupComboBox* cmbObrigacaoFEEF;
    platform::ui::DBEdit* edtReceitaFEEF;
    platform::ui::DBLookupComboBox* cmbObrigacaoFundersul;
    platform::ui::DBEdit* edtReceitaFundersul;
    platform::ui::DBLookupComboBox* cmbObrigacaoDifal;
    platform::ui::DBEdit* edtReceitaDifal;

    // DIEF.
    platform::ui::PageControl* PageControlDIEF;
    platform::ui::TabSheet* TabDespesas;
    platform::ui::TabSheet* TabEstoque;
    platform::db::Query Q_DespesasDIEF;
    platform::db::UpdateSql UPD_DespesasDIEF;
    platform::ui::DataSource* DS_DespesasDIEF;
    platform::ui::DBGrid* grdDespesasDIEF;
    platform::ui::SpeedButton* B_IncluiDespesa;
    platform::ui::SpeedButton* B_AlteraDespesa;
    platform::ui::SpeedButton* B_ExcluiDespesa;
    platform::db::Query Q_EstoqueDIEF;
    platform::db::UpdateSql UPD_EstoqueDIEF;
    platform::ui::DataSource* DS_EstoqueDIEF;
    platform::ui::DBGrid* grdEstoqueDIEF;
    platform::ui::SpeedButton* B_IncluiEstoque;
    platform::ui::SpeedButton* B_AlteraEstoque;
    platform::ui::SpeedButton* B_ExcluiEstoque;

    // Reversals.
    platform::ui::PageControl* PageControlEstornos;
    AbaEstorno EstornoConsumo, EstornoBeneficiadas;
    enum {
        kConsumoProprio,
        kFaturamentoEfetivo,
        kCategoriaEscriturada,
        kCategoriaDevolucao,
        kSemRetorno,
        kCreditoEscriturada,
        kCreditoDevolucao,
        kListasEstorno
    };
    std::array<ListaEstorno, kListasEstorno> Estornos;

    // Technical notes.
    platform::db::Query Q_NotaTecnica;
    platform::db::UpdateSql UPD_NotaTecnica;
    platform::ui::DataSource* DS_NotaTecnica;
    platform::ui::DBGrid* grdNotaTecnica;
    platform::ui::SpeedButton* B_IncluiNotaTecnica;
    platform::ui::SpeedButton* B_AlteraNotaTecnica;
    platform::ui::SpeedButton* B_ExcluiNotaTecnica;

    // XML import.
    platform::ui::DBEdit* edtCaminhoBase;
    platform::ui::SpeedButton* B_SelecionarDiretorio;

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& Action) override;
    void B_GravaClick() override;

    // The header's id and company.
    double IdParametroLivro() const;
    platform::Variant EmpresaEscolhida() const;
    // Before a detail row is written: refuses without the right for the action; a header row
    // that is new or changed is saved first (after the user's yes), and stays in edit.
    void PreparaDetalhe(bool inclusao);
    // The editor's answer to a refused header rule: the tab of the field, its focus.
    void MostraRecusa(const std::string& foco, const std::string& abaEstorno);

    void chkCalculaFEEFClick();
    void B_HistoricoICMSClick();
    void AtualizaDescricaoHistoricoFEEF();
    void PageControl1Change();
    void B_SelecionarDiretorioClick();

    // Register 1400.
    void DipamIncluiClick(ListaDipam& l);
    void DipamExcluiClick(ListaDipam& l);
    void DipamCategoriaClick(ListaDipam& l);
    void DipamAfterInsert(ListaDipam& l);
    void DipamBeforePost(ListaDipam& l);

    // Reversals (f_parametrolivrosdetalhe_estornos.cpp).
    void EstornoSwitchClick(bool beneficiadas);
    void EstornoAfterOpen(ListaEstorno& l);
    void EstornoAfterInsert(ListaEstorno& l);
    void EstornoBeforePost(ListaEstorno& l);
    void EstornoIncluiClick(ListaEstorno& l);
    void EstornoExcluiClick(ListaEstorno& l);
    void EstornoAlteraClick(ListaEstorno& l);
    void EstornoHistoricoClick(AbaEstorno& a);
    void EstornoHistoricoExit(AbaEstorno& a);
    void ReabreEstornos(bool beneficiadas);

    // DIEF and technical notes.
    void B_IncluiDespesaClick();
    void B_AlteraDespesaClick();
    void B_ExcluiDespesaClick();
    void B_IncluiEstoqueClick();
    void B_AlteraEstoqueClick();
    void B_ExcluiEstoqueClick();
    void DespesaBeforePost(platform::db::Query& q);
    void EstoqueBeforePost(platform::db::Query& q);
    void B_IncluiNotaTecnicaClick();
    void B_AlteraNotaTecnicaClick();
    void B_ExcluiNotaTecnicaClick();

private:
    void montaJanela();
    void montaLivros();
    void montaEFD();
    void montaDipam(ListaDipam& l, QWidget* pai, const char* sufixo, const char* titulo, int topo);
    void montaGeral();
    void montaDIEF();
    void montaEstornos();
    void montaAbaEstorno(AbaEstorno& a, bool beneficiadas);
    void montaListaEstorno(ListaEstorno& l, QWidget* pai, const char* nome, const char* titulo,
                           platform::ui::build::Rect area);
    void montaNotasTecnicas();
    void montaImportacaoXML();
    void ligaEventos();
    void verificaDireito(bool inclusao);
    bool avisado_ = false; // the user agreed to the early save of the header row
};
