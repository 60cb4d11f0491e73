// The register tables of the layouts and the statements of layout "018".
#include <gtest/gtest.h>

#include <algorithm>

#include "efd/engine/leiaute.h"
#include "efd/layouts/blocos.h"
#include "erpdb/schema.h"
#include "platform/db/sqlfiles.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(efdmotor);

namespace {

TEST(EfdLeiaute, EveryCodeHasItsBlocksAndTheFrameRecords) {
    const auto codigos = efd::TLeiaute::Codigos();
    ASSERT_EQ(codigos.front(), "002");
    ASSERT_EQ(codigos.back(), "018");
    for (const auto& c : codigos) {
        SCOPED_TRACE(c);
        const auto& l = efd::TLeiaute::DoCodigo(c);
        ASSERT_FALSE(l.Blocos().empty());
        EXPECT_EQ(l.Blocos().front(), "0");
        EXPECT_EQ(l.Blocos().back(), "9");
        for (const auto& b : l.Blocos()) {
            EXPECT_EQ(l.Campos(b + "001"), 2);
            EXPECT_EQ(l.Campos(b == "9" ? "9990" : b + "990"), 2);
        }
        EXPECT_EQ(l.Campos("9900"), 3);
    }
    EXPECT_THROW(efd::TLeiaute::DoCodigo("001"), platform::Error);
}

// Field counts of layout "018" as the published guide gives them.
TEST(EfdLeiaute, FieldCountsOf018) {
    const auto& l = efd::TLeiaute::DoCodigo("018");
    const std::pair<const char*, int> casos[] = {
        {"0000", 15}, {"0005", 10}, {"0100", 14}, {"0150", 13}, {"0200", 13}, {"0205", 5}, {"0220", 4},
        {"C100", 29}, {"C170", 38}, {"D100", 25}, {"E110", 15}, {"H010", 11}, {"K200", 6}, {"1010", 14}};
    for (const auto& [reg, n] : casos)
        EXPECT_EQ(l.Campos(reg), n) << reg;
    EXPECT_EQ(l.Registro("0205")->Pai, "0200");
    EXPECT_EQ(l.Registro("0220")->Pai, "0200");
    EXPECT_EQ(l.Registro("ZZZZ"), nullptr);
    EXPECT_THROW(l.Campos("ZZZZ"), platform::Error);
    // Block B exists from "013"; the first codes have no block G.
    EXPECT_EQ(efd::TLeiaute::DoCodigo("012").PosicaoBloco("B"), -1);
    EXPECT_EQ(efd::TLeiaute::DoCodigo("002").PosicaoBloco("G"), -1);
}

// The form of a field by the code's row of the forms table: a later row holds from its code on.
TEST(EfdLeiaute, FieldFormsByLayoutCode) {
    using T = efd::TFormaCampo::TTipo;
    struct Caso {
        const char* codigo;
        const char* reg;
        const char* campo;
        T tipo;
        int decimais;
        bool trunca;
    };
    const Caso casos[] = {
        // C170's PIS and COFINS rates in percent: 2 decimals to 2011, 4 from 2012.
        {"004", "C170", "ALIQ_PIS", T::Numero, 2, true},
        {"005", "C170", "ALIQ_PIS", T::Numero, 4, false},
        {"018", "C170", "ALIQ_COFINS", T::Numero, 4, false},
        {"018", "C170", "QTD", T::Numero, 5, true},
        // The first generation cuts C170's IPI fields; the later codes round them.
        {"004", "C170", "VL_IPI", T::Numero, 2, true},
        {"005", "C170", "VL_IPI", T::Numero, 2, false},
        {"018", "H010", "VL_UNIT", T::Numero, 6, false},
        {"018", "E110", "VL_SLD_APURADO", T::Numero, 2, true},
        {"002", "C100", "DT_DOC", T::Data, 0, false},
        {"018", "C100", "COD_PART", T::Texto, 0, false},
        // 0200's rate cut at its decimals, 0220's factor at six; 1400 rounded in the first
        // generation's codes, cut from "005".
        {"002", "0200", "ALIQ_ICMS", T::Numero, 2, true},
        {"018", "0220", "FAT_CONV", T::Numero, 6, false},
        {"004", "1400", "VALOR", T::Numero, 2, false},
        {"005", "1400", "VALOR", T::Numero, 2, true},
        // Block K: K220's single quantity of 2016 and 2017, the fields the guide's text spells with
        // an accent (DT_SAÍDA) and K260's quantity sent.
        {"010", "K220", "QTD", T::Numero, 3, false},
        {"018", "K235", "DT_SAIDA", T::Data, 0, false},
        {"011", "K260", "DT_SAIDA", T::Data, 0, false},
        {"011", "K260", "QTD_SAIDA", T::Numero, 3, false},
        // Block D: the first generation cuts its values, the later codes round D190's and most of
        // D500's; D190 field 05 and, in guide 3.0.6 ("014"), D510 field 15 are named as the
        // neighbouring guides name them.
        {"004", "D190", "VL_OPR", T::Numero, 2, true},
        {"005", "D190", "VL_OPR", T::Numero, 2, false},
        {"018", "D190", "ALIQ_ICMS", T::Numero, 2, false},
        {"003", "D500", "VL_DESC", T::Numero, 2, true},
        {"018", "D500", "VL_DESC", T::Numero, 2, false},
        {"018", "D500", "VL_DOC", T::Numero, 2, true},
        {"002", "D100", "VL_NT", T::Numero, 2, true},
        {"016", "D510", "QTD", T::Numero, 3, true},
        {"014", "D510", "VL_ICMS_UF", T::Numero, 2, true},
        {"018", "D100", "DT_A_P", T::Data, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.reg + " " + c.campo);
        const efd::TRegistroLeiaute* r = efd::TLeiaute::DoCodigo(c.codigo).Registro(c.reg);
        ASSERT_NE(r, nullptr);
        const auto it = std::find(r->Nomes.begin(), r->Nomes.end(), c.campo);
        ASSERT_NE(it, r->Nomes.end());
        const efd::TFormaCampo& f = r->Forma(static_cast<std::size_t>(it - r->Nomes.begin()));
        EXPECT_EQ(f.Tipo, c.tipo);
        if (c.tipo == T::Numero) {
            EXPECT_EQ(f.Decimais, c.decimais);
            EXPECT_EQ(f.Trunca, c.trunca);
        }
        if (c.tipo == T::Data) {
            EXPECT_EQ(f.Mascara, "DDMMYYYY");
        }
    }
    EXPECT_EQ(efd::TLeiaute::DoCodigo("018").Registro("C100")->Forma(999).Tipo, T::Texto);
}

// The text of a value in a form: always the form's decimals, the decimal comma, no thousands
// separator, cut or rounded half away from zero on the decimal value, no minus sign on a zero.
TEST(EfdLeiaute, TextOfAValueInItsForm) {
    using T = efd::TFormaCampo::TTipo;
    const efd::TFormaCampo corta2{.Tipo = T::Numero, .Decimais = 2, .Trunca = true};
    const efd::TFormaCampo arredonda2{.Tipo = T::Numero, .Decimais = 2};
    const efd::TFormaCampo arredonda3{.Tipo = T::Numero, .Decimais = 3};
    const efd::TFormaCampo inteiro{.Tipo = T::Numero, .Decimais = 0};
    const efd::TFormaCampo data{.Tipo = T::Data, .Mascara = "DDMMYYYY"};
    struct Caso {
        efd::TFormaCampo forma;
        platform::Variant valor;
        const char* texto;
    };
    const Caso casos[] = {
        {corta2, 1.239, "1,23"},
        {corta2, -1.239, "-1,23"},
        {corta2, -0.004, "0,00"},
        {corta2, 0.29, "0,29"},
        {corta2, 1234567.891, "1234567,89"},
        {arredonda2, 2.675, "2,68"},
        {arredonda2, 1.005, "1,01"},
        {arredonda2, -2.675, "-2,68"},
        {arredonda2, -0.004, "0,00"},
        {arredonda2, 7, "7,00"},
        {arredonda3, 0.0005, "0,001"},
        {inteiro, 2.5, "3"},
        {arredonda2, platform::Variant(), ""},
        {data, platform::DateTime::fromCivil(2024, 11, 5), "05112024"},
        {data, platform::Variant(), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(efd::TextoNaForma(c.forma, c.valor), c.texto);
    }
    EXPECT_THROW(efd::TextoNaForma(arredonda2, platform::Variant(std::string("1,00"))), platform::Error);
    EXPECT_THROW(efd::TextoNaForma(data, platform::Variant(45000.0)), platform::Error);
}

// The sweep of the statements for a period's end of the other form: a row per form, the one way
// (the last day until 23:59:59) passing and each form that loses the last day after midnight found.
TEST(EfdLeiaute, ThePeriodSweepFindsEveryOtherFormOfTheLastDay) {
    struct Caso {
        const char* sql;
        bool outraForma;
    };
    const Caso casos[] = {
        {"SELECT 1 FROM T WHERE T.D >= :data_inicial AND T.D < TRUNC(:data_final) + 1", false},
        {"SELECT 1 FROM T WHERE T.D >= TRUNC(:DATA_FINAL) + 1", false},
        {"SELECT 1 FROM T WHERE T.D < TRUNC(:dt_final) + 1 AND T.E < TRUNC(:FIM) + 1", false},
        {"SELECT 1 FROM T WHERE T.DATA_FINAL = TRUNC(:data_final) AND T.Y >= :data_final", false},
        {"BEGIN P(p_data_fim => :p_data_fim); END;", false},
        {"SELECT 1 FROM T WHERE :DATA_FINAL BETWEEN T.INICIO AND T.FIM", false},
        {"SELECT 1 FROM T WHERE T.N BETWEEN :num_ini AND :num_fin AND T.C BETWEEN 5101 AND 5199", false},
        {"/* not read: T.D BETWEEN :data_inicial AND :data_final */ SELECT 1 FROM DUAL", false},
        {"SELECT 1 FROM T -- T.D <= :data_final\n WHERE 1 = 1", false},
        {"SELECT 1 FROM T WHERE T.D BETWEEN :data_inicial AND :data_final", true},
        {"SELECT 1 FROM T WHERE TRUNC(T.D) BETWEEN TRUNC(:DATA_INICIAL) AND TRUNC(:DATA_FINAL)", true},
        {"SELECT 1 FROM T WHERE T.D BETWEEN :dt_inicio AND :dt_final", true},
        {"SELECT 1 FROM T WHERE T.D <= :data_final", true},
        {"SELECT 1 FROM T WHERE T.D < :data_final", true},
        {"SELECT 1 FROM T WHERE T.D > :data_final", true},
        {"SELECT 1 FROM T WHERE T.D < :DATA_FINAL + 1", true},
        {"SELECT 1 FROM T WHERE T.D >= :data_final + 1", true},
        {"SELECT 1 FROM T WHERE T.D < TRUNC(:data_final)", true},
        {"SELECT 1 FROM T WHERE T.D < :FIM", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(!obxtest::periodBoundsOfTheOtherForm(c.sql).empty(), c.outraForma);
    }
}

TEST(EfdLeiaute, EveryStatementTranslatesOnTheRealSchema) {
    auto c = erpdb::openMemoryDatabase();
    obxtest::expectCatalogTranslates(efdleiautesSql(), *c);
    obxtest::expectPeriodBoundsOneWay(efdleiautesSql());
    obxtest::expectCatalogTranslates(efdmotorSql(), *c);
    obxtest::expectPeriodBoundsOneWay(efdmotorSql());
}

} // namespace
