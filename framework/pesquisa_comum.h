#pragma once
// What the four lookup dialogs share: the search helpers of namespace pesquisa, the window
// skeleton every lookup has (tool bar OK/Cancela, search panel, query, grid, pop-up
// menus) and the search bar of the dialogs that search by column (column, operator, text,
// letter case).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/basewindows_common.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/menus.h"

// pgSingle: the list only, search bar hidden; pgWordSearch: search bar shown.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the lookup dialogs with a search bar share.
namespace pesquisa {

// The marker lines are the base windows' own.
using basewindows::kMarcaOrderBy;
using basewindows::kMarcaWhere;
// The parameter that carries the search value.
inline constexpr const char* kParametro = "VALOR_PESQUISA";

// The comparison part of a search condition and the value bound to it.
struct Comparacao {
    std::string texto; // "LIKE :VALOR_PESQUISA " or "<= :VALOR_PESQUISA "
    std::string valor; // "%text%", "text%", "%text" or the text
};
// "Contendo", "Iniciado", "Finalizado" or a comparison operator (=, <, <=, >, >=, <>); the
// value is trimmed first.
Comparacao predicado(const std::string& operador, const std::string& valor);

enum class Caixa { Maiusculas, Minusculas, Identico };
// A column name as a quoted identifier.
std::string colunaEntreAspas(std::string_view coluna);
// The column expression and the search value for the letter-case option: Upper(...) and
// the text in capitals (accented letters included), Lower(...) and the text in small
// letters, or the column and the text as typed.
std::string expressaoColuna(std::string_view coluna, Caixa caixa);
std::string textoNaCaixa(const std::string& texto, Caixa caixa);

// The caller's statement wrapped as "<cabeca>\n<sql>\n<cauda>" followed by the WHERE and
// ORDER BY marker lines.
std::string comMarcas(const std::string& cabeca, const std::string& sql, const std::string& cauda);

// Replaces the condition between the last WHERE marker and the last ORDER BY marker of
// the statement by "WHERE <expressao> <comparacao>" and binds the value.
void aplicaCondicao(platform::db::Query& query, const std::string& expressao, const Comparacao& comparacao);
// Replaces what follows the last ORDER BY marker by an ORDER BY of the column.
void aplicaOrdem(platform::db::Query& query, std::string_view coluna);

// The value of a field in its natural type (an integer column gives an Integer while it
// fits in 32 bits); Null when the data set has no current row.
platform::Variant valorCampo(platform::db::Query& query, int indice);

// Frees the components of a window (its grid and data sources) while the data sets the
// window holds as members still exist; a window's destructor calls it first.
void liberaComponentes(QObject* janela);

// Chooses item `posicao` (from 1) of a list, or none when it is out of range.
void escolhePosicao(platform::ui::ComboBox& lista, int posicao);
// Removes the items equal to `texto` (letter case aside).
void removeItens(platform::ui::ComboBox& lista, std::string_view texto);

// Closes the query when the scope ends, however it ends.
struct FechaAoSair {
    platform::db::Query* q;
    ~FechaAoSair() { q->close(); }
};
// Enables the controls of a query when the scope ends.
struct ReabilitaAoSair {
    platform::db::Query* q;
    ~ReabilitaAoSair() { q->enableControls(); }
};

} // namespace pesquisa

// The window every lookup dialog is: tool bar with OK, Cancela and the hidden Tabela, the
// search panel, the query on "Data_Base" with its data source, a read-only grid where
// Enter confirms, the grid's pop-up menu (OK, search, Cancela) and the search field's
// (Localizar).
class TF_PesquisaComum : public platform::ui::Form {
    Q_OBJECT

public:
    ~TF_PesquisaComum() override;

    platform::ui::ToolBar* ToolBar1;
    platform::ui::SpeedButton* B_OK;
    platform::ui::SpeedButton* B_Cancela;
    platform::ui::SpeedButton* B_Tabela;
    platform::ui::Panel* Panel1;
    platform::ui::Edit* Word_Search = nullptr;
    platform::db::Query* Query = nullptr;
    platform::ui::DataSource* DataSource1 = nullptr;
    platform::ui::PopupMenu* PopupMenu1 = nullptr;
    platform::ui::MenuItem* OK1 = nullptr;
    platform::ui::MenuItem* Cancela1 = nullptr;
    platform::ui::PopupMenu* PopupMenu2 = nullptr;

