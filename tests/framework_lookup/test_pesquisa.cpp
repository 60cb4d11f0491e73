#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>

#include "fixture.h"
#include "framework/pesquisa_placeholder.h"

namespace ui = platform::ui;
using platform::Variant;
using platform::VarType;

namespace {

template <class T> struct Janela {
    T* f = ui::Form::create<T>();
    ~Janela() { f->free(); }
    T* operator->() { return f; }
};

const std::string kEmpresas = "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, FANTASIA FROM OBRIX_FIS.EMPRESA";

class PesquisaTest : public LookupTest {
protected:
    void SetUp() override {
        LookupTest::SetUp();
        empresa(1, "AÇÃO INDUSTRIAL LTDA");
        empresa(2, "Beta Comércio Ltda");
        empresa(3, "Gama O'Brien Ltda");
        empresa(4, "Beta Serviços Ltda");
    }
    // The modal action of a lookup: type a text and run the search.
    template <class T> static ui::ModalAction pesquisa(std::string texto) {
        return [texto](ui::Form& f) {
            auto& d = static_cast<T&>(f);
            d.Word_Search->setText(texto);
            if constexpr (requires { d.B_Localiza; })
                d.B_Localiza->click();
            else
                d.B_Pesquisa->click();
        };
    }
};

// ---- the search condition ----

TEST(Predicado, OperatorsAndBoundValues) {
    struct Caso {
        const char* operador;
        const char* valor;
        const char* texto;
        const char* ligado;
    } casos[] = {
        {"Contendo", " abc ", "LIKE :VALOR_PESQUISA ", "%abc%"},
        {"Iniciado", "abc", "LIKE :VALOR_PESQUISA ", "abc%"},
        {"Finalizado", "abc", "LIKE :VALOR_PESQUISA ", "%abc"},
        {"=", "O'Brien", "= :VALOR_PESQUISA ", "O'Brien"},
        {"<", "5", "< :VALOR_PESQUISA ", "5"},
        {"<=", "5", "<= :VALOR_PESQUISA ", "5"},
        {">", "5", "> :VALOR_PESQUISA ", "5"},
        {">=", "5", ">= :VALOR_PESQUISA ", "5"},
        {"<>", "5", "<> :VALOR_PESQUISA ", "5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operador);
        const pesquisa::Comparacao p = pesquisa::predicado(c.operador, c.valor);
        EXPECT_EQ(p.texto, c.texto);
        EXPECT_EQ(p.valor, c.ligado);
    }
    EXPECT_THROW(pesquisa::predicado("1=1 OR", "x"), platform::Error);
}

TEST(Predicado, LetterCaseOptions) {
    EXPECT_EQ(pesquisa::expressaoColuna("RAZAO_SOCIAL", pesquisa::Caixa::Maiusculas),
              "Upper(\"RAZAO_SOCIAL\")");
    EXPECT_EQ(pesquisa::expressaoColuna("RAZAO_SOCIAL", pesquisa::Caixa::Minusculas),
              "Lower(\"RAZAO_SOCIAL\")");
    EXPECT_EQ(pesquisa::expressaoColuna("A\"B", pesquisa::Caixa::Identico), "\"A\"\"B\"");
    EXPECT_EQ(pesquisa::textoNaCaixa("ação é", pesquisa::Caixa::Maiusculas), "AÇÃO É");
    EXPECT_EQ(pesquisa::textoNaCaixa("AÇÃO É", pesquisa::Caixa::Minusculas), "ação é");
    EXPECT_EQ(pesquisa::textoNaCaixa("AçÃo", pesquisa::Caixa::Identico), "AçÃo");
}

// ---- TF_PesquisaGlobal5 ----

TEST_F(PesquisaTest, Global5OneHitClosesWithThatRowInItsNaturalType) {
    Janela<TF_PesquisaGlobal5> d;
    ui::whenModalShown(pesquisa<TF_PesquisaGlobal5>("ação"));
    const Variant r = d->Open(kEmpresas, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(r.type(), VarType::Integer);
    EXPECT_EQ(r.asInteger(), 1);
    EXPECT_FALSE(d->Query->active());
    // The text is bound, never written into the statement.
    const std::string sql = d->Query->sql().text();
    EXPECT_NE(sql.find("WHERE Upper(\"RAZAO_SOCIAL\") LIKE :VALOR_PESQUISA"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("AÇÃO"), std::string::npos);
    EXPECT_EQ(d->Query->paramByName("VALOR_PESQUISA").asString(), "%AÇÃO%");
    EXPECT_TRUE(erros.empty());
}

TEST_F(PesquisaTest, Global5TwoHitsStayOpenOnTheFirst) {
    Janela<TF_PesquisaGlobal5> d;
    int linhas = -1, atual = -1;
    ui::ModalResult enquanto = -1;
    ui::whenModalShown([&](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        p.Query->last();
        p.Word_Search->setText("beta");
        p.B_Localiza->click();
        enquanto = p.modalResult();
        linhas = p.Query->recordCount();
        atual = p.Query->recNo();
        p.B_OK->click();
    });
    const Variant r = d->Open(kEmpresas, 1, 2, 3, pgWordSearch, " CODIGO_EMPRESA ");
    EXPECT_EQ(enquanto, ui::mrNone);
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(atual, 1);
    EXPECT_EQ(r.asInteger(), 2);
    EXPECT_NE(d->Query->sql().text().find("ORDER BY \"CODIGO_EMPRESA\""), std::string::npos);
}

TEST_F(PesquisaTest, Global5NoHitCancelAndNullColumnGiveNull) {
    struct Caso {
        const char* nome;
        ui::ModalAction acao;
        int resultado;
    } casos[] = {
        {"cancel", [](ui::Form& f) { static_cast<TF_PesquisaGlobal5&>(f).B_Cancela->click(); }, 1},
        {"no hit, then OK on nothing",
         [](ui::Form& f) {
             auto& p = static_cast<TF_PesquisaGlobal5&>(f);
             p.Word_Search->setText("zzz");
             p.B_Localiza->click();
             EXPECT_EQ(p.Query->recordCount(), 0);
             EXPECT_EQ(p.modalResult(), ui::mrNone);
             p.B_OK->click();
         },
         1},
        {"a Null column of the chosen row", pesquisa<TF_PesquisaGlobal5>("gama"), 3},
        {"closing the window", [](ui::Form& f) { f.close(); }, 1},
    };
    Janela<TF_PesquisaGlobal5> d;
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::whenModalShown(c.acao);
        EXPECT_TRUE(d->Open(kEmpresas, c.resultado, 2, 3, pgWordSearch).isNull());
        EXPECT_FALSE(d->Query->active());
    }
    EXPECT_TRUE(erros.empty());
}

TEST_F(PesquisaTest, Global5QuoteIsSearchedAsText) {
    Janela<TF_PesquisaGlobal5> d;
    ui::whenModalShown(pesquisa<TF_PesquisaGlobal5>("o'brien"));
    EXPECT_EQ(d->Open(kEmpresas, 1, 2, 3, pgWordSearch).asInteger(), 3);
    EXPECT_TRUE(erros.empty());
}

TEST_F(PesquisaTest, Global5CaseOptionsAndOperators) {
    struct Caso {
        const char* nome;
        int operador; // from 1: Iniciado, Finalizado, Contendo, =, ...
        const char* texto;
        void (*opcao)(TF_PesquisaGlobal5&);
        int esperado;
    } casos[] = {
        {"Iniciado", 1, "gama", [](TF_PesquisaGlobal5&) {}, 3},
        {"Finalizado", 2, "serviços ltda", [](TF_PesquisaGlobal5&) {}, 4},
        {"=", 4, "beta comércio ltda", [](TF_PesquisaGlobal5&) {}, 2},
        {"Minúsculas", 3, "AÇÃO", [](TF_PesquisaGlobal5& p) { p.RadioMinuscula->setChecked(true); }, 1},
        {"Idêntico", 3, "Serviços", [](TF_PesquisaGlobal5& p) { p.RadioIdentico->setChecked(true); }, 4},
    };
    Janela<TF_PesquisaGlobal5> d;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::whenModalShown([&c](ui::Form& f) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(f);
            c.opcao(p);
            p.Word_Search->setText(c.texto);
            p.B_Localiza->click();
        });
        EXPECT_EQ(d->Open(kEmpresas, 1, 2, c.operador, pgWordSearch).asInteger(), c.esperado);
        d->RadioMaiuscula->setChecked(true);
    }
    EXPECT_TRUE(erros.empty());
}

TEST_F(PesquisaTest, Global5SingleStyleHasNoSearch) {
    Janela<TF_PesquisaGlobal5> d;
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_FALSE(p.Panel1->isVisibleTo(&p));
        EXPECT_FALSE(p.B_Localiza->isVisibleTo(&p));
        EXPECT_FALSE(p.Localizar1->isEnabled());
        const std::string antes = p.Query->sql().text();
        p.Localizar1->click(); // F3
        EXPECT_EQ(p.Query->sql().text(), antes);
        p.Query->moveTo(2);
        p.DBGrid1DblClick();
    });
    EXPECT_FALSE(d->Open(kEmpresas + " ORDER BY CODIGO_EMPRESA", 2, 2, 3, pgSingle).isNull());
}

