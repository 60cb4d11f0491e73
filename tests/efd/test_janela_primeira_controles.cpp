// The first generation's window as the user sees it: the parameters the assessment handed over
// stay locked whatever is ticked or pressed (F3 included), the company lookup and the save dialog
// fill their controls where the window lets them, the inventory lines of "003" and "004" are
// built and edited in the shared inventory editor and reach H010 (a stocked product once, the
// launch's account as COD_CTA), "002" ticks the items of its selection list, and the registration
// check of 0150 lists the entities whose registration fails in the inconsistency report ("003",
// "004"; "002" checks nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "efd/layouts/blocos.h"
#include "efd/layouts/inconsistencias.h"
#include "efd/layouts/tf_exportacaoefd203.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "framework/geradores.h"
#include "framework/pesquisaglobal5.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"
#include "support/estoque.h"
#include "tests/support/janela_teste.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;

const QColor kCorMenu(240, 240, 240);
const QColor kCorJanela(Qt::white);

struct Leiaute {
    std::string versao;
    int ano;
};
const Leiaute kLeiautes[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};

class JanelaPrimeiraControles : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
        cliente = f.participant({.nome = "Cliente Ltda", .inscricaoEstadual = "110.042.490.114"});
        parafuso = f.item({.nome = "Parafuso", .unidade = "KG"});
        // A product of its own material: its stock row is the product's, listed once.
        chapa = f.item({.codigoProduto = "auto", .nome = "Chapa", .unidade = "UN", .tipoMaterial = "P"});
        estoque.emplace(f.connection());
        estoque->familia(parafuso);
        estoque->familia(chapa);
        const int almoxarifado = estoque->almoxarifado(empresa);
        for (const auto& l : kLeiautes) {
            f.document({.empresa = empresa,
                        .participante = cliente,
                        .emissao = DateTime::fromCivil(l.ano, 11, 5),
                        .itens = {{.material = parafuso}}});
            f.assessment({.empresa = empresa, .ano = l.ano, .mes = 11, .fechada = true});
            erpdb::demoEfdPrimeiraGeracao(f.connection(), l.ano, 11);
        }
        estoque->entrada(empresa, almoxarifado, parafuso, 3.5, 7, DateTime::fromCivil(2009, 11, 2));
        estoque->entrada(empresa, almoxarifado, chapa, 2, 30, DateTime::fromCivil(2009, 11, 2));
        RegistraGeradoresEFD();
    }
    void TearDown() override {
        LimpaGeradores();
        JanelaTeste::TearDown();
    }
    // The launch's run of the layout's window; `usa` works the window while it is shown, then it
    // is closed.
    TResultadoGeracao Abre(const Leiaute& l, const std::function<void(TF_ExportacaoEFD203&)>& usa,
                           const platform::Variant& conta = {}) {
        TParametrosGeracao p;
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(l.ano, 11, 1);
        p.DataFinal = DateTime::fromCivil(l.ano, 11, 30);
        p.Versao = l.versao;
        p.CaminhoArquivo = Caminho(l);
        p.ContaContabil = conta;
        whenModalShown([&](Form& janela) {
            usa(dynamic_cast<TF_ExportacaoEFD203&>(janela));
            janela.close();
        });
        const TGerador* gerador = ProcuraGerador("EFD:" + l.versao);
        EXPECT_NE(gerador, nullptr);
        const TResultadoGeracao r = (*gerador)(p);
        application().processMessages();
        return r;
    }
    std::string Caminho(const Leiaute& l) const { return (dir / ("efd-" + l.versao + ".txt")).string(); }
    // Runs the file from the window, answering the end of the run.
    void Gera(TF_ExportacaoEFD203& w) {
        dialogs().answer(mrOk, "Processamento Concluído!");
        w.B_Imprime->click();
    }
    ScriptedDialogService& dialogs() { return *dialogs_; }
    std::vector<std::string> Linhas(DBGrid* g, const std::vector<const char*>& colunas) {
        std::vector<std::string> v;
        for (int r = 1; r <= g->rowCount(); ++r)
            for (const char* c : colunas)
                v.push_back(g->textAt(r, g->columnByName(c)));
        return v;
    }

    int empresa = 0;
    std::int64_t cliente = 0, parafuso = 0, chapa = 0;
    std::optional<Estoque> estoque;
    TempDir dir;
};

