// Layout "017": the run, the statements and the blocks of layout "018", checked against the
// register table of "017", with COD_VER "017" for every period. Where a record's statement
// differs, the file of the same name below "017/" takes the place of the "018/" one. 0100 keeps
// the "018" statement: the accountant's e-mail is that of the entity of the accountant's CPF,
// never of a company whose CNPJ reads as the same number; 0220 gives the same lines in both.
#include <string>
#include <vector>

#include "efd/current/perfil018.h"

namespace efd {

namespace {

// The statements of layout "017": every "018/<name>" statement, read from "017/<name>" when
// that file exists.
const platform::db::SqlCatalog& Sql017() {
    struct Textos {
        std::vector<std::string> nomes, sql;
    };
    static const Textos textos = [] {
        Textos t;
        const platform::db::SqlCatalog& base = efd018Sql();
        for (const std::string& nome : base.names()) {
            const std::string proprio = nome.rfind("018/", 0) == 0 ? "017/" + nome.substr(4) : std::string();
            t.nomes.push_back(nome);
            t.sql.push_back(base.text(!proprio.empty() && base.contains(proprio) ? proprio : nome));
        }
        return t;
    }();
    static const platform::db::SqlCatalog catalogo = [] {
        std::vector<platform::db::SqlCatalog::Entry> entradas;
        for (std::size_t i = 0; i < textos.nomes.size(); ++i)
            entradas.push_back({textos.nomes[i], textos.sql[i]});
        return platform::db::SqlCatalog("efd017", std::move(entradas));
    }();
    return catalogo;
}

} // namespace

const TPerfilEFD& Perfil017() {
    static const TPerfilEFD perfil = [] {
        TPerfilEFD p = Perfil018();
        p.Leiaute = "017";
        p.CodVer = "017";
        p.Sql = &Sql017();
        return p;
    }();
    return perfil;
}

} // namespace efd