    void B_OKClick();
    void B_CancelaClick();

protected:
    // Caption, size, position and border icons of the window, the tool bar and the search
    // panel (empty, `alturaPainel` high).
    TF_PesquisaComum(QWidget* owner, std::string_view nome, int largura, int altura, int alturaPainel);

    // The search field in the panel; Enter in it runs `localizar`.
    void criaCampoPesquisa(int x, int largura, platform::ui::Event localizar);
    // The query and its data source.
    void criaQuery(bool cachedUpdates = false);
    // The read-only grid, rows selected whole; Enter in it confirms.
    platform::ui::DBGrid* criaGrade(std::string_view nome);
    // The same grid on DataSource1, with its double-click and title-click handlers.
    platform::ui::DBGrid* criaGradeDados(std::string_view nome, platform::ui::Event duploClique,
                                         std::function<void(platform::ui::GridColumn&)> cliqueTitulo);
    struct ItensMenu {
        platform::ui::MenuItem* busca;     // grid menu: search (F3)
        platform::ui::MenuItem* localizar; // search field menu: Localizar
    };
    // The two pop-up menus, after the search field and the grid.
    ItensMenu criaMenus(std::string_view nomeBusca, std::string_view legendaBusca, platform::ui::Event busca,
                        std::string_view nomeLocalizar, platform::ui::Event localizar);

    // Opens the query and makes the grid's columns from its fields when it has none.
    virtual void abreQuery();
    // Gives the focus to the grid when it can take it.
    void focaGrade();

    platform::ui::DBGrid* grade_ = nullptr;
    std::unique_ptr<platform::db::Query> query_;
};

// The lookup dialogs that search by column: column list, operator list, text, search
// button and letter-case options.
class TF_PesquisaColunas : public TF_PesquisaComum {
    Q_OBJECT

public:
    // The comparison part of the search condition (the value is bound, see pesquisa::predicado).
    std::string Predicado(const std::string& operador, const std::string& valor);

    platform::ui::ComboBox* ComboBox1 = nullptr;
    platform::ui::ComboBox* ComboBox2 = nullptr;
    platform::ui::RadioButton* RadioMaiuscula = nullptr;
    platform::ui::RadioButton* RadioMinuscula = nullptr;
    platform::ui::RadioButton* RadioIdentico = nullptr;

protected:
    using TF_PesquisaComum::TF_PesquisaComum;

    // Positions (x, width) of the bar's controls and the rest that sets the bars apart.
    struct Barra {
        int colunaX, colunaLargura;
        int operadorX, operadorLargura;
        int campoX, campoLargura;
        int botaoX, botaoLargura;
        // Without them, the "Localizar" bar of the dialogs that search by column.
        std::vector<std::string> operadores = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                               "<=",       ">",          ">=",       "<>"};
        std::string_view nomeBotao = "B_Localiza", legendaBotao = "&Localizar";
        // The "Localizar" form: a hint, disabled until the field has text.
        bool localiza = true;
    };
    // Fills the search panel. `busca` runs on the button, `localizar` on Enter in the field,
    // `mudou` on every change of the field (when given).
    void criaBarra(const Barra& barra, platform::ui::Event busca, platform::ui::Event localizar,
                   platform::ui::Event mudou = {});

    // The column expression and comparison of what the bar holds.
    struct Condicao {
        std::string expressao;
        pesquisa::Comparacao comparacao;
    };
    Condicao condicaoDaBarra() const;
    // Applies the bar's condition to the statement and opens it again.
    void aplicaBarra();

    // Shows "SELECT * FROM (SQL)" [ordered by `ordem`] with the bar shown or hidden by
    // `Style`, and returns column `ResultField` (from 1) of the chosen row, or Null. `valores`
    // are bound to the statement's own parameters of the same names (kept through every search).
    platform::Variant abreLista(const std::string& SQL, int ResultField, int DefaultField,
                                int DefaultOperator, pgStyle Style, const std::string& ordem,
                                const platform::db::Params& valores = {});
    // After abreLista has set the bar up, before the window shows.
    virtual void barraPreparada(bool /*comBusca*/) {}

    // Sorts the open rows by the clicked column, keeping the search.
    void ordenaPelaColuna(platform::ui::GridColumn& coluna);
    // After a search: one row confirms it, more go to the first.
    void concluiBusca();
    // On show: the search field, its text selected, when focoPesquisa_; else the grid.
    void focaAoMostrar();

    platform::ui::SpeedButton* botaoBusca_ = nullptr;
    platform::ui::MenuItem* itemBusca_ = nullptr;
    bool focoPesquisa_ = false;
};
