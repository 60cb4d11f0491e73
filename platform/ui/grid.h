#pragma once
// The data-aware grid: a table view over a data source that reads only the rows it
// shows. Columns carry a caption, a field, width, visibility, alignment, read-only, a
// check-box look with its two values, a footer summary (count, sum, min, max, average,
// with a display format such as "Total:,0") and an optional band (banded headers).
// The grid follows the data set's current row and moves it when the user picks a row.
//
//     cxGrid1 = new DBGrid(this, "cxGrid1");
//     cxGrid1->setDataSource(DS_MainTable);
//     auto* c = cxGrid1->addColumn("cxGrid1DATA_INICIAL", "Data Inicial", "DATA_INICIAL", 90);
//     c->setSummary(SummaryKind::Count, "Total:,0");
//     cxGrid1->onTitleClick = [this](GridColumn& col) { ... };
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"

namespace platform::ui {

class DBGrid;

enum class SummaryKind { None, Count, Sum, Min, Max, Average };
enum class SortOrder { None, Ascending, Descending };

class GridColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ qCaption WRITE setQCaption)
public:
    GridColumn(DBGrid* grid, std::string_view name, std::string_view caption, std::string_view fieldName,
               int width);

    DBGrid* grid() const { return grid_; }
    std::string name() const { return ss(objectName()); }
    int index() const; // position among all columns
    std::string caption() const { return caption_; }
    void setCaption(std::string_view c);
    std::string fieldName() const { return fieldName_; }
    void setFieldName(std::string_view f);
    db::Field* field() const;
    int width() const;
    void setWidth(int w);
    int minWidth() const { return minWidth_; }
    void setMinWidth(int w);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    // Without a call, numeric fields stand at the right (cells and footer), others at the left.
    TextAlign alignment() const;
    void setAlignment(TextAlign a);
    TextAlign headerAlignment() const { return headerAlignment_; }
    void setHeaderAlignment(TextAlign a);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    // A number mask of the toolkit ("#,##0.00") or a date mask ("dd/mm/yyyy"); empty:
    // the field's own display text.
    std::string displayFormat() const { return displayFormat_; }
    void setDisplayFormat(std::string_view f);
    // Check-box column: the cell is ticked when the value equals valueChecked.
    bool isCheckBox() const { return checkBox_; }
    void setCheckBox(bool on, std::string_view valueChecked = "1", std::string_view valueUnchecked = "0");
    std::string valueChecked() const { return valueChecked_; }
    std::string valueUnchecked() const { return valueUnchecked_; }
    // Values offered by the cell editor as a drop-down list (the column's pick list).
    void setPickList(const std::vector<std::string>& items) { pickList_ = items; }
    const std::vector<std::string>& pickList() const { return pickList_; }
    SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SortOrder s);
    // The footer summary of the column.
    void setSummary(SummaryKind kind, std::string_view format = {});
    SummaryKind summaryKind() const { return summaryKind_; }
    std::string summaryFormat() const { return summaryFormat_; }
    // The band above the column's header (-1: none).
    int band() const { return band_; }
    void setBand(int band);
    // An editing button ("...") at the right of each cell, shown while the cell can be edited: a
    // click on it, or Ctrl+Enter in the cell, moves to the row and calls onButtonClick.
    bool hasButton() const { return button_; }
    void setButton(bool on);
    std::function<void(GridColumn&)> onButtonClick;

    // The text shown for a value of this column.
    std::string textOf(const Variant& v) const;

private:
    QString qCaption() const { return qs(caption_); }
    void setQCaption(const QString& c) { setCaption(ss(c)); }
    DBGrid* grid_;
    std::string caption_, fieldName_, displayFormat_, valueChecked_ = "1", valueUnchecked_ = "0",
                                                      summaryFormat_;
    int width_ = 64, minWidth_ = 0, band_ = -1;
    bool visible_ = true, readOnly_ = false, checkBox_ = false, button_ = false;
    std::optional<TextAlign> alignment_;
    TextAlign headerAlignment_ = TextAlign::Left;
    SortOrder sortOrder_ = SortOrder::None;
    SummaryKind summaryKind_ = SummaryKind::None;
    std::vector<std::string> pickList_;
    mutable int fieldIndex_ = -2;
    friend class DBGrid;
};

// What a custom cell colour callback receives and may change.
struct CellStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
    bool selected = false; // the row is selected (the callback may recolour it)
    bool focused = false;  // the focused cell
};

struct GridCell {
    const DBGrid* grid = nullptr;
    int recNo = 0; // 1-based row of the data set
    GridColumn* column = nullptr;
    // A value of the cell's row by field name (Null when absent).
    Variant value(std::string_view fieldName) const;
    Variant value() const; // of the cell's own column
};

// The grid's rows and visible columns as typed values (numbers stay numbers, dates stay
// dates), for the spreadsheet export.
struct GridTable {
    std::vector<std::string> captions;
    std::vector<std::string> fieldNames;
    std::vector<std::vector<Variant>> rows;
};

struct GridBand {
    std::string caption;
    bool visible = true;
};

class GridModel;
class GridView;
class GridStrip;
class GridDelegate;

