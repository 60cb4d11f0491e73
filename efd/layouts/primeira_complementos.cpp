#include "efd/layouts/primeira_complementos.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

TRegistroPlano Plano0200_004() {
    // 0220 is one statement for the run, merged with 0200 by the item.
    return {.Reg = "0200", .Filhos = {{.Reg = "0220", .Intercala = {"COD_ITEM"}}}};
}

void Bloco0_Coleta004(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    if (!plano.Omitido("0300")) {
        for (Query& q = plano.AbreSql("bens_periodo"); !q.eof(); q.next())
            listas.Inclui(kChaveBens, Variant(), q.fields(0).value());
        for (Query& q = plano.AbreSql("coleta_ciap"); !q.eof(); q.next()) {
            if (!q.fieldByName("ID_ENTIDADE").isNull())
                listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName("ID_ENTIDADE").value());
            if (!q.fieldByName("CODIGO_PRODUTO").isNull())
                listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
            else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
                listas.Inclui(kChaveMateriais, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
        }
    }
    // The items of the exported notes, read through the records block 1 writes them with (the
    // invoices 1100 writes, not those it lists for what they lack).
    const TRegistroPlano& p1100 = Plano1100_004();
    for (Query& q1100 = plano.Abre(p1100); !q1100.eof(); q1100.next())
        for (Query& q = plano.Abre(p1100.Filhos[0], &q1100); !q.eof(); q.next()) {
            if (!q.fieldByName("CODIGO_PRODUTO").isNull())
                listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
            else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
                listas.Inclui(kChaveMateriais, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
        }
}

TRegistroPlano PlanoE200_004() {
    static const std::vector<std::pair<std::string, std::string>> doEstado = {{"uf", "UF"}};
    return {.Reg = "E200",
            .Filhos = {{.Reg = "E210",
                        .ParametrosPai = doEstado,
                        .Filhos = {{.Reg = "E220", .ParametrosPai = doEstado},
                                   {.Reg = "E250", .ParametrosPai = doEstado}}}}};
}

TRegistroPlano PlanoE520_004() {
    return {.Reg = "E520", .Filhos = {{.Reg = "E530"}}};
}

TBlocoPlano BlocoG_004() {
    // The CIAP statements of the later codes read the asset tables the first generation shares.
    return BlocoG_018();
}

const TRegistroPlano& Plano1100_004() {
    static const TRegistroPlano plano{
        .Reg = "1100",
        .Filhos = {{.Reg = "1105", .ParametrosPai = {{"id_invoice", "ID_INVOICE"}}}},
        .Fixos = {{"exportacoes_incompletas", "N"}},
        .ContaSemLinhas = true,
    };
    return plano;
}

namespace {

// The invoices of the period's exports that 1100 cannot write, with what each lacks (key 23).
void Lista1100Incompletas004(TGeracaoEFD& g) {
    platform::db::Params v;
    v.set("exportacoes_incompletas", std::string("S"));
    for (Query& q = g.Plano().AbreSql(Plano1100_004().Instrucao(), v); !q.eof(); q.next())
        g.Listas().Inclui(kChaveExportacoesIncompletas, q.fieldByName("FALTA").value(),
                          q.fieldByName("ID_INVOICE").value());
}

} // namespace

TBlocoPlano Bloco1_004() {
    return {.Letra = "1",
            .Registros = {Plano1100_004(),
                          // Mato Grosso's municipal values (a row whose layout leaves them out omits it).
                          {.Reg = "1400", .ContaSemLinhas = true},
                          {.Reg = "1700",
                           .Filhos = {{.Reg = "1710",
                                       .ParametrosPai = {{"num_doc_ini", "NUMERO_INICIAL"},
                                                         {"num_doc_fim", "NUMERO_FINAL"}}}},
                           .Fixos = {{"sem_autorizacao", "N"}},
                           .ContaSemLinhas = true}},
            // The exports 1100 cannot write for what they lack and the contingency runs 1700 cannot
            // write for want of an authorization are listed once the lines are written (the hook
            // reads their statements again).
            .Depois =
                [](TGeracaoEFD& g, const TBlocoAberto&) {
                    Lista1100Incompletas004(g);
                    Bloco1_Lista1700SemAutorizacao(g);
                },
            .Instrucoes = {{"1100", {"exportacoes_incompletas"}}, {"1700", {"sem_autorizacao"}}}};
}

std::vector<TCampoRenomeado> CamposRenomeados004() {
    // The guide's table of "004" prints the four ICMS values of G125 under one truncated name and
    // the account's nature in 0500 as "COD_"; the statements write the guide's full names.
    return {{"0500", "COD_", "COD_NAT_CC"},
            {"G125", "VL_IMOB_ICMS", "VL_IMOB_ICMS_OP"},
            {"G125", "VL_IMOB_ICMS", "VL_IMOB_ICMS_ST"},
            {"G125", "VL_IMOB_ICMS", "VL_IMOB_ICMS_FRT"},
            {"G125", "VL_IMOB_ICMS", "VL_IMOB_ICMS_DIF"}};
}

} // namespace efd
