// The parameter list and its editor: the rows, a new header row and its defaults, the header
// rules with their messages, register 1400 and the rights on the detail lists.
#include <QApplication>
#include <QKeyEvent>

#include "framework/pesquisaglobal.h"
#include "platform/core/errors.h"
#include "tests/taxbooks/livros_fixture.h"

#include "tests/support/geometria.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;

TEST_F(Livros, TheListShowsOneLinePerHeaderRowWithTheCompanyAndItsName) {
    cabecalho(a);
    cabecalho(g);
    auto* w = abre();
    EXPECT_EQ(w->caption(), "Parâmetros Livros Fiscais");
    ASSERT_EQ(w->cxGrid1->columnCount(), 2);
    EXPECT_EQ(w->cxGrid1->column(0)->caption(), "Empresa");
    EXPECT_EQ(w->cxGrid1->column(1)->caption(), "Razão Social");
    ASSERT_EQ(w->cxGrid1->rowCount(), 2);
    EXPECT_EQ(w->cxGrid1->textAt(1, w->cxGrid1->column(1)), "Alfa Indústria");
    EXPECT_EQ(w->cxGrid1->textAt(2, w->cxGrid1->column(1)), "Gama Comércio");
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, ANewHeaderRowTakesTheCurrentCompanyAndItsDefaultsAndLeavesThePisCofinsColumnsEmpty) {
    auto* w = abre();
    std::string empresa;
    bool seletor = false;
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ParametroLivrosDetalhe&>(janela);
        EXPECT_EQ(d.caption(), "Parâmetros Livros Fiscais Detalhe");
        empresa = d.cmbEmpresa->text();
        seletor = d.cmbEmpresa->isEnabled();
        EXPECT_EQ(d.PageControl1->activePage(), d.TabLivrosEntradas);
        d.chkAbreviacaoSaida->setChecked(true);
        d.B_Grava->click();
    });
    w->B_Novo->click();
    EXPECT_TRUE(seletor);
    EXPECT_EQ(empresa, "( 0" + std::to_string(a) + ") Alfa Indústria");
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS WHERE CODIGO_EMPRESA = " + std::to_string(a) +
              " AND ABREVIACAO_SAIDA = 1 AND ABREVIACAO_ENTRADA = 0 AND CALCULA_FEEF = 0"
              " AND CODIGO_SITUACAO_PIS_COFINS IS NULL AND ALIQUOTA_PIS IS NULL"),
        1);
    // Saving the row later leaves what the database holds in the PIS/COFINS columns.
    exec("UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET ALIQUOTA_PIS = 1.65");
    noEditor(a, [&](TF_ParametroLivrosDetalhe& d) {
        EXPECT_FALSE(d.cmbEmpresa->isEnabled()); // a saved row keeps its company
        d.chkAbreviacaoEntrada->setChecked(true);
        d.B_Grava->click();
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS WHERE ABREVIACAO_ENTRADA = 1 AND "
                    "ALIQUOTA_PIS = 1.65"),
              1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, ASecondHeaderRowForACompanyIsRefusedBeforeItIsSaved) {
    cabecalho(a);
    auto* w = abre();
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ParametroLivrosDetalhe&>(janela);
        clica(d.B_Grava);
        EXPECT_TRUE(d.inModalRun()); // refused: the editor stays
        ASSERT_NE(dialogs_->last(), nullptr);
        EXPECT_EQ(
            dialogs_->last()->text,
            "Já existem Parâmetros Livros Fiscais cadastrados para esta empresa. Por favor, verifique!");
        EXPECT_EQ(dialogs_->last()->caption, "Parametro livro");
        EXPECT_EQ(dialogs_->last()->kind, MsgKind::Error);
        dialogs_->answer(mrNo, "Dados alterados");
        d.B_Sair->click();
    });
    w->B_Novo->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS"), 1);
}

