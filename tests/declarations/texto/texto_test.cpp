// What a line of each declaration file holds when the data hold text outside its code page or
// control characters: the fixed-width and pipe-delimited files (PGVAT, DMA, Sintegra, DIEF, DIME)
// keep Windows-1252, the Mato Grosso GIA is ISO 8859-1 as its XML declaration says, and no line
// holds a control character. A company name with curly quotes, the euro sign, a tab, an escape and
// an emoji reaches the file as the code page holds it, one byte per character, so a fixed-width
// record keeps its width. Every statement each family's file is written from reads one snapshot of
// the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "declarations/dief/dief_arquivo.h"
#include "declarations/dief/u_exportacaodief.h"
#include "declarations/dime/dime_arquivo.h"
#include "declarations/dime/u_exportacaodime.h"
#include "declarations/dma/dma_arquivo.h"
#include "declarations/dma/u_exportacaodma.h"
#include "declarations/gia/gia_arquivos.h"
#include "declarations/gia/u_exportacaonovagia.h"
#include "declarations/pgvat/pgvat_arquivo.h"
#include "declarations/pgvat/u_exportacaopgvat.h"
#include "declarations/sintegra/sintegra_arquivo.h"
#include "declarations/sintegra/u_exportacaosintegra.h"
#include "platform/db/snapshot.h"
#include "platform/db/trace.h"
#include "tests/declarations/dime/declaracao_fixture.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/disco_cheio.h"

using platform::DateTime;
namespace fs = std::filesystem;

namespace {

// Same number of characters as the plain name below.
const std::string kHostil = "Loja “Sol” €\tLtda 😀\x1B"
                            "x";
const std::string kSimples = "Loja 'Sol' E Ltda ? x";
// The bytes of the hostile name in a Windows-1252 file.
const std::string kHostilCp1252 = "Loja \x93Sol\x94 \x80 Ltda ? x";

// The same name typed on a system that decomposes accents ("e" and the combining acute accent),
// pasted with a zero-width space and a byte order mark: the file holds it composed, as many bytes
// as the plain name has characters, without a "?".
const std::string kDecomposto = "Jose\u0301\u200B Conceic\u0327a\u0303o\uFEFF Ltda";
const std::string kComposto = "José Conceição Ltda";
const std::string kCompostoCp1252 = "Jos\xE9 Concei\xE7\xE3o Ltda";
const std::string kRuaDecomposta = "\uFEFFRua Sa\u0303o Jose\u0301\u200B";
const std::string kRuaComposta = "Rua São José";

// The problems of a file's bytes: a control byte inside a line, a CR or LF that is not a line end.
std::vector<std::string> Controles(const std::string& bytes) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) v.push_back("byte " + std::to_string(b) + " at " + std::to_string(i));
    }
    return v;
}

std::vector<std::size_t> Larguras(const std::string& bytes) {
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto fim = bytes.find("\r\n", i);
        if (fim == std::string::npos) break;
        v.push_back(fim - i);
        i = fim + 2;
    }
    return v;
}

class TextoDeclaracoes : public decltest::Base {
protected:
    void nome(int empresa, const std::string& razao) {
        platform::db::Params p;
        p.set("r", razao);
        p.set("e", empresa);
        f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET RAZAO_SOCIAL = :r WHERE CODIGO_EMPRESA = :e", p);
    }
    // The company's name and street.
    void nomeEndereco(int empresa, const std::string& razao, const std::string& rua) {
        nome(empresa, razao);
        platform::db::Params p;
        p.set("r", rua);
        p.set("e", empresa);
        f.connection().execute(
            "UPDATE OBRIX_FIS.EMPRESA SET LOGRADOURO = :r, BAIRRO = :r WHERE CODIGO_EMPRESA = :e", p);
    }

