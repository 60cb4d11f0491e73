// The inventory editor in the windows of layouts "014", "015" and "016" (TF_ExportacaoEFD303, 306
// and 308), each over a period of its own company while the session has chosen another: the
// account edit and its key kept in step and bound by the run, "Tabela Preço Estoque" without a
// table refused, the rebuild of one base date, the block K rule of the window's company, the
// audit text of the rebuild and the editor's rights on the grid's posts. A row per window; each
// point read from what the controls show.
#include <gtest/gtest.h>

#include <optional>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include "efd_fixture.h"
#include "janela_inventario.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "tests/support/geometria.h"
#include "tests/support/pastas.h"

namespace {

using namespace efdtest;
using namespace platform::ui;

TEST(EditorInventario014a016, EachWindowKeepsTheEditorsRules) {
    for (const JanelaEFD& caso : Janelas014a016()) {
        SCOPED_TRACE(caso.classe);
        PeriodoInventario periodo;
        erpdb::Fixture& f = periodo.f;
        auto& c = f.connection();
        auto& dialogs = periodo.dialogs_;
        const int empresa = periodo.empresa;
        const int outra = f.company({.razaoSocial = "Beta Ltda"});
        const auto apuracao = periodo.apuracao;
        const auto material = periodo.material;
        c.execute(
            "INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
            "DESCRICAO, ATIVA) VALUES (801, " +
            std::to_string(empresa) + ", '1.1.04.01', 'Estoque de mercadorias', 1)");
        // A tax user's session works in the other company; the audit is on.
        c.execute("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(" + std::to_string(outra) + "); END;");
        c.execute(
            "INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, ATIVA_LOG_AUDITORIA) SELECT 1, 0 FROM DUAL WHERE NOT "
            "EXISTS (SELECT 1 FROM OBRIX.CONFIG_OBRIX)");
        c.execute("UPDATE OBRIX.CONFIG_OBRIX SET ATIVA_LOG_AUDITORIA = 0");
        TempDir dir;
        TF_ExportacaoEFD316* janela =
            caso.cria(empresa, static_cast<int>(apuracao), (dir / "efd.txt").string());
        janela->show();
        EXPECT_EQ(janela->Perfil().Leiaute, caso.leiaute);
        janela->CheckBox2->setChecked(true);
        janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
        auto* editor = janela->EditorInventario.get();
        const auto linhas = [&](const std::string& onde) {
            return c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD WHERE " + onde).asInt64();
        };
        const auto monta = [&](int opcao, const char* pergunta) {
            MontaInventario(janela, dialogs, opcao, pergunta);
        };

        // "Tabela Preço Estoque" without a table: the run is refused and writes no file.
        janela->cxRadioGroup2ValorUnitario->setItemIndex(2);
        editor->cxRadioGroup2ValorUnitarioClick();
        janela->Ed_TabelaPreco->setText("0");
        EsperaRecusa(janela, dialogs,
                     "Informe a Tabela de Preço do Valor Unitário Baseado em \"Tabela Preço Estoque\"!");
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
        janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
        editor->cxRadioGroup2ValorUnitarioClick();

        // The rebuild replaces the lines of its own base date: a line of the 15th stays. Its audit
        // text names the window's company, not the session's.
        c.execute(
            "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL,"
            " DATA_BASE, COD_ITEM, QTD) VALUES (500, '" +
            std::to_string(empresa) +
            "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'),"
            " TO_DATE('15/11/2024', 'DD/MM/YYYY'), 'X', 1)");
        monta(0, "sobrepor os Valores do Último Processamento");
        EXPECT_EQ(linhas("ID_INVENTARIO_EFD = 500"), 1);
        ASSERT_EQ(editor->cxGridInventario->rowCount(), 1);
        DBGrid* g = editor->cxGridInventario;
        EXPECT_EQ(g->textAt(1, g->columnByName("colCodigo")), "M" + std::to_string(material));
        EXPECT_EQ(g->textAt(1, g->columnByName("colTotal")), "7,00");
        const std::string auditoria =
            c.selectValue("SELECT MAX(OBSERVACAO) FROM OBRIX.LOG_OBRIX WHERE FORM = 'F_ExportacaoEFD'")
                .asString();
        EXPECT_EQ(
            auditoria.rfind(" Empresa: " + std::to_string(empresa) + " Período: 01/11/2024 a 30/11/2024", 0),
            0u)
            << auditoria;

        // Without the insert right of the window, a line typed in the grid is refused and not stored.
        c.execute(std::string("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, "
                              "NO_DELETE) SELECT USER, '") +
                  caso.classe + "', 1, 0, 0 FROM DUAL");
        (*dialogs).answer(mrOk, "Usuário sem permissão para incluir registros.");
        try {
            janela->b_AdicionaProduto->click();
        } catch (const platform::Abort&) {
        }
        EXPECT_NE(editor->Q_InventarioEFD.state(), platform::db::DataSetState::Insert);
        EXPECT_EQ(linhas("1 = 1"), 2);
        c.execute("DELETE FROM OBRIX.DIREITO_USUARIO");

        // The account chosen in the edit is the run's: H010 names it. Unticking the block clears
        // the edit and its key together.
        janela->DBEdtConta->setText("1.1.04.01");
        EXPECT_TRUE(editor->DBEdtContaExit());
        EXPECT_EQ(janela->lblContaContabil->caption(), "Estoque de mercadorias");
        EXPECT_EQ(janela->getContaContabil().asInt64(), 801);
        janela->cxRadioGroup3->setItemIndex(0);
        (*dialogs).answer(mrOk, "Processamento Concluído!");
        janela->B_Imprime->click();
        ASSERT_TRUE(janela->ArquivoGerado);
        const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", caso.leiaute);
        EXPECT_EQ(VerificaArquivoEFD(arq, caso.leiaute), std::vector<std::string>{});
        EXPECT_EQ(arq.Valores("H010", "COD_CTA"), std::vector<std::string>{"1.1.04.01"});
        janela->CheckBox2->setChecked(false);
        EXPECT_EQ(janela->DBEdtConta->text(), "");
        EXPECT_TRUE(janela->getContaContabil().isNull());
        EXPECT_FALSE(janela->DBEdtConta->isEnabled());

        // The block K rule reads the window's company: the other company's start date changes
        // nothing; its own makes the stored lines read-only.
        VigenciaBlocoK(c, outra, platform::DateTime::fromCivil(2024, 1, 1));
        janela->CheckBox2->setChecked(true);
        EXPECT_TRUE(janela->chkRegistroH010->isEnabled());
        EXPECT_FALSE(g->readOnly());
        VigenciaBlocoK(c, empresa, platform::DateTime::fromCivil(2024, 1, 1));
        EsperaInventarioSomenteLeitura(janela);
        EXPECT_EQ(g->rowCount(), 1);

        janela->free();
        application().processMessages();
    }
}

} // namespace

