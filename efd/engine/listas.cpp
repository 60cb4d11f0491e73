#include "efd/engine/listas.h"

#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(efdmotor);

namespace efd {

TListasChave::TListasChave(platform::db::Connection& conexao) : conexao_(conexao), lista_(conexao) {}

void TListasChave::Limpa(TChave chave) {
    lista_.Limpa(chave);
}

void TListasChave::Inclui(TChave chave, const platform::Variant& caracter, const platform::Variant& numero) {
    lista_.Inclui(chave, caracter, numero);
}

} // namespace efd