TEST_F(PesquisaTest, Global5PreselectsAndHidesRowid) {
    Janela<TF_PesquisaGlobal5> d;
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_EQ(p.ComboBox1->items(), (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL"}));
        EXPECT_EQ(p.ComboBox1->text(), "RAZAO_SOCIAL");
        EXPECT_EQ(p.ComboBox2->text(), "Contendo");
        ASSERT_NE(p.DBGrid1->columnByField("ROWID"), nullptr);
        EXPECT_FALSE(p.DBGrid1->columnByField("ROWID")->visible());
        EXPECT_FALSE(p.B_Localiza->isEnabled()); // no text yet
        p.Word_Search->setText("x");
        EXPECT_TRUE(p.B_Localiza->isEnabled());
        p.B_Cancela->click();
    });
    d->Open("SELECT CODIGO_EMPRESA ROWID, CODIGO_EMPRESA, RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA", 1, 3, 3,
            pgWordSearch);

    // Numbers outside the lists leave the combo boxes without a selection.
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_EQ(p.ComboBox1->itemIndex(), -1);
        EXPECT_EQ(p.ComboBox2->itemIndex(), -1);
        p.B_Cancela->click();
    });
    d->Open(kEmpresas, 1, 9, 0, pgWordSearch);
}

TEST_F(PesquisaTest, Global5TitleClickSortsAndKeepsTheSearch) {
    Janela<TF_PesquisaGlobal5> d;
    std::vector<int> codigos;
    ui::whenModalShown([&](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        p.Word_Search->setText("ltda");
        p.B_Localiza->click();
        p.DBGrid1TitleClick(*p.DBGrid1->columnByField("RAZAO_SOCIAL"));
        p.DBGrid1TitleClick(*p.DBGrid1->columnByField("RAZAO_SOCIAL"));
        for (p.Query->first(); !p.Query->eof(); p.Query->next())
            codigos.push_back(p.Query->fieldByName("CODIGO_EMPRESA").asInteger());
        p.B_Cancela->click();
    });
    d->Open(kEmpresas, 1, 2, 3, pgWordSearch, "CODIGO_EMPRESA");
    EXPECT_EQ(codigos, (std::vector<int>{1, 2, 4, 3})); // by name, ascending on every click
    const auto& linhas = d->Query->sql().lines();
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[linhas.size() - 2], "/* Clausula ORDER BY */");
    EXPECT_EQ(linhas.back(), "ORDER BY \"RAZAO_SOCIAL\"");
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), std::string("/* Clausula WHERE */")), 1);
}

