// The windows of layouts "005" (TF_ExportacaoEFD204B), "006" (TF_ExportacaoEFD209B) and "007"
// (TF_ExportacaoEFD211): the failure path of a run. (What each shows and its launch, as every row's:
// test_lancamento.cpp.)
#include <gtest/gtest.h>

#include "efd/layouts/tf_exportacaoefd204b.h"
#include "efd/layouts/tf_exportacaoefd209b.h"
#include "efd/layouts/tf_exportacaoefd211.h"
#include "efd_fixture.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

struct Caso {
    std::string leiaute, janela, legenda;
    int ano, mes;
    bool avaliacao; // "Valor Unitário Baseado em" offered
};
const Caso kCasos[] = {
    {"005", "TF_ExportacaoEFD204B", "Escrituração Fiscal Digital - V. 2.0.4B", 2012, 3, false},
    {"006", "TF_ExportacaoEFD209B", "Escrituração Fiscal Digital - V. 2.0.9B", 2012, 9, false},
    {"007", "TF_ExportacaoEFD211", "Escrituração Fiscal Digital - V. 2.0.11", 2013, 11, true},
};

class JanelasEFD005a007 : public ::testing::Test {
protected:
    void SetUp() override {
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        (*dialogs_).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
    }
    void TearDown() override {
        EXPECT_EQ((*dialogs_).pending(), 0u) << "dialog answers left unused";
        clearModalActions();
        LimpaGeradores();
        application().processMessages();
        dataBase.reset();
    }
    TParametrosGeracao Parametros(const Caso& c, const std::string& caminho) {
        const auto apuracao = f.assessment({.empresa = empresa, .ano = c.ano, .mes = c.mes});
        TParametrosGeracao p;
        p.IdApuracaoIcms = static_cast<int>(apuracao);
        p.CodigoEmpresa = empresa;
        p.GeraBloco1010 = 1;
        p.DataInicial = DateTime::fromCivil(c.ano, c.mes, 1);
        p.DataFinal = platform::lastDayOfMonth(p.DataInicial);
        p.Versao = c.leiaute;
        p.CaminhoArquivo = caminho;
        return p;
    }
    ScriptedDialogService& dialogs() { return *dialogs_; }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    int empresa = 0;
    TempDir dir;
};

// A refused run (no accountant's configuration) and a failed one (a path that cannot be written):
// the messages, "not generated" to the launch, the earlier file kept.
TEST_F(JanelasEFD005a007, RefusedOrFailedRunKeepsTheEarlierFile) {
    const Caso& c = kCasos[0];
    const auto caminho = dir / "efd.txt";
    std::ofstream(caminho) << "arquivo anterior";
    const TParametrosGeracao p = Parametros(c, caminho.string());
    f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET NOME_CONTADOR = NULL");
    auto* w = Form::create<TF_ExportacaoEFD204B>(nullptr, empresa, p.IdApuracaoIcms, p.DataInicial,
                                                 p.DataFinal, "  " + caminho.string() + " ");
    w->show();
    EXPECT_EQ(w->v_caminhoArquivo, caminho.string());
    dialogs()
        .answer(mrOk,
                "Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado!")
        .answer(mrOk, "Erro ao tentar gerar o arquivo!");
    EXPECT_THROW(w->B_ImprimeClick(), platform::Abort);
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(Conteudo(caminho), "arquivo anterior");
    f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET NOME_CONTADOR = 'Contador'");
    w->v_caminhoArquivo = (dir / "nao-existe" / "efd.txt").string();
    dialogs().answer(mrOk, "Erro ao tentar gerar o arquivo!");
    EXPECT_THROW(w->B_ImprimeClick(), platform::IoError);
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(dir.arquivos(), std::vector<std::string>{"efd.txt"});
    w->free();
}

// The launch's inventory account reaches the run (H010 COD_CTA, required by the guides of 2012
// and 2013, 2.0.9 to 2.0.13, H010 field 10) although these windows show no account of their own.
TEST_F(JanelasEFD005a007, TheLaunchsInventoryAccountReachesTheRun) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.leiaute);
        RegistraGeradoresEFD();
        TParametrosGeracao p = Parametros(c, (dir / ("efd-" + c.leiaute + ".txt")).string());
        p.ContaContabil = platform::Variant(std::int64_t{77});
        bool visto = false;
        whenModalShown([&](Form& janela) {
            auto& w = dynamic_cast<TF_ExportacaoEFD316&>(janela);
            EXPECT_EQ(w.caption(), c.legenda);
            EXPECT_FALSE(w.DBEdtConta->isVisible());
            EXPECT_EQ(w.Opcoes().ContaContabil.asInt64(), 77);
            visto = true;
            janela.close();
        });
        const TGerador* gerador = ProcuraGerador("EFD:" + c.leiaute);
        ASSERT_NE(gerador, nullptr);
        (*gerador)(p);
        application().processMessages();
        EXPECT_TRUE(visto);
    }
}

} // namespace