namespace {

// The grid of "013", "015" and "016" with long names beside large figures (an item's and a third
// party's name as long as the demo's, a total of millions): "Qtde", "Valor" and "Total Item" and
// the inventory's total show whole at the grid's right edge without scrolling; the texts give up
// the room they need.
TEST(EditorInventario013a016, TheFiguresAndTheTotalShowWholeBesideLongTexts) {
    std::vector<JanelaEFD> janelas = {{"TF_ExportacaoEFD301", "013", CriaJanela<TF_ExportacaoEFD301>()}};
    for (const JanelaEFD& j : Janelas014a016())
        if (std::string(j.leiaute) != "014") janelas.push_back(j);
    for (const JanelaEFD& caso : janelas) {
        SCOPED_TRACE(caso.classe);
        PeriodoInventario periodo;
        erpdb::Fixture& f = periodo.f;
        const auto item =
            f.item({.nome = "Biscoito recheado de chocolate com cobertura de morango 140 g (caixa com 48)",
                    .unidade = "CX"});
        const auto deposito =
            f.participant({.nome = "Cooperativa Agroindustrial dos Produtores Rurais dos Campos Gerais"});
        periodo.estoque.familia(item);
        periodo.estoque.entrada(periodo.empresa,
                                periodo.estoque.almoxarifado(periodo.empresa, 1, platform::Variant(deposito)),
                                item, 1234567, 64000153.28); // 51,84 each
        TempDir dir;
        TF_ExportacaoEFD316* janela =
            caso.cria(periodo.empresa, static_cast<int>(periodo.apuracao), (dir / "efd.txt").string());
        janela->show();
        janela->CheckBox2->setChecked(true);
        janela->cxRadioGroup2ValorUnitario->setItemIndex(0);
        MontaInventario(janela, periodo.dialogs_, 0, "sobrepor os Valores do Último Processamento");
        platform::ui::application().processMessages();
        DBGrid* g = janela->EditorInventario->cxGridInventario;
        ASSERT_EQ(g->rowCount(), 2);
        for (const char* c : {"colQtde", "colValor", "colTotal"}) {
            EXPECT_TRUE(testsupport::ColunaVisivel(g, g->columnByName(c)));
            EXPECT_TRUE(testsupport::TextosInteiros(g, g->columnByName(c)));
        }
        // The total as the footer shows it, whole in its cell.
        GridColumn* total = g->columnByName("colTotal");
        const std::string soma = g->footerText(total);
        EXPECT_EQ(soma.substr(0, 11), "64.000.160,"); // the two lines, 7,00 of screws among them
        EXPECT_LE(QFontMetrics(g->font()).horizontalAdvance(qs(soma)) + 8,
                  g->view()->horizontalHeader()->sectionSize(total->index()));
        const QImage tela = janela->grab().toImage();
        tela.save(QString::fromStdString(std::string(OBX_BINARY_DIR) + "/screenshots/inventario-" +
                                         caso.leiaute + ".png"));
        janela->free();
        platform::ui::application().processMessages();
    }
}

} // namespace