    // The month of a family's company (its name `kSimples`, `emp`) and the run that writes its file.
    using Gerador = std::function<void(platform::TextFileWriter&)>;
    Gerador pgvat() {
        emp = f.company(decltest::EmpresaMatoGrossoDoSul(kSimples));
        const int apur = apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2024, .mes = 11}));
        return [this, apur](platform::TextFileWriter& w) {
            pgvat::GeraArquivo(
                {emp, apur, DateTime::fromCivil(2024, 11, 1), DateTime::fromCivil(2024, 11, 30), 1}, w);
        };
    }
    Gerador dma() {
        emp = f.company(decltest::EmpresaBahia(kSimples));
        decltest::CadastroDma(f, emp);
        const int apur = apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2024, .mes = 11}));
        return [this, apur](platform::TextFileWriter& w) { dma::GeraArquivo({emp, apur, 11, 2024}, w); };
    }
    Gerador sintegra() {
        emp = f.company(decltest::EmpresaSaoPaulo(kSimples));
        TOpcoesSintegra o;
        o.Empresa = emp;
        o.DataInicial = DateTime::fromCivil(2024, 11, 1);
        o.DataFinal = DateTime::fromCivil(2024, 11, 30);
        o.UfEmpresa = "SP";
        return [o](platform::TextFileWriter& w) { GravaSintegra(o, w); };
    }
    // The DIEF's run gives the text of its stored copy in `copia`.
    Gerador dief(const dief::Configuracao& c, std::string* copia = nullptr) {
        emp = f.company(decltest::EmpresaPara(kSimples));
        decltest::CadastroDief(f);
        const int apur = apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2025, .mes = 2}));
        return [this, apur, c, copia](platform::TextFileWriter& w) {
            const std::string texto = dief::GeraArquivo(
                {emp, apur, DateTime::fromCivil(2025, 2, 1), DateTime::fromCivil(2025, 2, 28)}, c, w);
            if (copia) *copia = texto;
        };
    }
    static dief::Configuracao contadorDief() {
        dief::Configuracao c;
        c.nomeContador = "Ana “Contadora”\tSilva";
        c.cpfContador = "123.456.789-09";
        c.crcContador = "PA1234";
        c.telefoneContador = "(91) 98888-7777";
        c.ufContador = "PA";
        return c;
    }
    Gerador dime() {
        emp = f.company(decltest::EmpresaSantaCatarina(kSimples));
        const int apur = apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2024, .mes = 11}));
        decltest::CadastroDime(f, emp);
        dime::Declaracao d;
        d.codigoEmpresa = emp;
        d.idApuracaoIcms = apur;
        d.mes = 11;
        d.ano = 2024;
        return [d](platform::TextFileWriter& w) { dime::GeraArquivo(d, w); };
    }
    // The Mato Grosso company of the month, its GIA written by its window (`gia`).
    void mesMatoGrosso() {
        sql("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, CODIGO_REGIAO_UF) VALUES ('MT', 'Mato "
            "Grosso', "
            "'13', 'DE')");
        emp = f.company(decltest::EmpresaMatoGrosso(kSimples));
        decltest::CadastroGiaMatoGrosso(f, emp);
        apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true}));
    }
    // The São Paulo company of the month, its GIA (layout 0200) written by its window.
    void mesSaoPaulo() {
        sql("UPDATE OBRIX_MAT.ESTADO SET CODIGO_UF_GIA = '26' WHERE UF = 'SP'");
        erpdb::CompanySpec empresa = decltest::EmpresaSaoPaulo(kSimples);
        empresa.inscricaoEstadual = "110.042.490.114"; // the GIA's twelve digits
        emp = f.company(empresa);
        sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '10000' WHERE NOME = 'São Paulo'");
        sql("UPDATE OBRIX_FIS.EMPRESA SET VERSAO_FRONT_END = '2.00', VERSAO_PREF = '0200' WHERE UF = 'SP'");
        apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true}));
    }
    // The Mato Grosso do Sul company of the month, its GIA written by its window.
    void mesMatoGrossoDoSul() {
        sql("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, CODIGO_REGIAO_UF) VALUES ('MS', 'Mato "
            "Grosso do Sul', '28', 'DE')");
        emp = f.company(decltest::EmpresaPantanalCarnes("28.345.678-9"));
        apuracao = static_cast<int>(f.assessment({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true}));
    }
    // A window that takes the company, the period and the file as fields (the GIA's, Sintegra's),
    // on November 2024 of `emp`.
    template <class Janela> Janela* janelaDoMes(const std::string& caminho) {
        auto* w = platform::ui::Form::create<Janela>();
        w->v_empresa = emp;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_arquivo = caminho;
        return w;
    }
    // One run of the Mato Grosso GIA's window at `caminho`, as the launch shows it: whether it
    // wrote its file.
    bool gia(const std::string& caminho) {
        auto* w = janelaDoMes<TF_ExportacaoNovaGIA>(caminho);
        platform::ui::whenModalShown([&](platform::ui::Form& j) {
            auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
            try {
                g.B_Imprime->click();
            } catch (const platform::Error&) {
                // a failed run: its message is the window's; the user closes it
            }
            g.B_Sair->click();
        });
        w->showModal();
        const bool gerado = w->ArquivoGerado;
        w->free();
        return gerado;
    }
    // The bytes of a run's file named `arq`.
    std::string gera(const Gerador& g, const std::string& arq) {
        platform::TextFileWriter w(arquivo(arq));
        g(w);
        w.commit();
        return decltest::conteudo(arquivo(arq));
    }
    // A click on the window's button that writes the file, the window kept open until the case
    // ends: whether that run wrote it (a failed run shows its error, answered by the user).
    template <class Janela> std::function<bool()> clique(Janela* w, platform::ui::SpeedButton* botao) {
        abertas.emplace_back(w);
        return [w, botao] {
            try {
                botao->click();
            } catch (const platform::Error&) {
                // the run's error, shown by the window
            }
            return w->ArquivoGerado;
        };
    }
    // The window of a family on the month of its company (made here), created once as the user
    // opens it: each call of the answer is a click on the button that writes the file.
    std::function<bool()> janela(const std::string& familia, const std::string& caminho) {
        using namespace platform::ui;
        const DateTime novembro = DateTime::fromCivil(2024, 11, 1), fim = DateTime::fromCivil(2024, 11, 30);
        // The GIA's window of the state's company (the month made by `mes`): "Gerar Arquivo".
        const auto giaDoMes = [&](void (TextoDeclaracoes::*mes)()) {
            (this->*mes)();
            auto* w = janelaDoMes<TF_ExportacaoNovaGIA>(caminho);
            auto roda = clique(w, w->B_Imprime);
            w->FormShow();
            return roda;
        };
        struct Familia {
            const char* nome;
            std::function<std::function<bool()>()> abre;
        };
        const Familia familias[] = {
            {"PGVAT",
             [&] {
                 pgvat();
                 auto* w = Form::create<TF_ExportacaoPGVAT>(nullptr, emp, apuracao, novembro, fim, caminho);
                 return clique(w, w->B_Imprime);
             }},
            {"DMA",
             [&] {
                 dma();
                 auto* w = Form::create<TF_ExportacaoDMA>(nullptr, emp, apuracao, novembro, fim, caminho);
                 return clique(w, w->B_Visualiza);
             }},
            {"DIME",
             [&] {
                 dime();
                 sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET TOTAL_DEBITO = 100, TOTAL_CREDITO = 40, "
                     "IMPOSTO_RECOLHER = 60");
                 auto* w = Form::create<TF_ExportacaoDIME>(nullptr, emp, apuracao,
                                                           DateTime::fromCivil(2024, 11, 10),
                                                           DateTime::fromCivil(2024, 12, 9), caminho);
                 return clique(w, w->B_Visualiza);
             }},
            {"DIEF",
             [&] {
                 dief(contadorDief());
                 auto* w =
                     Form::create<TF_ExportacaoDIEF>(nullptr, emp, apuracao, DateTime::fromCivil(2025, 2, 1),
                                                     DateTime::fromCivil(2025, 2, 28), caminho, "DIEF2025");
                 auto roda = clique(w, w->B_Visualiza);
                 w->FormShow();
                 w->edtContador->setText("Ana Contadora");
                 return roda;
             }},
            {"Sintegra",
             [&] {
                 sintegra();
                 auto* w = janelaDoMes<TF_ExportacaoSintegra>(caminho);
                 w->v_uf_empresa = "SP";
                 return clique(w, w->B_Visualiza);
             }},
            {"GiaSP", [&] { return giaDoMes(&TextoDeclaracoes::mesSaoPaulo); }},
            {"GiaMS", [&] { return giaDoMes(&TextoDeclaracoes::mesMatoGrossoDoSul); }},
            {"GiaMT", [&] { return giaDoMes(&TextoDeclaracoes::mesMatoGrosso); }},
        };
        for (const Familia& linha : familias)
            if (familia == linha.nome) return linha.abre();
        ADD_FAILURE() << "no window of the family " << familia;
        return [] { return false; };
    }
    // What the period's row records of its files: every stamp and every stored copy.
    std::string registroDoPeriodo() {
        std::string out;
        for (const char* k : {"EFD", "SINTEGRA", "GIA", "DMA", "DIME", "PGVAT", "DIEF"})
            out += f.connection()
                       .selectValue(std::string("SELECT NVL(USUARIO_GERACAO_") + k +
                                    ", '-') || ' ' || NVL(TO_CHAR(DATA_GERACAO_" + k +
                                    ", 'DD/MM/YYYY HH24:MI:SS'), '-') FROM OBRIX_FIS.APURACAO_ICMS WHERE "
                                    "ID_APURACAO_ICMS = " +
                                    std::to_string(apuracao))
                       .asString() +
                   "\n";
        for (const char* k : {"EFD_FISCAL", "GIA", "SINTEGRA", "PGVAT", "DIEF"})
            out += f.connection()
                       .selectValue(std::string("SELECT NVL(ARQUIVO_") + k +
                                    ", '-') FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                                    std::to_string(apuracao))
                       .asString() +
                   "\n";
        return out;
    }
    int emp = 0;
    int apuracao = 0;
    struct Libera {
        void operator()(platform::ui::Form* w) const { w->free(); }
    };
    std::vector<std::unique_ptr<platform::ui::Form, Libera>> abertas;
};

