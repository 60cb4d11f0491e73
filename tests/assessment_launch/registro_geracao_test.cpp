// The record of a generation, with the real generator windows as the detail window launches them:
// the period's copy is the file the run wrote, whatever reaches the same path afterwards; a period
// another session reopened is refused before anything is written; and a database that refuses the
// stamp and the copy keeps the earlier file, with the user told that nothing was recorded.
#include "tests/assessment_launch/janela.h"

#include "assessment/f_apuracao_arquivos.h"
#include "declarations/sintegra/u_exportacaosintegra.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "erpdb/packages.h"
#include "taxcalc/registro_geradores.h"

using namespace platform::ui;
using platform::Variant;

namespace {

using obxtest::clica;
namespace fs = std::filesystem;

std::string conteudo(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files of a folder, by name (a temporary file left behind would show here).
std::vector<std::string> arquivosDa(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta))
        nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// The generator window's run: "&Gerar Arquivo" pressed once (what it raises goes to the
// application's error handler, as a user's click), then the window closed.
struct Gerador {
    const char* nome;
    SpeedButton* TF_ApuracaoIcmsIPIDetalhe::*botao;
    Edit* TF_ApuracaoIcmsIPIDetalhe::*caminho;
    const char* carimbo; // USUARIO_GERACAO_<carimbo>
    const char* copia;   // the stored copy's column
    const char* aba;     // the tab's caption
    std::function<void(Form&)> gera;
};

const Gerador kGeradores[] = {
    {"EFD 018", &TF_ApuracaoIcmsIPIDetalhe::SpeedButton10, &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmEFD, "EFD",
     "ARQUIVO_EFD_FISCAL", "EFD", [](Form& j) { clica(static_cast<TF_ExportacaoEFD316&>(j).B_Imprime); }},
    {"Sintegra", &TF_ApuracaoIcmsIPIDetalhe::SpeedButton12, &TF_ApuracaoIcmsIPIDetalhe::EdtSalvarEmSintegra,
     "SINTEGRA", "ARQUIVO_SINTEGRA", "Sintegra",
     [](Form& j) { clica(static_cast<TF_ExportacaoSintegra&>(j).B_Visualiza); }},
};

class RegistroGeracao : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        RegistraGeradoresTaxcalc();
        dialogs_->autoConfirmOk();
        f.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
    }
    // A closed November 2024 of a company of its own.
    std::int64_t periodoFechado(const std::string& nome) {
        const int empresa = f.company({.razaoSocial = nome});
        return periodo({.empresa = empresa, .ano = 2024, .mes = 11, .fechada = true});
    }
    std::string coluna(const std::string& c, std::int64_t id) {
        return valor("SELECT " + c +
                     " FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + std::to_string(id));
    }
    std::vector<std::string> textos() { return dialogs_->texts(); }
    bool mostrou(const std::string& parte) {
        for (const auto& t : dialogs_->texts())
            if (t.find(parte) != std::string::npos) return true;
        return false;
    }
};

