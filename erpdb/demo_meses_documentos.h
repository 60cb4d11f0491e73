#pragma once
// The documents of the older months beyond the base demo's builders (demo_meses_documentos.cpp),
// and the pieces of the base month's areas they reuse with the month's date: the sales with ICMS-ST
// to the substitute's state and the export (demo_efd_primeira_st_ciap.cpp), the fixed assets of
// the CIAP, the fiscal printer's coupons (demo_efd_primeira_c300_d500.cpp), the SAT receipts and the
// freight rendered to a person of another state (demo_efd_cd.cpp).
#include <cstdint>
#include <string>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"

namespace erpdb::demo {

// Two sales of the company's product to customers in Rio de Janeiro with the ST retained for the
// state of the substitute's registration.
void vendasStRj(platform::db::Connection& conn, DataWriter& w, int empresa, const platform::DateTime& inicio);
// An export of the company's product with its invoice, declaration and bill of lading (1100); the
// export's note, or 0 when the database has no foreign customer or no product to export.
std::int64_t exportacao(platform::db::Connection& conn, DataWriter& w, int empresa,
                        const platform::DateTime& inicio);
// A forklift bought on the day, its ICMS credited through the CIAP: installment 1 of 48 in the month.
void bemCiap(platform::db::Connection& conn, DataWriter& w, int empresa, const platform::DateTime& dia,
             const std::string& codigo);
// The month's installment of an asset bought in an earlier month, of the value of its first.
void parcelaCiap(platform::db::Connection& conn, const std::string& codigo, const platform::DateTime& mes,
                 int parcela);
// The shop's fiscal printer: two days of coupons, each closed by its Z reduction.
void cuponsEcf(DemoBase& b);
// The counter's SAT equipment (made once) and three receipts of the 18th, one cancelled and replaced;
// the receipts' numbers run with the month.
void recibosSatDoMes(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w,
                     int empresa);
// A freight the company rendered to a person of another state who bought in the month, on a CT-e
// (model 57) or, before the CT-e, on a transport service note (model 07).
void freteAConsumidorDoMes(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum,
                           DataWriter& w, int empresa, const std::string& modelo);

// What the older month has beyond the base demo's documents, before it is calculated (the
// assessment :apuracao of the principal company): see demo_meses_documentos.cpp.
void insereDocumentosDoAno(DemoBase& b, const MesAnteriorDemo& mes, std::int64_t apuracao);
// The NF-e numbers of the principal company voided in the month, after every other document of the
// month (the next NF-e of the month follows them).
void inutilizaNumerosDoMes(DemoBase& b, const MesAnteriorDemo& mes);

// The CIAP beyond the forklifts' installments (demo_meses_ciap.cpp): the overhead crane's
// installments (its last in November 2016) and the sale of a forklift in November 2018.
void ciapSaidasDoMes(DemoBase& b, int empresa, const platform::DateTime& inicio);
// The month's CIAP credit as an adjustment line of the company's assessment entered by hand (E111),
// after every document of the month and before it is calculated (with `consolida` the companies of
// the CNPJ and registration, as the calculation reads them).
void creditoCiapDoMes(DemoBase& b, int empresa, const platform::DateTime& inicio, bool consolida);
// The CIAP credit of every older month from 2012 on, each month calculated and closed again: the
// first generation's assets reach those months' installments after the months are made.
void creditoCiapDosMesesAnteriores(DemoBase& b);
// The base month's installment of the forklift of December 2023 and the base month's CIAP credit.
void ciapDoMesBase(DemoBase& b, int empresa);
// A purchase of an input billed for a future delivery on the 6th (CFOP 1922): no goods move.
void faturamentoParaEntregaFutura(DemoBase& b, int empresa, const platform::DateTime& inicio);
// The base month's export with its declaration and its purchase of wheat in sacks billed for a
// future delivery; neither moves the base month's stock (the documents' summary counts them).
void exportacaoEEntregaFuturaDoMesBase(DemoBase& b, int empresa);

} // namespace erpdb::demo
