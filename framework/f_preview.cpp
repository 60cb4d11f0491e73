#include "framework/f_preview.h"

#include <QLabel>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/report/devices.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
namespace report = platform::report;

TF_Preview* F_Preview = nullptr;

namespace {
constexpr int kDeadSpace = 30; // grey space around the page, pixels
}

// ---------------------------------------------------------------- viewer

TppViewer::TppViewer(QWidget* parent, std::string_view name) : QScrollArea(parent) {
    setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    QPalette pal = palette();
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    pageImage_ = new QLabel;
    pageImage_->setObjectName("ppViewer1Page");
    pageImage_->setAlignment(Qt::AlignCenter);
    pageImage_->setMargin(kDeadSpace);
    setWidget(pageImage_);
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);
}

void TppViewer::GeneratePages() {
    if (!report_ && !source_) throw platform::Error("Nenhum relatório associado à visualização.");
    doc_.reset();
    page_ = 0;
    ++generations_;
    doc_ = source_ ? source_() : report_->generate();
    SetStatus(fmt::format("{} página(s) gerada(s)", doc_->pageCount()));
    GotoPage(1);
}

void TppViewer::GotoPage(int absolutePageNo) {
    if (!doc_ || doc_->pageCount() == 0) return;
    page_ = std::clamp(absolutePageNo, 1, doc_->pageCount());
    Redraw();
    SetStatus(fmt::format("Página {} de {}", page_, doc_->pageCount()));
    if (OnPageChange) OnPageChange();
}

void TppViewer::setZoomSetting(TppZoomSetting z) {
    zoomSetting_ = z;
    Redraw();
}

void TppViewer::setZoomPercentage(int percent) {
    zoomPercentage_ = std::max(1, percent);
    zoomSetting_ = TppZoomSetting::zsPercentage;
    Redraw();
}

double TppViewer::Dpi() const {
    const double percentDpi = 96.0 * zoomPercentage_ / 100.0;
    if (!doc_ || page_ < 1 || zoomSetting_ == TppZoomSetting::zsPercentage) return percentDpi;
    const report::Page& p = doc_->pages[static_cast<std::size_t>(page_ - 1)];
    const double wIn = p.width / 25.4, hIn = p.height / 25.4;
    const double availW = std::max(50, viewport()->width() - 2 * kDeadSpace);
    const double availH = std::max(50, viewport()->height() - 2 * kDeadSpace);
    const double byWidth = availW / wIn;
    if (zoomSetting_ == TppZoomSetting::zsPageWidth) return byWidth;
    return std::min(byWidth, availH / hIn);
}

void TppViewer::Redraw() {
    if (!doc_ || page_ < 1) {
        pageImage_->clear();
        pageImage_->adjustSize();
        return;
    }
    QImage img = report::renderPageImage(*doc_, page_ - 1, Dpi());
    pageImage_->setPixmap(QPixmap::fromImage(img));
    pageImage_->adjustSize();
}

void TppViewer::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    if (zoomSetting_ != TppZoomSetting::zsPercentage) Redraw();
}

void TppViewer::SetStatus(std::string s) {
    status_ = std::move(s);
    if (OnStatusChange) OnStatusChange();
}

void TppViewer::Print() {
    if (!doc_ || doc_->empty()) return;
    PrintRequest req;
    req.allowPageRange = true;
    req.minPage = req.fromPage = 1;
    req.maxPage = req.toPage = doc_->pageCount();
    if (!dialogs().print(req)) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!req.printerName.empty()) printer.setPrinterName(QString::fromStdString(req.printerName));
    printer.setCopyCount(std::max(1, req.copies));
    report::printDocument(*doc_, printer, req.fromPage, req.toPage);
}

void TppViewer::SavePdf(const std::string& path) {
    if (!doc_) return;
    report::writePdf(*doc_, path);
}

// ---------------------------------------------------------------- window

