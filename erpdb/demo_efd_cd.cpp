// The demo rows of the EFD's blocks C and D beyond the documents of the base demo, in the demo
// month of the São Paulo group: the access key of the sale whose key was lost is given back (the
// EFD is generated once the period's documents are in order), NF-e numbers voided in the month
// (C100 of situation 05) and three electronic tax receipts (CF-e SAT, C800) of a SAT equipment,
// one of them cancelled.
#include <string>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace {

std::int64_t Um(Connection& conn, const std::string& sql, const Params& p = {}) {
    const auto v = conn.selectValue(sql, p);
    return v.isNull() ? 0 : v.asInt64();
}

} // namespace

void generateDemoEfdCd(Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    auto exec = [&](const std::string& sql, Params p = {}) { conn.execute(sql, p); };
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    const DateTime last = platform::lastDayOfMonth(first);
    const int sp = kDemoCompanies[0];
    Params e;
    e.set("e", sp);
    e.set("ini", first);
    e.set("fim", last);
    if (Um(conn, "SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", e) == 0) return;

    // The lost access key, rebuilt from the sale's own data.
    {
        Params p;
        p.set("ini", first);
        p.set("fim", last);
        auto cur = conn.openCursor(
            "SELECT N.ID_NOTA_FISCAL, N.SERIE, N.DOCUMENTO, N.DATA_EMISSAO, OBRIX.SO_NUMERO(E.CGC) FROM "
            "OBRIX_NFE.NOTA_FISCAL "
            "N "
            "JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.CODIGO_EMPRESA IN (1, "
            "2) "
            "AND TRIM(N.MODELO) = '55' AND N.CHAVE_ACESSO IS NULL AND N.DATA_EMISSAO BETWEEN :ini AND :fim",
            p);
        while (cur.next()) {
            const auto civil = cur.value(3).asDateTime().civil();
            Params u;
            u.set("id", cur.value(0));
            u.set("chave", accessKey("35", civil.year, civil.month, cur.value(4).asString(), "55",
                                     std::atoi(cur.value(1).asString().c_str()),
                                     std::atoll(cur.value(2).asString().c_str()), 1,
                                     static_cast<long long>(cur.value(0).asInt64() * 7907 % 100000000)));
            exec("UPDATE OBRIX_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :chave WHERE ID_NOTA_FISCAL = :id", u);
        }
    }

    // Three NF-e numbers of series 1 voided on the 20th, after the month's last number.
    {
        Params p;
        p.set("id", Um(conn, "SELECT NVL(MAX(ID_INUTILIZACAO_NFE), 0) + 1 FROM OBRIX_MAT.INUTILIZACAO_NFE"));
        p.set("e", sp);
        const std::int64_t ultimo =
            Um(conn,
               "SELECT MAX(TO_NUMBER(DOCUMENTO)) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = "
               ":e AND TIPO_DOCUMENTO = 1 AND TRIM(MODELO) = '55' AND SERIE = '1'",
               e);
        p.set("de", ultimo + 11);
        p.set("ate", ultimo + 13);
        p.set("d", DateTime::fromCivil(o.year, o.month, 20, 16, 30));
        exec("INSERT INTO OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, SERIE, "
             "NUMERO_INICIAL, "
             "NUMERO_FINAL, DATA, PROTOCOLO) VALUES (:id, :e, '55', '1', :de, :ate, :d, '135240000012345')",
             p);
    }

    // A SAT equipment of the counter and three receipts of the 18th, one cancelled.
    const std::int64_t pdv = Um(conn, "SELECT NVL(MAX(SEQUENCIAL_PDV), 0) + 1 FROM OBRIX_FIN.PDV");
    {
        Params p;
        p.set("pdv", pdv);
        p.set("e", sp);
        exec("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, MODELO, "
             "SAT_NUMERO_SERIE_EQUIPAMENTO) VALUES (:pdv, :e, 'SAT01', 'SAT Dimep D-SAT', '900012345')",
             p);
    }
    const std::int64_t material = Um(
        conn,
        "SELECT MIN(M.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'P' AND NOT EXISTS "
        "(SELECT 1 FROM OBRIX.PARAMETRO_LOG L WHERE L.CHAVE = TO_CHAR(M.CODIGO_MATERIAL) OR L.CHAVE IN "
        "(SELECT P.CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL))");
    if (material == 0) return;
    const std::string cnpj =
        conn.selectValue("SELECT OBRIX.SO_NUMERO(CGC) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e", e)
            .asString();
    DataWriter w(conn);
    const struct {
        const char* numero;
        double quantidade;
        const char* situacao;
    } recibos[] = {{"10231", 2, "A"}, {"10232", 1, "C"}, {"10233", 3, "A"}};
    std::int64_t cupom = Um(conn, "SELECT NVL(MAX(ID_CUPOM), 0) FROM OBRIX_PDV.CUPOM");
    for (const auto& r : recibos) {
        DocumentSpec d;
        d.empresa = sp;
        d.modelo = "59";
        d.serie = "1";
        d.documento = r.numero;
        d.emissao = DateTime::fromCivil(o.year, o.month, 18, 11, 0);
        d.situacaoNfe = r.situacao;
        d.chaveAcesso = accessKey("35", o.year, o.month, cnpj, "59", 1, std::atoll(r.numero), 1, 12345678);
        DocumentItemSpec it;
        it.material = material;
        it.quantidade = r.quantidade;
        it.valorUnitario = 18.9;
        it.cfop = 5102;
        d.itens = {it};
        const std::int64_t nf = w.document(d);
        ++sum.documents;
        ++sum.documentItems;
        Params p;
        p.set("c", ++cupom);
        p.set("e", sp);
        p.set("pdv", pdv);
        p.set("n", r.numero);
        p.set("d", d.emissao);
        p.set("nf", nf);
        exec("INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, DATA, "
             "SITUACAO) "
             "VALUES (:c, :e, :pdv, :n, :d, 'A')",
             p);
        exec(
            "UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_CUPOM = :c, SEQUENCIAL_PDV = :pdv WHERE ID_NOTA_FISCAL = :nf",
            p);
    }
}

} // namespace erpdb
