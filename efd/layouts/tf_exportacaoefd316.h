#pragma once
// TF_ExportacaoEFD316: the one window that writes the EFD ICMS/IPI file, over the row of
// PerfisEFD() it is made for: layout code "018" (COD_VER "017" for periods before 2024) as itself,
// every other code through a thin class of the name the launch knows (its caption, size and options
// from the row's `Tela`). The launch creates it for one run with the company, the assessment, the
// period and the path; "&Gerar Arquivo" runs the generation, and ArquivoGerado turns true only once
// the file has been written and given its name.
#include <functional>
#include <memory>
#include <string>

#include "efd/engine/geracao.h"
#include "efd/layouts/inventario_h010.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "framework/tf_print_form5.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/ui/controls.h"

class TF_ExportacaoEFD316 : public TF_Print_Form5 {
    Q_OBJECT

public:
    // The constructor the launch calls (owner: the application object).
    TF_ExportacaoEFD316(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    int v_geraBloco1010 = 0; // stored; read by nothing
    platform::DateTime v_DataInicial;
    platform::DateTime v_DataFinal;
    std::string v_caminhoArquivo;
    platform::Variant vconta_contabil;
    double nSeq_TabelaPreco = 0;

    platform::ui::RadioGroup* cxRadioGroup1; // "Finalidade do Arquivo"
    platform::ui::GroupBox* GroupBoxBlocoH;
    platform::ui::CheckBox* CheckBox2; // "Gerar Bloco H - Inventário Físico"
    platform::ui::Label* lblDataBase;
    platform::ui::DateEdit* cxdDataBase;     // "Data Base"
    platform::ui::CheckBox* chkRegistroH010; // "Editar Itens do Inventário - RegistroH010"
    platform::ui::Label* Label5;             // "Opção de Inclusão"
    platform::ui::RadioGroup* cxRadioGroup3; // "Opção de Inclusão"
    platform::ui::Label* lblValorUnitario;
    platform::ui::RadioGroup* cxRadioGroup2ValorUnitario; // "Valor Unitário Baseado em"
    platform::ui::Label* L_TabelaPreco;                   // "Tabela Preço"
    platform::ui::Edit* Ed_TabelaPreco;
    platform::ui::CheckBox* chkItensInativos; // "Não incluir Itens Inativos"
    platform::ui::Label* lblConta;
    platform::ui::Edit* DBEdtConta;
    platform::ui::SpeedButton* b_conta_contabil;
    platform::ui::Label* lblContaContabil;
    platform::ui::GroupBox* GroupBox1;       // "Registro H010 - Itens do Inventário"
    platform::ui::SpeedButton* SpeedButton1; // inventory build
    platform::ui::SpeedButton* b_AdicionaProduto;
    platform::ui::SpeedButton* b_ExcluiProduto;
    // The grid of the stored inventory lines and its handlers.
    std::unique_ptr<TEditorInventarioH010> EditorInventario;

    void FormShow() override;
    // A line typed in the inventory grid is posted as a change of row posts it; a refused post
    // keeps the window open with its message.
    void FormClose(platform::ui::CloseAction& Action) override;
    void B_ImprimeClick() override;
    virtual void CheckBox2Click();
    virtual void cxdDataBaseExit();
    // The window's size with the inventory lines shown or hidden.
    virtual void ajustaTela(bool expandir);
    // One row of a key list on the window's connection: IncluirClausulaIN (chave, caracter, numero).
    void IncluirClausulaIN(int chave, const std::string& caracter, double numero);
    platform::Variant getContaContabil() const { return vconta_contabil; }

    // The options of the window as the run reads them.
    efd::TOpcoesEFD Opcoes() const;
    // The layout profile the window generates with (its row of the profile table).
    const efd::TPerfilEFD& Perfil() const;

protected:
    // The window's width and its heights without and with the inventory grid (ajustaTela), from
    // the row's window.
    int LarguraTela;
    int AlturaRecolhida;
    int AlturaExpandida;

    // The window of another layout code: caption and name from the profile's row.
    TF_ExportacaoEFD316(const efd::TPerfilEFD& perfil, QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                        int geraBloco1010, platform::DateTime dataInicial, platform::DateTime dataFinal,
                        const std::string& caminhoArquivo, const platform::Variant& contaContabil);

private:
    const efd::TPerfilEFD& perfil_;
};

extern TF_ExportacaoEFD316* F_ExportacaoEFD316;

// The connection of the library's database "Data_Base" (the host's), on which the windows run.
platform::db::Connection& ConexaoEFD();
// The generation of a window's run, the one failure path of every EFD window: the options (read
// inside the run, so that their refusal takes the same path) and the run on the library's
// connection. A refused run shows its message as an error and "Erro ao tentar gerar o arquivo!"
// and stops silently (platform::Abort); any other failure shows "Erro ao tentar gerar o arquivo!"
// and raises again. The launch's check of the period comes before anything is read, its record of
// the generation between the finished file and its name (ConcluiGeracao: a refused record keeps
// the earlier file, tells the user and stops silently). Returns only once the file is recorded and
// in place under its name.
void GeraArquivoEFD(const efd::TPerfilEFD& perfil, const std::function<efd::TOpcoesEFD()>& opcoes,
                    const TRegistroGeracao& registro);

// The launch's run of an EFD window: created with the launch's parameters (owned by the launch's
// owner) under its global instance, shown modal, released; "generated" only when its file was
// written in this run.
template <class TJanela> TResultadoGeracao AbreJanelaEFD(const TParametrosGeracao& p, TJanela*& instancia) {
    JanelaGeracao<TJanela> janela(instancia, p, p.CodigoEmpresa, p.IdApuracaoIcms, p.GeraBloco1010,
                                  p.DataInicial, p.DataFinal, p.CaminhoArquivo, p.ContaContabil);
    janela->showModal();
    return janela.resultado();
}

// Registers with the launch (framework/geradores.h) the generator of each row of the profile
// table, under the row's name ("EFD:018"), opening the row's window.
void RegistraGeradoresEFD();
