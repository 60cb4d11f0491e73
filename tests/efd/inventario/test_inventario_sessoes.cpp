// The inventory editor under the user's rights and beside other sessions. "Montar Inventário"
// deletes the stored lines of the base date and writes them again: it needs the insert and the
// delete rights of the routine the window answers for (the window that owns it), is disabled
// without them (the read-only grid of the Block K dates included) and refuses, changing nothing,
// when it runs all the same. Two sessions on one database: a save or a deletion of a line another
// session rebuilt, changed or removed tells the user and shows the stored lines again, and a run
// whose stored lines are no longer those the grid shows is refused naming the cause, so the file
// always lists the lines the grid shows.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <algorithm>
#include <filesystem>

#include "efd/layouts/blocos.h"
#include "efd_fixture.h"
#include "erpdb/schema.h"
#include "janela_inventario.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace {

using namespace efdtest;
using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

// Every stored inventory line as text, to set the table before and after against each other.
std::string Tabela(platform::db::Connection& c) {
    std::string t;
    auto q =
        c.openCursor("SELECT ID_INVENTARIO_EFD, EMPRESA, DATA_BASE, COD_ITEM, QTD, VL_UNIT, VL_ITEM FROM "
                     "OBRIX_FIS.INVENTARIO_EFD ORDER BY ID_INVENTARIO_EFD");
    while (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            t += q.value(i).asString() + "|";
        t += "\n";
    }
    return t;
}

// A stored line of November 2024 with the period's end as base date.
void LinhaGravada(platform::db::Connection& c, int id, int empresa, const std::string& item,
                  const std::string& unid, double qtd, double unitario) {
    Executa(c,
            "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, "
            "DATA_BASE, COD_ITEM, UNID, QTD, VL_UNIT) VALUES (:id, :empresa, TO_DATE('01/11/2024', "
            "'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), :item, "
            ":unid, :qtd, :unitario)",
            Valores({{"id", id},
                     {"empresa", std::to_string(empresa)},
                     {"item", item},
                     {"unid", unid},
                     {"qtd", qtd},
                     {"unitario", unitario}}));
}

// The window the launch creates for one run stands in the owner's routine: a stand-in for the
// assessment window that owns it.
class TF_DonaInventario : public Form {
public:
    using Form::Form;
};

template <class Janela>
TF_ExportacaoEFD316* CriaComDona(Form* dona, int empresa, int apuracao, const std::string& caminho) {
    return Form::create<Janela>(dona, empresa, apuracao, 1, DateTime::fromCivil(2024, 11, 1),
                                DateTime::fromCivil(2024, 11, 30), caminho, Variant());
}

// The rights rows of a case: the general row and the row of a routine.
struct Direitos {
    const char* nome;
    // The routine whose row denies ("*": the general row; nullptr: the generator window's own class).
    const char* rotina;
    int noInsert, noDelete;
    // The right the build is refused for ("incluir", "excluir"); nullptr: it builds.
    const char* recusa;
};

