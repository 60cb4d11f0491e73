// The checks every layout code makes before its file is written, and what a line of the file holds:
// a company without a state registration, or with one whose check digits fail, is refused alike by
// "002" to "018"; the inventory's base date is refused where H005 DT_INV of the code's guide cannot
// hold it; a text outside ISO 8859-1 or holding control characters reaches the file in its plain
// form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// The refusal of a run, or "" when it wrote its file.
std::string Recusa(platform::db::Connection& c, const efd::TOpcoesEFD& o, const std::string& codigo) {
    try {
        Gera(c, o, efd::PerfilEFD(codigo));
    } catch (const efd::TGeracaoRecusada& e) {
        return e.what();
    }
    return {};
}

// A run of November of `ano` in `codigo` for `empresa` with one note of the month: its refusal ("" when
// it wrote its file) and the files it left.
std::pair<std::string, std::vector<std::string>> GeracaoDeNovembro(erpdb::Fixture& f, int empresa,
                                                                   const std::string& codigo, int ano) {
    f.document({.empresa = empresa,
                .participante = f.participant({}),
                .emissao = DateTime::fromCivil(ano, 11, 5),
                .itens = {{.material = f.item({})}}});
    const auto apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
    if (codigo <= "004") erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
    TempDir dir;
    efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, 11);
    o.Empresas = {empresa};
    std::string recusa = Recusa(f.connection(), o, codigo);
    return {recusa, dir.arquivos()};
}

TEST(EfdVerificacoes, EveryLayoutCodeRefusesACompanyWithoutStateRegistrationAlike) {
    struct Caso {
        std::string codigo;
        int ano;
    };
    const Caso casos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}, {"006", 2012}, {"007", 2013},
                          {"009", 2015}, {"010", 2016}, {"013", 2019}, {"018", 2024}};
    // "ISENTO" holds no registration: 0000 IE would be written empty.
    for (const auto& c : casos)
        for (const char* inscricao : {" ", "ISENTO", " isento "}) {
            SCOPED_TRACE(c.codigo + " '" + inscricao + "'");
            erpdb::Fixture f;
            const int empresa =
                f.company({.razaoSocial = "Sem Inscricao Ltda", .inscricaoEstadual = inscricao});
            const auto [recusa, arquivos] = GeracaoDeNovembro(f, empresa, c.codigo, c.ano);
            EXPECT_EQ(recusa,
                      "A empresa " + std::to_string(empresa) +
                          " - Sem Inscricao Ltda não tem Inscrição Estadual cadastrada! O arquivo EFD "
                          "exige a Inscrição Estadual do estabelecimento (registro 0000). Por favor, "
                          "verifique o cadastro da empresa! ");
            EXPECT_EQ(arquivos, std::vector<std::string>{});
        }
}

// 0000 IE: "será conferido o dígito verificador (DV) da Inscrição Estadual informada,
// considerando-se a UF do informante" (every guide from 2.0.0): a registration whose check digits
// fail its company's state is refused as a missing one is, naming the company, by every code; the
// same digits are valid in the state they were made for.
TEST(EfdVerificacoes, EveryLayoutCodeRefusesAStateRegistrationWithWrongCheckDigits) {
    struct Caso {
        std::string codigo;
        int ano;
    };
    const Caso casos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}, {"005", 2012}, {"007", 2013},
                          {"008", 2014}, {"010", 2016}, {"013", 2019}, {"016", 2022}, {"018", 2024}};
    struct Inscricao {
        const char* ie;
        const char* uf;
        bool valida;
    };
    // 110.042.490.114 is São Paulo's form with both check digits right; each other breaks one.
    const Inscricao inscricoes[] = {{"110.042.490.115", "SP", false},
                                    {"110042491114", "SP", false},
                                    {"110.042.490.114", "MG", false},
                                    {"110.042.490.114", "SP", true}};
    for (const auto& c : casos)
        for (const auto& i : inscricoes) {
            SCOPED_TRACE(c.codigo + " " + i.ie + " " + i.uf);
            erpdb::Fixture f;
            const int empresa =
                f.company({.razaoSocial = "Digito Errado Ltda",
                           .inscricaoEstadual = i.ie,
                           .uf = i.uf,
                           .cep = std::string(i.uf) == "MG" ? "30130-000" : "01310-100",
                           .cidade = std::string(i.uf) == "MG" ? "Belo Horizonte" : "São Paulo",
                           .codigoMunicipioIbge = std::string(i.uf) == "MG" ? "3106200" : "3550308"});
            Contador(f);
            const auto [recusa, arquivos] = GeracaoDeNovembro(f, empresa, c.codigo, c.ano);
            if (i.valida) {
                EXPECT_EQ(recusa, "");
                continue;
            }
            EXPECT_EQ(recusa,
                      "A empresa " + std::to_string(empresa) +
                          " - Digito Errado Ltda tem a Inscrição "
                          "Estadual " +
                          i.ie + " inválida para a UF " + i.uf +
                          " (dígito verificador)! O arquivo EFD exige a Inscrição Estadual do "
                          "estabelecimento válida (registro 0000). Por favor, verifique o cadastro da "
                          "empresa! ");
            EXPECT_EQ(arquivos, std::vector<std::string>{});
        }
}

