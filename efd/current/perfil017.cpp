// Layout "017": the run, the statements and the blocks of layout "018", checked against the
// register table of "017", with COD_VER "017" for every period. Where a statement of "017" differs
// from that of "018" it lives under sql/017/ with the same name and replaces it.
#include <memory>
#include <string>
#include <vector>

#include "efd/current/perfil018.h"

namespace efd {

namespace {

// The "018" catalog in which each "018/<name>" reads the text of "017/<name>" when there is one.
const platform::db::SqlCatalog& Catalogo017() {
    struct TCatalogo {
        std::vector<std::string> Nomes, Textos;
        std::unique_ptr<platform::db::SqlCatalog> Catalogo;
    };
    static const TCatalogo catalogo = [] {
        const platform::db::SqlCatalog& base = efd018Sql();
        TCatalogo c;
        c.Nomes = base.names();
        for (const auto& nome : c.Nomes) {
            const std::string proprio = nome.rfind("018/", 0) == 0 ? "017/" + nome.substr(4) : std::string();
            c.Textos.push_back(base.text(!proprio.empty() && base.contains(proprio) ? proprio : nome));
        }
        std::vector<platform::db::SqlCatalog::Entry> entradas;
        for (std::size_t i = 0; i < c.Nomes.size(); ++i)
            entradas.push_back({c.Nomes[i], c.Textos[i]});
        c.Catalogo = std::make_unique<platform::db::SqlCatalog>("efd017", std::move(entradas));
        return c;
    }();
    return *catalogo.Catalogo;
}

} // namespace

const TPerfilEFD& Perfil017() {
    static const TPerfilEFD perfil = [] {
        TPerfilEFD p = Perfil018();
        p.Leiaute = "017";
        p.CodVer = "017";
        p.Sql = &Catalogo017();
        return p;
    }();
    return perfil;
}

} // namespace efd
