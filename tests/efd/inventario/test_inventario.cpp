// The inventory editor of register H010 in TF_ExportacaoEFD316: the stored lines built from the
// system's stock, kept or emptied by the inclusion option, edited in the grid (typed values kept,
// a negative quantity refused), the file's H010 lines taken from them, and the lookups of the
// item code, the price table and the account.
#include <gtest/gtest.h>

#include <algorithm>

#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "framework/pesquisaglobal5.h"
#include "janela_inventario.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/support/geometria.h"

namespace {

using namespace efdtest;
using namespace platform::ui;

class EditorInventario : public ::testing::Test {
protected:
    void SetUp() override {
        outro = f.item({.nome = "Arruela", .unidade = "UN"});
        janela = CriaJanela<TF_ExportacaoEFD316>()(empresa, static_cast<int>(apuracao),
                                                   (dir / "efd.txt").string());
        janela->show();
        janela->CheckBox2->setChecked(true);
        janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
    }
    void TearDown() override {
        if (janela) janela->free();
    }
    // Builds the stored lines with the inclusion option, confirming its question.
    void Monta(int opcao, const char* pergunta) { MontaInventario(janela, dialogs_, opcao, pergunta); }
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

    // The company's period over the shared window set-up (closed and checked after TearDown): the
    // accountant, 3.5 kg of screws worth 7.00.
    PeriodoInventario periodo;
    erpdb::Fixture& f = periodo.f;
    ScopedScriptedDialogs& dialogs_ = periodo.dialogs_;
    const int empresa = periodo.empresa;
    const std::int64_t apuracao = periodo.apuracao;
    const std::int64_t material = periodo.material;
    std::int64_t outro = 0;
    Estoque& estoque = periodo.estoque;
    TF_ExportacaoEFD316* janela = nullptr;
    TempDir dir;
};

TEST_F(EditorInventario, SystemValuesAreStoredAndShown) {
    // Ticking the block opens the editor: the grid, the inclusion option, the build button.
    EXPECT_TRUE(janela->chkRegistroH010->checked());
    EXPECT_TRUE(janela->GroupBox1->isVisibleTo(janela));
    EXPECT_TRUE(janela->cxRadioGroup3->isVisibleTo(janela));
    EXPECT_TRUE(janela->SpeedButton1->isEnabled());
    EXPECT_FALSE(janela->b_AdicionaProduto->isEnabled());
    // A line of another base date of the period stays: a rebuild replaces the lines of its own.
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL,"
        " DATA_BASE, COD_ITEM, QTD) VALUES (500, '" +
        std::to_string(empresa) +
        "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'),"
        " TO_DATE('15/11/2024', 'DD/MM/YYYY'), 'X', 1)");
    Monta(0, "sobrepor os Valores do Último Processamento");
    EXPECT_EQ(Linhas("ID_INVENTARIO_EFD = 500"), 1);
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
    // The file's H010 is the editor's line ("Vazio" with a line typed by hand). No account was
    // chosen, which COD_CTA of the company's profile requires: the run lists it.
    (*dialogs_)
        .answer(mrNo, "O arquivo foi gerado com algumas Inconsistências!")
        .answer(mrOk, "Processamento Concluído!");
    janela->B_Imprime->click();
    ASSERT_TRUE(janela->ArquivoGerado);
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("H010").at(0).Campos,
              (std::vector<std::string>{"H010", "M" + std::to_string(outro), "UN", "2,125", "3,250000",
                                        "6,91", "0", "", "", "", "6,91"}));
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

// Each lookup runs the general lookup dialog; the scripted user checks what it lists and picks a
// row by the value of its first column.
void Escolhe(const std::string& coluna, const platform::Variant& valor,
             std::vector<std::string>* lista = nullptr) {
    whenModalShown([=](Form& janela) {
        auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(janela);
        if (lista)
            for (pesquisa.Query->first(); !pesquisa.Query->eof(); pesquisa.Query->next())
                lista->push_back(pesquisa.Query->fields(0).asString());
        ASSERT_TRUE(pesquisa.Query->locate(coluna, valor)) << coluna;
        pesquisa.B_OKClick();
    });
}

template <class Controle> void F3(Controle& controle) {
    int key = Qt::Key_F3;
    controle.onKeyDown(key, Qt::NoModifier);
}

