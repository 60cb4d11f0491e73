#include "efd/layouts/blocos.h"

#include "efd/layouts/verificacoes_ajustes.h"

#include <algorithm>

namespace efd {

std::function<bool(platform::db::Query&)> CampoPaiEm(std::string campo, std::vector<std::string> valores) {
    return [campo = std::move(campo), valores = std::move(valores)](platform::db::Query& pai) {
        const std::string v = pai.fieldByName(campo).asString();
        return std::find(valores.begin(), valores.end(), v) != valores.end();
    };
}

bool ListaDaGeracao(const TGeracaoEFD& g, TChave chave) {
    const auto& chaves = g.Perfil().ChavesDaGeracao;
    return std::find(chaves.begin(), chaves.end(), chave) != chaves.end();
}

void Verificacoes018(TGeracaoEFD& g) {
    Verificacoes018_Documentos(g);
    VerificaCodigosAjuste(g, TAjusteSemCodigo::Lista);
}

void Verificacoes018_Documentos(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    Verificacoes018_Cadastros(g);
    for (auto& q = plano.AbreSql("valida_registro_c400"); !q.eof(); q.next())
        listas.Inclui(kChaveSeriesEcf, platform::Variant(), q.fields(0).value());
    for (const char* arquivo : {"valida_registro_c197", "valida_registro_d197"})
        for (auto& q = plano.AbreSql(arquivo); !q.eof(); q.next())
            listas.Inclui(kChaveNotasDifal, platform::Variant(), q.fields(0).value());
    Verificacoes018_DocumentosSemRegistro(g);
    Verificacoes018_NaoEscrituraveis(g);
    Verificacoes018_Contador(g);
}

} // namespace efd