TEST_F(JanelaPrimeiraControles, TheHandedOverParametersStayLockedWhateverIsTickedOrPressed) {
    for (const auto& l : kLeiautes) {
        SCOPED_TRACE(l.versao);
        const std::string ano = std::to_string(l.ano);
        Abre(l, [&](TF_ExportacaoEFD203& w) {
            const auto travados = [&] {
                EXPECT_EQ(w.MemoEmpresa->lines(), std::vector<std::string>{std::to_string(empresa)});
                EXPECT_TRUE(w.MemoEmpresa->isReadOnly());
                EXPECT_EQ(w.MemoEmpresa->color(), kCorMenu);
                EXPECT_FALSE(w.Edit_Data_Inicial->isEnabled());
                EXPECT_FALSE(w.Edit_Data_Final->isEnabled());
                EXPECT_EQ(w.Edit_Data_Inicial->text(), "01/11/" + ano);
                EXPECT_EQ(w.Edit_Data_Final->text(), "30/11/" + ano);
                EXPECT_TRUE(w.Edit1->isReadOnly());
                EXPECT_EQ(w.Edit1->text(), Caminho(l));
                EXPECT_FALSE(w.b_empresa->isEnabled());
                EXPECT_FALSE(w.SpeedButton2->isEnabled());
            };
            travados();
            // At show block H is off: no base date, the list part hidden, the file can be written.
            EXPECT_EQ(w.cxDateEdit1->text(), "");
            EXPECT_FALSE(w.cxDateEdit1->isEnabled());
            EXPECT_FALSE(w.CheckBox1->isEnabled());
            EXPECT_FALSE(w.GroupBox1->isVisibleTo(&w));
            EXPECT_TRUE(w.B_Imprime->isEnabled());
            w.CheckBox2->setChecked(true);
            EXPECT_EQ(w.cxDateEdit1->text(), "30/11/" + ano);
            // A base date of the user's own stays as typed; leaving the period's end puts it back.
            w.cxDateEdit1->setDate(DateTime::fromCivil(l.ano, 11, 15));
            if (w.cxDateEdit1->onExit) w.cxDateEdit1->onExit();
            EXPECT_EQ(w.cxDateEdit1->text(), "15/11/" + ano);
            w.Edit_Data_FinalExit();
            EXPECT_EQ(w.cxDateEdit1->text(), "30/11/" + ano);
            EXPECT_TRUE(w.CheckBox1->isEnabled());
            EXPECT_FALSE(w.CheckBox1->checked());
            w.CheckBox1->setChecked(true);
            EXPECT_TRUE(w.GroupBox1->isVisibleTo(&w));
            EXPECT_TRUE(w.SpeedButton1->isEnabled());
            EXPECT_FALSE(w.B_Imprime->isEnabled());
            travados();
            w.CheckBox1->setChecked(false);
            EXPECT_FALSE(w.GroupBox1->isVisibleTo(&w));
            EXPECT_TRUE(w.B_Imprime->isEnabled());
            travados();
            w.CheckBox2->setChecked(false);
            EXPECT_EQ(w.cxDateEdit1->text(), "");
            travados();
            // "004": F3 in the company list and in the path opens nothing while they are locked.
            if (w.MemoEmpresa->onKeyDown) {
                int key = Qt::Key_F3;
                w.MemoEmpresa->onKeyDown(key, Qt::NoModifier);
                key = Qt::Key_F3;
                w.Edit1->onKeyDown(key, Qt::NoModifier);
            } else {
                EXPECT_NE(l.versao, "004");
            }
            EXPECT_TRUE(dialogs().shown().empty());
            travados();
        });
    }
}

