#include "framework/tf_relatorio_default5.h"

#include <QImage>

#include "framework/configuracao.h"
#include "framework/f_preview.h"
#include "framework/u_obrix.h"
#include "platform/ui/form.h"

using namespace platform::report;

std::string LegendaRodape() { return Configuracao::instalacao().valor("FOOTER CAPTION"); }

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : proprio_(std::make_unique<platform::report::Report>()), report_(proprio_.get()) {
    platform::report::Report& r = *report_;
    r.name = "TF_Relatorio_Default5";
    r.title = "Visualização";
    r.page = PageSetup{};
    r.page.marginTop = r.page.marginBottom = r.page.marginLeft = r.page.marginRight = 10;
    r.pageHeaderOnFirstPage = true;
    r.pageFooterOnLastPage = true;
    r.printIfEmpty = true;

    Band& header = r.pageHeader(px(56));
    header.setName("QRBand2");
    Element& title = header.addText("QRLabel1", "Título do Relatório", 0, px(20), px(420), px(22));
    title.font.pointSize = 14;
    title.align = Align::Right;
    title.alignToBand = true;
    header.addImage("QRImage1", QImage(), 0, 0, px(145), px(47));
    Element& line = header.addLine("QRShape2", LineKind::Horizontal, 0, px(50), r.page.printableWidth());
    line.alignToBand = true;

    Band& footer = r.pageFooter(px(33));
    footer.setName("QRBand4");
    Element& rodape = footer.addLine("ShapeRodape", LineKind::Horizontal, 0, 0, r.page.printableWidth());
    rodape.alignToBand = true;
    Element& caption = footer.addText("QRLabel4", "", 0, px(8), px(300), px(18));
    caption.font.pointSize = 10;
    footer.addText("QRLabel5", "Emissão:", px(420), px(9), px(50), px(16));
    Element& when = footer.addSysData("QRSysData1", SysDataKind::DateTime, px(472), px(9), px(130), px(16));
    when.displayFormat = "dd/mm/yyyy hh:nn:ss";
    footer.addText("QRLabel6", "Página:", px(612), px(9), px(46), px(16));
    Element& page = footer.addSysData("QRSysData2", SysDataKind::PageNumber, px(658), px(9), px(60), px(16));
    page.align = Align::Right;
    page.alignToBand = true;
    LigaEventos();
}

TF_Relatorio_Default5::TF_Relatorio_Default5(platform::report::Report& frame) : report_(&frame) { LigaEventos(); }

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::LigaEventos() {
    QRLabel4().text = LegendaRodape();
    report_->beforePrint = [this](platform::report::Report&) { QuickRepBeforePrint(); };
    if (Band* header = report_->pageHeaderIf())
        header->beforePrint = [this](PrintContext&) { QRBand2BeforePrint(); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint() { CarregaLogotipo(); }
void TF_Relatorio_Default5::QRBand2BeforePrint() { CarregaLogotipo(); }

void TF_Relatorio_Default5::CarregaLogotipo() {
    try {
        Element& imagem = QRImage1();
        if (!imagem.visible || QRImage1Tag != 0) return;
        QRImage1Tag = 1;
        if (std::unique_ptr<QImage> logo = LogotipoEmpresa()) imagem.image = *logo;
    } catch (...) {
        // A report prints without its logo rather than not at all.
    }
}

void TF_Relatorio_Default5::Preview() {
    F_Preview = platform::ui::Form::create<TF_Preview>(nullptr);
    struct Libera {
        ~Libera() {
            if (F_Preview) F_Preview->release();
            F_Preview = nullptr;
        }
    } libera;
    F_Preview->Execute(*report_);
}