TEST(InventarioDireitos, TheBuildNeedsTheInsertAndDeleteRightsOfTheOwnersRoutine) {
    const std::vector<Direitos> casos = {
        {"insert denied for every routine", "*", 1, 0, "incluir"},
        {"delete denied for every routine", "*", 0, 1, "excluir"},
        {"both denied for every routine", "*", 1, 1, "incluir"},
        {"both denied for the owner's routine", "TF_DonaInventario", 1, 1, "incluir"},
        // The window answers for its owner's routine: a row of its own class does not apply.
        {"both denied for the generator's own class", nullptr, 1, 1, nullptr},
        {"both granted", "*", 0, 0, nullptr},
    };
    struct Grade {
        const char* nome;
        const char* classe;
        bool somenteLeitura;
    };
    const Grade grades[] = {{"editable grid of \"018\"", "TF_ExportacaoEFD316", false},
                            {"read-only grid of \"016\"", "TF_ExportacaoEFD308", true}};
    for (const Grade& grade : grades) {
        for (const Direitos& caso : casos) {
            SCOPED_TRACE(std::string(grade.nome) + " / " + caso.nome);
            PeriodoInventario periodo;
            auto& c = periodo.f.connection();
            auto& dialogs = periodo.dialogs_;
            const std::string p = "M" + std::to_string(periodo.material);
            // A processing of the base date kept from an earlier session: 10 kg at 1.50 and 2 kg at 4.00.
            LinhaGravada(c, 701, periodo.empresa, p, "KG", 10, 1.5);
            LinhaGravada(c, 702, periodo.empresa, p, "KG", 2, 4);
            // The general row allows unless the case denies there; a routine's row denies.
            const std::string rotina = caso.rotina ? caso.rotina : grade.classe;
            const std::string direito =
                "INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, "
                "NO_DELETE) VALUES (USER, :r, :i, 0, :d)";
            if (rotina != "*") Executa(c, direito, Valores({{"r", std::string("*")}, {"i", 0}, {"d", 0}}));
            Executa(c, direito, Valores({{"r", rotina}, {"i", caso.noInsert}, {"d", caso.noDelete}}));
            if (grade.somenteLeitura)
                Executa(c,
                        "UPDATE OBRIX_FIS.EMPRESA SET DATA_VIGENCIA_BLOCO_K = TO_DATE('01/11/2024', "
                        "'DD/MM/YYYY') WHERE CODIGO_EMPRESA = :e",
                        Valores({{"e", periodo.empresa}}));
            TempDir dir;
            auto* dona = Form::create<TF_DonaInventario>();
            TF_ExportacaoEFD316* janela =
                grade.somenteLeitura ? CriaComDona<TF_ExportacaoEFD308>(dona, periodo.empresa,
                                                                        static_cast<int>(periodo.apuracao),
                                                                        (dir / "efd.txt").string())
                                     : CriaComDona<TF_ExportacaoEFD316>(dona, periodo.empresa,
                                                                        static_cast<int>(periodo.apuracao),
                                                                        (dir / "efd.txt").string());
            janela->show();
            janela->CheckBox2->setChecked(true);
            janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
            DBGrid* g = janela->EditorInventario->cxGridInventario;
            EXPECT_EQ(g->readOnly(), grade.somenteLeitura);
            const std::vector<Linha> guardadas = {{p, "KG", "10,000", "1,500000", "15,00"},
                                                  {p, "KG", "2,000", "4,000000", "8,00"}};
            EXPECT_EQ(LinhasDaGrade(g), guardadas);
            const std::string antes = Tabela(c);

            if (caso.recusa) {
                // Not offered; run all the same, for either option that deletes, it refuses with the
                // grid's warning before asking, logging or changing anything.
                EXPECT_FALSE(janela->SpeedButton1->isEnabled());
                static_cast<QAbstractButton*>(janela->SpeedButton1)->click(); // as the user: nothing
                for (const int opcao : {0, 2}) {
                    janela->cxRadioGroup3->setItemIndex(opcao);
                    (*dialogs).answer(mrOk, std::string("Usuário sem permissão para ") + caso.recusa +
                                                " registros.");
                    EXPECT_THROW(janela->EditorInventario->SpeedButton1Click(), platform::Abort);
                    EXPECT_EQ(Tabela(c), antes);
                    EXPECT_TRUE(janela->cxdDataBase->isEnabled());
                }
                (*dialogs).answer(mrOk, std::string("Usuário sem permissão para ") + caso.recusa);
                EXPECT_THROW(janela->EditorInventario->gera_inventario(std::to_string(periodo.empresa)),
                             platform::Abort);
                EXPECT_EQ(Tabela(c), antes);
                EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 2);
                // Showing the stored lines again shows them unchanged.
                janela->CheckBox2->setChecked(false);
                janela->CheckBox2->setChecked(true);
                EXPECT_EQ(LinhasDaGrade(g), guardadas);
                EXPECT_FALSE(janela->SpeedButton1->isEnabled());
            } else {
                // Offered, in the read-only grid too (its lines are built, not edited): the system's
                // stock replaces the stored lines, 3.5 kg at 2.00.
                EXPECT_TRUE(janela->SpeedButton1->isEnabled());
                janela->cxRadioGroup3->setItemIndex(0);
                (*dialogs).answer(mrYes, "sobrepor os Valores do Último Processamento");
                janela->SpeedButton1->click();
                EXPECT_EQ(LinhasDaGrade(g), (std::vector<Linha>{{p, "KG", "3,500", "2,000000", "7,00"}}));
                EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 1);
            }
            janela->free();
            dona->free();
            application().processMessages();
        }
    }
}