// Each header rule refuses the save with its message and leaves the editor on the field.
TEST_F(Livros, TheHeaderRulesRefuseTheSaveWithTheirMessages) {
    cabecalho(a);
    struct Caso {
        const char* nome;
        std::function<void(platform::db::Query&)> prepara;
        const char* mensagem; // empty: saved
        const char* aba;      // the reversal tab shown, empty: any
    } casos[] = {
        {"rate empty", [](auto& q) { q.fieldByName("CALCULA_FEEF").setAsInteger(1); },
         "É necessário informar a Alíquota Referente ao Calculo do FEEF.", ""},
        {"start empty",
         [](auto& q) {
             q.fieldByName("CALCULA_FEEF").setAsInteger(1);
             q.fieldByName("PERCENTUAL_FEEF").setAsFloat(2);
         },
         "É necessário informar a Data Compotencia Inicial Referente ao Calculo do FEEF.", ""},
        {"history empty",
         [](auto& q) {
             q.fieldByName("CALCULA_FEEF").setAsInteger(1);
             q.fieldByName("PERCENTUAL_FEEF").setAsFloat(2);
             q.fieldByName("COMPETENCIA_INICIO_FEEF")
                 .setAsDateTime(platform::DateTime::fromCivil(2024, 1, 1));
         },
         "É necessário informar o Histórico ICMS Referente ao Calculo do FEEF.", ""},
        {"FEEF off: nothing checked", [](auto& q) { q.fieldByName("PERCENTUAL_FEEF").clear(); }, "", ""},
        {"FEEF revenue code not of the state's form",
         [](auto& q) { q.fieldByName("CODIGO_RECEITA_FEEF").setAsString("046 2"); },
         "O Código Receita do FEEF \"046 2\" não é um código de receita: informe os dígitos do código e, se "
         "houver, o dígito verificador depois de um hífen (ex.: 046-2 ou 100102).",
         ""},
        {"Fundersul revenue code with letters",
         [](auto& q) { q.fieldByName("CODIGO_RECEITA_FUNDERSUL").setAsString("FUNDERSUL"); },
         "O Código Receita do Fundersul \"FUNDERSUL\" não é um código de receita: informe os dígitos do "
         "código e, se houver, o dígito verificador depois de um hífen (ex.: 046-2 ou 100102).",
         ""},
        {"revenue codes of the state's form: saved",
         [](auto& q) {
             q.fieldByName("CODIGO_RECEITA_FEEF").setAsString("046-2");
             q.fieldByName("CODIGO_RECEITA_FUNDERSUL").setAsString("100102");
             q.fieldByName("CODIGO_RECEITA_DIFAL").setAsString(" 0100 ");
         },
         "", ""},
        {"own consumption code blank",
         [](auto& q) { q.fieldByName("CODIGO_AJUSTE_CONSUMO_PROPRIO").setAsString("   "); },
         "O campo Código Ajuste Apuração ICMS da Apuração ICMS e IPI Estornos da aba \"Estorno Consumo "
         "Próprio\" deve ser "
         "informado!",
         "Estorno Consumo Próprio"},
        {"both codes blank: the first only",
         [](auto& q) {
             q.fieldByName("CODIGO_AJUSTE_CONSUMO_PROPRIO").clear();
             q.fieldByName("COD_AJUSTE_SAIDAS_BENEFICIADAS").clear();
         },
         "O campo Código Ajuste Apuração ICMS da Apuração ICMS e IPI Estornos da aba \"Estorno Consumo "
         "Próprio\" deve ser "
         "informado!",
         "Estorno Consumo Próprio"},
        {"benefited history blank", [](auto& q) { q.fieldByName("ID_HIST_SAIDAS_BENEFICIADAS").clear(); },
         "O campo Histórico da Apuração ICMS e IPI Estornos da aba \"Estorno de Créditos Proporcional as "
         "Saídas "
         "Beneficiadas\" deve ser informado!",
         "Estorno de Créditos Proporcional as Saídas Beneficiadas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::size_t antes = mensagens().size();
        std::string aba;
        bool aberto = false; // refused: the row is still being edited
        noEditor(a, [&](TF_ParametroLivrosDetalhe& d) {
            c.prepara(*d.MainTable);
            clica(d.B_Grava);
            aberto = d.MainTable->state() == DataSetState::Edit;
            aba = d.PageControlEstornos->activePage()->caption();
            if (aberto) d.Cancela();
        });
        const auto m = mensagens();
        if (std::string(c.mensagem).empty()) {
            EXPECT_FALSE(aberto);
            EXPECT_EQ(m.size(), antes);
            continue;
        }
        EXPECT_TRUE(aberto);
        ASSERT_EQ(m.size(), antes + 1);
        EXPECT_EQ(m.back(), c.mensagem);
        if (*c.aba) {
            EXPECT_EQ(aba, c.aba);
        }
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, TurningTheFeefOffMakesItsFieldsReadOnly) {
    // Two obligations of the table of ICMS obligations to pay.
    exec(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO) "
        "VALUES (1, '000', 'ICMS a recolher')");
    exec(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO) "
        "VALUES (2, '090', 'Outras obrigações do ICMS')");
    cabecalho(a);
    abre();
    noEditor(a, [&](TF_ParametroLivrosDetalhe& d) {
        d.chkCalculaFEEF->setChecked(true);
        EXPECT_FALSE(d.edtPercentualFEEF->isReadOnly());
        EXPECT_TRUE(d.B_HistoricoICMS->isEnabled());
        d.chkCalculaFEEF->setChecked(false);
        for (QLineEdit* e :
             std::initializer_list<QLineEdit*>{d.edtPercentualFEEF, d.edtHistoricoICMS, d.edtReceitaFEEF}) {
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
            EXPECT_EQ(colorOf(e), colors::menu) << e->objectName().toStdString();
        }
        EXPECT_FALSE(d.B_HistoricoICMS->isEnabled());
        // The obligation selector too: read-only, greyed, and a choice made with the keyboard
        // while the row is being edited changes neither what it shows nor the row.
        DBLookupComboBox* obrigacao = d.cmbObrigacaoFEEF;
        EXPECT_TRUE(obrigacao->readOnly());
        EXPECT_EQ(colorOf(obrigacao), colors::menu);
        // As they are painted: read-only, the history's description (always) and the obligation
        // (shown chosen) too, and legible.
        d.MainTable->fieldByName("ID_TABELA_OBRIGACAO_FEEF").setValue(Variant(1));
        d.MainTable->fieldByName("DescricaoHistoricoICMS").setAsString("Débito do FEEF");
        application().processMessages();
        EXPECT_EQ(obrigacao->text(), "(000) - ICMS a recolher");
        for (QWidget* w : std::initializer_list<QWidget*>{obrigacao, d.edtDescricaoHistoricoICMS,
                                                          d.edtPercentualFEEF, d.edtReceitaFEEF})
            EXPECT_TRUE(testsupport::PareceSomenteLeitura(w));
        ASSERT_GT(obrigacao->count(), 1);
        EXPECT_EQ(d.MainTable->state(), DataSetState::Edit);
        const std::string mostrado = obrigacao->text();
        const Variant guardado = d.MainTable->fieldByName("ID_TABELA_OBRIGACAO_FEEF").value();
        for (int tecla : {Qt::Key_Down, Qt::Key_End}) {
            QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier);
            QApplication::sendEvent(obrigacao, &ev);
            EXPECT_EQ(obrigacao->text(), mostrado);
            EXPECT_EQ(d.MainTable->fieldByName("ID_TABELA_OBRIGACAO_FEEF").value(), guardado);
        }
        // On again: the keyboard chooses.
        d.chkCalculaFEEF->setChecked(true);
        EXPECT_FALSE(obrigacao->readOnly());
        QKeyEvent fim(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(obrigacao, &fim);
        EXPECT_EQ(obrigacao->text(), obrigacao->itemText(obrigacao->count() - 1).toStdString());
        EXPECT_NE(d.MainTable->fieldByName("ID_TABELA_OBRIGACAO_FEEF").value(), guardado);
        d.Cancela();
    });
}