// H005 DT_INV: never after DT_FIN of 0000 (every guide); from guide 2.0.13 (layout "007") an
// inventory of MOT_INV 01 no later than the file of the second month after its date. Earlier guides
// set no earliest date, and a base date before the period is the rule (31/12 in February).
TEST(EfdVerificacoes, TheInventoryBaseDateIsRefusedWhereTheGuideOfTheCodeForbidsIt) {
    struct Caso {
        std::string codigo;
        int ano, mes;
        DateTime base;
        std::string recusa; // the start of the refusal; "" when the file is written with DT_INV
    };
    const std::string depois = "A Data Base do inventário (";
    const Caso casos[] = {
        {"018", 2024, 11, DateTime::fromCivil(2099, 12, 31),
         depois + "31/12/2099) é posterior ao fim do período"},
        {"018", 2024, 11, DateTime::fromCivil(2024, 12, 1),
         depois + "01/12/2024) é posterior ao fim do período"},
        {"018", 2024, 11, DateTime::fromCivil(2024, 11, 30), ""},
        {"018", 2024, 11, DateTime::fromCivil(2024, 9, 1), ""},
        {"018", 2024, 11, DateTime::fromCivil(2024, 8, 31), depois + "31/08/2024) é anterior ao prazo"},
        {"018", 2024, 11, DateTime::fromCivil(1800, 1, 1), depois + "01/01/1800) é anterior ao prazo"},
        {"007", 2013, 2, DateTime::fromCivil(2012, 12, 31), ""},
        {"007", 2013, 3, DateTime::fromCivil(2012, 12, 31), depois + "31/12/2012) é anterior ao prazo"},
        {"006", 2012, 9, DateTime::fromCivil(2099, 12, 31),
         depois + "31/12/2099) é posterior ao fim do período"},
        {"006", 2012, 9, DateTime::fromCivil(2011, 12, 31), ""},
        {"004", 2011, 11, DateTime::fromCivil(2099, 12, 31),
         depois + "31/12/2099) é posterior ao fim do período"},
        {"004", 2011, 11, DateTime::fromCivil(2010, 12, 31), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo + " " + std::to_string(c.mes) + "/" + std::to_string(c.ano) + " " +
                     platform::formatDate(c.base, "DD/MM/YYYY"));
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110.042.490.114"});
        f.document({.empresa = empresa,
                    .participante = f.participant({}),
                    .emissao = DateTime::fromCivil(c.ano, c.mes, 5),
                    .itens = {{.material = f.item({})}}});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = c.ano, .mes = c.mes, .fechada = true});
        if (c.codigo <= "004") erpdb::demoEfdPrimeiraGeracao(f.connection(), c.ano, c.mes);
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), c.ano, c.mes);
        o.Empresas = {empresa};
        o.GeraBlocoH = true;
        o.DataBase = c.base;
        const std::string recusa = Recusa(f.connection(), o, c.codigo);
        if (c.recusa.empty()) {
            ASSERT_EQ(recusa, "");
            const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", c.codigo);
            ASSERT_EQ(a.Registros("H005").size(), 1u);
            EXPECT_EQ(a.Registros("H005").front().Campo("DT_INV"), platform::formatDate(c.base, "DDMMYYYY"));
        } else {
            EXPECT_EQ(recusa.rfind(c.recusa, 0), 0u) << recusa;
            EXPECT_NE(recusa.find("Por favor, verifique a Data Base do Bloco H!"), std::string::npos)
                << recusa;
            EXPECT_EQ(dir.arquivos(), std::vector<std::string>{});
        }
    }
}

// A text outside ISO 8859-1 (euro sign, curly quotes, an emoji) and control characters inside it
// (a tab, an escape) reach the file as the published code page holds them: the plain form, "?",
// a blank; no byte 0x80-0x9F and no control byte but the CR LF that ends each line.
TEST(EfdVerificacoes, HostileTextReachesTheFileInIso88591WithoutControlCharacters) {
    struct Caso {
        std::string codigo;
        int ano;
        std::string registro, campo; // where the company's text is written
        std::string esperado;
    };
    const Caso casos[] = {
        {"004", 2011, "0005", "COMPL", "Sala 3 \"A\" E-1 ? x"},
        {"018", 2024, "0005", "FANTASIA", "Loja 'Sol' E ? fim"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        erpdb::Fixture f;
        const int empresa = f.company({.razaoSocial = "Alfa Ltda",
                                       .fantasia = "Loja ‘Sol’ € 😀\x1B"
                                                   "fim",
                                       .inscricaoEstadual = "110.042.490.114"});
        platform::db::Params p;
        p.set("c", std::string("Sala\t3 “A” €–1 😀\x01x"));
        p.set("e", empresa);
        f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET COMPLEMENTO = :c WHERE CODIGO_EMPRESA = :e", p);
        f.document({.empresa = empresa,
                    .participante = f.participant({}),
                    .emissao = DateTime::fromCivil(c.ano, 11, 5),
                    .itens = {{.material = f.item({})}}});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = c.ano, .mes = 11, .fechada = true});
        if (c.codigo <= "004") erpdb::demoEfdPrimeiraGeracao(f.connection(), c.ano, 11);
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string(), c.ano, 11);
        o.Empresas = {empresa};
        ASSERT_EQ(Recusa(f.connection(), o, c.codigo), "");
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", c.codigo);
        EXPECT_EQ(a.Problemas, std::vector<std::string>{});
        ASSERT_EQ(a.Registros(c.registro).size(), 1u);
        EXPECT_EQ(a.Registros(c.registro).front().Campo(c.campo), c.esperado);
        for (std::size_t i = 0; i < a.Bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(a.Bytes[i]);
            EXPECT_FALSE(b >= 0x80 && b <= 0x9F) << "byte " << int(b) << " at " << i;
            if (b == '\r') {
                EXPECT_TRUE(i + 1 < a.Bytes.size() && a.Bytes[i + 1] == '\n') << "CR alone at " << i;
            } else if (b == '\n') {
                EXPECT_TRUE(i > 0 && a.Bytes[i - 1] == '\r') << "LF alone at " << i;
            } else {
                EXPECT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int(b) << " at " << i;
            }
        }
    }
}

} // namespace