TEST_F(EditorInventario, ItemLookupFillsTheLineWhereTheGridShowsIt) {
    Monta(2, "APAGAR os dados");
    DBGrid* g = janela->EditorInventario->cxGridInventario;
    janela->b_AdicionaProduto->click();
    // F3 outside the "Código" column opens nothing.
    g->setFocusedColumn(g->columnByName("colQtde"));
    int key = Qt::Key_F3;
    g->onKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(pendingModalActions(), 0);
    g->setFocusedColumn(g->columnByName("colCodigo"));
    std::vector<std::string> codigos;
    Escolhe("Código", "M" + std::to_string(outro), &codigos);
    g->onKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_EQ(codigos,
              (std::vector<std::string>{"M" + std::to_string(material), "M" + std::to_string(outro)}));
    auto& q = janela->EditorInventario->Q_InventarioEFD;
    q.fieldByName("QTD").setValue(4.0);
    q.fieldByName("VL_UNIT").setValue(1.5);
    q.post();
    EXPECT_EQ(Linha(1), (std::vector<std::string>{"M" + std::to_string(outro), "Arruela", "Próprio", "UN",
                                                  "4,000", "1,500000", "6,00"}));
    // A read-only grid (editing off) opens no lookup.
    g->setReadOnly(true);
    g->onKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(EditorInventario, PriceTableLookupPutsTheChosenTableInTheEdit) {
    f.connection().execute("INSERT INTO OBRIX_VEN.TABELA_PRECO (NSEQ_TABELAPRECO, NUMERO_TABELA, DESCRICAO, "
                           "CANCELADO) VALUES (71, '12', 'Tabela de balcão', 0)");
    f.connection().execute("INSERT INTO OBRIX_VEN.TABELA_PRECO (NSEQ_TABELAPRECO, NUMERO_TABELA, DESCRICAO, "
                           "CANCELADO) VALUES (72, '13', 'Tabela antiga', 1)");
    auto* editor = janela->EditorInventario.get();
    janela->cxRadioGroup2ValorUnitario->setItemIndex(2);
    editor->cxRadioGroup2ValorUnitarioClick();
    EXPECT_TRUE(editor->Btn_TabelaPreco->isVisibleTo(janela));
    EXPECT_EQ(janela->Ed_TabelaPreco->text(), "0");
    std::vector<std::string> tabelas;
    Escolhe("Número Tabela", "12", &tabelas);
    editor->Btn_TabelaPreco->click();
    EXPECT_EQ(tabelas, std::vector<std::string>{"12"}); // the cancelled table is not offered
    EXPECT_EQ(janela->Ed_TabelaPreco->text(), "12");
    EXPECT_EQ(editor->L_DescricaoTabela->caption(), "Tabela de balcão");
    EXPECT_EQ(janela->nSeq_TabelaPreco, 71);
    // F3 in the edit opens the same lookup; table "0" asks nothing and keeps the key.
    Escolhe("Número Tabela", "12");
    F3(*janela->Ed_TabelaPreco);
    janela->Ed_TabelaPreco->setText("0");
    EXPECT_TRUE(editor->Ed_TabelaPrecoExit());
    EXPECT_EQ(editor->L_DescricaoTabela->caption(), "<Nenhuma>");
    EXPECT_EQ(janela->nSeq_TabelaPreco, 71);
    // A cancelled table typed by hand is refused and the edit cleared.
    janela->Ed_TabelaPreco->setText("13");
    (*dialogs_).answer(mrOk, "Tabela de Preço não cadastrada ou está cancelada!");
    EXPECT_FALSE(editor->Ed_TabelaPrecoExit());
    EXPECT_EQ(janela->Ed_TabelaPreco->text(), "");
}

TEST_F(EditorInventario, AccountLookupOffersTheCompanysActiveAccounts) {
    const int matriz = f.company({.razaoSocial = "Matriz S/A"});
    const int outra = f.company({.razaoSocial = "Outra Ltda"});
    f.connection().execute("INSERT INTO OBRIX_FIS.FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) "
                           "VALUES (900, " +
                           std::to_string(matriz) + ", " + std::to_string(empresa) + ")");
    const auto conta = [&](int codigo, int dona, const char* classificacao, const char* descricao,
                           int ativa) {
        f.connection().execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, "
                               "CLASSIFICACAO, DESCRICAO, ATIVA) VALUES (" +
                               std::to_string(codigo) + ", " + std::to_string(dona) + ", '" + classificacao +
                               "', '" + descricao + "', " + std::to_string(ativa) + ")");
    };
    conta(801, empresa, "1.1.04.01", "Estoque de mercadorias", 1);
    conta(802, matriz, "1.1.04.02", "Estoque da matriz", 1);
    conta(803, empresa, "1.1.04.09", "Estoque encerrado", 0);
    conta(804, outra, "1.1.04.03", "Estoque de outra empresa", 1);
    std::vector<std::string> contas;
    Escolhe("Conta Contábil", "1.1.04.02", &contas);
    janela->b_conta_contabil->click();
    EXPECT_EQ(contas, (std::vector<std::string>{"1.1.04.01", "1.1.04.02"}));
    EXPECT_EQ(janela->DBEdtConta->text(), "1.1.04.02");
    EXPECT_EQ(janela->lblContaContabil->caption(), "Estoque da matriz");
    EXPECT_EQ(janela->getContaContabil().asInt64(), 802);
    // F3 in the edit opens the same lookup; a search in it keeps to the company's accounts.
    std::vector<std::string> achadas;
    whenModalShown([&](Form& janelaPesquisa) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(janelaPesquisa);
        EXPECT_EQ(p.ComboBox1->text(), "Descrição");
        EXPECT_EQ(p.ComboBox2->text(), "Contendo");
        p.Word_Search->setText("estoque");
        p.B_Localiza->click();
        for (p.Query->first(); !p.Query->eof(); p.Query->next())
            achadas.push_back(p.Query->fields(0).asString());
        ASSERT_TRUE(p.Query->locate("Conta Contábil", "1.1.04.01"));
        p.B_OKClick();
    });
    F3(*janela->DBEdtConta);
    EXPECT_EQ(achadas, (std::vector<std::string>{"1.1.04.01", "1.1.04.02"}));
    EXPECT_EQ(janela->lblContaContabil->caption(), "Estoque de mercadorias");
    EXPECT_EQ(janela->getContaContabil().asInt64(), 801);
}