// Register 1400: a category on a new header row writes the header first (after the user's
// yes), the IPM code is kept in capitals, a category occurs once per list.
TEST_F(Livros, Register1400CategoriesAreWrittenWithTheirHeaderRowAndOncePerList) {
    auto* w = abre();
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ParametroLivrosDetalhe&>(janela);
        d.PageControl1->setActivePage(d.TabEFD);
        dialogs_->answer(mrYes, "Para gravar este item");
        d.CategoriaSaida.inclui->click();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS"), 1); // the header first
        EXPECT_EQ(d.MainTable->state(), DataSetState::Edit);
        EXPECT_FALSE(d.CategoriaSaida.grid->readOnly());
        // The category chosen in the lookup, the IPM code typed in small letters.
        whenModalShown([](Form& pesquisa) {
            auto& p = static_cast<TF_PesquisaGlobal&>(pesquisa);
            ASSERT_TRUE(p.Query->locate("Número", Variant(10)));
            p.B_OKClick();
        });
        d.CategoriaSaida.categoria->click();
        EXPECT_EQ(d.CategoriaSaida.grid->textAt(1, d.CategoriaSaida.grid->column(1)), "Venda");
        d.Q_CategoriaSaida.fieldByName("CODIGO_IPM").setAsString("sp1234");
        d.Q_CategoriaSaida.post();
        EXPECT_TRUE(d.CategoriaSaida.grid->readOnly()); // a saved row only goes and comes again
        // The same category again, then a row without an IPM code.
        d.CategoriaSaida.inclui->click();
        d.Q_CategoriaSaida.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(10);
        d.Q_CategoriaSaida.fieldByName("CODIGO_IPM").setAsString("X");
        EXPECT_THROW(d.Q_CategoriaSaida.post(), platform::Abort);
        d.Q_CategoriaSaida.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(11);
        d.Q_CategoriaSaida.fieldByName("CODIGO_IPM").clear();
        EXPECT_THROW(d.Q_CategoriaSaida.post(), platform::Abort);
        d.Q_CategoriaSaida.cancel();
        d.CategoriaEntrada.inclui->click();
        EXPECT_THROW(d.Q_CategoriaEntrada.post(), platform::Abort);
        d.Q_CategoriaEntrada.cancel();
        // The editor left without saving: the header row and its category stay, as the user was told.
        d.B_Sair->click();
    });
    w->B_Novo->click();
    const auto m = mensagens();
    EXPECT_NE(std::find(m.begin(), m.end(), "Categoria 10 - Venda Já cadastrada."), m.end());
    EXPECT_NE(std::find(m.begin(), m.end(), "É necessário informar o código IPM"), m.end());
    EXPECT_NE(std::find(m.begin(), m.end(), "É necessário informar a Categoria Entrada"), m.end());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_DIPAM D JOIN OBRIX_FIS.PARAMETRO_LIVROS P ON "
                    "P.ID_PARAMETRO_LIVRO = D.ID_PARAMETRO_LIVRO WHERE D.CODIGO_IPM = 'SP1234' AND "
                    "D.SEQUENCIAL_CATEGORIA_PEDIDO = 10"),
              1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// A code typed into a list's grid beyond its column is named by the column's title.
