// The form of an adjustment code of the assessment: a row per rule, each naming what is wrong.
#include <gtest/gtest.h>

#include "framework/codigoajuste.h"

namespace {

struct Caso {
    const char* codigo;
    TributoCodigoAjuste tributo;
    const char* problema; // part of the message, or null for a valid code
};

TEST(CodigoAjuste, EveryRuleOfTheFormIsCheckedAndNamed) {
    using T = TributoCodigoAjuste;
    const Caso casos[] = {
        {"SP010301", T::ICMS, nullptr},
        {" MT020001 ", T::ICMS, nullptr}, // blanks around are no part of it
        {"PA110005", T::ST, nullptr},
        {"MG200001", T::DIFAL, nullptr},
        {"MG350002", T::FCP, nullptr},
        {"RJ300001", T::Qualquer, nullptr},
        {"", T::ICMS, "8 caracteres"},
        {"SP01030", T::ICMS, "8 caracteres"},
        {"SP0103011", T::ICMS, "8 caracteres"},
        {"XX010301", T::ICMS, "sigla de uma UF"},
        {"sp010301", T::ICMS, "sigla de uma UF"},
        {"SP410301", T::Qualquer, "terceiro caractere o tributo"},
        {"SP110301", T::ICMS, "não é de ICMS: o terceiro caractere deve ser 0"},
        {"SP010301", T::DIFAL, "não é de DIFAL: o terceiro caractere deve ser 2"},
        {"SP260001", T::DIFAL, "quarto caractere o tipo de ajuste"},
        {"SP01A301", T::ICMS, "terminar em 4 dígitos"},
        {"SP01-301", T::ICMS, "terminar em 4 dígitos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto p = ProblemaCodigoAjuste(c.codigo, c.tributo);
        if (!c.problema) {
            EXPECT_FALSE(p) << *p;
        } else {
            ASSERT_TRUE(p);
            EXPECT_NE(p->find(c.problema), std::string::npos) << *p;
        }
    }
}

} // namespace
