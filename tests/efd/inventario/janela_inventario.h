#pragma once
// What the inventory tests of the EFD windows share: a window created the way the launch creates
// it for November 2024, and a period of a company ready for block H (the shared window set-up, the
// accountant register 0100 requires, 3.5 kg of screws worth 7.00 in the company's warehouse).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "efd/layouts/tf_exportacaoefd301.h"
#include "efd/layouts/tf_exportacaoefd303.h"
#include "efd/layouts/tf_exportacaoefd306.h"
#include "efd/layouts/tf_exportacaoefd308.h"
#include "efd/layouts/tf_exportacaoefd316.h"
#include "efd_fixture.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "support/estoque.h"
#include "tests/support/janela_teste.h"

namespace efdtest {

// An inventory line as the grid's cells and the file's H010 show it: COD_ITEM, UNID, QTD, VL_UNIT,
// VL_ITEM.
using Linha = std::vector<std::string>;

// The grid's lines as its cells show them, in the grid's order.
inline std::vector<Linha> LinhasDaGrade(platform::ui::DBGrid* g) {
    std::vector<Linha> v;
    for (int r = 1; r <= g->rowCount(); ++r) {
        Linha l;
        for (const char* c : {"colCodigo", "colUnid", "colQtde", "colValor", "colTotal"})
            l.push_back(g->textAt(r, g->columnByName(c)));
        v.push_back(l);
    }
    return v;
}

// The file's H010 lines, in the file's order.
inline std::vector<Linha> LinhasH010(const ArquivoEFD& a) {
    std::vector<Linha> v;
    for (const auto& l : a.Registros("H010"))
        v.push_back(
            {l.Campo("COD_ITEM"), l.Campo("UNID"), l.Campo("QTD"), l.Campo("VL_UNIT"), l.Campo("VL_ITEM")});
    return v;
}

inline std::vector<Linha> Ordenadas(std::vector<Linha> v) {
    std::sort(v.begin(), v.end());
    return v;
}

using CriaJanelaEFD =
    std::function<TF_ExportacaoEFD316*(int empresa, int apuracao, const std::string& caminho)>;

// A window of one code for November of `ano`, created as the launch creates it.
template <class Janela> CriaJanelaEFD CriaJanela(int ano = 2024) {
    return [ano](int empresa, int apuracao, const std::string& caminho) -> TF_ExportacaoEFD316* {
        return platform::ui::Form::create<Janela>(
            nullptr, empresa, apuracao, 1, platform::DateTime::fromCivil(ano, 11, 1),
            platform::DateTime::fromCivil(ano, 11, 30), caminho, platform::Variant());
    };
}

// A window of a test's table: its class, its layout code and its creation.
struct JanelaEFD {
    const char* classe;
    const char* leiaute;
    CriaJanelaEFD cria;
};

// The windows of layouts "014", "015" and "016".
inline std::vector<JanelaEFD> Janelas014a016() {
    return {{"TF_ExportacaoEFD303", "014", CriaJanela<TF_ExportacaoEFD303>()},
            {"TF_ExportacaoEFD306", "015", CriaJanela<TF_ExportacaoEFD306>()},
            {"TF_ExportacaoEFD308", "016", CriaJanela<TF_ExportacaoEFD308>()}};
}

// A statement run with the values bound in place (`Valores`).
inline void Executa(platform::db::Connection& c, const std::string& sql, platform::db::Params p) {
    c.execute(sql, p);
}

// The company's Block K start date.
inline void VigenciaBlocoK(platform::db::Connection& c, int empresa, const platform::DateTime& data) {
    Executa(c, "UPDATE OBRIX_FIS.EMPRESA SET DATA_VIGENCIA_BLOCO_K = :d WHERE CODIGO_EMPRESA = :e",
            Valores({{"d", data}, {"e", empresa}}));
}

// "Montar Inventário" with the inclusion option `opcao`, its question confirmed.
inline void MontaInventario(TF_ExportacaoEFD316* janela, platform::ui::ScopedScriptedDialogs& dialogs,
                            int opcao, const char* pergunta) {
    janela->cxRadioGroup3->setItemIndex(opcao);
    dialogs->answer(platform::ui::mrYes, pergunta);
    janela->SpeedButton1->click();
}

// "Gerar Arquivo" refused: the cause's message, then the run's own, and the window answers that
// it wrote nothing.
inline void EsperaRecusa(TF_ExportacaoEFD316* janela, platform::ui::ScopedScriptedDialogs& dialogs,
                         const std::string& causa) {
    dialogs->answer(platform::ui::mrOk, causa).answer(platform::ui::mrOk, "Erro ao tentar gerar o arquivo!");
    EXPECT_THROW(janela->B_ImprimeClick(), platform::Abort);
    EXPECT_FALSE(janela->ArquivoGerado);
}

// Block H ticked again after the company's Block K start date reached the base date: the stored
// lines are shown read-only, H010 unticked and locked, and no line can be added.
inline void EsperaInventarioSomenteLeitura(TF_ExportacaoEFD316* janela) {
    janela->CheckBox2->setChecked(false);
    janela->CheckBox2->setChecked(true);
    EXPECT_FALSE(janela->chkRegistroH010->checked());
    EXPECT_FALSE(janela->chkRegistroH010->isEnabled());
    EXPECT_FALSE(janela->b_AdicionaProduto->isVisibleTo(janela));
    EXPECT_TRUE(janela->EditorInventario->cxGridInventario->readOnly());
}

// A period of its own for one case, over the shared window set-up (opened with it, closed and
// checked when it ends).
struct PeriodoInventario : testsupport::AmbienteJanela {
    int empresa = 0;
    std::int64_t apuracao = 0;
    std::int64_t material = 0;
    Estoque estoque{f.connection()};

    PeriodoInventario() {
        Abre();
        empresa = f.company({.razaoSocial = "Alfa Ltda"});
        apuracao = f.assessment({.empresa = empresa});
        Contador(f);
        material = f.item({.nome = "Parafuso", .unidade = "KG"});
        estoque.familia(material);
        estoque.entrada(empresa, estoque.almoxarifado(empresa), material, 3.5, 7);
    }
    ~PeriodoInventario() { Fecha(); }
};

} // namespace efdtest
