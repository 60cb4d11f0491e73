// Runs the windows refuse before anything is written, as the user meets them: a company without a
// state registration in the windows of the first generation (each entry "EFD:002" to "EFD:004"
// refuses as the later codes do: the message naming the company, then the one failure message, no
// file and "not generated", so the assessment stamps nothing); an inventory base date after the
// period typed in the window of "018", refused before the window or the run builds a line for it;
// a line typed in the inventory grid and the window closed with "Sair" is posted.
#include <gtest/gtest.h>

#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd/layouts/tf_exportacaoefd316.h"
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

TEST(JanelaEFDRecusas, TheFirstGenerationRefusesACompanyWithoutStateRegistration) {
    erpdb::Fixture f;
    platform::db::Database dataBase("Data_Base");
    dataBase.attach(&f.connection());
    ScopedScriptedDialogs dialogs;
    (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
    const int empresa = f.company({.razaoSocial = "Sem Inscricao Ltda", .inscricaoEstadual = " "});
    const auto cli = f.participant({.nome = "Cliente Ltda"});
    for (const int ano : {2009, 2010, 2011}) {
        f.document({.empresa = empresa,
                    .participante = cli,
                    .emissao = DateTime::fromCivil(ano, 11, 5),
                    .itens = {{.material = f.item({})}}});
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
    }
    RegistraGeradoresEFD();
    TempDir dir;
    const std::string recusa =
        "A empresa " + std::to_string(empresa) +
        " - Sem Inscricao Ltda não tem Inscrição Estadual cadastrada! O arquivo EFD exige a "
        "Inscrição Estadual do estabelecimento (registro 0000). Por favor, verifique o "
        "cadastro da empresa! ";
    for (const auto& [versao, ano] :
         {std::pair{"002", 2009}, std::pair{"003", 2010}, std::pair{"004", 2011}}) {
        SCOPED_TRACE(versao);
        const TGerador* gerador = ProcuraGerador(std::string("EFD:") + versao);
        ASSERT_NE(gerador, nullptr);
        TParametrosGeracao p;
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(ano, 11, 1);
        p.DataFinal = DateTime::fromCivil(ano, 11, 30);
        p.Versao = versao;
        p.CaminhoArquivo = (dir / (std::string("efd-") + versao + ".txt")).string();
        (*dialogs).answer(mrOk, recusa).answer(mrOk, "Erro ao tentar gerar o arquivo!");
        whenModalShown([&](Form& janelaModal) {
            auto& w = dynamic_cast<TF_ExportacaoEFD203&>(janelaModal);
            EXPECT_THROW(w.B_ImprimeClick(), platform::Abort);
            EXPECT_FALSE(w.ArquivoGerado);
            w.close();
        });
        EXPECT_EQ((*gerador)(p), TResultadoGeracao::NaoGerado);
        application().processMessages();
        EXPECT_EQ((*dialogs).pending(), 0u);
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
    }
    clearModalActions();
    LimpaGeradores();
    application().processMessages();
}

TEST(JanelaEFDRecusas, ABaseDateAfterThePeriodIsRefusedBeforeAnythingIsWritten) {
    erpdb::Fixture f;
    platform::db::Database dataBase("Data_Base");
    dataBase.attach(&f.connection());
    ScopedScriptedDialogs dialogs;
    (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
    const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
    const auto apuracao = f.assessment({.empresa = empresa});
    Contador(f);
    f.document({.empresa = empresa, .participante = f.participant({}), .itens = {{.material = f.item({})}}});
    TempDir dir;
    auto* w = Form::create<TF_ExportacaoEFD316>(
        nullptr, empresa, static_cast<int>(apuracao), 1, DateTime::fromCivil(2024, 11, 1),
        DateTime::fromCivil(2024, 11, 30), (dir / "efd.txt").string(), platform::Variant());
    w->show();
    w->CheckBox2->setChecked(true);
    w->chkRegistroH010->setChecked(false); // the system's stock, not the editor's lines
    w->cxdDataBase->setText("31/12/2099");
    (*dialogs)
        .answer(mrOk, "A Data Base do inventário (31/12/2099) é posterior ao fim do período do arquivo "
                      "(30/11/2024)! O registro H005 (DT_INV) não admite data posterior à data final do "
                      "arquivo. Por favor, verifique a Data Base do Bloco H!")
        .answer(mrOk, "Erro ao tentar gerar o arquivo!");
    EXPECT_THROW(w->B_ImprimeClick(), platform::Abort);
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ((*dialogs).pending(), 0u);
    EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
    // The period's end is accepted, and H005 carries it.
    w->cxdDataBase->setText("30/11/2024");
    (*dialogs).answer(mrOk, "Processamento Concluído!");
    w->B_Imprime->click();
    EXPECT_TRUE(w->ArquivoGerado);
    EXPECT_EQ(LeArquivoEFD(dir / "efd.txt", "018").Registros("H005").at(0).Campo("DT_INV"), "30112024");
    w->free();
    clearModalActions();
    application().processMessages();
}

// "Montar Inventário" and the run's own build check the base date before any line is stored.
TEST(JanelaEFDRecusas, NoInventoryLineIsBuiltForABaseDateTheFileRefuses) {
    erpdb::Fixture f;
    platform::db::Database dataBase("Data_Base");
    dataBase.attach(&f.connection());
    ScopedScriptedDialogs dialogs;
    (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
    (*dialogs).autoConfirmOk();
    const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
    const auto apuracao = f.assessment({.empresa = empresa});
    Contador(f);
    f.document({.empresa = empresa, .participante = f.participant({}), .itens = {{.material = f.item({})}}});
    const auto linhas = [&] {
        return f.connection().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64();
    };
    const std::string recusa =
        "A Data Base do inventário (31/12/2099) é posterior ao fim do período do arquivo "
        "(30/11/2024)!";
    struct Caso {
        const char* nome;
        bool montar; // "Montar Inventário"; otherwise the run with the editor's lines, none built
    };
    for (const Caso& caso : {Caso{"Montar Inventário", true}, Caso{"the run's own build", false}}) {
        SCOPED_TRACE(caso.nome);
        TempDir dir;
        auto* w = Form::create<TF_ExportacaoEFD316>(
            nullptr, empresa, static_cast<int>(apuracao), 1, DateTime::fromCivil(2024, 11, 1),
            DateTime::fromCivil(2024, 11, 30), (dir / "efd.txt").string(), platform::Variant());
        w->show();
        w->CheckBox2->setChecked(true);
        w->chkRegistroH010->setChecked(true);
        w->cxdDataBase->setText("31/12/2099");
        (*dialogs).clear();
        if (caso.montar)
            EXPECT_THROW(w->EditorInventario->SpeedButton1Click(), platform::Abort);
        else
            EXPECT_THROW(w->B_ImprimeClick(), platform::Abort);
        const auto textos = (*dialogs).texts();
        ASSERT_FALSE(textos.empty());
        EXPECT_NE(textos.front().find(recusa), std::string::npos) << textos.front();
        EXPECT_EQ(linhas(), 0);
        EXPECT_FALSE(w->ArquivoGerado);
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
        w->free();
        application().processMessages();
    }
    clearModalActions();
}

} // namespace
