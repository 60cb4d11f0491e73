// Block 0 of every layout code, one plan (Bloco0) with named hooks: the view-based rows ("005" to
// "018") take the hooks of Bloco0_Ganchos018, the first generation its own (primeira_blocos.cpp). The
// opening record with the period's switches, the company, the substitute registrations, the
// accountant, and the participants, units and items that the later blocks use, each once.
#include "efd/layouts/blocok_leiaute.h"
#include "efd/layouts/blocos.h"
#include "framework/validainscricao.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace efd {

using platform::Variant;
using platform::db::Params;
using platform::db::Query;

namespace {

// Each fixed asset followed by its use.
const TRegistroPlano& Plano0300() {
    static const TRegistroPlano plano{
        .Reg = "0300",
        .Filhos = {{.Reg = "0305", .ParametrosPai = {{"id_bem", "ID_BEM"}}}},
    };
    return plano;
}

TRegistroPlano Simples(const std::string& reg) {
    return {.Reg = reg};
}

std::string Texto(Query& q, const char* campo) {
    return q.fieldByName(campo).asString();
}

bool Vazio(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// A record of at most one row: written when its statement has a row; its count stored always,
// or only with a row when `contaSoComLinha`.
void UmaLinha(TExecutorPlano& plano, const TRegistroPlano& r, bool contaSoComLinha = false) {
    if (plano.Omitido(r.Reg)) return;
    Query& q = plano.Abre(r);
    const bool tem = !q.eof();
    if (tem) plano.EscreveLinha(r, q);
    q.close();
    if (tem || !contaSoComLinha) plano.GravaContagens(r);
}

// 0000: the opening record; its switches go to the run's values for the later blocks.
void Registro0000(TGeracaoEFD& g, const std::string& semAbertura) {
    TExecutorPlano& plano = g.Plano();
    const TRegistroPlano r = Simples("0000");
    Query& q = plano.Abre(r);
    if (q.eof()) throw TGeracaoRecusada(semAbertura);
    if (Vazio(Texto(q, "COD_MUN")))
        throw TGeracaoRecusada(
            "O CEP da empresa (" + Texto(q, "CEP_EMPRESA") +
            ") não está cadastrado com o código IBGE do município! Por favor, verifique! ");
    // The columns after the layout's fields are the period's switches that steer the later blocks
    // (GERA_BLOCO_K, GERA_REGISTRO_C197, ...): run parameters, not written.
    for (int i = g.Leiaute().Campos("0000"); i < q.fieldCount(); ++i)
        g.DefineValor(q.fields(i).fieldName(), q.fields(i).value());
    plano.EscreveLinha(r, q);
    q.close();
    plano.GravaContagens(r);
}

} // namespace

// 0015: each candidate state with its decided registration into the work table, then the lines.
void Bloco0_Substitutos018(TGeracaoEFD& g, bool validar) {
    TExecutorPlano& plano = g.Plano();
    plano.ExecutaSql("limpa_0015");
    for (Query& q = plano.AbreSql("inscricao_estadual_0015"); !q.eof(); q.next()) {
        const TCandidatoInscricao c{Texto(q, "ID_ST"), Texto(q, "UF_ST"), Texto(q, "TIPO_DEST"),
                                    Texto(q, "ORIGEM"), q.fieldByName("ID_ENTIDADE_DEST").value()};
        Params v;
        v.set("uf_dest", c.Uf);
        v.set("inscricao_estadual_dest", Bloco0_DecideInscricao(g, c, validar));
        plano.ExecutaSql("insere_0015", v);
    }
    plano.Emite(Simples("0015"));
}

bool Bloco0_Bens018(TGeracaoEFD& g) {
    bool temBens = false;
    for (Query& q = g.Plano().AbreSql("bens_periodo"); !q.eof(); q.next()) {
        g.Listas().Inclui(kChaveBens, Variant(), q.fields(0).value());
        temBens = true;
    }
    return temBens;
}

void Bloco0_ItemSemNcm018(TGeracaoEFD& g, Query& q) {
    if (q.fieldByName("SEM_NCM").asInteger() == 1 && !q.fieldByName("CODIGO_MATERIAL").isNull())
        g.Listas().Inclui(kChaveItensSemNcm, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
}

// Whether the run checks participants' state registrations (configuration value 1).
bool Bloco0_ValidaInscricoes(TGeracaoEFD& g) {
    Query& q = g.Plano().AbreSql("config_inscricao");
    const bool valida = !q.eof() && !q.fields(0).isNull() && q.fields(0).asInteger() == 1;
    q.close();
    return valida;
}

// 0150: each participant with its decided registration into the work table, then the lines.
void Bloco0_Registro0150(TGeracaoEFD& g, bool validar) {
    TExecutorPlano& plano = g.Plano();
    for (Query& q = plano.AbreSql("inscricao_0150"); !q.eof(); q.next()) {
        const TCandidatoInscricao c{Texto(q, "IE"), Texto(q, "UF"), Texto(q, "TIPO"), Texto(q, "ORIGEM"),
                                    q.fieldByName("COD_PART").value()};
        Params v;
        v.set("ie", Bloco0_DecideInscricao(g, c, validar));
        for (const char* campo : {"COD_PART", "TIPO", "NOME", "COD_PAIS", "CNPJ", "CPF", "COD_MUN", "SUFRAMA",
                                  "ENDERECO", "NUM", "BAIRRO", "CODIGO_CLIENTE", "COD_PART_DEST"})
            v.set(campo, q.fieldByName(campo).value());
        plano.ExecutaSql("insere_0150", v);
    }
    plano.Emite(Simples("0150"));
}

std::string Bloco0_DecideInscricao(TGeracaoEFD& g, const TCandidatoInscricao& c, bool validar) {
    if (c.Tipo != "J" || c.Origem == "FE" || !validar) return c.Inscricao;
    // An exempt participant (no registration) has nothing to check.
    if (Vazio(c.Inscricao)) return c.Inscricao;
    const bool candidataValida = ValidaInscricaoEstadual(c.Inscricao, c.Uf) != 1;
    if (candidataValida && c.Uf != "PE") return c.Inscricao;
    Params v;
    v.set("id_entidade", c.IdEntidade);
    Query& q = g.Plano().AbreSql("entidade", v);
    std::string daEntidade = c.Inscricao, ufEntidade = c.Uf;
    if (!q.eof()) {
        daEntidade = Texto(q, "IE");
        ufEntidade = Texto(q, "UF");
    }
    q.close();
    if (candidataValida && daEntidade == c.Inscricao) return c.Inscricao; // "PE": the same registration
    if (!Vazio(daEntidade) && ValidaInscricaoEstadual(daEntidade, ufEntidade) == 1)
        g.MarcaInscricaoInvalida(c.IdEntidade);
    return daEntidade;
}

namespace {

void Escreve0(TGeracaoEFD& g, const TRegistroPlano& plano0200, const TGanchosBloco0& ganchos) {
    TExecutorPlano& plano = g.Plano();
    TEscritorEFD& escritor = g.Escritor();
    // 0000 belongs to block 0: the block's line counter starts with the run.
    Registro0000(g, ganchos.SemAbertura);
    escritor.AbreBloco("0", true, false);
    UmaLinha(plano, Simples("0002"), true);
    UmaLinha(plano, Simples("0005"));
    // The fixed assets of the block (key 4), when the generation reads them here.
    std::optional<bool> temBens;
    if (ganchos.Bens) temBens = ganchos.Bens(g);
    const bool validar = Bloco0_ValidaInscricoes(g);
    ganchos.Substitutos(g, validar);
    UmaLinha(plano, Simples("0100"));
    plano.ExecutaSql("limpa_0150");
    // The collection passes of the later blocks put their participants (key 13), units (key 11)
    // and items (keys 6 and 10) into the lists here, before the lists are written.
    g.ExecutaColetas();
    Bloco0_Registro0150(g, validar);
    plano.Emite(Simples("0190"));
    // An item whose type requires an NCM and that has none is written with a blank NCM and listed,
    // never with a code of its own in the NCM's place.
    if (ganchos.ItemSemNcm)
        plano.Emite(plano0200, [&g, &ganchos](Query& q) { ganchos.ItemSemNcm(g, q); });
    else
        plano.Emite(plano0200);
    if (!plano.Omitido("0300")) {
        if (temBens) {
            if (*temBens) plano.Emite(Plano0300());
        } else {
            // The assets a collection pass listed: the block has them when 0300 has a row.
            Query& q = plano.Abre(Plano0300());
            temBens = !q.eof();
            plano.EmiteAberto(Plano0300(), q);
            q.close();
        }
    }
    plano.Emite(Simples("0400"));
    plano.Emite(Simples("0450"));
    plano.Emite(Simples("0460"));
    // 0500 lists every account a record of the file names: the acquisition accounts of the 0300
    // assets and, in the view-based codes, the account H010 names (the window's inventory account,
    // when block H writes lines).
    const platform::db::Param* total = g.Parametros().findParam("TOTAL_INVENTARIO");
    const bool contaInventario = ganchos.Bens && g.Opcoes().GeraBlocoH &&
                                 !g.Opcoes().ContaContabil.isNull() && total && !total->isNull() &&
                                 total->value().asFloat() > 0;
    g.DefineValor("conta_inventario_h010", contaInventario ? g.Opcoes().ContaContabil : platform::Variant());
    if (temBens.value_or(false) || contaInventario) plano.Emite(Simples("0500"));
    if (temBens.value_or(false)) plano.Emite(Simples("0600"));
    escritor.FechaBloco("0");
}

} // namespace

TRegistroPlano Plano0200_018() {
    const std::vector<std::pair<std::string, std::string>> item{{"cod_item", "COD_ITEM"},
                                                                {"codigo_material", "CODIGO_MATERIAL"}};
    // 0220 is one statement for the run, merged with 0200 by the item and its material.
    return {.Reg = "0200",
            .Filhos = {{.Reg = "0205", .ParametrosPai = item},
                       {.Reg = "0220", .Intercala = {"COD_ITEM", "CODIGO_MATERIAL"}}}};
}

TGanchosBloco0 Bloco0_Ganchos018() {
    return {.SemAbertura = "A apuração do período não foi encontrada!",
            .Bens = Bloco0_Bens018,
            .Substitutos = Bloco0_Substitutos018,
            .ItemSemNcm = Bloco0_ItemSemNcm018,
            .Instrucoes = {"bens_periodo", "limpa_0015", "inscricao_estadual_0015", "insere_0015"}};
}

TBlocoPlano Bloco0(TRegistroPlano plano0200, TGanchosBloco0 ganchos) {
    TBlocoPlano bloco{.Letra = "0"};
    for (const char* reg : {"0000", "0002", "0005", "0015", "0100", "0150", "0190"})
        bloco.DosGanchos.push_back(Simples(reg));
    bloco.DosGanchos.push_back(plano0200);
    bloco.DosGanchos.push_back(Plano0300());
    for (const char* reg : {"0400", "0450", "0460", "0500", "0600"})
        bloco.DosGanchos.push_back(Simples(reg));
    // The registration check of 0150 (its work table, the entity's own registration), then what
    // the generation's hooks open.
    bloco.Instrucoes = {"config_inscricao", "limpa_0150", "inscricao_0150", "insere_0150", "entidade"};
    bloco.Instrucoes.insert(bloco.Instrucoes.end(), ganchos.Instrucoes.begin(), ganchos.Instrucoes.end());
    bloco.Escreve = [plano0200 = std::move(plano0200), ganchos = std::move(ganchos)](TGeracaoEFD& g) {
        Escreve0(g, plano0200, ganchos);
    };
    return bloco;
}

TBlocoPlano Bloco0_018() {
    return Bloco0_018(Plano0200_018());
}

TBlocoPlano Bloco0_018(TRegistroPlano plano0200) {
    return Bloco0(std::move(plano0200), Bloco0_Ganchos018());
}

void Bloco0_PreparaMes(TGeracaoEFD& g) {
    g.Plano().ExecutaSql("mes_limpa");
    g.Plano().ExecutaSql("mes_itens");
}

void Bloco0_PreparaNotas(TGeracaoEFD& g) {
    g.Plano().ExecutaSql("mes_notas_limpa");
    g.Plano().ExecutaSql("mes_notas");
}

void Bloco0_ListaSemConversao(TGeracaoEFD& g) {
    for (Query& q = g.Plano().AbreSql("0220_sem_conversao"); !q.eof(); q.next())
        g.Listas().Inclui(kChaveUnidadesSemConversao, q.fieldByName("UNIDADE_MEDIDA").value(),
                          q.fieldByName("CODIGO_MATERIAL").value());
}

void Bloco0_Coleta0210(TGeracaoEFD& g) {
    if (!blocok::GeraBlocoK(g)) return;
    const TRegistroPlano* r0200 = nullptr;
    const TRegistroPlano* r0210 = nullptr;
    for (const TRegistroPlano& r : g.Perfil().Bloco("0")->DosGanchos)
        if (r.Reg == "0200") r0200 = &r;
    if (r0200 != nullptr)
        for (const TRegistroPlano& f : r0200->Filhos)
            if (f.Reg == "0210") r0210 = &f;
    if (r0210 == nullptr) return;
    // The compositions are read over the items 0200 lists, through the statement 0210 writes
    // with, then listed: the lists 0200 reads do not change under its open statement.
    // A component that is a product is listed by its code (key 10), a material by its number (key 6),
    // as 0210 names them. A listed component may be a produced item with a composition of its own,
    // which 0210 writes under it: the pass runs again over the items listed so far while it lists
    // a new product (a material has no sheet), so that 0200 holds every item a 0210 line names.
    TExecutorPlano& plano = g.Plano();
    std::set<std::pair<bool, std::string>> listados;
    for (bool novos = true; novos;) {
        std::vector<std::pair<bool, Variant>> componentes;
        for (Query& q = plano.Abre(*r0200); !q.eof(); q.next()) {
            if (r0210->QuandoPai && !r0210->QuandoPai(q)) continue;
            for (Query& c = plano.Abre(*r0210, &q); !c.eof(); c.next()) {
                const bool produto = c.fieldByName("TIPO_MATERIAL").asString() == "P";
                const Variant valor = produto ? c.fieldByName("COD_ITEM_COMP").value()
                                              : c.fieldByName("CODIGO_MATERIAL").value();
                if (listados.emplace(produto, valor.asString()).second)
                    componentes.emplace_back(produto, valor);
            }
        }
        novos = std::any_of(componentes.begin(), componentes.end(), [](const auto& c) { return c.first; });
        for (const auto& [produto, valor] : componentes)
            if (produto)
                g.Listas().Inclui(kChaveProdutos, valor, Variant());
            else
                g.Listas().Inclui(kChaveMateriais, Variant(), valor);
    }
}

} // namespace efd
