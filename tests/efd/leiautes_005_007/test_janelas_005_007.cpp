// The windows of layouts "005" (TF_ExportacaoEFD204B), "006" (TF_ExportacaoEFD209B) and "007"
// (TF_ExportacaoEFD211): the launch's inventory account reaches the run. (What each shows and its
// launch, as every row's: test_lancamento.cpp; a refused or failed run: test_janela_recusas.cpp.)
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
#include "tests/support/janela_teste.h"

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

class JanelasEFD005a007 : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
    }
    void TearDown() override {
        LimpaGeradores();
        JanelaTeste::TearDown();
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

    int empresa = 0;
    TempDir dir;
};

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
