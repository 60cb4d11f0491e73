#pragma once
// The criteria filter of a list window: the user builds criteria rows (connector, field,
// operator, values); on OK the dialog rewrites the query's conditions after the marker
// line "/* Clausula WHERE */", keeps what follows "/* Clausula ORDER BY */", checks that
// the new statement is valid and reopens the query.
//
// Every value typed is bound as a parameter of the statement; field names come only from
// the query's own fields and are written as quoted identifiers.
#include <memory>
#include <string>
#include <vector>

#include "framework/tf_entrygrid5.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/db/types.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace filtro {

// One criteria row as typed.
struct Criterio {
    std::string conector; // "E" or "OU" (ignored on the first row)
    std::string campo;
    std::string operador; // "IGUAL", "DIFERENTE", ..., "NULO"
    std::string valor1;
    std::string valor2;
};

// A value of the filter bound to the statement.
struct Parametro {
    std::string nome;
    platform::Variant valor;
};

// The statement with the filter: the lines up to and including the conditions, the
// ordering part set aside, and the filter's parameters.
struct FiltroMontado {
    std::vector<std::string> linhas;
    std::vector<std::string> ordenacao;
    std::vector<Parametro> parametros;
};

// A field of the filtered query: its name and type.
struct CampoFiltro {
    std::string nome;
    platform::db::FieldType tipo = platform::db::FieldType::String;
};

// A value that a date field cannot take; its text is the message the user sees.
class DataInvalida : public platform::Error {
public:
    DataInvalida();
};

// The operators offered, in the order of the list.
const std::vector<std::string>& Operadores();

// Builds the filtered statement from the query's SQL lines. `campos` are the query's
// fields (a criteria row naming any other field is refused), `nomesOcupados` the query's
// own parameter names, which the filter's parameters never take.
// Raises platform::Abort after the date message for a value that a date field cannot
// take, and platform::Error for a row whose field or operator is unknown.
FiltroMontado MontaFiltro(const std::vector<std::string>& sql, const std::vector<Criterio>& criterios,
                          const std::vector<CampoFiltro>& campos,
                          const std::vector<std::string>& nomesOcupados);

} // namespace filtro

class TF_FiltroGlobal2 : public platform::ui::Form, public IFiltroGlobal2 {
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(QWidget* owner = nullptr, std::string_view name = "F_FiltroGlobal2");
    ~TF_FiltroGlobal2() override;

    platform::ui::Panel* Panel_ToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::SpeedButton* B_OK;
    platform::ui::SpeedButton* B_Cancela;
    platform::ui::Panel* Panel2;
    platform::ui::DBNavigator* DBNavigator1;
    platform::ui::DBGrid* DBCtrlGrid1;
    platform::ui::Panel* Panel_Criterio;
    platform::ui::DBComboBox* DBComboBox3; // CONECTOR
    platform::ui::DBComboBox* DBComboBox1; // CAMPO
    platform::ui::DBComboBox* DBComboBox2; // OPERADOR
    platform::ui::DBEdit* DBEdit1;         // VALOR1
    platform::ui::DBEdit* DBEdit2;         // VALOR2
    platform::db::Query* Q_Criterio;
    platform::db::UpdateSql* Upd_Criterio;
    platform::ui::DataSource* DS_Criterio;
    platform::db::Query* QryTeste;

    // The values of the filtered query's own parameters, by position, during Filtro.
    std::vector<platform::Variant> ParametersValues;
    // The name of the filtered query's first field.
    std::string CampoDefault;
    // True when the last Filtro applied a filter.
    bool OK = false;

    // Shows the dialog over MTable and, on OK, applies the criteria to it.
    void Filtro(platform::db::Query& MTable) override;

    // IFiltroGlobal2
    platform::db::Query& Criterios() override { return *Q_Criterio; }
    bool FiltroAplicado() const override { return OK; }
    void Libera() override { release(); }

    virtual void B_OK1Click();
    virtual void B_Cancela1Click();
    virtual void Q_CriterioAfterInsert(platform::db::Query& DataSet);
    virtual void DBEdit1Click();
    virtual void DBEdit2Click();
    virtual void DBComboBox2Change();
    void FormKeyPress(char16_t& Key) override;

private:
    bool ValidaSQLFiltro(platform::db::Query& Query, const std::vector<filtro::Parametro>& parametros);
    std::vector<filtro::Criterio> LeCriterios();
    std::vector<std::string> nomesParametros_;
    std::unique_ptr<platform::db::Query> criterio_, teste_;
    std::unique_ptr<platform::db::UpdateSql> updCriterio_;
};

// Installs the dialog as the criteria filter of the record lists (TF_EntryGrid5); the
// library calls it once at start.
void InstalaFiltroGlobal2();
