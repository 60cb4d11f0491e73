// The form of a state's revenue code: a row per rule, each naming the field and what is wrong.
#include <gtest/gtest.h>

#include "framework/codigoreceita.h"

namespace {

struct Caso {
    const char* codigo;
    const char* problema; // part of the message, or null for a valid code
};

TEST(CodigoReceita, DigitsWithAnOptionalCheckDigitWithinTheFieldsLength) {
    const Caso casos[] = {
        {"046-2", nullptr},  // São Paulo, with its check digit
        {"100102", nullptr}, // GNRE
        {" 0100 ", nullptr}, // blanks around are no part of it
        {"", nullptr},       // required or not: the caller's rule
        {"12345678901234567890", nullptr},
        {"123456789012345678901", "tem mais de 20 caracteres"},
        {"046 2", "não é um código de receita"},
        {"046-", "não é um código de receita"},
        {"046-22", "não é um código de receita"},
        {"-2", "não é um código de receita"},
        {"04-6-2", "não é um código de receita"},
        {"ICMS", "não é um código de receita"},
        {"046.2", "não é um código de receita"},
        {"046-X", "não é um código de receita"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto p = ProblemaCodigoReceita(c.codigo, "Código Receita");
        if (!c.problema) {
            EXPECT_FALSE(p) << *p;
        } else {
            ASSERT_TRUE(p);
            EXPECT_NE(p->find(c.problema), std::string::npos) << *p;
            EXPECT_EQ(p->rfind("O Código Receita \"", 0), 0u) << *p;
        }
    }
    // The field's own limit.
    EXPECT_TRUE(ProblemaCodigoReceita("12345", "Código Receita", 4));
}

} // namespace