TEST_F(EditorInventario, GridMenuFollowsTheButtonsAndBlockKMakesTheLinesReadOnly) {
    auto* editor = janela->EditorInventario.get();
    auto& q = editor->Q_InventarioEFD;
    EXPECT_EQ(editor->Adiciona1->caption(), "Adiciona");
    EXPECT_FALSE(editor->Modifica1->isEnabled());
    // Before the lines are built "Inclui Item" is disabled, and so is what its menu item does.
    editor->Adiciona1->click();
    EXPECT_NE(q.state(), platform::db::DataSetState::Insert);
    Monta(0, "sobrepor");
    editor->Adiciona1->click();
    EXPECT_EQ(q.state(), platform::db::DataSetState::Insert);
    q.cancel();
    (*dialogs_).answer(mrYes, "Deseja excluir registro?");
    editor->Exclui1->click();
    EXPECT_EQ(Linhas(), 0);
    // From the company's Block K start date on, the stored lines are shown read-only.
    Monta(0, "sobrepor");
    VigenciaBlocoK(f.connection(), empresa, platform::DateTime::fromCivil(2024, 1, 1));
    EsperaInventarioSomenteLeitura(janela);
    ASSERT_EQ(editor->cxGridInventario->rowCount(), 1);
    EXPECT_FALSE(editor->Adiciona1->isEnabled());
    editor->Exclui1->click(); // no question: the menu is off
    EXPECT_EQ(Linhas(), 1);
    // F3 in the read-only grid opens no lookup.
    DBGrid* g = editor->cxGridInventario;
    g->setFocusedColumn(g->columnByName("colCodigo"));
    int key = Qt::Key_F3;
    g->onKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(pendingModalActions(), 0);
}

