#include "efd/current/perfil018.h"

#include <algorithm>

namespace efd {

std::function<bool(platform::db::Query&)> CampoPaiEm(std::string campo, std::vector<std::string> valores) {
    return [campo = std::move(campo), valores = std::move(valores)](platform::db::Query& pai) {
        const std::string v = pai.fieldByName(campo).asString();
        return std::find(valores.begin(), valores.end(), v) != valores.end();
    };
}

const TPerfilEFD& Perfil018() {
    static const TPerfilEFD perfil{
        .Leiaute = "018",
        .Sql = &efd018Sql(),
        .ChavesDaGeracao = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, kChaveDocumentosSemRegistro,
                            kChaveContadorSemEmail, 77, kChaveEmpresasGrupo, kChaveBens},
        .Verificacoes = Verificacoes018,
        .Blocos = {{"0", Bloco0_018},
                   {"C", BlocoC_018},
                   {"D", BlocoD_018},
                   {"E", BlocoE_018},
                   {"G", BlocoG_018},
                   {"H", BlocoH_018},
                   {"K", BlocoK_018},
                   {"1", Bloco1_018}},
        .Coletas = {ColetaBlocosCD_018, BlocoE_Coleta, BlocoH_Coleta, BlocoK_Coleta, Bloco1_Coleta},
        // Situations 04 and 05 end with 2022 (Guia Prático 3.1.x, C100 and D100 field COD_SIT).
        .SituacoesDenegadaInutilizadaAte = platform::DateTime::fromCivil(2022, 12, 31),
    };
    return perfil;
}

void Verificacoes018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    Verificacoes018_Cadastros(g);
    for (auto& q = plano.AbreSql("018/empresas_grupo"); !q.eof(); q.next())
        listas.Inclui(kChaveEmpresasGrupo, platform::Variant(), q.fields(0).value());
    for (auto& q = plano.AbreSql("018/valida_registro_c400"); !q.eof(); q.next())
        listas.Inclui(12, platform::Variant(), q.fields(0).value());
    for (const char* arquivo : {"018/valida_registro_c197", "018/valida_registro_d197"})
        for (auto& q = plano.AbreSql(arquivo); !q.eof(); q.next())
            listas.Inclui(16, platform::Variant(), q.fields(0).value());
    Verificacoes018_DocumentosSemRegistro(g);
    Verificacoes018_Contador(g);
}

} // namespace efd
