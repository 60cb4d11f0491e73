#pragma once
// Unit UDeDadosParaJSON: how the columns of a bank-slip (boleto) data set are named and
// typed in the JSON body of the outside bank-slip registration service. Five maps are
// built when the library's units are initialised and freed when they are finalised.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One column of the data set and its field in the JSON body (either may be empty).
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, TJSONTipoCampo ATipoDoCampoJSon,
                     std::string ANomeColunaAPI)
        : NomeColunaDataSet_(std::move(ANomeColunaDataSet)), NomeColunaAPI_(std::move(ANomeColunaAPI)),
          TipoDoCampoJSON_(ATipoDoCampoJSon) {}

    const std::string& NomeColunaDataSet() const { return NomeColunaDataSet_; }
    void SetNomeColunaDataSet(std::string valor) { NomeColunaDataSet_ = std::move(valor); }
    const std::string& NomeColunaAPI() const { return NomeColunaAPI_; }
    void SetNomeColunaAPI(std::string valor) { NomeColunaAPI_ = std::move(valor); }
    TJSONTipoCampo TipoDoCampoJSON() const { return TipoDoCampoJSON_; }
    void SetTipoDoCampoJSON(TJSONTipoCampo valor) { TipoDoCampoJSON_ = valor; }

private:
    std::string NomeColunaDataSet_;
    std::string NomeColunaAPI_;
    TJSONTipoCampo TipoDoCampoJSON_;
};

// A list of texts that owns one mapping object per entry, in the order they were added.
class TMapaJSON {
public:
    void add(std::string chave, std::unique_ptr<TDeDadosParaJSON> objeto);
    int count() const { return static_cast<int>(itens_.size()); }
    const std::string& strings(int i) const { return itens_.at(static_cast<size_t>(i)).first; }
    TDeDadosParaJSON& objects(int i) const { return *itens_.at(static_cast<size_t>(i)).second; }
    // Position of the first entry whose text is `chave` (exact), -1 when none.
    int indexOf(std::string_view chave) const;
    // Frees every entry's object, then empties the list.
    void clear();

private:
    std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> itens_;
};

// The five maps; nothing while the unit is not initialised.
extern TMapaJSON* MapaTitulo;    // 58 entries: data-set column -> JSON field
extern TMapaJSON* MapaImpressao; // 1 entry
extern TMapaJSON* MapaCedente;   // 11 entries, key = JSON field
extern TMapaJSON* MapaConta;     // 10 entries, key = JSON field
extern TMapaJSON* MapaConvenio;  // 15 entries, key = JSON field

// Builds the maps (run at unit initialisation; a second call rebuilds them).
void InicializaMapasJSON();
// Frees the maps and sets the variables to nothing (run at unit finalisation).
void FinalizaMapasJSON();
