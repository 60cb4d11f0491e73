#include "efd/current/perfil004.h"

#include <algorithm>

#include "efd/current/perfil004_p1c.h"
#include "efd/current/perfil004_p1d.h"
#include "efd/current/perfil004_p1e.h"

#include "platform/core/datetime.h"

namespace efd {

using platform::DateTime;
using platform::Variant;
using platform::db::Query;

namespace {

TRegistroPlano Simples(const std::string& reg) {
    return {.Reg = reg};
}

// A record of at most one row: written when its statement has a row; its count stored always.
void UmaLinha(TExecutorPlano& plano, const TRegistroPlano& r) {
    Query& q = plano.Abre(r);
    if (!q.eof()) plano.EscreveLinha(r, q);
    q.close();
    plano.GravaContagens(r);
}

// 0200 with the NCM check of the layouts that list its faults (key 8 among the run's keys): an
// item of a type that requires an NCM and has none is written with a blank NCM and listed, by its
// material (key 8, "I" and the code) or, without material, by the note's description (key 9).
void Registro0200_004(TGeracaoEFD& g) {
    const auto& chaves = g.Perfil().ChavesDaGeracao;
    if (std::find(chaves.begin(), chaves.end(), kChaveItensSemNcm) == chaves.end()) {
        g.Plano().Emite(Plano0200_004());
        return;
    }
    g.Plano().Emite(Plano0200_004(), [&g](Query& q) {
        if (q.fieldByName("SEM_NCM").asInteger() != 1) return;
        if (!q.fieldByName("CODIGO_MATERIAL").isNull())
            g.Listas().Inclui(kChaveItensSemNcm, Variant("I"), q.fieldByName("CODIGO_MATERIAL").value());
        else
            g.Listas().Inclui(kChaveDescricoesSemNcm, q.fieldByName("DESCRICAO_ITEM").value(), Variant());
    });
}

void Escreve0(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TEscritorEFD& escritor = g.Escritor();
    const TRegistroPlano r0000 = Simples("0000");
    Query& q = plano.Abre(r0000);
    if (q.eof()) throw TGeracaoRecusada("A empresa do arquivo não foi encontrada!");
    if (q.fieldByName("COD_MUN").asString().find_first_not_of(' ') == std::string::npos)
        throw TGeracaoRecusada(
            "O CEP da empresa (" + q.fieldByName("CEP_EMPRESA").asString() +
            ") não está cadastrado com o código IBGE do município! Por favor, verifique! ");
    plano.EscreveLinha(r0000, q);
    q.close();
    plano.GravaContagens(r0000);
    // 0000 belongs to block 0: the block's line counter starts with the run.
    escritor.AbreBloco("0", true, false);
    UmaLinha(plano, Simples("0005"));
    Bloco0_Substitutos004(g);
    UmaLinha(plano, Simples("0100"));
    // The inventory's pass puts its holders, items and units into the lists before they are written.
    g.ExecutaColetas();
    Registro0150_004(g);
    plano.Emite(Simples("0190"));
    Registro0200_004(g);
    Bloco0_Depois0200_004(g);
    escritor.FechaBloco("0");
}

// The period's bounds against the dates of the layout code.
void VerificaDatas(const TGeracaoEFD& g) {
    const std::string& codigo = g.Perfil().Leiaute;
    const DateTime ini = g.Opcoes().DataInicial.date(), fim = g.Opcoes().DataFinal.date();
    if (codigo == "004") {
        const DateTime de = DateTime::fromCivil(2011, 1, 1), ate = DateTime::fromCivil(2011, 12, 31);
        if (ini < de || fim < de)
            throw TGeracaoRecusada(
                "Período não permitido nesta versão. Para datas até 31/12/2010 utilizar a versão anterior");
        if (ini > ate || fim > ate)
            throw TGeracaoRecusada("Período não permitido nesta versão. Para datas maiores de 31/12/2011 "
                                   "utilizar a versão anterior (2.0.3)");
    } else if (codigo == "003") {
        const DateTime de = DateTime::fromCivil(2011, 1, 1);
        if (ini >= de || fim >= de)
            throw TGeracaoRecusada("Período não permitido nesta versão. Para datas a partir de 01/01/2011 "
                                   "utilizar a nova versão");
    }
}

} // namespace

void Verificacoes004(TGeracaoEFD& g) {
    VerificaDatas(g);
    TExecutorPlano& plano = g.Plano();
    // Without the exercise configuration block 0 has no accountant, and every later line that
    // names a participant or an item would refer to a block 0 written without them.
    Query& conf = plano.Abre(Simples("0100"));
    const bool temConfiguracao = !conf.eof();
    conf.close();
    if (!temConfiguracao)
        throw TGeracaoRecusada(
            "Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado! ");
    // From the layout of 2011 an exit that replaces fiscal coupons is a document issued under a
    // specific rule (C100 COD_SIT 08); the earlier codes write it as a regular one.
    g.DefineChave("cod_sit_08", Variant(g.Perfil().Leiaute == "004" ? 1 : 0));
    // Block 0 lists the items and units of 1400 only for a layout whose block 1 writes it.
    const TBlocoPlano* bloco1 = g.Perfil().Bloco("1");
    const bool escreve1400 = bloco1 && std::any_of(bloco1->Registros.begin(), bloco1->Registros.end(),
                                                   [](const TRegistroPlano& r) { return r.Reg == "1400"; });
    g.DefineChave("escreve_1400", Variant(escreve1400 ? 1 : 0));
    Query& ap = plano.AbreSql("principal");
    g.DefineChave("id_apuracao_principal", ap.eof() ? Variant(0) : ap.fields(0).value());
    ap.close();
}

TBlocoPlano Bloco0_004() {
    TBlocoPlano bloco{.Letra = "0", .Escreve = Escreve0};
    for (const char* reg : {"0000", "0005", "0015", "0100", "0150", "0190"})
        bloco.DosGanchos.push_back(Simples(reg));
    bloco.DosGanchos.push_back(Plano0200_004());
    for (auto& r : Bloco0_Registros004())
        bloco.DosGanchos.push_back(std::move(r));
    return bloco;
}

TBlocoPlano BlocoC_004() {
    static const std::vector<std::pair<std::string, std::string>> daNota = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    TBlocoPlano bloco{.Letra = "C", .Registros = {{.Reg = "C100", .Filhos = RegistrosC100_004()}}};
    for (auto& r : RegistrosC300_004())
        bloco.Registros.push_back(std::move(r));
    bloco.Registros.push_back(
        {.Reg = "C500",
         .Filhos = {{.Reg = "C590", .ParametrosPai = daNota, .QuandoPai = CampoPaiEm("CANCELADA", {"0"})}}});
    return bloco;
}

TBlocoPlano BlocoD_004() {
    static const std::vector<std::pair<std::string, std::string>> daNota = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    TBlocoPlano bloco{.Letra = "D",
                      .Registros = {{.Reg = "D100",
                                     .Filhos = {{.Reg = "D190",
                                                 .ParametrosPai = daNota,
                                                 .QuandoPai = CampoPaiEm("CANCELADA", {"0"})}}}}};
    for (auto& r : RegistrosD500_004())
        bloco.Registros.push_back(std::move(r));
    return bloco;
}

TBlocoPlano BlocoE_004() {
    return {.Letra = "E",
            .Registros = {{.Reg = "E100",
                           .Filhos = {{.Reg = "E110", .Filhos = {{.Reg = "E111"}, {.Reg = "E116"}}}}},
                          PlanoE200_004(),
                          {.Reg = "E500", .Filhos = {{.Reg = "E510"}, PlanoE520_004()}}},
            .Movimento = TMovimento::Sempre};
}

std::vector<TPerfilEFD> PerfisEFD004() {
    const TPerfilEFD r004{
        .Leiaute = "004",
        .CodVer = "004",
        .Sql = &efd018Sql(),
        // The inventory lines (H010) are the one statement read from the store of the later codes.
        .Pastas = {"004", "018"},
        .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
        .Legenda = "Escrituração Fiscal Digital - V. 2.0.3",
        .Janela = "TF_ExportacaoEFD203",
        .Gerador = "EFD:004",
        .ChavesDaGeracao = {kChaveContagens, kChaveProdutos, kChaveUnidades, kChaveSeriesEcf,
                            kChaveInscricoesInvalidas, kChaveMateriais, kChaveParticipantes, kChaveBens,
                            kChaveItensSemNcm, kChaveDescricoesSemNcm, kChaveInventarioSemConta},
        .Verificacoes = Verificacoes004,
        .Blocos = {Bloco0_004(), BlocoC_004(), BlocoD_004(), BlocoE_004(), BlocoG_004(), BlocoH_018(),
                   Bloco1_004("004")},
        .Coletas = {BlocoH_Coleta, ColetaBlocoC_004, ColetaC300D500_004, Bloco0_Coleta004,
                    BlocoH_ContaDoInventario004},
        .CamposRenomeados =
            [] {
                std::vector<TCampoRenomeado> campos = CamposRenomeados004();
                for (std::vector<TCampoRenomeado> mais :
                     {CamposRenomeadosC100_004(), CamposRenomeadosD500_004()})
                    for (TCampoRenomeado& c : mais)
                        campos.push_back(std::move(c));
                return campos;
            }(),
    };
    TPerfilEFD r003 = r004;
    r003.Leiaute = "003";
    r003.CodVer = "003";
    r003.Pastas = {"003", "004", "018"};
    r003.Omitidos = Omitidos004("003");
    for (TBlocoPlano& bloco : r003.Blocos)
        if (bloco.Letra == "1") bloco = Bloco1_004("003");
    r003.Legenda = "Escrituração Fiscal Digital";
    r003.Janela = "TF_ExportacaoEFD";
    r003.Gerador = "EFD:003";
    // Key 12 stays empty in "003" (no fiscal-printer check): its listing shows no such section.
    r003.ChavesDaGeracao = {
        kChaveContagens,           kChaveProdutos,         kChaveUnidades,          kChaveSeriesEcf,
        kChaveInscricoesInvalidas, kChaveMateriais,        kChaveParticipantes,     kChaveBens,
        kChaveItensSemNcm,         kChaveDescricoesSemNcm, kChaveInventarioSemConta};
    TPerfilEFD r002 = r003;
    r002.Leiaute = "002";
    r002.CodVer = "002";
    r002.Pastas = {"002", "003", "004", "018"};
    r002.Omitidos = Omitidos004("002");
    // Its consumer-sale analytic lines carry no COD_OBS, as in "004" (not "003").
    r002.PastaPorInstrucao = {{"C390", "004"}};
    for (TBlocoPlano& bloco : r002.Blocos)
        if (bloco.Letra == "1") bloco = Bloco1_004("002");
    r002.Legenda = "Escrituração Fiscal Digital  - V. 2.0.2";
    r002.Janela = "TF_ExportacaoEFD202";
    r002.Gerador = "EFD:002";
    r002.ChavesDaGeracao = {kChaveContagens, kChaveProdutos,      kChaveUnidades,
                            kChaveMateriais, kChaveParticipantes, kChaveBens};
    return {r002, r003, r004};
}

} // namespace efd
