#pragma once
// A field of a data set: one column of the current row, with its type, old and new values.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/types.h"

namespace platform::db {

class Query;

class Field {
public:
    Field(Query& owner, int index, std::string name, FieldType type, int size);

    Query& dataSet() const { return *owner_; }
    const std::string& fieldName() const { return name_; }
    int index() const { return index_; } // 0-based position in the data set
    FieldType dataType() const { return type_; }
    // Declared length of a text field (VARCHAR2(n), CHAR(n), width of a padded literal); 0 unknown.
    int size() const { return size_; }

    // Display properties for grids and reports.
    const std::string& displayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
    void setDisplayLabel(std::string s) { displayLabel_ = std::move(s); }
    bool hasDisplayLabel() const { return !displayLabel_.empty(); }
    int displayWidth() const; // characters; from size or type
    void setDisplayWidth(int w) { displayWidth_ = w; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Display format: for Float fields a number mask of the toolkit style ("#,##0.00"), for DateTime
    // fields a date mask ("dd/mm/yyyy"). Empty: asString text. Used by displayText only. A change
    // tells the data set's observers, so a control already showing the field shows it again
    // (a format set in afterOpen reaches the controls that showed the row before it ran).
    const std::string& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(std::string f);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }
    bool required() const { return required_; }
    void setRequired(bool r) { required_ = r; }

    // --- Value of the current row ---
    // Reading a field of an inactive or empty data set raises platform::Error.
    bool isNull() const;
    Variant value() const; // asVariant
    Variant asVariant() const { return value(); }
    // Text: Null gives ""; Float fields the toolkit's float text with the session's decimal
    // character ("1234,5"); Integer plain digits; DateTime the session's date format (with the time
    // " HH24:MI:SS" when the value has one); Blob the bytes.
    std::string asString() const;
    int asInteger() const;
    std::int64_t asInt64() const;
    double asFloat() const;
    bool asBoolean() const;
    DateTime asDateTime() const;
    // Text for a grid cell: displayFormat applied when set, else asString.
    std::string displayText() const;

    // Old value: the row as read from the database (or as last applied); Null for inserted rows.
    Variant oldValue() const;
    // New value: the value being edited (same as value()).
    Variant newValue() const { return value(); }

    // --- Writing (the data set must be in edit or insert state; a browse-state data set enters
    // edit state first, as the toolkit does) ---
    // Text into a number or date field converts with the session's settings; an empty text
    // is Null. A text that does not convert raises platform::Error.
    void setValue(const Variant& v);
    void setAsString(std::string_view v);
    void setAsInteger(std::int64_t v);
    void setAsFloat(double v);
    void setAsDateTime(DateTime v);
    void setAsBoolean(bool v);
    void clear(); // Null

    // Blob fields: set when the value was changed in the current edit (RegistroAlterado).
    bool modified() const;

private:
    friend class Query;
    Query* owner_;
    int index_;
    std::string name_;
    FieldType type_;
    int size_;
    std::string displayLabel_;
    std::string displayFormat_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
};

} // namespace platform::db
