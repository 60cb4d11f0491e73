#include "efd/current/tf_exportacaoefd312.h"
#include "efd/current/tf_exportacaoefd316.h"
#include "framework/geradores.h"
#include "platform/ui/application.h"

void RegistraGeradoresEFD() {
    RegistraGeradorEFD017();
    RegistraGerador("EFD:018", [](const TParametrosGeracao& p) {
        auto* janela = platform::ui::Form::create<TF_ExportacaoEFD316>(
            nullptr, p.CodigoEmpresa, p.IdApuracaoIcms, p.GeraBloco1010, p.DataInicial, p.DataFinal,
            p.CaminhoArquivo, p.ContaContabil);
        F_ExportacaoEFD316 = janela;
        janela->showModal();
        const bool gerado = janela->ArquivoGerado;
        janela->release();
        F_ExportacaoEFD316 = nullptr;
        return gerado ? TResultadoGeracao::Gerado : TResultadoGeracao::NaoGerado;
    });
}