TEST_F(JanelaPrimeiraControles, CompanyLookupAndSaveDialogFillTheirControls) {
    const int beta = f.company({.razaoSocial = "Beta Ltda"});
    f.connection().execute("INSERT INTO OBRIX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) "
                           "SELECT USER, CODIGO_EMPRESA, CASE WHEN CODIGO_EMPRESA = " +
                           std::to_string(beta) + " THEN 0 ELSE 1 END FROM OBRIX_FIS.EMPRESA");
    Abre(kLeiautes[2], [&](TF_ExportacaoEFD203& w) {
        // The lookup lists the companies the user may work with; the chosen one is a new line.
        std::vector<std::string> listadas;
        whenModalShown([&](Form& janela) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(janela);
            for (p.Query->first(); !p.Query->eof(); p.Query->next())
                listadas.push_back(p.Query->fields(1).asString());
            ASSERT_TRUE(p.Query->locate("Empresa", empresa));
            p.B_OKClick();
        });
        w.b_empresaClick();
        EXPECT_EQ(listadas, std::vector<std::string>{"(" + std::string(empresa < 10 ? "0" : "") +
                                                     std::to_string(empresa) + ") Alfa Ltda"});
        EXPECT_EQ(w.MemoEmpresa->lines(),
                  (std::vector<std::string>{std::to_string(empresa), std::to_string(empresa)}));
        // The save dialog proposes EFD-<month of the period>.txt and puts the chosen file in the edit.
        dialogs().answerFile(std::string("/tmp/escolhido.txt"));
        w.SpeedButton2Click();
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(w.SaveDialog1.fileName, "EFD-11.txt");
        EXPECT_EQ(w.SaveDialog1.filter, "Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*");
        EXPECT_EQ(w.Edit1->text(), "/tmp/escolhido.txt");
        dialogs().answerFile(std::nullopt);
        w.SpeedButton2Click();
        EXPECT_EQ(w.Edit1->text(), "/tmp/escolhido.txt");
    });
}

// "003" and "004": the system's values built into the stored lines (a stocked product once, a
// material once), shown in the grid as typed amounts, edited, and what the run writes to H010.
TEST_F(JanelaPrimeiraControles, InventoryLinesAreEditedInTheSharedEditorAndReachH010) {
    for (const auto& l : {kLeiautes[1], kLeiautes[2]}) {
        SCOPED_TRACE(l.versao);
        Abre(l, [&](TF_ExportacaoEFD203& w) {
            w.CheckBox2->setChecked(true);
            w.CheckBox1->setChecked(true);
            EXPECT_FALSE(w.b_AdicionaProduto->isEnabled());
            w.cxRadioGroup3->setItemIndex(0);
            dialogs().answer(mrYes, "sobrepor os Valores do Último Processamento");
            w.SpeedButton1->click();
            DBGrid* g = w.EditorInventario->cxGridInventario;
            EXPECT_FALSE(g->columnByName("colTipo")->visible());
            const std::string m = "M" + std::to_string(parafuso),
                              p = "P" + std::string(5 - std::to_string(chapa).size(), '0') +
                                  std::to_string(chapa);
            EXPECT_EQ(Linhas(g, {"colCodigo", "colDescricao", "colUnid", "colQtde", "colTotal"}),
                      (std::vector<std::string>{m, "Parafuso", "KG", "3,500", "7,00", p, "Chapa", "UN",
                                                "2,000", "30,00"}));
            EXPECT_TRUE(w.b_AdicionaProduto->isEnabled());
            EXPECT_TRUE(w.B_Imprime->isEnabled());
            // A typed value: quantity 2 at 1,5 gives 3,00.
            platform::db::Query& q = w.EditorInventario->Q_InventarioEFD;
            ASSERT_TRUE(q.locate("COD_ITEM", p));
            q.edit();
            q.fieldByName("VL_UNIT").setValue(1.5);
            q.post();
            EXPECT_EQ(g->textAt(2, g->columnByName("colTotal")), "3,00");
            EXPECT_EQ(g->footerText(g->columnByName("colTotal")), "10,00");
            // The run reads the stored lines ("Último Processamento") and locks the button after it.
            // Without the assessment's account the report lists the inventory COD_CTA requires it for.
            w.cxRadioGroup3->setItemIndex(1);
            dialogs().answer(mrYes, "trazer os dados do Último Processamento");
            w.SpeedButton1->click();
            dialogs().answer(mrNo, l.versao == "003" ? "inscrições de entidades erradas"
                                                     : "algumas Inconsistências!");
            Gera(w);
            efd::TListagemInconsistencias listagem(f.connection(), w.Perfil(),
                                                   DateTime::fromCivil(l.ano, 11, 1),
                                                   DateTime::fromCivil(l.ano, 11, 30));
            const std::string pagina = listagem.RB_Inscricao.generate().pageText(1);
            EXPECT_NE(pagina.find("Inventário sem Conta Contábil (registro H010, campo COD_CTA obrigatório)"),
                      std::string::npos)
                << pagina;
            EXPECT_NE(pagina.find("Alfa Ltda"), std::string::npos) << pagina;
            EXPECT_FALSE(w.B_Imprime->isEnabled());
            EXPECT_FALSE(w.b_AdicionaProduto->isEnabled());
        });
        const ArquivoEFD a = LeArquivoEFD(Caminho(l), l.versao);
        EXPECT_EQ(VerificaArquivoEFD(a, l.versao), std::vector<std::string>{});
        const auto h010 = a.Registros("H010");
        ASSERT_EQ(h010.size(), 2u);
        EXPECT_EQ(h010[0].Campo("COD_ITEM"), "M" + std::to_string(parafuso));
        EXPECT_EQ(h010[0].Campo("VL_ITEM"), "7,00");
        EXPECT_EQ(h010[1].Campo("QTD"), "2,000");
        EXPECT_EQ(h010[1].Campo("VL_ITEM"), "3,00");
        // Without an account from the assessment COD_CTA is blank (and listed above).
        EXPECT_EQ(h010[0].Campo("COD_CTA"), "");
        EXPECT_EQ(a.Registros("H005").at(0).Campo("VL_INV"), "10,00");
        // 0200 lists what H010 names.
        std::vector<std::string> itens;
        for (const auto& r : a.Registros("0200"))
            itens.push_back(r.Campo("COD_ITEM"));
        for (const auto& r : h010)
            EXPECT_NE(std::find(itens.begin(), itens.end(), r.Campo("COD_ITEM")), itens.end())
                << r.Campo("COD_ITEM");
    }
}

