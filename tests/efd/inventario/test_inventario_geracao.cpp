// "Gerar Arquivo" with block H ticked and no line built for the base date, in every window that
// shows the inventory grid beside block K ("010" to "018"; "009", of 2015, has no block K, which
// starts in January 2016, and its run reads the stock as "008" does): the run builds the base date's
// lines from the system's stock with the window's valuation and options, the grid shows them and
// H010 lists them, with no question; a user without the insert right is refused, naming it, and
// nothing is written. The read-only mode of the grid per code (the assessment's GERA_BLOCO_K in
// "010", the company's Block K start date from "011"), the items without a stated situation left out of the
// stock, and the account H010 COD_CTA requires for the profiles A and B listed when none is chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "efd/layouts/tf_exportacaoefd218.h"
#include "efd/layouts/tf_exportacaoefd219.h"
#include "efd/layouts/tf_exportacaoefd221.h"
#include "efd/layouts/tf_exportacaoefd301.h"
#include "efd/layouts/tf_exportacaoefd312.h"
#include "efd_fixture.h"
#include "janela_inventario.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

struct Codigo {
    const char* leiaute;
    int ano;
    CriaJanelaEFD cria;
};

// The codes whose window edits the stored lines beside block K, each in a year of its own.
std::vector<Codigo> Codigos010a018() {
    return {{"010", 2016, CriaJanela<TF_ExportacaoEFD218>(2016)},
            {"011", 2017, CriaJanela<TF_ExportacaoEFD219>(2017)},
            {"012", 2018, CriaJanela<TF_ExportacaoEFD221>(2018)},
            {"013", 2019, CriaJanela<TF_ExportacaoEFD301>(2019)},
            {"014", 2020, CriaJanela<TF_ExportacaoEFD303>(2020)},
            {"015", 2021, CriaJanela<TF_ExportacaoEFD306>(2021)},
            {"016", 2022, CriaJanela<TF_ExportacaoEFD308>(2022)},
            {"017", 2023, CriaJanela<TF_ExportacaoEFD312>(2023)},
            {"018", 2024, CriaJanela<TF_ExportacaoEFD316>(2024)}};
}

// A company and its assessment of November of `ano`, the accountant 0100 requires and the stock:
// 3.5 kg of screws worth 7.00 and 4 washers worth 2.00 (family in the inventory, situation "A"),
// 5 nuts worth 10.00 whose situation was never stated (NULL) and 2 bolts worth 3.00 of situation
// "B" (inactive); over the shared window set-up, closed and checked when the case ends.
struct Estoque4 : testsupport::AmbienteJanela {
    int empresa = 0;
    std::int64_t apuracao = 0;
    std::string parafuso, arruela, porca, inativo;
    Estoque estoque{f.connection()};

    Estoque4(int ano, const char* perfil = "A") {
        Abre();
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        Executa(f.connection(), "UPDATE OBRIX_FIS.EMPRESA SET PERFIL_EFD = :p WHERE CODIGO_EMPRESA = :e",
                Valores({{"p", std::string(perfil)}, {"e", empresa}}));
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11});
        Contador(f);
        const int deposito = estoque.almoxarifado(empresa);
        const auto entra = [&](const char* nome, const char* un, double q, double v, const char* situacao) {
            const auto m = f.item({.nome = nome, .unidade = un});
            estoque.familia(m);
            estoque.entrada(empresa, deposito, m, q, v, DateTime::fromCivil(ano, 11, 5));
            Executa(f.connection(), "UPDATE OBRIX_MAT.MATERIAL SET SITUACAO = :s WHERE CODIGO_MATERIAL = :m",
                    Valores({{"s", situacao ? Variant(std::string(situacao)) : Variant()}, {"m", m}}));
            return "M" + std::to_string(m);
        };
        parafuso = entra("Parafuso", "KG", 3.5, 7, "A");
        arruela = entra("Arruela", "UN", 4, 2, "A");
        porca = entra("Porca", "UN", 5, 10, nullptr);
        inativo = entra("Pino", "UN", 2, 3, "B");
    }
    ~Estoque4() { Fecha(); }
    // The block K switches the grid reads: the assessment's GERA_BLOCO_K and, when `vigencia`,
    // the company's Block K start date on the period's first day.
    void BlocoK(const Codigo& cod, int geraBlocoK, bool vigencia) {
        Executa(f.connection(), "UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = :k",
                Valores({{"k", geraBlocoK}}));
        if (vigencia) VigenciaBlocoK(f.connection(), empresa, DateTime::fromCivil(cod.ano, 11, 1));
    }
    // The code's window on the period, shown, with block H ticked; its file at `caminho`.
    TF_ExportacaoEFD316* Janela(const Codigo& cod, const std::filesystem::path& caminho) {
        TF_ExportacaoEFD316* janela = cod.cria(empresa, static_cast<int>(apuracao), caminho.string());
        janela->show();
        janela->CheckBox2->setChecked(true);
        return janela;
    }
    // The stock the inventory holds, by plain SQL over the stock rows: the items of a family in the
    // inventory whose situation is stated and not inactive, valued at their average cost (the
    // entries' value), as the file writes a sum.
    std::string ValorDoEstoque(int ano) {
        const double v =
            f.connection()
                .selectValue(
                    "SELECT SUM(C.VALOR) FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C JOIN "
                    "OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL JOIN "
                    "OBRIX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA WHERE C.CODIGO_EMPRESA "
                    "= :e AND F.IMPRIME_INVENTARIO = 1 AND M.SITUACAO IS NOT NULL AND M.SITUACAO <> 'B' "
                    "AND C.DATA_SALDO <= :d",
                    Valores({{"e", empresa}, {"d", DateTime::fromCivil(ano, 11, 30)}}))
                .asFloat();
        return platform::formatNumber(v, "FM9999999999999990D00", platform::NlsSettings{});
    }
};

