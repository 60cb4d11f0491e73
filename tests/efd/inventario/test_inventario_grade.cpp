// The inventory a run writes is the one the window's inventory grid shows, in each window with
// the block K rule ("014" to "018"): read-only from the company's Block K start date and editable
// before it. H010, the H005 total and the items and units block 0 lists for them are read against
// the grid's cells and against figures worked out by hand; a run without lines stored for the base
// date builds them from the system's stock first; a grid emptied by a new option not built yet
// refuses the run and leaves the earlier file as it was; a build of this window that leaves the
// date without lines (option "Vazio") is the user's inventory.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "efd/layouts/tf_exportacaoefd312.h"
#include "efd_fixture.h"
#include "janela_inventario.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;

bool Contem(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST(InventarioDaGrade, TheFileListsTheInventoryTheGridShowsInBothModes) {
    std::vector<JanelaEFD> janelas = Janelas014a016();
    janelas.push_back({"TF_ExportacaoEFD312", "017", CriaJanela<TF_ExportacaoEFD312>()});
    janelas.push_back({"TF_ExportacaoEFD316", "018", CriaJanela<TF_ExportacaoEFD316>()});
    for (const JanelaEFD& jn : janelas) {
        for (const bool somenteLeitura : {true, false}) {
            SCOPED_TRACE(std::string(jn.classe) + (somenteLeitura ? " read-only" : " editable"));
            PeriodoInventario periodo;
            erpdb::Fixture& f = periodo.f;
            auto& c = f.connection();
            auto& dialogs = periodo.dialogs_;
            const int empresa = periodo.empresa;
            const auto apuracao = periodo.apuracao;
            // The system's stock: 3.5 kg of screws worth 7.00 (2.00 a kg); no washers.
            const auto parafuso = periodo.material;
            const auto arruela = f.item({.nome = "Arruela", .unidade = "UN"});
            const std::string p = "M" + std::to_string(parafuso), a = "M" + std::to_string(arruela);
            // Block K from November 1st, on or before the base date (the period's end).
            if (somenteLeitura) VigenciaBlocoK(c, empresa, platform::DateTime::fromCivil(2024, 11, 1));
            TempDir dir;
            TF_ExportacaoEFD316* janela =
                jn.cria(empresa, static_cast<int>(apuracao), (dir / "efd.txt").string());
            janela->show();
            DBGrid* g = janela->EditorInventario->cxGridInventario;
            const auto ticaBlocoH = [&] {
                janela->CheckBox2->setChecked(false);
                janela->CheckBox2->setChecked(true);
                janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
            };
            const auto monta = [&](int opcao, const char* pergunta) {
                MontaInventario(janela, dialogs, opcao, pergunta);
            };
            const char* const recusa = "Não há Itens do Inventário - Registro H010 montados para a Data Base "
                                       "30/11/2024! O Bloco H é gerado com os itens mostrados na grade";
            const auto recusada = [&] {
                EXPECT_TRUE(janela->B_Imprime->isEnabled());
                EsperaRecusa(janela, dialogs, recusa);
            };
            // The file of one run, set against the grid and against the figures worked by hand.
            const auto gera = [&](const std::vector<Linha>& esperadas, const std::string& vlInv) {
                const std::vector<Linha> grade = LinhasDaGrade(g);
                EXPECT_EQ(grade, esperadas);
                EXPECT_TRUE(janela->B_Imprime->isEnabled());
                // Lines worth something without the account COD_CTA of the company's profile
                // requires are listed after the file.
                if (vlInv != "0,00")
                    (*dialogs).answer(mrNo, "O arquivo foi gerado com algumas Inconsistências!");
                (*dialogs).answer(mrOk, "Processamento Concluído!");
                janela->B_ImprimeClick();
                EXPECT_TRUE(janela->ArquivoGerado);
                const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", jn.leiaute);
                EXPECT_EQ(VerificaArquivoEFD(arq, jn.leiaute), std::vector<std::string>{});
                EXPECT_EQ(LinhasH010(arq), grade);
                EXPECT_EQ(arq.Registros("H005").at(0).Campo("VL_INV"), vlInv);
                const std::vector<std::string> itens = arq.Valores("0200", "COD_ITEM");
                const std::vector<std::string> unidades = arq.Valores("0190", "UNID");
                for (const Linha& l : grade) {
                    EXPECT_TRUE(Contem(itens, l[0])) << l[0];
                    EXPECT_TRUE(Contem(unidades, l[1])) << l[1];
                }
                // An item of the other source is not listed: no line of the file names it.
                for (const std::string& item : {p, a}) {
                    const bool naGrade =
                        std::any_of(grade.begin(), grade.end(), [&](const Linha& l) { return l[0] == item; });
                    EXPECT_EQ(Contem(itens, item), naGrade) << item;
                }
                return arq.Bytes;
            };

            // Nothing stored for the base date: the grid shows no line, and the run builds the
            // lines from the system's stock (3.5 kg at 2.00), shows them and writes them. (In a
            // window of its own: with the lines editable a run leaves the button waiting for a
            // build.)
            {
                TF_ExportacaoEFD316* primeira =
                    jn.cria(empresa, static_cast<int>(apuracao), (dir / "efd.txt").string());
                primeira->show();
                primeira->CheckBox2->setChecked(true);
                primeira->cxRadioGroup2ValorUnitario->setItemIndex(1);
                DBGrid* gp = primeira->EditorInventario->cxGridInventario;
                EXPECT_EQ(primeira->chkRegistroH010->checked(), !somenteLeitura);
                EXPECT_EQ(primeira->chkRegistroH010->isEnabled(), !somenteLeitura);
                EXPECT_EQ(gp->readOnly(), somenteLeitura);
                EXPECT_TRUE(primeira->GroupBox1->isVisibleTo(primeira));
                EXPECT_EQ(gp->rowCount(), 0);
                (*dialogs)
                    .answer(mrNo, "O arquivo foi gerado com algumas Inconsistências!")
                    .answer(mrOk, "Processamento Concluído!");
                primeira->B_ImprimeClick();
                EXPECT_TRUE(primeira->ArquivoGerado);
                EXPECT_EQ(LinhasDaGrade(gp), (std::vector<Linha>{{p, "KG", "3,500", "2,000000", "7,00"}}));
                EXPECT_EQ(LinhasH010(LeArquivoEFD(dir / "efd.txt", jn.leiaute)), LinhasDaGrade(gp));
                primeira->free();
                application().processMessages();
                // The processing of the rest of this test is the one below.
                c.execute("DELETE FROM OBRIX_FIS.INVENTARIO_EFD");
            }

            // A processing kept from an earlier session, unlike the stock: 10 kg of screws at 1.50
            // (15.00) and 3 washers at 0.335 without a stored value (the grid's 1.01, rounded). The
            // file lists both: H005 15.00 + 1.01 = 16.01, 0200 the washers, 0190 their unit.
            c.execute("INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, "
                      "DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM) VALUES "
                      "(701, '" +
                      std::to_string(empresa) +
                      "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), "
                      "TO_DATE('30/11/2024', 'DD/MM/YYYY'), '" +
                      p + "', 'Parafuso', 'KG', 10, 1.5, 15)");
            c.execute("INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, "
                      "DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT) VALUES (702, '" +
                      std::to_string(empresa) +
                      "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), "
                      "TO_DATE('30/11/2024', 'DD/MM/YYYY'), '" +
                      a + "', 'Arruela', 'UN', 3, 0.335)");
            ticaBlocoH();
            const std::vector<Linha> gravadas = {{p, "KG", "10,000", "1,500000", "15,00"},
                                                 {a, "UN", "3,000", "0,335000", "1,01"}};
            // The option stays "Valores do Sistema": it chooses how a build fills the lines, and
            // the run reads the lines the grid shows.
            EXPECT_EQ(janela->cxRadioGroup3->itemIndex(), 0);
            const std::string primeiro = gera(gravadas, "16,01");

            // A new inclusion option empties the grid until it is built: refused, the earlier
            // file kept byte for byte. (With the lines editable the button waits for a build
            // after each file.)
            janela->cxRadioGroup3->setItemIndex(2);
            EXPECT_EQ(g->rowCount(), 0);
            EXPECT_EQ(janela->B_Imprime->isEnabled(), somenteLeitura);
            if (somenteLeitura) recusada();
            EXPECT_EQ(LeArquivoEFD(dir / "efd.txt", jn.leiaute).Bytes, primeiro);

            // Built from the system values (both modes may build): the grid and the file hold the
            // stock, 3.5 kg at 2.00 = 7.00.
            monta(0, "sobrepor os Valores do Último Processamento");
            gera({{p, "KG", "3,500", "2,000000", "7,00"}}, "7,00");

            // Built empty on purpose: H005 worth nothing and no H010.
            monta(2, "APAGAR os dados do Último Processamento");
            EXPECT_EQ(g->rowCount(), 0);
            gera({}, "0,00");

            janela->free();
            application().processMessages();
        }
    }
}

} // namespace
