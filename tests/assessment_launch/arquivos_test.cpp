// The group "Arquivos" of the detail window and the launch of the generators: each layout code
// and declaration reaches its registered entry with the trimmed path and the period's values;
// a generation is stamped and its file stored only when the entry answers Gerado; the
// refusals (open period, no path, inconsistencies, a kind this version has no generator for).
#include "tests/assessment_launch/janela.h"

#include "assessment/f_apuracao_arquivos.h"
#include "platform/db/trace.h"
#include "tests/support/sqlcatalog_check.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

using obxtest::clica;
namespace fs = std::filesystem;

class Arquivos : public obxtest::JanelaDetalhe {
protected:
    // A fake generator of a kind: records its parameters and answers `resultado`; on Gerado it
    // writes its file at the path first (Windows-1252 bytes) as a generator window does, `extra`
    // being what the window records itself with the generation.
    void registra(const std::string& tipo, TResultadoGeracao resultado = TResultadoGeracao::Gerado,
                  std::function<void(const TParametrosGeracao&)> extra = {}) {
        RegistraGerador(tipo, [this, tipo, resultado, extra](const TParametrosGeracao& p) {
            chamadas.push_back({tipo, p});
            if (resultado == TResultadoGeracao::Gerado)
                obxtest::GeraComoJanela(p, "|0000|" + tipo + "|Opera\xE7\xE3o|\r\n", [&](const std::string&) {
                    if (extra) extra(p);
                });
            else if (extra)
                extra(p);
            return resultado;
        });
    }

    struct Chamada {
        std::string tipo;
        TParametrosGeracao p;
    };
    std::vector<Chamada> chamadas;
};

TEST_F(Arquivos, TheGroupShowsOneTabPerFileAndFollowsTheCompanysState) {
    struct Caso {
        const char* uf;
        bool dime, dma;
    } casos[] = {{"SP", false, false}, {"SC", true, false}, {"BA", false, true}};
    for (const auto& k : casos) {
        const int emp = f.company({.razaoSocial = std::string("Empresa ") + k.uf, .uf = k.uf});
        const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            std::vector<std::string> abas;
            for (int i = 0; i < d.PgcArquivos->count(); ++i)
                abas.push_back(d.PgcArquivos->tabText(i).toStdString());
            SCOPED_TRACE(k.uf);
            EXPECT_EQ(d.PgcArquivos->activePage(), d.TabEFD);
            EXPECT_EQ(d.TabDIME->tabVisible(), k.dime);
            EXPECT_EQ(d.TabDMA->tabVisible(), k.dma);
            EXPECT_EQ(d.SpeedButton10->caption(), "G&erar Arquivo");
            EXPECT_EQ(d.SpeedButton12->caption(), "Gerar &Arquivo");
            EXPECT_TRUE(d.SpeedButton10->isEnabled());
            // The paths: EFD, GIA, Sintegra, DIME and DMA start empty at every show; PGVAT and
            // DIEF keep what was typed.
            d.EdtSalvarEmEFD->setText("/tmp/a.txt");
            d.EdtSalvarEmPGVAT->setText("/tmp/p.txt");
            d.FormShow();
            EXPECT_EQ(d.EdtSalvarEmEFD->text(), "");
            EXPECT_EQ(d.EdtSalvarEmPGVAT->text(), "/tmp/p.txt");
        });
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// The save dialog proposes a name that carries the month and the company: two companies that
// take the proposed names in one folder never write over each other's files.
TEST_F(Arquivos, TheFolderButtonProposesTheFilesDefaultName) {
    const int emp = f.company({});
    const int outra = f.company({.razaoSocial = "Outra Ltda"});
    std::map<int, std::vector<std::string>> propostos;
    for (const int empresa : {emp, outra}) {
        const std::string e = std::to_string(empresa);
        const auto id = periodo({.empresa = empresa, .ano = 2024, .mes = 3, .fechada = true});
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            struct Caso {
                SpeedButton* botao;
                Edit* edit;
                std::string nome;
            } casos[] = {{d.b_diretorioEFD, d.EdtSalvarEmEFD, "EFD-03-Empresa" + e + ".txt"},
                         {d.b_diretorioSintegra, d.EdtSalvarEmSintegra, "Sintegra-03-Empresa" + e + ".txt"},
                         {d.b_diretorioGIA, d.EdtSalvarEmGIA, "NOVAGIA-03-Empresa" + e + ".txt"},
                         {d.b_diretorioDMA, d.EdtSalvarEmDma, "ADMA-Empresa" + e + ".txt"},
                         {d.b_diretorioDIME, d.EdtSalvarEmDIME, "DIME-Empresa" + e + ".txt"},
                         {d.b_diretorioPGVAT, d.EdtSalvarEmPGVAT, "PGVAT-03-Empresa" + e + ".txt"},
                         {d.b_DiretorioDIEF, d.edtSalvarEmDIEF, "DIEF-Empresa" + e + ".txt"}};
            for (const auto& k : casos) {
                dialogs_->answerFile("/dados/" + k.nome);
                clica(k.botao);
                EXPECT_EQ(dialogs_->last()->fileName, k.nome);
                propostos[empresa].push_back(dialogs_->last()->fileName);
                EXPECT_EQ(k.edit->text(), "/dados/" + k.nome);
                EXPECT_EQ(dialogs_->last()->text, ""); // title: none
                dialogs_->answerFile(std::nullopt);    // cancelled: the path stays
                clica(k.botao);
                EXPECT_EQ(k.edit->text(), "/dados/" + k.nome);
            }
        });
    }
    ASSERT_EQ(propostos[emp].size(), 7u);
    for (std::size_t i = 0; i < propostos[emp].size(); ++i)
        EXPECT_NE(propostos[emp][i], propostos[outra][i]);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Every layout code reaches its own entry, with the period's values and the trimmed path, and
