// Block 1 of the view-based rows ("006" to "009", "016" to "018"; "005" without 1010, "010" to
// "015" with 1600 in place of 1601, blocos_010_013.cpp): other information. 1010 answers "S" for each
// group the run writes: the exports of the period (1100 with the notes of their containers, 1105,
// and the purchases for indirect export, 1110), the values per municipality of the state's
// municipal-participation items (1400, when the period asks for it), the electronic receipts per
// paying institution (1601: card receipts of the point of sale per operator and intermediary, bank
// credits per agency) and the NF-e issued on contingency (1700 with the cancelled, denied or voided
// numbers inside each run, 1710).
#include "efd/layouts/blocos.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

// One line per declaration of the file: the invoices that lack what the register requires are
// the collection pass's (Lista1100Incompletas).
const TRegistroPlano& Plano1100() {
    static const TRegistroPlano plano{
        .Reg = "1100",
        .Filhos = {{.Reg = "1105",
                    .ParametrosPai = {{"ind_doc", "IND_DOC"},
                                      {"nro_de", "NRO_DE"},
                                      {"nro_re", "NRO_RE"},
                                      {"nat_exp", "NAT_EXP"}},
                    // 1110 only for a declaration of indirect export.
                    .Filhos = {{.Reg = "1110",
                                .ParametrosPai = {{"sequencial_nota_saida", "SEQUENCIAL_NOTA_SAIDA"},
                                                  {"codigo_produto", "CODIGO_PRODUTO"}},
                                .QuandoPai = CampoPaiEm("NAT_EXP", {"1"})}}}},
        .Fixos = {{"exportacoes_incompletas", "N"}},
        .ContaSemLinhas = true,
    };
    return plano;
}

const TRegistroPlano& Plano1400() {
    static const TRegistroPlano plano{.Reg = "1400", .ContaSemLinhas = true};
    return plano;
}

// 1400 with its unit kept in each row (the collection pass) or not (the lines of the file).
platform::db::Query& Abre1400(TExecutorPlano& plano, bool porUnidade) {
    platform::db::Params v;
    v.set("lista_unidade_medida", std::string(porUnidade ? "S" : "N"));
    return plano.AbreSql(Plano1400().Instrucao(), v);
}

const TRegistroPlano& Plano1601() {
    static const TRegistroPlano plano{.Reg = "1601", .ContaSemLinhas = true};
    return plano;
}

const TRegistroPlano& Plano1700() {
    static const TRegistroPlano plano{
        .Reg = "1700",
        .Filhos = {{.Reg = "1710",
                    .ParametrosPai = {{"num_doc_ini", "NUMERO_INICIAL"}, {"num_doc_fim", "NUMERO_FINAL"}}}},
        .Fixos = {{"sem_autorizacao", "N"}},
        .ContaSemLinhas = true,
    };
    return plano;
}

// The invoices of the period's exports that 1100 cannot write, with what each lacks (key 23).
void Lista1100Incompletas(TGeracaoEFD& g) {
    platform::db::Params v;
    v.set("exportacoes_incompletas", std::string("S"));
    for (Query& q = g.Plano().AbreSql(Plano1100().Instrucao(), v); !q.eof(); q.next())
        g.Listas().Inclui(kChaveExportacoesIncompletas, q.fieldByName("FALTA").value(),
                          q.fieldByName("ID_INVOICE").value());
}

} // namespace

void Bloco1_Lista1700SemAutorizacao(TGeracaoEFD& g) {
    if (g.Plano().Omitido("1700")) return;
    platform::db::Params v;
    v.set("sem_autorizacao", std::string("S"));
    for (Query& q = g.Plano().AbreSql("1700", v); !q.eof(); q.next()) {
        const std::string serie = q.fieldByName("SER").asString();
        const std::string faixa = (serie.empty() ? std::string() : "série " + serie + ", ") + "números " +
                                  q.fieldByName("NUM_DOC_INI").asString() + " a " +
                                  q.fieldByName("NUM_DOC_FIN").asString() + ", dispositivo " +
                                  q.fieldByName("COD_DISP").asString();
        g.Listas().Inclui(kChaveContingenciaSemAutorizacao, Variant(faixa),
                          q.fieldByName("NUMERO_INICIAL").value());
    }
}

namespace {

std::string Indicador(bool tem) {
    return tem ? "S" : "N";
}

} // namespace

