// The DMA demo rows: the Bahia company's activity, tax office and municipality code, its
// accountant with the office address, and its closed demo month.
#include "erpdb/demo_declaracoes.h"

#include "platform/db/params.h"

namespace erpdb {

using platform::db::Connection;
using platform::db::Params;

void generateDemoDma(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int ba = empresaDe(conn, "BA");
    if (ba == 0) return;
    Params p;
    p.set("e", ba);
    conn.execute("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '4635402', CODIGO_INSPETORIA = '07' WHERE "
                 "CODIGO_EMPRESA = :e",
                 p);
    // The municipality codes of the state's own table for the Bahia cities.
    conn.execute("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '34501' WHERE UF = 'BA' AND NOME = 'Salvador'");
    conn.execute("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = LPAD(SUBSTR(CODIGO_MUNICIPIO_IBGE, 3), 5, '0') "
                 "WHERE UF = 'BA' AND CODIGO_GIA IS NULL");
    contador(conn, ba, o, "Marcelo Augusto Figueiredo", "258.369.147-50", "BA12457", "BA");
    p.set("cep", std::string("40015-970"));
    conn.execute(
        "UPDATE OBRIX_FIS.CONFIGURACAO_EXERCICIO SET CEP_ESCRITORIO_CONTABIL = (SELECT MIN(CP.CEP) FROM "
        "OBRIX_FIN.CEP CP JOIN OBRIX_FIN.CIDADE CI ON CI.ID_CIDADE = CP.ID_CIDADE WHERE CI.UF = 'BA'), "
        "END_ESCRITORIO_CONTABIL = 'Avenida Sete de Setembro', NUM_ESCRITORIO_CONTABIL = '1250', "
        "BAIRRO_ESCRITORIO_CONTABIL = 'Dois de Julho', FONE_ESCRITORIO_CONTABIL = '(71) 3321-0450' "
        "WHERE CODIGO_EMPRESA = :e",
        p);
    const std::int64_t apuracao = apuracaoDe(conn, ba, o);
    if (apuracao != 0) fechaApuracao(conn, apuracao);
}

} // namespace erpdb
