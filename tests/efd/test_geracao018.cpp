// The run of layout "018": the frame of a month without documents, the failure paths that leave
// an earlier file as it was, and two runs on two connections at once.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "efd_fixture.h"
#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "tests/support/disco_cheio.h"

namespace {

using namespace efdtest;

struct EmpresaVazia {
    erpdb::Fixture f;
    int empresa =
        f.company({.razaoSocial = "Alfa  Comércio | Indústria Ltda", .inscricaoEstadual = "110.042.490.114"});
    long long apuracao = f.assessment({.empresa = empresa});
};

TEST(EfdGeracao018, MonthWithoutDocumentsIsTheFrameOfEveryBlock) {
    EmpresaVazia e;
    TempDir dir;
    Gera(e.f.connection(), Opcoes(e.empresa, e.apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});

    const std::vector<std::string> linhas = a.Texto();
    ASSERT_GE(linhas.size(), 20u);
    // 0000: layout "018" for 2024, original file, the period, the name squeezed, the pipe inside
    // it written as a blank, digits-only CNPJ and registration.
    const LinhaEFD& l0000 = a.Linhas.front();
    EXPECT_EQ(l0000.Campo(1), "018");
    EXPECT_EQ(l0000.Campo(2), "0");
    EXPECT_EQ(l0000.Campo(3), "01112024");
    EXPECT_EQ(l0000.Campo(4), "30112024");
    EXPECT_EQ(l0000.Campo(5), "Alfa Comércio   Indústria Ltda");
    EXPECT_EQ(l0000.Campo(6).size(), 14u);
    EXPECT_EQ(l0000.Campo(7), "");
    EXPECT_EQ(l0000.Campo(8), "SP");
    EXPECT_EQ(l0000.Campo(9), "110042490114");
    EXPECT_EQ(l0000.Campo(10), "3550308");
    EXPECT_EQ(l0000.Campo(14), "0");
    // Block 0 without participants, units or items; the other blocks without data, except block E,
    // which always holds the period's assessment (E110, the own state's E300/E310, the IPI E500/E520),
    // and block 1, which always holds its indicators (1010).
    std::vector<std::string> regs;
    for (const auto& l : a.Linhas)
        regs.push_back(l.Reg());
    const std::vector<std::string> inicio = {"0000", "0001", "0002", "0005", "0100", "0990", "B001", "B990",
                                             "C001", "C990", "D001", "D990", "E001", "E100", "E110", "E300",
                                             "E310", "E500", "E520", "E990", "G001", "G990", "H001", "H990",
                                             "K001", "K990", "1001", "1010", "1990", "9001"};
    ASSERT_EQ(
        std::vector<std::string>(regs.begin(), regs.begin() + static_cast<std::ptrdiff_t>(inicio.size())),
        inicio);
    EXPECT_EQ(linhas[1], "|0001|0|");
    EXPECT_EQ(linhas[2], "|0002|00|");
    EXPECT_EQ(linhas[5], "|0990|6|");
    EXPECT_EQ(linhas[12], "|E001|0|");
    EXPECT_EQ(linhas[19], "|E990|8|");
    EXPECT_EQ(linhas[26], "|1001|0|");
    EXPECT_EQ(linhas[28], "|1990|3|");
    for (std::size_t i : {6u, 8u, 10u, 20u, 22u, 24u}) {
        EXPECT_EQ(linhas[i], "|" + regs[i] + "|1|");
        EXPECT_EQ(linhas[i + 1], "|" + regs[i + 1] + "|2|");
    }
    // Block 9: 9001, one 9900 per register written (ascending), the three closing lines.
    const auto bloco9 = std::vector<std::string>(linhas.begin() + 29, linhas.end());
    EXPECT_EQ(bloco9.front(), "|9001|0|");
    EXPECT_EQ(bloco9[bloco9.size() - 5], "|9900|9900|" + std::to_string(bloco9.size() - 3) + "|");
    EXPECT_EQ(bloco9[bloco9.size() - 4], "|9900|9990|1|");
    EXPECT_EQ(bloco9[bloco9.size() - 3], "|9900|9999|1|");
    EXPECT_EQ(bloco9[bloco9.size() - 2], "|9990|" + std::to_string(bloco9.size()) + "|");
    EXPECT_EQ(bloco9.back(), "|9999|" + std::to_string(linhas.size()) + "|");
    // Registers written zero times get no 9900 line.
    for (const char* ausente : {"0015", "0150", "0190", "0200", "0400"})
        for (const auto& v : a.Valores("9900", 1))
            EXPECT_NE(v, ausente);
}

TEST(EfdGeracao018, TwoRunsGiveTheSameFileAndPeriodsBefore2024Write017) {
    EmpresaVazia e;
    TempDir dir;
    Gera(e.f.connection(), Opcoes(e.empresa, e.apuracao, (dir / "a.txt").string()));
    Gera(e.f.connection(), Opcoes(e.empresa, e.apuracao, (dir / "b.txt").string()));
    EXPECT_EQ(Conteudo(dir / "a.txt"), Conteudo(dir / "b.txt"));

    const long long dezembro2023 = e.f.assessment({.empresa = e.empresa, .ano = 2023, .mes = 12});
    Gera(e.f.connection(), Opcoes(e.empresa, dezembro2023, (dir / "c.txt").string(), 2023, 12));
    const ArquivoEFD c = LeArquivoEFD(dir / "c.txt");
    EXPECT_EQ(c.Linhas.front().Campo(1), "017");
    EXPECT_EQ(VerificaArquivoEFD(c, "017"), std::vector<std::string>{});
}

// Every way a run can fail leaves the file of an earlier run as it was, and no temporary file.
TEST(EfdGeracao018, FailedRunsLeaveTheEarlierFileIntact) {
    struct Caso {
        const char* nome;
        std::function<void(EmpresaVazia&)> prepara;
        std::string caminho; // empty: the earlier file's path
        bool recusada;
        bool discoCheio = false; // the disk fills up while the file is written
    };
    const Caso casos[] = {
        {"failing query",
         [](EmpresaVazia&) { erpdb::failPackage("OBRIX.SO_NUMERO", 20001, "falha do banco"); }, "", false},
        {"no accountant",
         [](EmpresaVazia& e) {
             e.f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET NOME_CONTADOR = NULL");
         },
         "", true},
        {"postal code missing",
         [](EmpresaVazia& e) { e.f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET CEP = '99999-999'"); },
         "", true},
        {"full disk", [](EmpresaVazia&) {}, "/dev/full", false},
        {"disk filling up over the earlier file", [](EmpresaVazia&) {}, "", false, true},
        {"folder missing", [](EmpresaVazia&) {}, "sem-pasta/efd.txt", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EmpresaVazia e;
        TempDir dir;
        const auto anterior = dir / "efd.txt";
        Gera(e.f.connection(), Opcoes(e.empresa, e.apuracao, anterior.string()));
        const std::string bytes = Conteudo(anterior);
        caso.prepara(e);
        std::string caminho = caso.caminho.empty() ? anterior.string() : caso.caminho;
        if (caminho.rfind("sem-pasta", 0) == 0) caminho = (dir / caminho).string();
        bool recusada = false, falhou = false;
        try {
            std::optional<testsupport::DiscoCheio> cheio;
            if (caso.discoCheio) cheio.emplace(64);
            Gera(e.f.connection(), Opcoes(e.empresa, e.apuracao, caminho));
        } catch (const efd::TGeracaoRecusada&) {
            recusada = true;
        } catch (const std::exception&) {
            falhou = true;
        }
        erpdb::clearPackageFailures();
        EXPECT_EQ(recusada, caso.recusada);
        EXPECT_EQ(falhou, !caso.recusada);
        EXPECT_EQ(Conteudo(anterior), bytes);
        EXPECT_EQ(dir.arquivos(), std::vector<std::string>{"efd.txt"});
    }
}

// Two users generating at once on two connections of one database: each run's key lists and
// counts are its own. The second run happens entirely inside the first one's collection pass.
TEST(EfdGeracao018, TwoConnectionsAtOnceNeverMixTheirCounts) {
    TempDir banco, dir;
    int alfa = 0, beta = 0;
    long long apAlfa = 0, apBeta = 0;
    {
        auto c = erpdb::openDatabase(banco.path().string());
        erpdb::DataWriter w(*c);
        alfa = w.company({.razaoSocial = "Alfa Ltda"});
        beta = w.company({.razaoSocial = "Beta Ltda", .uf = "SP"});
        const auto cli = w.participant({.nome = "Cliente Um"});
        const auto cli2 = w.participant({.nome = "Cliente Dois"});
        const auto mat = w.item({.nome = "Parafuso"});
        apAlfa = w.assessment({.empresa = alfa});
        apBeta = w.assessment({.empresa = beta});
        w.document({.empresa = alfa, .participante = cli, .itens = {{.material = mat}}});
        w.document({.empresa = beta, .participante = cli, .itens = {{.material = mat}}});
        w.document({.empresa = beta, .participante = cli2, .itens = {{.material = mat}}});
    }
    auto c1 = erpdb::openDatabase(banco.path().string());
    auto c2 = erpdb::openDatabase(banco.path().string());
    // Alone, one after the other.
    Gera(*c1, Opcoes(alfa, apAlfa, (dir / "alfa-so.txt").string()));
    Gera(*c2, Opcoes(beta, apBeta, (dir / "beta-so.txt").string()));
    // Interleaved.
    efd::TPerfilEFD perfil = efd::Perfil018();
    bool rodou = false;
    perfil.Coletas.push_back([&](efd::TGeracaoEFD&) {
        Gera(*c2, Opcoes(beta, apBeta, (dir / "beta.txt").string()));
        rodou = true;
    });
    Gera(*c1, Opcoes(alfa, apAlfa, (dir / "alfa.txt").string()), perfil);
    ASSERT_TRUE(rodou);
    EXPECT_EQ(Conteudo(dir / "alfa.txt"), Conteudo(dir / "alfa-so.txt"));
    EXPECT_EQ(Conteudo(dir / "beta.txt"), Conteudo(dir / "beta-so.txt"));
    EXPECT_EQ(LeArquivoEFD(dir / "alfa.txt").Registros("0150").size(), 1u);
    EXPECT_EQ(LeArquivoEFD(dir / "beta.txt").Registros("0150").size(), 2u);
    EXPECT_EQ(VerificaArquivoEFD(LeArquivoEFD(dir / "beta.txt"), "018"), std::vector<std::string>{});
}

} // namespace
