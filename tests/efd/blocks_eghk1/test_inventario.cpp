// The inventory editor of register H010 in TF_ExportacaoEFD316: the stored lines built from the
// system's stock, kept or emptied by the inclusion option, edited in the grid (typed values kept,
// a negative quantity refused), and the file's H010 lines taken from them.
#include <gtest/gtest.h>

#include "efd/current/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "estoque.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

class EditorInventario : public ::testing::Test {
protected:
    void SetUp() override {
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        (*dialogs_).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa});
        material = f.item({.nome = "Parafuso", .unidade = "KG"});
        outro = f.item({.nome = "Arruela", .unidade = "UN"});
        Estoque e(f.connection());
        e.familia(material);
        e.entrada(empresa, e.almoxarifado(empresa), material, 3.5, 7);
        janela = Form::create<TF_ExportacaoEFD316>(
            nullptr, empresa, static_cast<int>(apuracao), 1, DateTime::fromCivil(2024, 11, 1),
            DateTime::fromCivil(2024, 11, 30), (dir / "efd.txt").string(), platform::Variant());
        janela->show();
        janela->CheckBox2->setChecked(true);
        janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
    }
    void TearDown() override {
        EXPECT_EQ((*dialogs_).pending(), 0u) << "dialog answers left unused";
        clearModalActions();
        if (janela) janela->free();
        application().processMessages();
        dataBase.reset();
    }
    // Builds the stored lines with the inclusion option, confirming its question.
    void Monta(int opcao, const char* pergunta) {
        janela->cxRadioGroup3->setItemIndex(opcao);
        (*dialogs_).answer(mrYes, pergunta);
        janela->SpeedButton1->click();
    }
    std::vector<std::string> Linha(int recNo) {
        std::vector<std::string> v;
        DBGrid* g = janela->EditorInventario->cxGridInventario;
        for (const char* c :
             {"colCodigo", "colDescricao", "colTipo", "colUnid", "colQtde", "colValor", "colTotal"})
            v.push_back(g->textAt(recNo, g->columnByName(c)));
        return v;
    }
    long long Linhas(const std::string& onde = "1 = 1") {
        return f.connection()
            .selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD WHERE " + onde)
            .asInt64();
    }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    int empresa = 0;
    long long apuracao = 0;
    std::int64_t material = 0, outro = 0;
    TF_ExportacaoEFD316* janela = nullptr;
    TempDir dir;
};

TEST_F(EditorInventario, SystemValuesAreStoredAndShown) {
    // Ticking the block opens the editor: the grid, the inclusion option, the build button.
    EXPECT_TRUE(janela->chkRegistroH010->checked());
    EXPECT_TRUE(janela->GroupBoxH010->isVisibleTo(janela));
    EXPECT_TRUE(janela->cxRadioGroup3->isVisibleTo(janela));
    EXPECT_TRUE(janela->SpeedButton1->isEnabled());
    EXPECT_FALSE(janela->b_AdicionaProduto->isEnabled());
    // A line of another base date of the period goes with any rebuild.
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL,"
        " DATA_BASE, COD_ITEM, QTD) VALUES (500, '" +
        std::to_string(empresa) +
        "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'),"
        " TO_DATE('15/11/2024', 'DD/MM/YYYY'), 'X', 1)");
    Monta(0, "sobrepor os Valores do Último Processamento");
    EXPECT_EQ(Linhas("ID_INVENTARIO_EFD = 500"), 0);
    ASSERT_EQ(janela->EditorInventario->cxGridInventario->rowCount(), 1);
    EXPECT_EQ(Linha(1), (std::vector<std::string>{"M" + std::to_string(material), "Parafuso", "Próprio", "KG",
                                                  "3,500", "2,000000", "7,00"}));
    EXPECT_TRUE(janela->b_AdicionaProduto->isEnabled());
}

TEST_F(EditorInventario, TypedValuesAreSavedAsTypedAndANegativeQuantityIsRefused) {
    Monta(2, "APAGAR os dados");
    EXPECT_EQ(janela->EditorInventario->cxGridInventario->rowCount(), 0);
    EXPECT_EQ(Linhas(), 0);
    auto& q = janela->EditorInventario->Q_InventarioEFD;
    janela->b_AdicionaProduto->click();
    q.fieldByName("COD_ITEM").setValue("M" + std::to_string(outro));
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Arruela"); // looked up by the code
    EXPECT_EQ(q.fieldByName("UNID").asString(), "UN");
    q.fieldByName("QTD").setValue(2.125);
    q.fieldByName("VL_UNIT").setValue(3.25);
    q.post();
    EXPECT_EQ(Linha(1), (std::vector<std::string>{"M" + std::to_string(outro), "Arruela", "Próprio", "UN",
                                                  "2,125", "3,250000", "6,91"}));
    auto gravado = [&](const char* coluna) {
        return f.connection()
            .selectValue(std::string("SELECT ") + coluna + " FROM OBRIX_FIS.INVENTARIO_EFD")
            .asFloat();
    };
    EXPECT_DOUBLE_EQ(gravado("QTD"), 2.125);
    EXPECT_DOUBLE_EQ(gravado("VL_UNIT"), 3.25);
    EXPECT_DOUBLE_EQ(gravado("VL_ITEM"), 6.91);
    EXPECT_FALSE(f.connection().inTransaction()); // committed at once
    // A negative quantity is refused and the stored line keeps its value.
    q.edit();
    q.fieldByName("QTD").setValue(-1.0);
    EXPECT_THROW(q.post(), platform::Error);
    q.cancel();
    EXPECT_DOUBLE_EQ(gravado("QTD"), 2.125);
    // The file's H010 is the editor's line ("Vazio" with a line typed by hand).
    (*dialogs_).answer(mrOk, "Processamento Concluído!");
    janela->B_Imprime->click();
    ASSERT_TRUE(janela->ArquivoGerado);
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("H010").at(0).Campos,
              (std::vector<std::string>{"H010", "M" + std::to_string(outro), "UN", "2,125", "3,250000",
                                        "6,91", "0", "", "", "246", "6,91"}));
    // Deleting the line after the confirmation.
    (*dialogs_).answer(mrYes, "Deseja excluir registro?");
    janela->b_ExcluiProduto->click();
    EXPECT_EQ(Linhas(), 0);
}

TEST_F(EditorInventario, LastProcessingKeepsTheStoredLines) {
    Monta(0, "sobrepor");
    f.connection().execute("UPDATE OBRIX_FIS.INVENTARIO_EFD SET QTD = 9, VL_ITEM = 18");
    Monta(1, "trazer os dados do Último Processamento");
    EXPECT_EQ(Linha(1)[4], "9,000");
    EXPECT_EQ(Linhas(), 1);
}

} // namespace