void tecla(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "");
    QApplication::sendEvent(w, &press);
}

TEST_F(PesquisaTest, Global5EnterSearchesInTheFieldAndConfirmsInTheGrid) {
    Janela<TF_PesquisaGlobal5> d;
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        p.Word_Search->setText("beta");
        tecla(p.Word_Search, Qt::Key_Return);
        EXPECT_EQ(p.Query->recordCount(), 2);
        EXPECT_EQ(p.modalResult(), ui::mrNone);
        p.Query->moveTo(2);
        tecla(p.DBGrid1->view(), Qt::Key_Return);
    });
    EXPECT_EQ(d->Open(kEmpresas, 1, 2, 3, pgWordSearch, "CODIGO_EMPRESA").asInteger(), 4);
}

TEST_F(PesquisaTest, Global5BadStatementReachesTheCaller) {
    Janela<TF_PesquisaGlobal5> d;
    EXPECT_THROW(d->Open("SELECT NAO_EXISTE FROM OBRIX_FIS.EMPRESA", 1, 1, 3, pgWordSearch), std::exception);
    EXPECT_FALSE(d->Query->active());
}

// ---- TF_PesquisaGlobal2 ----

TEST_F(PesquisaTest, Global2SearchesWithoutClosingAndReturnsTheChosenRow) {
    Janela<TF_PesquisaGlobal2> d;
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal2&>(f);
        EXPECT_EQ(p.ComboBox2->text(), "Contendo");
        p.Word_Search->setText("gama");
        p.B_Pesquisa->click();
        EXPECT_EQ(p.Query->recordCount(), 1);
        EXPECT_EQ(p.modalResult(), ui::mrNone); // one hit does not close this one
        p.B_OK->click();
    });
    EXPECT_EQ(d->Open(kEmpresas, 2, 2, 1, pgWordSearch).asString(), "Gama O'Brien Ltda");
    ui::whenModalShown([](ui::Form& f) { static_cast<TF_PesquisaGlobal2&>(f).B_Cancela->click(); });
    EXPECT_TRUE(d->Open(kEmpresas, 2, 2, 1, pgWordSearch).isNull());
}

