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
#include <type_traits>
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

// A statement a hook or a step opens by name, with the values of its own it binds before the
// run's ({"insere_0150", {"ie", ...}}): the plan check reads its parameters against both.
struct TInstrucao {
    TInstrucao(const char* nome) : Nome(nome) {}
    TInstrucao(std::string nome, std::vector<std::string> valores = {})
        : Nome(std::move(nome)), Valores(std::move(valores)) {}
    std::string Nome;
    std::vector<std::string> Valores{};
};

// A step a row runs besides the blocks (a check before the file, a collection pass of block 0),
// with what it opens by name and the run values it defines, so that the plan check and the
// manifest see every statement it reads and every value a later statement takes from it.
struct TPassoPlano {
    // A step without declared statements (a test's own step).
    template <class F>
    requires std::is_invocable_v<F&, TGeracaoEFD&> TPassoPlano(F executa) : Executa(std::move(executa)) {}
    TPassoPlano(std::string nome, TPassoGeracao executa, std::vector<TInstrucao> instrucoes = {},
                std::vector<TRegistroPlano> registros = {}, std::vector<std::string> valores = {})
        : Nome(std::move(nome)), Executa(std::move(executa)), Instrucoes(std::move(instrucoes)),
          Registros(std::move(registros)), Valores(std::move(valores)) {}

    std::string Nome{}; // the function's name ("BlocoE_Coleta")
    TPassoGeracao Executa{};
    std::vector<TInstrucao> Instrucoes{};    // statements it opens by name ("coleta_e113")
    std::vector<TRegistroPlano> Registros{}; // records it reads through the plan ("1601")
    std::vector<std::string> Valores{};      // run values it defines ("id_apuracao_principal")
};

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
// walker (TGeracaoEFD::EmiteBloco) writes the opening record (`Abertura`, block 0's 0000), opens
// the leading records (all first, or each in its turn when `EmOrdem`), writes X001 (IND_MOV by
// `Movimento` and `ComMovimento`), runs `Antes`, emits each leading record that returned a row (or
// counts it, `ContaSemLinhas`), runs `Depois` and writes X990. A leading record's guard, its hook
// before it is opened and its hook over each line are fields of the record (TRegistroPlano).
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
    // Statements its hooks open by name, beside its records ("K010": the layout of block K;
    // "bens_periodo", "limpa_0150").
    std::vector<TInstrucao> Instrucoes{};
    // The record written before X001 and counted among the block's lines (block 0: 0000); a run
    // whose statement has no row for it is refused with `SemAbertura`.
    std::optional<TRegistroPlano> Abertura{};
    std::string SemAbertura{};
    // Each leading record opened only when the walk comes to it, after what the records and hooks
    // before it wrote and filled (block 0: the collection passes before 0150); IND_MOV by
    // `Movimento` alone.
    bool EmOrdem = false;
    // Run values its hooks define, which later statements read ("conta_inventario_h010").
    std::vector<std::string> Valores{};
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

// A register of the layout's table that a row deliberately does not write, with the reason.
struct TRegistroNaoEscrito {
    std::string Reg;
    std::string Motivo;
};

// The period a layout code takes (the first generation's codes): a period that starts or ends
// outside it is refused with the message of its side.
struct TPeriodoDoLeiaute {
    std::optional<platform::DateTime> De{};
    std::string RecusaAntes{};
    std::optional<platform::DateTime> Ate{};
    std::string RecusaDepois{};
};

// A rectangle of a window (left, top, width, height).
struct TRetangulo {
    int X = 0, Y = 0, Largura = 0, Altura = 0;
};

// The row's window: its client size without and with the inventory lines, where its two inventory
// frames sit, and the options a code offers.
struct TTelaEFD {
    int Largura = 957;
    int AlturaAoCriar = 340; // before the window is first shown
    int AlturaRecolhida = 335;
    int AlturaExpandida = 657;
    TRetangulo QuadroInventario{316, 60, 630, 200}; // "Inventário" (GroupBoxBlocoH)
    TRetangulo QuadroItens{8, 270, 938, 330};       // "Registro H010 - Itens do Inventário" (GroupBox1)
    // "Valor Unitário Baseado em": the valuation of the system's stock is offered.
    bool Avaliacao = true;
    // The inventory-editing box's caption.
    std::string CaixaH010 = "Editar Itens do Inventário - RegistroH010";
    // Block H ticks items in a selection list of the computed inventory instead of editing lines.
    bool SelecaoDeItens = false;
    // The question that offers the inconsistency listing after the run; empty: none offered.
    std::string PerguntaInconsistencias =
        "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?";
    // F3 in the company list or the path runs their buttons (the first generation's windows).
    bool F3Pesquisa = false;
};

