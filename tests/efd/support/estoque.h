#pragma once
// Warehouses, stock rows and stock movements written straight into the stock tables, for the
// inventory tests.
#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "tests/efd/efd_fixture.h"

namespace efdtest {

class Estoque {
public:
    explicit Estoque(platform::db::Connection& c) : c_(c) {
        c_.execute("INSERT INTO OBRIX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO, IMPRIME_INVENTARIO)"
                   " VALUES (9901, 'Inventariada', 1)");
        c_.execute("INSERT INTO OBRIX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO, IMPRIME_INVENTARIO)"
                   " VALUES (9902, 'Fora do inventário', 0)");
    }
    // A warehouse of the company; `terceiros` is the ownership of what it holds (1: own stock held
    // by the related entity).
    int almoxarifado(int empresa, int terceiros = 0, const platform::Variant& entidade = {}) {
        platform::db::Params p =
            Valores({{"a", ++almoxarifado_}, {"e", empresa}, {"t", terceiros}, {"r", entidade}});
        c_.execute(
            "INSERT INTO OBRIX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, DESCRICAO, TERCEIROS,"
            " ID_ENTIDADE_RELACIONADA) VALUES (:a, :e, 'Depósito', :t, :r)",
            p);
        return almoxarifado_;
    }
    void familia(std::int64_t material, int familia = 9901) {
        platform::db::Params p = Valores({{"m", material}, {"f", familia}});
        c_.execute("UPDATE OBRIX_MAT.MATERIAL SET CODIGO_FAMILIA = :f WHERE CODIGO_MATERIAL = :m", p);
    }
    // An entry of `quantidade` worth `valor` into the warehouse on `data`.
    void entrada(int empresa, int almoxarifado, std::int64_t material, double quantidade, double valor,
                 platform::DateTime data = platform::DateTime::fromCivil(2024, 11, 5)) {
        platform::db::Params p = Valores({{"id", ++movimento_},
                                          {"e", empresa},
                                          {"a", almoxarifado},
                                          {"m", material},
                                          {"q", quantidade},
                                          {"v", valor},
                                          {"d", data}});
        c_.execute("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA,"
                   " CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR)"
                   " VALUES (:id, :e, :a, :m, :d, 'E', :q, :v)",
                   p);
        c_.execute("DELETE FROM OBRIX_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = :a AND CODIGO_MATERIAL = :m",
                   p);
        c_.execute("INSERT INTO OBRIX_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE)"
                   " VALUES (:a, :m, :q)",
                   p);
    }

    // An exit of `quantidade` out of the warehouse on `data` (the stock row stays as it is).
    void saida(int empresa, int almoxarifado, std::int64_t material, double quantidade,
               platform::DateTime data = platform::DateTime::fromCivil(2024, 11, 20)) {
        platform::db::Params p = Valores({{"id", ++movimento_},
                                          {"e", empresa},
                                          {"a", almoxarifado},
                                          {"m", material},
                                          {"q", quantidade},
                                          {"d", data}});
        c_.execute("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA,"
                   " CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR)"
                   " VALUES (:id, :e, :a, :m, :d, 'S', :q, 0)",
                   p);
    }

    // An own warehouse with 10 of `produto` worth 25.00, 3.5 of `material` worth 7.00 and 2 of
    // `fora` (an item outside the inventory) worth 2.00, and 4 more of `produto` worth 10.00 in the
    // warehouse of `deposito` (own stock held by that third party); answers the own warehouse.
    int comTerceiro(int empresa, std::int64_t deposito, std::int64_t produto, std::int64_t material,
                    std::int64_t fora) {
        const int proprio = almoxarifado(empresa);
        const int terceiro = almoxarifado(empresa, 1, platform::Variant(deposito));
        entrada(empresa, proprio, produto, 10, 25);
        entrada(empresa, terceiro, produto, 4, 10);
        entrada(empresa, proprio, material, 3.5, 7);
        entrada(empresa, proprio, fora, 2, 2);
        return proprio;
    }

private:
    platform::db::Connection& c_;
    int almoxarifado_ = 9900;
    std::int64_t movimento_ = 990000;
};

} // namespace efdtest
