// A plant's month: the catalogue of a demo larger than the default one grows with its documents,
// as a plant's does (per 30,000 documents about 1,500 partners and 1,000 materials and products
// more), so that what grows with the catalogue (the participants, items and units of block 0, the
// stock balances, the analytic lines of many goods) is as large as a plant's month makes it.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "erpdb/demo_internal.h"
#include "platform/core/decimal.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::demo {

using platform::Variant;
using platform::db::Params;

namespace {

// Partners and items per document of a plant's month.
constexpr int kDocumentosPorParticipante = 20;
constexpr int kDocumentosPorPessoa = 200;
constexpr int kDocumentosPorItem = 30;

// The states the partners are in: those the demo has cities of, the São Paulo establishment's
// state (half of the month's documents) the most.
const char* const kEstadosDosParceiros[] = {"SP", "SP", "SP", "SP", "SP", "SP", "MS", "MT", "SC",
                                            "BA", "PA", "RJ", "MG", "PR", "RS", "GO", "PE", "DF"};

} // namespace

void insereParticipantesDaPlanta(DemoBase& b) {
    if (!b.planta) return;
    static const char* const ramos[] = {"Comercial",   "Distribuidora", "Supermercados", "Atacadão",
                                        "Mercearia",   "Empório",       "Indústria",     "Padaria",
                                        "Restaurante", "Armazém"};
    static const char* const nomes[] = {"Silva",    "Santos", "Oliveira", "Souza",   "Lima",
                                        "Pereira",  "Costa",  "Ferreira", "Almeida", "Ribeiro",
                                        "Carvalho", "Gomes",  "Martins",  "Araújo",  "Barbosa",
                                        "Rocha",    "Dias",   "Nunes",    "Moreira", "Mendes"};
    static const char* const ruas[] = {"Rua Sete de Setembro", "Avenida Brasil", "Rua Tiradentes",
                                       "Rua Quinze de Novembro", "Avenida Getúlio Vargas"};
    const int juridicas = b.o.documents / kDocumentosPorParticipante;
    for (int k = 0; k < juridicas; ++k) {
        const std::string uf =
            kEstadosDosParceiros[static_cast<std::size_t>(k) % std::size(kEstadosDosParceiros)];
        const City& city = cityOf(uf, k % 2);
        ParticipantSpec s;
        s.nome = fmt::format("{} {} {} Ltda", ramos[k % 10], nomes[(k / 10) % 20], nomes[(k / 200 + k) % 20]);
        s.tipo = "J";
        // The base numbers of the plant's partners are their own range: no two are the same.
        s.cpfCnpj = cnpjWithDigits(fmt::format("{:08d}", 60000000 + k), "0001");
        s.inscricaoEstadual = stateRegistration(b.rng, uf);
        s.uf = uf;
        s.cep = city.cep;
        s.cidade = city.nome;
        s.codigoMunicipioIbge = city.ibge;
        s.logradouro = ruas[k % 5];
        s.numero = std::to_string(b.rng.range(10, 2999));
        b.parts.push_back({b.w.participant(s), uf, "J"});
    }
    static const char* const prenomes[] = {"Ana",    "Bruno",    "Carla",  "Daniel",  "Eduarda",
                                           "Felipe", "Gabriela", "Heitor", "Isabela", "Jorge"};
    const int pessoas = b.o.documents / kDocumentosPorPessoa;
    for (int k = 0; k < pessoas; ++k) {
        const std::string uf =
            kEstadosDosParceiros[static_cast<std::size_t>(k * 7) % std::size(kEstadosDosParceiros)];
        const City& city = cityOf(uf);
        ParticipantSpec s;
        s.nome = fmt::format("{} {} {}", prenomes[k % 10], nomes[(k / 10) % 20], nomes[(k + 3) % 20]);
        s.tipo = "F";
        s.cpfCnpj = cpfFromDigits(fmt::format("{:09d}", 300000000 + k));
        s.uf = uf;
        s.cep = city.cep;
        s.cidade = city.nome;
        s.codigoMunicipioIbge = city.ibge;
        s.numero = std::to_string(b.rng.range(1, 999));
        b.parts.push_back({b.w.participant(s), uf, "F"});
    }
}