TEST_F(TextoDeclaracoes, Pgvat) {
    const Gerador g = pgvat();
    nome(emp, kHostil);
    const std::string bytes = gera(g, "PGVAT.txt");
    EXPECT_EQ(Controles(bytes), std::vector<std::string>{});
    EXPECT_NE(bytes.find("|" + kHostilCp1252 + "|"), std::string::npos) << bytes.substr(0, 120);
    // Decomposed accents, a zero-width space and a byte order mark: the name composed, whole, and
    // the file the one of the composed text.
    nomeEndereco(emp, kDecomposto, kRuaDecomposta);
    const std::string decomposto = gera(g, "PGVAT-decomposto.txt");
    nomeEndereco(emp, kComposto, kRuaComposta);
    EXPECT_EQ(decomposto, gera(g, "PGVAT-composto.txt"));
    EXPECT_NE(decomposto.find("|" + kCompostoCp1252 + "|"), std::string::npos) << decomposto.substr(0, 120);
    EXPECT_EQ(decomposto.find('?'), std::string::npos) << decomposto.substr(0, 120);
}

TEST_F(TextoDeclaracoes, DmaKeepsTheWidthOfEachRecord) {
    const Gerador g = dma();
    auto gera = [&](const std::string& arq) { return this->gera(g, arq); };
    const std::string simples = gera("simples.txt");
    nome(emp, kHostil);
    const std::string hostil = gera("hostil.txt");
    EXPECT_EQ(Controles(hostil), std::vector<std::string>{});
    EXPECT_NE(hostil.find(kHostilCp1252), std::string::npos);
    EXPECT_EQ(Larguras(hostil), Larguras(simples));
    nomeEndereco(emp, kDecomposto, kRuaDecomposta);
    const std::string decomposto = gera("decomposto.txt");
    nomeEndereco(emp, kComposto, kRuaComposta);
    const std::string composto = gera("composto.txt");
    EXPECT_EQ(decomposto, composto);
    EXPECT_NE(decomposto.find(kCompostoCp1252), std::string::npos);
    EXPECT_EQ(Larguras(decomposto), Larguras(simples));
}

