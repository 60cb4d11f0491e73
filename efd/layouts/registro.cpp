// The launch's registry of the EFD windows: RegistraGeradoresEFD registers, for each row of
// PerfisEFD(), its entry (`Gerador`, "EFD:018") with the window class its `Janela` names, and the
// row's company scope for the assessment's summary. A row naming a class the registry does not know
// refuses the registration.
#include <functional>
#include <map>
#include <string>

#include "efd/layouts/blocos.h"
#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd/layouts/tf_exportacaoefd204b.h"
#include "efd/layouts/tf_exportacaoefd209b.h"
#include "efd/layouts/tf_exportacaoefd211.h"
#include "efd/layouts/tf_exportacaoefd213.h"
#include "efd/layouts/tf_exportacaoefd214.h"
#include "efd/layouts/tf_exportacaoefd218.h"
#include "efd/layouts/tf_exportacaoefd219.h"
#include "efd/layouts/tf_exportacaoefd221.h"
#include "efd/layouts/tf_exportacaoefd301.h"
#include "efd/layouts/tf_exportacaoefd303.h"
#include "efd/layouts/tf_exportacaoefd306.h"
#include "efd/layouts/tf_exportacaoefd308.h"
#include "efd/layouts/tf_exportacaoefd312.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"

namespace {

// The launch's run of a first-generation window: created with the launch's owner (the detail window) under
// its global instance, its GerenciarExportacaoEFD (shown modally there), released; "generated"
// only when its file was written in this run.
template <class TJanela>
TResultadoGeracao AbreJanelaEFDPrimeira(const TParametrosGeracao& p, TJanela*& instancia) {
    JanelaGeracao<TJanela> janela(instancia, p);
    janela->v_idApuracaoIcms = p.IdApuracaoIcms;
    janela->DefineContaContabil(p.ContaContabil);
    janela->GerenciarExportacaoEFD(p.CodigoEmpresa, p.DataInicial, p.DataFinal, p.CaminhoArquivo);
    return janela.resultado();
}

} // namespace

void RegistraGeradoresEFD() {
    // The window classes by name, each with its global instance.
    static const std::map<std::string, std::function<TResultadoGeracao(const TParametrosGeracao&)>> janelas =
        {
            {"TF_ExportacaoEFD316",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD316); }},
            {"TF_ExportacaoEFD312",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD312); }},
            {"TF_ExportacaoEFD211", TF_ExportacaoEFD211::Abre},
            {"TF_ExportacaoEFD209B", TF_ExportacaoEFD209B::Abre},
            {"TF_ExportacaoEFD204B", TF_ExportacaoEFD204B::Abre},
            {"TF_ExportacaoEFD214",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD214); }},
            {"TF_ExportacaoEFD213",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD213); }},
            {"TF_ExportacaoEFD203",
             [](const TParametrosGeracao& p) { return AbreJanelaEFDPrimeira(p, F_ExportacaoEFD203); }},
            {"TF_ExportacaoEFD",
             [](const TParametrosGeracao& p) { return AbreJanelaEFDPrimeira(p, F_ExportacaoEFD); }},
            {"TF_ExportacaoEFD202",
             [](const TParametrosGeracao& p) { return AbreJanelaEFDPrimeira(p, F_ExportacaoEFD202); }},
            {"TF_ExportacaoEFD308",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD308); }},
            {"TF_ExportacaoEFD306",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD306); }},
            {"TF_ExportacaoEFD303",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD303); }},
            {"TF_ExportacaoEFD218",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD218); }},
            {"TF_ExportacaoEFD219",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD219); }},
            {"TF_ExportacaoEFD221",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD221); }},
            {"TF_ExportacaoEFD301",
             [](const TParametrosGeracao& p) { return AbreJanelaEFD(p, F_ExportacaoEFD301); }},
        };
    for (const efd::TPerfilEFD& perfil : efd::PerfisEFD()) {
        auto it = janelas.find(perfil.Janela);
        if (it == janelas.end())
            throw platform::Error("Janela " + perfil.Janela + " do leiaute " + perfil.Leiaute +
                                  " não existe");
        RegistraGerador(perfil.Gerador, it->second);
        // The companies the layout's file counts, which the assessment's summary counts too.
        RegistraEscopoEFD(perfil.Leiaute, perfil.Escopo == efd::TEscopoEmpresas::Empresa ? "EMPRESA"
                                          : perfil.Escopo == efd::TEscopoEmpresas::MesmoCnpj
                                              ? "CNPJ"
                                              : "CNPJ_INSCRICAO");
        // What the assessment's period must carry for the layout's file.
        RegistraExigenciasEFD(perfil.Leiaute, {.ClassificacaoIndustrial = perfil.ExigeClassificacaoIndustrial,
                                               .EmailDoContador = perfil.ExigeEmailDoContador});
    }
}
