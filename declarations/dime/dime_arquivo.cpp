#include "declarations/dime/dime_arquivo.h"
#include "platform/db/snapshot.h"

#include <cmath>

#include <fmt/format.h>

#include "declarations/common/chaves.h"
#include "declarations/common/consulta.h"
#include "declarations/common/registros.h"
#include "framework/datamodule_library.h"
#include "framework/u_obrix.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

using platform::DateTime;
using platform::FixedRecord;
using platform::Variant;
using platform::db::Query;

namespace dime {

namespace {

// The run's values of the DIME statements: company, assessment, month and year, the
// month's bounds (the first day and the first day of the next month) and the key list of the
// company.
ValoresConsulta valores(const Declaracao& d) {
    ValoresConsulta v = LimitesDoMes(d.ano, d.mes);
    v["CODIGO_EMPRESA"] = Variant(d.codigoEmpresa);
    v["CHAVE_EMPRESA"] = Variant(kChaveEmpresaDime);
    v["ID_APURACAO_ICMS"] = Variant(d.idApuracaoIcms);
    v["MES"] = Variant(d.mes);
    v["ANO"] = Variant(d.ano);
    return v;
}

class Consulta : public ConsultaDeclaracao {
public:
    Consulta(const char* nome, const Declaracao& d)
        : ConsultaDeclaracao(nome, dimeSql().text(nome), valores(d)) {}
};

std::string tipoTexto(int tipo) {
    return fmt::format("{:02d}", tipo);
}

// Item lines of records 24, 25, 26, 30, 32 and 51: one line per item whose amount in cents
// is above zero; zero, missing or negative amounts write no line.
class Escritor {
public:
    Escritor(platform::TextFileWriter& a) : arquivo_(a) {}
    void linha(const std::string& s) { arquivo_.linha(s.substr(0, 2), s); }
    void item(int tipo, const std::string& quadro, const char* item, double valor) {
        if (!(platform::roundHalfAway(valor * 100) > 0)) return;
        FixedRecord r(tipoTexto(tipo), std::string("item ") + item);
        r.code("Tipo", tipoTexto(tipo), 2)
            .code("Quadro", quadro, 2)
            .code("Item", item, 3)
            .amount("Valor", valor, 17);
        linha(r.finish(24));
    }
    int linhas() const { return static_cast<int>(arquivo_.linhas()); }

private:
    EscritorRegistros arquivo_;
};

// The run's progress: one step per group of records, so the bar moves as the file is written.
class Progresso {
public:
    Progresso(const std::function<void(int, int)>& f, int etapas) : f_(f), etapas_(etapas) {}
    void avanca() {
        if (feitas_ < etapas_) ++feitas_;
        if (f_) f_(feitas_, etapas_);
    }

private:
    const std::function<void(int, int)>& f_;
    int etapas_;
    int feitas_ = 0;
};
// The steps: each group of records (20, 21, 22, 23, 24, the assessment's 25/26/30, 32, 33, 46,
// 47, 49, 50, 51, 80 to 84) done, then the closing 98 and 99.
constexpr int kEtapas = 14;

double valorDe(const std::optional<double>& v) {
    return v.value_or(0.0);
}

long long inteiro(std::string_view registro, std::string_view campo, const std::optional<double>& v) {
    const double r = platform::roundHalfAway(valorDe(v));
    if (r < 0)
        throw platform::Error(
            fmt::format("Registro {}: o campo \"{}\" não pode ser negativo.", registro, campo));
    return static_cast<long long>(r);
}

// The CFOP of a view row (a number or a text) as its first four characters.
long long cfopDe(Query& q) {
    std::string t = q.fieldByName("CFOP").asString();
    t.erase(0, t.find_first_not_of(' '));
    if (t.size() > 4) t.resize(4);
    try {
        return std::stoll(t);
    } catch (...) {
        throw platform::FixedWidthError("22", "CFOP", t, "CFOP inválido");
    }
}

} // namespace

double SomaQuatroDecimais(const std::vector<double>& valores) {
    double total = 0;
    for (double v : valores)
        total = platform::roundHalfAway(total + platform::roundHalfAway(v, 4), 4);
    return total;
}

void ValidaQuadros(const Declaracao& d) {
    for (const auto& r : d.quadro12)
        if (!platform::parseDate(r.data, "DD/MM/YYYY"))
            throw platform::Error(
                "Por favor verifique a data de vencimento informada nos registros do quadro 12!");
    int n = 0;
    for (const auto& r : d.quadro12) {
        ++n;
        const double origem = platform::roundHalfAway(valorDe(r.origem));
        if (origem < 1 || origem > 9)
            throw platform::Error(fmt::format(
                "Quadro 12, linha {}: a origem deve ser um número de 1 a 9 (registro 33, campo \"Origem\").",
                n));
    }
    auto naoNegativo = [](const char* quadro, int linha, const char* campo, const std::optional<double>& v) {
        if (valorDe(v) < 0)
            throw platform::Error(fmt::format("Quadro {}, linha {}: o campo \"{}\" não pode ser negativo.",
                                              quadro, linha, campo));
    };
    n = 0;
    for (const auto& r : d.quadro12) {
        ++n;
        naoNegativo("12", n, "Receita", r.codigoReceita);
        naoNegativo("12", n, "Valor", r.valor);
        naoNegativo("12", n, "Classe", r.classe);
        naoNegativo("12", n, "Nº Acordo", r.acordo);
    }
    n = 0;
    for (const auto& r : d.quadro46) {
        ++n;
        naoNegativo("46", n, "Identificação Regime Especial", r.identCodReg);
        naoNegativo("46", n, "Valor", r.valor);
        naoNegativo("46", n, "Origem", r.origem);
    }
    n = 0;
    for (const auto& r : d.quadro47) {
        ++n;
        naoNegativo("47", n, "Código Municipio", r.codMunicipio);
        naoNegativo("47", n, "Valor Compra", r.valorCompra);
    }
    if (d.complementarAnual) {
        static const char* const quadros[] = {"80", "81", "82", "83", "84"};
        for (int t = 0; t < 5; ++t) {
            n = 0;
            for (const auto& r : d.anual[t]) {
                ++n;
                naoNegativo(quadros[t], n, "Item", r.item);
                naoNegativo(quadros[t], n, "Contéudo", r.conteudo);
                const double item = platform::roundHalfAway(valorDe(r.item));
                if (item > 999)
                    throw platform::Error(fmt::format(
                        "Quadro {}, linha {}: o item deve ter no máximo três algarismos.", quadros[t], n));
            }
        }
    }
    if (d.opcoes.quantidadeTrabalhadores < 1 || d.opcoes.quantidadeTrabalhadores > 99999)
        throw platform::Error("A quantidade de trabalhadores deve estar entre 1 e 99999.");
}

int GeraArquivo(const Declaracao& d, platform::TextFileWriter& arquivo,
                const std::function<void(int, int)>& progresso) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    ValidaQuadros(d);
    LimpaClausulaIn(kChaveEmpresaDime);
    InsereClausulaIn(kChaveEmpresaDime, Variant(d.codigoEmpresa));
    Escritor out(arquivo);
    Progresso etapa(progresso, kEtapas);

