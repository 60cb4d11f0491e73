// The demo rows the GIA reads beyond the base demo: the GIA municipality codes of the demo
// cities, the companies' GIA data (program version, CNAE, taxpayer data of Mato Grosso), the
// accountants' accounting years, the GIA stock classes of the material families, and in the
// demo month of the São Paulo, Mato Grosso do Sul and Mato Grosso companies the operations
// every record of their layout needs: a sale into the free-trade zone of Manaus, a purchase
// from a rural producer and a freight service (DIPAM), an export with its registration,
// adjustment items with reimbursements and other-credit codes.
#include <string>

#include "erpdb/demo.h"
#include "erpdb/demo_declaracoes.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Params;

namespace {

std::int64_t Valor(platform::db::Connection& conn, const std::string& sql, const Params& p = {}) {
    const auto v = conn.selectValue(sql, p);
    return v.isNull() ? 0 : v.asInt64();
}

} // namespace

void generateDemoGia(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    auto exec = [&](const std::string& sql, Params p = {}) { conn.execute(sql, p); };
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    const DateTime last = platform::lastDayOfMonth(first);

    // GIA municipality codes of the demo cities and the state's region of the Mato Grosso GIA.
    static const char* municipios[][2] = {{"São Paulo", "10000"},    {"Campinas", "24470"},
                                          {"Campo Grande", "08320"}, {"Dourados", "08630"},
                                          {"Cuiabá", "09102"},       {"Rondonópolis", "09731"}};
    for (auto& m : municipios) {
        Params p;
        p.set("nome", std::string(m[0]));
        p.set("gia", std::string(m[1]));
        exec(erpdbSql().text("gia/cidade_codigo_gia"), p);
    }
    exec(erpdbSql().text("gia/estado_regiao"));

    // The companies' GIA data.
    exec(erpdbSql().text("gia/empresa_versao_diretor"));
    exec(erpdbSql().text("gia/empresa_dados_gia"));
    {
        Params p;
        p.set("ini", DateTime::fromCivil(o.year, 1, 1));
        p.set("fim", DateTime::fromCivil(o.year, 12, 31));
        exec(erpdbSql().text("gia/configuracao_exercicio"), p);
    }

    // Material families and their GIA stock classes: bought materials are raw materials (goods
    // for resale at the Mato Grosso trading company), produced ones finished products.
    exec(erpdbSql().text("gia/familia_materias_primas"));
    exec(erpdbSql().text("gia/familia_produtos_acabados"));
    exec(erpdbSql().text("gia/material_familia"));
    exec(erpdbSql().text("gia/classificacao_materias_primas"));
    exec(erpdbSql().text("gia/classificacao_produtos_acabados"));
    exec(erpdbSql().text("gia/classificacao_mercadorias_mt"));

    // The GIA's adjustment histories: other credits of São Paulo codes, one carrying
    // reimbursement records, one of a code ending in 99 with its legal basis.
    exec(erpdbSql().text("gia/historico_ressarcimento"));
    exec(erpdbSql().text("gia/historico_credito_outorgado"));
    exec(erpdbSql().text("gia/historico_diferencial_ativo"));

    DataWriter w(conn);
    // Keys from the tables' sequences, as the windows draw them.
    auto proximo = [&](const char* sequencia) { return Valor(conn, erpdbSql().text(sequencia)); };
    auto item = [&](std::int64_t apuracao, int historico, double valor, const std::string& obs,
                    const std::string& codigo) {
        const std::int64_t id = proximo("sequencia/apuracao_icms_item");
        Params p;
        p.set("id", id);
        p.set("a", apuracao);
        p.set("h", historico);
        p.set("v", valor);
        p.set("o", obs);
        p.set("cod", codigo);
        exec(erpdbSql().text("demo/insere_apuracao_icms_item"), p);
        return id;
    };
    auto apuracaoDe = [&](const std::string& uf) {
        Params p;
        p.set("uf", uf);
        p.set("ini", first);
        return Valor(conn, erpdbSql().text("gia/apuracao_da_uf"), p);
    };
    auto empresaDe = [&](const std::string& uf) {
        Params p;
        p.set("uf", uf);
        return static_cast<int>(Valor(conn, erpdbSql().text("demo/empresa_da_uf"), p));
    };

    // Each line with its code of the state's table of assessment adjustments (UF, 0 for the
    // own operations, the kind of adjustment: 0 other debits, 2 other credits, and the
    // occurrence): in São Paulo the reimbursement of tax withheld of a substituted taxpayer,
    // other credits and the rate differential of goods for the fixed assets; in Mato Grosso do
    // Sul and Mato Grosso the other-hypotheses codes of the kind.
    static const struct {
        const char* uf;
        const char* ressarcimento;
        const char* outorgado;
        const char* diferencial;
    } codigos[] = {{"SP", "SP020719", "SP020799", "SP000207"},
                   {"MS", "MS029999", "MS029999", "MS009999"},
                   {"MT", "MT022499", "MT022499", "MT009999"}};
    for (const auto& c : codigos) {
        const std::string uf = c.uf;
        const std::int64_t apuracao = apuracaoDe(uf);
        if (apuracao == 0) continue;
        const std::int64_t ressarcimento =
            item(apuracao, 901, 1840.35, "Pedido de ressarcimento do mês", c.ressarcimento);
        item(apuracao, 902, 612.40, "Crédito outorgado", c.outorgado);
        item(apuracao, 903, 230.10, "Diferencial de alíquota do ativo imobilizado", c.diferencial);
        if (uf != "SP") continue;
        static const char* linhas[][3] = {{"Q25", "110042490114", "102233"},
                                          {"Q25", "110987654110", "102250"}};
        const double valores[] = {1200.15, 640.20};
        for (int k = 0; k < 2; ++k) {
            Params p;
            p.set("id", proximo("sequencia/ressarcimento"));
            p.set("item", ressarcimento);
            p.set("tipo", std::string(linhas[k][0]));
            p.set("ie", std::string(linhas[k][1]));
            p.set("nf", std::string(linhas[k][2]));
            p.set("v", valores[k]);
            exec(erpdbSql().text("gia/insere_ressarcimento"), p);
        }
    }

    const int sp = empresaDe("SP");
    if (sp == 0) return;
    const DateTime dia = first + 9.0;

    // A sale into the free-trade zone of Manaus (exempt), to a partner with its municipality.
    ParticipantSpec manaus;
    manaus.nome = "Distribuidora Zona Franca Ltda";
    manaus.cpfCnpj = "04252011000110";
    manaus.inscricaoEstadual = "041234561";
    manaus.uf = "AM";
    manaus.cep = "69005-000";
    manaus.cidade = "Manaus";
    sum.participants += 2;
    manaus.codigoMunicipioIbge = "1302603";
    const std::int64_t am = w.participant(manaus);
    {
        Params p;
        p.set("id", am);
        exec(erpdbSql().text("gia/entidade_zona_franca"), p);
    }
    const std::int64_t material = Valor(conn, erpdbSql().text("demo/produto_sem_parametro"));
    DocumentSpec zfm;
    zfm.empresa = sp;
    zfm.participante = am;
    zfm.emissao = dia;
    DocumentItemSpec zi;
    zi.material = material;
    zi.quantidade = 12;
    zi.valorUnitario = 415.50;
    zi.cfop = 6109;
    zi.cstIcms = "040";
    zfm.itens = {zi};
    w.document(zfm);
    ++sum.documents;
    ++sum.documentItems;

    // A purchase of cattle from a rural producer of São Paulo (DIPAM 11).
    ParticipantSpec produtor;
    produtor.nome = "Sebastião Rodrigues de Campos";
    produtor.tipo = "F";
    produtor.cpfCnpj = "11144477735";
    produtor.uf = "SP";
    produtor.cep = "13010-111";
    produtor.cidade = "Campinas";
    produtor.codigoMunicipioIbge = "3509502";
    const std::int64_t pr = w.participant(produtor);
    {
        Params p;
        p.set("id", pr);
        exec(erpdbSql().text("gia/insere_propriedade_rural"), p);
    }
    DocumentSpec gado;
    gado.empresa = sp;
    gado.saida = false;
    gado.participante = pr;
    gado.emissao = dia;
    gado.modelo = "55";
    DocumentItemSpec gi;
    gi.material = Valor(conn, erpdbSql().text("demo/material_sem_parametro"));
    gi.quantidade = 40;
    gi.valorUnitario = 2850;
    gi.cfop = 1101;
    gi.cstIcms = "090";
    gi.aliquotaIcms = 0;
    gado.itens = {gi};
    const std::int64_t nfGado = w.document(gado);
    ++sum.documents;
    ++sum.documentItems;
    {
        Params p;
        p.set("nf", nfGado);
        exec(erpdbSql().text("gia/nota_entrada_produtor_rural"), p);
    }

    // A freight service each of the São Paulo and Mato Grosso companies rendered with its own
    // fleet, begun in its own state (DIPAM 23, Anexo I).
    for (const char* uf : {"SP", "MT"}) {
        const int empresa = empresaDe(uf);
        if (empresa == 0) continue;
        Params q;
        q.set("uf", std::string(uf));
        const std::int64_t cliente = Valor(conn, erpdbSql().text("demo/cliente_da_uf"), q);
        if (cliente == 0) continue;
        DocumentSpec frete;
        frete.empresa = empresa;
        frete.participante = cliente;
        frete.modelo = "57";
        frete.emissao = dia;
        DocumentItemSpec fi;
        fi.descricao = "Prestação de serviço de transporte";
        fi.unidade = "UN";
        fi.valorUnitario = 1380;
        fi.cfop = 5353;
        fi.aliquotaIcms = 12;
        frete.itens = {fi};
        const std::int64_t nfFrete = w.document(frete);
        ++sum.documents;
        ++sum.documentItems;
        Params p;
        p.set("nf", nfFrete);
        p.set("cidade", std::string(std::string(uf) == "SP" ? "São Paulo" : "Cuiabá"));
        exec(erpdbSql().text("gia/insere_cte"), p);
    }

    // An export of the month with its registration (record 31).
    const std::int64_t exterior = Valor(conn, erpdbSql().text("demo/entidade_exterior"));
    if (exterior > 0) {
        DocumentSpec exp;
        exp.empresa = sp;
        exp.participante = exterior;
        exp.emissao = dia;
        exp.itens = {demo_declaracoes::itemSemIncidencia(
            {.material = material, .quantidade = 20, .valorUnitario = 388.90, .cfop = 7101})};
        w.document(exp);
        ++sum.documents;
        ++sum.documentItems;
    }

    // The export registration of an export note of the month (record 31).
    Params ex;
    ex.set("e", sp);
    ex.set("ini", first);
    ex.set("fim", last);
    const std::int64_t nsExport = Valor(conn, erpdbSql().text("gia/nota_saida_exportacao"), ex);
    if (nsExport > 0) {
        Params p;
        p.set("id", Valor(conn, erpdbSql().text("demo/proxima_invoice")));
        p.set("e", sp);
        p.set("bl", last - 5.0);
        p.set("ns", nsExport);
        exec(erpdbSql().text("gia/insere_invoice"), p);
        exec(erpdbSql().text("gia/insere_container"), p);
    }
}

} // namespace erpdb
