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
    // The companies a window lists for the run (the first generation's company list): key 5
    // holds these with the profile's scope around each, a company that does not exist refused.
    // Empty: the profile's scope around CodigoEmpresa.
    std::vector<int> Empresas{};
    int IdApuracaoIcms = 0;
    platform::DateTime DataInicial;
    platform::DateTime DataFinal;
    std::string Caminho;
    int CodigoFinalidade = 0; // "Finalidade do Arquivo": 0 original, 1 substitute
    bool GeraBlocoH = false;  // "Gerar Bloco H - Inventário Físico"
    std::optional<platform::DateTime> DataBase{};
    // H010, its total in H005 and the items and units block 0 lists for it come from the lines
    // stored for the company, period and base date (the lines the window's inventory grid shows);
    // otherwise from the system's stock at the base date.
    bool LinhasGravadas = false;
    int ValorUnitario = 0; // "Valor Unitário Baseado em"
    bool NaoIncluirInativos = true;
    platform::Variant ContaContabil{};
    double SeqTabelaPreco = 0;
    // The item codes ticked in a selection list of the inventory: H010 lists only these (none
    // ticked: no H010). Unset: every item of the inventory.
    std::optional<std::vector<std::string>> ItensSelecionados{};
};

// A check refused the run; its text is shown to the user as an error.
class TGeracaoRecusada : public platform::Error {
public:
    using platform::Error::Error;
};

class TGeracaoEFD;
using TPassoGeracao = std::function<void(TGeracaoEFD&)>;

// The leading records of a block, opened before its X001: whether each returned a row.
class TBlocoAberto {
public:
    bool Movimento() const { return movimento_; }
    // Whether the leading record `reg` returned a row (false for one the layout omits).
    bool TemLinhas(std::string_view reg) const;

private:
    friend class TGeracaoEFD;
    bool movimento_ = false;
    std::vector<std::pair<std::string, bool>> linhas_;
};
using TGanchoBloco = std::function<void(TGeracaoEFD&, const TBlocoAberto&)>;

// How a block's IND_MOV is decided.
enum class TMovimento {
    PelosRegistros, // "0" when one of its leading records returned a row
    Sempre,         // "0" always (block 1: its 1010 line)
};

// A block as data: its letter, its record trees in file order and how IND_MOV is decided. The
// walker (TGeracaoEFD::EmiteBloco) opens the leading records, writes X001, runs `Antes`, emits
// each leading record that returned a row (or counts it, `ContaSemLinhas`), runs `Depois` and
// writes X990. A block written by a function of its own (`Escreve`: blocks 0, E and H) declares
// its records all the same, so that the manifest and the plan check see every statement.
struct TBlocoPlano {
    std::string Letra;
    std::vector<TRegistroPlano> Registros{};
    TMovimento Movimento = TMovimento::PelosRegistros;
    // Read before anything of the block: false writes the block without data, statements unread.
    std::function<bool(TGeracaoEFD&)> Quando{};
    // Whether the records its hooks write have a row this run: the block then has movement also
    // when none of its leading records has one (block K: movements without stock balances).
    std::function<bool(TGeracaoEFD&)> ComMovimento{};
    TGanchoBloco Antes{};  // after X001, before the records
    TGanchoBloco Depois{}; // after the records, before X990
    // Records its hooks write (the manifest and the plan check list them; the walker does not).
    std::vector<TRegistroPlano> DosGanchos{};
    TPassoGeracao Escreve{}; // the block's own writer in place of the walk
};

// Which companies a run covers: filled once into key 5 (kChaveEmpresas), which every statement
// joins.
enum class TEscopoEmpresas {
    Empresa,           // the run's company only
    MesmoCnpj,         // every company of the run company's CNPJ
    MesmoCnpjInscricao // every company of the same CNPJ and state registration
};

// A field of a layout's table that a newer statement fills under the name of the newer table (the
// published name changed, the content did not): the plan check takes the column for the field.
struct TCampoRenomeado {
    std::string Reg;    // "1400"
    std::string Campo;  // the field's name in this layout's table ("COD_ITEM")
    std::string Coluna; // the statement's column ("COD_ITEM_IPM")
};