// ---- TF_PesquisaGlobal ----

TEST_F(PesquisaTest, GlobalBindsThePatternAndKeepsTheRow) {
    Janela<TF_PesquisaGlobal> d;
    d->Query->sql().setText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE "
                            "UPPER(RAZAO_SOCIAL) LIKE :WordSearch "
                            "ORDER BY CODIGO_EMPRESA");
    d->ResultField = 2;
    d->WordSearch = true;
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal&>(f);
        EXPECT_EQ(p.Query->paramByName("WordSearch").asString(), "%%");
        EXPECT_EQ(p.Query->recordCount(), 4);
        p.RadioButton2->setChecked(true);
        p.Word_Search->setText(" beta ");
        p.B_Pesquisa->click();
        EXPECT_EQ(p.Query->paramByName("WordSearch").asString(), "BETA%");
        EXPECT_EQ(p.Query->recordCount(), 2);
        p.Query->moveTo(2);
        p.B_OK->click();
    });
    EXPECT_EQ(d->Open().asString(), "Beta Serviços Ltda");
    EXPECT_EQ(d->GetResults(1).asInteger(), 4);
    EXPECT_EQ(d->GetResults(2).asString(), "Beta Serviços Ltda");
    EXPECT_TRUE(d->GetResults(3).isNull());
    EXPECT_FALSE(d->Query->active());

    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal&>(f);
        p.RadioButton3->setChecked(true);
        p.Word_Search->setText("ação industrial ltda");
        p.Localizar1Click();
        EXPECT_EQ(p.Query->recordCount(), 1);
        p.B_Cancela->click();
    });
    EXPECT_TRUE(d->Open().isNull());
    EXPECT_TRUE(d->GetResults(1).isNull());
}

TEST(GlobalOrdena, TitleClicksAlternateAndKeepTheCondition) {
    const std::string q = "SELECT A, B FROM T WHERE A LIKE :WordSearch\n";
    const std::string asc = TF_PesquisaGlobal::OrdenaPorColuna(q, "B");
    EXPECT_EQ(asc, "SELECT A, B FROM T where A LIKE :WordSearch order by \"B\" ASC /* ORDER ASC */");
    const std::string desc = TF_PesquisaGlobal::OrdenaPorColuna(asc, "B");
    EXPECT_EQ(desc, "SELECT A, B FROM T where A LIKE :WordSearch order by \"B\" DESC /* ORDER DESC */");
    EXPECT_EQ(TF_PesquisaGlobal::OrdenaPorColuna(desc, "B"), asc);
    EXPECT_EQ(TF_PesquisaGlobal::OrdenaPorColuna(desc, "A"),
              "SELECT A, B FROM T where A LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */");
    // Sorting by the column that alone is the order removes the order.
    EXPECT_EQ(TF_PesquisaGlobal::OrdenaPorColuna("SELECT A FROM T ORDER BY \"A\"\n", "A"), "SELECT A FROM T");
    EXPECT_EQ(TF_PesquisaGlobal::OrdenaPorColuna("SELECT A FROM T", "A"),
              "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */");
}

TEST_F(PesquisaTest, GlobalSortFailureRestoresTheStatement) {
    Janela<TF_PesquisaGlobal> d;
    const std::string sql = "SELECT 1 ANYWHERE_FLAG, RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE "
                            "UPPER(RAZAO_SOCIAL) LIKE :WordSearch";
    d->Query->sql().setText(sql);
    d->Query->paramByName("WordSearch").setAsString("BETA%");
    d->Query->open();
    ASSERT_NE(d->DBGrid1->columnByField("RAZAO_SOCIAL"), nullptr);
    dialogos->answer(ui::mrOk, "Erro no filtro!");
    EXPECT_THROW(d->DBGrid1TitleClick(*d->DBGrid1->columnByField("RAZAO_SOCIAL")), platform::Abort);
    EXPECT_EQ(d->Query->sql().text(), sql);
    EXPECT_TRUE(d->Query->active());
    EXPECT_EQ(d->Query->recordCount(), 2);

    // A statement that sorts well keeps its parameter values.
    d->Query->close();
    d->Query->sql().setText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE "
                            "UPPER(RAZAO_SOCIAL) LIKE :WordSearch");
    d->Query->paramByName("WordSearch").setAsString("BETA%");
    d->Query->open();
    d->DBGrid1TitleClick(*d->DBGrid1->columnByField("CODIGO_EMPRESA"));
    d->DBGrid1TitleClick(*d->DBGrid1->columnByField("CODIGO_EMPRESA"));
    EXPECT_EQ(d->Query->recordCount(), 2);
    EXPECT_EQ(d->Query->fieldByName("CODIGO_EMPRESA").asInteger(), 4);
}

