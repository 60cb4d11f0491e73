#pragma once
// What the two halves of block K (own production, blocok.cpp; joint production,
// blocok_conjunta.cpp) share: the layout K010 declares, the records each layout writes and what a
// produced or consumed item gives block 0.
#include <string>
#include <string_view>

#include "efd/layouts/blocos.h"

namespace efd::blocok {

// The layout indicator of K010: "0" simplified, "1" complete, "2" stock balances only.
inline constexpr std::string_view kSimplificado = "0";
inline constexpr std::string_view kCompleto = "1";
inline constexpr std::string_view kRestrito = "2";

// Whether block K has content this run (the assessment's GERA_BLOCO_K).
bool GeraBlocoK(TGeracaoEFD& g);

// The indicator the assessment asks for, read from K010's statement: by K010's rule from 2023, and
// before (the row's BlocoKSemSimplificado) the complete block or the stock balances, as 0000 and
// 0210 read BLOCO_K_COMPLETO.
std::string IndicadorLeiaute(TGeracaoEFD& g);

// Whether the layout writes the record. Every layout writes K001, K010, K100, K200 and K990; the
// simplified one adds the production (K220, K230, K250, K290, K291, K300, K301) without what it
// consumed (K235, K255, K292, K302) and without the reprocessing (K260, K265); the complete one
// writes them all.
bool NoLeiaute(std::string_view indicador, std::string_view reg);

// A produced item: 0200 lists it (key 10) and it is one of the block's items (key 15).
void ColetaProduto(TListasChave& listas, platform::db::Query& q);

// A consumed item (COD_ITEM, TIPO, CODIGO_MATERIAL, UNID): a material (TIPO "M") under its code
// with its number (key 6), any other a product (key 10); its unit (key 11); one of the block's
// items (key 15).
void ColetaInsumo(TListasChave& listas, platform::db::Query& q);

} // namespace efd::blocok
