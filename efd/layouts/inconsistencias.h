#pragma once
// The inconsistency listing of an EFD run (Q_Inscricao, report RB_Inscricao): the participants
// whose state registration failed the check, materials without NCM, fiscal-printer notes whose
// series has no equipment, rate-differential notes without adjustment code, card receipts whose
// intermediary has no entity and the bank agencies of register 1601 without a valid CNPJ, grouped
// by kind with a count per group.
#include <memory>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/query_pipeline.h"
#include "platform/report/report.h"

namespace efd {

struct TPerfilEFD;

class TListagemInconsistencias {
public:
    // Opens Q_Inscricao on the run's connection (the key lists of that session) for the period.
    TListagemInconsistencias(platform::db::Connection& conexao, const platform::DateTime& dataInicial,
                             const platform::DateTime& dataFinal);
    // The same with the listing of a layout's own statement ("inscricao" through its folders).
    TListagemInconsistencias(platform::db::Connection& conexao, const TPerfilEFD& perfil,
                             const platform::DateTime& dataInicial, const platform::DateTime& dataFinal);
    bool Vazia() { return Q_Inscricao.isEmpty(); }
    platform::db::Query Q_Inscricao;
    platform::report::Report RB_Inscricao;

private:
    std::unique_ptr<platform::report::QueryPipeline> pipeline_;
};

} // namespace efd