TEST_F(TextoDeclaracoes, SintegraKeepsItsRecordsAt126Characters) {
    const Gerador g = sintegra();
    auto gera = [&](const std::string& arq) { return this->gera(g, arq); };
    const std::string simples = gera("simples.txt");
    nome(emp, kHostil);
    const std::string hostil = gera("hostil.txt");
    EXPECT_EQ(Controles(hostil), std::vector<std::string>{});
    EXPECT_NE(hostil.find(kHostilCp1252), std::string::npos);
    EXPECT_EQ(Larguras(hostil), Larguras(simples));
    for (std::size_t largura : Larguras(hostil))
        EXPECT_EQ(largura, 126u);
    // Decomposed accents, a zero-width space and a byte order mark in the name and the address:
    // record 11's number and postal code stay where they belong.
    nomeEndereco(emp, kDecomposto, kRuaDecomposta);
    const std::string decomposto = gera("decomposto.txt");
    nomeEndereco(emp, kComposto, kRuaComposta);
    const std::string composto = gera("composto.txt");
    EXPECT_EQ(decomposto, composto);
    EXPECT_NE(decomposto.find(kCompostoCp1252), std::string::npos);
    EXPECT_NE(decomposto.find("11Rua S\xE3o Jos\xE9"), std::string::npos);
    for (std::size_t largura : Larguras(decomposto))
        EXPECT_EQ(largura, 126u);
}