// the generation is stamped with the file stored.
TEST_F(Arquivos, EachLayoutCodeRunsItsGeneratorAndTheGenerationIsRecorded) {
    const int emp = f.company({.razaoSocial = "Alfa Ltda"});
    const auto escritorio = f.participant({.nome = "Escritório Contábil"});
    f.connection().execute(
        "UPDATE OBRIX_VEN.ENTIDADE SET E_MAIL = 'contador@escritorio.com.br' WHERE ID_ENTIDADE = " +
        std::to_string(escritorio));
    f.connection().execute("INSERT INTO OBRIX_MAT.FORNECEDOR (ID_ENTIDADE, SITUACAO) VALUES (" +
                           std::to_string(escritorio) + ", 'A')");
    struct Caso {
        int ano, mes;
        const char* versao;
    };
    std::vector<Caso> casos = {
        {2009, 5, "002"}, {2010, 5, "003"}, {2011, 5, "004"}, {2012, 3, "005"}, {2012, 9, "006"}};
    for (int ano = 2013; ano <= 2024; ++ano)
        casos.push_back({ano, 5, nullptr});
    for (const auto& k : casos) {
        const std::string versao =
            k.versao ? k.versao : (k.ano == 2024 ? "018" : fmt::format("{:03d}", k.ano - 2006));
        registra("EFD:" + versao);
        const auto id = periodo(
            {.empresa = emp, .ano = k.ano, .mes = k.mes, .fechada = true, .atividadePreponderante = 2});
        f.connection().execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_ENTIDADE_ESCRITORIO = " + std::to_string(escritorio) +
            ", CODIGO_CONTA_CONTABIL = '1.1.04' WHERE ID_APURACAO_ICMS = " + std::to_string(id));
        const std::string arquivo = caminho("efd-" + versao + ".txt");
        chamadas.clear();
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            SCOPED_TRACE(versao);
            d.EdtSalvarEmEFD->setText("  " + arquivo + "  ");
            clica(d.SpeedButton10);
            ASSERT_EQ(chamadas.size(), 1u);
            const auto& p = chamadas[0].p;
            EXPECT_EQ(chamadas[0].tipo, "EFD:" + versao);
            EXPECT_EQ(p.Versao, versao);
            EXPECT_EQ(p.CaminhoArquivo, arquivo);
            EXPECT_EQ(p.IdApuracaoIcms, id);
            EXPECT_EQ(p.CodigoEmpresa, emp);
            EXPECT_EQ(p.DataInicial, DateTime::fromCivil(k.ano, k.mes, 1));
            EXPECT_EQ(p.DataFinal, platform::lastDayOfMonth(DateTime::fromCivil(k.ano, k.mes, 1)));
            EXPECT_EQ(p.ContaContabil.asString(), "1.1.04");
            EXPECT_EQ(p.Owner, &d);
            // What the tab shows after the run.
            EXPECT_EQ(d.findChild<DBEdit*>("DBTextUsuarioGeracaoEFD")->text(), "FISCAL");
            // The time of the run whole, seconds included, and the user's name beside it.
            for (const char* nome : {"DBTextDataGeracaoEFD", "DBTextUsuarioGeracaoEFD"}) {
                auto* e = d.findChild<DBEdit*>(nome);
                EXPECT_LE(e->fontMetrics().horizontalAdvance(e->QLineEdit::text()) + 8, e->width()) << nome;
            }
            EXPECT_EQ(d.findChild<DBEdit*>("DBTextDataGeracaoEFD")->text().size(), 19u);
            EXPECT_EQ(d.MainTable->state(), platform::db::DataSetState::Edit);
        });
        const std::string chave = " WHERE ID_APURACAO_ICMS = " + std::to_string(id);
        EXPECT_EQ(valor("SELECT USUARIO_GERACAO_EFD FROM OBRIX_FIS.APURACAO_ICMS" + chave), "FISCAL")
            << versao;
        EXPECT_EQ(valor("SELECT ARQUIVO_EFD_FISCAL FROM OBRIX_FIS.APURACAO_ICMS" + chave),
                  "|0000|EFD:" + versao + "|Operação|\r\n")
            << versao;
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// The declarations: each button reaches its kind; the stamps of the kind are written, and the
// file stored for the kinds that keep a copy. The DIEF entry stamps its own row.
TEST_F(Arquivos, EachDeclarationRunsItsGeneratorAndTheGenerationIsRecorded) {
    struct Caso {
        const char* uf;
        const char* pref;
        const char* tipo; // registry kind
        SpeedButton* TF_ApuracaoIcmsIPIDetalhe::*botao;
        Edit* TF_ApuracaoIcmsIPIDetalhe::*edit;
        const char* carimbo; // stamp column suffix
        const char* arquivo; // stored file column, or null
    } casos[] = {
        {"SP", "", "SINTEGRA", &TF_ApuracaoIcmsIPIDetalhe::SpeedButton12,
         &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmSintegra, "SINTEGRA", "ARQUIVO_SINTEGRA"},
        {"SP", "", "GIA", &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIA,
         &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmGIA, "GIA", "ARQUIVO_GIA"},
        {"MS", "0210", "GIA0210", &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIA,
         &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmGIA, "GIA", "ARQUIVO_GIA"},
        {"BA", "", "DMA", &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMA,
         &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmDma, "DMA", nullptr},
        {"SC", "", "DIME", &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIME,
         &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmDIME, "DIME", nullptr},
        {"SP", "", "PGVAT:01", &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVAT,
         &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmPGVAT, "PGVAT", "ARQUIVO_PGVAT"},
        {"PA", "", "DIEF", &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEF,
         &TF_ApuracaoIcmsIPIDetalhe::edtSalvarEmDIEF, "DIEF", nullptr},
    };
    int n = 0;
    for (const auto& k : casos) {
        const int emp = f.company({.razaoSocial = std::string("Empresa ") + std::to_string(++n), .uf = k.uf});
        f.connection().execute(std::string("UPDATE OBRIX_FIS.EMPRESA SET VERSAO_PREF = '") + k.pref +
                               "' WHERE CODIGO_EMPRESA = " + std::to_string(emp));
        const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
        const std::string chave = " WHERE ID_APURACAO_ICMS = " + std::to_string(id);
        registra(k.tipo, TResultadoGeracao::Gerado, [&](const TParametrosGeracao&) {
            if (std::string(k.tipo) == "DIEF")
                f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_GERACAO_DIEF = 'DIEF',"
                                       " DATA_GERACAO_DIEF = SYSDATE" +
                                       chave);
        });
        const std::string arquivo = caminho(std::string(k.tipo).substr(0, 4) + ".txt");
        chamadas.clear();
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            SCOPED_TRACE(k.tipo);
            (d.*k.edit)->setText(arquivo + " ");
            clica((d.*k.botao));
            ASSERT_EQ(chamadas.size(), 1u);
            EXPECT_EQ(chamadas[0].tipo, k.tipo);
            EXPECT_EQ(chamadas[0].p.CaminhoArquivo, arquivo);
            EXPECT_EQ(chamadas[0].p.UfEmpresa, k.uf);
            EXPECT_EQ(chamadas[0].p.IdApuracaoIcms, id);
            if (std::string(k.tipo) == "DIEF") {
                EXPECT_EQ(chamadas[0].p.Versao, "DIEF2024"); // the window's "Versão"
            }
            const auto aba = static_cast<TabSheet*>((d.*k.botao)->parentWidget())->caption();
            EXPECT_EQ(d.findChild<DBEdit*>(QString::fromStdString("DBTextUsuarioGeracao" + aba))->text(),
                      std::string(k.tipo) == "DIEF" ? "DIEF" : "FISCAL");
        });
        EXPECT_EQ(valor(std::string("SELECT USUARIO_GERACAO_") + k.carimbo + " FROM OBRIX_FIS.APURACAO_ICMS" +
                        chave),
                  std::string(k.tipo) == "DIEF" ? "DIEF" : "FISCAL")
            << k.tipo;
        if (k.arquivo) {
            EXPECT_EQ(valor(std::string("SELECT ") + k.arquivo + " FROM OBRIX_FIS.APURACAO_ICMS" + chave),
                      std::string("|0000|") + k.tipo + "|Operação|\r\n")
                << k.tipo;
        }
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Nothing is recorded unless the generator wrote its file in this run: closed without
// generating, a failed run, a kind without a generator in this version.
TEST_F(Arquivos, NoStampWithoutAFileWrittenInThisRun) {
    const int emp = f.company({});
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
    const std::string chave = " WHERE ID_APURACAO_ICMS = " + std::to_string(id);
    const std::string arquivo = caminho("sintegra.txt");
    // An earlier file at the path does not count as this run's.
    std::ofstream(arquivo) << "antigo\r\n";
    registra("SINTEGRA", TResultadoGeracao::NaoGerado);
    RegistraGerador("EFD:018", [](const TParametrosGeracao&) -> TResultadoGeracao {
        throw platform::Error("Erro na geração do arquivo!!!");
    });
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.EdtSalvarEmSintegra->setText(arquivo);
        clica(d.SpeedButton12);
        EXPECT_EQ(chamadas.size(), 1u);
        d.EdtSalvarEmEFD->setText(caminho("efd.txt"));
        clica(d.SpeedButton10);
        ASSERT_EQ(erros.size(), 1u);
        EXPECT_EQ(erros[0], "Erro na geração do arquivo!!!");
        dialogs_->autoConfirmOk();
        d.EdtSalvarEmGIA->setText(caminho("gia.txt"));
        clica(d.b_GerarArquivoGIA);
        EXPECT_EQ(dialogs_->texts().back(), "A geração do arquivo GIA não está disponível nesta versão.");
        EXPECT_EQ(d.findChild<DBEdit*>("DBTextUsuarioGeracaoSintegra")->text(), "");
    });
    for (const char* c : {"USUARIO_GERACAO_SINTEGRA", "DATA_GERACAO_SINTEGRA", "ARQUIVO_SINTEGRA",
                          "USUARIO_GERACAO_EFD", "ARQUIVO_EFD_FISCAL", "USUARIO_GERACAO_GIA"})
        EXPECT_EQ(valor(std::string("SELECT ") + c + " FROM OBRIX_FIS.APURACAO_ICMS" + chave), "") << c;
}

