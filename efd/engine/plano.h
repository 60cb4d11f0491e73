#pragma once
// A block of the EFD file as data: its records, the statement of each, their children and the
// parameters a child takes from its parent's row. TExecutorPlano emits a record the one way
// every record is emitted: the statement prepared once per run and re-bound per parent row,
// rows read forward-only and written at once, each parent row followed by all its children,
// each record type's count stored under key 2 after its loop (a child's after its parent's).
// A record of the layout's omitted registers is never opened, written or counted.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "efd/engine/escritor.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"

namespace efd {

class TGeracaoEFD;
class TBlocoAberto;

// A hook the walk of a block runs at a named point (block 0: the collection passes before 0150),
// named in the manifest.
struct TGanchoPlano {
    std::string Nome{};
    std::function<void(TGeracaoEFD&)> Executa{};
};

struct TRegistroPlano {
    std::string Reg;
    // The statement's logical name ("C113_participantes"); empty: the register code. The
    // catalog finds its file in the profile's chain of statement folders.
    std::string Sql{};
    bool Variavel = false; // the statement ends its fields with "#FIM#"
    // Parameters of the statement taken from the parent's current row: {parameter, parent field}.
    std::vector<std::pair<std::string, std::string>> ParametrosPai{};
    // A child read once in step with its parent's cursor (a merge) rather than re-opened per
    // parent row: the columns the parent's statement is sorted by (its ORDER BY, ascending, nulls
    // last, as the database sorts them), which the child's statement yields too and is sorted by
    // first. The child's statement takes no value of the parent's row (no ParametrosPai): it
    // yields the lines of every parent of the run, and under each parent row the walker writes
    // those whose columns equal the row's; a line sorting before the parent's row belongs to no
    // parent the file writes and is passed over. A cursor out of that order stops the run.
    std::vector<std::string> Intercala{};
    std::vector<TRegistroPlano> Filhos{};
    // A child's guard over its parent's current row: when it answers false the child's statement
    // is not opened for that row (its count is stored all the same).
    std::function<bool(platform::db::Query& pai)> QuandoPai{};
    // Values of its own bound before the run's ({"lista_unidade_medida", "N"}).
    std::vector<std::pair<std::string, std::string>> Fixos{};
    // A leading record of a block: its count is stored also when its statement has no row.
    bool ContaSemLinhas = false;
    // The line is composed by the program (H005): no statement.
    bool Composto = false;
    // Of a leading record of a block the walk writes: its guard, read when the walk comes to it
    // (false: the record is not opened, written or counted); the hook run before it is opened,
    // whatever the guard answers; the hook over each line it writes, after the line and before its
    // children.
    std::function<bool(TGeracaoEFD&, const TBlocoAberto&)> Quando{};
    TGanchoPlano Antes{};
    std::function<void(TGeracaoEFD&, platform::db::Query&)> PorLinha{};
    // The columns after the layout's fields are run values, not written (0000: the period's
    // switches GERA_BLOCO_K, GERA_REGISTRO_C197, ..., and PERFIL_DO_ARQUIVO, the IND_PERFIL it
    // declares, which C500, C510's items, C800, C860, D500, 0450 and the collection of blocks C and
    // D read, so the file is of one profile throughout).
    bool ValoresAlemDosCampos = false;

    const std::string& Instrucao() const { return Sql.empty() ? Reg : Sql; }
};

// The statements of one layout: a logical name is read from the first folder of the chain that
// holds a file of that name ({"017", "018"}: "017/C195" in place of "018/C195").
// Statements a layout reads from a folder of its own choosing instead of the first of its chain
// that holds them (name -> folder): where a newer code's file overlays the one an older code shares
// with a still newer code.
using TPastaPorInstrucao = std::map<std::string, std::string, std::less<>>;

class TCatalogoEFD {
public:
    // Raises platform::Error when a folder of the chain, or one a statement is routed to, holds no
    // file of the catalog: a chain that names a folder that does not exist reads nothing from it.
    TCatalogoEFD(const platform::db::SqlCatalog& sql, std::vector<std::string> pastas,
                 TPastaPorInstrucao pastaPorInstrucao = {});
    // "<folder>/<name>" of the folder the name is routed to, else of the first folder that has
    // it; raises platform::Error naming the folders when none does.
    std::string Arquivo(std::string_view nome) const;
    bool Tem(std::string_view nome) const;
    std::string Texto(std::string_view nome) const;
    const std::vector<std::string>& Pastas() const { return pastas_; }
    // The names of the catalog's files in `pasta` (below it, without it), in name order.
    std::vector<std::string> DaPasta(std::string_view pasta) const;

private:
    const platform::db::SqlCatalog& sql_;
    std::vector<std::string> pastas_;
    TPastaPorInstrucao pastaPorInstrucao_;
};

// The statements a row opens and the values of their own each takes (name -> values): every
// statement of its records, and those its hooks and steps open by name.
using TInstrucoesDeclaradas = std::map<std::string, std::set<std::string, std::less<>>, std::less<>>;

// The columns of a statement as its prepared text gives them (names and declared types).
struct TColunasInstrucao {
    std::vector<std::string> Nomes;
    std::vector<platform::db::FieldType> Tipos;
};

class TExecutorPlano {
public:
    // `parametros` holds the run's values bound by name into every statement that names them
    // (codigo_empresa, data_inicial, data_final, id_apuracao_icms, the period's switches).
    // `declaradas` are the statements the row declares: a name it does not declare is refused,
    // as is a value of its own a statement is not declared to take (its values named in lower case).
    TExecutorPlano(const TCatalogoEFD& sql, platform::db::Connection& conexao, TEscritorEFD& escritor,
                   platform::db::Params& parametros, TInstrucoesDeclaradas declaradas,
                   std::set<std::string, std::less<>> omitidos = {});