// The DIEF keeps a copy of its file with the assessment: the copy is the text the file holds.
TEST_F(TextoDeclaracoes, DiefAndItsStoredCopyHoldTheSameText) {
    std::string copia;
    const Gerador g = dief(contadorDief(), &copia);
    nome(emp, kHostil);
    const std::string bytes = gera(g, "DIEF.txt");
    EXPECT_EQ(platform::asWritten(copia, platform::CodePage::Windows1252), platform::cp1252ToUtf8(bytes));
    EXPECT_EQ(Controles(bytes), std::vector<std::string>{});
    EXPECT_NE(bytes.find(kHostilCp1252), std::string::npos);
    EXPECT_NE(bytes.find("Ana \x93"
                         "Contadora\x94 Silva"),
              std::string::npos);
    // Decomposed accents, a zero-width space and a byte order mark in the name and the address:
    // the file of the composed text, every line at its width (subtype 10 at its 687 positions).
    nomeEndereco(emp, kDecomposto, kRuaDecomposta);
    const std::string decomposto = gera(g, "decomposto.txt");
    nomeEndereco(emp, kComposto, kRuaComposta);
    const std::string composto = gera(g, "composto.txt");
    EXPECT_EQ(decomposto, composto);
    EXPECT_NE(decomposto.find(kCompostoCp1252), std::string::npos);
    EXPECT_EQ(Larguras(decomposto), Larguras(composto));
}

TEST_F(TextoDeclaracoes, DimeKeepsTheWidthOfEachRecord) {
    const Gerador g = dime();
    auto gera = [&](const std::string& arq) { return this->gera(g, arq); };
    const std::string simples = gera("simples.txt");
    nome(emp, kHostil);
    const std::string hostil = gera("hostil.txt");
    EXPECT_EQ(Controles(hostil), std::vector<std::string>{});
    EXPECT_NE(hostil.find(kHostilCp1252), std::string::npos);
    EXPECT_EQ(Larguras(hostil), Larguras(simples));
    nomeEndereco(emp, kDecomposto, kRuaDecomposta);
    const std::string decomposto = gera("decomposto.txt");
    nomeEndereco(emp, kComposto, kRuaComposta);
    const std::string composto = gera("composto.txt");
    EXPECT_EQ(decomposto, composto);
    EXPECT_NE(decomposto.find(kCompostoCp1252), std::string::npos);
    EXPECT_EQ(Larguras(decomposto), Larguras(simples));
}

// The Mato Grosso GIA is an XML document in ISO 8859-1, as its declaration says: the window writes
// it in that code page, the characters of 0x80-0x9F of Windows-1252 in their plain form.
TEST_F(TextoDeclaracoes, GiaMatoGrossoIsWrittenInIso88591) {
    mesMatoGrosso();
    nome(emp, kHostil);
    EXPECT_TRUE(gia(arquivo("gia-mt.xml")));
    const std::string bytes = decltest::conteudo(arquivo("gia-mt.xml"));
    EXPECT_EQ(Controles(bytes), std::vector<std::string>{});
    for (char c : bytes)
        EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F);
    EXPECT_NE(bytes.find("<razaosocial>Loja \"Sol\" E Ltda ? x</razaosocial>"), std::string::npos);
}

// The disk fills up while a declaration is written over the file of an earlier run, in the window
// that wrote it: the run fails (the window tells the user and answers that this run wrote nothing,
// so the launch stamps nothing), the earlier file stays byte for byte, the period's row keeps its
// stamps and stored copies (the DIEF's window records its own), and no temporary file is left
// beside it. One family a case.
class DiscoCheio : public TextoDeclaracoes, public ::testing::WithParamInterface<std::string> {};