TEST_F(Livros, ACodeBeyondItsColumnInAGridIsNamedByTheColumnTitle) {
    auto* w = abre();
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ParametroLivrosDetalhe&>(janela);
        d.PageControl1->setActivePage(d.TabEFD);
        dialogs_->answer(mrYes, "Para gravar este item");
        d.CategoriaSaida.inclui->click();
        whenModalShown([](Form& pesquisa) {
            auto& p = static_cast<TF_PesquisaGlobal&>(pesquisa);
            ASSERT_TRUE(p.Query->locate("Número", Variant(10)));
            p.B_OKClick();
        });
        d.CategoriaSaida.categoria->click();
        auto* coluna = d.CategoriaSaida.grid->columnByField("CODIGO_IPM");
        ASSERT_NE(coluna, nullptr);
        EXPECT_EQ(coluna->caption(), "Código IPM");
        d.Q_CategoriaSaida.fieldByName("CODIGO_IPM").setAsString("SP123456789");
        try {
            d.Q_CategoriaSaida.post();
            ADD_FAILURE() << "saved";
        } catch (const platform::db::FieldValueTooLarge& e) {
            EXPECT_STREQ(e.what(), "O campo \"Código IPM\" aceita no máximo 10 caracteres.");
        }
        if (d.Q_CategoriaSaida.state() != DataSetState::Browse) d.Q_CategoriaSaida.cancel();
        d.B_Sair->click();
    });
    w->B_Novo->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_DIPAM"), 0);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, AUserWhoMayNotSaveTheHeaderRowEarlyAddsNoCategory) {
    abre();
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ParametroLivrosDetalhe&>(janela);
        dialogs_->answer(mrNo, "Para gravar este item");
        EXPECT_THROW(d.CategoriaSaida.inclui->click(), platform::Abort);
        EXPECT_FALSE(d.Q_CategoriaSaida.state() == DataSetState::Insert);
        dialogs_->answer(mrNo, "Dados alterados");
        d.B_Sair->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS"), 0);
}

