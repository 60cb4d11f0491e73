// What a line of each declaration file holds when the data hold text outside its code page or
// control characters: the fixed-width and pipe-delimited files (PGVAT, DMA, Sintegra, DIEF, DIME)
// keep Windows-1252, the Mato Grosso GIA is ISO 8859-1 as its XML declaration says, and no line
// holds a control character. A company name with curly quotes, the euro sign, a tab, an escape and
// an emoji reaches the file as the code page holds it, one byte per character, so a fixed-width
// record keeps its width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declarations/dief/dief_arquivo.h"
#include "declarations/dime/dime_arquivo.h"
#include "declarations/dma/dma_arquivo.h"
#include "declarations/gia/u_exportacaonovagia.h"
#include "declarations/pgvat/pgvat_arquivo.h"
#include "declarations/sintegra/sintegra_arquivo.h"
#include "tests/declarations/dime/declaracao_fixture.h"

using platform::DateTime;

namespace {

// Same number of characters as the plain name below.
const std::string kHostil = "Loja “Sol” €\tLtda 😀\x1B"
                            "x";
const std::string kSimples = "Loja 'Sol' E Ltda ? x";
// The bytes of the hostile name in a Windows-1252 file.
const std::string kHostilCp1252 = "Loja \x93Sol\x94 \x80 Ltda ? x";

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
};

TEST_F(TextoDeclaracoes, Pgvat) {
    const int emp = f.company({.razaoSocial = "Produtor Rural Ltda",
                               .cnpj = "03.016.411/0001-60",
                               .inscricaoEstadual = "28.123.456-7",
                               .uf = "MS",
                               .cep = "79002-000",
                               .cidade = "Campo Grande",
                               .codigoMunicipioIbge = "5002704"});
    const auto apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
    nome(emp, kHostil);
    {
        platform::TextFileWriter w(arquivo("PGVAT.txt"));
        pgvat::GeraArquivo({emp, static_cast<int>(apur), DateTime::fromCivil(2024, 11, 1),
                            DateTime::fromCivil(2024, 11, 30), 1},
                           w);
        w.commit();
    }
    const std::string bytes = decltest::conteudo(arquivo("PGVAT.txt"));
    EXPECT_EQ(Controles(bytes), std::vector<std::string>{});
    EXPECT_NE(bytes.find("|" + kHostilCp1252 + "|"), std::string::npos) << bytes.substr(0, 120);
}

TEST_F(TextoDeclaracoes, DmaKeepsTheWidthOfEachRecord) {
    const int emp = f.company({.razaoSocial = kSimples,
                               .cnpj = "13937073000156",
                               .inscricaoEstadual = "12.345.678",
                               .uf = "BA",
                               .cep = "40010-000",
                               .cidade = "Salvador",
                               .codigoMunicipioIbge = "2927408"});
    sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '03202' WHERE CODIGO_MUNICIPIO_IBGE = '2927408'");
    sql("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '4711302', CODIGO_INSPETORIA = '13' WHERE "
        "CODIGO_EMPRESA = " +
        std::to_string(emp));
    const auto apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
    sql("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
        "DATA_INICIO, DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF, CONTADOR_CRC, CEP_ESCRITORIO_CONTABIL, "
        "END_ESCRITORIO_CONTABIL, NUM_ESCRITORIO_CONTABIL, BAIRRO_ESCRITORIO_CONTABIL, "
        "FONE_ESCRITORIO_CONTABIL) VALUES (1, " +
        std::to_string(emp) +
        ", DATE '2024-01-01', DATE '2024-12-31', 'Carlos Contador', '123.456.789-09', 'BA12345', "
        "'40010-000', 'Rua Chile', '10', 'Centro', '(71) 3333-4444')");
    auto gera = [&](const std::string& arq) {
        platform::TextFileWriter w(arquivo(arq));
        dma::GeraArquivo({emp, static_cast<int>(apur), 11, 2024}, w);
        w.commit();
        return decltest::conteudo(arquivo(arq));
    };
    const std::string simples = gera("simples.txt");
    nome(emp, kHostil);
    const std::string hostil = gera("hostil.txt");
    EXPECT_EQ(Controles(hostil), std::vector<std::string>{});
    EXPECT_NE(hostil.find(kHostilCp1252), std::string::npos);
    EXPECT_EQ(Larguras(hostil), Larguras(simples));
}

TEST_F(TextoDeclaracoes, SintegraKeepsItsRecordsAt126Characters) {
    const int emp = f.company({.razaoSocial = kSimples,
                               .cnpj = "11222333000181",
                               .inscricaoEstadual = "0012345",
                               .uf = "SP",
                               .cep = "01310-100",
                               .cidade = "São Paulo",
                               .telefone = "(11) 3000-0000"});
    TOpcoesSintegra o;
    o.Empresa = emp;
    o.DataInicial = DateTime::fromCivil(2024, 11, 1);
    o.DataFinal = DateTime::fromCivil(2024, 11, 30);
    o.UfEmpresa = "SP";
    auto gera = [&](const std::string& arq) {
        platform::TextFileWriter w(arquivo(arq));
        GravaSintegra(o, w);
        w.commit();
        return decltest::conteudo(arquivo(arq));
    };
    const std::string simples = gera("simples.txt");
    nome(emp, kHostil);
    const std::string hostil = gera("hostil.txt");
    EXPECT_EQ(Controles(hostil), std::vector<std::string>{});
    EXPECT_NE(hostil.find(kHostilCp1252), std::string::npos);
    EXPECT_EQ(Larguras(hostil), Larguras(simples));
    for (std::size_t largura : Larguras(hostil))
        EXPECT_EQ(largura, 126u);
}