// An item code that names no product or material is refused in the grid, and a stored line with
// such a code (kept from an earlier version) refuses the run naming it: H010 never names an item
// that 0200 does not list.
TEST_F(EditorInventario, AnUnknownItemIsRefusedInTheGridAndByTheRun) {
    Monta(2, "APAGAR os dados");
    auto& q = janela->EditorInventario->Q_InventarioEFD;
    janela->b_AdicionaProduto->click();
    q.fieldByName("COD_ITEM").setValue(std::string("ZZ-404"));
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "");
    q.fieldByName("QTD").setValue(1.0);
    q.fieldByName("VL_UNIT").setValue(5.0);
    try {
        q.post();
        ADD_FAILURE() << "an unknown item was saved";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("O item ZZ-404 não está cadastrado"), std::string::npos)
            << e.what();
    }
    q.cancel();
    EXPECT_EQ(Linhas(), 0);

    f.connection().execute("INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, "
                           "DATA_FINAL, DATA_BASE,"
                           " COD_ITEM, UNID, QTD, VL_UNIT, VL_ITEM) VALUES (600, '" +
                           std::to_string(empresa) +
                           "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'),"
                           " TO_DATE('30/11/2024', 'DD/MM/YYYY'), 'M999999', 'UN', 2, 10, 20)");
    // The grid shows the stored lines, the kept one among them (lines stored behind the grid's
    // back refuse the run for that reason instead).
    janela->EditorInventario->AbreLinhas();
    ASSERT_EQ(janela->EditorInventario->cxGridInventario->rowCount(), 1);
    EsperaRecusa(janela, dialogs_, "O item M999999 do inventário (registro H010) não está cadastrado");
    EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
}

// A price table refused when the run resolves it stops the run through its failure path: the
// table's message, then the run's own, and no file.
TEST_F(EditorInventario, ARefusedPriceTableEndsTheRunWithItsFailureMessage) {
    janela->cxRadioGroup2ValorUnitario->setItemIndex(2);
    janela->Ed_TabelaPreco->setText("404");
    EsperaRecusa(janela, dialogs_, "Tabela de Preço não cadastrada ou está cancelada!");
    EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
}

// Rebuilding the stored lines keeps the warehouse of a line held by a third party (with its
// participant) and leaves it empty for the company's own stock.
TEST_F(EditorInventario, TheRebuiltLinesKeepTheThirdPartysWarehouse) {
    const auto deposito = f.participant({.nome = "Armazém Geral Ltda"});
    const int terceiro = estoque.almoxarifado(empresa, 1, platform::Variant(deposito));
    estoque.entrada(empresa, terceiro, material, 2, 4);
    Monta(0, "sobrepor os Valores do Último Processamento");
    const auto gravado = [&](const char* coluna, const char* onde) {
        return f.connection()
            .selectValue(std::string("SELECT ") + coluna + " FROM OBRIX_FIS.INVENTARIO_EFD WHERE " + onde)
            .asString();
    };
    EXPECT_EQ(gravado("CODIGO_ALMOXARIFADO", "IND_PROP = 1"), std::to_string(terceiro));
    EXPECT_EQ(gravado("COD_PART", "IND_PROP = 1"), std::to_string(deposito));
    EXPECT_EQ(gravado("COALESCE(CODIGO_ALMOXARIFADO, '-')", "IND_PROP = 0"), "-");
}

// The kind of stock and the third party's name show whole in the grid, however long.
TEST_F(EditorInventario, TheKindOfStockAndTheThirdPartyShowWhole) {
    const auto deposito = f.participant({.nome = "Armazéns Gerais Bandeirantes do Interior Paulista Ltda"});
    estoque.entrada(empresa, estoque.almoxarifado(empresa, 1, platform::Variant(deposito)), material, 2, 4);
    Monta(0, "sobrepor os Valores do Último Processamento");
    DBGrid* g = janela->EditorInventario->cxGridInventario;
    ASSERT_EQ(g->rowCount(), 2);
    std::vector<std::string> tipos;
    for (int r = 1; r <= g->rowCount(); ++r)
        tipos.push_back(g->textAt(r, g->columnByName("colTipo")) + " / " +
                        g->textAt(r, g->columnByName("colEntidade")));
    EXPECT_NE(std::find(tipos.begin(), tipos.end(),
                        "Próprio Posse de Terceiro / Armazéns Gerais Bandeirantes do Interior Paulista Ltda"),
              tipos.end());
    for (const char* c : {"colDescricao", "colTipo", "colEntidade"})
        EXPECT_TRUE(testsupport::TextosInteiros(g, g->columnByName(c)));
}

} // namespace