void insereItensDaPlanta(DemoBase& b) {
    if (!b.planta) return;
    auto& w = b.w;
    // Goods the São Paulo establishment buys for resale beside its own production (EFD type "00"):
    // sold under x102, an imported one (origin 2, bought in the country) at the interstate 4 %.
    struct Revenda {
        const char* nome;
        const char* unidade;
        const char* ncm;
        int origem;
        double preco;
    };
    static const Revenda revendas[] = {{"Azeite de oliva 500 ml", "CX", "15091000", 2, 412.80},
                                       {"Atum sólido em óleo 170 g", "CX", "16041410", 0, 186.00},
                                       {"Café torrado e moído 500 g", "FD", "09012100", 0, 215.40}};
    std::vector<std::int64_t> revendaSp;
    for (const auto& r : revendas) {
        ItemSpec s;
        s.nome = r.nome;
        s.unidade = r.unidade;
        s.ncm = r.ncm;
        s.origem = r.origem;
        s.tipoEfd = "00";
        s.tipoMaterial = "M";
        s.codigoProduto = "auto";
        const auto code = w.item(s);
        b.items.push_back(ItemInfo{code, r.origem, r.preco, r.ncm, "00", 0, "49"});
        revendaSp.push_back(code);
    }
    for (auto& c : b.companies)
        if (c.codigo == kDemoCompanies[0] || c.codigo == kDemoCompanies[1]) {
            c.products.insert(c.products.end(), revendaSp.begin(), revendaSp.end());
            c.materials.insert(c.materials.end(), revendaSp.begin(), revendaSp.end());
        }

    // The base items the companies trade (a fixed asset is bought once: it has no variants), each
    // with the companies' lists it stands in.
    std::vector<std::int64_t> bases;
    {
        std::set<std::int64_t> vistos;
        for (const auto& c : b.companies)
            for (const auto* lista : {&c.products, &c.materials, &c.consumo})
                for (auto m : *lista)
                    if (b.itemOf(m).tipoEfd != "08" && vistos.insert(m).second) bases.push_back(m);
    }
    const int variantes = b.o.documents / kDocumentosPorItem;
    std::vector<std::pair<std::int64_t, std::int64_t>> novas; // base, variant
    for (int k = 0; k < variantes; ++k) {
        const std::int64_t base = bases[static_cast<std::size_t>(k) % bases.size()];
        Params q;
        q.set("m", base);
        auto cur = b.conn.openCursor(erpdbSql().text("demo/planta_material_base"), q);
        if (!cur.next()) continue;
        const ItemInfo info = b.itemOf(base);
        ItemSpec s;
        s.nome =
            fmt::format("{} - ref. {}", cur.value(0).asString(), 1001 + k / static_cast<int>(bases.size()));
        s.unidade = cur.value(1).asString();
        s.tipoMaterial = cur.value(2).asString();
        s.tipoEfd = cur.value(3).asString();
        s.ncm = cur.value(4).asString();
        s.cest = cur.value(5).isNull() ? std::string() : cur.value(5).asString();
        s.origem = static_cast<int>(cur.value(6).asInt64());
        s.codigoProduto = cur.value(7).asInt64() > 0 ? "auto" : "";
        const auto code = w.item(s);
        ItemInfo v = info;
        v.codigo = code;
        v.preco = platform::roundHalfAway(info.preco * (0.8 + 0.4 * b.rng.unit()), 2);
        b.items.push_back(v);
        Params p;
        p.set("m", code);
        const std::string capitulo = s.ncm.substr(0, 2);
        p.set("g", b.genreIds.count(capitulo) ? Variant(b.genreIds[capitulo]) : Variant());
        p.set("a", 18.0);
        b.exec(erpdbSql().text("demo/material_genero_aliquota"), p);
        novas.emplace_back(base, code);
    }
    for (auto& c : b.companies)
        for (auto* lista : {&c.products, &c.materials, &c.consumo}) {
            const std::vector<std::int64_t> antes = *lista;
            for (const auto& [base, variante] : novas)
                if (std::find(antes.begin(), antes.end(), base) != antes.end()) lista->push_back(variante);
        }
    b.sum.items = static_cast<int>(b.items.size());
}

} // namespace erpdb::demo
