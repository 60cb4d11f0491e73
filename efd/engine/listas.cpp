#include "efd/engine/listas.h"

#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(efdmotor);

namespace efd {

TListasChave::TListasChave(platform::db::Connection& conexao) : conexao_(conexao) {
    limpa_.setConnection(&conexao);
    limpa_.setSql(efdmotorSql().text("limpa_clausula"));
    inclui_.setConnection(&conexao);
    inclui_.setSql(efdmotorSql().text("inclui_clausula"));
}

void TListasChave::Limpa(TChave chave) {
    limpa_.paramByName("chave").setAsInteger(chave);
    limpa_.execSql();
}

void TListasChave::Inclui(TChave chave, const platform::Variant& caracter, const platform::Variant& numero) {
    inclui_.paramByName("chave").setAsInteger(chave);
    inclui_.paramByName("caracter").setValue(caracter);
    inclui_.paramByName("numero").setValue(numero);
    inclui_.execSql();
}

} // namespace efd
