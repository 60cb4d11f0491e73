#include "declarations/dief/dief_arquivo.h"
#include "platform/db/snapshot.h"

#include <set>

#include <fmt/format.h>

#include "declarations/common/chaves.h"
#include "declarations/common/consulta.h"
#include "declarations/common/registros.h"
#include "framework/datamodule_library.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/text.h"

using platform::DateTime;
using platform::FixedRecord;
using platform::Variant;
using platform::db::Query;

namespace dief {

namespace {

std::string semCaracteres(std::string s, std::string_view tirar) {
    std::string out;
    for (char c : s)
        if (tirar.find(c) == std::string_view::npos) out += c;
    return out;
}

using platform::text::digitsOnly;

std::string direita(std::string s, std::size_t largura) {
    if (s.size() > largura) s.resize(largura);
    return std::string(largura - s.size(), ' ') + s;
}

class Consulta : public ConsultaDeclaracao {
public:
    Consulta(const char* nome, const Periodo& p)
        : ConsultaDeclaracao(nome, diefSql().text(nome), ValoresDief(p)) {}
};

FixedRecord registro(const char* subtipo, const std::string& doc = {}) {
    FixedRecord r(std::string("88") + subtipo, doc);
    r.code("Tipo_Registro", "88", 2).code("Subtipo_Registro", subtipo, 2);
    return r;
}

} // namespace

ValoresConsulta ValoresDief(const Periodo& p) {
    const DateTime inicio = platform::truncDate(p.dataInicial);
    const DateTime fim = platform::truncDate(p.dataFinal);
    return {{"CODIGO_EMPRESA", Variant(p.codigoEmpresa)},
            {"ID_APURACAO_ICMS", Variant(p.idApuracaoIcms)},
            {"DATA_INICIAL", Variant(inicio)},
            {"DATA_FINAL", Variant(fim)},
            {"INICIO_ANO_ANTERIOR", Variant(DateTime::fromCivil(inicio.year() - 1, 1, 1))},
            {"FIM_ANO_ANTERIOR", Variant(DateTime::fromCivil(fim.year() - 1, 12, 31))},
            {"CHAVE_FILIAIS", Variant(kChaveFiliaisDief)}};
}

void ParametrosDief(Query& q, const Periodo& p) {
    AtribuiParametros(q, ValoresDief(p));
}

void CarregaFiliaisDIEF(int codigoEmpresa) {
    LimpaClausulaIn(kChaveFiliaisDief);
    Query q;
    q.setDatabaseName(kDataBase);
    q.sql().setText(diefSql().text("filiais"));
    q.paramByName("CODIGO_EMPRESA").setAsInteger(codigoEmpresa);
    q.open();
    for (; !q.eof(); q.next())
        InsereClausulaIn(kChaveFiliaisDief, Variant(static_cast<int>(q.fieldByName("CODIGO").asInteger())));
}

std::vector<std::string> CfopsSemOperacaoSt(const Periodo& p) {
    std::set<std::string> cfops;
    Consulta q("valida_st", p);
    for (; !q->eof(); q->next())
        cfops.insert(q.texto("CFOP"));
    return {cfops.begin(), cfops.end()};
}

std::string GeraArquivo(const Periodo& p, const Configuracao& c, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    CarregaFiliaisDIEF(p.codigoEmpresa);
    EscritorRegistros out(arquivo, EscritorRegistros::Copia::Guarda);
    const DateTime inicio = p.dataInicial;
    const std::string periodo = fmt::format("{:02d}{:04d}", inicio.month(), inicio.year());

    // The Anexo III lines first: subtype 10 says whether there are any.
    struct LinhaAnexo {
        std::string codigo;
        double valor, ressarcimento, total;
    };
    std::vector<LinhaAnexo> anexo;
    {
        Consulta q("anexo3", p);
        for (; !q->eof(); q->next())
            anexo.push_back(
                {q.texto("CODIGO"), q.valor("VALOR"), q.valor("RESSARCIMENTO"), q.valor("VALOR_TOTAL")});
    }
    // 10.
    {
        Consulta q("subtipo10", p);
        if (q->eof()) throw platform::Error("DIEF: a apuração ou a sua empresa não foi encontrada.");
        const std::string fone = semCaracteres(q.texto("TELEFONE"), "()- ");
        const std::string foneContador = semCaracteres(c.telefoneContador, "()- ");
        std::string docContador = semCaracteres(c.cpfContador, "-./");
        if (docContador.size() < 14) docContador = "   " + docContador;
        const std::string gia = digitsOnly(q.texto("CODIGO_GIA"));
        FixedRecord r = registro("10", q.texto("RAZAO_SOCIAL"));
        r.code("Periodicidade", "1", 1)
            .code("Periodo_Apuracao", periodo, 6)
            .number("Tipo_Declaracao", c.tipoDeclaracao, 2)
            .code("Declaracao_Movimento", "0", 1)
            .digits("Inscricao_Estadual", q.texto("INSCRICAO_ESTADUAL"), 9)
            .digits("CNPJ", q.texto("CGC"), 14)
            .text("Razao_Social", q.texto("RAZAO_SOCIAL"), 130)
            .text("Nome_Fantasia", q.texto("FANTASIA"), 130)
            .text("Tipo_Logradouro", q.texto("TIPO_LOGRADOURO"), 5)
            .text("Nome_Logradouro", q.texto("NOME_LOGRADOURO"), 60)
            .text("Numero_Imovel", q.texto("NUMERO_IMOVEL"), 8)
            .blanks("Complemento", 30)
            .text("Bairro", q.texto("BAIRRO"), 30);
        if (gia.empty())
            r.blanks("Cod_Municipio", 6);
        else
            r.digits("Cod_Municipio", gia, 6);
        r.text("Unidade_Federacao", q.texto("UF"), 2)
            .text("Cod_Enderecamento_Postal", semCaracteres(q.texto("CEP"), "-"), 8)
            .code("DDD_FONE", direita(fone.substr(0, std::min<std::size_t>(2, fone.size())), 5), 5)
            .code("FONE", direita(fone.size() > 2 ? fone.substr(2, 10) : std::string(), 10), 10)
            .text("EMAIL_Contribuinte", q.texto("E_MAIL"), 60)
            .number("Tp_Tribut_Imposto", c.tipoTributacaoImposto, 1)
            .number("Forma_Escrit_Imposto", c.formaTributacaoImposto, 1)
            .number("Tp_Contribuinte", c.tipoContribuinte, 1)
            .code("Anexo_III", anexo.empty() ? "1" : "0", 1)
            .code("Anexo_I", "1", 1)
            .text("CRC_Contador", c.crcContador, 7)
            .text("UF_Contador", c.ufContador, 2)
            .text("Nome_Contador", c.nomeContador, 60)
            .text("DDD_Fone_Contador", foneContador.substr(0, std::min<std::size_t>(2, foneContador.size())),
                  5)
            .text("Fone_Contador", foneContador.size() > 2 ? foneContador.substr(2, 10) : std::string(), 10)
            .text("EMAIL_Contador", c.emailContador, 60)
            .text("CPF_CNPJ_CONTADOR", docContador, 14)
            .code("Troca_Municipio", c.trocaMunicipio ? std::to_string(*c.trocaMunicipio) : " ", 1)
            .code("Anexo_V", "1", 1)
            .code("Anexo_I_Mensal", "1", 1);
        out.registro(r, 687);
    }
    // 11.
    {
        Consulta q("subtipo11", p);
        for (; !q->eof(); q->next()) {
            std::string cfop = semCaracteres(q.texto("CFOP"), ",");
            if (cfop.size() > 4) cfop.resize(4);
            cfop = std::string(4 - cfop.size(), '0') + cfop;
            FixedRecord r = registro("11", "CFOP " + cfop);
            r.code("CFOP", cfop, 4)
                .amount("Valor_Contabil", q.valor("VALOR_CONTABIL"), 14)
                .amount("Base_Calculo", q.valor("BASE_CALCULO"), 14)
                .amount("ICMS", q.valor("VALOR_ICMS"), 14)
                .amount("Isentas", q.valor("ISENTAS"), 14)
                .amount("Outras", q.valor("OUTRAS"), 14);
            out.registro(r, 78);
        }
    }
    // 12.
    {
        FixedRecord r = registro("12");
        r.code("Conteudo", std::string(42, '0'), 42);
        out.registro(r, 46);
    }
    // 13 to 15: the previous year's expenses and stocks.
    {
        FixedRecord r13 = registro("13"), r14 = registro("14"), r15 = registro("15");
        if (c.geraDadosAnoAnterior) {
            int n13 = 0, n14 = 0;
            double total = 0, totalInicial = 0, totalFinal = 0;
            {
                Consulta q("despesas", p);
                for (; !q->eof(); q->next(), ++n13) {
                    const double v = q.valor("VALOR");
                    total += v;
                    r13.amount("Despesa " + q.texto("ID"), v, 14);
                }
            }
            r13.amount("Total das despesas", total, 14);
            {
                Consulta q("estoques", p);
                for (; !q->eof(); q->next(), ++n14) {
                    const double i = q.valor("INICIAL"), fi = q.valor("FINAL");
                    r14.amount("Estoque inicial " + q.texto("ID"), i, 14);
                    r15.amount("Estoque final " + q.texto("ID"), fi, 14);
                    if (q.valor("ID") != 3) {
                        totalInicial += i;
                        totalFinal += fi;
                    }
                }
            }
            r14.amount("Total do estoque inicial", totalInicial, 14);
            r15.amount("Total do estoque final", totalFinal, 14);
            out.registro(r13, 4 + 14 * (n13 + 1));
            out.registro(r14, 4 + 14 * (n14 + 1));
            out.registro(r15, 4 + 14 * (n14 + 1));
        } else {
            r13.code("Despesas", std::string(154, '0'), 154);
            r14.code("Estoques", std::string(56, '0'), 56);
            r15.code("Estoques", std::string(56, '0'), 56);
            out.registro(r13, 158);
            out.registro(r14, 60);
            out.registro(r15, 60);
        }
    }
    // 18 to 20: the assessment's figures.
    {
        Consulta q("apuracao", p);
        if (!q->eof()) {
            FixedRecord r18 = registro("18");
            r18.amount("Debitos_Saidas", q.valor("VALOR_IMPOSTO_ICMS_DEBITO"), 14)
                .amount("Outros_Debitos_Total", q.valor("OUTROS_DEBITOS_ICMS"), 14)
                .amount("Saldo_Credor_Transf_Grupo", 0, 14)
                .amount("Saldo_Credor_Transf_Outro", 0, 14)
                .amount("Outros_Debitos", q.valor("OUTROS_DEBITOS_ICMS"), 14)
                .amount("Estornos_Creditos_Total", q.valor("ESTORNOS_CREDITO_ICMS"), 14)
                .amount("Transf_Cheque_Moradia", 0, 14)
                .amount("Outros_Estornos_Creditos", q.valor("ESTORNOS_CREDITO_ICMS"), 14)
                .amount("Campo_Desabilitado", 0, 14)
                .amount("Total_Debitos", q.valor("TOTAL_DEBITO_IMPOSTO_ICMS"), 14);
            out.registro(r18, 144);
            FixedRecord r19 = registro("19");
            r19.amount("Creditos_Entradas", q.valor("VALOR_IMPOSTO_ICMS_CREDITO"), 14)
                .amount("Estorno_Debitos", q.valor("ESTORNOS_DEBITO_ICMS"), 14)
                .amount("Outros_Creditos_Total", q.valor("OUTROS_CREDITO_ICMS_ANEXOIII"), 14);
            for (int i = 0; i < 11; ++i)
                r19.amount(fmt::format("Credito_Zero_{}", i + 1), 0, 14);
            r19.amount("Outros_Creditos", q.valor("OUTROS_CREDITO_ICMS_ANEXOIII"), 14)
                .amount("Saldo_Credor_Anterior", q.valor("SALDO_CREDOR_ICMS"), 14)
                .amount("Total_Creditos", q.valor("TOTAL_CREDITO_IMPOSTO_ICMS"), 14);
            out.registro(r19, 242);
            FixedRecord r20 = registro("20");
            r20.amount("Saldo_Devedor", q.valor("SALDO_DEVEDOR_ICMS"), 14)
                .amount("Deducoes", q.valor("DEDUCAO_ICMS"), 14)
                .amount("Incentivo_Projetos_Culturais", 0, 14)
                .amount("Outras_Deducoes", 0, 14)
                .amount("Campo_Zero", 0, 14)
                .amount("Subtotal", q.valor("SALDO_DEVEDOR_ICMS") - q.valor("DEDUCAO_ICMS"), 14)
                .amount("Lei_6489_2002", 0, 14)
                .amount("ICMS_Recolher", q.valor("IMPOSTO_RECOLHER_ICMS"), 14)
                .amount("Saldo_Credor_Transferir", q.valor("SALDOCR_TRANS_SEGUINTE_ICMS"), 14);
            out.registro(r20, 130);
        }
    }
    // 21: Anexo III.
    for (const auto& l : anexo) {
        FixedRecord r = registro("21", "receita " + l.codigo);
        r.code("Referencia", periodo, 6)
            .digits("Codigo_Receita", l.codigo, 4)
            .amount("Valor_ICMS", l.valor, 14)
            .amount("Ressarcimento", l.ressarcimento, 14)
            .amount("Total", l.total, 14);
        out.registro(r, 56);
    }
    // 23: Anexo II.
    {
        Consulta q("subtipo23", p);
        for (; !q->eof(); q->next()) {
            std::string participante = q.texto("CPF_CNPJ");
            if (q.texto("TIPO_ENTIDADE") == "F")
                participante = "   " + semCaracteres(participante, ".-");
            else
                participante = semCaracteres(participante, "./-");
            std::string municipio = digitsOnly(q.texto("MUNICIPIO"));
            if (municipio.empty()) municipio = "0";
            FixedRecord r = registro("23", "participante " + participante);
            r.number("Natureza", static_cast<long long>(q.valor("NATUREZA")), 1)
                .number("Tipo_Operacao", static_cast<long long>(q.valor("TIPO_OPERACAO")), 1)
                .code("Operacao_ST_DIEF", q.texto("OPERACAO_ST_DIEF"), 1)
                .text("Participante", participante, 14)
                .text("UF", q.texto("UF"), 2)
                .amount("Valor_Contabil", q.valor("VALOR_CONTABIL"), 14)
                .amount("ICMS_ST", q.valor("VALOR_ST"), 14)
                .digits("Municipio", municipio, 6);
            out.registro(r, 57);
        }
    }
    return out.copia();
}

} // namespace dief
