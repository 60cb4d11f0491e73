// The profile table against the register tables of every layout code, without data: each code's
// manifest (register -> statement file through its chain of folders, "-" for a register it
// omits) and the faults the plan check finds, compared with the checked-in text of
// tests/efd/manifestos/<code>.txt, so that a reviewer diffs two codes. The codes without a row
// yet are shown as the row they would start from: the "017" plan over their register table, their
// own folder first, the registers their table lacks omitted. Run with EFD_GRAVA_MANIFESTOS=1 to
// rewrite the texts after a deliberate change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "efd/current/perfil018.h"
#include "efd_fixture.h"
#include "erpdb/fixture.h"

namespace {

namespace fs = std::filesystem;

// The registers of the profile's plan that the layout table lacks.
std::set<std::string, std::less<>> Ausentes(const efd::TPerfilEFD& p) {
    std::set<std::string, std::less<>> v;
    const efd::TLeiaute& leiaute = efd::TLeiaute::DoCodigo(p.Leiaute);
    for (const auto& linha : efd::Manifesto(p)) {
        const std::string reg = linha.substr(linha.find_first_not_of(' '), 4);
        if (!leiaute.Registro(reg)) v.insert(reg);
    }
    return v;
}

efd::TPerfilEFD Perfil(const std::string& codigo) {
    for (const auto& p : efd::PerfisEFD())
        if (p.Leiaute == codigo) return p;
    efd::TPerfilEFD p = efd::Perfil017();
    p.Leiaute = codigo;
    p.CodVer = codigo;
    p.Pastas = {codigo, "017", "018"};
    p.Omitidos = Ausentes(p);
    return p;
}

std::string Texto(const efd::TPerfilEFD& p, platform::db::Connection& c) {
    std::ostringstream t;
    t << "leiaute " << p.Leiaute << "\npastas";
    for (const auto& pasta : p.Pastas)
        t << ' ' << pasta;
    t << "\nomitidos";
    for (const auto& reg : p.Omitidos)
        t << ' ' << reg;
    t << '\n';
    for (const auto& linha : efd::Manifesto(p))
        t << linha << '\n';
    for (const auto& falha : efd::VerificaPlano(p, c))
        t << "! " << falha << '\n';
    return t.str();
}

TEST(EfdPerfis, ManifestAndPlanCheckOfEveryLayoutCode) {
    erpdb::Fixture f;
    const fs::path pasta = fs::path(OBX_SOURCE_DIR) / "tests" / "efd" / "manifestos";
    const bool grava = std::getenv("EFD_GRAVA_MANIFESTOS") != nullptr;
    ASSERT_EQ(efd::TLeiaute::Codigos().size(), 17u);
    for (const auto& codigo : efd::TLeiaute::Codigos()) {
        SCOPED_TRACE(codigo);
        const efd::TPerfilEFD p = Perfil(codigo);
        const std::string texto = Texto(p, f.connection());
        const fs::path arquivo = pasta / (codigo + ".txt");
        if (grava) std::ofstream(arquivo, std::ios::binary) << texto;
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream esperado;
        esperado << in.rdbuf();
        EXPECT_EQ(texto, esperado.str());
    }
    // The rows the module generates hold their plans and omit what their tables lack.
    for (const auto& p : efd::PerfisEFD()) {
        SCOPED_TRACE(p.Leiaute);
        EXPECT_EQ(efd::VerificaPlano(p, f.connection()), std::vector<std::string>{});
        EXPECT_EQ(Ausentes(p), p.Omitidos);
    }
}

TEST(EfdPerfis, OneRowPerGeneratedCode) {
    using E = efd::TEscopoEmpresas;
    struct Caso {
        std::string leiaute, codVer, janela, gerador;
        std::vector<std::string> pastas;
        std::set<std::string, std::less<>> omitidos;
        E escopo;
    };
    const std::set<std::string, std::less<>> sem016 = {"C855", "C895", "K010"};
    const std::set<std::string, std::less<>> sem015 = {"1601", "C855", "C895", "K010"};
    const Caso casos[] = {
        // The first generation: its own folders, "018" only for the inventory store; the window's
        // companies with their establishment groups.
        {"002",
         "002",
         "TF_ExportacaoEFD202",
         "EFD:002",
         {"002", "003", "004", "018"},
         {},
         E::MesmoCnpjInscricao},
        {"003", "003", "TF_ExportacaoEFD", "EFD:003", {"003", "004", "018"}, {}, E::MesmoCnpjInscricao},
        {"004", "004", "TF_ExportacaoEFD203", "EFD:004", {"004", "018"}, {}, E::MesmoCnpjInscricao},
        {"014",
         "014",
         "TF_ExportacaoEFD303",
         "EFD:014",
         {"014", "015", "016", "017", "018"},
         sem015,
         E::Empresa},
        {"015", "015", "TF_ExportacaoEFD306", "EFD:015", {"015", "016", "017", "018"}, sem015, E::Empresa},
        {"016", "016", "TF_ExportacaoEFD308", "EFD:016", {"016", "017", "018"}, sem016, E::MesmoCnpj},
        {"017", "017", "TF_ExportacaoEFD312", "EFD:017", {"017", "018"}, {}, E::MesmoCnpjInscricao},
        {"018", "", "TF_ExportacaoEFD316", "EFD:018", {"018"}, {}, E::MesmoCnpjInscricao}};
    ASSERT_EQ(efd::PerfisEFD().size(), std::size(casos));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        const efd::TPerfilEFD& p = efd::PerfilEFD(c.leiaute);
        EXPECT_EQ(p.CodVer, c.codVer);
        EXPECT_EQ(p.Janela, c.janela);
        EXPECT_EQ(p.Gerador, c.gerador);
        EXPECT_EQ(p.Pastas, c.pastas);
        EXPECT_EQ(p.Omitidos, c.omitidos);
        EXPECT_EQ(p.Escopo, c.escopo);
    }
    EXPECT_THROW(efd::PerfilEFD("001"), platform::Error);
}

