#include "framework/geradores.h"

#include <map>

namespace {
std::map<std::string, TGerador>& geradores() {
    static std::map<std::string, TGerador> mapa;
    return mapa;
}
std::map<std::string, std::string>& escopos() {
    static std::map<std::string, std::string> mapa;
    return mapa;
}
std::map<std::string, TExigenciasEFD>& exigencias() {
    static std::map<std::string, TExigenciasEFD> mapa;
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

void RegistraEscopoEFD(const std::string& versaoEFD, const std::string& escopo) {
    escopos()[versaoEFD] = escopo;
}

std::string EscopoEFD(const std::string& versaoEFD) {
    auto& mapa = escopos();
    auto it = mapa.find(versaoEFD);
    return it == mapa.end() ? std::string() : it->second;
}

void RegistraExigenciasEFD(const std::string& versaoEFD, TExigenciasEFD exigenciasDoLeiaute) {
    exigencias()[versaoEFD] = exigenciasDoLeiaute;
}

TExigenciasEFD ExigenciasEFD(const std::string& versaoEFD) {
    auto& mapa = exigencias();
    auto it = mapa.find(versaoEFD);
    return it == mapa.end() ? TExigenciasEFD{} : it->second;
}

void LimpaGeradores() {
    geradores().clear();
    escopos().clear();
    exigencias().clear();
}
