// The period of every file is its days, whatever the hour: a sale of the first day at 00:00 and one
// of the last day at 23:59 reach each state declaration and the EFD. Each file is read for the
// figures plain SQL sums over the documents (the company's whole month), in that file's own form.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "declarations/dief/dief_arquivo.h"
#include "declarations/dime/dime_arquivo.h"
#include "declarations/dma/dma_arquivo.h"
#include "declarations/gia/u_exportacaonovagia.h"
#include "declarations/pgvat/pgvat_arquivo.h"
#include "declarations/sintegra/sintegra_arquivo.h"
#include "efd/engine/geracao.h"
#include "efd/layouts/blocos.h"
#include "tests/declarations/dime/declaracao_fixture.h"

using platform::DateTime;

namespace {

struct Caso {
    std::string nome, uf;
    // Writes the file of the company's November 2024 and answers its text.
    std::function<std::string(int empresa, std::int64_t apuracao)> gera;
    // What the file holds for the month's total of CFOP 5102 and for each document's total.
    std::function<std::vector<std::string>(double total, const std::vector<double>& documentos)> esperado;
};

// Amount forms of the files: implied decimals zero-filled to a width; decimal comma; decimal point.
std::string Digitos(double v, int largura) {
    return fmt::format("{:0{}}", static_cast<long long>(v * 100 + 0.5), largura);
}
std::string Virgula(double v) {
    std::string s = fmt::format("{:.2f}", v);
    s[s.find('.')] = ',';
    return s;
}

class PeriodoDasDeclaracoes : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        sql("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, CODIGO_REGIAO_UF) VALUES ('MS', 'Mato "
            "Grosso do Sul', '28', 'FE')");
        sql("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, CODIGO_REGIAO_UF) VALUES ('MT', 'Mato "
            "Grosso', '13', 'DE')");
    }
    // The state's company, a customer of its state and the two sales of the month's edges.
    int Empresa(const std::string& uf) {
        struct Local {
            const char *uf, *cidade, *cep, *ibge, *ie;
        };
        static const std::vector<Local> locais = {
            {"SP", "São Paulo", "01310-100", "3550308", "110.042.490.114"},
            {"MS", "Campo Grande", "79002-000", "5002704", "28.345.678-9"},
            {"MT", "Cuiabá", "78005-000", "5103403", "13.123.456-7"},
            {"SC", "Florianópolis", "88010-000", "4205407", "251.040.852"},
            {"BA", "Salvador", "40010-000", "2927408", "12.345.678"},
            {"PA", "Belém", "66010-000", "1501402", "15.123.456-7"}};
        const Local* l = nullptr;
        for (const auto& x : locais)
            if (x.uf == uf) l = &x;
        // A CNPJ of its own (made from the code): each case's company is an establishment apart.
        const int emp = f.company({.razaoSocial = "Empresa " + uf + " Ltda",
                                   .inscricaoEstadual = l->ie,
                                   .uf = uf,
                                   .cep = l->cep,
                                   .cidade = l->cidade,
                                   .codigoMunicipioIbge = l->ibge});
        sql(fmt::format("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '10000' WHERE CODIGO_MUNICIPIO_IBGE = '{}'",
                        l->ibge));
        sql(fmt::format("UPDATE OBRIX_FIS.EMPRESA SET VERSAO_FRONT_END = '2.00', VERSAO_PREF = '0200', "
                        "CNAE_FISCAL = '4711302', CODIGO_INSPETORIA = '13', TIPO_CONTRIBUINTE = '1' "
                        "WHERE CODIGO_EMPRESA = {}",
                        emp));
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, "
            "CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF, CONTADOR_CRC, "
            "CEP_ESCRITORIO_CONTABIL, END_ESCRITORIO_CONTABIL, NUM_ESCRITORIO_CONTABIL, "
            "BAIRRO_ESCRITORIO_CONTABIL, FONE_ESCRITORIO_CONTABIL) VALUES ({0}, {0}, DATE "
            "'2024-01-01', DATE '2024-12-31', 'Carlos Contador', '123.456.789-09', 'SP-123456/O-1', "
            "'{1}', 'Rua Um', '10', 'Centro', '(11) 3333-4444')",
            emp, l->cep));
        const auto cliente = f.participant({.nome = "Cliente " + uf,
                                            .inscricaoEstadual = l->ie,
                                            .uf = uf,
                                            .cep = l->cep,
                                            .cidade = l->cidade,
                                            .codigoMunicipioIbge = l->ibge});
        const DateTime primeiro = DateTime::fromCivil(2024, 11, 1);
        const DateTime ultimo = DateTime::fromCivil(2024, 11, 30) + (23.0 * 60 + 59) / (24.0 * 60);
        f.document({.empresa = emp,
                    .participante = cliente,
                    .documento = "7001",
                    .emissao = primeiro,
                    .itens = {{.quantidade = 1, .valorUnitario = 1000, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .participante = cliente,
                    .documento = "7002",
                    .emissao = ultimo,
                    .itens = {{.quantidade = 1, .valorUnitario = 234.56, .cfop = 5102}}});
        return emp;
    }
    std::string gia(int empresa, const std::string& uf) {
        auto* w = platform::ui::Form::create<TF_ExportacaoNovaGIA>();
        w->v_empresa = empresa;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_arquivo = arquivo("gia-" + uf + ".txt");
        if (uf == "SP") {
            w->B_VisualizaClick();
        } else {
            platform::ui::whenModalShown([](platform::ui::Form& j) {
                auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
                g.B_Imprime->click();
                g.B_Sair->click();
            });
            w->showModal();
        }
        EXPECT_TRUE(w->ArquivoGerado) << uf;
        w->free();
        return decltest::conteudo(arquivo("gia-" + uf + ".txt"));
    }
    std::string escreve(const std::string& nome, const std::function<void(platform::TextFileWriter&)>& fn) {
        platform::TextFileWriter w(arquivo(nome));
        fn(w);
        w.commit();
        return decltest::conteudo(arquivo(nome));
    }
    double total(int empresa) {
        return f.connection()
            .selectValue(fmt::format("SELECT SUM(I.VALOR_CONTABIL) FROM OBRIX_NFE.ITEM_NOTA I JOIN "
                                     "OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL "
                                     "WHERE N.CODIGO_EMPRESA = {} AND I.CFOP = 5102",
                                     empresa))
            .asFloat();
    }
    std::vector<double> documentos(int empresa) {
        std::vector<double> v;
        platform::db::Query q(f.connection());
        q.sql().setText(fmt::format("SELECT VALOR_TOTAL FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = {} "
                                    "ORDER BY DATA_EMISSAO",
                                    empresa));
        for (q.open(); !q.eof(); q.next())
            v.push_back(q.fields(0).asFloat());
        return v;
    }
};

