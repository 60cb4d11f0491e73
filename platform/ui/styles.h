#pragma once
// Grid styles kept in one repository, so that windows which want the common look share them:
// a style is a font and colours; a style sheet names the styles of a grid's parts (content,
// even and odd rows, header, footer, selection) under a caption, for plain or banded grids.
//
//     auto* repo = new StyleRepository(this, "Main_StyleRepository");
//     repo->addStyle({"cxStyle1", QFont("Verdana", 8), QColor(Qt::white)});
//     auto& s = repo->addStyleSheet("Default", "Windows Standard", false);
//     s.content = "cxStyle1";
//     repo->apply("Default", *grid);
#include <QColor>
#include <QFont>
#include <QObject>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class DBGrid;

struct GridStyle {
    std::string name;
    QFont font;
    std::optional<QColor> color;     // background
    std::optional<QColor> textColor; // foreground
};

struct GridStyleSheet {
    std::string name;
    std::string caption;
    bool banded = false; // for banded grid views
    // Style names by part (empty: the grid's own look).
    std::string content, contentEven, contentOdd, header, footer, selection;
};

class StyleRepository : public QObject {
    Q_OBJECT
public:
    StyleRepository(QObject* owner, std::string_view name);
    std::string name() const { return objectName().toStdString(); }
    GridStyle& addStyle(GridStyle style);
    GridStyleSheet& addStyleSheet(std::string_view name, std::string_view caption, bool banded);
    const GridStyle* style(std::string_view name) const;
    const GridStyleSheet* styleSheet(std::string_view name) const;
    const std::vector<GridStyle>& styles() const { return styles_; }
    const std::vector<GridStyleSheet>& styleSheets() const { return sheets_; }
    // Gives the grid the sheet's look: its content font, and its even and odd rows'
    // colours as alternating rows. An unknown sheet raises platform::Error.
    void apply(std::string_view sheet, DBGrid& grid) const;

private:
    std::vector<GridStyle> styles_;
    std::vector<GridStyleSheet> sheets_;
};

} // namespace platform::ui
