#pragma once
// The report preview: shows a report page by page, with page navigation, zoom, printing
// and saving as PDF. A window that previews a report creates a TF_Preview into the global
// F_Preview, calls Execute with the report and releases the window afterwards (also when
// the preview fails):
//
//     F_Preview = Form::create<TF_Preview>(nullptr);
//     struct Libera { ~Libera() { F_Preview->release(); F_Preview = nullptr; } } libera;
//     F_Preview->Execute(relatorio);
#include <QScrollArea>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/numericedit.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"

class QLabel;

// The report viewer: the laid-out pages of a report drawn on a grey scroll box, one page
// at a time, at a zoom.
class TppViewer : public QScrollArea {
    Q_OBJECT

public:
    enum class TppZoomSetting { zsPageWidth, zsWholePage, zsPercentage };

    TppViewer(QWidget* parent, std::string_view name);

    // The report shown; its pages are laid out by GeneratePages.
    void setReport(platform::report::Report* report) {
        report_ = report;
        source_ = nullptr;
    }
    // Or pages laid out by the caller (several reports one after the other): GeneratePages
    // takes them from `source`.
    void setDocumentSource(std::function<platform::report::Document()> source) {
        source_ = std::move(source);
        report_ = nullptr;
    }
    platform::report::Report* Report() const { return report_; }
    // Lays the report out into the screen device and shows its first page.
    void GeneratePages();
    // How many times the pages were laid out.
    int Generations() const { return generations_; }
    const platform::report::Document* Document() const { return doc_ ? &*doc_ : nullptr; }

    int AbsolutePageNo() const { return page_; } // 1-based; 0 before the pages exist
    int PageCount() const { return doc_ ? doc_->pageCount() : 0; }
    void GotoPage(int absolutePageNo); // clamped to the pages there are
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(page_ - 1); }
    void NextPage() { GotoPage(page_ + 1); }
    void LastPage() { GotoPage(PageCount()); }

    TppZoomSetting ZoomSetting() const { return zoomSetting_; }
    void setZoomSetting(TppZoomSetting z);
    int ZoomPercentage() const { return zoomPercentage_; }
    void setZoomPercentage(int percent); // also switches the setting to a percentage
    // The dots per inch the current page is drawn at (96 = 100 %).
    double Dpi() const;

    std::string Status() const { return status_; }

    // Prints the laid-out pages (print dialog with a page range first).
    void Print();
    // Writes the laid-out pages to a PDF file.
    void SavePdf(const std::string& path);

    std::function<void()> OnPageChange;
    std::function<void()> OnStatusChange;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Redraw();
    void SetStatus(std::string s);

    platform::report::Report* report_ = nullptr;
    std::function<platform::report::Document()> source_;
    std::optional<platform::report::Document> doc_;
    QLabel* pageImage_;
    int page_ = 0;
    int generations_ = 0;
    TppZoomSetting zoomSetting_ = TppZoomSetting::zsPageWidth;
    int zoomPercentage_ = 100;
    std::string status_;
};

class TF_Preview : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* owner = nullptr, std::string_view name = "F_Preview");

    platform::ui::Panel* Panel_ToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::SpeedButton* B_Sair;
    platform::ui::SpeedButton* B_Imprime;
    platform::ui::SpeedButton* B_SalvaPDF;
    platform::ui::Label* Label1; // "Paginação"
    platform::ui::SpeedButton* SpeedButton3;
    platform::ui::SpeedButton* SpeedButton4;
    platform::ui::SpeedButton* SpeedButton5;
    platform::ui::SpeedButton* SpeedButton6;
    TNumEdit* NumEdit1;
    platform::ui::Label* Label2; // "Zoom"
    platform::ui::ComboBox* AdrockComboBox1;
    TppViewer* ppViewer1;
    platform::ui::Panel* Panel1;
    platform::ui::Label* L_Status;
    platform::ui::PopupMenu* PopupMenu1;
    platform::ui::MenuItem* Imprime1;
    platform::ui::MenuItem* Irparapgina1;
    platform::ui::MenuItem* Zoom1;
    platform::ui::MenuItem* Sair1;

    // True once the report's pages were generated into the viewer during this showing.
    bool Executed = false;

    // Binds the report to the viewer and shows the window modally; returns when the user
    // closes it. The report stays the caller's.
    void Execute(platform::report::Report& Report);
    // The same for pages laid out by `source` (several reports shown as one).
    void Execute(std::function<platform::report::Document()> source);

    void FormShow() override;
    virtual void NumEdit1Enter();
    virtual void NumEdit1Exit();
    virtual void NumEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual void ppViewer1PageChange();
    virtual void ppViewer1StatusChange();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void SpeedButton6Click();
    virtual void B_ImprimeClick();
    virtual void B_SalvaPDFClick();
    virtual void B_SairClick();
    virtual void AdrockComboBox1Change();
    virtual void Imprime1Click();
    virtual void Sair1Click();
    virtual void Irparapgina1Click();
    virtual void Zoom1Click();

private:
    void Mostra();
    std::exception_ptr falhaGeracao_;
};

// The preview while it is shown.
extern TF_Preview* F_Preview;
