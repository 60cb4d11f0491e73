// The profile table against the register tables of every layout code, without data: each row's
// manifest (its chain, scope, window and launch entry, then register -> statement file through its
// chain of folders, "-" for a register it omits, and the statements its hooks and steps open by
// name) and the faults the plan check finds, compared with the checked-in text of
// tests/efd/manifestos/<code>.txt, so that a reviewer diffs two codes. Run with
// EFD_GRAVA_MANIFESTOS=1 to rewrite the texts after a deliberate change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "efd/engine/leiaute.h"
#include "efd/layouts/blocos.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "framework/geradores.h"
#include "support/estoque.h"

namespace {

namespace fs = std::filesystem;

const char* Escopo(efd::TEscopoEmpresas e) {
    return e == efd::TEscopoEmpresas::Empresa     ? "Empresa"
           : e == efd::TEscopoEmpresas::MesmoCnpj ? "MesmoCnpj"
                                                  : "MesmoCnpjInscricao";
}

std::string Texto(const efd::TPerfilEFD& p, platform::db::Connection& c) {
    std::ostringstream t;
    t << "leiaute " << p.Leiaute << "\ncod_ver " << (p.CodVer.empty() ? "(pelo período)" : p.CodVer)
      << "\nescopo " << Escopo(p.Escopo) << "\njanela " << p.Janela << " \"" << p.Legenda << "\"\ngerador "
      << p.Gerador << "\npastas";
    for (const auto& pasta : p.Pastas)
        t << ' ' << pasta;
    t << "\nomitidos";
    for (const auto& reg : p.Omitidos)
        t << ' ' << reg;
    t << '\n';
    for (const auto& n : p.NaoEscritos)
        t << "não escrito " << n.Reg << ": " << n.Motivo << '\n';
    for (const auto& linha : efd::Manifesto(p))
        t << linha << '\n';
    for (const auto& falha : efd::VerificaPlano(p, c))
        t << "! " << falha << '\n';
    return t.str();
}

// The records of a row's manifest (its blocks' and its steps'), each with the file it reads.
std::vector<std::pair<std::string, std::string>> Registros(const efd::TPerfilEFD& p) {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto& linha : efd::Manifesto(p)) {
        if (linha.find("] sql ") != std::string::npos || linha.find("] gancho ") != std::string::npos)
            continue;
        std::istringstream in(linha[0] == '[' ? linha.substr(linha.find("] ") + 2) : linha);
        std::string reg, arquivo;
        in >> reg >> arquivo;
        v.emplace_back(reg, arquivo);
    }
    return v;
}

// The catalog of the module less some of its files (a statement a row reads, deleted), and with
// some texts changed ({file, {from, to}}).
struct CatalogoSem {
    explicit CatalogoSem(std::set<std::string, std::less<>> fora,
                         std::map<std::string, std::pair<std::string, std::string>> trocas = {}) {
        for (const auto& nome : efdleiautesSql().names()) {
            if (fora.count(nome)) continue;
            std::string texto = efdleiautesSql().text(nome);
            if (auto it = trocas.find(nome); it != trocas.end()) {
                const auto pos = texto.find(it->second.first);
                EXPECT_NE(pos, std::string::npos) << nome << ": " << it->second.first;
                if (pos != std::string::npos) texto.replace(pos, it->second.first.size(), it->second.second);
            }
            textos.emplace_back(nome, std::move(texto));
        }
        std::vector<platform::db::SqlCatalog::Entry> entradas;
        for (const auto& [nome, texto] : textos)
            entradas.push_back({nome, texto});
        sql = std::make_unique<platform::db::SqlCatalog>("efdleiautes", std::move(entradas));
    }
    std::vector<std::pair<std::string, std::string>> textos;
    std::unique_ptr<platform::db::SqlCatalog> sql;
};

// The November run of the company by the row is refused with a message holding `falha`, and writes
// no file.
void EsperaRecusa(platform::db::Connection& c, int empresa, long long apuracao, const efd::TPerfilEFD& p,
                  const std::string& falha) {
    efdtest::TempDir dir;
    efd::TOpcoesEFD o = efdtest::Opcoes(empresa, apuracao, (dir / "efd.txt").string());
    o.Empresas = {empresa};
    try {
        efdtest::Gera(c, o, p);
        ADD_FAILURE() << "the run was not refused";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find(falha), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "efd.txt"));
}

