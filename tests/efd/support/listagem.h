#pragma once
// The lines of one section of an EFD run's inconsistency listing, as its query reads them.
#include <string>
#include <vector>

#include "efd/engine/geracao.h"
#include "efd/layouts/inconsistencias.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"

namespace efdtest {

// The lines of the section `titulo` of the listing of the layout code `perfil` for the period, in
// the listing's order: each line's code, `separador` and its column `coluna`.
inline std::vector<std::string> LinhasDaSecao(platform::db::Connection& c, const efd::TPerfilEFD& perfil,
                                              const platform::DateTime& inicio, const platform::DateTime& fim,
                                              const std::string& titulo, const std::string& coluna,
                                              const std::string& separador = ": ") {
    efd::TListagemInconsistencias listagem(c, perfil, inicio, fim);
    std::vector<std::string> linhas;
    for (auto& q = listagem.Q_Inscricao; !q.eof(); q.next())
        if (q.fieldByName("RELATORIO").asString() == titulo)
            linhas.push_back(q.fieldByName("CODIGO").asString() + separador +
                             q.fieldByName(coluna).asString());
    return linhas;
}

} // namespace efdtest