// The grid's posts obey the rights of the window the user opened: without the insert and update
// rights no line is added or changed, and the stored lines stay as built.
TEST_F(JanelaPrimeiraControles, InventoryGridObeysTheUsersRights) {
    const auto linhas = [&] {
        return f.connection().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64();
    };
    Abre(kLeiautes[2], [&](TF_ExportacaoEFD203& w) {
        w.CheckBox2->setChecked(true);
        w.CheckBox1->setChecked(true);
        dialogs().answer(mrYes, "sobrepor os Valores do Último Processamento");
        w.SpeedButton1->click();
        ASSERT_EQ(linhas(), 2);
        // The lines are built; from now on the user may neither insert nor change (a build, which
        // deletes and inserts, is refused too).
        f.connection().execute(
            "INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) "
            "SELECT USER, 'TF_ExportacaoEFD203', 1, 1, 0 FROM DUAL");
        dialogs().answer(mrOk, "Usuário sem permissão para incluir registros.");
        EXPECT_THROW(w.SpeedButton1->click(), platform::Abort);
        ASSERT_EQ(linhas(), 2);
        // Ticking the editing box again offers no build the user may not make.
        w.CheckBox1->setChecked(false);
        w.CheckBox1->setChecked(true);
        EXPECT_FALSE(w.SpeedButton1->isEnabled());
        dialogs().answer(mrOk, "Usuário sem permissão para incluir registros.");
        EXPECT_THROW(w.b_AdicionaProduto->click(), platform::Abort);
        platform::db::Query& q = w.EditorInventario->Q_InventarioEFD;
        dialogs().answer(mrOk, "Usuário sem permissão para alterar registros.");
        EXPECT_THROW(q.edit(), platform::Abort);
        EXPECT_EQ(q.state(), platform::db::DataSetState::Browse);
        DBGrid* g = w.EditorInventario->cxGridInventario;
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->textAt(1, g->columnByName("colQtde")), "3,500");
    });
    EXPECT_EQ(linhas(), 2);
}

TEST_F(JanelaPrimeiraControles, H010TakesTheAssessmentsAccount) {
    f.connection().execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, "
                           "CLASSIFICACAO, DESCRICAO, ATIVA) VALUES (801, " +
                           std::to_string(empresa) + ", '1.1.04.01', 'Estoque de mercadorias', 1)");
    for (const auto& l : kLeiautes) {
        SCOPED_TRACE(l.versao);
        Abre(
            l,
            [&](TF_ExportacaoEFD203& w) {
                w.CheckBox2->setChecked(true);
                Gera(w);
            },
            platform::Variant(801));
        const ArquivoEFD a = LeArquivoEFD(Caminho(l), l.versao);
        const auto h010 = a.Registros("H010");
        ASSERT_EQ(h010.size(), 2u);
        for (const auto& r : h010)
            EXPECT_EQ(r.Campo("COD_CTA"), "1.1.04.01");
    }
}