TEST(EfdPerfis, ManifestAndPlanCheckOfEveryRow) {
    erpdb::Fixture f;
    const fs::path pasta = fs::path(OBX_SOURCE_DIR) / "tests" / "efd" / "manifestos";
    const bool grava = std::getenv("EFD_GRAVA_MANIFESTOS") != nullptr;
    ASSERT_EQ(efd::TLeiaute::Codigos().size(), 17u);
    // One row per layout code, in code order.
    std::vector<std::string> codigos;
    for (const auto& p : efd::PerfisEFD())
        codigos.push_back(p.Leiaute);
    EXPECT_EQ(codigos, efd::TLeiaute::Codigos());
    EXPECT_THROW(efd::PerfilEFD("001"), platform::Error);
    for (const auto& p : efd::PerfisEFD()) {
        SCOPED_TRACE(p.Leiaute);
        const std::string texto = Texto(p, f.connection());
        const fs::path arquivo = pasta / (p.Leiaute + ".txt");
        if (grava) std::ofstream(arquivo, std::ios::binary) << texto;
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream esperado;
        esperado << in.rdbuf();
        EXPECT_EQ(texto, esperado.str());
        // Every row holds its plan.
        EXPECT_EQ(efd::VerificaPlano(p, f.connection()), std::vector<std::string>{});
        // The omitted registers are those of its plan its table lacks, and those it declares not
        // written, each a register of its table.
        const efd::TLeiaute& leiaute = efd::TLeiaute::DoCodigo(p.Leiaute);
        std::set<std::string, std::less<>> esperados;
        for (const auto& registro : Registros(p))
            if (leiaute.Registro(registro.first) == nullptr) esperados.insert(registro.first);
        for (const auto& n : p.NaoEscritos) {
            EXPECT_NE(leiaute.Registro(n.Reg), nullptr) << n.Reg;
            EXPECT_FALSE(n.Motivo.empty()) << n.Reg;
            esperados.insert(n.Reg);
        }
        EXPECT_EQ(p.Omitidos, esperados);
        // A joint-production order is production only where the table has no records of its own.
        if (p.ConjuntaComoProducao) {
            EXPECT_EQ(leiaute.Registro("K290"), nullptr);
        }
        // No row's window puts its inventory frames past its own edges.
        for (const auto& q : {p.Tela.QuadroInventario, p.Tela.QuadroItens})
            EXPECT_LE(q.X + q.Largura, p.Tela.Largura) << p.Janela;
        EXPECT_LE(p.Tela.QuadroItens.Y + p.Tela.QuadroItens.Altura, p.Tela.AlturaExpandida) << p.Janela;
    }
}