// The detail lists follow the insert and delete rights of the window's routine.
TEST_F(Livros, TheDetailListsObeyTheInsertAndDeleteRights) {
    const auto id = cabecalho(a);
    exec("INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, "
         "CODIGO_IPM) VALUES (1, " +
         std::to_string(id) + ", 10, 'SP1')");
    exec("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
         "('FISCAL', "
         "'TF_ParametroLivros', 1, 0, 1)");
    abre();
    noEditor(a, [&](TF_ParametroLivrosDetalhe& d) {
        EXPECT_THROW(d.CategoriaSaida.inclui->click(), platform::Abort);
        EXPECT_THROW(d.CategoriaSaida.exclui->click(), platform::Abort);
        EXPECT_THROW(d.Estornos[TF_ParametroLivrosDetalhe::kConsumoProprio].inclui->click(), platform::Abort);
        EXPECT_THROW(d.B_IncluiDespesa->click(), platform::Abort);
        EXPECT_THROW(d.B_IncluiNotaTecnica->click(), platform::Abort);
        d.Cancela();
    });
    const auto m = mensagens();
    EXPECT_EQ(std::count(m.begin(), m.end(), "Usuário sem permissão para incluir registros."), 4);
    EXPECT_EQ(std::count(m.begin(), m.end(), "Usuário sem permissão para excluir registros."), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_DIPAM"), 1);
}

TEST_F(Livros, ANonNumericHistoryCodeGivesAMessage) {
    cabecalho(a);
    abre();
    noEditor(a, [&](TF_ParametroLivrosDetalhe& d) {
        d.chkCalculaFEEF->setChecked(true);
        d.edtHistoricoICMS->setText("abc");
        EXPECT_THROW(d.AtualizaDescricaoHistoricoFEEF(), platform::Abort);
        EXPECT_TRUE(
            d.MainTable->fieldByName("ID_HISTORICO_ICMS").isNull()); // nothing the database would refuse
        d.edtHistoricoICMS->setText("21");
        d.AtualizaDescricaoHistoricoFEEF();
        EXPECT_EQ(d.MainTable->fieldByName("ID_HISTORICO_ICMS").asInteger(), 21);
        EXPECT_EQ(d.edtDescricaoHistoricoICMS->text(), "FEEF");
        d.Cancela();
    });
    const auto m = mensagens();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.front(), "O Histórico ICMS deve ser um número. Por favor, verifique!");
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, DeletingAHeaderRowTakesEverythingThatHangsFromItInOneTransaction) {
    const auto id = cabecalho(a);
    cabecalho(g);
    const std::string i = std::to_string(id), e = std::to_string(a);
    for (const std::string& s :
         std::vector<std::string>{"INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, "
                                  "ID_PARAMETRO_LIVRO, SEQUENCIAL_CATEGORIA_PEDIDO, "
                                  "CODIGO_IPM) VALUES (1, " +
                                      i + ", 10, 'SP1')",
                                  "INSERT INTO OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO "
                                  "(ID_ESTORNO_CAT_DEVOLUCAO, ID_PARAMETRO_LIVRO, "
                                  "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (1, " +
                                      i + ", 11)",
                                  "INSERT INTO OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV "
                                  "(ID_EST_PROPRIO_MATERIAL_DEV, ID_ESTORNO_CAT_DEVOLUCAO, "
                                  "CODIGO_MATERIAL) VALUES (1, 1, 7001)",
                                  "INSERT INTO OBRIX_FIS.PARAMETROS_DESPESAS_DIEF "
                                  "(ID_PARAMETROS_DESPESAS_DIEF, ID_PARAMETROS, CODIGO_EMPRESA, "
                                  "CODIGO_DESPESA_DIEF) VALUES (1, " +
                                      i + ", " + e + ", 1)",
                                  "INSERT INTO OBRIX_FIS.DESPESAS_CONTAS_DIEF (ID_DESPESAS_CONTAS_DIEF, "
                                  "ID_PARAMETROS_DESPESAS_DIEF, "
                                  "CODIGO_CONTA_CONTABIL) VALUES (1, 1, 401)",
                                  "INSERT INTO OBRIX_FIS.PARAMETRO_NOTA_TECNICA (ID_PARAMETRO, "
                                  "ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, CODIGO) "
                                  "VALUES (1, " +
                                      i + ", " + e + ", '2024.001')"})
        exec(s);
    auto* w = abre();
    ASSERT_TRUE(w->MainTable->locate("CODIGO_EMPRESA", Variant(a)));
    dialogs_->answer(mrYes, "Deseja excluir registro?");
    w->B_Exclui->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS"), 1);
    for (const char* t : {"PARAMETRO_DIPAM", "ESTORNO_CATEGORIA_DEVOLUCAO", "ESTORNO_PROPRIO_MATERIAL_DEV",
                          "PARAMETROS_DESPESAS_DIEF", "DESPESAS_CONTAS_DIEF", "PARAMETRO_NOTA_TECNICA"})
        EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM OBRIX_FIS.") + t), 0) << t;
    EXPECT_TRUE(erros.empty()) << erros.front();
}
