#include "framework/geradores.h"

#include <map>

namespace {
std::map<std::string, TGerador>& geradores() {
    static std::map<std::string, TGerador> mapa;
    return mapa;
}
} // namespace

void RegistraGerador(const std::string& tipo, TGerador gerador) {
    geradores()[tipo] = std::move(gerador);
}

const TGerador* ProcuraGerador(const std::string& tipo) {
    auto& mapa = geradores();
    auto it = mapa.find(tipo);
    return it == mapa.end() ? nullptr : &it->second;
}

void LimpaGeradores() {
    geradores().clear();
}
