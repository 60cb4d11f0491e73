#include "efd/current/perfil007.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "efd/current/perfil018.h"
#include "platform/core/text.h"

namespace efd {

using platform::db::Query;

namespace {

bool Vazio(const std::string& texto) {
    return texto.find_first_not_of(' ') == std::string::npos;
}

std::string LinhaDeAjuste(Query& q) {
    return fmt::format("\"{}\" de valor {}", platform::text::trim(q.fieldByName("DESCR_COMPL_AJ").asString()),
                       q.fieldByName("VL_AJ_APUR").asString());
}

// The blocks of the "017" plan that these layouts have (no block K before 2016).
std::vector<TBlocoPlano> Blocos() {
    std::vector<TBlocoPlano> blocos = BlocosEFD();
    blocos.erase(
        std::remove_if(blocos.begin(), blocos.end(), [](const TBlocoPlano& b) { return b.Letra == "K"; }),
        blocos.end());
    return blocos;
}

} // namespace

void Verificacoes007_CodigosAjuste(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    // The same statements block E writes with, so that the check sees exactly its lines.
    const TRegistroPlano e111{.Reg = "E111"};
    for (Query& q = plano.Abre(e111); !q.eof(); q.next())
        if (Vazio(q.fieldByName("COD_AJ_APUR").asString())) {
            const std::string linha = LinhaDeAjuste(q);
            q.close();
            throw TGeracaoRecusada("O ajuste " + linha +
                                   " da apuração do ICMS (registro E111) não tem código de ajuste! Informe o "
                                   "código de ajuste da apuração no item antes de gerar o arquivo. ");
        }
    const TRegistroPlano e200{.Reg = "E200"};
    const TRegistroPlano e220{.Reg = "E220",
                              .ParametrosPai = {{"id_apuracao_icms_st", "ID_APURACAO_ICMS_ST"}}};
    for (Query& s = plano.Abre(e200); !s.eof(); s.next()) {
        if (s.fieldByName("ID_APURACAO_ICMS_ST").isNull()) continue;
        for (Query& q = plano.Abre(e220, &s); !q.eof(); q.next())
            if (Vazio(q.fieldByName("COD_AJ_APUR").asString())) {
                const std::string linha = LinhaDeAjuste(q);
                const std::string uf = s.fieldByName("UF").asString();
                q.close();
                s.close();
                throw TGeracaoRecusada(
                    "O ajuste " + linha + " da apuração do ICMS-ST da UF " + uf +
                    " (registro E220) não tem código de ajuste! Informe o código de ajuste "
                    "da apuração no item antes de gerar o arquivo. ");
            }
    }
    plano.Abre(e200).close();
}

void Verificacoes007(TGeracaoEFD& g) {
    Verificacoes018(g);
    Verificacoes007_CodigosAjuste(g);
}

std::vector<TPerfilEFD> PerfisEFD005a007(const TPerfilEFD& r017) {
    TPerfilEFD r007 = r017;
    r007.Leiaute = "007";
    r007.CodVer = "007";
    r007.Pastas = {"007", "017", "018"};
    // What the "017" plan writes and the table of Guia Prático 2.0.13 does not have.
    r007.Omitidos = {"0002", "1601", "C101", "C191", "C855", "C895", "D101", "E300", "E310", "E311", "E316"};
    // A period of these layouts covers the company alone (one establishment).
    r007.Escopo = TEscopoEmpresas::Empresa;
    r007.Legenda = "Escrituração Fiscal Digital - V. 2.0.11";
    r007.Janela = "TF_ExportacaoEFD211";
    r007.Gerador = "EFD:007";
    r007.Verificacoes = Verificacoes007;
    r007.Blocos = Blocos();
    r007.Coletas = {ColetaBlocosCD_018, BlocoE_Coleta, BlocoH_Coleta, Bloco1_Coleta};
    // The fields of 1400 and C120 the newer tables renamed (Guia Prático 2.0.x: COD_ITEM of 1400,
    // NUM_DOC__IMP of C120).
    r007.CamposRenomeados = {{"1400", "COD_ITEM", "COD_ITEM_IPM"}, {"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}};

    TPerfilEFD r006 = r007;
    r006.Leiaute = "006";
    r006.CodVer = "006";
    r006.Pastas = {"006", "007", "017", "018"};
    r006.Legenda = "Escrituração Fiscal Digital - V. 2.0.9B";
    r006.Janela = "TF_ExportacaoEFD209B";
    r006.Gerador = "EFD:006";
    // Before the valuation choice of "007" a product is valued at its cost with six decimals, as
    // H010 VL_UNIT carries them (Guia Prático 2.0.9 and 2.0.10: N, 06 decimals).
    r006.CasasValorUnitarioProduto = 6;

    TPerfilEFD r005 = r006;
    r005.Leiaute = "005";
    r005.CodVer = "005";
    r005.Pastas = {"005", "006", "007", "017", "018"};
    // Guia Prático 2.0.9 has neither 1010 nor D195/D197.
    r005.Omitidos.insert({"1010", "D195", "D197"});
    r005.Legenda = "Escrituração Fiscal Digital - V. 2.0.4B";
    r005.Janela = "TF_ExportacaoEFD204B";
    r005.Gerador = "EFD:005";
    // Without 1010 block 1 has movement only when one of its records has lines.
    for (auto& bloco : r005.Blocos)
        if (bloco.Letra == "1") {
            bloco.Movimento = TMovimento::PelosRegistros;
            bloco.Antes = {};
        }
    return {r005, r006, r007};
}

} // namespace efd
