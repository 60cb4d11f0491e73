#include "framework/ativatagssql.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "framework/u_obrix.h"
#include "platform/db/query.h"

namespace {

std::string chaveParametro(std::string_view nome) {
    std::string k(nome);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return k;
}

// Values of the parameters a deactivation hid, per query, with the statement text the
// routine left in that query: they are given back only while the query still holds that
// text (so a new query that happens to reuse the address never receives them).
struct Ocultos {
    std::string texto;
    std::map<std::string, platform::db::Param> parametros;
};
std::map<const platform::db::Query*, Ocultos>& ocultos() {
    static std::map<const platform::db::Query*, Ocultos> m;
    return m;
}

} // namespace

std::string AtivaTagsTexto(std::string_view sql, const std::vector<std::string>& tags, bool Ativar) {
    std::string s(sql);
    for (const std::string& n : tags) {
        const std::string inicioAtivo = "/*" + n + "(I)*/";
        const std::string fimAtivo = "/*" + n + "(F)*/";
        const std::string inicioInativo = "/*" + n + "(R)";
        const std::string fimInativo = n + "(R)*/";
        const std::string& a = Ativar ? inicioInativo : inicioAtivo;
        const std::string& b = Ativar ? fimInativo : fimAtivo;
        const std::string& c = Ativar ? inicioAtivo : inicioInativo;
        const std::string& d = Ativar ? fimAtivo : fimInativo;
        for (;;) {
            const size_t pa = s.find(a);
            if (pa == std::string::npos) break;
            // The closing marker that ends this block: the first one after the opening.
            const size_t pb = s.find(b, pa + a.size());
            if (pb == std::string::npos) break;
            const size_t fim = pb + b.size();
            std::string meio = s.substr(pa, fim - pa);
            meio = SubstituiTexto(meio, a, c);
            meio = SubstituiTexto(meio, b, d);
            meio = Ativar ? SubstituiTexto(meio, "::", ":") : SubstituiTexto(meio, ":", "::");
            s = s.substr(0, pa) + meio + s.substr(fim);
        }
    }
    return s;
}

void AtivaTagsSQL(platform::db::Query& query, const std::vector<std::string>& tags, bool Ativar) {
    const std::string antes = query.sql().text();
    const std::string depois = AtivaTagsTexto(antes, tags, Ativar);
    if (depois == antes) return;

    // The values bound now, by name.
    std::map<std::string, platform::db::Param> atuais;
    for (int i = 0; i < query.paramCount(); ++i) {
        const platform::db::Param& p = query.params()[i];
        atuais.emplace(chaveParametro(p.name()), p);
    }
    auto& guardados = ocultos();
    Ocultos anteriores;
    if (auto it = guardados.find(&query); it != guardados.end()) {
        if (it->second.texto == antes) anteriores = std::move(it->second);
        guardados.erase(it);
    }

    query.sql().setText(depois);

    Ocultos agora;
    agora.texto = query.sql().text();
    // A value bound now wins over one kept from an earlier deactivation.
    platform::db::Params origens;
    for (auto& [k, p] : anteriores.parametros)
        origens.add(p.name()) = p;
    for (auto& [k, p] : atuais)
        if (p.bound()) origens.add(p.name()) = p;
    platform::db::assignParams(query, origens);
    // What disappeared from the list is kept for a later activation.
    for (auto& [k, p] : atuais)
        if (p.bound() && !query.params().findParam(p.name())) agora.parametros.emplace(k, p);
    for (auto& [k, p] : anteriores.parametros)
        if (!query.params().findParam(p.name())) agora.parametros.emplace(k, p);
    if (!agora.parametros.empty()) guardados.emplace(&query, std::move(agora));
}
