#pragma once
// The page frame of printed reports: A4 portrait, 10 mm margins; the page header holds the
// report's title ("QRLabel1", right-justified) and the current company's logo
// ("QRImage1"), the page footer the installation's footer caption ("QRLabel4"), the
// emission time ("QRLabel5"/"QRSysData1") and the page number ("QRLabel6"/"QRSysData2").
#include <memory>
#include <string>

#include "platform/report/report.h"

class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5&) = delete;
    TF_Relatorio_Default5& operator=(const TF_Relatorio_Default5&) = delete;

    platform::report::Report& Report() { return *report_; }
    platform::report::Element& QRLabel1() { return report_->element("QRLabel1"); }
    platform::report::Element& QRImage1() { return report_->element("QRImage1"); }
    platform::report::Element& QRLabel4() { return report_->element("QRLabel4"); }

    // The logo is loaded once per report instance (the image's tag).
    int QRImage1Tag = 0;

    // Before the report prints and before each page header prints: loads the logo.
    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();

    // Shows the report in a TF_Preview (held in F_Preview while shown).
    void Preview();

protected:
    // A frame already laid out by a derived report (the listing's).
    explicit TF_Relatorio_Default5(platform::report::Report& frame);

private:
    void LigaEventos();
    void CarregaLogotipo();
    std::unique_ptr<platform::report::Report> proprio_;
    platform::report::Report* report_;
};

// The footer caption of printed reports: the installation's setting "FOOTER CAPTION".
std::string LegendaRodape();
