#pragma once
// Functions of the assessment package OBRIX_FIS.PKG_APURACAO_ICMS that the assessment windows
// read inside their SQL:
//
//   OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_EFD_FISCAL(data)   EFD ICMS/IPI layout code in force
//                                                               for the date ("002" .. "018")
//   OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_PGVAT(data)        PGVAT layout code ("01")
//   OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_DIEF(data)         DIEF layout version of the date
//   OBRIX_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA(empresa, data_final)
//                                                               due date of the FUNDEINFRA payment
//
// A Null date gives Null. The functions are registered by erpdb::registerPackages, with the
// procedures that calculate a period (packages_apuracao_calculo.cpp: FEEF, FUNDERSUL, FUNDEINFRA,
// own operations, ICMS ST, DIFAL/FCP, the Portaria CAT 66 adjustments and the fiscal
// inconsistencies of a period).
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/registry.h"

namespace erpdb {

// EFD ICMS/IPI layout code of the period that contains the date, after the official table of
// layout versions: "002" 2009, "003" 2010, "004" 2011, "005" January to June 2012, "006" July
// to December 2012, "007" 2013 ... "018" 2024. Dates before 2009 give "002" and dates after
// 2024 "018", the first and the latest layouts the system writes.
std::string versaoEfdFiscal(const platform::DateTime& data);

// PGVAT layout code of the date: "01", the one layout.
std::string versaoPgvat(const platform::DateTime& data);

// DIEF layout version of the date: "DIEF" followed by the year of the layout ("DIEF2024"), the
// version of the year in force (from 2009 on).
std::string versaoDief(const platform::DateTime& data);

// Due date of the FUNDEINFRA contribution of a period that ends on dataFinal: the day of
// OBRIX_VEN.PARAMETROS.DATA_VENCIMENTO of the company in the month after the period (clamped
// to that month's last day), the 10th of that month when the company has none.
platform::DateTime vencimentoFundeinfra(int diaParametro, const platform::DateTime& dataFinal);

namespace detail {
void registerApuracaoPackages(platform::db::Registry& r);
// The computing procedures and the inconsistency table function (packages_apuracao_calculo.cpp).
void registerApuracaoCalculoPackages(platform::db::Registry& r);
} // namespace detail

} // namespace erpdb