// Two companies' periods write one path, one after the other, with the window of the first still
// open: each period keeps the file its own run wrote.
TEST_F(RegistroGeracao, TheStoredCopyIsTheFileThisRunWrote) {
    for (const Gerador& g : kGeradores) {
        SCOPED_TRACE(g.nome);
        const auto alfa = periodoFechado(std::string("Alfa ") + g.nome);
        const auto beta = periodoFechado(std::string("Beta ") + g.nome);
        const std::string arquivo = caminho("comum.txt");
        std::string deAlfa;
        naJanela(alfa, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            (d.*g.caminho)->setText(arquivo);
            whenModalShown([&](Form& janela) {
                g.gera(janela);
                deAlfa = conteudo(arquivo);
                // Another user writes the same path while this window is still open.
                std::ofstream(arquivo, std::ios::binary) << "|0000|de outra empresa|\r\n";
                janela.close();
            });
            clica(d.*g.botao);
        });
        ASSERT_FALSE(deAlfa.empty());
        EXPECT_EQ(coluna(g.copia, alfa), platform::cp1252ToUtf8(deAlfa));
        std::string deBeta;
        naJanela(beta, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            (d.*g.caminho)->setText(arquivo);
            whenModalShown([&](Form& janela) {
                g.gera(janela);
                deBeta = conteudo(arquivo);
                janela.close();
            });
            clica(d.*g.botao);
        });
        EXPECT_NE(deAlfa, deBeta); // each names its own company
        EXPECT_EQ(coluna(g.copia, alfa), platform::cp1252ToUtf8(deAlfa));
        EXPECT_EQ(coluna(g.copia, beta), platform::cp1252ToUtf8(deBeta));
        fs::remove(arquivo);
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// The database refuses the commit of the stamp and the copy (its disk is full): the earlier file
// stays at the path, no temporary file is left, nothing is stamped, the window shows the earlier
// generation, and the user reads that nothing was recorded, not "Processamento Concluído!".
TEST_F(RegistroGeracao, ARefusedStampKeepsTheEarlierFile) {
    for (const Gerador& g : kGeradores) {
        SCOPED_TRACE(g.nome);
        const auto id = periodoFechado(std::string("Gama ") + g.nome);
        const fs::path sub = pasta / (std::string("recusa-") + g.carimbo);
        fs::create_directories(sub);
        const std::string arquivo = (sub / "arquivo.txt").string();
        std::ofstream(arquivo, std::ios::binary) << "|0000|anterior|\r\n";
        f.connection().execute(std::string("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_GERACAO_") +
                               g.carimbo + " = 'ANTERIOR', " + g.copia +
                               " = '|0000|anterior|' WHERE ID_APURACAO_ICMS = " + std::to_string(id));
        dialogs_->clear();
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            (d.*g.caminho)->setText(arquivo);
            whenModalShown([&](Form& janela) {
                // The next commit fails: the one of this run's record.
                erpdb::failCommit(f.connection(), 1115,
                                  "IO error reading or writing the database file (database or disk is full)");
                g.gera(janela);
                janela.close();
            });
            clica(d.*g.botao);
            erpdb::failCommit(f.connection(), 0, "", 0);
            // What the tab shows: the earlier generation.
            EXPECT_EQ(
                d.findChild<DBEdit*>(QString::fromStdString(std::string("DBTextUsuarioGeracao") + g.aba))
                    ->text(),
                "ANTERIOR");
        });
        EXPECT_EQ(conteudo(arquivo), "|0000|anterior|\r\n");
        EXPECT_EQ(arquivosDa(sub), std::vector<std::string>{"arquivo.txt"});
        EXPECT_EQ(coluna(std::string("USUARIO_GERACAO_") + g.carimbo, id), "ANTERIOR");
        EXPECT_EQ(coluna(g.copia, id), "|0000|anterior|");
        EXPECT_FALSE(mostrou("Processamento Concluído!")) << textos().back();
        ASSERT_TRUE(mostrou("Nada foi gravado")) << (textos().empty() ? "" : textos().back());
        EXPECT_TRUE(mostrou("ORA-01115")) << textos().back();
        EXPECT_TRUE(mostrou("o arquivo " + arquivo + " ficou como estava")) << textos().back();
        // The next run, the database writing again, records and replaces.
        dialogs_->clear();
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            (d.*g.caminho)->setText(arquivo);
            whenModalShown([&](Form& janela) {
                g.gera(janela);
                janela.close();
            });
            clica(d.*g.botao);
        });
        EXPECT_TRUE(mostrou("Processamento Concluído!"));
        EXPECT_NE(conteudo(arquivo), "|0000|anterior|\r\n");
        EXPECT_EQ(coluna(std::string("USUARIO_GERACAO_") + g.carimbo, id), "FISCAL");
        EXPECT_EQ(coluna(g.copia, id), platform::cp1252ToUtf8(conteudo(arquivo)));
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Another session reopens the period while the generator window is open: pressing "Gerar
// Arquivo" is refused before anything is written, with the message of a changed period, and the
// detail window shows the period open.
TEST_F(RegistroGeracao, APeriodReopenedMeanwhileIsRefusedBeforeTheFileIsWritten) {
    for (const Gerador& g : kGeradores) {
        SCOPED_TRACE(g.nome);
        const auto id = periodoFechado(std::string("Delta ") + g.nome);
        const fs::path sub = pasta / (std::string("reaberto-") + g.carimbo);
        fs::create_directories(sub);
        const std::string arquivo = (sub / "arquivo.txt").string();
        std::ofstream(arquivo, std::ios::binary) << "|0000|anterior|\r\n";
        dialogs_->clear();
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            (d.*g.caminho)->setText(arquivo);
            whenModalShown([&](Form& janela) {
                f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = NULL,"
                                       " DATA_FECHAMENTO = NULL WHERE ID_APURACAO_ICMS = " +
                                       std::to_string(id));
                g.gera(janela);
                janela.close();
            });
            clica(d.*g.botao);
            EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        });
        EXPECT_EQ(conteudo(arquivo), "|0000|anterior|\r\n");
        EXPECT_EQ(arquivosDa(sub), std::vector<std::string>{"arquivo.txt"});
        EXPECT_EQ(coluna(std::string("USUARIO_GERACAO_") + g.carimbo, id), "");
        EXPECT_FALSE(mostrou("Processamento Concluído!"));
        EXPECT_TRUE(mostrou("O período 11/2024 foi alterado por outra sessão depois de aberto nesta janela e "
                            "está agora aberto. Nada foi gravado."))
            << (textos().empty() ? "" : textos().back());
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
