// The windows of layouts "009" (TF_ExportacaoEFD214) and "008" (TF_ExportacaoEFD213): the launch's
// entries open them by name with their captions and sizes, "&Gerar Arquivo" writes the file of
// the code, and a run that cannot write its file reports the failure and "not generated".
#include <gtest/gtest.h>

#include "efd/current/tf_exportacaoefd213.h"
#include "efd/current/tf_exportacaoefd214.h"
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

struct Lancamento {
    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase = std::make_unique<platform::db::Database>("Data_Base");
    ScopedScriptedDialogs dialogs;
    int empresa = 0;
    std::int64_t apuracao = 0;
    TempDir dir;

    explicit Lancamento(int ano) {
        dataBase->attach(&f.connection());
        (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11});
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
        RegistraGeradoresEFD();
    }
    ~Lancamento() {
        clearModalActions();
        LimpaGeradores();
    }
    TParametrosGeracao Parametros(const std::string& versao, int ano, const std::string& caminho) const {
        TParametrosGeracao p;
        p.IdApuracaoIcms = static_cast<int>(apuracao);
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(ano, 11, 1);
        p.DataFinal = DateTime::fromCivil(ano, 11, 30);
        p.Versao = versao;
        p.CaminhoArquivo = caminho;
        return p;
    }
};

TEST(JanelaEFD009, LaunchOpensEachWindowByNameAndWritesTheFileOfItsCode) {
    struct Caso {
        std::string versao;
        int ano;
        std::string caption;
        std::string caixaEdicao; // the name of the inventory-editing box
        int largura;
    };
    const Caso casos[] = {{"009", 2015, "Escrituração Fiscal Digital - V. 2.0.14", "chkRegistroH010", 957},
                          {"008", 2014, "Escrituração Fiscal Digital - V. 2.0.13", "CheckBox1", 835}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        Lancamento l(c.ano);
        const TGerador* gerador = ProcuraGerador("EFD:" + c.versao);
        ASSERT_NE(gerador, nullptr);
        (*l.dialogs).answer(mrOk, "Processamento Concluído!");
        std::string caption, classe, caixa;
        int largura = 0;
        whenModalShown([&](Form& janela) {
            auto& w = dynamic_cast<TF_ExportacaoEFD316&>(janela);
            caption = w.caption();
            classe = w.metaObject()->className();
            caixa = w.chkRegistroH010->objectName().toStdString();
            largura = w.width();
            w.B_Imprime->click();
            w.close();
        });
        EXPECT_EQ((*gerador)(l.Parametros(c.versao, c.ano, (l.dir / "efd.txt").string())),
                  TResultadoGeracao::Gerado);
        application().processMessages();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(classe, c.versao == "009" ? "TF_ExportacaoEFD214" : "TF_ExportacaoEFD213");
        EXPECT_EQ(caixa, c.caixaEdicao);
        EXPECT_EQ(largura, c.largura);
        const ArquivoEFD a = LeArquivoEFD(l.dir / "efd.txt", c.versao);
        EXPECT_EQ(VerificaArquivoEFD(a, c.versao), std::vector<std::string>{});
        EXPECT_EQ(a.Linhas.front().Campo(1), c.versao);
        EXPECT_EQ((*l.dialogs).pending(), 0u);
    }
}

TEST(JanelaEFD009, AFileThatCannotBeWrittenIsReportedAndNotGenerated) {
    Lancamento l(2015);
    const TGerador* gerador = ProcuraGerador("EFD:009");
    ASSERT_NE(gerador, nullptr);
    (*l.dialogs).answer(mrOk, "Erro ao tentar gerar o arquivo!");
    bool gerado = true;
    whenModalShown([&](Form& janela) {
        auto& w = dynamic_cast<TF_ExportacaoEFD214&>(janela);
        try {
            w.B_ImprimeClick();
        } catch (const std::exception&) {
        }
        gerado = w.ArquivoGerado;
        w.close();
    });
    // The folder of the path does not exist.
    const std::string caminho = (l.dir / "nao-existe" / "efd.txt").string();
    EXPECT_EQ((*gerador)(l.Parametros("009", 2015, caminho)), TResultadoGeracao::NaoGerado);
    application().processMessages();
    EXPECT_FALSE(gerado);
    EXPECT_FALSE(std::filesystem::exists(caminho));
    EXPECT_EQ((*l.dialogs).pending(), 0u);
}

} // namespace