// What each row's plan never writes, whatever its table has: the first generation's block 1
// before 2011 (no 1400); and what a row's table lacks: block K of "010" to "013" has no K010, that
// of 2016 no reprocessing, none before 2019 joint production.
TEST(EfdPerfis, WhatARowsPlanLeavesOut) {
    struct Caso {
        std::string leiaute;
        std::vector<std::string> nuncaLidos;
    };
    const Caso casos[] = {{"002", {"1400", "1700"}},
                          {"003", {"1400", "0300"}},
                          {"010", {"K010", "K260", "K290", "K300", "1601"}},
                          {"011", {"K010", "K290", "K300", "1601"}},
                          {"012", {"K010", "K290", "K300", "1601"}},
                          {"013", {"K010", "1601"}},
                          {"016", {"K010", "C855", "C895"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        const efd::TPerfilEFD& p = efd::PerfilEFD(c.leiaute);
        for (const auto& [reg, arquivo] : Registros(p))
            if (std::find(c.nuncaLidos.begin(), c.nuncaLidos.end(), reg) != c.nuncaLidos.end()) {
                EXPECT_EQ(arquivo, "-") << reg;
            }
    }
}

// The writer gives a plain column its field's form by the type its statement declares. A column
// whose type the text does not tell (a CASE whose branch is a function of a derived table's
// columns) takes the type of its first value: a cancelled document first makes it text, and every
// later figure would be written as it comes. Block D's numbers and dates are declared, in every
// code's statements.
TEST(EfdPerfis, BlockDNumbersAndDatesAreTypedBeforeTheFirstRow) {
    auto conexao = erpdb::openMemoryDatabase();
    for (const auto& codigo : efd::TLeiaute::Codigos()) {
        const efd::TPerfilEFD& p = efd::PerfilEFD(codigo);
        const efd::TLeiaute& leiaute = efd::TLeiaute::DoCodigo(codigo);
        const efd::TCatalogoEFD catalogo(*p.Sql, p.Pastas, p.PastaPorInstrucao);
        for (const auto& reg : leiaute.Ordem()) {
            if (reg[0] != 'D' || p.Omitidos.count(reg) || !catalogo.Tem(reg)) continue;
            const efd::TRegistroLeiaute& r = *leiaute.Registro(reg);
            platform::db::Query q(*conexao);
            q.setSql(catalogo.Texto(reg));
            const auto tipos = q.columnTypes();
            for (std::size_t i = 1; i < std::min(tipos.size(), r.Nomes.size()); ++i)
                if (r.Forma(i).Tipo != efd::TFormaCampo::TTipo::Texto) {
                    EXPECT_NE(tipos[i], platform::db::FieldType::Unknown)
                        << codigo << " " << catalogo.Arquivo(reg) << " " << r.Nomes[i];
                }
        }
    }
}

// A statement a row's hook or step opens by name is under the plan check: without it the run is
// refused naming it, and the manifest shows the file each one reads (a file of a row's own folder
// deleted shows as the file of the next folder that has one, and is refused as the row declares it).
TEST(EfdPerfis, AStatementAHookOrAStepReadsIsUnderThePlanCheck) {
    struct Caso {
        std::string leiaute;
        std::set<std::string, std::less<>> fora;
        std::string falha; // empty: the check holds
        std::string linha; // a line of the manifest of the catalog without `fora`
    };
    const Caso casos[] = {
        {"004",
         {"004/0220_sem_conversao"},
         "0220_sem_conversao: a pasta 004 não tem a instrução que declara (a linha leria "
         "018/0220_sem_conversao)",
         "[coleta Bloco0_ListaSemConversao] sql 0220_sem_conversao 018/0220_sem_conversao"},
        {"014", {"018/K010"}, "[K]: nenhuma pasta tem a instrução K010", "[K] sql K010 ? K010"},
        {"018", {"018/coleta_e113"}, "[coleta BlocoE_Coleta]: nenhuma pasta tem a instrução coleta_e113", ""},
        {"010",
         {"018/valida_registro_c400"},
         "[verificacao Verificacoes010]: nenhuma pasta tem a instrução valida_registro_c400",
         ""},
        {"004",
         {"004/principal"},
         "[verificacao Verificacoes004]: nenhuma pasta tem a instrução principal",
         ""},
        {"002", {"018/insere_0150"}, "[0]: nenhuma pasta tem a instrução insere_0150", ""},
        {"017", {"018/K290_producao"}, "[K]: nenhuma pasta tem a instrução K290_producao", ""},
    };
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + " " + *c.fora.begin());
        const CatalogoSem catalogo(c.fora);
        efd::TPerfilEFD p = efd::PerfilEFD(c.leiaute);
        p.Sql = catalogo.sql.get();
        const auto falhas = efd::VerificaPlano(p, f.connection());
        if (c.falha.empty()) {
            EXPECT_EQ(falhas, std::vector<std::string>{});
        } else {
            EXPECT_NE(std::find(falhas.begin(), falhas.end(), c.falha), falhas.end());
            // The run is refused before anything is written.
            EsperaRecusa(f.connection(), a, apuracao, p, c.falha);
        }
        if (!c.linha.empty()) {
            const auto manifesto = efd::Manifesto(p);
            EXPECT_NE(std::find(manifesto.begin(), manifesto.end(), c.linha), manifesto.end()) << c.linha;
        }
    }
}

