#pragma once
// What a user sees of a window's geometry: a caption that fits its control, a control inside its
// parent's visible area, a grid column whole inside the grid's visible area (no scrolling to reach
// it) with room for its caption. Each returns an assertion result that names what is cut.
//
//     EXPECT_TRUE(testsupport::CaptionCabe(d.lblObrigacaoFEEF));
//     EXPECT_TRUE(testsupport::ColunaVisivel(grade, grade->columnByField("CFOP")));
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QWidget>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace testsupport {

// The width the text takes in the control's font (an accelerator's "&" shows as an underline).
inline int larguraTexto(const QWidget* w, const std::string& texto) {
    QString t = platform::ui::qs(texto);
    t.remove('&');
    return QFontMetrics(w->font()).horizontalAdvance(t);
}

// The label's caption fits its width.
inline ::testing::AssertionResult CaptionCabe(const platform::ui::Label* l) {
    if (!l) return ::testing::AssertionFailure() << "no label";
    const int precisa = larguraTexto(l, l->caption());
    if (precisa <= l->width()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << l->objectName().toStdString() << " \"" << l->caption()
                                         << "\" needs " << precisa << " px, has " << l->width();
}

// The control lies whole inside its parent's area.
inline ::testing::AssertionResult DentroDoPai(const QWidget* w) {
    if (!w || !w->parentWidget()) return ::testing::AssertionFailure() << "no control or parent";
    const QRect pai = w->parentWidget()->rect();
    if (pai.contains(w->geometry())) return ::testing::AssertionSuccess();
    const QRect g = w->geometry();
    return ::testing::AssertionFailure()
           << w->objectName().toStdString() << " at (" << g.x() << ", " << g.y() << ", " << g.width() << " x "
           << g.height() << ") outside its parent of " << pai.width() << " x " << pai.height();
}

// Two controls of one parent side by side: `esquerda` ends before `direita` starts.
inline ::testing::AssertionResult NaoSobrepoe(const QWidget* esquerda, const QWidget* direita) {
    if (esquerda->geometry().right() < direita->geometry().left()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << esquerda->objectName().toStdString() << " ends at " << esquerda->geometry().right() << ", "
           << direita->objectName().toStdString() << " starts at " << direita->geometry().left();
}

// The column shows whole in the grid's visible area with the scroll bar at its start, and its
// header has room for its caption.
inline ::testing::AssertionResult ColunaVisivel(const platform::ui::DBGrid* g,
                                                const platform::ui::GridColumn* c) {
    if (!g || !c) return ::testing::AssertionFailure() << "no grid or column";
    const QTableView* v = g->view();
    const QHeaderView* h = v->horizontalHeader();
    const int x = h->sectionPosition(c->index());
    const int largura = h->sectionSize(c->index());
    const int area = v->viewport()->width();
    const std::string nome = g->objectName().toStdString() + " \"" + c->caption() + "\"";
    if (!c->visible() || v->isColumnHidden(c->index()))
        return ::testing::AssertionFailure() << nome << " hidden";
    if (x + largura > area)
        return ::testing::AssertionFailure()
               << nome << " spans " << x << " to " << x + largura << ", the grid shows " << area << " px";
    const int precisa = QFontMetrics(h->font()).horizontalAdvance(platform::ui::qs(c->caption())) + 6;
    if (precisa > largura)
        return ::testing::AssertionFailure() << nome << " needs " << precisa << " px, has " << largura;
    return ::testing::AssertionSuccess();
}

// Every row's text of the column fits the column's width (the cell keeps 3 px on each side), and
// so does its caption.
inline ::testing::AssertionResult TextosInteiros(const platform::ui::DBGrid* g,
                                                 const platform::ui::GridColumn* c) {
    if (!g || !c) return ::testing::AssertionFailure() << "no grid or column";
    const QFontMetrics fm(g->view()->font());
    const int largura = g->view()->horizontalHeader()->sectionSize(c->index());
    const std::string nome = g->objectName().toStdString() + " \"" + c->caption() + "\"";
    const int titulo = QFontMetrics(g->view()->horizontalHeader()->font())
                           .horizontalAdvance(platform::ui::qs(c->caption())) +
                       6;
    if (titulo > largura)
        return ::testing::AssertionFailure()
               << nome << " needs " << titulo << " px for its title, has " << largura;
    for (int r = 1; r <= g->rowCount(); ++r) {
        const std::string t = g->textAt(r, c);
        const int precisa = fm.horizontalAdvance(platform::ui::qs(t)) + 6;
        if (precisa > largura)
            return ::testing::AssertionFailure()
                   << nome << " row " << r << " \"" << t << "\" needs " << precisa << " px, has " << largura;
    }
    return ::testing::AssertionSuccess();
}

// The band's caption fits the part of the band in view.
inline ::testing::AssertionResult BandaInteira(platform::ui::DBGrid* g, int banda) {
    const std::string titulo = g->band(banda).caption;
    const QRect r = g->bandCaptionRect(banda);
    const int precisa = QFontMetrics(g->bandStrip()->font()).horizontalAdvance(platform::ui::qs(titulo)) + 6;
    if (precisa <= r.width()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << g->objectName().toStdString() << " band \"" << titulo
                                         << "\" needs " << precisa << " px, has " << r.width();
}

// The field as it is painted shows that it cannot be edited: its background (below its text) is
// not the editable white, and its darkest text, if it shows any, stands out from it (contrast of
// at least 4.5).
inline ::testing::AssertionResult PareceSomenteLeitura(QWidget* w) {
    if (!w) return ::testing::AssertionFailure() << "no field";
    const QImage img = w->grab().toImage();
    const QColor fundo(img.pixel(img.width() / 2, img.height() - 4));
    QColor texto = fundo;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x) { // (a number stands at the right)
            const QColor c(img.pixel(x, y));
            if (c.lightness() < texto.lightness()) texto = c;
        }
    const auto lum = [](const QColor& c) {
        const auto canal = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
    };
    const double contraste =
        (std::max(lum(fundo), lum(texto)) + 0.05) / (std::min(lum(fundo), lum(texto)) + 0.05);
    const std::string nome = w->objectName().toStdString();
    if (fundo == QColor(255, 255, 255))
        return ::testing::AssertionFailure() << nome << " is painted white, as an editable field";
    if (texto != fundo && contraste < 4.5) // (an empty field has no text to read)
        return ::testing::AssertionFailure() << nome << " text " << texto.name().toStdString() << " on "
                                             << fundo.name().toStdString() << ": contrast " << contraste;
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
