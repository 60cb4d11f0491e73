// The demo rows the GIA reads beyond the base demo: the GIA municipality codes of the demo
// cities, the companies' GIA data (program version, CNAE, taxpayer data of Mato Grosso), the
// accountants' accounting years, the GIA stock classes of the material families, and in the
// demo month of the São Paulo, Mato Grosso do Sul and Mato Grosso companies the operations
// every record of their layout needs: a sale into the free-trade zone of Manaus, a purchase
// from a rural producer and a freight service (DIPAM), an export with its registration,
// adjustment items with reimbursements and other-credit codes.
#include <string>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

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
        exec("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = :gia WHERE NOME = :nome", p);
    }
    exec("UPDATE OBRIX_MAT.ESTADO SET CODIGO_REGIAO_UF = DECODE(UF, 'MT', 'DE', 'FE')");

    // The companies' GIA data.
    exec("UPDATE OBRIX_FIS.EMPRESA SET VERSAO_FRONT_END = '2.00', DIRETOR = 'Ricardo Almeida Prado'");
    exec(
        "UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = DECODE(UF, 'MT', '4622200', 'MS', '1011201', '2829199'), "
        "TIPO_CONTRIBUINTE = '1', ESCRITA_CONTABIL_REGULAR = 'S', "
        "DATA_JUCEMAT = TO_DATE('15/03/2010', 'DD/MM/YYYY'), DATA_SEFAZ = TO_DATE('01/04/2010', "
        "'DD/MM/YYYY')");
    {
        Params p;
        p.set("ini", DateTime::fromCivil(o.year, 1, 1));
        p.set("fim", DateTime::fromCivil(o.year, 12, 31));
        exec("INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
             "DATA_INICIO, "
             "DATA_FINAL, CONTADOR_NOME, CONTADOR_CRC) SELECT CODIGO_EMPRESA, CODIGO_EMPRESA, :ini, :fim, "
             "'Marcelo Augusto Figueiredo', DECODE(UF, 'MT', 'MT-008765/O-2', 'MS', 'MS-004321/O-7', "
             "'SP-215874/O-3') "
             "FROM OBRIX_FIS.EMPRESA",
             p);
    }

    // Material families and their GIA stock classes: bought materials are raw materials (goods
    // for resale at the Mato Grosso trading company), produced ones finished products.
    exec("INSERT INTO OBRIX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (901, 'Matérias-primas e "
         "insumos')");
    exec("INSERT INTO OBRIX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (902, 'Produtos acabados')");
    exec("UPDATE OBRIX_MAT.MATERIAL SET CODIGO_FAMILIA = DECODE(TIPO_MATERIAL, 'P', 902, 901) WHERE "
         "CODIGO_FAMILIA IS NULL");
    exec("INSERT INTO OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (ID_CLASSIFICACAO_MATERIAL_GIA, CODIGO_FAMILIA, "
         "CODIGO_EMPRESA, "
         "TIPO) VALUES (1, 901, NULL, 'PR')");
    exec("INSERT INTO OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (ID_CLASSIFICACAO_MATERIAL_GIA, CODIGO_FAMILIA, "
         "CODIGO_EMPRESA, "
         "TIPO) VALUES (2, 902, NULL, 'PA')");
    exec("INSERT INTO OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (ID_CLASSIFICACAO_MATERIAL_GIA, CODIGO_FAMILIA, "
         "CODIGO_EMPRESA, "
         "TIPO) SELECT 3, 901, MIN(CODIGO_EMPRESA), 'ME' FROM OBRIX_FIS.EMPRESA WHERE UF = 'MT' HAVING "
         "COUNT(*) > 0");

    // The GIA's adjustment histories: other credits of São Paulo codes, one carrying
    // reimbursement records, one of a code ending in 99 with its legal basis.
    exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, "
         "DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO, EFD_GIA, DIEF) VALUES (901, "
         "'Ressarcimento de ICMS retido por substituição tributária', 704, NULL, 'C', 0, 0, 1, 0)");
    exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, "
         "DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO, EFD_GIA, DIEF) VALUES (902, "
         "'Crédito outorgado - outras hipóteses', 799, 'Artigo 41 do Anexo III do RICMS/2000', 'C', 0, 0, 1, "
         "0)");
    exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, "
         "DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO, EFD_GIA, DIEF) VALUES (903, "
         "'Outros débitos - diferencial de alíquota do ativo', 218, NULL, 'D', 0, 0, 1, 0)");

    DataWriter w(conn);
    // Keys from the tables' sequences, as the windows draw them.
    auto proximo = [&](const char* sequencia) {
        return Valor(conn, std::string("SELECT ") + sequencia + ".NEXTVAL FROM DUAL");
    };
    auto item = [&](std::int64_t apuracao, int historico, double valor, const std::string& obs) {
        const std::int64_t id = proximo("OBRIX_FIS.SQ_APURACAO_ICMS_ITEM");
        Params p;
        p.set("id", id);
        p.set("a", apuracao);
        p.set("h", historico);
        p.set("v", valor);
        p.set("o", obs);
        exec("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
             "ID_HISTORICO_ICMS, VALOR, "
             "OBSERVACAO, ORIGEM, AUTOMATICO) VALUES (:id, :a, :h, :v, :o, 'M', 0)",
             p);
        return id;
    };
    auto apuracaoDe = [&](const std::string& uf) {
        Params p;
        p.set("uf", uf);
        p.set("ini", first);
        return Valor(
            conn,
            "SELECT MIN(A.ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS A JOIN OBRIX_FIS.EMPRESA E ON "
            "E.CODIGO_EMPRESA = A.CODIGO_EMPRESA WHERE E.UF = :uf AND A.DATA_INICIAL = :ini AND A.TIPO = 'P'",
            p);
    };
    auto empresaDe = [&](const std::string& uf) {
        Params p;
        p.set("uf", uf);
        return static_cast<int>(
            Valor(conn, "SELECT MIN(CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA WHERE UF = :uf", p));
    };

    for (const char* uf : {"SP", "MS", "MT"}) {
        const std::int64_t apuracao = apuracaoDe(uf);
        if (apuracao == 0) continue;
        const std::int64_t ressarcimento = item(apuracao, 901, 1840.35, "Pedido de ressarcimento do mês");
        item(apuracao, 902, 612.40, "Crédito outorgado");
        item(apuracao, 903, 230.10, "Diferencial de alíquota do ativo imobilizado");
        if (std::string(uf) != "SP") continue;
        static const char* linhas[][3] = {{"Q25", "110042490114", "102233"},
                                          {"Q25", "110987654110", "102250"}};
        const double valores[] = {1200.15, 640.20};
        for (int k = 0; k < 2; ++k) {
            Params p;
            p.set("id", proximo("OBRIX_FIS.SQ_RESSARCIMENTO"));
            p.set("item", ressarcimento);
            p.set("tipo", std::string(linhas[k][0]));
            p.set("ie", std::string(linhas[k][1]));
            p.set("nf", std::string(linhas[k][2]));
            p.set("v", valores[k]);
            exec("INSERT INTO OBRIX_FIS.RESSARCIMENTO (ID_RESSARCIMENTO, ID_APURACAO_ICMS_ITEM, TIPO_TABELA, "
                 "IE, NOTA_FISCAL, "
                 "VALOR) VALUES (:id, :item, :tipo, :ie, :nf, :v)",
                 p);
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
        exec("UPDATE OBRIX_VEN.ENTIDADE SET CODIGO_DOMICILIO_TRIBUTARIO = 255 WHERE ID_ENTIDADE = :id", p);
    }
    const std::int64_t material = Valor(
        conn,
        "SELECT MIN(M.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'P' AND NOT EXISTS "
        "(SELECT 1 FROM OBRIX.PARAMETRO_LOG L WHERE L.CHAVE = TO_CHAR(M.CODIGO_MATERIAL) OR L.CHAVE IN "
        "(SELECT P.CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL))");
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
        exec("INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, "
             "INSCRICAO_PRODUTOR, CEP, UF, "
             "ID_CIDADE) SELECT 901, ID_ENTIDADE, 'Fazenda Boa Vista', '244123456789', CEP, UF, ID_CIDADE "
             "FROM OBRIX_VEN.ENTIDADE WHERE ID_ENTIDADE = :id",
             p);
    }
    DocumentSpec gado;
    gado.empresa = sp;
    gado.saida = false;
    gado.participante = pr;
    gado.emissao = dia;
    gado.modelo = "55";
    DocumentItemSpec gi;
    gi.material = Valor(
        conn, "SELECT MIN(M.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'M' AND "
              "NOT EXISTS (SELECT 1 FROM OBRIX.PARAMETRO_LOG L WHERE L.CHAVE = TO_CHAR(M.CODIGO_MATERIAL))");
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
        exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = 901, ORIGEM = 'FE' WHERE "
             "ID_NOTA_FISCAL = :nf",
             p);
    }

    // A freight service each of the São Paulo and Mato Grosso companies rendered with its own
    // fleet, begun in its own state (DIPAM 23, Anexo I).
    for (const char* uf : {"SP", "MT"}) {
        const int empresa = empresaDe(uf);
        if (empresa == 0) continue;
        Params q;
        q.set("uf", std::string(uf));
        const std::int64_t cliente =
            Valor(conn, "SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE UF = :uf AND TIPO = 'J'", q);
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
        exec("INSERT INTO OBRIX_FIS.CTE (ID_CTE, SEQUENCIAL_NOTA_SAIDA, ID_CIDADE_INICIO_PRESTACAO, "
             "VALOR_TOTAL) "
             "SELECT NVL((SELECT MAX(ID_CTE) FROM OBRIX_FIS.CTE), 0) + 1, S.SEQUENCIAL_NOTA_SAIDA, "
             "(SELECT MIN(C.ID_CIDADE) FROM OBRIX_FIN.CIDADE C WHERE C.NOME = :cidade), 1380 "
             "FROM OBRIX_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL = :nf",
             p);
    }

    // An export of the month with its registration (record 31).
    const std::int64_t exterior =
        Valor(conn, "SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE UF = 'EX'");
    if (exterior > 0) {
        DocumentSpec exp;
        exp.empresa = sp;
        exp.participante = exterior;
        exp.emissao = dia;
        DocumentItemSpec ei;
        ei.material = material;
        ei.quantidade = 20;
        ei.valorUnitario = 388.90;
        ei.cfop = 7101;
        ei.cstIcms = "041";
        ei.aliquotaIcms = 0;
        ei.cstPis = "08";
        ei.aliquotaPis = 0;
        ei.cstCofins = "08";
        ei.aliquotaCofins = 0;
        exp.itens = {ei};
        w.document(exp);
        ++sum.documents;
        ++sum.documentItems;
    }

    // The export registration of an export note of the month (record 31).
    Params ex;
    ex.set("e", sp);
    ex.set("ini", first);
    ex.set("fim", last);
    const std::int64_t nsExport = Valor(
        conn,
        "SELECT MIN(S.SEQUENCIAL_NOTA_SAIDA) FROM OBRIX_MAT.NOTA_SAIDA S JOIN OBRIX_NFE.NOTA_FISCAL N ON "
        "N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = "
        "N.ID_NOTA_FISCAL "
        "WHERE N.CODIGO_EMPRESA = :e AND N.DATA_EMISSAO BETWEEN :ini AND :fim AND I.CFOP >= 7000 AND "
        "N.SITUACAO_NFE = 'A'",
        ex);
    if (nsExport > 0) {
        Params p;
        p.set("id", Valor(conn, "SELECT NVL(MAX(ID_INVOICE), 0) + 1 FROM OBRIX_VEN.INVOICE"));
        p.set("e", sp);
        p.set("bl", last - 5.0);
        p.set("ns", nsExport);
        exec("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_INVOICE, DATA_BL, NUMERO_BL, "
             "NUMERO_DECLARACAO_EXP, NUMERO_RE, DATA_AVERBACAO_SD) VALUES (:id, :e, 'INV-2024-118', :bl, "
             "'MSCU7781203', "
             "'2241187650', '24/1187650-001', :bl)",
             p);
        exec("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_NOTA_SAIDA, "
             "NUMERO_CONTAINER) "
             "VALUES ((SELECT NVL(MAX(ID_CONTAINER), 0) + 1 FROM OBRIX_VEN.CONTAINER), :id, :ns, "
             "'MSCU7781203')",
             p);
    }
}

} // namespace erpdb
