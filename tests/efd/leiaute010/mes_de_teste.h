#pragma once
// The small month the tests of layouts "010" to "014" share: the accountant with the e-mail 0100
// requires, an incoming model-01 note with its items (C100, C170), an own NF-e to a client of
// another state (C100 and C190 only), and a card sale of the point of sale (1600).
#include <cstdint>
#include <string>

#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace efdtest {

struct MesDeTeste {
    std::int64_t material = 0;
    std::int64_t cliente = 0;
    std::int64_t operadora = 0; // the card operator (an entity)
};

inline MesDeTeste EscreveMesDeTeste(erpdb::Fixture& f, int empresa, int ano, const std::string& cest = {}) {
    using platform::DateTime;
    MesDeTeste m;
    f.participant({.nome = "Contador de Teste",
                   .tipo = "F",
                   .cpfCnpj = "12345678909",
                   .email = "contador@escritorio.com.br"});
    const auto fornecedor = f.participant({.nome = "Fornecedor Ltda", .uf = "MG"});
    m.cliente = f.participant({.nome = "Cliente Ltda", .uf = "RJ"});
    m.operadora = f.participant({.nome = "Operadora de Cartões SA"});
    m.material = f.item({.nome = "Parafuso", .cest = cest});
    f.document({.empresa = empresa,
                .saida = false,
                .participante = fornecedor,
                .modelo = "01",
                .emissao = DateTime::fromCivil(ano, 11, 3),
                .itens = {{.material = m.material,
                           .quantidade = 10,
                           .valorUnitario = 5,
                           .cfop = 2102,
                           .aliquotaIcms = 12}}});
    f.document({.empresa = empresa,
                .participante = m.cliente,
                .emissao = DateTime::fromCivil(ano, 11, 8),
                .itens = {{.material = m.material,
                           .quantidade = 2,
                           .valorUnitario = 30,
                           .cfop = 6102,
                           .aliquotaIcms = 12}}});
    platform::db::Params p;
    p.set("e", empresa);
    p.set("o", m.operadora);
    p.set("d", DateTime::fromCivil(ano, 11, 30));
    f.connection().execute(
        "INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, NUMERO_CUPOM, DATA, VALOR) "
        "VALUES (1, :e, '1', :d, 150)",
        p);
    f.connection().execute("INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
                           "CARTAO_OPERADORA, CARTAO_TARIFA, VALOR) VALUES (1, 1, :o, 2.5, 150)",
                           p);
    return m;
}

// The item code the file gives a material (the database's first or last, MIN or MAX): its
// principal product's code when it is of type "P", else "M" and its number.
inline std::string ItemDoMaterial(platform::db::Connection& c, const char* extremo) {
    return c
        .selectValue(std::string("SELECT NVL(MAX(P.CODIGO_PRODUTO), 'M' || TO_CHAR(M.CODIGO_MATERIAL)) FROM "
                                 "OBRIX_MAT.MATERIAL M LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = "
                                 "M.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 1) = 1 AND M.TIPO_MATERIAL = 'P' "
                                 "WHERE M.CODIGO_MATERIAL = (SELECT ") +
                     extremo + "(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL) GROUP BY M.CODIGO_MATERIAL")
        .asString();
}

// Whether the product (its code) has no technical sheet yet.
inline bool SemFicha(platform::db::Connection& c, const std::string& produto) {
    platform::db::Params s;
    s.set("produto", produto);
    return c.selectValue("SELECT COUNT(*) FROM OBRIX_PCP.FICHA_TECNICA_ITEM F JOIN OBRIX_VEN.PRODUTO P "
                         "ON P.SEQUENCIAL_PRODUTO = F.SEQUENCIAL_PRODUTO WHERE P.CODIGO_PRODUTO = :produto",
                         s)
               .asInt64() == 0;
}

// A technical sheet for the product (its code): a quarter of the database's first and of its last
// material per unit (the compositions of 0210).
inline void FichaDePrimeiroEUltimoMaterial(platform::db::Connection& c, const std::string& produto) {
    platform::db::Params s;
    s.set("produto", produto);
    for (const char* extremo : {"MIN", "MAX"})
        c.execute(std::string("INSERT INTO OBRIX_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, "
                              "SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, QUANTIDADE) SELECT "
                              "(SELECT NVL(MAX(ID_FICHA_TECNICA_ITEM), 0) + 1 FROM "
                              "OBRIX_PCP.FICHA_TECNICA_ITEM), P.SEQUENCIAL_PRODUTO, (SELECT ") +
                      extremo +
                      "(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL), 0.25 FROM OBRIX_VEN.PRODUTO P "
                      "WHERE P.CODIGO_PRODUTO = :produto",
                  s);
}

} // namespace efdtest