// How the grid of a code is shown: read-only by the assessment's GERA_BLOCO_K ("010") or by the
// company's Block K start date ("011" on), editable otherwise.
TEST(InventarioDaGeracao, TheReadOnlyRuleOfEachCode) {
    struct Regra {
        const char* nome;
        int geraBlocoK;
        bool vigencia; // the company's Block K start date on the first day of the period
    };
    const Regra regras[] = {{"GERA_BLOCO_K 1, no start date", 1, false},
                            {"GERA_BLOCO_K 0, start date on the 1st", 0, true},
                            {"GERA_BLOCO_K 0, no start date", 0, false}};
    for (const Codigo& cod : Codigos010a018()) {
        const bool pelaApuracao = std::string(cod.leiaute) <= "010";
        for (const Regra& r : regras) {
            SCOPED_TRACE(std::string(cod.leiaute) + " / " + r.nome);
            Estoque4 e(cod.ano);
            e.BlocoK(cod, r.geraBlocoK, r.vigencia);
            TempDir dir;
            TF_ExportacaoEFD316* janela = e.Janela(cod, dir / "efd.txt");
            const bool somenteLeitura = pelaApuracao ? r.geraBlocoK == 1 : r.vigencia;
            EXPECT_EQ(janela->EditorInventario->cxGridInventario->readOnly(), somenteLeitura);
            EXPECT_EQ(janela->chkRegistroH010->isEnabled(), !somenteLeitura);
            EXPECT_EQ(janela->chkRegistroH010->checked(), !somenteLeitura);
            EXPECT_EQ(janela->b_AdicionaProduto->isVisibleTo(janela), !somenteLeitura);
            EXPECT_TRUE(janela->GroupBox1->isVisibleTo(janela));
            EXPECT_EQ((*e.dialogs_).pending(), 0u);
            janela->free();
            application().processMessages();
        }
    }
}

// No line built for the base date: the run builds them from the system's stock, the grid shows
// them and the file lists them; H005 is the plain SQL value of the stock. The nuts (no situation)
// and the inactive bolts stay out ("Não incluir Itens Inativos" ticked).
TEST(InventarioDaGeracao, ARunWithoutBuiltLinesBuildsThemFromTheSystemsStock) {
    for (const Codigo& cod : Codigos010a018()) {
        for (const bool somenteLeitura : {true, false}) {
            SCOPED_TRACE(std::string(cod.leiaute) + (somenteLeitura ? " read-only" : " editable"));
            Estoque4 e(cod.ano, "C");
            auto& c = e.f.connection();
            const bool pelaApuracao = std::string(cod.leiaute) <= "010";
            e.BlocoK(cod, pelaApuracao && somenteLeitura ? 1 : 0, !pelaApuracao && somenteLeitura);
            TempDir dir;
            const auto arquivo = dir / "efd.txt";
            TF_ExportacaoEFD316* janela = e.Janela(cod, arquivo);
            janela->cxRadioGroup2ValorUnitario->setItemIndex(1); // "Custo Médio Ponderado"
            DBGrid* g = janela->EditorInventario->cxGridInventario;
            ASSERT_EQ(g->readOnly(), somenteLeitura);
            EXPECT_EQ(g->rowCount(), 0);
            EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 0);
            // No question before the build: only the run's closing message.
            (*e.dialogs_).answer(mrOk, "Processamento Concluído!");
            janela->B_ImprimeClick();
            EXPECT_TRUE(janela->ArquivoGerado);
            const std::vector<Linha> esperadas = {{e.arruela, "UN", "4,000", "0,500000", "2,00"},
                                                  {e.parafuso, "KG", "3,500", "2,000000", "7,00"}};
            std::vector<Linha> ordenadas = esperadas;
            std::sort(ordenadas.begin(), ordenadas.end());
            EXPECT_EQ(Ordenadas(LinhasDaGrade(g)), ordenadas);
            EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 2);
            const ArquivoEFD arq = LeArquivoEFD(arquivo, cod.leiaute);
            EXPECT_EQ(Ordenadas(LinhasH010(arq)), Ordenadas(LinhasDaGrade(g)));
            ASSERT_EQ(arq.Registros("H005").size(), 1u);
            EXPECT_EQ(arq.Registros("H005").at(0).Campo("VL_INV"), e.ValorDoEstoque(cod.ano));
            EXPECT_EQ(e.ValorDoEstoque(cod.ano), "9,00");
            // The grid's total is the file's H005, in the form of the cells' amounts.
            EXPECT_EQ(g->footerText(g->columnByName("colTotal")), e.ValorDoEstoque(cod.ano));
            // The build is in the audit trail as a build of the system values.
            EXPECT_EQ((*e.dialogs_).pending(), 0u);
            clearModalActions();
            janela->free();
            application().processMessages();
        }
    }
}