TEST_F(PeriodoDasDeclaracoes, TheFirstDayAtMidnightAndTheLastDayAt2359AreInEveryFile) {
    const std::vector<Caso> casos = {
        {"GIA SP", "SP", [&](int e, std::int64_t) { return gia(e, "SP"); },
         [](double t, const std::vector<double>&) {
             return std::vector<std::string>{"10510200" + Digitos(t, 15)};
         }},
        {"GIA MS", "MS", [&](int e, std::int64_t) { return gia(e, "MS"); },
         [](double t, const std::vector<double>&) { return std::vector<std::string>{Digitos(t, 15)}; }},
        {"GIA MT", "MT", [&](int e, std::int64_t) { return gia(e, "MT"); },
         [](double t, const std::vector<double>&) {
             return std::vector<std::string>{fmt::format("<valrContabil>{:.2f}</valrContabil>", t)};
         }},
        {"Sintegra", "SP",
         [&](int e, std::int64_t) {
             TOpcoesSintegra o;
             o.Empresa = e;
             o.DataInicial = DateTime::fromCivil(2024, 11, 1);
             o.DataFinal = DateTime::fromCivil(2024, 11, 30);
             o.UfEmpresa = "SP";
             return escreve("sintegra.txt", [&](platform::TextFileWriter& w) { GravaSintegra(o, w); });
         },
         [](double, const std::vector<double>& d) {
             std::vector<std::string> v;
             for (double x : d)
                 v.push_back(Digitos(x, 13));
             return v;
         }},
        {"DIME", "SC",
         [&](int e, std::int64_t a) {
             dime::Declaracao d;
             d.codigoEmpresa = e;
             d.idApuracaoIcms = static_cast<int>(a);
             d.mes = 11;
             d.ano = 2024;
             return escreve("dime.txt", [&](platform::TextFileWriter& w) { dime::GeraArquivo(d, w); });
         },
         [](double t, const std::vector<double>&) { return std::vector<std::string>{Digitos(t, 17)}; }},
        {"DMA", "BA",
         [&](int e, std::int64_t a) {
             return escreve("dma.txt", [&](platform::TextFileWriter& w) {
                 dma::GeraArquivo({e, static_cast<int>(a), 11, 2024}, w);
             });
         },
         [](double t, const std::vector<double>&) { return std::vector<std::string>{Digitos(t, 12)}; }},
        {"DIEF", "PA",
         [&](int e, std::int64_t a) {
             dief::Configuracao c;
             c.nomeContador = "Ana Contadora";
             c.cpfContador = "123.456.789-09";
             c.crcContador = "PA1234";
             c.telefoneContador = "(91) 98888-7777";
             c.ufContador = "PA";
             return escreve("dief.txt", [&](platform::TextFileWriter& w) {
                 dief::GeraArquivo({e, static_cast<int>(a), DateTime::fromCivil(2024, 11, 1),
                                    DateTime::fromCivil(2024, 11, 30)},
                                   c, w);
             });
         },
         [](double t, const std::vector<double>&) { return std::vector<std::string>{Digitos(t, 12)}; }},
        {"PGVAT", "MS",
         [&](int e, std::int64_t a) {
             return escreve("pgvat.txt", [&](platform::TextFileWriter& w) {
                 pgvat::GeraArquivo({e, static_cast<int>(a), DateTime::fromCivil(2024, 11, 1),
                                     DateTime::fromCivil(2024, 11, 30), 1},
                                    w);
             });
         },
         [](double, const std::vector<double>& d) {
             std::vector<std::string> v;
             for (double x : d)
                 v.push_back("|" + Virgula(x) + "|");
             return v;
         }},
        {"EFD 018", "SP",
         [&](int e, std::int64_t a) {
             f.participant({.nome = "Contador de Teste",
                            .tipo = "F",
                            .cpfCnpj = "12345678909",
                            .email = "contador@escritorio.com.br"});
             efd::TOpcoesEFD o;
             o.CodigoEmpresa = e;
             o.IdApuracaoIcms = static_cast<int>(a);
             o.DataInicial = DateTime::fromCivil(2024, 11, 1);
             o.DataFinal = DateTime::fromCivil(2024, 11, 30);
             o.Caminho = arquivo("efd.txt");
             efd::TGeracaoEFD g(f.connection(), efd::Perfil018(), o);
             g.Executa();
             return decltest::conteudo(arquivo("efd.txt"));
         },
         [](double, const std::vector<double>& d) {
             std::vector<std::string> v;
             for (double x : d)
                 v.push_back("|" + Virgula(x) + "|");
             return v;
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int emp = Empresa(caso.uf);
        const auto apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
        const double t = total(emp);
        const auto docs = documentos(emp);
        ASSERT_EQ(docs.size(), 2u);
        EXPECT_DOUBLE_EQ(t, 1234.56); // both documents of the fixture
        std::string texto;
        try {
            texto = caso.gera(emp, apur);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        for (const auto& s : caso.esperado(t, docs))
            EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto.substr(0, 3000);
    }
}

} // namespace
