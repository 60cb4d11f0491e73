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
#include <functional>
#include <set>
#include <sstream>

#include "blocks_eghk1/estoque.h"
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
        // What the table lacks is omitted; an omitted register is one the table lacks ("010"
        // omits the registers of the "018" plan its own blocks no longer name: K010, 1601, ...).
        for (const auto& reg : Ausentes(p))
            EXPECT_EQ(p.Omitidos.count(reg), 1u) << reg;
        for (const auto& reg : p.Omitidos)
            EXPECT_EQ(efd::TLeiaute::DoCodigo(p.Leiaute).Registro(reg), nullptr) << reg;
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
    const std::set<std::string, std::less<>> sem009 = {"0002", "1601", "C101", "C191", "C855", "C895",
                                                       "D101", "E300", "E310", "E311", "E316"};
    std::set<std::string, std::less<>> sem009K = sem009;
    sem009K.insert({"K010", "K260", "K265", "K290", "K291", "K292", "K300", "K301", "K302"});
    // "005" to "007" have no block K in their plan at all.
    const std::set<std::string, std::less<>> sem007 = sem009;
    std::set<std::string, std::less<>> sem005 = sem007;
    sem005.insert({"1010", "D195", "D197"});
    const std::set<std::string, std::less<>> sem010 = {"0002", "1601", "C191", "C855", "C895",
                                                       "K010", "K260", "K265", "K290", "K291",
                                                       "K292", "K300", "K301", "K302"};
    const std::set<std::string, std::less<>> sem011 = {"0002", "1601", "C191", "C855", "C895", "K010",
                                                       "K290", "K291", "K292", "K300", "K301", "K302"};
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
        {"005",
         "005",
         "TF_ExportacaoEFD204B",
         "EFD:005",
         {"005", "006", "007", "017", "018"},
         sem005,
         E::Empresa},
        {"006", "006", "TF_ExportacaoEFD209B", "EFD:006", {"006", "007", "017", "018"}, sem007, E::Empresa},
        {"007", "007", "TF_ExportacaoEFD211", "EFD:007", {"007", "017", "018"}, sem007, E::Empresa},
        {"008",
         "008",
         "TF_ExportacaoEFD213",
         "EFD:008",
         {"008", "009", "010-011", "017", "018"},
         sem009,
         E::Empresa},
        {"009",
         "009",
         "TF_ExportacaoEFD214",
         "EFD:009",
         {"009", "010-011", "017", "018"},
         sem009K,
         E::Empresa},
        {"010",
         "010",
         "TF_ExportacaoEFD218",
         "EFD:010",
         {"010", "010-011", "010-012", "010-013", "017", "018"},
         sem010,
         E::Empresa},
        {"011",
         "011",
         "TF_ExportacaoEFD219",
         "EFD:011",
         {"011", "010-011", "010-012", "010-013", "017", "018"},
         sem011,
         E::Empresa},
        {"012",
         "012",
         "TF_ExportacaoEFD221",
         "EFD:012",
         {"012", "010-012", "010-013", "017", "018"},
         sem011,
         E::Empresa},
        {"013",
         "013",
         "TF_ExportacaoEFD301",
         "EFD:013",
         {"013", "010-013", "017", "018"},
         {"0002", "1601", "C855", "C895", "K010"},
         E::Empresa},
        {"014",
         "014",
         "TF_ExportacaoEFD303",
         "EFD:014",
         {"014", "015", "016", "017", "018", "010-013"},
         sem015,
         E::Empresa},
        {"015",
         "015",
         "TF_ExportacaoEFD306",
         "EFD:015",
         {"015", "016", "017", "018", "010-013"},
         sem015,
         E::Empresa},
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
        // The first generation's plan is its own: what it omits of it is checked against its table
        // with every row above; the other codes name theirs here.
        if (c.leiaute >= "005") {
            EXPECT_EQ(p.Omitidos, c.omitidos);
        }
        EXPECT_EQ(p.Escopo, c.escopo);
    }
    EXPECT_THROW(efd::PerfilEFD("001"), platform::Error);
}

// What changes between layout codes, over one small month: a C100 note with its items, a state
// where the company is a tax substitute, a forklift bought through the CIAP and the company's own
// stock held by a third party. A row per behaviour, a column per code. "016" runs as the row it
// would be, so its file is the "017" plan less what its table lacks.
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
        const efd::TPerfilEFD perfil = Perfil(c.leiaute);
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

// The companies each code's run reads, over one small month: a C100 note of the run company and
// the notes of two more companies of the same CNPJ, one with the run company's state registration
// and one with another.
TEST(EfdPerfis, CompanyScopePerLayoutCode) {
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
    const Caso casos[] = {{"008", 2014, "008", propria},        {"009", 2015, "009", propria},
                          {"014", 2020, "014", propria},        {"015", 2021, "015", propria},
                          {"016", 2022, "016", mesmoCnpj},      {"017", 2023, "017", mesmaInscricao},
                          {"017", 2024, "017", mesmaInscricao}, {"018", 2023, "017", mesmaInscricao},
                          {"018", 2024, "018", mesmaInscricao}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + " " + std::to_string(c.ano));
        erpdb::Fixture f;
        auto& con = f.connection();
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
        efd::TOpcoesEFD o = efdtest::Opcoes(a, apuracao, (dir / "efd.txt").string(), c.ano, 12);
        efdtest::Gera(con, o, perfil);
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
