#pragma once
// The general lookup dialog: a caller hands it a SELECT statement and gets back the value
// of one column of the row the user chose (Null when cancelled). The user narrows the rows
// with the search bar (column, operator, text, letter case), sorts by clicking a column
// title and confirms with OK, Enter or a double click. One instance, F_PesquisaGlobal5,
// lives from load to LibExit and serves every lookup.
//
//   Variant codigo = F_PesquisaGlobal5->Open("SELECT CODIGO, DESCRICAO FROM OBRIX_FIS.X", 1, 2, 3, pgWordSearch);
//
// The search text is always bound as a parameter of the statement, never written into it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

inline constexpr const char* kMarcaWhere = "/* Clausula WHERE */";
inline constexpr const char* kMarcaOrderBy = "/* Clausula ORDER BY */";
// The parameter that carries the search value.
inline constexpr const char* kParametro = "VALOR_PESQUISA";

// The comparison part of a search condition and the value bound to it.
struct Comparacao {
    std::string texto;  // "LIKE :VALOR_PESQUISA " or "<= :VALOR_PESQUISA "
    std::string valor;  // "%text%", "text%", "%text" or the text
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

bool igualSemCaixa(std::string_view a, std::string_view b);
std::string apara(std::string_view texto);

}  // namespace pesquisa

class TF_PesquisaGlobal5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of "SELECT * FROM (SQL)" and returns column `ResultField` (from 1) of
    // the chosen row, or Null when cancelled. `DefaultField` and `DefaultOperator` (from
    // 1) preselect the search column and operator; `OrderField` orders the rows.
    platform::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                           pgStyle Style, const std::string& OrderField = {});

    // The comparison part of the search condition (the value is bound, see pesquisa::predicado).
    std::string Predicado(const std::string& operador, const std::string& valor);

    platform::ui::ToolBar* ToolBar1;
    platform::ui::SpeedButton* B_OK;
    platform::ui::SpeedButton* B_Cancela;
    platform::ui::SpeedButton* B_Tabela;
    platform::ui::Panel* Panel1;
    platform::ui::ComboBox* ComboBox1;
    platform::ui::ComboBox* ComboBox2;
    platform::ui::Edit* Word_Search;
    platform::ui::RadioButton* RadioMaiuscula;
    platform::ui::RadioButton* RadioMinuscula;
    platform::ui::RadioButton* RadioIdentico;
    platform::ui::SpeedButton* B_Localiza;
    platform::db::Query* Query;
    platform::ui::DataSource* DataSource1;
    platform::ui::DBGrid* DBGrid1;
    platform::ui::PopupMenu* PopupMenu1;  // grid: OK, Localizar, Cancela
    platform::ui::MenuItem* OK1;
    platform::ui::MenuItem* Localizar1;
    platform::ui::MenuItem* Cancela1;
    platform::ui::PopupMenu* PopupMenu2;  // search field: Localizar
    platform::ui::MenuItem* Localizar2;

    void FormShow() override;
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(platform::ui::GridColumn& coluna);
    void Word_SearchChange();
    void Localizar2Click();

private:
    void abreQuery();
    std::unique_ptr<platform::db::Query> query_;
    bool focoPesquisa_ = false;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
