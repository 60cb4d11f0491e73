// The "010" window TF_ExportacaoEFD218: the inventory rebuild, which replaces the stored lines of its
// own base date only. (Its launch, as every row's: test_lancamento.cpp; a refused run:
// test_janela_recusas.cpp.)
#include <gtest/gtest.h>

#include "efd/layouts/tf_exportacaoefd218.h"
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

class JanelaEFD010 : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110042490114"});
        apuracao = f.assessment({.empresa = empresa, .ano = 2016, .mes = 11});
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
        const auto cli = f.participant({.nome = "Cliente Ltda"});
        f.document({.empresa = empresa,
                    .participante = cli,
                    .emissao = DateTime::fromCivil(2016, 11, 10),
                    .itens = {{.material = f.item({})}}});
        RegistraGeradoresEFD();
        parametros.IdApuracaoIcms = static_cast<int>(apuracao);
        parametros.CodigoEmpresa = empresa;
        parametros.DataInicial = DateTime::fromCivil(2016, 11, 1);
        parametros.DataFinal = DateTime::fromCivil(2016, 11, 30);
        parametros.Versao = "010";
        parametros.CaminhoArquivo = (dir / "efd.txt").string();
    }
    void TearDown() override {
        LimpaGeradores();
        JanelaTeste::TearDown();
    }
    ScriptedDialogService& dialogs() { return *dialogs_; }

    int empresa = 0;
    long long apuracao = 0;
    TempDir dir;
    TParametrosGeracao parametros;
};

TEST_F(JanelaEFD010, InventoryRebuildKeepsTheLinesOfAnotherBaseDate) {
    auto linha = [&](int id, const char* dia) {
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, "
            "DATA_FINAL, DATA_BASE, COD_ITEM, QTD) VALUES (" +
            std::to_string(id) + ", '" + std::to_string(empresa) +
            "', TO_DATE('01/11/2016', 'DD/MM/YYYY'), TO_DATE('30/11/2016', 'DD/MM/YYYY'), "
            "TO_DATE('" +
            dia + "', 'DD/MM/YYYY'), 'X', 1)");
    };
    linha(500, "15/11/2016");
    linha(501, "30/11/2016");
    auto* w = Form::create<TF_ExportacaoEFD218>(
        nullptr, empresa, static_cast<int>(apuracao), 1, DateTime::fromCivil(2016, 11, 1),
        DateTime::fromCivil(2016, 11, 30), (dir / "efd.txt").string(), platform::Variant());
    w->show();
    w->CheckBox2->setChecked(true);
    EXPECT_EQ(w->cxdDataBase->text(), "30/11/2016");
    w->cxRadioGroup3->setItemIndex(0);
    dialogs().answer(mrYes, "sobrepor os Valores do Último Processamento");
    w->SpeedButton1->click();
    auto existe = [&](int id) {
        return f.connection()
                   .selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD WHERE ID_INVENTARIO_EFD = " +
                                std::to_string(id))
                   .asInt64() == 1;
    };
    EXPECT_TRUE(existe(500));
    EXPECT_FALSE(existe(501));
    w->free();
}

} // namespace
