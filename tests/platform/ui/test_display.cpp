// What the data-aware controls and the grid display: display formats in every state of the
// data set, alignment of amounts, choices of radio groups and combos, date masks.
#include <QTest>

#include <cmath>
#include <functional>

#include "datafixture.h"

using namespace uitest;

namespace {

bool rightAligned(const QLineEdit* e) {
    return e->alignment() & Qt::AlignRight;
}

} // namespace

TEST_F(DataTest, AmountsKeepTheirDisplayFormatWhileTheRowIsEditedAndStandAtTheRight) {
    q->fieldByName("VALOR").setDisplayFormat("#,##0.00");
    conn->execute("UPDATE OBRIX.PESSOA SET VALOR = 2129331.08 WHERE ID = 1");
    conn->execute("UPDATE OBRIX.PESSOA SET VALOR = 0 WHERE ID = 2");
    q->close();
    q->open();
    auto* valor = new DBEdit(form, "edtValor");
    valor->setBounds(300, 40, 120, 22);
    valor->setDataSource(form->DS_Pessoa);
    valor->setDataField("VALOR");
    showActive();

    EXPECT_EQ(valor->text(), "2.129.331,08");
    EXPECT_TRUE(rightAligned(valor));
    EXPECT_FALSE(rightAligned(form->edtNome));
    q->edit(); // a window that keeps its row in edit state
    EXPECT_EQ(valor->text(), "2.129.331,08");
    q->cancel();
    q->next();
    q->edit();
    EXPECT_EQ(valor->text(), "0,00");
    q->cancel();

    // Focused, the plain value is typed over; leaving shows the format again.
    q->first();
    valor->setFocus();
    EXPECT_EQ(valor->text(), "2129331,08");
    valor->selectAll();
    QTest::keyClicks(valor, "1234,5");
    form->edtNome->setFocus();
    EXPECT_EQ(q->fieldByName("VALOR").asFloat(), 1234.5);
    EXPECT_EQ(valor->text(), "1.234,50");
    q->cancel();

    valor->setTextAlign(TextAlign::Center);
    EXPECT_TRUE(valor->alignment() & Qt::AlignHCenter);
}

