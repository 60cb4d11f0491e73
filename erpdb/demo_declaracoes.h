#pragma once
// The demo rows of the state declarations DIME (Santa Catarina), DMA (Bahia), DIEF and PGVAT
// (Pará), each read from what the base demo made (erpdb/demo_dime.cpp, demo_dma.cpp,
// demo_dief.cpp, demo_pgvat.cpp).
#include <cstdint>
#include <string>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/db/connection.h"

namespace erpdb {

void generateDemoDime(platform::db::Connection& conn, const DemoOptions& o);
void generateDemoDma(platform::db::Connection& conn, const DemoOptions& o);
void generateDemoDief(platform::db::Connection& conn, const DemoOptions& o);
void generateDemoPgvat(platform::db::Connection& conn, const DemoOptions& o);
// All four, in the order their rows need (erpdb/demo.cpp calls it).
void generateDemoDeclaracoes(platform::db::Connection& conn, const DemoOptions& o);

namespace demo_declaracoes {
// The company of the state (0 when the demo has none) and its principal assessment of the
// demo month (0 when none).
int empresaDe(platform::db::Connection& conn, const std::string& uf);
std::int64_t apuracaoDe(platform::db::Connection& conn, int empresa, const DemoOptions& o);
// An adjustment line of the assessment (its history, debit "D" or credit "C", made for it) with
// its code of the state's table of assessment adjustments.
void ajuste(platform::db::Connection& conn, std::int64_t apuracao, const std::string& tipo,
            const std::string& descricao, const std::string& fundamentacao, double valor,
            const std::string& observacao, const std::string& codigo);
// Fills the assessment's totals from its documents (own ICMS of the valid documents) and
// closes the period, as a tax user hands over a closed month; leaves a closed one as it is.
void fechaApuracao(platform::db::Connection& conn, std::int64_t apuracao);
// The next value of the sequence above every key the table already holds (rows written with
// keys of their own do not collide with the sequence's later values).
std::int64_t proximaChave(platform::db::Connection& conn, const std::string& sequencia,
                          const std::string& tabela, const std::string& coluna);
// The demo accountant's CPF as the user types it, punctuated ("000.000.000-00").
std::string cpfContador();
// The accountant of the company's fiscal-year configuration of the demo year (the row is
// created when the year has none).
void contador(platform::db::Connection& conn, int empresa, const DemoOptions& o, const std::string& nome,
              const std::string& cpf, const std::string& crc, const std::string& uf);
// The item `it` with neither ICMS nor PIS/COFINS levied: ICMS CST 41 of a national good, PIS and
// COFINS CST 08 (no incidence), at zero rates, as an export or the sale of a fixed asset carries.
inline DocumentItemSpec itemSemIncidencia(DocumentItemSpec it) {
    it.cstIcms = "041";
    it.aliquotaIcms = 0;
    it.cstPis = "08";
    it.aliquotaPis = 0;
    it.cstCofins = "08";
    it.aliquotaCofins = 0;
    return it;
}
} // namespace demo_declaracoes

} // namespace erpdb