// Another session on the same database: its own connection, building the base date again with
// the editor's own statements (the old lines deleted, the new ones written, one commit), changing
// or removing a line.
class OutraSessao {
public:
    OutraSessao(const std::string& banco, int empresa) : c_(erpdb::openDatabase(banco)), empresa_(empresa) {}

    struct Nova {
        std::string item, descricao, unid;
        double qtd, unitario;
    };
    void Monta(const std::vector<Nova>& linhas) {
        const efd::TPerfilEFD& perfil = efd::Perfil018();
        const efd::TCatalogoEFD catalogo(*perfil.Sql, perfil.Pastas, perfil.PastaPorInstrucao);
        platform::db::Transaction tx(*c_);
        platform::db::Params limpa = Processamento();
        c_->execute(catalogo.Texto("inventario/limpa"), limpa);
        for (const Nova& l : linhas) {
            platform::db::Params p = Processamento();
            p.set("cod_item", l.item);
            p.set("descricao", l.descricao);
            p.set("unid", l.unid);
            p.set("qtd", l.qtd);
            p.set("vl_unit", l.unitario);
            p.set("vl_item", platform::roundHalfAway(l.qtd * l.unitario, 2));
            p.set("ind_prop", 0);
            p.set("cod_part", Variant());
            p.set("codigo_almoxarifado", Variant());
            c_->execute(catalogo.Texto("inventario/grava"), p);
        }
        tx.commit();
    }
    void Executa(const std::string& sql) { c_->execute(sql); }

private:
    platform::db::Params Processamento() const {
        return Valores({{"empresa", std::to_string(empresa_)},
                        {"data_inicial", DateTime::fromCivil(2024, 11, 1)},
                        {"data_final", DateTime::fromCivil(2024, 11, 30)},
                        {"data_base", DateTime::fromCivil(2024, 11, 30)}});
    }
    std::unique_ptr<platform::db::Connection> c_;
    int empresa_;
};

// A value typed in the grid and the window closed with "Sair" is posted as a change of row posts
// it: the stored line holds it.
TEST(InventarioDaJanela, ALineTypedAndTheWindowClosedWithSairIsPosted) {
    PeriodoInventario periodo;
    auto& c = periodo.f.connection();
    const std::string p = "M" + std::to_string(periodo.material);
    LinhaGravada(c, 701, periodo.empresa, p, "KG", 10, 1.5);
    TempDir dir;
    TF_ExportacaoEFD316* janela = CriaJanela<TF_ExportacaoEFD316>()(
        periodo.empresa, static_cast<int>(periodo.apuracao), (dir / "efd.txt").string());
    janela->show();
    janela->CheckBox2->setChecked(true);
    janela->chkRegistroH010->setChecked(true);
    auto& q = janela->EditorInventario->Q_InventarioEFD;
    ASSERT_TRUE(q.active());
    ASSERT_TRUE(q.locate("COD_ITEM", p));
    q.edit();
    q.fieldByName("QTD").setValue(12.0);
    janela->B_Sair->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_DOUBLE_EQ(
        c.selectValue("SELECT QTD FROM OBRIX_FIS.INVENTARIO_EFD WHERE ID_INVENTARIO_EFD = 701").asFloat(),
        12);
    EXPECT_DOUBLE_EQ(
        c.selectValue("SELECT VL_ITEM FROM OBRIX_FIS.INVENTARIO_EFD WHERE ID_INVENTARIO_EFD = 701").asFloat(),
        18);
    janela->free();
    platform::ui::application().processMessages();
}

