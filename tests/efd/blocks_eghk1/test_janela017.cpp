// The "017" window TF_ExportacaoEFD312: its caption, the "017" file through "&Gerar Arquivo", and the
// launch's entry "EFD:017".
#include <gtest/gtest.h>

#include "efd/current/tf_exportacaoefd312.h"
#include "efd_fixture.h"
#include "framework/geradores.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

TEST(JanelaEFD017, LaunchOpensTheWindowOfLayout017AndWritesItsFile) {
    erpdb::Fixture f;
    auto dataBase = std::make_unique<platform::db::Database>("Data_Base");
    dataBase->attach(&f.connection());
    ScopedScriptedDialogs dialogs;
    (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa, .ano = 2023, .mes = 12});
    // The accountant with the e-mail register 0100 requires.
    f.participant({.nome = "Contador de Teste",
                   .tipo = "F",
                   .cpfCnpj = "12345678909",
                   .email = "contador@escritorio.com.br"});
    TempDir dir;
    RegistraGeradoresEFD();
    const TGerador* gerador = ProcuraGerador("EFD:017");
    ASSERT_NE(gerador, nullptr);
    TParametrosGeracao p;
    p.IdApuracaoIcms = static_cast<int>(apuracao);
    p.CodigoEmpresa = empresa;
    p.DataInicial = DateTime::fromCivil(2023, 12, 1);
    p.DataFinal = DateTime::fromCivil(2023, 12, 31);
    p.Versao = "017";
    p.CaminhoArquivo = (dir / "efd.txt").string();
    (*dialogs).answer(mrOk, "Processamento Concluído!");
    std::string caption;
    whenModalShown([&](Form& janela) {
        auto& w = dynamic_cast<TF_ExportacaoEFD312&>(janela);
        caption = w.caption();
        w.B_Imprime->click();
        w.close();
    });
    EXPECT_EQ((*gerador)(p), TResultadoGeracao::Gerado);
    application().processMessages();
    EXPECT_EQ(caption, "Escrituração Fiscal Digital - V. 3.1.2");
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "017"), std::vector<std::string>{});
    EXPECT_EQ(a.Linhas.front().Campo(1), "017");
    EXPECT_EQ(a.Linhas.front().Campo(3), "01122023");
    EXPECT_EQ((*dialogs).pending(), 0u);
    clearModalActions();
    LimpaGeradores();
}

} // namespace