// A window that sets its amounts' format in the data set's afterOpen (the controls have shown
// the row by then) shows them formatted whatever the state of its rows; only the focused edit
// shows the plain value.
TEST_F(DataTest, ADisplayFormatSetAfterTheOpenReachesTheControlsInEveryState) {
    conn->execute("UPDATE OBRIX.PESSOA SET VALOR = 2084771.56 WHERE ID = 1");
    db::Query resumo(*conn);
    resumo.setSql("SELECT VALOR, NASCIMENTO FROM OBRIX.PESSOA WHERE ID = 1");
    resumo.setCachedUpdates(true); // edited in memory, as the state summaries are
    resumo.afterOpen = [](db::Query& r) {
        r.fieldByName("VALOR").setDisplayFormat("#,0.00");
        r.fieldByName("NASCIMENTO").setDisplayFormat("dd/mm/yyyy");
    };
    auto* ds = new DataSource(form, "DsResumo", &resumo);
    auto* valor = new DBEdit(form, "edtValorResumo");
    valor->setBounds(300, 40, 120, 22);
    valor->setDataSource(ds);
    valor->setDataField("VALOR");
    auto* data = new DBEdit(form, "edtDataResumo");
    data->setBounds(300, 64, 120, 22);
    data->setDataSource(ds);
    data->setDataField("NASCIMENTO");
    valor->setReadOnly(true);
    showActive();

    struct Caso {
        const char* estado;
        std::function<void()> entra;
    };
    const Caso casos[] = {
        {"browse", [] {}},
        {"main row in edit", [&] { q->edit(); }},
        {"main row inserted", [&] { q->insert(); }},
        {"summary row in edit", [&] { resumo.edit(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        resumo.close();
        resumo.open();
        c.entra();
        EXPECT_EQ(valor->text(), "2.084.771,56");
        EXPECT_EQ(data->text(), "15/03/1980");
        form->Edit1->setFocus();
        EXPECT_EQ(valor->text(), "2.084.771,56");
        data->setFocus();
        EXPECT_EQ(data->text(), "15/03/1980"); // the plain text a date edit types over
        EXPECT_EQ(valor->text(), "2.084.771,56");
        form->Edit1->setFocus();
        if (resumo.state() != db::DataSetState::Browse) resumo.cancel();
        if (q->state() != db::DataSetState::Browse) q->cancel();
    }
    // Focused, the amount shows the plain value to type over.
    valor->setReadOnly(false);
    valor->setFocus();
    EXPECT_EQ(valor->text(), "2084771,56");
    form->Edit1->setFocus();
    EXPECT_EQ(valor->text(), "2.084.771,56");
}

TEST_F(DataTest, AnEditShowsItsTextFromTheFirstCharacter) {
    conn->execute("UPDATE OBRIX.PESSOA SET NOME = 'Escritório Contábil de Demonstração' WHERE ID = 1");
    q->close();
    q->open();
    form->edtNome->setBounds(60, 8, 60, 22);
    form->Edit1->setText("Escritório Contábil de Demonstração");
    showActive();
    form->grid->setFocus();
    EXPECT_FALSE(form->edtNome->hasFocus());
    EXPECT_EQ(form->edtNome->cursorPosition(), 0);
    EXPECT_EQ(form->Edit1->cursorPosition(), 0);
    q->next();
    q->prior();
    EXPECT_EQ(form->edtNome->cursorPosition(), 0);
}

// A radio group bound before its items and values are given (as a window's constructor
// does while its data set is already open) shows the row's choice when first shown.
TEST_F(DataTest, RadioGroupShowsTheChoiceOfTheRowTheFirstTimeItIsShown) {
    struct Case {
        const char* field;
        std::vector<std::string> values;
        int expected; // item of row 2
    } cases[] = {
        {"ATIVO", {"1", "0"}, 1},                                  // the row holds 0: the item of value "0"
        {"ATIVO", {"0", "1"}, 0},      {"ATIVO", {"0.0", "1"}, 0}, // a numeric field matches by number
        {"NOME", {"Ana", "Bruno"}, 1}, {"NOME", {"bruno", "Ana"}, -1}, // a text matches exactly
    };
    q->next(); // row 2: ATIVO 0, NOME "Bruno"
    std::vector<DBRadioGroup*> groups;
    for (const Case& c : cases) {
        auto* rg = new DBRadioGroup(form, "rg", "Grupo");
        rg->setDataSource(form->DS_Pessoa);
        rg->setDataField(c.field);
        rg->setItems({"Primeiro", "Segundo"});
        rg->values = c.values;
        groups.push_back(rg);
    }
    showActive();
    for (size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i]->itemIndex(), cases[i].expected) << cases[i].field << " case " << i;

    // setValues shows the choice at once.
    groups[0]->setValues({"0", "1"});
    EXPECT_EQ(groups[0]->itemIndex(), 0);
}

TEST_F(DataTest, ComboWithTextsAndValuesShowsTheTextAndStoresTheValue) {
    auto* cmb = new DBComboBox(form, "rcbAtivo");
    cmb->setDataSource(form->DS_Pessoa);
    cmb->setDataField("ATIVO");
    cmb->setItems({"(0) - Inativo", "(1) - Ativo"}, {"0", "1"});
    auto* nome = new DBComboBox(form, "cmbNome"); // items without values store their text
    nome->setDataSource(form->DS_Pessoa);
    nome->setDataField("NOME");
    nome->addItem(std::string_view("Ana"), std::string_view("Ana"));
    nome->addItem(QString("Bruno"));
    showActive();

    EXPECT_EQ(cmb->text(), "(1) - Ativo");
    EXPECT_EQ(nome->text(), "Ana");
    q->next();
    EXPECT_EQ(cmb->text(), "(0) - Inativo");
    EXPECT_EQ(nome->text(), "Bruno");
    cmb->setText("(1) - Ativo"); // as the user's choice
    EXPECT_EQ(q->fieldByName("ATIVO").asInteger(), 1);
    EXPECT_TRUE(form->chkAtivo->checked());
    q->cancel();
    EXPECT_EQ(cmb->text(), "(0) - Inativo");
}

TEST_F(DataTest, GridAlignsAmountsSumsWithoutDriftAndFormatsDates) {
    // Ten rows of 0,10: a plain running sum gives 0,9999999999999999.
    conn->execute("DELETE FROM OBRIX.PESSOA");
    for (int i = 1; i <= 10; ++i) {
        db::Params p;
        p.add("id").setValue(i);
        conn->execute(
            "INSERT INTO OBRIX.PESSOA VALUES (:id, 'X', 1, TO_DATE('07/03/2026', 'DD/MM/YYYY'), 0.1)", p);
    }
    q->close();
    q->open();
    DBGrid* g = form->grid;
    GridColumn* valor = g->columnByField("VALOR");
    GridColumn* nome = g->columnByField("NOME");
    GridColumn* nascimento = g->columnByField("NASCIMENTO");
    EXPECT_EQ(g->summaryValue(valor).asFloat(), 1.0);
    EXPECT_EQ(g->footerText(valor), "1,00");
    EXPECT_EQ(valor->alignment(), TextAlign::Right);
    EXPECT_EQ(nome->alignment(), TextAlign::Left);
    GridColumn* id = g->columnByField("ID");
    id->setAlignment(TextAlign::Center);
    EXPECT_EQ(id->alignment(), TextAlign::Center);

    // Date masks in the toolkit's notation, in the grid and in a field alike.
    struct Mask {
        const char* format;
        const char* expected;
    } masks[] = {{"ddd dd/mm/yy", "sáb 07/03/26"}, {"mmm/yyyy", "mar/2026"}, {"dd/mm/yyyy", "07/03/2026"}};
    for (const Mask& m : masks) {
        nascimento->setDisplayFormat(m.format);
        EXPECT_EQ(g->textAt(2, nascimento), m.expected) << m.format;
        nascimento->setDisplayFormat("");
        q->fieldByName("NASCIMENTO").setDisplayFormat(m.format);
        EXPECT_EQ(q->fieldByName("NASCIMENTO").displayText(), m.expected) << m.format;
        EXPECT_EQ(g->textAt(1, nascimento), m.expected) << m.format;
        q->fieldByName("NASCIMENTO").setDisplayFormat("");
    }
}

// A number kept for its digits (the accountant's CPF) shows through an edit mask, zeros first;
// a number format and a date keep theirs.
TEST_F(DataTest, ANumberShowsThroughAnEditMaskWithItsLeadingZeros) {
    auto* cpf = new DBEdit(form, "edtCpf");
    cpf->setBounds(300, 40, 120, 22);
    cpf->setDataSource(form->DS_Pessoa);
    cpf->setDataField("VALOR");
    showActive();
    struct Caso {
        const char* valor;
        const char* formato;
        const char* texto;
    } casos[] = {
        {"25836914750", "999.999.999-99;0;_", "258.369.147-50"},
        {"1234567890", "999.999.999-99;0;_", "012.345.678-90"},
        {"1234567890", "#,##0", "1.234.567.890"},
        {"1234567890", "000", "1234567890"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formato);
        conn->execute(std::string("UPDATE OBRIX.PESSOA SET VALOR = ") + c.valor + " WHERE ID = 1");
        q->close();
        q->open();
        q->fieldByName("VALOR").setDisplayFormat(c.formato);
        EXPECT_EQ(q->fieldByName("VALOR").displayText(), c.texto);
        EXPECT_EQ(cpf->text(), c.texto);
    }
}

namespace {

// WCAG contrast of two colours.
double contraste(const QColor& a, const QColor& b) {
    const auto lum = [](const QColor& c) {
        const auto canal = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What a field shows: the colour of its background (below its text, clear of a combo's arrow) and
// the darkest pixel of its text.
struct Visto {
    QColor fundo, texto;
};
Visto ve(QWidget* w) {
    const QImage img = w->grab().toImage();
    Visto v;
    v.fundo = QColor(img.pixel(img.width() / 2, img.height() - 4));
    int escuro = 256 * 3;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() / 2; ++x) {
            const QColor c(img.pixel(x, y));
            if (c.red() + c.green() + c.blue() < escuro) {
                escuro = c.red() + c.green() + c.blue();
                v.texto = c;
            }
        }
    return v;
}

} // namespace

// One look for every kind of field: editable in its own colour (white by default), read-only or
// disabled in the read-only colour (or a non-white colour the window gave), never painted as
// editable; the text legible (contrast of at least 4.5) in every state. A read-only combo looks
// like a read-only edit, not like a combo to open.
TEST_F(DataTest, AFieldThatCannotBeEditedLooksReadOnlyAndItsTextStaysLegible) {
    auto lista = std::make_unique<db::Query>(*conn);
    lista->setSql("SELECT ID, NOME FROM OBRIX.PESSOA ORDER BY ID");
    lista->open();
    auto* dsLista = new DataSource(form, "DS_Lista", lista.get());
    auto* lookup = new DBLookupComboBox(form, "cmbPessoa");
    lookup->setBounds(300, 120, 160, 22);
    lookup->setListSource(dsLista);
    lookup->setFields("ID", "NOME");
    lookup->setDataSource(form->DS_Pessoa);
    lookup->setDataField("ID");
    auto* combo = new DBComboBox(form, "cmbNome");
    combo->setBounds(300, 150, 160, 22);
    combo->setItems({"Ana", "Bruno", "Carla"});
    combo->setDataSource(form->DS_Pessoa);
    combo->setDataField("NOME");
    auto* memo = new Memo(form, "Memo1");
    memo->setBounds(300, 180, 160, 40);
    memo->setText("Ana");
    form->Edit1->setText("Ana");
    showActive();

    struct Campo {
        const char* nome;
        QWidget* w;
        std::function<void(bool)> somenteLeitura;
    };
    const Campo campos[] = {
        {"Edit", form->Edit1, [&](bool s) { form->Edit1->setReadOnly(s); }},
        {"DBEdit", form->edtNome, [&](bool s) { form->edtNome->setReadOnly(s); }},
        {"DBDateEdit", form->dtNascimento, [&](bool s) { form->dtNascimento->setReadOnly(s); }},
        {"Memo", memo, [&](bool s) { memo->setReadOnly(s); }},
        {"DBLookupComboBox", lookup, [&](bool s) { lookup->setReadOnly(s); }},
        {"DBComboBox", combo, [&](bool s) { combo->setReadOnly(s); }},
    };
    enum Estado { Editavel, SomenteLeitura, Desabilitado };
    for (const Campo& c : campos)
        for (const bool corPropria : {false, true})
            for (const Estado e : {Editavel, SomenteLeitura, Desabilitado}) {
                SCOPED_TRACE(std::string(c.nome) + (corPropria ? " coloured" : "") + " state " +
                             std::to_string(e));
                setColor(c.w, corPropria && e != Editavel ? colors::scrollBar : colors::window);
                c.somenteLeitura(e == SomenteLeitura);
                c.w->setEnabled(e != Desabilitado);
                application().processMessages();
                const Visto v = ve(c.w);
                // A combo the style draws (editable or disabled) shades its face a little.
                const bool sombreado = qobject_cast<QComboBox*>(c.w) && e != SomenteLeitura;
                const QColor esperado = e == Editavel ? colors::window
                                        : corPropria  ? colors::scrollBar
                                                      : colors::readOnly;
                EXPECT_LE(std::abs(v.fundo.red() - esperado.red()), sombreado ? 6 : 0)
                    << v.fundo.name().toStdString() << " for " << esperado.name().toStdString();
                EXPECT_GE(contraste(v.texto, v.fundo), 4.5)
                    << v.texto.name().toStdString() << " on " << v.fundo.name().toStdString();
                c.somenteLeitura(false);
                c.w->setEnabled(true);
            }
    // The read-only combo draws no arrow: its right end is its background.
    setColor(lookup, colors::window);
    lookup->setReadOnly(true);
    application().processMessages();
    const QImage img = lookup->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(img.width() - 10, img.height() / 2)), colors::readOnly);
}
