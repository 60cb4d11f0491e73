#pragma once
// The generation run of an EFD ICMS/IPI file, the same for every layout code: the run's key
// lists emptied, the layout's checks, each block of the layout in file order (a block the
// layout profile writes nothing for is written as a frame without data), block 9, and the
// file given its name. Any failure raises and leaves the target as it was.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "efd/engine/escritor.h"
#include "efd/engine/leiaute.h"
#include "efd/engine/listas.h"
#include "efd/engine/plano.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/sqlfiles.h"

namespace efd {

// What the window hands to a run.
struct TOpcoesEFD {
    int CodigoEmpresa = 0;
    int IdApuracaoIcms = 0;
    platform::DateTime DataInicial;
    platform::DateTime DataFinal;
    std::string Caminho;
    int CodigoFinalidade = 0; // "Finalidade do Arquivo": 0 original, 1 substitute
    bool GeraBlocoH = false;  // "Gerar Bloco H - Inventário Físico"
    std::optional<platform::DateTime> DataBase{};
    int OpcaoInclusao = 0;          // 0 "Valores do Sistema", 1 "Último Processamento", 2 "Vazio"
    bool EditaRegistroH010 = false; // "Editar Itens do Inventário - RegistroH010"
    int ValorUnitario = 0;          // "Valor Unitário Baseado em"
    bool NaoIncluirInativos = true;
    platform::Variant ContaContabil{};
    double SeqTabelaPreco = 0;
};

// A check refused the run; its text is shown to the user as an error.
class TGeracaoRecusada : public platform::Error {
public:
    using platform::Error::Error;
};

class TGeracaoEFD;
using TPassoGeracao = std::function<void(TGeracaoEFD&)>;

// One row per layout code: which register table, which statements, which keys a run empties,
// which checks run first, and the writer of each block that has content.
struct TPerfilEFD {
    std::string Leiaute;  // code of the register table ("018")
    std::string CodVer{}; // COD_VER of 0000 when fixed (empty: by the period)
    const platform::db::SqlCatalog* Sql = nullptr;
    std::vector<int> ChavesDaGeracao{};            // emptied at the start, in this order
    TPassoGeracao Verificacoes{};                  // checks before the file is written
    std::map<std::string, TPassoGeracao> Blocos{}; // block letter -> writer (opens and closes it)
    // Collection passes run by block 0 before it lists participants, units and items: each fills
    // keys 6, 10, 11 and 13 with what its block will write.
    std::vector<TPassoGeracao> Coletas{};
    // The last day of a period that may write document situations 04 (denied) and 05 (voided
    // numbers) in C100 and D100; empty: every period may. The statements read it as the run value
    // admite_cod_sit_04_05 (1 or 0).
    std::optional<platform::DateTime> SituacoesDenegadaInutilizadaAte{};
};

class TGeracaoEFD {
public:
    TGeracaoEFD(platform::db::Connection& conexao, const TPerfilEFD& perfil, TOpcoesEFD opcoes);
    ~TGeracaoEFD();

    // Writes the whole file and gives it its name. Raises on any failure (the temporary file is
    // discarded, an earlier file at the path stays as it was).
    void Executa();

    platform::db::Connection& Conexao() { return conexao_; }
    const TOpcoesEFD& Opcoes() const { return opcoes_; }
    const TLeiaute& Leiaute() const { return leiaute_; }
    TListasChave& Listas() { return listas_; }
    TEscritorEFD& Escritor() { return *escritor_; }
    TExecutorPlano& Plano() { return *plano_; }
    // The run's values bound by name into the statements; blocks add the period's switches.
    platform::db::Params& Parametros() { return parametros_; }
    // A period switch read from 0000 (0 when the run has not read it).
    int Chave(std::string_view nome) const;
    void DefineChave(std::string_view nome, const platform::Variant& valor);
    // Writes a block without data: |X001|1| and |X990|2|.
    void BlocoVazio(const std::string& bloco);
    // Runs the profile's collection passes (block 0 calls it before 0150).
    void ExecutaColetas();
    // Puts a participant whose registration failed the check into key 7, once.
    void MarcaInscricaoInvalida(const platform::Variant& idEntidade);

private:
    platform::db::Connection& conexao_;
    const TPerfilEFD& perfil_;
    TOpcoesEFD opcoes_;
    const TLeiaute& leiaute_;
    TListasChave listas_;
    platform::db::Params parametros_;
    std::unique_ptr<TEscritorEFD> escritor_;
    std::unique_ptr<TExecutorPlano> plano_;
    std::set<std::int64_t> inscricoesInvalidas_;
};

} // namespace efd