// Each kind of break of a row's plan refuses the run, naming it, before anything is read (the
// row's first step never runs) and without a file: an overlay deleted, so that the next folder's
// statement reads a value the row does not bind; a run value misspelt in a statement that only a
// month with production opens; a value a hook defines that the row does not declare. A statement
// a hook opens without the row declaring it is refused when the hook opens it, before it runs.
TEST(EfdPerfis, EachKindOfBreakOfThePlanRefusesTheRun) {
    struct Caso {
        const char* nome;
        std::string leiaute;
        std::set<std::string, std::less<>> fora;
        std::map<std::string, std::pair<std::string, std::string>> trocas;
        efd::TPassoGeracao passo; // a check of the row's own that breaks it
        std::string falha;
        bool antesDeLer;
    };
    const Caso casos[] = {
        {"a deleted overlay",
         "002",
         {"004/1105"},
         {},
         {},
         "1105: 018/1105 lê :nat_exp, que nada da linha liga",
         true},
        {"a deleted overlay the shared folder also has",
         "016",
         {"017/C197"},
         {},
         {},
         "C197: a pasta 017 não tem a instrução que declara (a linha leria 018/C197)",
         true},
        {"a misspelt run value",
         "018",
         {},
         {{"018/K235", {"ON :insumo_substituido", "ON :insumo_substituida"}}},
         {},
         "K235: 018/K235 lê :insumo_substituida, que nada da linha liga",
         true},
        {"an undeclared run value",
         "018",
         {},
         {},
         [](efd::TGeracaoEFD& g) { g.DefineValor("valor_sem_declaracao", 1); },
         "O valor valor_sem_declaracao não está declarado no plano do leiaute 018",
         false},
        {"an undeclared statement",
         "018",
         {},
         {},
         [](efd::TGeracaoEFD& g) { g.Plano().AbreSql("conta_contabil"); },
         "A instrução conta_contabil não está declarada no plano do leiaute",
         false},
    };
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const CatalogoSem catalogo(c.fora, c.trocas);
        efd::TPerfilEFD p = efd::PerfilEFD(c.leiaute);
        p.Sql = catalogo.sql.get();
        bool lido = false;
        p.Preparos.insert(p.Preparos.begin(), efd::TPassoPlano([&lido](efd::TGeracaoEFD&) { lido = true; }));
        if (c.passo) p.Verificacoes.insert(p.Verificacoes.begin(), efd::TPassoPlano(c.passo));
        const auto falhas = efd::VerificaPlano(p, f.connection());
        EXPECT_EQ(std::find(falhas.begin(), falhas.end(), c.falha) != falhas.end(), c.antesDeLer);
        EsperaRecusa(f.connection(), a, apuracao, p, c.falha);
        EXPECT_EQ(lido, !c.antesDeLer);
    }
}

// Every field the guide gives decimals, in each register a row writes (read or composed), takes its
// form from the forms table: a number with its decimals, never a number written as it reads.
TEST(EfdPerfis, EveryDecimalFieldOfAWrittenRegisterHasItsForm) {
    std::vector<std::string> semForma;
    for (const auto& p : efd::PerfisEFD()) {
        const efd::TLeiaute& leiaute = efd::TLeiaute::DoCodigo(p.Leiaute);
        for (const auto& [reg, arquivo] : Registros(p)) {
            const efd::TRegistroLeiaute* r = leiaute.Registro(reg);
            if (!r || arquivo == "-") continue;
            for (const int n : r->Decimais) {
                const efd::TFormaCampo& forma = r->Forma(static_cast<std::size_t>(n - 1));
                if (forma.Tipo != efd::TFormaCampo::TTipo::Numero || forma.Decimais <= 0)
                    semForma.push_back(p.Leiaute + " " + reg + " " + std::to_string(n));
            }
        }
    }
    EXPECT_EQ(semForma, std::vector<std::string>{});
}

// Each folder of a row's chain but the shared one holds what the row declares of it: a file the
// row does not declare is refused as a deleted file is; every folder of every row's chain but the
// shared one is declared.
TEST(EfdPerfis, TheFoldersOfAChainHoldWhatTheRowDeclaresOfThem) {
    struct Caso {
        const char* nome;
        std::function<void(efd::TPerfilEFD&)> muda;
        std::string falha;
    };
    const Caso casos[] = {
        {"a file of the folder not declared", [](efd::TPerfilEFD& p) { p.DasPastas["017"].erase("D197"); },
         "017/D197: instrução que a linha não declara da pasta"},
        {"a declared file no folder has", [](efd::TPerfilEFD& p) { p.DasPastas["013"].insert("X999"); },
         "X999: a pasta 013 não tem a instrução que declara (nenhuma pasta a tem)"},
    };
    for (const auto& p : efd::PerfisEFD())
        for (const auto& pasta : p.Pastas)
            EXPECT_TRUE(pasta == "018" || p.DasPastas.count(pasta)) << p.Leiaute << " " << pasta;
    erpdb::Fixture f;
    EXPECT_EQ(efd::VerificaPlano(efd::PerfilEFD("013"), f.connection()), std::vector<std::string>{});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        efd::TPerfilEFD p = efd::PerfilEFD("013");
        c.muda(p);
        const auto falhas = efd::VerificaPlano(p, f.connection());
        EXPECT_NE(std::find(falhas.begin(), falhas.end(), c.falha), falhas.end())
            << ::testing::PrintToString(falhas);
    }
}