// "002": the computed inventory with a tick per row; the buttons tick, untick and invert what
// the grid shows, and the file lists the ticked items only (none ticked: no H010).
TEST_F(JanelaPrimeiraControles, SelectionListOfLayout002ChoosesTheItemsOfH010) {
    const Leiaute& l = kLeiautes[0];
    const std::string m = "M" + std::to_string(parafuso);
    Abre(l, [&](TF_ExportacaoEFD203& w) {
        w.CheckBox2->setChecked(true);
        w.CheckBox1->setChecked(true);
        EXPECT_EQ(w.CheckBox1->caption(), "Selecionar Itens do Inventário - RegistroH010");
        EXPECT_TRUE(w.cxRadioGroup2->isVisibleTo(&w));
        EXPECT_FALSE(w.cxRadioGroup3->isVisibleTo(&w));
        EXPECT_FALSE(w.B_Imprime->isEnabled());
        w.cxRadioGroup2->setItemIndex(1); // "Desmarcar Todos"
        w.SpeedButton1->click();
        EXPECT_TRUE(w.B_Imprime->isEnabled());
        DBGrid* g = w.cxGridSelecao;
        EXPECT_EQ(Linhas(g, {"colCodigo", "colDescricao", "colUnid", "colSeleciona"}),
                  (std::vector<std::string>{m, "Parafuso", "KG", "0",
                                            g->textAt(2, g->columnByName("colCodigo")), "Chapa", "UN", "0"}));
        EXPECT_EQ(g->footerText(g->column(0)), "2");
        w.b_SelecionarTodosClick();
        EXPECT_EQ(Linhas(g, {"colSeleciona"}), (std::vector<std::string>{"1", "1"}));
        w.b_InverterSelecaoClick();
        EXPECT_EQ(Linhas(g, {"colSeleciona"}), (std::vector<std::string>{"0", "0"}));
        // The user ticks the material alone.
        platform::db::Query& q = w.Q_RegistroH005_H010;
        ASSERT_TRUE(q.locate("COD_ITEM", m));
        q.edit();
        q.fieldByName("SELECIONA").setValue(1);
        q.post();
        // No account chosen for the inventory: the run's listing names it (H010 COD_CTA).
        dialogs().answer(mrNo, "algumas Inconsistências!");
        Gera(w);
        // A set of ticks serves one run.
        EXPECT_FALSE(w.Q_RegistroH005_H010.active());
        EXPECT_FALSE(w.B_Imprime->isEnabled());
        // Nothing ticked: no item in the file.
        w.SpeedButton1->click();
        w.b_DesmarcarTodosClick();
        Gera(w);
    });
    // The second run rewrote the file: nothing ticked.
    const ArquivoEFD vazio = LeArquivoEFD(Caminho(l), l.versao);
    EXPECT_EQ(VerificaArquivoEFD(vazio, l.versao), std::vector<std::string>{});
    EXPECT_TRUE(vazio.Registros("H010").empty());
    // The first run's file, again: the ticked material alone.
    Abre(l, [&](TF_ExportacaoEFD203& w) {
        w.CheckBox2->setChecked(true);
        w.CheckBox1->setChecked(true);
        w.SpeedButton1->click(); // "Marcar Todos"
        w.b_InverterSelecaoClick();
        platform::db::Query& q = w.Q_RegistroH005_H010;
        ASSERT_TRUE(q.locate("COD_ITEM", m));
        q.edit();
        q.fieldByName("SELECIONA").setValue(1);
        q.post();
        dialogs().answer(mrNo, "algumas Inconsistências!");
        Gera(w);
    });
    const ArquivoEFD a = LeArquivoEFD(Caminho(l), l.versao);
    EXPECT_EQ(VerificaArquivoEFD(a, l.versao), std::vector<std::string>{});
    const auto h010 = a.Registros("H010");
    ASSERT_EQ(h010.size(), 1u);
    EXPECT_EQ(h010[0].Campo("COD_ITEM"), m);
    EXPECT_EQ(a.Registros("H005").at(0).Campo("VL_INV"), "7,00");
}

