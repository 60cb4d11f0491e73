// Block G of every row whose table has it ("003" to "018"): the CIAP control of the ICMS credit on
// fixed assets. G110 for the period when the establishment group has installments in it, each asset
// movement (G125) with the documents through which the asset entered (G130) and their items (G140).
#include "efd/layouts/blocos.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoG110() {
    static const TRegistroPlano plano{
        .Reg = "G110",
        .Filhos = {{.Reg = "G125",
                    .Filhos = {{.Reg = "G130",
                                .ParametrosPai = {{"tipo_mov", "TIPO_MOV"},
                                                  {"id_bem", "ID_BEM"},
                                                  {"vl_op", "VL_OP_TEXTO"}},
                                .Filhos = {{.Reg = "G140",
                                            .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"},
                                                              {"id_item_nota", "ID_ITEM_NOTA"},
                                                              {"vl_op", "VL_OP_TEXTO"}}}}}}}},
    };
    return plano;
}

} // namespace

TBlocoPlano BlocoG_018() {
    return {.Letra = "G", .Registros = {PlanoG110()}};
}

} // namespace efd
