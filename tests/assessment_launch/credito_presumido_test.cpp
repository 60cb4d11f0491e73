// The presumed-credit bulk change: the window's choices reach the database procedure, which
// really changes the ticked items (key 99) and leaves the others alone; the confirmations, the
// refusals, and the rate that forces the recalculation of base and value.
#include "tests/assessment_launch/janela.h"

#include "assessment/f_ajuste_credito_presumido.h"

using namespace platform::ui;
using platform::Variant;

namespace {

using obxtest::clica;

class CreditoPresumido : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        auto& c = f.connection();
        const int emp = f.company({});
        const auto cli = f.participant({});
        const auto mat = f.item({.codigoProduto = "auto"});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cli,
                    .itens = {{.material = mat, .quantidade = 10, .valorUnitario = 100},
                              {.material = mat, .quantidade = 5, .valorUnitario = 100},
                              {.material = mat, .quantidade = 2, .valorUnitario = 100}}});
        auto cur = c.openCursor("SELECT ID_ITEM_NOTA FROM OBRIX_NFE.ITEM_NOTA ORDER BY ID_ITEM_NOTA");
        while (cur.next())
            itens.push_back(cur.value(0).asInt64());
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO)"
                  " VALUES (30, 'Crédito outorgado', 'C', 0)");
        marca();
        janela = Form::create<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito>();
        janela->V_TipoNota = "S";
        janela->RecarregaItens = [this](const std::string& tipo) { recarregado = tipo; };
        janela->FormShow();
    }
    void TearDown() override {
        janela->free();
        JanelaDetalhe::TearDown();
    }
    // The first two items are ticked (the detail window lists them under key 99 before each
    // opening; the procedure's commit empties the session's key lists).
    void marca() {
        f.connection().execute("DELETE FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 99");
        for (std::size_t i = 0; i < 2; ++i)
            f.connection().execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (99, " +
                                   std::to_string(itens[i]) + ")");
    }
    // The item's presumed-credit columns, as "doc|apuracao|historico|aliquota|base|valor".
    std::string item(std::size_t i) {
        return valor("SELECT COD_AJUSTE_CREDITO_PRESUMIDO || '|' || COD_AJUSTE_PRESUMIDO_APURACAO || '|' ||"
                     " ID_HISTORICO_CRED_PRESUMIDO || '|' || ALIQUOTA_CREDITO_PRESUMIDO || '|' || "
                     "BASE_CREDITO_PRESUMIDO"
                     " || '|' || VALOR_CREDITO_PRESUMIDO FROM OBRIX_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = " +
                     std::to_string(itens[i]));
    }
    std::vector<std::int64_t> itens;
    TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito* janela = nullptr;
    std::string recarregado;
};

TEST_F(CreditoPresumido, EveryColumnChangesOnTheTickedItemsOnly) {
    auto& w = *janela;
    const std::string intocado = item(2);
    EXPECT_FALSE(w.Edt_CodigoAjuste->isEnabled());
    w.ckbCodAjusteDocFiscal->setChecked(true);
    w.Edt_CodigoAjuste->setText("SP10090721");
    w.ckbCodAjusteApuracaoICMS->setChecked(true);
    w.Edt_CodigoAjusteApuracao->setText("SP020799");
    w.ckbHistorico->setChecked(true);
    w.Edt_Historico->setText("30");
    w.ckbAliquota->setChecked(true);
    // The rate brings the recalculation of base and value with it.
    EXPECT_TRUE(w.ckbAtualizaBaseCalculo->isChecked());
    EXPECT_FALSE(w.ckbAtualizaBaseCalculo->isEnabled());
    w.Edt_Aliquota->setText("4");
    clica(w.B_Grava);
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_EQ(w.Lbl_Historico->caption(), "Crédito outorgado");
    EXPECT_EQ(item(0), "SP10090721|SP020799|30|4|1000|40");
    EXPECT_EQ(item(1), "SP10090721|SP020799|30|4|500|20");
    EXPECT_EQ(item(2), intocado);
    EXPECT_EQ(recarregado, "S");
    // The business rows of the items carry the codes and the history too.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_VEN.ITEM_SAIDA_PRODUTO WHERE COD_AJUSTE_CREDITO_PRESUMIDO = "
                    "'SP10090721'"
                    " AND ID_HISTORICO_CRED_PRESUMIDO = 30"),
              valor("SELECT COUNT(*) FROM OBRIX_VEN.ITEM_SAIDA_PRODUTO WHERE ID_ITEM_NOTA IN (" +
                    std::to_string(itens[0]) + ", " + std::to_string(itens[1]) + ")"));

    // A ticked code left blank clears it on the ticked items, after the question.
    marca();
    w.V_TipoNota = "S"; // emptied when the window closed; the detail window sets it before each show
    w.FormShow();
    w.ckbCodAjusteDocFiscal->setChecked(true);
    dialogs_->answer(mrNo, "Deseja mesmo limpar o campo \"Código Ajuste Doc. Fiscal\"");
    clica(w.B_Grava);
    EXPECT_EQ(item(0), "SP10090721|SP020799|30|4|1000|40");
    dialogs_->answer(mrYes, "Deseja mesmo limpar o campo \"Código Ajuste Doc. Fiscal\"");
    clica(w.B_Grava);
    EXPECT_EQ(item(0), "|SP020799|30|4|1000|40");

    // Only the recalculation is a valid change: a changed ICMS base gives a new base and value.
    f.connection().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CALCULO_ICMS = 800 WHERE ID_ITEM_NOTA = " +
                           std::to_string(itens[0]));
    marca();
    w.V_TipoNota = "S"; // emptied when the window closed; the detail window sets it before each show
    w.FormShow();
    w.ckbAtualizaBaseCalculo->setChecked(true);
    clica(w.B_Grava);
    EXPECT_EQ(item(0), "|SP020799|30|4|800|32");
    EXPECT_EQ(item(2), intocado);
}

TEST_F(CreditoPresumido, NothingTickedOrAnUnknownHistoryChangesNothing) {
    auto& w = *janela;
    const std::string antes = item(0);
    dialogs_->answer(mrOk, "Atenção! Nenhuma opção foi marcada. Por favor verifique!");
    clica(w.B_Grava);
    w.ckbHistorico->setChecked(true);
    w.Edt_Historico->setText("777");
    dialogs_->answer(mrOk, "Código Histórico 777 inválido ou não cadastrado.");
    clica(w.B_Grava);
    // A rate of "0" asks as a blank one does.
    w.FormShow();
    w.ckbAliquota->setChecked(true);
    w.Edt_Aliquota->setText("0");
    dialogs_->answer(mrNo, "Deseja mesmo limpar o campo \"Alíquota\"");
    clica(w.B_Grava);
    EXPECT_EQ(item(0), antes);
    EXPECT_EQ(recarregado, "");
}

} // namespace
