// The profile table: one flat row per layout code, in code order. A row names its statement chain
// (first found wins), the companies its run covers, the switches its statements read, its window and
// the blocks, checks and collection passes of its plan. What a row does not write is computed from
// its plan and its register table; `NaoEscritos` lists, with the reason, the registers its table has
// that it leaves out.
#include "efd/layouts/perfis.h"

#include "efd/layouts/blocos.h"
#include "efd/layouts/blocos_010_013.h"
#include "efd/layouts/primeira_blocos.h"
#include "efd/layouts/primeira_c100.h"
#include "efd/layouts/primeira_c300_d500.h"
#include "efd/layouts/primeira_complementos.h"
#include "efd/layouts/verificacoes_ajustes.h"
#include "platform/core/datetime.h"

namespace efd {

namespace {

using platform::DateTime;

// The checks before the file, with the statements each opens by name (the records they read are
// those of the blocks).
const TPassoPlano& Verificacoes018Passo() {
    static const TPassoPlano p{"Verificacoes018",
                               Verificacoes018,
                               {"empresa_inscricao", "valida_registro_c400", "valida_registro_c197",
                                "valida_registro_d197", "documentos_sem_registro", "nfce_recebidas",
                                "exportacoes_sem_invoice", "0100"}};
    return p;
}
const TPassoPlano& Verificacoes010Passo() {
    static const TPassoPlano p{"Verificacoes010",
                               Verificacoes010,
                               {"empresa_inscricao", "valida_registro_c400", "documentos_sem_registro",
                                "nfce_recebidas", "exportacoes_sem_invoice", "0100"}};
    return p;
}
const TPassoPlano& Verificacoes007Passo() {
    static const TPassoPlano p{"Verificacoes007",
                               Verificacoes007,
                               {"empresa_inscricao", "valida_registro_c400", "valida_registro_c197",
                                "valida_registro_d197", "documentos_sem_registro", "nfce_recebidas",
                                "exportacoes_sem_invoice", "0100"}};
    return p;
}
const TPassoPlano& Verificacoes004Passo() {
    static const TPassoPlano p{"Verificacoes004",
                               Verificacoes004,
                               {"empresa_inscricao", "nfce_recebidas", "exportacoes_sem_invoice", "principal",
                                "valida_registro_c400", "ajustes_sem_codigo"},
                               {},
                               {"escreve_1400", "id_apuracao_principal"}};
    return p;
}

// The collection passes, with the statements each opens by name and the records it reads beyond
// those of its block.
const TPassoPlano& ColetaCD() {
    static const TPassoPlano p{"ColetaBlocosCD_018",
                               ColetaBlocosCD_018,
                               {"coleta_blocos_cd", "C113_participantes", "C510_itens"},
                               {},
                               {"escreve_d197"}};
    return p;
}
const TPassoPlano& ColetaE() {
    static const TPassoPlano p{"BlocoE_Coleta", BlocoE_Coleta, {"coleta_e113"}};
    return p;
}
const TPassoPlano& ColetaH() {
    // The inventory's options as its statement reads them, and its total; the pass reads also the
    // lines H010 cannot carry (nao_escritos "S"), to list them, from the system's stock too when the
    // file takes the stored lines (ultimo_processamento "N").
    static const TPassoPlano p{"BlocoH_Coleta",
                               BlocoH_Coleta,
                               {{"H010", {"nao_escritos", "ultimo_processamento"}}},
                               {},
                               {"data_base", "custo", "sequencial_tabela_preco", "codigo_conta_contabil",
                                "situacao", "ultimo_processamento", "empresa", "selecao",
                                "TOTAL_INVENTARIO"}};
    return p;
}
const TPassoPlano& ColetaK() {
    static const TPassoPlano p{"BlocoK_Coleta",
                               BlocoK_Coleta,
                               {"K010", "K290_limpa", "K290_producao", {"K200", {"saldos_negativos"}}},
                               {},
                               {"tipo_agrupamento", "k290_preparada"}};
    return p;
}
// Its card institutions come from 1601, also in a row whose block 1 writes 1600 (where its table
// lacks 1601, the pass reads none).
const TPassoPlano& Coleta1() {
    static const TPassoPlano p{"Bloco1_Coleta",
                               Bloco1_Coleta,
                               {"1400_limpa_itens",
                                {"1400_insere_item", {"cod_item", "descricao", "unidade"}},
                                {"1400", {"lista_unidade_medida"}},
                                {"1100", {"exportacoes_incompletas"}},
                                {"1700", {"sem_autorizacao"}}},
                               {{.Reg = "1601"}}};
    return p;
}
const TPassoPlano& Coleta1600() {
    static const TPassoPlano p{"Bloco1_Coleta1600", Bloco1_Coleta1600};
    return p;
}
const TPassoPlano& Coleta0210() {
    static const TPassoPlano p{"Bloco0_Coleta0210", Bloco0_Coleta0210};
    return p;
}
// The month's document item lines, gathered once for block 0 and the collection passes (the first
// generation: the item lines C170 writes, which its block 0 lists).
const TPassoPlano& PreparoMes() {
    static const TPassoPlano p{"Bloco0_PreparaMes", Bloco0_PreparaMes, {"mes_limpa", "mes_itens"}};
    return p;
}
// The run's documents in the order of C100, which C100's children read for the whole month in step.
const TPassoPlano& PreparoNotas() {
    static const TPassoPlano p{"Bloco0_PreparaNotas", Bloco0_PreparaNotas, {"mes_notas_limpa", "mes_notas"}};
    return p;
}
// The units 0220 has no factor for, listed (every code writes 0220 under its 0200 items).
const TPassoPlano& Coleta0220() {
    static const TPassoPlano p{"Bloco0_ListaSemConversao", Bloco0_ListaSemConversao, {"0220_sem_conversao"}};
    return p;
}
const TPassoPlano& ColetaC004() {
    static const TPassoPlano p{
        "ColetaBlocoC_004", ColetaBlocoC_004, {"coleta_c100_participantes", "coleta_c176_participantes"}};
    return p;
}
const TPassoPlano& ColetaC300D500() {
    static const TPassoPlano p{"ColetaC300D500_004", ColetaC300D500_004, {"coleta_c300_d500"}};
    return p;
}
const TPassoPlano& Coleta0004() {
    static const TPassoPlano p{"Bloco0_Coleta004", Bloco0_Coleta004, {"bens_periodo", "coleta_ciap"}};
    return p;
}

// The key lists each generation's run empties first.
std::vector<TChave> Chaves004() {
    return {kChaveContagens,
            kChaveProdutos,
            kChaveUnidades,
            kChaveSeriesEcf,
            kChaveInscricoesInvalidas,
            kChaveMateriais,
            kChaveParticipantes,
            kChaveBens,
            kChaveItensSemNcm,
            kChaveDescricoesSemNcm,
            kChaveInventarioSemConta,
            kChaveAjustesSemCodigo,
            kChaveUnidadesSemConversao,
            kChaveExportacoesIncompletas,
            kChaveContingenciaSemAutorizacao,
            kChaveNfceRecebidas,
            kChaveExportacoesSemInvoice};
}
// The lists of what no line of the view-based plan can carry: the exports 1100 lacks a field of,
// the contingency runs without authorization, the balances below zero, the incoming NFC-e and the
// export notes without invoice.
std::vector<TChave> ComOQueNaoSeEscreve(std::vector<TChave> chaves) {
    chaves.insert(chaves.end(), {kChaveExportacoesIncompletas, kChaveContingenciaSemAutorizacao,
                                 kChaveSaldosNegativos, kChaveNfceRecebidas, kChaveExportacoesSemInvoice});
    return chaves;
}
std::vector<TChave> Chaves010() {
    return ComOQueNaoSeEscreve({kChaveContagens, kChaveMateriais, kChaveInscricoesInvalidas, kChaveProdutos,
                                kChaveUnidades, kChaveSeriesEcf, kChaveParticipantes,
                                kChaveDocumentosSemRegistro, kChaveContadorSemEmail, kChaveBens,
                                kChaveUnidadesSemConversao, kChaveAjustesSemCodigo});
}
std::vector<TChave> Chaves011() {
    std::vector<TChave> chaves = Chaves010();
    chaves.push_back(kChaveNotasDifal);
    return chaves;
}
std::vector<TChave> Chaves018() {
    return ComOQueNaoSeEscreve(
        {kChaveContagens, kChaveMateriais, kChaveInscricoesInvalidas, kChaveItensSemNcm, kChaveProdutos,
         kChaveUnidades, kChaveSeriesEcf, kChaveParticipantes, kChaveNotasDifal, kChaveDocumentosSemRegistro,
         kChaveContadorSemEmail, kChaveBens, kChaveUnidadesSemConversao, kChaveAjustesSemCodigo});
}

// The fields of the first generation's tables whose published names its statements write under
// another name.
std::vector<TCampoRenomeado> CamposRenomeadosPrimeira() {
    std::vector<TCampoRenomeado> campos = CamposRenomeados004();
    for (std::vector<TCampoRenomeado> mais : {CamposRenomeadosC100_004(), CamposRenomeadosD500_004()})
        for (TCampoRenomeado& c : mais)
            campos.push_back(std::move(c));
    return campos;
}

// The first generation's block 1 writes Mato Grosso's municipal values from the layout of 2011.
TRegistroNaoEscrito Sem1400Antes2011() {
    return {"1400", "os valores por município de Mato Grosso são escritos a partir do leiaute de 2011 (004)"};
}

// Situations 04 and 05 end with 2022 (Guia Prático 3.1.x, C100 and D100 field COD_SIT). A function:
// the table may be built while the program's statics are still being made (the launch's registry).
DateTime FimSituacoes0405() {
    return DateTime::fromCivil(2022, 12, 31);
}

// The windows: the shared one (957 wide), the one of "005" to "007" and "008" (835 wide, the
// inventory options under the file's purpose where the account's controls are hidden), and the
// first generation's (the company list and the path of its own above the options).
TTelaEFD Tela316() {
    return {};
}
TTelaEFD Tela211(bool avaliacao) {
    return {.Largura = 835,
            .AlturaAoCriar = 350,
            .AlturaRecolhida = 350,
            .AlturaExpandida = 621,
            .QuadroInventario = {8, 135, 819, 200},
            .QuadroItens = {8, 340, 819, 275},
            .Avaliacao = avaliacao};
}

constexpr const char* kPerguntaInconsistencias003 =
    "O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de NCM nulos! deseja "
    "visualizá-las ?";

// The statements of each folder of the chains but the shared "018" (TPerfilEFD::DasPastas): what
// it overlays of the later folders and what only it has.
const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& InstrucoesDasPastas() {
    static const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> pastas{
        {"002", {"config_inscricao"}},
        {"003", {"C110"}},
        {"004",
         {"0000",
          "0005",
          "0015",
          "0100",
          "0190",
          "0200",
          "0220",
          "0220_sem_conversao",
          "0400",
          "0450",
          "0460",
          "1100",
          "1105",
          "1400",
          "C100",
          "C110",
          "C113",
          "C114",
          "C115",
          "C120",
          "C130",
          "C140",
          "C141",
          "C160",
          "C170",
          "C172",
          "C176",
          "C190",
          "C195",
          "C197",
          "C300",
          "C310",
          "C320",
          "C321",
          "C350",
          "C370",
          "C390",
          "C400",
          "C410",
          "C425",
          "C460",
          "C490",
          "C500",
          "C510",
          "C590",
          "D100",
          "D110",
          "D120",
          "D130",
          "D160",
          "D162",
          "D190",
          "D500",
          "D510",
          "D590",
          "E110",
          "E111",
          "E116",
          "E200",
          "E210",
          "E220",
          "E250",
          "E500",
          "E510",
          "E520",
          "E530",
          "G110",
          "ajustes_sem_codigo",
          "coleta_c100_participantes",
          "coleta_c176_participantes",
          "coleta_c300_d500",
          "coleta_ciap",
          "inscricao",
          "inscricao_0150",
          "janela/empresas",
          "mes_itens",
          "mes_notas",
          "principal",
          "valida_registro_c400"}},
        {"005", {"0460"}},
        {"007", {"0460"}},
        {"010", {"E310", "K250", "K255"}},
        {"010-013", {"0210", "1600"}},
        {"013", {"1600"}},
        {"017", {"C195", "C197", "D195", "D197"}},
    };
    return pastas;
}

std::vector<TPerfilEFD> Linhas() {
    return {
        {
            .Leiaute = "002",
            .CodVer = "002",
            .Sql = &efdleiautesSql(),
            .Pastas = {"002", "003", "004", "018"},
            .NaoEscritos = {Sem1400Antes2011()},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital  - V. 2.0.2",
            .Janela = "TF_ExportacaoEFD202",
            .Gerador = "EFD:002",
            // Its listing shows the lists it fills (not the fiscal-printer series, the items without
            // NCM and the adjustment lines without code of "003" and "004").
            .ChavesDaGeracao = {kChaveContagens, kChaveProdutos, kChaveUnidades, kChaveMateriais,
                                kChaveParticipantes, kChaveBens, kChaveInscricoesInvalidas,
                                kChaveDescricoesSemNcm, kChaveUnidadesSemConversao,
                                kChaveExportacoesIncompletas, kChaveContingenciaSemAutorizacao,
                                kChaveNfceRecebidas, kChaveExportacoesSemInvoice},
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes004Passo()},
            .Blocos = {Bloco0_004(), BlocoC_004(), BlocoD_004(), BlocoE_004(), BlocoG_004(), BlocoH_018(),
                       Bloco1_004()},
            .Coletas = {ColetaH(), ColetaC004(), ColetaC300D500(), Coleta0004(), Coleta0220()},
            .AnaliticasComObservacao = {"C320", "C590", "D590"},
            .CodInfD500SemRegistro0450 = true,
            // Their C110 (folder "003") takes a note of any issuer; 0450 lists the same texts.
            .C110DeQualquerEmitente = true,
            .CamposRenomeados = CamposRenomeadosPrimeira(),
            .Tela = {.Largura = 681,
                     .AlturaAoCriar = 350,
                     .AlturaRecolhida = 350,
                     .AlturaExpandida = 596,
                     .QuadroInventario = {316, 146, 357, 198},
                     .QuadroItens = {8, 350, 665, 240},
                     .Avaliacao = false,
                     .CaixaH010 = "Selecionar Itens do Inventário - RegistroH010",
                     .SelecaoDeItens = true},
            // Guia Prático 2.0.0, C100 "Exceção 4": a note replacing fiscal coupons is situation 08.
            .CupomSubstituidoRegimeEspecial = true,
            // Guia Prático 2.0.0 to 2.0.2, C100 "Exceção 2": an own NF-e has C100 and C190 alone.
            .NfePropriaSoAnaliticos = true,
            // Guia Prático 2.0.0, C100 "Exceção 1" and field 06: a voided NF-e number is a line of
            // situation 05.
            .NumerosInutilizados = true,
            // Guia Prático 2.0.0, C100 field 09: a third party's NF-e is written without its key.
            .SemChaveNfeDeTerceiros = true,
            // Guia Prático 2.0.0, D100 field 10: nor a third party's CT-e.
            .SemChaveCteDeTerceiros = true,
        },
        {
            .Leiaute = "003",
            .CodVer = "003",
            .Sql = &efdleiautesSql(),
            .Pastas = {"003", "004", "018"},
            .NaoEscritos = {Sem1400Antes2011()},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital",
            .Janela = "TF_ExportacaoEFD",
            .Gerador = "EFD:003",
            // Its C400 family is the one "004" writes, so its report lists the fiscal-printer sales of
            // no equipment too (key 12), and the adjustment lines E111 cannot carry (key 21).
            .ChavesDaGeracao = Chaves004(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes004Passo()},
            .Blocos = {Bloco0_004(), BlocoC_004(), BlocoD_004(), BlocoE_004(), BlocoG_004(), BlocoH_018(),
                       Bloco1_004()},
            .Coletas = {ColetaH(), ColetaC004(), ColetaC300D500(), Coleta0004(), Coleta0220()},
            .AnaliticasComObservacao = {"C320", "C390", "D590"},
            .CodInfD500SemRegistro0450 = true,
            // Their C110 (folder "003") takes a note of any issuer; 0450 lists the same texts.
            .C110DeQualquerEmitente = true,
            .CamposRenomeados = CamposRenomeadosPrimeira(),
            .Tela = {.Largura = 835,
                     .AlturaAoCriar = 350,
                     .AlturaRecolhida = 350,
                     .AlturaExpandida = 621,
                     .QuadroInventario = {316, 146, 511, 198},
                     .QuadroItens = {8, 350, 819, 265},
                     .Avaliacao = false,
                     .PerguntaInconsistencias = kPerguntaInconsistencias003},
            .Periodo = {.Ate = DateTime::fromCivil(2010, 12, 31),
                        .RecusaDepois =
                            "Período não permitido nesta versão. Para datas a partir de 01/01/2011 "
                            "utilizar a nova versão"},
            // Guia Prático 2.0.3, C100 "Exceção 4": a note replacing fiscal coupons is situation 08.
            .CupomSubstituidoRegimeEspecial = true,
            .NfePropriaSoAnaliticos = true,
            // Guia Prático 2.0.3, C100 "Exceção 1" and field 06: a voided NF-e number is a line of
            // situation 05.
            .NumerosInutilizados = true,
            // Guia Prático 2.0.3, D100 field 10: a third party's CT-e is written without its key.
            .SemChaveCteDeTerceiros = true,
        },
        {
            .Leiaute = "004",
            .CodVer = "004",
            .Sql = &efdleiautesSql(),
            // The inventory lines (H010) are the one statement read from the store of the later codes.
            .Pastas = {"004", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.3",
            .Janela = "TF_ExportacaoEFD203",
            .Gerador = "EFD:004",
            .ChavesDaGeracao = Chaves004(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes004Passo()},
            .Blocos = {Bloco0_004(), BlocoC_004(), BlocoD_004(), BlocoE_004(), BlocoG_004(), BlocoH_018(),
                       Bloco1_004()},
            .Coletas = {ColetaH(), ColetaC004(), ColetaC300D500(), Coleta0004(), Coleta0220()},
            .CamposRenomeados = CamposRenomeadosPrimeira(),
            .Tela = {.Largura = 835,
                     .AlturaAoCriar = 350,
                     .AlturaRecolhida = 350,
                     .AlturaExpandida = 621,
                     .QuadroInventario = {316, 146, 511, 198},
                     .QuadroItens = {8, 350, 819, 265},
                     .Avaliacao = false,
                     .F3Pesquisa = true},
            .Periodo = {.De = DateTime::fromCivil(2011, 1, 1),
                        .RecusaAntes =
                            "Período não permitido nesta versão. Para datas até 31/12/2010 utilizar "
                            "a versão anterior",
                        .Ate = DateTime::fromCivil(2011, 12, 31),
                        .RecusaDepois =
                            "Período não permitido nesta versão. Para datas maiores de 31/12/2011 "
                            "utilizar a versão anterior (2.0.3)"},
            // An exit that replaces fiscal coupons is a document issued under a specific rule (Guia
            // Prático 2.0.7, C100 "Exceção 4", as 2.0.0 and 2.0.3 give it).
            .CupomSubstituidoRegimeEspecial = true,
            .NfePropriaSoAnaliticos = true,
            // Guia Prático 2.0.7, C100 and D100 "Exceção 1": from January 2011 an own cancelled NF-e or
            // CT-e keeps its key; a voided NF-e number is a line of situation 05 (no CT-e: D100 field
            // 06 does not admit it).
            .ChaveDoDocumentoCancelado = true,
            .NumerosInutilizados = true,
            // The cattle bought at a company that keeps the producers' tax out of its books: C190
            // without the ICMS not credited.
            .GadoSemIcms = true,
        },
        {
            .Leiaute = "005",
            .CodVer = "005",
            .Sql = &efdleiautesSql(),
            .Pastas = {"005", "007", "017", "018"},
            // The file of an establishment holds all its documents: every company registered under
            // the run company's CNPJ and state registration (Guia Prático 2.0.9 on, Capítulo I).
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.4B",
            .Janela = "TF_ExportacaoEFD204B",
            .Gerador = "EFD:005",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes007Passo()},
            // Guia Prático 2.0.9 has no 1010: block 1 moves by its records.
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       Bloco1_Sem1010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // The first half of 2012: D100 IND_FRT by the table in force until 30/06/2012 (Guia
            // Prático 2.0.9, D100 field 17), while C100 writes the stored mode from January 2012.
            .FreteD100AteJunho2012 = true,
            // IND_PGTO "2" comes with 01/07/2012 (guide 2.0.9, C100 field 13).
            .PagamentoAteJunho2012 = true,
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            // H010 COD_CTA required of every profile (guide 2.0.9, H010 field 10).
            .ContaInventarioEmTodoPerfil = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            // The fields of 1400 and C120 the newer tables renamed (Guia Prático 2.0.x: COD_ITEM of
            // 1400, NUM_DOC__IMP of C120).
            .CamposRenomeados = {{"1400", "COD_ITEM", "COD_ITEM_IPM"},
                                 {"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}},
            // Before the valuation choice of "007" a product is valued at its cost with six decimals,
            // as H010 VL_UNIT carries them (Guia Prático 2.0.9 and 2.0.10: N, 06 decimals).
            .CasasValorUnitarioProduto = 6,
            .Tela = Tela211(false),
            // Guia Prático 2.0.9 (to June 2012), C100 "Exceção 2": an own NF-e has C100 and C190 (and
            // C195/C197) alone; C110 and C120 come with 2.0.10 ("006").
            .NfePropriaSoAnaliticos = true,
        },
        {
            .Leiaute = "006",
            .CodVer = "006",
            .Sql = &efdleiautesSql(),
            .Pastas = {"007", "017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.9B",
            .Janela = "TF_ExportacaoEFD209B",
            .Gerador = "EFD:006",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes007Passo()},
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            // H010 COD_CTA required of every profile (guide 2.0.10, H010 field 10).
            .ContaInventarioEmTodoPerfil = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            .CamposRenomeados = {{"1400", "COD_ITEM", "COD_ITEM_IPM"},
                                 {"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}},
            .CasasValorUnitarioProduto = 6,
            .Tela = Tela211(false),
        },
        {
            .Leiaute = "007",
            .CodVer = "007",
            .Sql = &efdleiautesSql(),
            .Pastas = {"007", "017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.11",
            .Janela = "TF_ExportacaoEFD211",
            .Gerador = "EFD:007",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes007Passo()},
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            // Guide 2.0.13 admits model 65 in C100 and keeps no NFC-e out of the entries.
            .NfceNasEntradas = true,
            .CamposRenomeados = {{"1400", "COD_ITEM", "COD_ITEM_IPM"},
                                 {"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}},
            .Tela = Tela211(true),
            .ExigeEmailDoContador = true,
        },
        {
            .Leiaute = "008",
            .CodVer = "008",
            .Sql = &efdleiautesSql(),
            .Pastas = {"017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.13",
            .Janela = "TF_ExportacaoEFD213",
            .Gerador = "EFD:008",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            // An E111 line without adjustment code is refused with the line named (E111 field 02,
            // required); E220 takes the generic code by history, else is refused too.
            .Verificacoes = {Verificacoes007Passo()},
            // Neither block K nor 0210: their collection passes would list items no line names.
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // No joint-production records in this table: such an order is production like any other.
            .ConjuntaComoProducao = true,
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            // 1100: the order's destination country required and the invoiced note of the period.
            .ExportacaoDoPeriodo = true,
            // E220: a line without an ICMS-ST code takes its state's generic one by its history
            // (guide 2.0.15, E220 field 02, required, eight characters).
            .AjusteStPeloHistorico = true,
            // C120's third field is the guide's NUM_DOC__IMP in the tables of "008" and "009".
            .CamposRenomeados = {{"C120", "NUM_DOC__IMP", "NUM_DOC_IMP"}},
            // No C855 or C895: 0460 lists the book observations of C100 and D100 alone, as C195 and
            // D195 name them (a C800 note's observation would be a 0460 line nothing refers to).
            .PastaPorInstrucao = {{"0460", "007"}},
            // 835 wide: both inventory frames end inside the window.
            .Tela = {.Largura = 835,
                     .AlturaAoCriar = 350,
                     .AlturaRecolhida = 350,
                     .AlturaExpandida = 621,
                     .QuadroInventario = {316, 60, 511, 200},
                     .QuadroItens = {8, 270, 819, 330}},
        },
        {
            .Leiaute = "009",
            .CodVer = "009",
            .Sql = &efdleiautesSql(),
            .Pastas = {"017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.14",
            .Janela = "TF_ExportacaoEFD214",
            .Gerador = "EFD:009",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            // An E111 line without adjustment code is refused with the line named (E111 field 02,
            // required); E220 takes the generic code by history, else is refused too.
            .Verificacoes = {Verificacoes007Passo()},
            // No block K and no 0210: guide 2.0.17 puts them in force from January 2016 ("O bloco K
            // entrará em vigor na EFD a partir de 2016") and its table of the year's blocks has no K,
            // whatever the period asks for.
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .ConjuntaComoProducao = true,
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            // E220: a line without an ICMS-ST code takes its state's generic one by its history
            // (guide 2.0.17, E220 field 02, required, eight characters), as in "008".
            .AjusteStPeloHistorico = true,
            .CamposRenomeados = {{"C120", "NUM_DOC__IMP", "NUM_DOC_IMP"}},
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
            // Its inventory grid is read-only by the assessment's GERA_BLOCO_K, not by a start date.
            .InventarioPelaApuracao = true,
        },
        {
            // Guia Prático 2.0.19 (2016). One establishment: the run's company, as the file of 2016
            // names one CNPJ and one registration for every document it carries.
            .Leiaute = "010",
            .CodVer = "010",
            .Sql = &efdleiautesSql(),
            .Pastas = {"010", "010-013", "017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.18",
            .Janela = "TF_ExportacaoEFD218",
            .Gerador = "EFD:010",
            .ChavesDaGeracao = Chaves010(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes010Passo()},
            .Blocos = {Bloco0_010(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta1600(), Coleta0210(),
                        Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // No joint-production records in the tables of 2016 to 2018 (K290 to K302 from 2019): a
            // joint-production order is written as production (K230 with its K235, K250 with its K255).
            .ConjuntaComoProducao = true,
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            // K235 COD_INS_SUBST names the technical sheet's input the consumed item stands in for.
            .InsumoSubstituido = true,
            .TransporteSemDipam = true,
            .SaldoK200PesoSoKg = true,
            .InicioK230Programado = true,
            .BlocoKSemSimplificado = true,
            // C120's third field is NUM_DOC__IM in the tables of "010" to "012".
            .CamposRenomeados = {{"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}, {"K220", "QTD", "QTD_ORI"}},
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
            // Its inventory grid is read-only by the assessment's GERA_BLOCO_K, not by a start date.
            .InventarioPelaApuracao = true,
        },
        {
            // 2.0.20 (2017): the DIFAL/FCP assessment in 22 fields (E310 of "018"), the
            // rate-differential notes without adjustment code listed (key 16).
            .Leiaute = "011",
            .CodVer = "011",
            .Sql = &efdleiautesSql(),
            .Pastas = {"010-013", "017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.19",
            .Janela = "TF_ExportacaoEFD219",
            .Gerador = "EFD:011",
            .ChavesDaGeracao = Chaves011(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_010(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta1600(), Coleta0210(),
                        Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .ConjuntaComoProducao = true,
            // Before 2018 C100's freight table has no own transport (guide 2.0.22, field 17).
            .FreteSemTransporteProprio = true,
            .InsumoSubstituido = true,
            .TransporteSemDipam = true,
            .SaldoK200PesoSoKg = true,
            .InicioK230Programado = true,
            .BlocoKSemSimplificado = true,
            .CamposRenomeados = {{"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}, {"K220", "QTD", "QTD_ORI"}},
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
        },
        {
            // 2.0.22 (2018): K220 with both quantities and D100 with the municipalities ("018").
            .Leiaute = "012",
            .CodVer = "012",
            .Sql = &efdleiautesSql(),
            .Pastas = {"010-013", "017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 2.0.21",
            .Janela = "TF_ExportacaoEFD221",
            .Gerador = "EFD:012",
            .ChavesDaGeracao = Chaves011(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_010(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta1600(), Coleta0210(),
                        Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .ConjuntaComoProducao = true,
            .InsumoSubstituido = true,
            .TransporteSemDipam = true,
            .SaldoK200PesoSoKg = true,
            .InicioK230Programado = true,
            .BlocoKSemSimplificado = true,
            .CamposRenomeados = {{"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}},
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
        },
        {
            // 3.0.3 (2019): block B (a frame), C191 under C190, C120 of "018" and C170 in 38 fields,
            // the card sales of a tariff under the tariff's operator (013/1600); joint production in
            // its own records, K290 to K302 (K230 "exceto produção conjunta"), and the reprocessing
            // in K260/K265 as from 2017 (guide 2.0.20).
            .Leiaute = "013",
            .CodVer = "013",
            .Sql = &efdleiautesSql(),
            .Pastas = {"013", "010-013", "017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 3.0.1",
            .Janela = "TF_ExportacaoEFD301",
            .Gerador = "EFD:013",
            .ChavesDaGeracao = Chaves011(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_010(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta1600(), Coleta0210(),
                        Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .InsumoSubstituido = true,
            .TransporteSemDipam = true,
            .SaldoK200PesoSoKg = true,
            .InicioK230Programado = true,
            .BlocoKSemSimplificado = true,
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
        },
        {
            // 2020: the card sales in 1600 and each product's composition in 0210 with the
            // statements of "010" to "013" (last of the chain, for what no newer folder has).
            .Leiaute = "014",
            .CodVer = "014",
            .Sql = &efdleiautesSql(),
            .Pastas = {"017", "018", "010-013"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 3.0.3",
            .Janela = "TF_ExportacaoEFD303",
            .Gerador = "EFD:014",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_010(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta1600(), Coleta0210(),
                        Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // K235 COD_INS_SUBST names the technical sheet's input the consumed item stands in for
            // (guide 3.0.6, K235 field 05: blank only from 01/01/2022, when 0210 ends).
            .InsumoSubstituido = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            // No simplified block K before 2023: BLOCO_K_COMPLETO 0 (or empty) the complete block,
            // any other value the stock balances.
            .BlocoKSemSimplificado = true,
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
            .ExigeClassificacaoIndustrial = true,
        },
        {
            // 2021: as "014".
            .Leiaute = "015",
            .CodVer = "015",
            .Sql = &efdleiautesSql(),
            .Pastas = {"017", "018", "010-013"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 3.0.6",
            .Janela = "TF_ExportacaoEFD306",
            .Gerador = "EFD:015",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_010(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_010()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta1600(), Coleta0210(),
                        Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            // K235 COD_INS_SUBST names the technical sheet's input the consumed item stands in for
            // (guide 3.0.6, K235 field 05: blank only from 01/01/2022, when 0210 ends).
            .InsumoSubstituido = true,
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            // No simplified block K before 2023: BLOCO_K_COMPLETO 0 (or empty) the complete block,
            // any other value the stock balances.
            .BlocoKSemSimplificado = true,
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
        },
        {
            // Guia Prático 3.1.x for 2022: the companies of the same CNPJ; no C855, C895 or K010.
            .Leiaute = "016",
            .CodVer = "016",
            .Sql = &efdleiautesSql(),
            .Pastas = {"017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpj,
            .Legenda = "Escrituração Fiscal Digital - V. 3.0.8",
            .Janela = "TF_ExportacaoEFD308",
            .Gerador = "EFD:016",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            .SoRecebiveis1601 = true,
            .BlocoKSemSimplificado = true,
            // No C855 or C895: 0460 lists the book observations of C100 and D100 alone.
            .PastaPorInstrucao = {{"0460", "007"}},
            .Tela = Tela316(),
        },
        {
            .Leiaute = "017",
            .CodVer = "017",
            .Sql = &efdleiautesSql(),
            .Pastas = {"017", "018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 3.1.2",
            .Janela = "TF_ExportacaoEFD312",
            .Gerador = "EFD:017",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .DocumentosRelacionados = true,
            .TransporteSemDipam = true,
            .SoRecebiveis1601 = true,
            .Tela = Tela316(),
        },
        {
            // COD_VER by the period: "017" before 2024 (the statement's rule).
            .Leiaute = "018",
            .Sql = &efdleiautesSql(),
            .Pastas = {"018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 3.1.6",
            .Janela = "TF_ExportacaoEFD316",
            .Gerador = "EFD:018",
            .ChavesDaGeracao = Chaves018(),
            .Preparos = {PreparoNotas(), PreparoMes()},
            .Verificacoes = {Verificacoes018Passo()},
            .Blocos = {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(), BlocoG_018(), BlocoH_018(),
                       BlocoK_018(), Bloco1_018()},
            .Coletas = {ColetaCD(), ColetaE(), ColetaH(), ColetaK(), Coleta1(), Coleta0220()},
            .SituacoesDenegadaInutilizadaAte = FimSituacoes0405(),
            .GrupoTensaoComLigacao = true,
            .Tela = Tela316(),
        },
    };
}

} // namespace

const std::vector<TPerfilEFD>& PerfisEFD() {
    static const std::vector<TPerfilEFD> perfis = [] {
        std::vector<TPerfilEFD> linhas = Linhas();
        for (TPerfilEFD& p : linhas) {
            p.Omitidos = OmitidosDoPlano(p);
            for (const auto& pasta : p.Pastas)
                if (auto it = InstrucoesDasPastas().find(pasta); it != InstrucoesDasPastas().end())
                    p.DasPastas.insert(*it);
        }
        return linhas;
    }();
    return perfis;
}

const TPerfilEFD& PerfilEFD(std::string_view leiaute) {
    for (const auto& p : PerfisEFD())
        if (p.Leiaute == leiaute) return p;
    throw platform::Error("Nenhum perfil do EFD para o leiaute \"" + std::string(leiaute) + "\"");
}

const TPerfilEFD& Perfil008() {
    return PerfilEFD("008");
}
const TPerfilEFD& Perfil009() {
    return PerfilEFD("009");
}
const TPerfilEFD& Perfil010() {
    return PerfilEFD("010");
}
const TPerfilEFD& Perfil014() {
    return PerfilEFD("014");
}
const TPerfilEFD& Perfil015() {
    return PerfilEFD("015");
}
const TPerfilEFD& Perfil016() {
    return PerfilEFD("016");
}
const TPerfilEFD& Perfil017() {
    return PerfilEFD("017");
}
const TPerfilEFD& Perfil018() {
    return PerfilEFD("018");
}

} // namespace efd
