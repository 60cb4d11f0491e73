#include "framework/tf_relatorio_default5.h"

#include <QImage>

#include "framework/configuracao.h"
#include "framework/f_preview.h"
#include "framework/u_obrix.h"
#include "platform/report/listing.h"
#include "platform/ui/form.h"

using namespace platform::report;

std::string LegendaRodape() {
    return Configuracao::instalacao().valor("FOOTER CAPTION");
}

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : proprio_(std::make_unique<platform::report::Report>()), report_(proprio_.get()) {
    PageFrame frame = layOutPageFrame(*report_, "TF_Relatorio_Default5", PageFrameHeader{56, 20, 47, 50});
    frame.pageNumber.alignToBand = true;
    LigaEventos();
}

TF_Relatorio_Default5::TF_Relatorio_Default5(platform::report::Report& frame) : report_(&frame) {
    LigaEventos();
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::LigaEventos() {
    QRLabel4().text = LegendaRodape();
    report_->beforePrint = [this](platform::report::Report&) { QuickRepBeforePrint(); };
    if (Band* header = report_->pageHeaderIf())
        header->beforePrint = [this](PrintContext&) { QRBand2BeforePrint(); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint() {
    CarregaLogotipo();
}
void TF_Relatorio_Default5::QRBand2BeforePrint() {
    CarregaLogotipo();
}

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