// One row per layout code.
struct TPerfilEFD {
    std::string Leiaute; // code of the register table ("018")
    // COD_VER of 0000: fixed, or by the period (empty: the statement's rule).
    std::string CodVer{};
    const platform::db::SqlCatalog* Sql = nullptr;
    // The statement folders, first found wins ({"017", "018"}).
    std::vector<std::string> Pastas{};
    // The registers of the row's plan that this layout does not write: never read, written or
    // counted. Computed by OmitidosDoPlano (what its table lacks, and `NaoEscritos`).
    std::set<std::string, std::less<>> Omitidos{};
    // The registers the layout's table has that the row deliberately does not write.
    std::vector<TRegistroNaoEscrito> NaoEscritos{};
    TEscopoEmpresas Escopo = TEscopoEmpresas::MesmoCnpjInscricao;
    std::string Legenda{};                 // caption of the window
    std::string Janela{};                  // class name of the window ("TF_ExportacaoEFD316")
    std::string Gerador{};                 // the launch's registry entry ("EFD:018")
    std::vector<TChave> ChavesDaGeracao{}; // emptied at the start, in this order
    // The run's work tables filled once after the companies' key (the month's document item lines
    // the month-wide statements read), before the checks and the collection passes, in this order.
    std::vector<TPassoPlano> Preparos{};
    std::vector<TPassoPlano> Verificacoes{}; // checks before the file is written, in this order
    std::vector<TBlocoPlano> Blocos{};       // the blocks with content; any other is a frame
    // Collection passes run by block 0 before it lists participants, units and items: each fills
    // keys 6, 10, 11 and 13 with what its block will write.
    std::vector<TPassoPlano> Coletas{};
    // The last day of a period that may write document situations 04 (denied) and 05 (voided
    // numbers) in C100 and D100; empty: every period may. The statements read it as the run value
    // admite_cod_sit_04_05 (1 or 0).
    std::optional<platform::DateTime> SituacoesDenegadaInutilizadaAte{};
    // The layout has no joint-production records: a joint-production order is production like any
    // other (K230, K235, K250, K255). The statements read it as the run value
    // conjunta_como_producao (1 or 0).
    bool ConjuntaComoProducao = false;
    // D100 IND_FRT by the table in force until 30/06/2012 (0 third parties, 1 issuer, 2 addressee,
    // 9 none) from the stored freight mode, instead of the stored mode as C100 writes it (0 issuer,
    // 1 addressee/sender, 2 third parties, 9 none; Guia Prático 2.0.10 on, D100 field 17). The
    // statement reads it as the run value frete_d100_ate_junho_2012 (1 or 0).
    bool FreteD100AteJunho2012 = false;
    // C100 IND_PGTO by the table in force until 30/06/2012 (0 cash, 1 term, 9 no payment; Guia
    // Prático 2.0.9, C100 field 13): the stored "2" (other) is "9". The statement reads it as the
    // run value pagamento_ate_junho_2012 (1 or 0).
    bool PagamentoAteJunho2012 = false;
    // C100 IND_FRT of the years before 2018, whose table has no own transport ([0, 1, 2, 9]; Guia
    // Prático 2.0.22, C100 field 17: "transporte próprio ... informar o código 9"): the stored modes
    // 3 and 4 (own transport by the sender or the addressee) are "9". The statement reads it as the
    // run value frete_sem_transporte_proprio (1 or 0).
    bool FreteSemTransporteProprio = false;
    // H010 COD_CTA is required of every profile (Guia Prático 2.0.9 and 2.0.10, H010 field 10), not
    // only of A and B: the inconsistency listing names an inventory written without the account
    // whatever the company's profile. The listing reads it as conta_inventario_todo_perfil (1 or 0).
    bool ContaInventarioEmTodoPerfil = false;
    // K235 COD_INS_SUBST names the input of the K230 product's technical sheet that the consumed
    // item stands in for (as 0210 names it: a product by its code, else "M" and its material; blank
    // without one) instead of blank on every line.
    // The statements read it as the run value insumo_substituido (1 or 0).
    bool InsumoSubstituido = false;
    // 0450, C110, C113 and the collection pass of C113 name the related documents of an incoming note
    // (one without observations has a C110 line "NOTA SUPRIMENTOS REFERENCIADA"). The statements
    // read it as the run value documentos_relacionados (1 or 0).
    bool DocumentosRelacionados = false;
    // C500 COD_GRUPO_TENSAO only for a bill with a connection type; false: whenever the bill gives a
    // group above 0. The statement reads it as the run value grupo_tensao_com_ligacao (1 or 0).
    bool GrupoTensaoComLigacao = false;
    // 1400 takes the transport documents also when their category has no DIPAM parameter (the
    // product as the item). The statement reads it as the run value transporte_sem_dipam (1 or 0).
    bool TransporteSemDipam = false;
    // A consumer's NFC-e (model 65) received from a supplier is one of the run's documents, written
    // as any entry, where the year's guide takes it among the entries ("007": guide 2.0.13 admits
    // the model in C100 and forbids no entry). Elsewhere it is none of the run's, listed instead
    // (guide 2.0.15 on: "As NFC-e – código 65 não devem ser escrituradas nas entradas"; no model 65
    // before 2.0.13). The statements read it as the run value nfce_nas_entradas (1 or 0).
    bool NfceNasEntradas = false;
    // 1100 takes only the exports whose order names the destination country and whose invoiced
    // note was issued within the period ("008"). The statement reads it as the run value
    // exportacao_do_periodo (1 or 0).
    bool ExportacaoDoPeriodo = false;
    // E220 COD_AJ_APUR of an ST adjustment line without an ICMS-ST code of its own: the generic code
    // of the ST row's state by the line's history ("008"); else what the line carries. The statement
    // reads it as the run value e220_codigo_pelo_historico (1 or 0).
    bool AjusteStPeloHistorico = false;
    // 1601's bank credits are the receivables' movements alone, whatever the company's origin
    // switches. The statement reads it as the run value so_recebiveis_1601 (1 or 0).
    bool SoRecebiveis1601 = false;
    // K200 QTD is the balance's weight only for an item kept in "KG", its quantity otherwise
    // (false: the weight). The statement reads it as the run value k200_peso_so_kg (1 or 0).
    bool SaldoK200PesoSoKg = false;
    // K230 DT_INI_OP is the order's programming day, also of an earlier period (false: clamped to
    // the period). The statement reads it as the run value k230_inicio_programado (1 or 0).
    bool InicioK230Programado = false;
    // Block K has no simplified layout (the years before 2023): the assessment's BLOCO_K_COMPLETO
    // as 0000 reads it (empty as 0) gives the complete block for 0 and the stock balances alone
    // (K100, K200) for any other value, so that 0000, 0210 and block K read one value (false: the
    // rule of K010, 2 simplified, 0 complete, any other the balances). The statement K010 reads it
    // as the run value k_sem_simplificado (1 or 0).
    bool BlocoKSemSimplificado = false;
    // The first generation's analytic records (C320, C390, C590, D590) whose COD_OBS is the code of
    // the document's text as 0460 lists it; the others write it blank. The statements read it as the
    // run value analiticas_com_cod_obs (the registers joined by blanks).
    std::set<std::string, std::less<>> AnaliticasComObservacao{};
    // The first generation's D500 COD_INF whenever the document has a text (false: only when its
    // category takes 0450). The statement reads it as the run value d500_cod_inf_sem_0450 (1 or 0).
    bool CodInfD500SemRegistro0450 = false;
    // The first generation's C110 of a note of any issuer (false: of the other party's issue, or an
    // exit replacing fiscal coupons), so 0450 lists the texts of the same notes. The 0450 statement
    // reads it as the run value c110_qualquer_emitente (1 or 0).
    bool C110DeQualquerEmitente = false;
    // The fields of this layout's table whose statement column keeps a newer table's name.
    std::vector<TCampoRenomeado> CamposRenomeados{};
    // The decimals a product's unit value of the system's stock (H010 VL_UNIT, written with the
    // field's six) is rounded to: the layout's own valuation rule. The inventory statement reads it
    // as the run value casas_vl_unit_produto.
    int CasasValorUnitarioProduto = 2;
    // The statements read from a named folder instead of the first of `Pastas` that holds them
    // ("C110" -> "018"); empty for "017"/"018".
    TPastaPorInstrucao PastaPorInstrucao{};
    // The statements each folder of `Pastas` but the shared "018" holds: those it overlays and its
    // own. The plan check refuses, in a folder declared, a declared one the folder lacks (the row
    // would read a later folder's text, or none) and a file the row does not declare. PerfisEFD
    // gives each row the declarations of every folder of its chain from one table.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> DasPastas{};
    // The window of the row.
    TTelaEFD Tela{};
    // The period the code takes (refused outside it); unset: any.
    TPeriodoDoLeiaute Periodo{};
    // An exit replacing fiscal coupons is a document issued under a specific rule (C100 COD_SIT
    // 08) instead of a regular one. The statements read it as the run value cod_sit_08 (1 or 0).
    bool CupomSubstituidoRegimeEspecial = false;
    // Below an NF-e of the establishment's own issue only C100's analytic lines (with C195/C197):
    // no C110 with the documents it names (C113 to C116), and 0450 and the collection pass of C113
    // list none of its texts or referred documents (Guia Prático 2.0.0 to 2.0.9, C100 "Exceção 2";
    // C110 and C120 admitted from July 2012, guide 2.0.10). The statements read it as the run
    // value nfe_propria_so_analiticos (1 or 0).
    bool NfePropriaSoAnaliticos = false;
    // The first generation's C100 CHV_NFE and D100 CHV_CTE of a cancelled NF-e or CT-e of the
    // establishment's own issue (COD_SIT 02): its key, as the guides give it for the periods from
    // January 2011 (2.0.2 to 2.0.7, C100 and D100 "Exceção 1"); false (the periods to 2010): REG to
    // NUM_DOC only. A denied or voided one never has it. The statements read it as the run value
    // chave_documento_cancelado (1 or 0).
    bool ChaveDoDocumentoCancelado = false;
    // The first generation's C100 lists the NF-e numbers the establishment voided in the period
    // (COD_SIT 05, REG to NUM_DOC only, no child line; its D100 never has a voided CT-e, a situation
    // field 06 of guides 2.0.0 to 2.0.7 does not admit). The statement reads it as the run value
    // numeros_inutilizados (1 or 0).
    bool NumerosInutilizados = false;
    // The first generation's C100 CHV_NFE is empty for an NF-e of a third party's issue (Guia
    // Prático 2.0.0, C100 field 09: "A chave da NF-e de emissão de terceiros não pode ser
    // informada"; optional on entries from 2.0.2, so never wrong in 2010 either). The statement
    // reads it as the run value sem_chave_nfe_terceiros (1 or 0).
    bool SemChaveNfeDeTerceiros = false;
    // The first generation's D100 CHV_CTE is empty for a CT-e of a third party's
    // issue (Guia Prático 2.0.0 to 2.0.6, D100 field 10: "A chave do CT-e de emissão de terceiros
    // não pode ser informada"; admitted from 2.0.7); its TP_CT-e is written all the same (field
    // 13: "informar o tipo de CT-e quando o modelo do documento for 57"). The statement reads it
    // as the run value sem_chave_cte_terceiros (1 or 0).
    bool SemChaveCteDeTerceiros = false;
    // The first generation's C190 of the cattle case (an entry of CST 000 and CFOP 2101 of the
    // entry form, at a company whose livestock parameters keep the producers' tax out of the books)
    // with ALIQ_ICMS, VL_BC_ICMS and VL_ICMS 0,00, and C100's totals without them. The statements
    // read it as the run value gado_sem_icms (1 or 0).
    bool GadoSemIcms = false;
    // The window's inventory grid is read-only while the window's assessment asks for block K
    // (its GERA_BLOCO_K is 1) instead of from the company's Block K start date on, and ticking block
    // H ticks the editing box otherwise: the editor reads `inventario/apuracao_bloco_k` instead of
    // `inventario/vigencia_bloco_k` ("009", whose table has no block K, and "010").
    bool InventarioPelaApuracao = false;
    // What the assessment's period must carry before the file is generated (declared to the
    // assessment by RegistraGeradoresEFD): an industrial period its establishment's industrial
    // classification (EFD_CLAS_ESTAB_IND, asked in the period's window); the accounting office,
    // whose entity has an e-mail (the accountant's, 0100 EMAIL).
    bool ExigeClassificacaoIndustrial = false;
    bool ExigeEmailDoContador = false;

