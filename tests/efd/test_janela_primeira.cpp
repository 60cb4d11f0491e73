// The windows of the first generation (TF_ExportacaoEFD203, TF_ExportacaoEFD, TF_ExportacaoEFD202)
// as the launch runs them: each entry "EFD:002" to "EFD:004" opens its window with the company,
// the period and the path locked, "&Gerar Arquivo" writes the file, and a refused run shows its
// message and the one failure message, writes no file and answers "not generated".
#include <gtest/gtest.h>

#include "efd/current/tf_exportacaoefd203.h"
#include "efd/current/tf_exportacaoefd316.h"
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

TEST_F(JanelaEFDPrimeira, EachLaunchEntryOpensItsWindowLockedAndWritesTheFile) {
    struct Caso {
        std::string versao, legenda, nome;
        int ano;
    };
    const Caso casos[] = {{"002", "Escrituração Fiscal Digital  - V. 2.0.2", "F_ExportacaoEFD202", 2009},
                          {"003", "Escrituração Fiscal Digital", "F_ExportacaoEFD", 2010},
                          {"004", "Escrituração Fiscal Digital - V. 2.0.3", "F_ExportacaoEFD203", 2011}};
    for (const int ano : {2009, 2010, 2011})
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        const TGerador* gerador = ProcuraGerador("EFD:" + c.versao);
        ASSERT_NE(gerador, nullptr);
        const TParametrosGeracao p = Parametros(c.versao, c.ano);
        dialogs().answer(mrOk, "Processamento Concluído!");
        whenModalShown([&](Form& janelaModal) {
            auto& w = dynamic_cast<TF_ExportacaoEFD203&>(janelaModal);
            EXPECT_EQ(w.caption(), c.legenda);
            EXPECT_EQ(w.name(), c.nome);
            EXPECT_EQ(w.MemoEmpresa->lines(), std::vector<std::string>{std::to_string(empresa)});
            EXPECT_EQ(w.Edit_Data_Inicial->text(), "01/11/" + std::to_string(c.ano));
            EXPECT_EQ(w.Edit_Data_Final->text(), "30/11/" + std::to_string(c.ano));
            // Block H is off at show: no base date until "Gerar Bloco H" is ticked.
            EXPECT_EQ(w.cxDateEdit1->text(), "");
            EXPECT_EQ(w.Edit1->text(), p.CaminhoArquivo);
            // The parameters the launch hands over stay locked, whatever the user toggles.
            EXPECT_TRUE(w.MemoEmpresa->isReadOnly());
            EXPECT_FALSE(w.Edit_Data_Inicial->isEnabled());
            EXPECT_FALSE(w.Edit_Data_Final->isEnabled());
            EXPECT_TRUE(w.Edit1->isReadOnly());
            w.CheckBox2->setChecked(true);
            w.CheckBox2->setChecked(false);
            EXPECT_FALSE(w.Edit_Data_Inicial->isEnabled());
            EXPECT_FALSE(w.b_empresa->isEnabled());
            EXPECT_FALSE(w.SpeedButton2->isEnabled());
            w.B_Imprime->click();
            w.close();
        });
        EXPECT_EQ((*gerador)(p), TResultadoGeracao::Gerado);
        application().processMessages();
        const ArquivoEFD a = LeArquivoEFD(p.CaminhoArquivo, c.versao);
        EXPECT_EQ(VerificaArquivoEFD(a, c.versao), std::vector<std::string>{});
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), c.versao);
        EXPECT_EQ(a.Registros("C100").size(), 1u);
    }
}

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