// ---- TF_PesquisaGlobal5Report ----

TEST_F(PesquisaTest, ReportInvertingTheSelectionTicksTheOthers) {
    Janela<TF_PesquisaGlobal5Report> d;
    d->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO_EMPRESA, RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE "
                                "CODIGO_EMPRESA <= 3 ORDER BY 2";
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5Report&>(f);
        EXPECT_TRUE(p.pnlMultiplasSelecao->isVisibleTo(&p));
        EXPECT_FALSE(p.pnlAtivo->isVisibleTo(&p));
        EXPECT_TRUE(p.grdColunSelecionado->visible());
        EXPECT_EQ(p.ComboBox1->items(), (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL"}));
        EXPECT_EQ(p.Query->recordCount(), 3);
        p.Query->moveTo(2);
        p.Query->fieldByName("SEL").setAsString("1");
        p.Query->post();
        p.b_InverterSelecao->click();
        EXPECT_EQ(p.Query->recNo(), 2);
        p.B_OK->click();
    });
    auto lista = d->Open();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(*lista, (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(d->parametrosPesquisa.Sql.empty()); // reset after OK
}

TEST_F(PesquisaTest, ReportActiveFilterAndOneHit) {
    Janela<TF_PesquisaGlobal5Report> d;
    d->parametrosPesquisa.Sql =
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CASE WHEN CODIGO_EMPRESA = 2 THEN 0 ELSE 1 END ATIVO "
        "FROM OBRIX_FIS.EMPRESA";
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5Report&>(f);
        EXPECT_TRUE(p.pnlAtivo->isVisibleTo(&p));
        EXPECT_FALSE(p.grdColunSelecionado->visible());
        EXPECT_EQ(p.parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        EXPECT_EQ(p.ComboBox1->items(), (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL"}));
        EXPECT_EQ(p.Query->recordCount(), 3); // active rows only
        EXPECT_FALSE(p.grdAtivo->visible());
        p.chkInativos->setChecked(true);
        EXPECT_EQ(p.Query->recordCount(), 4);
        p.chkAtivos->setChecked(false); // only the inactive one: closes with it
    });
    auto lista = d->Open();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(*lista, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(erros.empty());
}

TEST_F(PesquisaTest, ReportNeitherSituationAsksForOne) {
    Janela<TF_PesquisaGlobal5Report> d;
    d->parametrosPesquisa.Sql = "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, 1 ATIVO FROM OBRIX_FIS.EMPRESA";
    dialogos->answer(ui::mrOk, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    ui::whenModalShown([](ui::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5Report&>(f);
        p.chkAtivos->setChecked(false);
        EXPECT_EQ(p.Query->recordCount(), 4); // unchanged
        p.B_Cancela->click();
    });
    EXPECT_EQ(d->Open(), nullptr);
    EXPECT_TRUE(d->parametrosPesquisa.Sql.empty());
    EXPECT_EQ(d->parametrosPesquisa.DefaultOperator.asInteger(), 3);
}

TEST_F(PesquisaTest, ReportSingleRowClosesAtOnce) {
    Janela<TF_PesquisaGlobal5Report> d;
    d->parametrosPesquisa.Sql =
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3";
    d->parametrosPesquisa.ResultField = 2;
    ui::whenModalShown([](ui::Form&) {}); // the search on showing already closed it
    auto lista = d->Open();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(*lista, (std::vector<std::string>{"Gama O'Brien Ltda"}));
}

TEST_F(PesquisaTest, ReportErrorGivesNothingAndReachesTheErrorWindow) {
    Janela<TF_PesquisaGlobal5Report> d;
    d->parametrosPesquisa.Sql = "SELECT NAO_EXISTE FROM OBRIX_FIS.EMPRESA";
    EXPECT_EQ(d->Open(), nullptr);
    EXPECT_EQ(erros.size(), 1u);
    EXPECT_TRUE(d->parametrosPesquisa.Sql.empty());
}

} // namespace
