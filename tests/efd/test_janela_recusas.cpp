// Runs the windows refuse or fail, as the user meets them: in the window of each generation, through
// its launch entry (a company without a state registration or the exercise configuration, a period
// without the accountant, a postal code of no city, a folder that does not exist: the message, then
// the one failure message, "not generated" and the earlier file kept); an inventory base date after the
// period typed in the window of "018", refused before the window or the run builds a line for it;
// a line typed in the inventory grid and the window closed with "Sair" is posted.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "framework/geradores.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/support/janela_teste.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

class RecusaDaJanelaEFD : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        Contador(f);
        cliente = f.participant({.nome = "Cliente Ltda"});
        RegistraGeradoresEFD();
    }
    void TearDown() override {
        LimpaGeradores();
        JanelaTeste::TearDown();
    }

    std::int64_t cliente = 0;
};

// A refused or failed run in the window of each generation, through its launch entry: the check's
// message (an error), then the one failure message, "not generated" to the launch (the assessment
// stamps nothing), the file of an earlier run kept as it was and no other file. A row per cause.
TEST_F(RecusaDaJanelaEFD, ARefusedOrFailedRunKeepsTheEarlierFileInTheWindowOfEachGeneration) {
    enum class Como { Recusa, Falha }; // raised from "&Gerar Arquivo": Abort, or the file's error
    struct Caso {
        const char* nome;
        std::string leiaute;
        int ano, mes;
        std::string inscricao; // the company's state registration (" ": none)
        // The break, over the company and its period's assessment.
        std::function<void(platform::db::Connection&, int empresa, std::int64_t apuracao)> quebra;
        std::string arquivo; // the path below the folder ("nao-existe/...": a folder that does not exist)
        Como como;
        std::function<std::vector<std::string>(int empresa)> mensagens;
        bool caminhoComEspacos = false; // the path handed over with blanks around it: the window trims it
    };
    const auto semContador = [](platform::db::Connection& c, int, std::int64_t a) {
        c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET NOME_CONTADOR = NULL WHERE ID_APURACAO_ICMS = " +
                  std::to_string(a));
    };
    const auto nada = [](platform::db::Connection&, int, std::int64_t) {};
    const std::string falha = "Erro ao tentar gerar o arquivo!";
    const auto so = [falha](std::string recusa) {
        return [recusa, falha](int) { return std::vector<std::string>{recusa, falha}; };
    };
    const auto semInscricao = [falha](int empresa) {
        return std::vector<std::string>{
            "A empresa " + std::to_string(empresa) +
                " - Alfa Ltda não tem Inscrição Estadual cadastrada! O arquivo EFD exige a Inscrição "
                "Estadual do "
                "estabelecimento (registro 0000). Por favor, verifique o cadastro da empresa! ",
            falha};
    };
    const std::string semConfiguracao =
        "Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado!";
    const Caso casos[] = {
        {"002 without the exercise configuration", "002", 2009, 11, "110.042.490.114", nada, "efd.txt",
         Como::Recusa, so(semConfiguracao + " ")},
        {"002 without state registration", "002", 2009, 11, " ", nada, "efd.txt", Como::Recusa, semInscricao},
        {"003 without state registration", "003", 2010, 11, " ", nada, "efd.txt", Como::Recusa, semInscricao},
        {"004 without state registration", "004", 2011, 11, " ", nada, "efd.txt", Como::Recusa, semInscricao},
        {"005 without the accountant", "005", 2012, 3, "", semContador, "efd.txt", Como::Recusa,
         so(semConfiguracao), true},
        {"009 into a folder that does not exist", "009", 2015, 11, "", nada, "nao-existe/efd.txt",
         Como::Falha, [falha](int) { return std::vector<std::string>{falha}; }},
        {"010 with a postal code of no city", "010", 2016, 11, "110042490114",
         [](platform::db::Connection& c, int e, std::int64_t) {
             c.execute("UPDATE OBRIX_FIS.EMPRESA SET CEP = '99999-999' WHERE CODIGO_EMPRESA = " +
                       std::to_string(e));
         },
         "efd.txt", Como::Recusa,
         so("O CEP da empresa (99999-999) não está cadastrado com o código IBGE do município! Por favor, "
            "verifique!")},
        {"018 without the accountant", "018", 2024, 11, "", semContador, "efd.txt", Como::Recusa,
         so(semConfiguracao)},
        {"018 into a folder that does not exist", "018", 2024, 11, "", nada, "nao-existe/efd.txt",
         Como::Falha, [falha](int) { return std::vector<std::string>{falha}; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool primeira = c.leiaute <= "004";
        const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = c.inscricao});
        const auto apuracao =
            f.assessment({.empresa = empresa, .ano = c.ano, .mes = c.mes, .fechada = primeira});
        f.document({.empresa = empresa,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(c.ano, c.mes, 5),
                    .itens = {{.material = f.item({})}}});
        c.quebra(f.connection(), empresa, apuracao);
        TempDir dir;
        const auto anterior = dir / "efd.txt";
        std::ofstream(anterior) << "arquivo anterior";
        const TGerador* gerador = ProcuraGerador("EFD:" + c.leiaute);
        ASSERT_NE(gerador, nullptr);
        TParametrosGeracao p;
        if (!primeira) p.IdApuracaoIcms = static_cast<int>(apuracao);
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(c.ano, c.mes, 1);
        p.DataFinal = platform::lastDayOfMonth(p.DataInicial);
        p.Versao = c.leiaute;
        const std::string caminho = (dir / c.arquivo).string();
        p.CaminhoArquivo = c.caminhoComEspacos ? "  " + caminho + " " : caminho;
        const std::vector<std::string> mensagens = c.mensagens(empresa);
        for (const std::string& m : mensagens)
            (*dialogs_).answer(mrOk, m);
        const std::size_t antes = (*dialogs_).shown().size();
        whenModalShown([&](Form& janela) {
            auto& w = dynamic_cast<TF_ExportacaoEFD316&>(janela);
            EXPECT_EQ(w.v_caminhoArquivo, caminho);
            if (c.como == Como::Recusa)
                EXPECT_THROW(w.B_ImprimeClick(), platform::Abort);
            else
                EXPECT_THROW(w.B_ImprimeClick(), platform::IoError);
            EXPECT_FALSE(w.ArquivoGerado);
            w.close();
        });
        EXPECT_EQ((*gerador)(p), TResultadoGeracao::NaoGerado);
        application().processMessages();
        EXPECT_EQ((*dialogs_).pending(), 0u);
        // The check's message is an error.
        ASSERT_GT((*dialogs_).shown().size(), antes);
        if (c.como == Como::Recusa) {
            EXPECT_EQ((*dialogs_).shown()[antes].kind, MsgKind::Error);
        }
        EXPECT_EQ(Conteudo(anterior), "arquivo anterior");
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{"efd.txt"});
    }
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
