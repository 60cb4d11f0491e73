#pragma once
// The key lists of one run (OBRIX.CLAUSULA_IN on the run's connection). The table is
// session-private, so two users generating at once never see each other's keys or counts.
// Both statements are prepared once per run.
#include <memory>
#include <string_view>

#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace efd {

class TListasChave {
public:
    explicit TListasChave(platform::db::Connection& conexao);
    void Limpa(int chave);
    // IncluirClausulaIN: one row (chave, caracter, numero); a Null caracter or numero stays Null.
    void Inclui(int chave, const platform::Variant& caracter, const platform::Variant& numero);
    platform::db::Connection& Conexao() { return conexao_; }

private:
    platform::db::Connection& conexao_;
    platform::db::Query limpa_;
    platform::db::Query inclui_;
};

} // namespace efd