// The DIEF keeps a copy of its file with the assessment: the copy is the text the file holds.
TEST_F(TextoDeclaracoes, DiefAndItsStoredCopyHoldTheSameText) {
    const int emp = f.company({.razaoSocial = kSimples,
                               .cnpj = "04.902.979/0001-44",
                               .inscricaoEstadual = "15.123.456-7",
                               .uf = "PA",
                               .cep = "66010-000",
                               .cidade = "Belém",
                               .codigoMunicipioIbge = "1501402",
                               .telefone = "(91) 3222-1234"});
    sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '427' WHERE CODIGO_MUNICIPIO_IBGE = '1501402'");
    const auto apur = f.assessment({.empresa = emp, .ano = 2025, .mes = 2});
    nome(emp, kHostil);
    dief::Configuracao c;
    c.nomeContador = "Ana “Contadora”\tSilva";
    c.cpfContador = "123.456.789-09";
    c.crcContador = "PA1234";
    c.telefoneContador = "(91) 98888-7777";
    c.ufContador = "PA";
    std::string copia;
    {
        platform::TextFileWriter w(arquivo("DIEF.txt"));
        copia = dief::GeraArquivo(
            {emp, static_cast<int>(apur), DateTime::fromCivil(2025, 2, 1), DateTime::fromCivil(2025, 2, 28)},
            c, w);
        w.commit();
        EXPECT_EQ(platform::asWritten(copia, w.codePage()),
                  platform::cp1252ToUtf8(decltest::conteudo(arquivo("DIEF.txt"))));
    }
    const std::string bytes = decltest::conteudo(arquivo("DIEF.txt"));
    EXPECT_EQ(Controles(bytes), std::vector<std::string>{});
    EXPECT_NE(bytes.find(kHostilCp1252), std::string::npos);
    EXPECT_NE(bytes.find("Ana \x93"
                         "Contadora\x94 Silva"),
              std::string::npos);
}

TEST_F(TextoDeclaracoes, DimeKeepsTheWidthOfEachRecord) {
    const int emp = f.company({.razaoSocial = kSimples,
                               .cnpj = "82901000000127",
                               .inscricaoEstadual = "251.040.852",
                               .uf = "SC",
                               .cep = "88010-000",
                               .cidade = "Florianópolis",
                               .codigoMunicipioIbge = "4205407"});
    const auto apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
    sql("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
        "DATA_INICIO, "
        "DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF) VALUES (1, " +
        std::to_string(emp) + ", DATE '2024-01-01', DATE '2024-12-31', 'Maria Contadora', '123.456.789-09')");
    dime::Declaracao d;
    d.codigoEmpresa = emp;
    d.idApuracaoIcms = static_cast<int>(apur);
    d.mes = 11;
    d.ano = 2024;
    auto gera = [&](const std::string& arq) {
        platform::TextFileWriter w(arquivo(arq));
        dime::GeraArquivo(d, w);
        w.commit();
        return decltest::conteudo(arquivo(arq));
    };
    const std::string simples = gera("simples.txt");
    nome(emp, kHostil);
    const std::string hostil = gera("hostil.txt");
    EXPECT_EQ(Controles(hostil), std::vector<std::string>{});
    EXPECT_NE(hostil.find(kHostilCp1252), std::string::npos);
    EXPECT_EQ(Larguras(hostil), Larguras(simples));
}

// The Mato Grosso GIA is an XML document in ISO 8859-1, as its declaration says: the window writes
// it in that code page, the characters of 0x80-0x9F of Windows-1252 in their plain form.
TEST_F(TextoDeclaracoes, GiaMatoGrossoIsWrittenInIso88591) {
    sql("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, CODIGO_REGIAO_UF) VALUES ('MT', 'Mato "
        "Grosso', "
        "'13', 'DE')");
    const int mt = f.company({.razaoSocial = kSimples,
                              .inscricaoEstadual = "13.123.456-7",
                              .uf = "MT",
                              .cep = "78005-000",
                              .cidade = "Cuiabá",
                              .codigoMunicipioIbge = "5103403",
                              .telefone = "(65) 3000-1000"});
    sql("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '09102' WHERE NOME = 'Cuiabá'");
    sql("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '0115600', TIPO_CONTRIBUINTE = '1', VERSAO_FRONT_END = "
        "'3.1' WHERE UF = 'MT'");
    sql("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
        "DATA_INICIO, "
        "DATA_FINAL, CONTADOR_NOME, CONTADOR_CRC) VALUES (1, " +
        std::to_string(mt) +
        ", TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('31/12/2024', 'DD/MM/YYYY'), 'Contador', "
        "'MT-012345/O-9')");
    f.assessment({.empresa = mt, .ano = 2024, .mes = 11, .fechada = true});
    nome(mt, kHostil);
    auto* w = platform::ui::Form::create<TF_ExportacaoNovaGIA>();
    w->v_empresa = mt;
    w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
    w->v_data_final = DateTime::fromCivil(2024, 11, 30);
    w->v_arquivo = arquivo("gia-mt.xml");
    platform::ui::whenModalShown([&](platform::ui::Form& j) {
        auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
        g.B_Imprime->click();
        g.B_Sair->click();
    });
    w->showModal();
    EXPECT_TRUE(w->ArquivoGerado);
    w->free();
    const std::string bytes = decltest::conteudo(arquivo("gia-mt.xml"));
    EXPECT_EQ(Controles(bytes), std::vector<std::string>{});
    for (char c : bytes)
        EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F);
    EXPECT_NE(bytes.find("<razaosocial>Loja \"Sol\" E Ltda ? x</razaosocial>"), std::string::npos);
}

} // namespace