    // Whether the layout leaves the register out (the profile's omitted registers).
    bool Omitido(std::string_view reg) const { return omitidos_.count(reg) > 0; }
    // The record's query, closed, re-bound (from the parent's row where the plan says, else from
    // the run's values) and opened forward-only. A parameter bound by neither raises an error.
    platform::db::Query& Abre(const TRegistroPlano& registro, platform::db::Query* pai = nullptr);
    // The statement of a catalog file by itself, opened with the run's values (passes, checks).
    platform::db::Query& AbreSql(const std::string& arquivo);
    // The same with values of its own, bound before the run's (a work-table insert, a lookup).
    platform::db::Query& AbreSql(const std::string& arquivo, const platform::db::Params& valores);
    // Runs a statement without rows (work tables), with values of its own before the run's.
    void ExecutaSql(const std::string& arquivo, const platform::db::Params& valores = {});
    // What a caller reads of each written row of a leading record (after the row, before its
    // children): a listing the line itself cannot carry.
    using TPorLinha = std::function<void(platform::db::Query&)>;
    // Emits every row of the record with its children, then stores the counts of the record
    // and of its children.
    void Emite(const TRegistroPlano& registro, const TPorLinha& porLinha = {});
    // Emits the row the query stands on (already opened by Abre) with its children, and the rest
    // of its rows; stores the counts.
    void EmiteAberto(const TRegistroPlano& registro, platform::db::Query& query,
                     const TPorLinha& porLinha = {});
    // Writes only the current row of an opened record (records of at most one row); no count.
    void EscreveLinha(const TRegistroPlano& registro, platform::db::Query& query);
    // Stores the counts of a record and its children under key 2.
    void GravaContagens(const TRegistroPlano& registro);
    // The column names and declared types of a record's statement, prepared without running it,
    // a bare bind column typed by the parameter of `valores` bound to it.
    TColunasInstrucao Colunas(const TRegistroPlano& registro, const platform::db::Params& valores);

    TEscritorEFD& Escritor() { return escritor_; }
    platform::db::Params& Parametros() { return parametros_; }

private:
    // A merged child's cursor, opened at its parent's first row and kept to the parent's last,
    // with the positions of the merge columns in each statement (found at the first row) and the
    // last values read from each side.
    // The merge columns' values of the parent's current row, read once for all the merged
    // children of the row that merge by the same columns, and those of the row before, which the
    // parent's order is checked against. Kept while one of those children is.
    struct TChavePai {
        std::uint64_t Linha = 0; // the parent row it was read at (EscreveRegistro's count)
        std::vector<platform::Variant> Valores, Anteriores;
    };
    struct TIntercalado {
        platform::db::Query* Consulta = nullptr;
        std::vector<int> ColunasPai, ColunasFilho;
        std::shared_ptr<TChavePai> Pai;
        std::vector<platform::Variant> UltimoFilho, Linha;
        // UltimoFilho holds the values of the child's current row (read, and the row not passed).
        bool FilhoLido = false;
    };

    platform::db::Query& Consulta(const std::string& arquivo, bool leitura = true);
    void VerificaValores(const std::string& arquivo, const platform::db::Params& valores) const;
    void EscreveRegistro(const TRegistroPlano& registro, platform::db::Query& q, const TPorLinha& porLinha);
    void EscreveFilho(const TRegistroPlano& filho, platform::db::Query& pai, std::uint64_t linhaPai);
    void EscreveIntercalado(const TRegistroPlano& filho, platform::db::Query& pai, bool escreve,
                            std::uint64_t linhaPai);
    void EncerraIntercalados(const TRegistroPlano& registro);
    void Liga(platform::db::Query& q, const TRegistroPlano* registro, platform::db::Query* pai,
              const platform::db::Params* valores = nullptr);
    void EscreveLinhas(const TRegistroPlano& registro, platform::db::Query& q,
                       const TPorLinha& porLinha = {});

    const TCatalogoEFD& sql_;
    platform::db::Connection& conexao_;
    TEscritorEFD& escritor_;
    platform::db::Params& parametros_;
    TInstrucoesDeclaradas declaradas_;
    std::set<std::string, std::less<>> omitidos_;
    std::map<std::string, std::unique_ptr<platform::db::Query>> consultas_;
    std::map<const TRegistroPlano*, TIntercalado> intercalados_;
    // The parents' merge values by statement and merge columns' positions.
    std::map<std::pair<const platform::db::Query*, std::vector<int>>, std::weak_ptr<TChavePai>> chavesPai_;
    std::uint64_t linhasEscritas_ = 0; // the rows EscreveRegistro has written, children included
};

// The order of two values of a merge column as the database sorts them ascending: numbers by
// value, dates by instant, texts byte by byte, a null after every value. Values of two kinds
// cannot be ordered: platform::Error naming the column.
int ComparaIntercalacao(const platform::Variant& a, const platform::Variant& b, std::string_view coluna);

} // namespace efd