TEST_P(DiscoCheio, LeavesTheEarlierFileOfTheFamily) {
    const std::string familia = GetParam();
    const fs::path dir = fs::path(arquivo(familia));
    fs::create_directories(dir);
    const std::string nome = familia + ".txt";
    const std::string caminho = (dir / nome).string();
    const auto arquivos = [&] {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto roda = janela(familia, caminho);
    ASSERT_TRUE(roda());
    const std::string antes = decltest::conteudo(caminho);
    ASSERT_GT(antes.size(), 64u);
    // As an earlier day's generation recorded it.
    sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_GERACAO_DIEF = 'ANTERIOR', DATA_GERACAO_DIEF = DATE "
        "'2000-01-01'");
    const std::string registro = registroDoPeriodo();
    const std::vector<std::string> antesDaFalha = arquivos();
    bool gerado = true;
    {
        testsupport::DiscoCheio cheio(64);
        gerado = roda();
    }
    EXPECT_FALSE(gerado);
    EXPECT_EQ(decltest::conteudo(caminho), antes);
    EXPECT_EQ(registroDoPeriodo(), registro);
    // Nothing new in the folder (a listing of the earlier run may be dropped).
    for (const std::string& a : arquivos())
        EXPECT_NE(std::find(antesDaFalha.begin(), antesDaFalha.end(), a), antesDaFalha.end()) << a;
    EXPECT_NE(std::find(antesDaFalha.begin(), antesDaFalha.end(), nome), antesDaFalha.end());
}

INSTANTIATE_TEST_SUITE_P(Familias, DiscoCheio,
                         ::testing::Values("PGVAT", "DMA", "Sintegra", "DIEF", "DIME", "GiaSP", "GiaMS",
                                           "GiaMT"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// Every statement a family's file is written from (its writer run alone, as the window runs it) is
// read in one snapshot of the database: another user's commit lands before the file or after it,
// never between two of its statements. One family a case.
class UmInstante : public TextoDeclaracoes, public ::testing::WithParamInterface<std::string> {
protected:
    Gerador gerador(const std::string& familia) {
        if (familia == "PGVAT") return pgvat();
        if (familia == "DMA") return dma();
        if (familia == "Sintegra") return sintegra();
        if (familia == "DIEF") return dief(contadorDief());
        if (familia == "DIME") return dime();
        // The GIA's inputs as its window holds them on the month of the state's company.
        if (familia == "GiaSP")
            mesSaoPaulo();
        else if (familia == "GiaMS")
            mesMatoGrossoDoSul();
        else
            mesMatoGrosso();
        auto* w = janelaDoMes<TF_ExportacaoNovaGIA>(arquivo(familia + ".txt"));
        abertas.emplace_back(w);
        w->FormShow();
        const TDadosGIA dados = w->DadosGIA();
        if (familia == "GiaSP") return [dados](platform::TextFileWriter& a) { GravaGiaSP(dados, a); };
        if (familia == "GiaMS") return [dados](platform::TextFileWriter& a) { GravaGiaMS(dados, a); };
        return [dados](platform::TextFileWriter& a) { GravaGiaMT(dados, a); };
    }
};

TEST_P(UmInstante, EveryStatementOfTheFileReadsOneMoment) {
    const Gerador g = gerador(GetParam());
    platform::db::Connection& c = f.connection();
    platform::db::StatementTrace trace;
    int dentro = 0;
    std::vector<std::string> fora;
    trace.onRecord = [&](const platform::db::TracedStatement& s) {
        if (!s.sql) return;
        if (platform::db::ReadSnapshot::held(c))
            ++dentro;
        else
            fora.push_back(*s.sql);
    };
    c.setTrace(&trace);
    const std::string bytes = gera(g, GetParam() + ".txt");
    c.setTrace(nullptr);
    EXPECT_GT(bytes.size(), 64u);
    EXPECT_GT(dentro, 3);
    EXPECT_EQ(fora, std::vector<std::string>{});
    EXPECT_FALSE(platform::db::ReadSnapshot::held(c)) << "the snapshot ends with the run";
}

INSTANTIATE_TEST_SUITE_P(Familias, UmInstante,
                         ::testing::Values("PGVAT", "DMA", "Sintegra", "DIEF", "DIME", "GiaSP", "GiaMS",
                                           "GiaMT"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