void Bloco1_Coleta(TGeracaoEFD& g) {
    // The card operators and intermediaries, the items of the exported notes and the suppliers and
    // units of the purchases for indirect export go to block 0, read through the same statements the block
    // writes with.
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    const TRegistroPlano& p1105 = Plano1100().Filhos[0];
    const TRegistroPlano& p1110 = p1105.Filhos[0];
    // A layout without 1601 (before 2022) lists none of its institutions.
    if (!plano.Omitido("1601")) {
        for (Query& q = plano.Abre(Plano1601()); !q.eof(); q.next()) {
            for (const char* campo : {"OPERADORA", "INTERMEDIADOR"})
                if (!q.fieldByName(campo).isNull() && q.fieldByName(campo).asInt64() > 0)
                    listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName(campo).value());
            // A bank agency is a participant by its CNPJ's digits (text, so that it never meets an
            // entity id).
            if (!q.fieldByName("AGENCIA").isNull())
                listas.Inclui(kChaveParticipantes, q.fieldByName("AGENCIA").value(), Variant());
        }
    }
    // The units of the 1400 rows, their products, and the municipal-participation items that are
    // no product (listed from the run's work table with the description and unit of their rows).
    plano.ExecutaSql("1400_limpa_itens");
    for (Query& q = Abre1400(plano, true); !q.eof(); q.next()) {
        const auto& unid = q.fieldByName("UNIDADE_MEDIDA");
        if (!unid.isNull() && !unid.asString().empty())
            listas.Inclui(kChaveUnidades, unid.value(), Variant());
        if (q.fieldByName("ITEM_IPM").asInteger() == 1) {
            platform::db::Params v;
            v.set("cod_item", q.fieldByName("COD_ITEM_IPM").value());
            v.set("descricao", q.fieldByName("DESCRICAO").value());
            v.set("unidade", unid.value());
            plano.ExecutaSql("1400_insere_item", v);
        } else if (!q.fieldByName("CODIGO_PRODUTO").isNull()) {
            listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
        }
    }
    Lista1100Incompletas(g);
    Bloco1_Lista1700SemAutorizacao(g);
    for (Query& q1100 = plano.Abre(Plano1100()); !q1100.eof(); q1100.next()) {
        const bool indireta = q1100.fieldByName("NAT_EXP").asString() == "1";
        for (Query& q1105 = plano.Abre(p1105, &q1100); !q1105.eof(); q1105.next()) {
            if (!q1105.fieldByName("CODIGO_PRODUTO").isNull())
                listas.Inclui(kChaveProdutos, q1105.fieldByName("CODIGO_PRODUTO").value(), Variant());
            else if (!q1105.fieldByName("CODIGO_MATERIAL").isNull())
                listas.Inclui(kChaveMateriais, Variant(), q1105.fieldByName("CODIGO_MATERIAL").value());
            if (!indireta) continue;
            for (Query& q = plano.Abre(p1110, &q1105); !q.eof(); q.next()) {
                const auto& part = q.fieldByName("COD_PART");
                if (!part.isNull() && part.asInt64() > 0)
                    listas.Inclui(kChaveParticipantes, Variant(), part.value());
                const auto& unid = q.fieldByName("UNID");
                if (!unid.isNull() && !unid.asString().empty())
                    listas.Inclui(kChaveUnidades, unid.value(), Variant());
            }
        }
    }
}

void Bloco1_1010(TGeracaoEFD& g, const TBlocoAberto& bloco) {
    platform::db::Params indicadores;
    indicadores.set("ind_exp", Indicador(bloco.TemLinhas("1100")));
    indicadores.set("ind_va", Indicador(bloco.TemLinhas("1400")));
    // The card sales: 1601, or 1600 in the layouts before it.
    indicadores.set("ind_cart", Indicador(bloco.TemLinhas("1601") || bloco.TemLinhas("1600")));
    indicadores.set("ind_form", Indicador(bloco.TemLinhas("1700")));
    Query& q1010 = g.Plano().AbreSql("1010", indicadores);
    g.Escritor().EscreveLinha(q1010, "1010");
    q1010.close();
    g.Escritor().GravaContagem("1010");
}

TBlocoPlano Bloco1_018() {
    // 1400 as the file writes it: one line per municipality and item, whatever the unit.
    TRegistroPlano r1400 = Plano1400();
    r1400.Fixos = {{"lista_unidade_medida", "N"}};
    // The 1010 row always exists, so the block always has movement.
    return {.Letra = "1",
            .Registros = {Plano1100(), r1400, Plano1601(), Plano1700()},
            .Movimento = TMovimento::Sempre,
            .Antes = Bloco1_1010,
            .DosGanchos = {{.Reg = "1010"}},
            .Instrucoes = {{"1010", {"ind_exp", "ind_va", "ind_cart", "ind_form"}}}};
}

TBlocoPlano Bloco1_Sem1010() {
    TBlocoPlano bloco = Bloco1_018();
    bloco.Movimento = TMovimento::PelosRegistros;
    bloco.Antes = {};
    return bloco;
}

} // namespace efd