class DBGrid : public Control<QWidget>, public ColumnNavigable {
    Q_OBJECT
public:
    DBGrid(QWidget* parent, std::string_view name);
    ~DBGrid() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const { return link_.dataSource(); }
    db::Query* dataSet() const { return link_.dataSet(); }

    GridColumn* addColumn(std::string_view name, std::string_view caption, std::string_view fieldName,
                          int width = 64);
    int columnCount() const {
        ensureColumns();
        return static_cast<int>(columns_.size());
    }
    GridColumn* column(int i) const;
    GridColumn* columnByField(std::string_view fieldName) const;
    GridColumn* columnByName(std::string_view name) const;
    std::vector<GridColumn*> visibleColumns() const;
    void clearColumns();
    // Without columns of its own the grid shows every field of the data set.
    void createColumnsFromFields();

    int addBand(std::string_view caption);
    GridBand& band(int i) { return bands_.at(static_cast<size_t>(i)); }
    int bandCount() const { return static_cast<int>(bands_.size()); }

    // Options.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }
    void setAlternateRowColors(bool on, QColor even = QColor(255, 255, 255),
                               QColor odd = QColor(238, 243, 250));
    bool alternateRowColors() const { return alternate_; }
    QColor evenRowColor() const { return evenColor_; }
    QColor oddRowColor() const { return oddColor_; }
    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    void setShowFooter(bool on);
    bool showFooter() const { return showFooter_; }
    void setShowHeader(bool on);
    void setRowSelect(bool on);
    void setFitColumnsToWidth(bool on);

    // The focused column among the visible ones (the toolkit's SelectedIndex).
    int selectedIndex() const;
    void setSelectedIndex(int index);
    GridColumn* focusedColumn() const;
    void setFocusedColumn(GridColumn* c);
    void moveToNextColumn() override; // Enter: next visible column, wrapping to the first

    // Selected rows (1-based row numbers, ascending); with no selection the current row.
    std::vector<int> selectedRows() const;
    int selectedCount() const { return static_cast<int>(selectedRows().size()); }
    void selectAll();
    void clearSelection();

    // Footer.
    Variant summaryValue(const GridColumn* c) const;
    std::string footerText(const GridColumn* c) const;

    // Cell text and value of a row (1-based) as the grid shows them.
    Variant valueAt(int recNo, const GridColumn* c) const;
    std::string textAt(int recNo, const GridColumn* c) const;
    int rowCount() const;

    GridTable exportTable() const;

    // Events.
    std::function<void(GridColumn&)> onTitleClick;
    std::function<void(const GridCell&, CellStyle&)> onCustomDrawCell;
    Event onFocusedColumnChanged;
    Event onCellClick;

    QTableView* view() const;
    // Where a band's caption is drawn, in the band strip (bandStrip()): centred in the part of the
    // band's columns in view, so a wide band scrolled in half still shows its caption whole.
    QRect bandCaptionRect(int band) const;
    QWidget* bandStrip() const;
    // Where the editing button of a row's (1-based) cell is drawn, in the view's viewport; empty
    // when the column has none or the cell cannot be edited now.
    QRect buttonRect(int recNo, const GridColumn* c) const;
    void refresh();
    void bestFit(GridColumn* c);
    // The column as wide as its caption, the longest text of every row and its footer (bestFit
    // reads the rows in view): never narrower than it is, or, `exact`, just that wide.
    void fitToContents(GridColumn* c, bool exact = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridModel;
    friend class GridView;
    friend class GridStrip;
    friend class GridDelegate;
    friend class GridColumn;
    void columnChanged(GridColumn* c);
    void syncCurrentRow();
    void userMoved(const QModelIndex& current);
    void invalidateSummaries() const;
    void layoutColumns();
    void fitColumns();
    CellStyle styleFor(int row, int column, bool selected, bool focused) const;
    void pressButton(int recNo, GridColumn* c);
    // The bands' spans of consecutive visible columns (band, rect in the band strip) and the part
    // of the strip over the rows' viewport.
    std::vector<std::pair<int, QRect>> bandSpans() const;
    QRect bandArea() const;

    class Link : public DataLink {
    public:
        DBGrid* grid = nullptr;
        void activeChanged() override;
        void stateChanged() override;
        void recordChanged(db::Field* f) override;
        void displayChanged(db::Field* f) override;
        void dataSetChanged() override;
        std::string captionOf(const db::Field& f) const override;
    } link_;

    std::vector<GridColumn*> columns_;
    std::vector<GridBand> bands_;
    GridModel* model_ = nullptr;
    GridView* view_ = nullptr;
    GridStrip* bandStrip_ = nullptr;
    GridStrip* footer_ = nullptr;
    bool readOnly_ = false, multiSelect_ = false, showFooter_ = false, alternate_ = false,
         autoColumns_ = false;
    QColor evenColor_{255, 255, 255}, oddColor_{238, 243, 250};
    bool syncing_ = false;
    bool fit_ = false, fitting_ = false;
    int focusCol_ = 0;          // model column of the focused column
    bool columnsBuilt_ = false; // columns made from the fields of the current open
    void ensureColumns() const;
    GridColumn* rawColumn(int i) const {
        return i >= 0 && i < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(i)] : nullptr;
    }
    int rows_ = 0;
    mutable std::vector<std::optional<Variant>> summaries_;
};

} // namespace platform::ui
