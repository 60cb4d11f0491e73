#include <gtest/gtest.h>

#include "erpdb/text.h"

namespace {

using namespace erpdb::text;

struct Case {
    const char* in;
    const char* out;
};

TEST(Text, TiraAcento) {
    const Case cases[] = {{"São Paulo", "Sao Paulo"},
                          {"AÇÚCAR ÓLEO", "ACUCAR OLEO"},
                          {"nº 5, 1ª", "no 5, 1a"},
                          {"plain", "plain"},
                          {"", ""},
                          {"Ü€", "U€"}};
    for (const auto& c : cases)
        EXPECT_EQ(tiraAcento(c.in), c.out) << c.in;
}

TEST(Text, SpacesDigitsAndCharacters) {
    EXPECT_EQ(retiraEspacos("  Aurora   Alimentos \t Ltda  "), "Aurora Alimentos Ltda");
    EXPECT_EQ(retiraEspacos(" 1 "), "1");
    EXPECT_EQ(retiraEspacosEnter(" 110.042\r\n.490 "), "110.042.490");
    EXPECT_EQ(soNumero("43.215.678/0001-20"), "43215678000120");
    EXPECT_EQ(soCaracter("AB-12/3"), "AB-/");
}

TEST(Text, FormataCnpjAndRegistration) {
    const Case cnpj[] = {{"11222333000181", "11.222.333/0001-81"},
                         {"11.222.333/0001-81", "11.222.333/0001-81"},
                         {"52998224725", "529.982.247-25"},
                         {" ISENTO ", "ISENTO"},
                         {"123", "123"}};
    for (const auto& c : cnpj)
        EXPECT_EQ(formataCnpj(c.in), c.out) << c.in;
    EXPECT_EQ(formataRgInscricao("110042490114", "J", "SP"), "110.042.490.114");
    EXPECT_EQ(formataRgInscricao("283456789", "J", "MS"), "28.345.678-9");
    EXPECT_EQ(formataRgInscricao("ISENTO", "J", "SP"), "ISENTO");
    EXPECT_EQ(formataRgInscricao(" 12.345.678-9 ", "F", "SP"), "12.345.678-9");
}

TEST(Text, FormataLogradouro) {
    EXPECT_EQ(formataLogradouro("Rua das Flores, 123", "T"), "Rua");
    EXPECT_EQ(formataLogradouro("Rua das Flores, 123", "L"), "das Flores");
    EXPECT_EQ(formataLogradouro("Rua das Flores, 123", "N"), "123");
    EXPECT_EQ(formataLogradouro("Fazenda Boa Vista", "T"), "");
    EXPECT_EQ(formataLogradouro("Fazenda Boa Vista", "N"), "SN");
}

TEST(Text, CheckDigits) {
    EXPECT_EQ(cnpjCheckDigits("112223330001"), "81");
    EXPECT_EQ(cpfCheckDigits("529982247"), "25");
    EXPECT_TRUE(isValidCnpj("11.222.333/0001-81"));
    EXPECT_FALSE(isValidCnpj("11.222.333/0001-82"));
    EXPECT_FALSE(isValidCnpj("00000000000000"));
    EXPECT_TRUE(isValidCpf("529.982.247-25"));
    EXPECT_FALSE(isValidCpf("529.982.247-26"));
    EXPECT_FALSE(isValidCpf("11111111111"));
}

} // namespace