TF_Preview::TF_Preview(QWidget* owner, std::string_view name) : Form(owner, name) {
    setCaption("Visualização");
    setPosition(FormPosition::ScreenCenter);
    setState(WindowState::Maximized);
    setClientSize(900, 700);

    Panel_ToolBar = new Panel(this, "Panel_ToolBar");
    Panel_ToolBar->resize(width(), 56);
    Panel_ToolBar->setAlign(Align::Top);
    ToolBar1 = new ToolBar(Panel_ToolBar, "ToolBar1");
    ToolBar1->setButtonSize(87, 50);
    ToolBar1->setAlign(Align::Client);
    B_Sair = new SpeedButton(ToolBar1, "B_Sair", "&Sair");
    B_Sair->setHint("Fechar a janela");
    B_Imprime = new SpeedButton(ToolBar1, "B_Imprime", "&Imprime");
    B_Imprime->setHint("Imprimir o relatório");
    B_SalvaPDF = new SpeedButton(ToolBar1, "B_SalvaPDF", "Salvar &PDF");
    B_SalvaPDF->setHint("Salvar o relatório em PDF");
    ToolBar1->addSeparator("ToolButton1");
    Label1 = new Label(ToolBar1, "Label1", "Paginação");
    ToolBar1->addControl(Label1);
    SpeedButton3 = new SpeedButton(ToolBar1, "SpeedButton3", "|<");
    SpeedButton3->setHint("Primeira página");
    SpeedButton4 = new SpeedButton(ToolBar1, "SpeedButton4", "<");
    SpeedButton4->setHint("Página anterior");
    NumEdit1 = new TNumEdit(ToolBar1, "NumEdit1");
    NumEdit1->setAlignment(TNumEdit::TAlignment::taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setHint("Ir para a página ...");
    NumEdit1->setFixedWidth(60);
    ToolBar1->addControl(NumEdit1);
    SpeedButton5 = new SpeedButton(ToolBar1, "SpeedButton5", ">");
    SpeedButton5->setHint("Próxima página");
    SpeedButton6 = new SpeedButton(ToolBar1, "SpeedButton6", ">|");
    SpeedButton6->setHint("Última página");
    ToolBar1->addSeparator("ToolButton2");
    Label2 = new Label(ToolBar1, "Label2", "Zoom");
    ToolBar1->addControl(Label2);
    AdrockComboBox1 = new ComboBox(ToolBar1, "AdrockComboBox1", ComboStyle::DropDownList);
    AdrockComboBox1->setItems({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%",
                               "75%", "100%", "150%"});
    AdrockComboBox1->setHint("Zoom");
    ToolBar1->addControl(AdrockComboBox1);

    Panel1 = new Panel(this, "Panel1");
    Panel1->resize(width(), 22);
    Panel1->setAlign(Align::Bottom);
    L_Status = new Label(Panel1, "L_Status");
    L_Status->setBounds(6, 3, 600, 16);

    ppViewer1 = new TppViewer(this, "ppViewer1");
    setAlign(ppViewer1, Align::Client);
    ppViewer1->setZoomSetting(TppViewer::TppZoomSetting::zsPageWidth);

    PopupMenu1 = new PopupMenu(this, "PopupMenu1");
    Imprime1 = PopupMenu1->add("Imprime1", "Imprime", "Ctrl+P");
    PopupMenu1->addSeparator("N1");
    Irparapgina1 = PopupMenu1->add("Irparapgina1", "Ir para página ...", "Ctrl+G");
    Zoom1 = PopupMenu1->add("Zoom1", "Zoom", "Ctrl+Z");
    PopupMenu1->addSeparator("N2");
    Sair1 = PopupMenu1->add("Sair1", "Sair", "Esc");
    PopupMenu1->attachTo(this);

    // The page edit is the first control to take the focus.
    QWidget::setTabOrder(static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(AdrockComboBox1));

    B_Sair->onClick = [this] { B_SairClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_SalvaPDF->onClick = [this] { B_SalvaPDFClick(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    NumEdit1->onEnter = [this] { NumEdit1Enter(); };
    NumEdit1->onExit = [this] { NumEdit1Exit(); };
    NumEdit1->onKeyDown = [this](int& key, Qt::KeyboardModifiers mods) { NumEdit1KeyDown(key, mods); };
    AdrockComboBox1->onChange = [this] { AdrockComboBox1Change(); };
    ppViewer1->OnPageChange = [this] { ppViewer1PageChange(); };
    ppViewer1->OnStatusChange = [this] { ppViewer1StatusChange(); };
    Imprime1->onClick = [this] { Imprime1Click(); };
    Imprime1->standFor(B_Imprime);
    Irparapgina1->onClick = [this] { Irparapgina1Click(); };
    Zoom1->onClick = [this] { Zoom1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
}

void TF_Preview::Execute(platform::report::Report& Report) {
    ppViewer1->setReport(&Report);
    Mostra();
}

void TF_Preview::Execute(std::function<platform::report::Document()> source) {
    ppViewer1->setDocumentSource(std::move(source));
    Mostra();
}

void TF_Preview::Mostra() {
    falhaGeracao_ = nullptr;
    showModal();
    // A report that cannot be laid out closes the window; its error reaches the caller.
    if (falhaGeracao_) {
        std::exception_ptr e = falhaGeracao_;
        falhaGeracao_ = nullptr;
        std::rethrow_exception(e);
    }
}

void TF_Preview::FormShow() {
    Executed = false;
    AdrockComboBox1->setItemIndex(0);
    ppViewer1->setZoomSetting(TppViewer::TppZoomSetting::zsPageWidth);
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // The page edit's entry lays the pages out; when the window opens without the focus
    // (no active desktop), it runs here.
    if (!Executed) NumEdit1Enter();
}

void TF_Preview::NumEdit1Enter() {
    if (Executed || !isVisible()) return;
    Executed = true;
    try {
        ppViewer1->GeneratePages();
    } catch (...) {
        falhaGeracao_ = std::current_exception();
        close();
    }
}

void TF_Preview::NumEdit1Exit() {
    ppViewer1->GotoPage(static_cast<int>(NumEdit1->Value()));
}

void TF_Preview::NumEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const int vInc = std::max(1, v->singleStep());
    const int hInc = std::max(1, h->singleStep());
    const bool ctrlOnly =
        (Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (v->value() != 0) {
            v->setValue(v->value() - 10 * vInc);
        } else if (ppViewer1->AbsolutePageNo() > 1) {
            ppViewer1->PriorPage();
            v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() >= v->maximum()) {
            if (ppViewer1->AbsolutePageNo() < ppViewer1->PageCount()) {
                ppViewer1->NextPage();
                v->setValue(0);
            }
        } else {
            v->setValue(v->value() + 10 * vInc);
        }
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            ppViewer1->LastPage();
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Home:
        if (ctrlOnly)
            ppViewer1->FirstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - hInc);
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + hInc);
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - vInc);
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + vInc);
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange() {
    NumEdit1->setValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::ppViewer1StatusChange() {
    L_Status->setCaption(ppViewer1->Status());
}

void TF_Preview::SpeedButton3Click() {
    ppViewer1->FirstPage();
}
void TF_Preview::SpeedButton4Click() {
    ppViewer1->PriorPage();
}
void TF_Preview::SpeedButton5Click() {
    ppViewer1->NextPage();
}
void TF_Preview::SpeedButton6Click() {
    ppViewer1->LastPage();
}

void TF_Preview::B_ImprimeClick() {
    ppViewer1->Print();
}

void TF_Preview::B_SalvaPDFClick() {
    if (!ppViewer1->Document()) return;
    FileDialogRequest req;
    req.title = "Salvar";
    req.filter = "Arquivo PDF (*.pdf)|*.pdf";
    req.defaultExt = "pdf";
    std::optional<std::string> path = dialogs().saveFile(req);
    if (!path || path->empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(*path, ec) &&
        messageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?",
                   MsgKind::Warning, Buttons::YesNo) != mrYes)
        return;
    ppViewer1->SavePdf(*path);
    messageDlg("Relatório exportado com sucesso", MsgKind::Information, Buttons::Ok);
}

void TF_Preview::B_SairClick() {
    close();
}

void TF_Preview::AdrockComboBox1Change() {
    static const int percentages[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    const int i = AdrockComboBox1->itemIndex();
    if (i == 0)
        ppViewer1->setZoomSetting(TppViewer::TppZoomSetting::zsPageWidth);
    else if (i == 1)
        ppViewer1->setZoomSetting(TppViewer::TppZoomSetting::zsWholePage);
    else if (i >= 2 && i <= 8)
        ppViewer1->setZoomPercentage(percentages[i]);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Imprime1Click() {
    B_Imprime->click();
}
void TF_Preview::Sair1Click() {
    B_Sair->click();
}
void TF_Preview::Irparapgina1Click() {
    NumEdit1->setFocus(Qt::OtherFocusReason);
}
void TF_Preview::Zoom1Click() {
    AdrockComboBox1->setFocus(Qt::OtherFocusReason);
}
