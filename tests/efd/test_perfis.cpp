// The profile table against the register tables of every layout code, without data: each code's
// manifest (register -> statement file through its chain of folders, "-" for a register it
// omits) and the faults the plan check finds, compared with the checked-in text of
// tests/efd/manifestos/<code>.txt, so that a reviewer diffs two codes. The codes without a row
// yet are shown as the row they would start from: the "017" plan over their register table, their
// own folder first, the registers their table lacks omitted. Run with EFD_GRAVA_MANIFESTOS=1 to
// rewrite the texts after a deliberate change.
#include <gtest/gtest.h>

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

// The row of layout "016" as it will be built: the "017" plan read through its own folder first,
// less the three registers its published table does not have.
efd::TPerfilEFD Perfil016() {
    efd::TPerfilEFD p = efd::Perfil017();
    p.Leiaute = "016";
    p.CodVer = "016";
    p.Pastas = {"016", "017", "018"};
    p.Omitidos = {"C855", "C895", "K010"};
    p.Legenda.clear();
    p.Janela.clear();
    p.Gerador.clear();
    return p;
}

efd::TPerfilEFD Perfil(const std::string& codigo) {
    if (codigo == "016") return Perfil016();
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
    // The rows the module generates, and "016" with its omitted registers, hold their plans.
    for (const auto& p : {efd::Perfil017(), efd::Perfil018(), Perfil016(), efd::PerfilEFD("002"),
                          efd::PerfilEFD("003"), efd::PerfilEFD("004")}) {
        SCOPED_TRACE(p.Leiaute);
        EXPECT_EQ(efd::VerificaPlano(p, f.connection()), std::vector<std::string>{});
        EXPECT_EQ(Ausentes(p), p.Omitidos);
    }
}

TEST(EfdPerfis, OneRowPerGeneratedCode) {
    struct Caso {
        std::string leiaute, codVer, janela, gerador;
        std::vector<std::string> pastas;
        efd::TEscopoEmpresas escopo = efd::TEscopoEmpresas::MesmoCnpjInscricao;
    };
    const Caso casos[] = {
        {"017", "017", "TF_ExportacaoEFD312", "EFD:017", {"017", "018"}},
        {"018", "", "TF_ExportacaoEFD316", "EFD:018", {"018"}},
        // The first generation: its own folders, never the view-based ones; the window's companies.
        {"002",
         "002",
         "TF_ExportacaoEFD202",
         "EFD:002",
         {"002", "003", "004"},
         efd::TEscopoEmpresas::Empresa},
        {"003", "003", "TF_ExportacaoEFD", "EFD:003", {"003", "004"}, efd::TEscopoEmpresas::Empresa},
        {"004", "004", "TF_ExportacaoEFD203", "EFD:004", {"004"}, efd::TEscopoEmpresas::Empresa}};
    ASSERT_EQ(efd::PerfisEFD().size(), std::size(casos));
    for (const auto& c : casos) {
        const efd::TPerfilEFD& p = efd::PerfilEFD(c.leiaute);
        EXPECT_EQ(p.CodVer, c.codVer);
        EXPECT_EQ(p.Janela, c.janela);
        EXPECT_EQ(p.Gerador, c.gerador);
        EXPECT_EQ(p.Pastas, c.pastas);
        EXPECT_TRUE(p.Omitidos.empty());
        EXPECT_EQ(p.Escopo, c.escopo);
    }
    EXPECT_THROW(efd::PerfilEFD("016"), platform::Error);
}

// What changes between layout codes, over one small month (a C100 note with its items, an own
// NF-e with C190 only): a row per behaviour, a column per code. "016" runs as the row it would
// be, so its file is the "017" plan less what its table lacks.
TEST(EfdPerfis, BehaviourPerLayoutCode) {
    struct Caso {
        std::string leiaute;
        int ano;
        std::string codVer;
    };
    const Caso casos[] = {{"016", 2023, "016"},
                          {"017", 2023, "017"},
                          {"017", 2024, "017"},
                          {"018", 2023, "017"},
                          {"018", 2024, "018"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + " " + std::to_string(c.ano));
        erpdb::Fixture f;
        const int a = f.company({.razaoSocial = "Alfa Ltda"});
        const auto apuracao = f.assessment({.empresa = a, .ano = c.ano, .mes = 12});
        const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .emissao = platform::DateTime::fromCivil(c.ano, 12, 5),
                    .itens = {{.material = f.item({}), .quantidade = 2, .valorUnitario = 10, .cfop = 6102}}});
        efdtest::TempDir dir;
        const efd::TPerfilEFD perfil = Perfil(c.leiaute);
        efdtest::Gera(f.connection(), efdtest::Opcoes(a, apuracao, (dir / "efd.txt").string(), c.ano, 12),
                      perfil);
        const auto arq = efdtest::LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(arq, c.leiaute), std::vector<std::string>{});
        EXPECT_EQ(arq.Linhas.front().Campo("COD_VER"), c.codVer);
        EXPECT_EQ(arq.Valores("C100", "VL_DOC"), std::vector<std::string>{"20,00"});
        EXPECT_EQ(arq.Registros("C170").size(), 1u);
        // Block 9 lists no register the code's table lacks.
        for (const auto& l : arq.Registros("9900"))
            EXPECT_NE(efd::TLeiaute::DoCodigo(c.leiaute).Registro(l.Campo("REG_BLC")), nullptr)
                << l.Campo("REG_BLC");
    }
}

} // namespace
