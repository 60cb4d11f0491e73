// Fixed-width records: every field at its width, and a refusal naming record, field and
// document instead of a shifted line.
#include <gtest/gtest.h>

#include "platform/core/fixedrecord.h"

using platform::DateTime;
using platform::FixedRecord;
using platform::FixedWidthError;

TEST(FixedRecord, FieldsKeepTheirWidths) {
    FixedRecord r("50", "NF 12");
    r.number("Tipo", 50, 2)
        .digits("CNPJ", "12.345.678/0001-95", 14)
        .text("Nome", "Ação\r\nLtda", 12)
        .text("Longo", "Razão Social Muito Longa", 5)
        .code("UF", "SP", 3)
        .amount("Valor", 2.675, 8)
        .amount("Zero", 0.0, 4)
        .signedAmount("Saldo", -1.5, 6)
        .date("Data", DateTime::fromCivil(2024, 11, 5), "YYYYMMDD")
        .date("Vazia", std::nullopt, "MMYYYY")
        .blanks("Brancos", 2);
    EXPECT_EQ(r.line(), "5012345678000195Ação  Ltda  RazãoSP 000002680000-0015020241105000000  ");
    EXPECT_EQ(r.length(), 2 + 14 + 12 + 5 + 3 + 8 + 4 + 6 + 8 + 6 + 2);
    EXPECT_EQ(r.finish(70), r.line());
    EXPECT_THROW(r.finish(71), FixedWidthError);
}

TEST(FixedRecord, RefusesWhatDoesNotFit) {
    struct Case {
        const char* what;
        void (*add)(FixedRecord&);
        const char* field;
    };
    const Case cases[] = {
        {"negative amount", [](FixedRecord& r) { r.amount("Valor", -0.01, 10); }, "Valor"},
        {"amount too wide", [](FixedRecord& r) { r.amount("Valor", 1234567.89, 8); }, "Valor"},
        {"counter above 9999", [](FixedRecord& r) { r.number("Quantidade", 10000, 4); }, "Quantidade"},
        {"negative number", [](FixedRecord& r) { r.number("Quantidade", -1, 4); }, "Quantidade"},
        {"too many digits", [](FixedRecord& r) { r.digits("CNPJ", "123456789012345", 14); }, "CNPJ"},
        {"code too long", [](FixedRecord& r) { r.code("IE", "1234567890123456", 14); }, "IE"},
        {"signed amount too wide", [](FixedRecord& r) { r.signedAmount("Saldo", -99999.0, 6); }, "Saldo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixedRecord r("10", "NF 99");
        try {
            c.add(r);
            ADD_FAILURE() << "accepted";
        } catch (const FixedWidthError& e) {
            EXPECT_EQ(e.record(), "10");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find("NF 99"), std::string::npos) << e.what();
        }
    }
}
