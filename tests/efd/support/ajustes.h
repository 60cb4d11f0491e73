#pragma once
// Adjustment lines, additional information, documents and per-state assessments written straight
// into the assessment's tables, for the block E tests.
#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "tests/efd/efd_fixture.h"

namespace efdtest {

struct HistoricoSpec {
    std::string descricao = "Outros débitos";
    std::string tipo = "D";
    int estorno = 0;
    int extraApuracao = 0;
    int efdGia = 1;
};

struct AjusteSpec {
    std::int64_t apuracao = 0;
    std::int64_t historico = 0;
    std::string codigo = "SP000099";
    double valor = 0;
    std::string origem{}; // empty: by hand
    int automatico = 0;
    std::string tipoAjuste{};
    std::string observacao{};
};

class Ajustes {
public:
    explicit Ajustes(platform::db::Connection& c) : c_(c) {}

    std::int64_t historico(const HistoricoSpec& h) {
        const std::int64_t id = ++historico_;
        platform::db::Params p = Valores({{"id", id},
                                          {"d", h.descricao},
                                          {"t", h.tipo},
                                          {"e", h.estorno},
                                          {"x", h.extraApuracao},
                                          {"g", h.efdGia}});
        c_.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
                   "EXTRA_APURACAO, EFD_GIA)"
                   " VALUES (:id, :d, :t, :e, :x, :g)",
                   p);
        return id;
    }
    std::int64_t ajuste(const AjusteSpec& a) {
        const std::int64_t id = ++item_;
        platform::db::Params p =
            Valores({{"id", id},
                     {"a", a.apuracao},
                     {"h", a.historico},
                     {"c", a.codigo},
                     {"v", a.valor},
                     {"o", a.origem.empty() ? platform::Variant() : platform::Variant(a.origem)},
                     {"au", a.automatico},
                     {"t", a.tipoAjuste.empty() ? platform::Variant() : platform::Variant(a.tipoAjuste)},
                     {"ob", a.observacao}});
        c_.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                   "ID_HISTORICO_ICMS,"
                   " VALOR, CODIGO_AJUSTE, ORIGEM, AUTOMATICO, TIPO_AJUSTE, OBSERVACAO)"
                   " VALUES (:id, :a, :h, :v, :c, :o, :au, :t, :ob)",
                   p);
        return id;
    }
    void informacao(std::int64_t ajuste, const std::string& documento, const std::string& processo) {
        platform::db::Params p =
            Valores({{"id", ++outro_}, {"i", ajuste}, {"d", documento}, {"n", processo}});
        c_.execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS_INF_ADICIONAIS (ID_HIST_ICMS_ADICIONAIS, "
            "ID_APURACAO_ICMS_ITEM,"
            " DOCUMENTO_ARRECADACAO, NUMERO_PROCESSO, ORIGEM_PROCESSO, DESCRICAO, DESCRICAO_COMPLEMENTAR)"
            " VALUES (:id, :i, :d, :n, 1, 'Processo', 'Complemento')",
            p);
    }
    void sql(const std::string& texto, platform::db::Params p = {}) { c_.execute(texto, p); }

private:
    platform::db::Connection& c_;
    std::int64_t historico_ = 90000, item_ = 90000, outro_ = 90000;
};

// The CAT 66 refund of the document `nota` in the assessment `apuracao`: an adjustment "PC"
// SP10090721 of 90.00 (500.00 at 18%) on the document's last book observation.
inline void AjusteCat66(platform::db::Connection& c, std::int64_t nota, std::int64_t apuracao) {
    platform::db::Params p = Valores({{"a", apuracao}, {"n", nota}});
    c.execute(
        "INSERT INTO OBRIX_NFE.NOTA_FISCAL_AJUSTE (ID_NOTA_FISCAL_AJUSTE, ID_NOTA_FISCAL, ID_APURACAO_ICMS, "
        "ID_OBSERVACAO_LIVRO, TIPO_AJUSTE, COD_AJUSTE, DECRICAO, BASE_CALCULO_ICMS, ALIQUOTA_ICMS, "
        "VALOR_ICMS, OUTROS_VALORES) SELECT 1, ID_NOTA_FISCAL, :a, MAX(ID_OBSERVACAO_LIVRO), 'PC', "
        "'SP10090721', 'Ressarcimento CAT 66', 500, 18, 90, 0 FROM OBRIX_FIS.OBSERVACAO_LIVRO WHERE "
        "ID_NOTA_FISCAL = :n GROUP BY ID_NOTA_FISCAL",
        p);
}

} // namespace efdtest