// A chain that names a folder the catalog does not have reads nothing from it: the catalog refuses
// it, as it refuses a statement routed to such a folder.
TEST(EfdPerfis, TheCatalogRefusesAChainFolderThatDoesNotExist) {
    EXPECT_NO_THROW(efd::TCatalogoEFD(efdleiautesSql(), {"013", "010-013", "017", "018"}));
    EXPECT_THROW(efd::TCatalogoEFD(efdleiautesSql(), {"006", "007", "017", "018"}), platform::Error);
    EXPECT_THROW(efd::TCatalogoEFD(efdleiautesSql(), {"018"}, {{"0460", "016"}}), platform::Error);
    // A folder is a folder of files, not the start of a name ("01" of "010").
    EXPECT_THROW(efd::TCatalogoEFD(efdleiautesSql(), {"01", "018"}), platform::Error);
    try {
        efd::TCatalogoEFD(efdleiautesSql(), {"010-012", "018"});
        ADD_FAILURE() << "the chain was not refused";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("010-012"), std::string::npos) << e.what();
    }
    for (const auto& p : efd::PerfisEFD()) {
        SCOPED_TRACE(p.Leiaute);
        EXPECT_NO_THROW(efd::TCatalogoEFD(*p.Sql, p.Pastas, p.PastaPorInstrucao));
    }
}

