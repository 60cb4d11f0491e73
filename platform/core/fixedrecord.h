#pragma once
// One record of a fixed-width declaration file (GIA, Sintegra, DIME, DMA, DIEF): fields are
// appended in layout order, each at exactly its width. Widths count characters (the file is
// written in a one-byte code page), not the UTF-8 bytes of the program's text.
//
// Fixed width is never broken: a number wider than its field, a negative amount in an
// unsigned field or a code that does not fit raises FixedWidthError naming the record, the
// field and the document, so a run refuses before a shifted line reaches a file. Texts
// (names, addresses, histories) are cut to their width, as the published layouts ask, and
// carry no CR, LF or tab.
//
//     platform::FixedRecord r("50", "NF 1234");
//     r.number("Tipo", 50, 2).digits("CNPJ", cnpj, 14).text("Razão social", nome, 35)
//      .date("Data", emissao, "YYYYMMDD").amount("Valor total", total, 13);
//     writer.writeLine(r.finish(126));
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"

namespace platform {

class FixedWidthError : public Error {
public:
    FixedWidthError(const std::string& record, const std::string& field, const std::string& document,
                    const std::string& problem);
    const std::string& record() const { return record_; }
    const std::string& field() const { return field_; }
    const std::string& document() const { return document_; }

private:
    std::string record_, field_, document_;
};

class FixedRecord {
public:
    // record: the record's type as the layout names it ("50", "10", "21"); document: what the
    // line describes (a document number, a CFOP), named in a refusal; may be empty.
    explicit FixedRecord(std::string record, std::string document = {});

    // Left-aligned, blank-padded, cut to the width; CR, LF and tab become blanks.
    FixedRecord& text(std::string_view field, std::string_view value, int width);
    // A code that must fit whole (a registration, a CFOP, a key): blank-padded on the right,
    // refused when longer than the width.
    FixedRecord& code(std::string_view field, std::string_view value, int width);
    // The digits of the value (CNPJ, CPF, CEP, phone: other characters dropped), right-aligned
    // and zero-filled on the left; refused when more digits than the width remain.
    FixedRecord& digits(std::string_view field, std::string_view value, int width);
    // A whole number, zero-filled on the left; refused when negative or wider than the field.
    FixedRecord& number(std::string_view field, long long value, int width);
    // An amount with `decimals` implied decimal places (no separator), rounded half away from
    // zero on the decimal value, zero-filled; refused when negative or wider than the field.
    FixedRecord& amount(std::string_view field, double value, int width, int decimals = 2);
    // A signed amount whose layout puts the sign in the first position ("-" or "0"/"+" as
    // positiveSign gives), the digits in the rest.
    FixedRecord& signedAmount(std::string_view field, double value, int width, int decimals = 2,
                              char positiveSign = '0');
    // A date in the mask's form ("YYYYMMDD", "DDMMYYYY", "MMYYYY"); no date gives zeros.
    FixedRecord& date(std::string_view field, std::optional<DateTime> value, std::string_view mask);
    // Blanks (a reserved field).
    FixedRecord& blanks(std::string_view field, int width);

    const std::string& line() const { return line_; }
    // The record's type as given at construction.
    const std::string& record() const { return record_; }
    // The record's length in characters.
    int length() const { return length_; }
    // The line, after checking that it has the layout's length (raises otherwise).
    const std::string& finish(int expectedLength) const;

private:
    [[noreturn]] void refuse(std::string_view field, const std::string& problem) const;
    void append(const std::string& s, int chars);
    std::string record_, document_, line_;
    int length_ = 0;
};

// Number of characters of a UTF-8 text.
int utf8Length(std::string_view s);

} // namespace platform