// Without the insert right nothing may be written: the run is refused naming the right, no line is
// stored and no file written.
TEST(InventarioDaGeracao, WithoutTheInsertRightTheRunIsRefusedNamingIt) {
    for (const Codigo& cod : {Codigos010a018().front(), Codigos010a018().back()}) {
        SCOPED_TRACE(cod.leiaute);
        Estoque4 e(cod.ano, "C");
        auto& c = e.f.connection();
        c.execute(
            "INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
            "(USER, '*', 1, 0, 0)");
        TempDir dir;
        const auto arquivo = dir / "efd.txt";
        TF_ExportacaoEFD316* janela = e.Janela(cod, arquivo);
        EsperaRecusa(janela, e.dialogs_,
                     "Não há Itens do Inventário - Registro H010 montados para a Data Base 30/11/" +
                         std::to_string(cod.ano) +
                         " e eles não podem ser montados com os Valores do Sistema: Usuário sem permissão "
                         "para incluir registros.");
        EXPECT_FALSE(std::filesystem::exists(arquivo));
        EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 0);
        EXPECT_EQ((*e.dialogs_).pending(), 0u);
        clearModalActions();
        janela->free();
        application().processMessages();
    }
}

// H010 COD_CTA is required for the profiles A and B (Guia Prático 2.0.19 to 3.1.8, H010 field 10):
// without an account the run lists the company among its inconsistencies; profile C is not
// listed; an account chosen fills the field and nothing is listed.
TEST(InventarioDaGeracao, AnInventoryWithoutAccountIsListedForProfilesAAndB) {
    struct Caso {
        const char* perfil;
        bool conta;
        bool listada;
    };
    const Caso casos[] = {{"A", false, true}, {"B", false, true}, {"C", false, false}, {"A", true, false}};
    for (const Codigo& cod : {Codigos010a018()[1], Codigos010a018().back()}) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(cod.leiaute) + " profile " + k.perfil +
                         (k.conta ? " with account" : ""));
            Estoque4 e(cod.ano, k.perfil);
            auto& c = e.f.connection();
            TempDir dir;
            const auto arquivo = dir / "efd.txt";
            TF_ExportacaoEFD316* janela = e.Janela(cod, arquivo);
            janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
            if (k.conta) {
                Executa(c,
                        "INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, "
                        "CLASSIFICACAO, DESCRICAO) VALUES (77, :e, '1.1.3.01', 'Estoques')",
                        Valores({{"e", e.empresa}}));
                janela->DBEdtConta->setText("1.1.3.01");
                ASSERT_TRUE(janela->EditorInventario->DBEdtContaExit());
            }
            if (k.listada) (*e.dialogs_).answer(mrNo, "O arquivo foi gerado com algumas Inconsistências!");
            (*e.dialogs_).answer(mrOk, "Processamento Concluído!");
            janela->B_ImprimeClick();
            EXPECT_TRUE(janela->ArquivoGerado);
            const ArquivoEFD arq = LeArquivoEFD(arquivo, cod.leiaute);
            ASSERT_EQ(arq.Registros("H010").size(), 2u);
            for (const auto& l : arq.Registros("H010"))
                EXPECT_EQ(l.Campo("COD_CTA"), k.conta ? "1.1.3.01" : "");
            EXPECT_EQ(arq.Registros("0000").at(0).Campo("IND_PERFIL"), k.perfil);
            EXPECT_EQ((*e.dialogs_).pending(), 0u);
            clearModalActions();
            janela->free();
            application().processMessages();
        }
    }
}

} // namespace