    std::vector<double> valores46;
    for (const auto& r : d.quadro46)
        valores46.push_back(valorDe(r.valor));
    const double dcip = SomaQuatroDecimais(valores46);

    // 20: the accountants.
    {
        Consulta q("tipo20", d);
        for (; !q->eof(); q->next()) {
            std::string cpf = q.texto("CONTADOR_CPF");
            FixedRecord r("20", q.texto("CONTADOR_NOME"));
            r.code("Tipo", "20", 2)
                .blanks("Quadro", 2)
                .digits("CPF_CONTADOR", cpf, 11)
                .text("NOME_CONTADOR", q.texto("CONTADOR_NOME"), 50);
            out.linha(r.finish(65));
        }
    }
    etapa.avanca();
    // 21: the header of the declaration.
    {
        Consulta q("tipo21", d);
        const Opcoes& o = d.opcoes;
        if (q->eof())
            throw platform::Error(fmt::format(
                "Registro 21: a empresa {} não está cadastrada em OBRIX_FIS.EMPRESA.", d.codigoEmpresa));
        for (; !q->eof(); q->next()) {
            if (platform::text::digitsOnly(q.texto("INSCRICAO_ESTADUAL")).empty())
                throw platform::FixedWidthError("21", "INSCRICAO_ESTADUAL", q.texto("RAZAO_SOCIAL"),
                                                "a empresa não tem inscrição estadual cadastrada.");
            FixedRecord r("21", q.texto("RAZAO_SOCIAL"));
            r.code("Tipo", "21", 2)
                .code("Quadro", "00", 2)
                .digits("INSCRICAO_ESTADUAL", q.texto("INSCRICAO_ESTADUAL"), 9)
                .text("RAZAO_SOCIAL", q.texto("RAZAO_SOCIAL"), 50)
                .number("PERIODO_REFERENCIA (mês)", d.mes, 2)
                .number("PERIODO_REFERENCIA (ano)", d.ano, 4)
                .number("TIPO_DECLARACAO", o.tipoDeclaracao, 1)
                .number("REGIME_APURACAO", o.regimeApuracao, 1)
                .number("PORTE_EMPRESA", o.porteEmpresa, 1)
                .number("APURACAO_CONSOLIDADA", o.apuracaoConsolidada, 1)
                .number("APURACAO_CENTRALIZADA", o.apuracaoCentralizada, 1)
                .number("TRANSFERENCIA_CREDITO", o.transferenciaCredito, 1)
                .number("CREDITOS_PRESUMIDOS", o.creditosPresumidos, 1)
                .number("CREDITOS_INCENTIVOS_FISCAIS", o.creditosIncentivosFiscais, 1)
                .number("MOVIMENTO", o.movimento, 1)
                .number("SUBSTITUTO_TRIBUTARIO", o.substitutoTributario, 1)
                .number("ESCRITA_CONTABIL", o.escritaContabil, 1)
                .number("QUANTIDADE_TRABALHADORES", std::llabs(o.quantidadeTrabalhadores), 5);
            out.linha(r.finish(85));
        }
    }
    // 22 and 23: by CFOP and company.
    for (const char* nome : {"tipo22", "tipo23"}) {
        const bool entrada = std::string(nome) == "tipo22";
        const std::string tipo = entrada ? "22" : "23";
        if (!entrada) etapa.avanca();
        Consulta q(nome, d);
        for (; !q->eof(); q->next()) {
            const long long cfop = cfopDe(*q);
            FixedRecord r(tipo, fmt::format("CFOP {}", cfop));
            r.code("Tipo", tipo, 2)
                .code("Quadro", entrada ? "01" : "02", 2)
                .number(entrada ? "CODIGO_NATUREZA_OPERACAO" : "CFOP", cfop, 5)
                .amount("VALOR_CONTABIL", q.valor("VALOR_CONTABIL"), 17)
                .amount("BASE_CALCULO", q.valor("BASE_CALCULO"), 17)
                .amount(entrada ? "IMPOSTO_CREDITADO" : "IMPOSTO_DEBITADO",
                        q.valor(entrada ? "IMPOSTO_CREDITADO" : "IMPOSTO_DEBITADO"), 17)
                .amount("ISENTAS", q.valor("ISENTAS"), 17)
                .amount("OUTRAS", q.valor("OUTRAS"), 17);
            out.linha(r.finish(94));
        }
    }
    etapa.avanca();
    // 24: totals of the month.
    {
        Consulta q("tipo24", d);
        static const char* const campos[] = {"VALOR_CONTABIL", "BASE_CALCULO", "IMPOSTO_CREDITADO", "ISENTAS",
                                             "OUTRAS"};
        static const char* const itens[2][5] = {{"010", "020", "030", "040", "050"},
                                                {"060", "070", "080", "090", "100"}};
        for (int linha = 0; !q->eof() && linha < 2; q->next(), ++linha) {
            for (int c = 0; c < 5; ++c)
                out.item(24, "03", itens[linha][c], q.valor(campos[c]));
        }
    }
    etapa.avanca();
    // 25, 26 and 30: the assessment.
    {
        Consulta q("apuracao", d);
        if (!q->eof()) {
            const bool principal = q.texto("TIPO") == "P";
            if (principal) {
                out.item(25, "04", "010", q.valor("VALOR_SAIDA"));
                out.item(25, "04", "050", q.valor("ESTORNO_CREDITO"));
                out.item(25, "04", "070", q.valor("OUTROS_DEBITOS"));
                out.item(25, "04", "990", q.valor("TOTAL_DEBITO"));
                out.item(26, "05", "010", q.valor("SALDO_CREDOR_PERIODO_ANTERIOR"));
                out.item(26, "05", "020", q.valor("VALOR_ENTRADA"));
                out.item(26, "05", "990", q.valor("TOTAL_CREDITO"));
            }
            const bool temD = !q->fieldByName("TOTAL_DEBITO").isNull();
            const bool temC = !q->fieldByName("TOTAL_CREDITO").isNull();
            const double D = q.valor("TOTAL_DEBITO"), C = q.valor("TOTAL_CREDITO");
            const double P = dcip;
            const double sct = q.valor("SALDO_CREDOR_TRANSPORTAR");
            out.item(30, "09", "010", D);
            out.item(30, "09", "040", D);
            out.item(30, "09", "075", P);
            out.item(30, "09", "050", C);
            out.item(30, "09", "080", C + P);
            out.item(30, "09", "120", temD && temC ? D - P - C : 0);
            out.item(30, "09", "999", q.valor("IMPOSTO_RECOLHER") - P);
            out.item(30, "09", "140", temD && temC ? C + P - D : 0);
            out.item(30, "09", "190", temD && temC ? C + P - D : 0);
            out.item(30, "09", "998", sct == 0 ? 0 : sct + P);
        }
    }
    etapa.avanca();
    // 32: tax substitution, unless the company is no substitute.
    if (d.opcoes.substitutoTributario != 2) {
        Consulta q("tipo32", d);
        if (!q->eof()) {
            const double outros = q.valor("VALOR_OUTROS_CREDITOS");
            const double anterior = q.valor("SALDO_C_PERIODO_ANT_ST");
            out.item(32, "11", "010", q.valor("VALOR_PRODUTOS"));
            out.item(32, "11", "020", q.valor("VALOR_IPI"));
            out.item(32, "11", "040", q.valor("BASE_CALCULO"));
            out.item(32, "11", "050", q.valor("VALOR_ICMS"));
            out.item(32, "11", "060", q.valor("BASE_SUBSTITUICAO"));
            out.item(32, "11", "070", q.valor("IMPOST_RETIDO_ST"));
            out.item(32, "11", "080", q.valor("IMPOST_RETIDO_ST"));
            out.item(32, "11", "090", anterior);
            out.item(32, "11", "120", outros);
            out.item(32, "11", "130", outros + anterior);
            out.item(32, "11", "999", q.valor("IMPOSTO_RECOLHER_ST"));
            out.item(32, "11", "998", q.valor("SALDO_CREDOR_TRANSPORTAR_ST"));
        }
    }
    etapa.avanca();
    // 33: quadro 12.
    for (const auto& l : d.quadro12) {
        const auto data = platform::parseDate(l.data, "DD/MM/YYYY");
        FixedRecord r("33", l.data);
        r.code("Tipo", "33", 2)
            .code("Quadro", "12", 2)
            .number("Origem", inteiro("33", "Origem", l.origem), 1)
            .number("Receita", inteiro("33", "Receita", l.codigoReceita), 4)
            .date("Vencimento", data, "DDMMYYYY")
            .amount("Valor", valorDe(l.valor), 17)
            .number("Classe", inteiro("33", "Classe", l.classe), 5)
            .number("Nº Acordo", inteiro("33", "Nº Acordo", l.acordo), 15);
        out.linha(r.finish(54));
    }
    etapa.avanca();
    // 46: quadro 46 and its total.
    {
        int seq = 0;
        for (const auto& l : d.quadro46) {
            ++seq;
            FixedRecord r("46", fmt::format("linha {}", seq));
            r.code("Tipo", "46", 2)
                .code("Quadro", "46", 2)
                .number("Sequência", seq, 3)
                .number("Identificação Regime Especial",
                        inteiro("46", "Identificação Regime Especial", l.identCodReg), 15)
                .amount("Valor", valorDe(l.valor), 17)
                .number("Origem", inteiro("46", "Origem", l.origem), 2);
            out.linha(r.finish(41));
        }
        if (dcip > 0) {
            FixedRecord r("46", "total");
            r.code("Tipo", "46", 2)
                .code("Quadro", "46", 2)
                .code("Sequência", "990", 3)
                .number("Identificação Regime Especial", 0, 15)
                .amount("Total", dcip, 17)
                .number("Origem", 0, 2);
            out.linha(r.finish(41));
        }
    }
    etapa.avanca();
    // 47: quadro 47 and its total.
    {
        std::vector<double> valores;
        for (const auto& l : d.quadro47) {
            valores.push_back(valorDe(l.valorCompra));
            FixedRecord r("47", fmt::format("município {}", valorDe(l.codMunicipio)));
            r.code("Tipo", "47", 2)
                .code("Quadro", "47", 2)
                .number("Código Municipio", inteiro("47", "Código Municipio", l.codMunicipio), 5)
                .amount("Valor Compra", valorDe(l.valorCompra), 17);
            out.linha(r.finish(26));
        }
        const double total = SomaQuatroDecimais(valores);
        if (total > 0) {
            FixedRecord r("47", "total");
            r.code("Tipo", "47", 2)
                .code("Quadro", "47", 2)
                .code("Código Municipio", "99999", 5)
                .amount("Total", total, 17);
            out.linha(r.finish(26));
        }
    }
    etapa.avanca();
    // 49 and 50: by state, each with its total line.
    {
        static const char* const campos49[] = {"VALOR_CONTABIL", "VALOR_BASE_CALCULO", "VALOR_OUTRAS",
                                               "VALOR_ST_PETR_ENERGIA", "VALOR_SUBST_OUTROS_PROD"};
        static const char* const campos50[] = {"VALOR_CONTABIL_NAO_CONTR",
                                               "VALOR_CONTABIL_CONTR",
                                               "BASE_CALCULO_NAO_CONTR",
                                               "BASE_CALCULO_CONTR",
                                               "OUTRAS",
                                               "ICMSST"};
        for (int t = 0; t < 2; ++t) {
            const std::string tipo = t == 0 ? "49" : "50";
            const int n = t == 0 ? 5 : 6;
            const char* const* campos = t == 0 ? campos49 : campos50;
            std::vector<double> totais(static_cast<std::size_t>(n), 0.0);
            int estados = 0;
            if (t == 1) etapa.avanca();
            Consulta q(t == 0 ? "tipo49" : "tipo50", d);
            for (; !q->eof(); q->next()) {
                const std::string uf = q.texto("SIGLA_ESTADO");
                FixedRecord r(tipo, "UF " + uf);
                r.code("Tipo", tipo, 2).code("Quadro", tipo, 2).text("Sigla_Estado", uf, 2);
                for (int c = 0; c < n; ++c) {
                    const double v = platform::roundHalfAway(q.valor(campos[c]), 2);
                    totais[static_cast<std::size_t>(c)] += v;
                    r.amount(campos[c], v, 17);
                }
                out.linha(r.finish(6 + 17 * n));
                ++estados;
            }
            if (estados > 0) {
                FixedRecord r(tipo, "total");
                r.code("Tipo", tipo, 2).code("Quadro", tipo, 2).code("Sigla_Estado", "TT", 2);
                for (int c = 0; c < n; ++c)
                    r.amount(std::string("Total ") + campos[c], totais[static_cast<std::size_t>(c)], 17);
                out.linha(r.finish(6 + 17 * n));
            }
        }
    }
    etapa.avanca();
    // 51: the items of the incoming tax lines with their two subtotals.
    {
        Consulta q("tipo51", d);
        if (!q->eof()) {
            static const char* const primeiros[] = {"010", "020", "030", "040", "050"};
            static const char* const segundos[] = {"060", "070", "080", "090"};
            double soma = 0;
            for (const char* item : primeiros) {
                const double v = q.valor((std::string("ITEM_") + item).c_str());
                soma += v;
                out.item(51, "51", item, v);
            }
            out.item(51, "51", "980", soma);
            soma = 0;
            for (const char* item : segundos) {
                const double v = q.valor((std::string("ITEM_") + item).c_str());
                soma += v;
                out.item(51, "51", item, v);
            }
            out.item(51, "51", "990", soma);
        }
    }
    etapa.avanca();
    // 80 to 84: the annual complement.
    if (d.complementarAnual) {
        for (int t = 0; t < 5; ++t) {
            const std::string tipo = std::to_string(80 + t);
            int linha = 0;
            for (const auto& l : d.anual[t]) {
                FixedRecord r(tipo, fmt::format("linha {}", ++linha));
                r.code("Tipo", tipo, 2)
                    .code("Quadro", tipo, 2)
                    .number("Item", inteiro(tipo, "Item", l.item), 3)
                    .amount("Contéudo", valorDe(l.conteudo), 17);
                out.linha(r.finish(24));
            }
        }
    }
    etapa.avanca();
    // 98 and 99: the counts.
    const int antes = out.linhas();
    {
        FixedRecord r("98");
        r.code("Tipo", "98", 2).blanks("Quadro", 2).number("Linhas", antes, 5);
        out.linha(r.finish(9));
    }
    {
        FixedRecord r("99");
        r.code("Tipo", "99", 2)
            .blanks("Quadro", 2)
            .number("Linhas", antes + 2, 5)
            .number("Declarações", 1, 5);
        out.linha(r.finish(14));
    }
    etapa.avanca();
    return out.linhas();
}

} // namespace dime