// What changes between layout codes, over one small month (a C100 note with its items, an own
// NF-e with C190 only, and the notes of two more companies of the same CNPJ, one with the run
// company's state registration and one with another): a row per behaviour, a column per code.
TEST(EfdPerfis, BehaviourPerLayoutCode) {
    struct Caso {
        std::string leiaute;
        int ano;
        std::string codVer;
        // The notes the run's company scope reads: the run company's alone ("014", "015"), every
        // company of its CNPJ ("016"), those of its CNPJ and state registration ("017", "018").
        std::vector<std::string> notas;
    };
    const std::vector<std::string> propria = {"20,00"}, mesmoCnpj = {"20,00", "30,00", "50,00"},
                                   mesmaInscricao = {"20,00", "30,00"};
    const Caso casos[] = {{"014", 2020, "014", propria},        {"015", 2021, "015", propria},
                          {"016", 2022, "016", mesmoCnpj},      {"017", 2023, "017", mesmaInscricao},
                          {"017", 2024, "017", mesmaInscricao}, {"018", 2023, "017", mesmaInscricao},
                          {"018", 2024, "018", mesmaInscricao}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + " " + std::to_string(c.ano));
        erpdb::Fixture f;
        const int a = f.company({.razaoSocial = "Alfa Ltda"});
        const std::string cnpj =
            f.connection()
                .selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(a))
                .asString();
        const int b = f.company({.razaoSocial = "Alfa Ltda - Depósito", .cnpj = cnpj});
        const int outra =
            f.company({.razaoSocial = "Alfa Ltda - Loja", .cnpj = cnpj, .inscricaoEstadual = "110042490114"});
        const auto apuracao = f.assessment({.empresa = a, .ano = c.ano, .mes = 12});
        const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
        const auto item = f.item({});
        for (const auto& [empresa, valor] : {std::pair{a, 10.0}, std::pair{b, 15.0}, std::pair{outra, 25.0}})
            f.document(
                {.empresa = empresa,
                 .participante = cliente,
                 .modelo = "01",
                 .emissao = platform::DateTime::fromCivil(c.ano, 12, 5),
                 .itens = {{.material = item, .quantidade = 2, .valorUnitario = valor, .cfop = 6102}}});
        efdtest::TempDir dir;
        const efd::TPerfilEFD perfil = Perfil(c.leiaute);
        efdtest::Gera(f.connection(), efdtest::Opcoes(a, apuracao, (dir / "efd.txt").string(), c.ano, 12),
                      perfil);
        const auto arq = efdtest::LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(arq, c.leiaute), std::vector<std::string>{});
        EXPECT_EQ(arq.Linhas.front().Campo("COD_VER"), c.codVer);
        auto notas = arq.Valores("C100", "VL_DOC");
        std::sort(notas.begin(), notas.end());
        EXPECT_EQ(notas, c.notas);
        EXPECT_EQ(arq.Registros("C170").size(), c.notas.size());
        // Block 9 lists no register the code's table lacks.
        for (const auto& l : arq.Registros("9900"))
            EXPECT_NE(efd::TLeiaute::DoCodigo(c.leiaute).Registro(l.Campo("REG_BLC")), nullptr)
                << l.Campo("REG_BLC");
    }
}

} // namespace
