#include "efd/current/perfil018.h"

#include "efd/current/perfil004.h"
#include "efd/current/perfil007.h"
#include "efd/current/perfil009.h"
#include "efd/current/perfil010.h"
#include "efd/current/perfil016.h"

#include <algorithm>

namespace efd {

std::function<bool(platform::db::Query&)> CampoPaiEm(std::string campo, std::vector<std::string> valores) {
    return [campo = std::move(campo), valores = std::move(valores)](platform::db::Query& pai) {
        const std::string v = pai.fieldByName(campo).asString();
        return std::find(valores.begin(), valores.end(), v) != valores.end();
    };
}

std::vector<TBlocoPlano> BlocosEFD() {
    return {Bloco0_018(), BlocoC_018(), BlocoD_018(), BlocoE_018(),
            BlocoG_018(), BlocoH_018(), BlocoK_018(), Bloco1_018()};
}

const std::vector<TPerfilEFD>& PerfisEFD() {
    static const std::vector<TPerfilEFD> perfis = [] {
        const TPerfilEFD r018{
            .Leiaute = "018",
            .Sql = &efd018Sql(),
            .Pastas = {"018"},
            .Escopo = TEscopoEmpresas::MesmoCnpjInscricao,
            .Legenda = "Escrituração Fiscal Digital - V. 3.1.6",
            .Janela = "TF_ExportacaoEFD316",
            .Gerador = "EFD:018",
            .ChavesDaGeracao = {kChaveContagens, kChaveMateriais, kChaveInscricoesInvalidas,
                                kChaveItensSemNcm, kChaveProdutos, kChaveUnidades, kChaveSeriesEcf,
                                kChaveParticipantes, kChaveNotasDifal, kChaveDocumentosSemRegistro,
                                kChaveContadorSemEmail, kChaveBens},
            .Verificacoes = Verificacoes018,
            .Blocos = BlocosEFD(),
            .Coletas = {ColetaBlocosCD_018, BlocoE_Coleta, BlocoH_Coleta, BlocoK_Coleta, Bloco1_Coleta},
            // Situations 04 and 05 end with 2022 (Guia Prático 3.1.x, C100 and D100 field COD_SIT).
            .SituacoesDenegadaInutilizadaAte = platform::DateTime::fromCivil(2022, 12, 31),
        };
        TPerfilEFD r017 = r018;
        r017.Leiaute = "017";
        r017.CodVer = "017";
        r017.Pastas = {"017", "018"};
        r017.Legenda = "Escrituração Fiscal Digital - V. 3.1.2";
        r017.Janela = "TF_ExportacaoEFD312";
        r017.Gerador = "EFD:017";
        std::vector<TPerfilEFD> v{r017, r018};
        AcrescentaPerfis016(v, r017);          // "014" to "016"
        AcrescentaPerfis009(v);                // "008" and "009"
        for (auto& p : PerfisEFD005a007(r017)) // "005" to "007"
            v.push_back(std::move(p));
        AcrescentaPerfis010(v, r017);  // "010" to "013"
        for (auto& r : PerfisEFD004()) // "002" to "004"
            v.push_back(std::move(r));
        return v;
    }();
    return perfis;
}

const TPerfilEFD& PerfilEFD(std::string_view leiaute) {
    for (const auto& p : PerfisEFD())
        if (p.Leiaute == leiaute) return p;
    throw platform::Error("Nenhum perfil do EFD para o leiaute \"" + std::string(leiaute) + "\"");
}

const TPerfilEFD& Perfil018() {
    return PerfilEFD("018");
}

const TPerfilEFD& Perfil017() {
    return PerfilEFD("017");
}

void Verificacoes018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    Verificacoes018_Cadastros(g);
    for (auto& q = plano.AbreSql("valida_registro_c400"); !q.eof(); q.next())
        listas.Inclui(kChaveSeriesEcf, platform::Variant(), q.fields(0).value());
    for (const char* arquivo : {"valida_registro_c197", "valida_registro_d197"})
        for (auto& q = plano.AbreSql(arquivo); !q.eof(); q.next())
            listas.Inclui(kChaveNotasDifal, platform::Variant(), q.fields(0).value());
    Verificacoes018_DocumentosSemRegistro(g);
    Verificacoes018_Contador(g);
}

} // namespace efd