// The refusals: an open period (every button, nothing run), a missing path (each kind's text),
// and the EFD's inconsistency checks.
TEST_F(Arquivos, RefusalsNameTheirReasonAndRunNothing) {
    const int emp = f.company({});
    const auto aberto = periodo({.empresa = emp, .ano = 2024, .mes = 10});
    const auto fechado = periodo({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
    for (const char* t : {"EFD:018", "SINTEGRA", "GIA", "DMA", "DIME", "PGVAT:01", "DIEF"})
        registra(t);
    struct Botao {
        SpeedButton* TF_ApuracaoIcmsIPIDetalhe::*botao;
        const char* tipo;
        const char* semCaminho;
    } botoes[] = {
        {&TF_ApuracaoIcmsIPIDetalhe::SpeedButton10, "EFD",
         "Por favor especifique o arquivo antes de continuar."},
        {&TF_ApuracaoIcmsIPIDetalhe::SpeedButton12, "SINTEGRA",
         "Por favor especifique o caminho do arquivo antes de continuar."},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIA, "GIA",
         "Por favor especifique o caminho do arquivo antes de continuar."},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMA, "DMA",
         "Por favor especifique o arquivo antes de continuar."},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIME, "DIME",
         "Por favor especifique o arquivo antes de continuar."},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVAT, "PGVAT",
         "Por favor especifique o arquivo antes de continuar."},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEF, "DIEF",
         "Por favor especifique o arquivo antes de continuar."},
    };
    naJanela(aberto, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        for (const auto& b : botoes) {
            d.EdtSalvarEmEFD->setText(caminho("x.txt"));
            dialogs_->answer(mrOk, assessment::MensagemApuracaoAberta(b.tipo));
            clica((d.*b.botao));
        }
    });
    EXPECT_TRUE(chamadas.empty());
    naJanela(fechado, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        for (const auto& b : botoes) {
            // Blanks only count as no path.
            for (Edit* e : {d.EdtSalvarEmEFD, d.EdtSalvarEmSintegra, d.EdtSalvarEmGIA, d.EdtSalvarEmDma,
                            d.EdtSalvarEmDIME, d.EdtSalvarEmPGVAT, d.edtSalvarEmDIEF})
                e->setText("   ");
            dialogs_->answer(mrOk, b.semCaminho);
            clica((d.*b.botao));
            EXPECT_EQ(dialogs_->last()->text, b.semCaminho) << b.tipo;
        }
        EXPECT_TRUE(chamadas.empty());

        d.EdtSalvarEmEFD->setText(caminho("efd.txt"));
        d.ConsultaInconsistencia = [](const std::string& tipo) { return tipo == "S"; };
        dialogs_->answer(mrOk, "O período possui Notas \"Em Digitação\" e \"Em Processamento\"");
        clica(d.SpeedButton10);
        d.ConsultaInconsistencia = [](const std::string&) { return false; };
        d.ConsultaInconsistenciaContingencia = [] { return true; };
        dialogs_->answer(mrNo,
                         "Encontramos notas em Contingência no período não autorizadas! Deseja continuar? ");
        clica(d.SpeedButton10);
        EXPECT_TRUE(chamadas.empty());
        dialogs_->answer(mrYes, "Encontramos notas em Contingência");
        clica(d.SpeedButton10);
        EXPECT_EQ(chamadas.size(), 1u);
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Block K: a period that ended needs its production orders closed; the message lists ten and
// says there are more.
TEST_F(Arquivos, OpenProductionOrdersAreListedTenAtMost) {
    const int emp = f.company({});
    auto& c = f.connection();
    c.execute(
        "INSERT INTO OBRIX_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, DIAS_PRODUCAO)"
        " VALUES (1, " +
        std::to_string(emp) + ", 'Linha', 2)");
    for (int i = 1; i <= 11; ++i)
        c.execute("INSERT INTO OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                  "DATA_PROGRAMACAO)"
                  " VALUES (" +
                  std::to_string(100 + i) + ", " + std::to_string(emp) + ", 1, TO_DATE('" +
                  fmt::format("{:02d}", i) + "/11/2024', 'DD/MM/YYYY'))");
    // Closed, or still within its line's days: not listed.
    c.execute("UPDATE OBRIX_PCP.TABELA_PCP SET DATA_ENCERRAMENTO = TO_DATE('20/11/2024', 'DD/MM/YYYY') WHERE "
              "ID_TABELA_PCP = 101");
    const auto di = DateTime::fromCivil(2024, 11, 1), df = DateTime::fromCivil(2024, 11, 30);
    EXPECT_EQ(assessment::OrdensProducaoAbertas(c, emp, di, df, DateTime::fromCivil(2024, 11, 6)),
              "102-02/11/2024, 103-03/11/2024");
    EXPECT_EQ(
        assessment::OrdensProducaoAbertas(c, emp, di, df, DateTime::fromCivil(2025, 1, 10)),
        "102-02/11/2024, 103-03/11/2024, 104-04/11/2024, 105-05/11/2024, 106-06/11/2024, 107-07/11/2024, "
        "108-08/11/2024, 109-09/11/2024, 110-10/11/2024, 111-11/11/2024 e mais ...");

    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1 WHERE ID_APURACAO_ICMS = " +
              std::to_string(id));
    c.execute("DELETE FROM OBRIX_PCP.TABELA_PCP WHERE ID_TABELA_PCP > 103");
    registra("EFD:018");
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho("efd.txt"));
        dialogs_->answer(
            mrOk, "Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é necessário que "
                  "as Ordens de Produção do Período da Apuração estejam Fechadas!\r OPs: "
                  "102-02/11/2024, 103-03/11/2024");
        clica(d.SpeedButton10);
        EXPECT_EQ(dialogs_->last()->kind, MsgKind::Error);
    });
    EXPECT_TRUE(chamadas.empty());
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// A month whose files are stored: what the window reads of the period row while the user
// calculates, saves, closes and reopens it never brings the stored copies (megabytes each), and
// the copies stay as stored.
TEST_F(Arquivos, TheWindowsReadsOfThePeriodLeaveTheStoredCopiesOut) {
    const int emp = f.company({});
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    const std::string chave = " WHERE ID_APURACAO_ICMS = " + std::to_string(id);
    const char* const copias[] = {"ARQUIVO_EFD_FISCAL", "ARQUIVO_GIA", "ARQUIVO_SINTEGRA", "ARQUIVO_PGVAT",
                                  "ARQUIVO_DIEF"};
    for (const char* c : copias)
        f.connection().execute(std::string("UPDATE OBRIX_FIS.APURACAO_ICMS SET ") + c + " = '|0000|" + c +
                               "|'" + chave);
    platform::db::StatementTrace rastro;
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        f.connection().setTrace(&rastro);
        clica(d.btnApurar);
        clica(d.btnReabrir); // "Fechar"
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        clica(d.btnReabrir); // "Reabrir"
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        d.MainTable->fieldByName("NOME_CONTADOR").setValue(Variant(std::string("Outro Contador")));
        clica(d.B_Grava);
        f.connection().setTrace(nullptr);
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
    // Each query the window ran, opened again with its values: none of its columns is a copy.
    int lidas = 0;
    for (const auto& st : rastro.statements()) {
        if (st.kind != platform::db::TracedStatement::Kind::Query || !st.sql) continue;
        auto cur = f.connection().openCursor(*st.sql, st.params);
        ++lidas;
        for (int i = 0; i < cur.columnCount(); ++i)
            EXPECT_NE(cur.columnName(i).rfind("ARQUIVO_", 0), 0u) << cur.columnName(i) << " in " << *st.sql;
    }
    EXPECT_GT(lidas, 10);
    for (const char* c : copias)
        EXPECT_EQ(valor(std::string("SELECT ") + c + " FROM OBRIX_FIS.APURACAO_ICMS" + chave),
                  std::string("|0000|") + c + "|");
    EXPECT_EQ(valor("SELECT NOME_CONTADOR FROM OBRIX_FIS.APURACAO_ICMS" + chave), "Outro Contador");
}

TEST(CatalogoFechamento, EveryStatementTranslates) {
    erpdb::Fixture f;
    obxtest::expectCatalogTranslates(fechamentoSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(fechamentoSql());
}

} // namespace