// With the installation's registration check: an entity whose registration fails is written as
// it is registered, listed in key 7 and in the report the window offers ("003" and "004" with
// their own question); "002" checks nothing and offers no report.
TEST_F(JanelaPrimeiraControles, RegistrationCheckOf0150ListsTheInvalidEntities) {
    f.connection().execute(
        "INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, VALIDAR_INSCRICAO_ESTADUAL) VALUES (1, 1)");
    const auto invalida = f.participant({.nome = "IE Invalida Ltda", .inscricaoEstadual = "110.042.490.115"});
    for (const auto& l : kLeiautes) {
        f.document({.empresa = empresa,
                    .participante = invalida,
                    .emissao = DateTime::fromCivil(l.ano, 11, 6),
                    .itens = {{.material = parafuso}}});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), l.ano, 11);
    }
    struct Caso {
        Leiaute leiaute;
        const char* pergunta; // null: no report
    };
    const Caso casos[] = {
        {kLeiautes[0], nullptr},
        {kLeiautes[1], "O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de NCM "
                       "nulos! deseja visualizá-las ?"},
        {kLeiautes[2], "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute.versao);
        dialogs().clear();
        Abre(c.leiaute, [&](TF_ExportacaoEFD203& w) {
            if (c.pergunta) dialogs().answer(mrNo, c.pergunta);
            Gera(w);
        });
        EXPECT_EQ(dialogs().shown().size(), c.pergunta ? 2u : 1u);
        const ArquivoEFD a = LeArquivoEFD(Caminho(c.leiaute), c.leiaute.versao);
        EXPECT_EQ(VerificaArquivoEFD(a, c.leiaute.versao), std::vector<std::string>{});
        std::map<std::string, std::string> ies;
        for (const auto& r : a.Registros("0150"))
            ies[r.Campo("COD_PART")] = r.Campo("IE");
        EXPECT_EQ(ies[std::to_string(cliente)], "110042490114");
        EXPECT_EQ(ies[std::to_string(invalida)], "110042490115");
        EXPECT_EQ(
            f.connection().selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7").asInt64(),
            c.pergunta ? 1 : 0);
    }
    // The report's section of the registrations, as the user reads it.
    const efd::TPerfilEFD& p004 = efd::PerfilEFD("004");
    efd::TListagemInconsistencias listagem(f.connection(), p004, DateTime::fromCivil(2011, 11, 1),
                                           DateTime::fromCivil(2011, 11, 30));
    ASSERT_FALSE(listagem.Vazia());
    const std::string pagina = listagem.RB_Inscricao.generate().pageText(1);
    for (const char* texto : {"Inconsistências Inscrição Estadual", "IE Invalida Ltda", "110.042.490.115"})
        EXPECT_NE(pagina.find(texto), std::string::npos) << texto << "\n" << pagina;
}

// "003" and "004" share the editing box of the later windows: while it is ticked "&Gerar Arquivo"
// waits for a build; a run started all the same with no line built for the base date builds the
// lines from the system's stock (3.5 kg of screws, 7.00; 2 plates, 30.00), the grid shows them and
// H010 lists them, with no question before the run.
TEST_F(JanelaPrimeiraControles, ARunWithoutBuiltLinesBuildsThemFromTheSystemsStock) {
    for (const auto& l : {kLeiautes[1], kLeiautes[2]}) {
        SCOPED_TRACE(l.versao);
        std::vector<std::string> grade;
        Abre(l, [&](TF_ExportacaoEFD203& w) {
            w.CheckBox2->setChecked(true);
            w.CheckBox1->setChecked(true);
            DBGrid* g = w.EditorInventario->cxGridInventario;
            EXPECT_EQ(g->rowCount(), 0);
            EXPECT_FALSE(w.B_Imprime->isEnabled());
            // No account from the assessment: the listing of the run names the inventory.
            dialogs().answer(mrNo, l.versao == "003" ? "inscrições de entidades erradas"
                                                     : "algumas Inconsistências!");
            dialogs().answer(mrOk, "Processamento Concluído!");
            w.B_ImprimeClick();
            EXPECT_TRUE(w.ArquivoGerado);
            grade = Linhas(g, {"colCodigo", "colQtde", "colTotal"});
        });
        const std::string m = "M" + std::to_string(parafuso),
                          p = "P" + std::string(5 - std::to_string(chapa).size(), '0') +
                              std::to_string(chapa);
        EXPECT_EQ(grade, (std::vector<std::string>{m, "3,500", "7,00", p, "2,000", "30,00"}));
        const ArquivoEFD a = LeArquivoEFD(Caminho(l), l.versao);
        std::vector<std::string> h010;
        for (const auto& r : a.Registros("H010"))
            for (const char* c : {"COD_ITEM", "QTD", "VL_ITEM"})
                h010.push_back(r.Campo(c));
        EXPECT_EQ(h010, grade);
        EXPECT_EQ(a.Registros("H005").at(0).Campo("VL_INV"), "37,00");
        EXPECT_EQ(f.connection().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 2);
        f.connection().execute("DELETE FROM OBRIX_FIS.INVENTARIO_EFD");
    }
}

} // namespace
