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

// 0000 beyond its fields: a company without the IBGE code of its municipality refuses the run.
void Bloco0_Municipio(TGeracaoEFD&, Query& q) {
    if (Vazio(Texto(q, "COD_MUN")))
        throw TGeracaoRecusada(
            "O CEP da empresa (" + Texto(q, "CEP_EMPRESA") +
            ") não está cadastrado com o código IBGE do município! Por favor, verifique! ");
}

} // namespace

// 0015: each candidate state with its decided registration into the work table 0015 reads.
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

// 0150: each participant with its decided registration into the work table 0150 reads.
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
}

std::string Bloco0_DecideInscricao(TGeracaoEFD& g, const TCandidatoInscricao& c, bool validar) {
    bool invalida = false;
    const std::string ie = DecideInscricao(
        c.Inscricao, c.Uf, validar && c.Tipo == "J" && c.Origem != "FE",
        [&]() -> std::optional<TInscricaoEntidade> {
            Params v;
            v.set("id_entidade", c.IdEntidade);
            Query& q = g.Plano().AbreSql("entidade", v);
            std::optional<TInscricaoEntidade> atual;
            if (!q.eof()) atual = TInscricaoEntidade{Texto(q, "IE"), Texto(q, "UF")};
            q.close();
            return atual;
        },
        invalida);
    if (invalida) g.MarcaInscricaoInvalida(c.IdEntidade);
    return ie;
}

namespace {

// The run values block 0's hooks define for its guards and statements.
constexpr const char* kBensDoPeriodo = "bens_do_periodo";
constexpr const char* kValidaInscricoes = "valida_inscricoes";
constexpr const char* kContaInventario = "conta_inventario_h010";

// Whether the block writes the fixed assets: those the generation's hook read (key 4), else the
// rows 0300 wrote.
bool TemBens(TGeracaoEFD& g, const TBlocoAberto& bloco, bool pelosBens) {
    return pelosBens ? g.Valor(kBensDoPeriodo) == 1 : bloco.TemLinhas("0300");
}

TRegistroPlano Contado(TRegistroPlano r) {
    r.ContaSemLinhas = true;
    return r;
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
            .Instrucoes = {"bens_periodo",
                           "limpa_0015",
                           "inscricao_estadual_0015",
                           {"insere_0015", {"uf_dest", "inscricao_estadual_dest"}}}};
}

TBlocoPlano Bloco0(TRegistroPlano plano0200, TGanchosBloco0 ganchos) {
    const bool pelosBens = static_cast<bool>(ganchos.Bens);
    TBlocoPlano bloco{
        .Letra = "0",
        .Movimento = TMovimento::Sempre,
        // 0000 belongs to block 0: the block's line counter starts with the run.
        .Abertura = TRegistroPlano{.Reg = "0000", .PorLinha = Bloco0_Municipio, .ValoresAlemDosCampos = true},
        .SemAbertura = ganchos.SemAbertura,
        .EmOrdem = true,
        .Valores = {kBensDoPeriodo, kValidaInscricoes, kContaInventario}};
    // 0015 after the fixed assets of the block (key 4), when the generation reads them here, and
    // the substitute registrations the generation's rule decides.
    TRegistroPlano r0015 = Contado(Simples("0015"));
    r0015.Antes = {"Bloco0_Substitutos", [ganchos](TGeracaoEFD& g) {
                       if (ganchos.Bens) g.DefineValor(kBensDoPeriodo, ganchos.Bens(g) ? 1 : 0);
                       const bool validar = Bloco0_ValidaInscricoes(g);
                       g.DefineValor(kValidaInscricoes, validar ? 1 : 0);
                       if (ganchos.Substitutos) ganchos.Substitutos(g, validar);
                   }};
    // The collection passes of the later blocks put their participants (key 13), units (key 11)
    // and items (keys 6 and 10) into the lists before 0150 and the lists after it are written; then
    // each participant with its decided registration.
    TRegistroPlano r0150 = Contado(Simples("0150"));
    r0150.Antes = {"Bloco0_Coletas", [](TGeracaoEFD& g) {
                       g.Plano().ExecutaSql("limpa_0150");
                       g.ExecutaColetas();
                       Bloco0_Registro0150(g, g.Valor(kValidaInscricoes) == 1);
                   }};
    // An item whose type requires an NCM and that has none is written with a blank NCM and listed,
    // never with a code of its own in the NCM's place.
    TRegistroPlano r0200 = Contado(std::move(plano0200));
    if (ganchos.ItemSemNcm) r0200.PorLinha = ganchos.ItemSemNcm;
    TRegistroPlano r0300 = Contado(Plano0300());
    if (pelosBens) r0300.Quando = [](TGeracaoEFD& g, const TBlocoAberto& b) { return TemBens(g, b, true); };
    // 0500 lists every account a record of the file names (Guia Prático 2.0.0, 0500: the accounts
    // of 0300 ... H010): the acquisition accounts of the 0300 assets and, in every code, the account
    // H010 names (the window's inventory account, when block H writes lines).
    TRegistroPlano r0500 = Contado(Simples("0500"));
    r0500.Antes = {"Bloco0_ContaInventario", [](TGeracaoEFD& g) {
                       const platform::db::Param* total = g.Parametros().findParam("TOTAL_INVENTARIO");
                       const bool conta = g.Opcoes().GeraBlocoH && !g.Opcoes().ContaContabil.isNull() &&
                                          total && !total->isNull() && total->value().asFloat() > 0;
                       g.DefineValor(kContaInventario, conta ? g.Opcoes().ContaContabil : Variant());
                   }};
    r0500.Quando = [pelosBens](TGeracaoEFD& g, const TBlocoAberto& b) {
        return TemBens(g, b, pelosBens) || !g.Parametros().findParam(kContaInventario)->isNull();
    };
    TRegistroPlano r0600 = Contado(Simples("0600"));
    r0600.Quando = [pelosBens](TGeracaoEFD& g, const TBlocoAberto& b) { return TemBens(g, b, pelosBens); };
    bloco.Registros = {Simples("0002"),          Contado(Simples("0005")), std::move(r0015),
                       Contado(Simples("0100")), std::move(r0150),         Contado(Simples("0190")),
                       std::move(r0200),         std::move(r0300),         Contado(Simples("0400")),
                       Contado(Simples("0450")), Contado(Simples("0460")), std::move(r0500),
                       std::move(r0600)};
    // The registration check of 0150 (its work table, the entity's own registration), then what
    // the generation's hooks open.
    bloco.Instrucoes = {"config_inscricao",
                        "limpa_0150",
                        "inscricao_0150",
                        {"insere_0150",
                         {"ie", "COD_PART", "TIPO", "NOME", "COD_PAIS", "CNPJ", "CPF", "COD_MUN", "SUFRAMA",
                          "ENDERECO", "NUM", "BAIRRO", "CODIGO_CLIENTE", "COD_PART_DEST"}},
                        {"entidade", {"id_entidade"}}};
    bloco.Instrucoes.insert(bloco.Instrucoes.end(), ganchos.Instrucoes.begin(), ganchos.Instrucoes.end());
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
    for (const TRegistroPlano& r : g.Perfil().Bloco("0")->Registros)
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