// What changes between layout codes, over one small month: a C100 note with its items, a state
// where the company is a tax substitute, a forklift bought through the CIAP and the company's own
// stock held by a third party. A row per behaviour, a column per code.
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
    // What each code's file holds for each behaviour (the same in every code of this table).
    struct Comportamento {
        const char* nome;
        std::function<std::vector<std::string>(const efdtest::ArquivoEFD&)> le;
        std::vector<std::string> esperado;
    };
    const Comportamento comportamentos[] = {
        {"C100 of the two notes and their item lines",
         [](const efdtest::ArquivoEFD& a) {
             auto v = a.Valores("C100", "VL_DOC");
             v.push_back(std::to_string(a.Registros("C170").size()));
             return v;
         },
         {"12000,00", "20,00", "2"}},
        {"the ST state: 0015, its E200 and an E210 without ST operations",
         [](const efdtest::ArquivoEFD& a) {
             auto v = a.Valores("0015", "UF_ST");
             for (const auto& l : a.Registros("E200"))
                 v.push_back(l.Campo("UF"));
             for (const auto& l : a.Registros("E210"))
                 v.push_back(l.Campo("IND_MOV_ST"));
             return v;
         },
         {"RJ", "RJ", "0"}},
        {"the CIAP asset: its 0300, the G125 of its entry and the document of G130",
         [](const efdtest::ArquivoEFD& a) {
             auto v = a.Valores("0300", "COD_IND_BEM");
             for (const auto& l : a.Registros("G125"))
                 v.push_back(l.Campo("COD_IND_BEM") + " " + l.Campo("TIPO_MOV") + " " +
                             l.Campo("VL_IMOB_ICMS_OP"));
             for (const auto& l : a.Registros("G130"))
                 v.push_back(l.Campo("NUM_DOC"));
             return v;
         },
         {"IMB-1", "IMB-1 IM 2160,00", "900"}},
        {"the own stock a third party holds: H010 with its owner and the party in 0150",
         [](const efdtest::ArquivoEFD& a) {
             std::vector<std::string> v;
             for (const auto& l : a.Registros("H010")) {
                 v.push_back(l.Campo("IND_PROP") + " " + l.Campo("QTD"));
                 for (const auto& p : a.Registros("0150"))
                     if (!l.Campo("COD_PART").empty() && p.Campo("COD_PART") == l.Campo("COD_PART"))
                         v.push_back(p.Campo("NOME"));
             }
             return v;
         },
         {"1 4,000", "Armazém Geral Ltda"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + " " + std::to_string(c.ano));
        erpdb::Fixture f;
        auto& con = f.connection();
        const int a = f.company({.razaoSocial = "Alfa Ltda"});
        const auto apuracao = f.assessment({.empresa = a, .ano = c.ano, .mes = 12});
        const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
        const auto fornecedor = f.participant({.nome = "Máquinas Ltda"});
        const auto deposito = f.participant({.nome = "Armazém Geral Ltda"});
        const auto dia = [&](int d) { return platform::DateTime::fromCivil(c.ano, 12, d); };
        f.document({.empresa = a,
                    .participante = cliente,
                    .modelo = "01",
                    .emissao = dia(5),
                    .itens = {{.material = f.item({}), .quantidade = 2, .valorUnitario = 10, .cfop = 6102}}});
        platform::db::Params p;
        p.set("e", a);
        p.set("d", dia(4));
        // A substitute's registration in Rio de Janeiro.
        con.execute("INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, "
                    "UF, INSCRICAO_ESTADUAL) VALUES (1, :e, 'RJ', '12.345.678')",
                    p);
        // A forklift of 12.000,00 bought under 1551, its ICMS of 18 % (2.160,00) credited through
        // the CIAP, 1/48 a month.
        p.set("nf", f.document({.empresa = a,
                                .saida = false,
                                .participante = fornecedor,
                                .documento = "900",
                                .emissao = dia(3),
                                .entradaSaida = dia(4),
                                .itens = {{.material = f.item({.nome = "Empilhadeira"}),
                                           .valorUnitario = 12000,
                                           .cfop = 1551,
                                           .cstPis = "50",
                                           .cstCofins = "50"}}}));
        con.execute("INSERT INTO OBRIX_GER.OBJETO_CUSTO (ID_OBJETO_CUSTO, CODIGO_EMPRESA, CODIGO, DESCRICAO,"
                    " ATIVO, DATA_CADASTRO) VALUES (1, :e, '1.02.003', 'Expedição', 1, :d)",
                    p);
        con.execute("INSERT INTO OBRIX_FIS.CATEGORIA_BEM (ID_CATEGORIA_BEM, DESCRICAO, ID_CONTA_AQUISICAO)"
                    " VALUES (1, 'Máquinas e equipamentos', 7)");
        con.execute(
            "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, ID_CATEGORIA_BEM,"
            " ID_OBJETO_CUSTO, SEQUENCIAL_ITEM_ENTRADA, LOCALIZACAO, VIDA_UTIL, DATA_AQUISICAO, VALOR)"
            " SELECT 1, :e, 'IMB-1', 'Empilhadeira', 1, 1, I.SEQUENCIAL_ITEM_ENTRADA, 'Galpão', 10, :d,"
            " 12000 FROM OBRIX_MAT.ITEM_ENTRADA I JOIN OBRIX_NFE.ITEM_NOTA N ON N.ID_ITEM_NOTA ="
            " I.ID_ITEM_NOTA WHERE N.ID_NOTA_FISCAL = :nf",
            p);
        con.execute(
            "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA,"
            " NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (1, 1, :d, 1, 45, 2160, 1)",
            p);
        // Own stock in the company's warehouse and in a third party's.
        efdtest::Estoque e(con);
        const auto cadeira = f.item({.codigoProduto = "auto", .nome = "Cadeira", .tipoMaterial = "P"});
        e.familia(cadeira);
        e.entrada(a, e.almoxarifado(a, 1, platform::Variant(deposito)), cadeira, 4, 10, dia(6));

        efdtest::TempDir dir;
        const efd::TPerfilEFD& perfil = efd::PerfilEFD(c.leiaute);
        efd::TOpcoesEFD o = efdtest::Opcoes(a, apuracao, (dir / "efd.txt").string(), c.ano, 12);
        o.GeraBlocoH = true;
        o.DataBase = dia(31);
        o.ValorUnitario = 1;
        efdtest::Gera(con, o, perfil);
        const auto arq = efdtest::LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(arq, c.leiaute), std::vector<std::string>{});
        EXPECT_EQ(arq.Linhas.front().Campo("COD_VER"), c.codVer);
        for (const auto& k : comportamentos)
            EXPECT_EQ(k.le(arq), k.esperado) << k.nome;
        // Block 9 lists no register the code's table lacks.
        for (const auto& l : arq.Registros("9900"))
            EXPECT_NE(efd::TLeiaute::DoCodigo(c.leiaute).Registro(l.Campo("REG_BLC")), nullptr)
                << l.Campo("REG_BLC");
    }
}

double Numero(const std::string& campo) {
    std::string t = campo;
    std::replace(t.begin(), t.end(), ',', '.');
    return t.empty() ? 0.0 : std::stod(t);
}

