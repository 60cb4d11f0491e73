#pragma once
// The month of the rate-difference tests: a company of São Paulo (with its accountant) sells on the
// 5th of November of `ano` 10 coffee makers of 100,00 to a consumer of Rio de Janeiro at the
// interstate 12 % against Rio's internal 18 % and its poverty fund's 2 %.
#include <cstdint>

#include "efd_fixture.h"

namespace efdtest {

struct VendaDifal {
    int empresa = 0;
    std::int64_t consumidor = 0, cafeteira = 0, venda = 0;
};

inline VendaDifal VendeAoConsumidorDoRio(erpdb::Fixture& f, int ano) {
    VendaDifal v;
    v.empresa =
        f.company({.razaoSocial = "Alfa Comércio Eletrônico Ltda", .inscricaoEstadual = "110.042.490.114"});
    Contador(f);
    v.consumidor = f.participant({.nome = "Maria da Silva",
                                  .tipo = "F",
                                  .uf = "RJ",
                                  .cep = "20040-020",
                                  .cidade = "Rio de Janeiro",
                                  .codigoMunicipioIbge = "3304557"});
    v.cafeteira = f.item({.nome = "Cafeteira elétrica", .ncm = "85167100"});
    v.venda = f.document({.empresa = v.empresa,
                          .participante = v.consumidor,
                          .emissao = platform::DateTime::fromCivil(ano, 11, 5),
                          .itens = {{.material = v.cafeteira,
                                     .quantidade = 10,
                                     .valorUnitario = 100,
                                     .cfop = 6108,
                                     .aliquotaIcms = 12,
                                     .aliquotaDifalDestino = 18,
                                     .aliquotaFcp = 2}}});
    return v;
}

} // namespace efdtest