// One row per layout code.
struct TPerfilEFD {
    std::string Leiaute; // code of the register table ("018")
    // COD_VER of 0000: fixed, or by the period (empty: the statement's rule).
    std::string CodVer{};
    const platform::db::SqlCatalog* Sql = nullptr;
    // The statement folders, first found wins ({"017", "018"}).
    std::vector<std::string> Pastas{};
    // The registers of the shared plan that this layout does not have: never read, written or
    // counted.
    std::set<std::string, std::less<>> Omitidos{};
    TEscopoEmpresas Escopo = TEscopoEmpresas::MesmoCnpjInscricao;
    std::string Legenda{};                 // caption of the window
    std::string Janela{};                  // class name of the window ("TF_ExportacaoEFD316")
    std::string Gerador{};                 // the launch's registry entry ("EFD:018")
    std::vector<TChave> ChavesDaGeracao{}; // emptied at the start, in this order
    TPassoGeracao Verificacoes{};          // checks before the file is written
    std::vector<TBlocoPlano> Blocos{};     // the blocks with content; any other is a frame
    // Collection passes run by block 0 before it lists participants, units and items: each fills
    // keys 6, 10, 11 and 13 with what its block will write.
    std::vector<TPassoGeracao> Coletas{};
    // The last day of a period that may write document situations 04 (denied) and 05 (voided
    // numbers) in C100 and D100; empty: every period may. The statements read it as the run value
    // admite_cod_sit_04_05 (1 or 0).
    std::optional<platform::DateTime> SituacoesDenegadaInutilizadaAte{};
    // The layout has no joint-production records: a joint-production order is production like any
    // other (K230, K235, K250, K255). The statements read it as the run value
    // conjunta_como_producao (1 or 0).
    bool ConjuntaComoProducao = false;
    // C170 IND_MOV is the item's own physical movement (ITEM_NOTA.IND_MOV, 1 when the item never
    // stated it) instead of 1 on every line. The statements read it as the run value
    // ind_mov_do_item (1 or 0).
    bool MovimentoDoItem = false;
    // K235 COD_INS_SUBST names the input of the K230 product's technical sheet that the consumed
    // item stands in for ("M" and its material; blank without one) instead of blank on every line.
    // The statements read it as the run value insumo_substituido (1 or 0).
    bool InsumoSubstituido = false;
    // The fields of this layout's table whose statement column keeps a newer table's name.
    std::vector<TCampoRenomeado> CamposRenomeados{};
    // The decimals a product's unit value of the system's stock (H010 VL_UNIT, written with the
    // field's six) is rounded to: the layout's own valuation rule. The inventory statement reads it
    // as the run value casas_vl_unit_produto.
    int CasasValorUnitarioProduto = 2;
    // The statements read from a named folder instead of the first of `Pastas` that holds them
    // ("C110" -> "018"); empty for "017"/"018".
    TPastaPorInstrucao PastaPorInstrucao{};

    const TBlocoPlano* Bloco(std::string_view letra) const;
};

// Fills key 5 with the companies of the scope around `codigoEmpresa` (emptied first).
void PreencheEmpresas(TListasChave& listas, TEscopoEmpresas escopo, int codigoEmpresa);
// Fills key 5 with the listed companies, each with the companies of the scope around it, once
// (emptied first); a company that does not exist refuses the run naming it.
void PreencheEmpresasListadas(TListasChave& listas, TEscopoEmpresas escopo, const std::vector<int>& empresas);

// Every fault of the profile's plan against its register table and catalog: a register the
// table lacks (and the profile does not omit), a statement no folder holds, a statement whose
// leading column names differ from the table's field names. Prepares the statements on
// `conexao` without running them; empty when the plan holds.
std::vector<std::string> VerificaPlano(const TPerfilEFD& perfil, platform::db::Connection& conexao);

// The profile's manifest, one line per plan record in file order: "C110 017/C110" (the file it
// reads), "C855 -" (omitted by the layout), "H005 *" (composed by the program).
std::vector<std::string> Manifesto(const TPerfilEFD& perfil);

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
    const TPerfilEFD& Perfil() const { return perfil_; }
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
    // Writes a block of the plan: by its own writer, or by the walk of its records.
    void EmiteBloco(const TBlocoPlano& bloco);
    // Runs the profile's collection passes (block 0 calls it before 0150).
    void ExecutaColetas();
    // Puts a participant whose registration failed the check into key 7, once.
    void MarcaInscricaoInvalida(const platform::Variant& idEntidade);

private:
    platform::db::Connection& conexao_;
    const TPerfilEFD& perfil_;
    TOpcoesEFD opcoes_;
    const TLeiaute& leiaute_;
    TCatalogoEFD catalogo_;
    TListasChave listas_;
    platform::db::Params parametros_;
    std::unique_ptr<TEscritorEFD> escritor_;
    std::unique_ptr<TExecutorPlano> plano_;
    std::set<std::int64_t> inscricoesInvalidas_;
};

} // namespace efd
