// The windows of the first generation (TF_ExportacaoEFD203, TF_ExportacaoEFD, TF_ExportacaoEFD202)
// as the launch runs them: a refused run shows its message and the one failure message, writes no
// file and answers "not generated". (Each entry opening its window locked and writing its file, as
// every row's: test_lancamento.cpp.)
#include <gtest/gtest.h>

#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "framework/geradores.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

class JanelaEFDPrimeira : public ::testing::Test {
protected:
    void SetUp() override {
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        (*dialogs_).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
        const auto cli = f.participant({.nome = "Cliente Ltda"});
        for (const int ano : {2009, 2010, 2011}) {
            f.document({.empresa = empresa,
                        .participante = cli,
                        .emissao = DateTime::fromCivil(ano, 11, 5),
                        .itens = {{.material = f.item({})}}});
            f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        }
        RegistraGeradoresEFD();
    }
    void TearDown() override {
        EXPECT_EQ((*dialogs_).pending(), 0u) << "dialog answers left unused";
        clearModalActions();
        LimpaGeradores();
        application().processMessages();
        dataBase.reset();
    }
    TParametrosGeracao Parametros(const std::string& versao, int ano) const {
        TParametrosGeracao p;
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(ano, 11, 1);
        p.DataFinal = DateTime::fromCivil(ano, 11, 30);
        p.Versao = versao;
        p.CaminhoArquivo = (dir / ("efd-" + versao + ".txt")).string();
        return p;
    }
    ScriptedDialogService& dialogs() { return *dialogs_; }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    int empresa = 0;
    TempDir dir;
};

TEST_F(JanelaEFDPrimeira, RefusedRunShowsItsMessageAndTheFailureAndWritesNoFile) {
    // No exercise configuration (also for "002"): the refusal, then the failure message.
    const TGerador* gerador = ProcuraGerador("EFD:002");
    ASSERT_NE(gerador, nullptr);
    const TParametrosGeracao p = Parametros("002", 2009);
    dialogs()
        .answer(
            mrOk,
            "Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado! ")
        .answer(mrOk, "Erro ao tentar gerar o arquivo!");
    whenModalShown([&](Form& janelaModal) {
        auto& w = dynamic_cast<TF_ExportacaoEFD203&>(janelaModal);
        EXPECT_THROW(w.B_ImprimeClick(), platform::Abort);
        EXPECT_FALSE(w.ArquivoGerado);
        w.close();
    });
    EXPECT_EQ((*gerador)(p), TResultadoGeracao::NaoGerado);
    application().processMessages();
    EXPECT_EQ(dialogs().shown().front().kind, MsgKind::Error);
    EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
}

} // namespace