    const TBlocoPlano* Bloco(std::string_view letra) const;
};

// The values a run of the profile starts with, bound by name into every statement that names them:
// the window's options and the row's switches, and the key lists' numbers.
platform::db::Params ValoresIniciais(const TPerfilEFD& perfil, const TOpcoesEFD& opcoes);

// Fills key 5 with the companies of the scope around `codigoEmpresa` (emptied first).
void PreencheEmpresas(TListasChave& listas, TEscopoEmpresas escopo, int codigoEmpresa);
// Fills key 5 with the listed companies, each with the companies of the scope around it, once
// (emptied first); a company that does not exist refuses the run naming it.
void PreencheEmpresasListadas(TListasChave& listas, TEscopoEmpresas escopo, const std::vector<int>& empresas);

// The registers the row does not write: those its plan (the records of its blocks in the layout's
// block order, those its hooks write and those its steps read) names and its table lacks, and its
// `NaoEscritos`.
std::set<std::string, std::less<>> OmitidosDoPlano(const TPerfilEFD& perfil);

// Every fault of the profile's plan against its register table and catalog: a register the table
// lacks (and the profile does not omit), a register it declares not written that the table does not
// have, a statement of a record, a hook or a step that no folder holds (there is no fallback), a
// statement with fewer columns than the register's fields or whose leading column names differ from
// the table's field names (unless `CamposRenomeados` renames the field), a column whose declared
// type does not fit its field's form (a date in a numeric or plain field, a number in a date field,
// an undeclared type in either), a merged child that takes a value of its parent's row or whose
// statement (or its parent's) lacks a merge column, a parameter of a statement that nothing of the
// row binds (neither the record's values, its parent's row, the values declared for the statement,
// nor a run value: those the run starts with, those its blocks and steps declare and the columns a
// record gives beyond its fields). Columns and parameters come from the statements' text and
// preparation on `conexao`, never by running them: each statement is prepared with the values whose
// types are known before anything is read bound (those the run starts with, the record's own, and the
// parent's columns a child binds, as the parent's statement types them), so that a run value
// selected as a column has its value's type; a value a block or step declares by name only has none.
// Empty when the plan holds. Every generation runs
// it before it reads anything, and the profile tests over every row.
std::vector<std::string> VerificaPlano(const TPerfilEFD& perfil, platform::db::Connection& conexao);