TEST(InventarioDuasSessoes, WhatAnotherSessionChangedIsToldAndTheFileListsTheGridsLines) {
    TempDir dir;
    const std::string banco = (dir / "banco").string();
    std::filesystem::create_directories(banco);
    auto conexao = erpdb::openDatabase(banco);
    platform::db::Connection& c = *conexao;
    platform::db::Database dataBase{"Data_Base"};
    dataBase.attach(&c);
    ScopedScriptedDialogs dialogs;
    (*dialogs).onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
    erpdb::DataWriter dados(c);
    const int empresa = dados.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = dados.assessment({.empresa = empresa});
    dados.participant({.nome = "Contador de Teste",
                       .tipo = "F",
                       .cpfCnpj = "12345678909",
                       .email = "contador@escritorio.com.br"});
    const auto parafuso = dados.item({.nome = "Parafuso", .unidade = "KG"});
    const auto arruela = dados.item({.nome = "Arruela", .unidade = "UN"});
    const std::string p = "M" + std::to_string(parafuso), a = "M" + std::to_string(arruela);
    {
        Estoque estoque(c);
        const int deposito = estoque.almoxarifado(empresa);
        estoque.familia(parafuso);
        estoque.familia(arruela);
        estoque.entrada(empresa, deposito, parafuso, 3.5, 7); // 2.00 a kg
        estoque.entrada(empresa, deposito, arruela, 4, 2);    // 0.50 each
    }
    OutraSessao b(banco, empresa);
    const auto arquivo = dir / "efd.txt";

    // Session A: the "018" window, its lines built from the system's stock.
    TF_ExportacaoEFD316* janela =
        CriaJanela<TF_ExportacaoEFD316>()(empresa, static_cast<int>(apuracao), arquivo.string());
    janela->show();
    janela->CheckBox2->setChecked(true);
    janela->cxRadioGroup2ValorUnitario->setItemIndex(1);
    janela->cxRadioGroup3->setItemIndex(0);
    (*dialogs).answer(mrYes, "sobrepor os Valores do Último Processamento");
    janela->SpeedButton1->click();
    DBGrid* g = janela->EditorInventario->cxGridInventario;
    auto& q = janela->EditorInventario->Q_InventarioEFD;
    EXPECT_EQ(Ordenadas(LinhasDaGrade(g)),
              Ordenadas({{p, "KG", "3,500", "2,000000", "7,00"}, {a, "UN", "4,000", "0,500000", "2,00"}}));
    const auto valor = [&](const char* coluna, const std::string& item) {
        return c
            .selectValue(std::string("SELECT ") + coluna +
                             " FROM OBRIX_FIS.INVENTARIO_EFD WHERE COD_ITEM = :i",
                         Valores({{"i", item}}))
            .asFloat();
    };

    // A's own edits, one after the other on the same line, are saved: each keys the line as the
    // previous save left it.
    ASSERT_TRUE(q.locate("COD_ITEM", a));
    q.fieldByName("VL_UNIT").setValue(0.335);
    q.post();
    q.fieldByName("QTD").setValue(3.0);
    q.post();
    EXPECT_DOUBLE_EQ(valor("VL_UNIT", a), 0.335);
    EXPECT_DOUBLE_EQ(valor("QTD", a), 3);
    EXPECT_DOUBLE_EQ(valor("VL_ITEM", a), 1.01);

    // B builds the base date again while A is changing a line: A's save changes no row; A is told
    // and sees B's lines. A's value is nowhere.
    ASSERT_TRUE(q.locate("COD_ITEM", p));
    q.edit();
    q.fieldByName("QTD").setValue(9.0);
    b.Monta({{p, "Parafuso", "KG", 5, 3}, {a, "Arruela", "UN", 2, 1.25}});
    (*dialogs).answer(mrOk,
                      "A linha do inventário foi alterada ou excluída por outra sessão depois de mostrada "
                      "na grade: a alteração não foi gravada!");
    EXPECT_THROW(q.post(), platform::Abort);
    EXPECT_EQ(Ordenadas(LinhasDaGrade(g)),
              Ordenadas({{p, "KG", "5,000", "3,000000", "15,00"}, {a, "UN", "2,000", "1,250000", "2,50"}}));
    EXPECT_DOUBLE_EQ(valor("QTD", p), 5);
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INVENTARIO_EFD").asInt64(), 2);
    EXPECT_EQ((*dialogs).last()->kind, MsgKind::Warning);

    // B changes the quantity of a line A then changes too: A's save would overwrite B's; it is told.
    b.Executa("UPDATE OBRIX_FIS.INVENTARIO_EFD SET QTD = 6, VL_ITEM = 18 WHERE COD_ITEM = '" + p + "'");
    ASSERT_TRUE(q.locate("COD_ITEM", p));
    q.fieldByName("VL_UNIT").setValue(4.0);
    (*dialogs).answer(mrOk, "a alteração não foi gravada!");
    EXPECT_THROW(q.post(), platform::Abort);
    EXPECT_DOUBLE_EQ(valor("VL_UNIT", p), 3);
    ASSERT_TRUE(q.locate("COD_ITEM", p));
    EXPECT_EQ(g->textAt(q.recNo(), g->columnByName("colQtde")), "6,000");

    // B removes a line A then deletes: nothing is deleted, A is told and sees what is stored.
    b.Executa("DELETE FROM OBRIX_FIS.INVENTARIO_EFD WHERE COD_ITEM = '" + a + "'");
    ASSERT_TRUE(q.locate("COD_ITEM", a));
    (*dialogs)
        .answer(mrYes, "Deseja excluir registro?")
        .answer(mrOk, "A linha do inventário foi alterada ou excluída por outra sessão depois de mostrada na "
                      "grade: a exclusão não foi gravada!");
    EXPECT_THROW(janela->b_ExcluiProduto->click(), platform::Abort);
    EXPECT_EQ(LinhasDaGrade(g), (std::vector<Linha>{{p, "KG", "6,000", "3,000000", "18,00"}}));

    // B empties the base date ("Vazio") while A's grid shows a line: A's run is refused naming the
    // cause, no file is written, and the grid shows the stored lines (none).
    b.Monta({});
    ASSERT_EQ(g->rowCount(), 1);
    const auto recusada = [&] {
        EXPECT_TRUE(janela->B_Imprime->isEnabled());
        EsperaRecusa(janela, dialogs,
                     "Os Itens do Inventário - Registro H010 gravados para a Data Base 30/11/2024 não são "
                     "os mostrados na grade: foram montados novamente, alterados ou excluídos por outra "
                     "sessão");
        EXPECT_FALSE(std::filesystem::exists(arquivo));
    };
    recusada();
    EXPECT_EQ(g->rowCount(), 0);

    // B builds two lines while A's grid shows none: refused again; the grid shows B's lines.
    b.Monta({{p, "Parafuso", "KG", 1, 2.5}, {a, "Arruela", "UN", 8, 0.25}});
    recusada();
    const std::vector<Linha> grade = LinhasDaGrade(g);
    EXPECT_EQ(Ordenadas(grade),
              Ordenadas({{p, "KG", "1,000", "2,500000", "2,50"}, {a, "UN", "8,000", "0,250000", "2,00"}}));

    // The next run writes what the grid shows: H010 its lines, H005 their sum 2.50 + 2.00.
    // No account chosen for COD_CTA, which the company's profile requires: listed.
    (*dialogs)
        .answer(mrNo, "O arquivo foi gerado com algumas Inconsistências!")
        .answer(mrOk, "Processamento Concluído!");
    janela->B_ImprimeClick();
    EXPECT_TRUE(janela->ArquivoGerado);
    const ArquivoEFD arq = LeArquivoEFD(arquivo, "018");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(Ordenadas(LinhasH010(arq)), Ordenadas(grade));
    EXPECT_EQ(arq.Registros("H005").at(0).Campo("VL_INV"), "4,50");

    EXPECT_EQ((*dialogs).pending(), 0u) << "dialog answers left unused";
    clearModalActions();
    janela->free();
    application().processMessages();
}

} // namespace
