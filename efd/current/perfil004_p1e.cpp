/*
 * Builds the record plans of the first generation that lie beyond the documents and runs block 0's
 * share of them. The plans are trees in which a child's statement takes its parameters from
 * columns of the parent's current row. The collection pass fills the key lists that later
 * statements read, so it has to run before the records that depend on them. Which of these records
 * a layout code really has is settled by Omitidos004, which the block 0 steps consult through
 * Omitido.
 */
#include "efd/current/perfil004_p1e.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

TRegistroPlano Simples(const std::string& reg) {
    return {.Reg = reg};
}

const TRegistroPlano& Plano0300() {
    static const TRegistroPlano plano{
        .Reg = "0300",
        .Filhos = {{.Reg = "0305", .ParametrosPai = {{"id_bem", "ID_BEM"}}}},
    };
    return plano;
}

} // namespace

void Bloco0_Substitutos004(TGeracaoEFD& g) {
    g.Plano().Emite(Simples("0015"));
}

TRegistroPlano Plano0200_004() {
    return {.Reg = "0200", .Filhos = {{.Reg = "0220", .ParametrosPai = {{"cod_item", "COD_ITEM"}}}}};
}

// Each key goes into one of two value positions of Inclui: a product code into the first, an
// asset, participant or material into the second, with an empty Variant in the other.
void Bloco0_Coleta004(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    if (!plano.Omitido("0300")) {
        for (Query& q = plano.AbreSql("bens_periodo"); !q.eof(); q.next())
            listas.Inclui(kChaveBens, Variant(), q.fields(0).value());
        for (Query& q = plano.AbreSql("coleta_ciap"); !q.eof(); q.next()) {
            if (!q.fieldByName("ID_ENTIDADE").isNull())
                listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName("ID_ENTIDADE").value());
            // A row counts as a product or as a material, never both: with both codes filled the
            // product wins, and with neither nothing is listed.
            if (!q.fieldByName("CODIGO_PRODUTO").isNull())
                listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
            else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
                listas.Inclui(kChaveMateriais, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
        }
    }
    // Outside the test on 0300, since 1100 and 1105 are in no code's omitted set and their items
    // are needed even without CIAP.
    for (Query& q = plano.AbreSql("coleta_exportacao"); !q.eof(); q.next()) {
        if (!q.fieldByName("CODIGO_PRODUTO").isNull())
            listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
        else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
            listas.Inclui(kChaveMateriais, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
    }
}

void Bloco0_Depois0200_004(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    // The CIAP records only where the code's table has them ("004") and the period has assets.
    bool temBens = false;
    // Where 0300 is omitted temBens stays false, which also keeps 0500 and 0600 out.
    if (!plano.Omitido("0300")) {
        Query& q = plano.Abre(Plano0300());
        // Taken before EmiteAberto reads the rows, so that one opening of the statement both
        // answers whether there are assets and supplies the lines.
        temBens = !q.eof();
        plano.EmiteAberto(Plano0300(), q);
        q.close();
    }
    for (const char* reg : {"0400", "0450", "0460"})
        plano.Emite(Simples(reg));
    if (temBens) {
        plano.Emite(Simples("0500"));
        plano.Emite(Simples("0600"));
    }
}

// Lists 0300, 0500 and 0600 unconditionally, though a run may skip them; a record added to
// Bloco0_Depois0200_004 has to be added here too.
std::vector<TRegistroPlano> Bloco0_Registros004() {
    return {Simples("0015"), Plano0300(),     Simples("0400"), Simples("0450"),
            Simples("0460"), Simples("0500"), Simples("0600")};
}

// The state travels down two levels: an E200 row with UF "MT" opens E210 with uf = "MT", and
// E210's own row passes UF on to E220 and E250. The E210 statement must therefore return UF as
// well.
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

TBlocoPlano Bloco1_004(const std::string& leiaute) {
    TBlocoPlano bloco{
        .Letra = "1",
        .Registros = {{.Reg = "1100",
                       .Filhos = {{.Reg = "1105", .ParametrosPai = {{"id_invoice", "ID_INVOICE"}}}},
                       .ContaSemLinhas = true}}};
    // The municipal values are written from the layout of 2011 (its sources are of Mato Grosso).
    if (leiaute == "004") bloco.Registros.push_back({.Reg = "1400", .ContaSemLinhas = true});
    // Added for "002" too, where Omitidos004 names 1700 and 1710 as absent.
    bloco.Registros.push_back(
        {.Reg = "1700",
         .Filhos = {{.Reg = "1710",
                     .ParametrosPai = {{"num_doc_ini", "NUMERO_INICIAL"}, {"num_doc_fim", "NUMERO_FINAL"}}}},
         .ContaSemLinhas = true});
    return bloco;
}

// "004" omits nothing, "003" the four CIAP registers, "002" those four plus 1700 and 1710.
std::set<std::string, std::less<>> Omitidos004(const std::string& leiaute) {
    if (leiaute == "004") return {};
    std::set<std::string, std::less<>> omitidos{"0300", "0305", "0500", "0600"};
    if (leiaute == "002") omitidos.insert({"1700", "1710"});
    return omitidos;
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