// The profile's manifest, one line per plan record in file order: "C110 017/C110" (the file it
// reads), "C855 -" (omitted by the layout), "H005 *" (composed by the program); then the hooks the
// walk runs before a record ("[0] gancho Bloco0_Coletas antes de 0150"), the statements each
// block's hooks open ("[K] sql K010 009/K010") and each step reads ("[coleta
// BlocoE_Coleta] sql coleta_e113 018/coleta_e113"), and the records a step reads ("[coleta
// Bloco1_Coleta] 1601 -").
std::vector<std::string> Manifesto(const TPerfilEFD& perfil);

class TGeracaoEFD {
public:
    TGeracaoEFD(platform::db::Connection& conexao, const TPerfilEFD& perfil, TOpcoesEFD opcoes);
    ~TGeracaoEFD();

    // Writes the whole file and gives it its name. Raises on any failure (the temporary file is
    // discarded, an earlier file at the path stays as it was).
    void Executa();
    // The run's reading and writing: the whole file written and finished on the disk, not yet
    // under its name (Escritor().Arquivo().commit() gives it; the launch records the generation
    // in between). Destroyed before that, the file is dropped and an earlier one stays.
    void Escreve();

    platform::db::Connection& Conexao() { return conexao_; }
    const TOpcoesEFD& Opcoes() const { return opcoes_; }
    const TLeiaute& Leiaute() const { return leiaute_; }
    const TPerfilEFD& Perfil() const { return perfil_; }
    TListasChave& Listas() { return listas_; }
    TEscritorEFD& Escritor() { return *escritor_; }
    TExecutorPlano& Plano() { return *plano_; }
    // The run's values bound by name into the statements; blocks add the period's switches.
    platform::db::Params& Parametros() { return parametros_; }
    // A run value as a number: a period switch read from 0000 or a value a block set (0 when the
    // run has none of that name).
    int Valor(std::string_view nome) const;
    // Sets a run value, bound by name into every later statement that names it: one the run starts
    // with, or one its row declares (a block's or a step's `Valores`, a column of 0000 beyond its
    // fields); any other raises, since the plan check has bound no statement to it.
    void DefineValor(std::string_view nome, const platform::Variant& valor);
    // Writes a block without data: |X001|1| and |X990|2|.
    void BlocoVazio(const std::string& bloco);
    // Writes a block of the plan by the walk of its records.
    void EmiteBloco(const TBlocoPlano& bloco);
    // Runs the profile's collection passes (block 0 calls it before 0150).
    void ExecutaColetas();
    // Puts a participant whose registration failed the check into key 7, once.
    void MarcaInscricaoInvalida(const platform::Variant& idEntidade);

private:
    void EmiteAbertura(const TBlocoPlano& bloco);
    bool Abre(const TRegistroPlano& registro, const TBlocoAberto& aberto);
    void EmiteLider(const TRegistroPlano& registro, platform::db::Query& consulta);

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
    std::set<std::string, std::less<>> valoresDeclarados_;
};

} // namespace efd