// The companies each code's file covers, over one small month: an exit of the run company, one of a
// second company of the same CNPJ and state registration (the same establishment, a second ERP
// company, its CNPJ and registration typed in the other form: digits against punctuation) and one of a third
// company of the CNPJ with another registration. From "005" the file of an establishment holds all its
// documents (Guia Prático 2.0.9 on, Capítulo I: one file per establishment, "devendo esta conter todas as
// informações"); "016" reads the whole CNPJ. The assessment is calculated as its window does it, for the
// establishment, so E110's debits are the establishment's exits by plain SQL and the sum of the file's own
// C190 of exits.
TEST(EfdPerfis, CompanyScopePerLayoutCode) {
    struct Caso {
        std::string leiaute;
        int ano, mes;
        const char* guia; // the Guia Prático of the period
        std::string codVer;
        bool todoCnpj = false; // every company of the CNPJ, whatever its registration
    };
    const Caso casos[] = {{"005", 2012, 3, "2.0.9", "005"},   {"006", 2012, 9, "2.0.10", "006"},
                          {"007", 2013, 12, "2.0.13", "007"}, {"008", 2014, 12, "2.0.15", "008"},
                          {"009", 2015, 12, "2.0.17", "009"}, {"010", 2016, 12, "2.0.19", "010"},
                          {"011", 2017, 12, "2.0.20", "011"}, {"012", 2018, 12, "2.0.22", "012"},
                          {"013", 2019, 12, "3.0.3", "013"},  {"014", 2020, 12, "3.0.6", "014"},
                          {"015", 2021, 12, "3.0.8", "015"},  {"016", 2022, 12, "3.1.2", "016", true},
                          {"017", 2023, 12, "3.1.6", "017"},  {"017", 2024, 12, "3.1.8", "017"},
                          {"018", 2023, 12, "3.1.6", "017"},  {"018", 2024, 12, "3.1.8", "018"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + " " + std::to_string(c.mes) + "/" + std::to_string(c.ano) + ", guide " +
                     c.guia);
        erpdb::Fixture f;
        auto& con = f.connection();
        const int a = f.company({.razaoSocial = "Alfa Ltda"});
        const std::string cnpj =
            f.connection()
                .selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(a))
                .asString();
        const std::string inscricao =
            f.connection()
                .selectValue("SELECT INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                             std::to_string(a))
                .asString();
        const int b =
            f.company({.razaoSocial = "Alfa Ltda - Depósito", .cnpj = cnpj, .inscricaoEstadual = inscricao});
        // The second company's CNPJ and registration typed in the other form (digits against
        // punctuation): the same establishment.
        {
            std::string digitos;
            for (char ch : inscricao)
                if (ch >= '0' && ch <= '9') digitos += ch;
            std::string pontuada;
            for (std::size_t i = 0; i < digitos.size(); ++i)
                pontuada += (i > 0 && i % 3 == 0 ? "." : "") + std::string(1, digitos[i]);
            platform::db::Params p;
            p.set("b", b);
            p.set("ie", digitos == inscricao ? pontuada : digitos);
            con.execute("UPDATE OBRIX_FIS.EMPRESA SET CGC = OBRIX.SO_NUMERO(CGC), INSCRICAO_ESTADUAL = :ie"
                        " WHERE CODIGO_EMPRESA = :b",
                        p);
            ASSERT_NE(
                con.selectValue("SELECT INSCRICAO_ESTADUAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                                std::to_string(b))
                    .asString(),
                inscricao);
        }
        const int outra =
            f.company({.razaoSocial = "Alfa Ltda - Loja", .cnpj = cnpj, .inscricaoEstadual = "110042490114"});
        const auto apuracao = f.assessment({.empresa = a, .ano = c.ano, .mes = c.mes});
        const auto cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
        const auto item = f.item({});
        for (const auto& [empresa, valor] : {std::pair{a, 10.0}, std::pair{b, 15.0}, std::pair{outra, 25.0}})
            f.document({.empresa = empresa,
                        .participante = cliente,
                        .modelo = "01",
                        .emissao = platform::DateTime::fromCivil(c.ano, c.mes, 5),
                        .itens = {{.material = item,
                                   .quantidade = 2,
                                   .valorUnitario = valor,
                                   .cfop = 6102,
                                   .aliquotaIcms = 12}}});
        const platform::DateTime inicio = platform::DateTime::fromCivil(c.ano, c.mes, 1);
        platform::db::Params pc;
        pc.set("e", a);
        pc.set("i", inicio);
        pc.set("f", platform::lastDayOfMonth(inicio));
        pc.set("id", apuracao);
        con.execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e, "
                    "p_data_inicio => :i, p_data_final => :f, p_id_apuracao_icms => :id, "
                    "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); END;",
                    pc);

        efdtest::TempDir dir;
        const efd::TPerfilEFD& perfil = efd::PerfilEFD(c.leiaute);
        efd::TOpcoesEFD o = efdtest::Opcoes(a, apuracao, (dir / "efd.txt").string(), c.ano, c.mes);
        efdtest::Gera(con, o, perfil);
        const auto arq = efdtest::LeArquivoEFD(dir / "efd.txt", c.leiaute);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(arq, c.leiaute), std::vector<std::string>{});
        EXPECT_EQ(arq.Linhas.front().Campo("COD_VER"), c.codVer);

        // The documents of the companies the file covers, by plain SQL over the document tables.
        platform::db::Params ps = pc;
        ps.set("cnpj", c.todoCnpj ? 1 : 0);
        const std::string empresas =
            " FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA"
            " JOIN OBRIX_FIS.EMPRESA R ON R.CODIGO_EMPRESA = :e"
            " WHERE OBRIX.SO_NUMERO(E.CGC) = OBRIX.SO_NUMERO(R.CGC)"
            " AND (:cnpj = 1 OR OBRIX.SO_NUMERO(E.INSCRICAO_ESTADUAL) = "
            "OBRIX.SO_NUMERO(R.INSCRICAO_ESTADUAL))"
            " AND N.TIPO_DOCUMENTO = 1 AND N.DATA_EMISSAO >= :i AND N.DATA_EMISSAO < :f + 1";
        const auto documentos = con.selectValue("SELECT COUNT(*)" + empresas, ps).asInt64();
        EXPECT_EQ(documentos, c.todoCnpj ? 3 : 2);
        EXPECT_EQ(static_cast<std::int64_t>(arq.Registros("C100").size()), documentos);
        EXPECT_EQ(static_cast<std::int64_t>(arq.Registros("C170").size()), documentos);

        // E110's debits: the establishment's exits, as the assessment counts them.
        ps.set("cnpj", 0);
        const double debitos =
            con.selectValue("SELECT SUM((SELECT SUM(I.VALOR_ICMS) FROM OBRIX_NFE.ITEM_NOTA I"
                            " WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL))" +
                                empresas,
                            ps)
                .asFloat();
        EXPECT_NEAR(debitos, 2 * (10 + 15) * 0.12, 0.005);
        ASSERT_EQ(arq.Registros("E110").size(), 1u);
        EXPECT_NEAR(Numero(arq.Registros("E110").front().Campo("VL_TOT_DEBITOS")), debitos, 0.005);
        if (!c.todoCnpj) {
            double c190 = 0;
            for (const auto& l : arq.Registros("C190"))
                if (l.Campo("CFOP").front() >= '5') c190 += Numero(l.Campo("VL_ICMS"));
            EXPECT_NEAR(c190, debitos, 0.005);
        }
        // Block 9 lists no register the code's table lacks.
        for (const auto& l : arq.Registros("9900"))
            EXPECT_NE(efd::TLeiaute::DoCodigo(c.leiaute).Registro(l.Campo("REG_BLC")), nullptr)
                << l.Campo("REG_BLC");
    }
}

} // namespace

// What the assessment's period must carry for each code's file, declared from its row when the
// generators register: the industrial classification for "014", the accountant's e-mail for "007".
TEST(EfdPerfis, EachCodeDeclaresWhatItsPeriodMustCarry) {
    LimpaGeradores();
    RegistraGeradoresEFD();
    for (const efd::TPerfilEFD& perfil : efd::PerfisEFD()) {
        SCOPED_TRACE(perfil.Leiaute);
        const TExigenciasEFD exigencias = ExigenciasEFD(perfil.Leiaute);
        EXPECT_EQ(exigencias.ClassificacaoIndustrial, perfil.Leiaute == "014");
        EXPECT_EQ(exigencias.EmailDoContador, perfil.Leiaute == "007");
    }
    LimpaGeradores();
    EXPECT_FALSE(ExigenciasEFD("014").ClassificacaoIndustrial);
}
