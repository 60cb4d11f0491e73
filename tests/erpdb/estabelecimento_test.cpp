// The establishment of a company: the companies whose CNPJ and state registration have the same
// digits, however each was typed. One view defines it; every statement of the module reads it, so
// no statement may compare the companies' registrations as text of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "erpdb/fixture.h"
#include "platform/db/params.h"

namespace {

// Two companies' CGC and state registration as stored, and whether they are one establishment.
struct Par {
    const char* nome;
    const char* cgc1;
    const char* ie1; // nullptr: no registration stored
    const char* cgc2;
    const char* ie2;
    bool mesmoCnpj;
    bool mesmoEstabelecimento;
};

TEST(Estabelecimento, TheCompaniesOfAnEstablishmentByTheirDigits) {
    const Par casos[] = {
        {"same text", "11.222.333/0001-81", "470538379691", "11.222.333/0001-81", "470538379691", true, true},
        {"registration with and without punctuation", "11.222.333/0001-81", "470.538.379.691",
         "11.222.333/0001-81", "470538379691", true, true},
        {"CNPJ with and without punctuation, spaces around", "11.222.333/0001-81", " 470.538.379.691 ",
         "11222333000181", "470538379691", true, true},
        {"another registration of the CNPJ", "11.222.333/0001-81", "470538379691", "11.222.333/0001-81",
         "110042490114", true, false},
        {"a blank registration never matches a filled one", "11.222.333/0001-81", "470538379691",
         "11.222.333/0001-81", nullptr, true, false},
        {"\"ISENTO\" holds no digit: it is no registration", "11.222.333/0001-81", "ISENTO",
         "11.222.333/0001-81", "470538379691", true, false},
        {"neither holds a registration", "11.222.333/0001-81", nullptr, "11.222.333/0001-81", "  ", true,
         true},
        {"another CNPJ, the same registration", "11.222.333/0001-81", "470538379691", "11.222.333/0002-62",
         "470538379691", false, false},
    };
    for (const Par& k : casos) {
        SCOPED_TRACE(k.nome);
        erpdb::Fixture f;
        auto& c = f.connection();
        const int a = f.company({.razaoSocial = "Alfa Ltda"});
        const int b = f.company({.razaoSocial = "Alfa Ltda - Depósito"});
        for (const auto& [empresa, cgc, ie] : {std::tuple{a, k.cgc1, k.ie1}, std::tuple{b, k.cgc2, k.ie2}}) {
            platform::db::Params p;
            p.set("e", empresa);
            p.set("c", std::string(cgc));
            p.set("i", ie ? platform::Variant(std::string(ie)) : platform::Variant());
            c.execute(
                "UPDATE OBRIX_FIS.EMPRESA SET CGC = :c, INSCRICAO_ESTADUAL = :i WHERE CODIGO_EMPRESA = :e",
                p);
        }
        // From either company, the pair row and its flag; each company pairs with itself.
        for (const auto& [base, outra] : {std::pair{a, b}, std::pair{b, a}}) {
            platform::db::Params p;
            p.set("b", base);
            p.set("o", outra);
            const std::string de =
                " FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO V WHERE V.CODIGO_EMPRESA_BASE = :b";
            EXPECT_EQ(c.selectValue("SELECT COUNT(*)" + de + " AND V.CODIGO_EMPRESA = :o", p).asInt64(),
                      k.mesmoCnpj ? 1 : 0);
            EXPECT_EQ(c.selectValue("SELECT COUNT(*)" + de +
                                        " AND V.CODIGO_EMPRESA = :o AND V.MESMO_ESTABELECIMENTO = 1",
                                    p)
                          .asInt64(),
                      k.mesmoEstabelecimento ? 1 : 0);
            EXPECT_EQ(
                c.selectValue("SELECT MAX(V.MESMO_ESTABELECIMENTO)" + de + " AND V.CODIGO_EMPRESA = :b", p)
                    .asInt64(),
                1);
        }
    }
}

// No statement of the module or of the stand-in's packages matches the companies of an
// establishment by the text of their CGC or registration: a copy of its own would split the
// establishment again the day a registration is typed in another form.
TEST(Estabelecimento, NoStatementComparesTheCompaniesRegistrationsAsText) {
    namespace fs = std::filesystem;
    const std::regex texto(
        R"((TRIM\()?\b\w+\.(CGC|INSCRICAO_ESTADUAL)\)?\s*=\s*(TRIM\()?\w+\.(CGC|INSCRICAO_ESTADUAL)\b)",
        std::regex::icase);
    std::vector<std::string> achados;
    for (const char* pasta : {"assessment", "declarations", "efd", "erpdb/sql", "taxbooks"}) {
        const fs::path raiz = fs::path(OBX_SOURCE_DIR) / pasta;
        if (!fs::exists(raiz)) continue;
        for (const auto& e : fs::recursive_directory_iterator(raiz)) {
            if (e.path().extension() != ".sql") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string sql = ss.str();
            if (std::regex_search(sql, texto))
                achados.push_back(fs::relative(e.path(), OBX_SOURCE_DIR).string());
        }
    }
    EXPECT_EQ(achados, std::vector<std::string>{});
}

} // namespace
