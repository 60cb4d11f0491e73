// The São Paulo pre-formatted GIA: one record per line, every field at its width, the record
// kind in the first two characters; records 01 (master), 05 (header with its counters), 10
// (per CFOP) with their 14 (interstate) and 18 (free-trade zone), 20 (adjustment items) with
// their 25 to 28 (reimbursements), 30 (DIPAM-B) and 31 (export registrations).
#include "framework/datamodule_library.h"
#include "platform/db/snapshot.h"
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "declarations/gia/gia_interno.h"
#include "framework/u_obrix.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"

using platform::FixedRecord;
using platform::db::Query;

namespace {

constexpr int kValor = 15;

// The digits of a version text ("2.00", "0210") read as a number; the record refuses a
// version holding anything but digits, "." and ",".
long long Versao(const std::string& registro, const std::string& campo, const std::string& texto) {
    std::string d;
    for (char c : texto) {
        if (c == '.' || c == ',' || c == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw platform::FixedWidthError(registro, campo, {},
                                            fmt::format("\"{}\" não é uma versão numérica.", texto));
        d += c;
    }
    return d.empty() ? 0 : std::stoll(d);
}

// The codes whose items carry reimbursement records, and which of their kinds count.
const std::set<std::string> kCodigosQ25 = {"00218", "00219", "00704", "00705",
                                           "00706", "00707", "00729", "00730"};
const std::set<std::string> kCodigosQ28 = {"00220", "00221", "00740", "00741", "00223", "00744", "00745"};

bool TemRessarcimento(const std::string& codigo) {
    return kCodigosQ25.count(codigo) || kCodigosQ28.count(codigo);
}

struct Linha20 {
    std::string codigo;
    char proprioOuSt = '0';
    std::string flegal, ocorrencia;
    double valor = 0;
    std::vector<long long> itens;
};

struct Ressarcimento {
    std::string tipo, ie, nota, autorizacao;
    double valor = 0;
};

struct Linha30 {
    std::string codDip, municipio;
    double valor = 0;
};

// The record-20 lines: one per item, or with "0210" one per code, assessment type, legal
// basis and occurrence, the items merged.
std::vector<Linha20> LeOcorrencias(const TDadosGIA& dados) {
    Query q;
    gia::Abre(q, "sp/ocorrencias", dados);
    std::vector<Linha20> linhas;
    for (; !q.eof(); q.next()) {
        Linha20 l;
        l.codigo = CodigoSubitemGIA(gia::Subitem(q, "20", "CODIGO_SUBITEM"));
        l.proprioOuSt = gia::Texto(q, "TIPO") == "S" ? '1' : '0';
        if (l.codigo.compare(3, 2, "99") == 0) {
            l.flegal = gia::Texto(q, "DESCRICAO");
            l.ocorrencia = gia::Texto(q, "DESCRICAO_FUNDAMENTACAO_LEGAL");
        }
        l.valor = gia::Valor(q, "VALOR");
        l.itens.push_back(q.fieldByName("ID_APURACAO_ICMS_ITEM").asInt64());
        if (dados.Versao0210) {
            auto igual = [&](const Linha20& o) {
                return o.codigo == l.codigo && o.proprioOuSt == l.proprioOuSt && o.flegal == l.flegal &&
                       o.ocorrencia == l.ocorrencia;
            };
            auto it = std::find_if(linhas.begin(), linhas.end(), igual);
            if (it != linhas.end()) {
                it->valor += l.valor;
                it->itens.push_back(l.itens.front());
                continue;
            }
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<Ressarcimento> LeRessarcimentos(const TDadosGIA& dados, const Linha20& linha) {
    LimpaClausulaIn(kChaveItensGIA);
    for (long long item : linha.itens)
        InsereClausulaIn(kChaveItensGIA, platform::Variant(static_cast<double>(item)));
    Query q;
    gia::Abre(q, "sp/ressarcimento", dados);
    std::vector<Ressarcimento> rs;
    for (; !q.eof(); q.next()) {
        Ressarcimento r;
        r.tipo = gia::Texto(q, "TIPO_TABELA");
        if (!r.tipo.empty() && (r.tipo[0] == 'Q' || r.tipo[0] == 'q')) r.tipo.erase(0, 1);
        r.ie = gia::Texto(q, "IE");
        r.nota = gia::Texto(q, "NOTA_FISCAL");
        r.autorizacao = gia::Texto(q, "CODIGO_AUTORIZACAO");
        r.valor = gia::Valor(q, "VALOR");
        if (r.tipo != "25" && r.tipo != "26" && r.tipo != "27" && r.tipo != "28")
            throw platform::FixedWidthError(r.tipo.empty() ? "25" : r.tipo, "TIPO_TABELA",
                                            "subitem " + linha.codigo,
                                            fmt::format("tipo de tabela \"{}\" desconhecido.", r.tipo));
        rs.push_back(std::move(r));
    }
    return rs;
}

// The DIPAM rows; a row whose city has no GIA municipality code refuses the run.
std::vector<Linha30> LeDipam(const TDadosGIA& dados) {
    Query q;
    gia::Abre(q, "sp/dipam", dados);
    std::vector<Linha30> linhas;
    for (; !q.eof(); q.next()) {
        Linha30 l;
        l.codDip = gia::Texto(q, "COD_DIP");
        l.municipio = gia::Texto(q, "CODIGO_GIA");
        if (l.municipio.empty())
            throw platform::Error("Código GIA não cadastrado para a cidade (" +
                                  gia::Texto(q, "NOME_MUNICIPIO") + ").");
        l.valor = gia::Valor(q, "VALOR");
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The export numbers: the digits of what stands before the first character that is no
// digit (after "/", "-" and "." are removed), each once, ascending.
std::vector<std::string> LeExportacoes(const TDadosGIA& dados) {
    Query q;
    gia::Abre(q, "sp/exportacao", dados);
    std::set<std::string> numeros;
    for (; !q.eof(); q.next()) {
        std::string n;
        for (char c : gia::Texto(q, "NUMERO")) {
            if (c == '/' || c == '-' || c == '.') continue;
            if (!std::isdigit(static_cast<unsigned char>(c))) break;
            n += c;
        }
        const auto nz = n.find_first_not_of('0');
        n = nz == std::string::npos ? "0" : n.substr(nz);
        if (dados.Versao0210 || n != "0") numeros.insert(n);
    }
    std::vector<std::string> v(numeros.begin(), numeros.end());
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return v;
}

// An interstate document whose partner's state has no GIA code cannot be placed in records 10
// and 14: the run stops naming every such document, instead of leaving it out.
void RecusaEstadosSemCodigo(const TDadosGIA& dados) {
    Query q;
    gia::Abre(q, "sp/estado_desconhecido", dados);
    if (q.eof()) return;
    std::string docs;
    for (; !q.eof(); q.next()) {
        const std::string uf = gia::Texto(q, "UF");
        docs += fmt::format("{}{} {} (UF \"{}\")", docs.empty() ? "" : ", ",
                            gia::Texto(q, "DIRECAO") == "E" ? "entrada" : "saída", gia::Texto(q, "DOCUMENTO"),
                            uf);
    }
    throw platform::FixedWidthError("14", "UF", docs,
                                    "o estado do participante não tem código GIA em OBRIX_MAT.ESTADO.");
}

} // namespace

void GravaGiaSP(const TDadosGIA& dados, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    gia::PreencheEmpresas(dados);
    RecusaEstadosSemCodigo(dados);

    // What record 05 counts is read before it is written.
    Query q10;
    gia::Abre(q10, "sp/cfop", dados);
    const int linhas10 = q10.recordCount();
    const std::vector<Linha20> linhas20 = LeOcorrencias(dados);
    const std::vector<Linha30> linhas30 = LeDipam(dados);
    const std::vector<std::string> linhas31 = LeExportacoes(dados);

    Query q01;
    gia::Abre(q01, "sp/registro_mestre", dados);
    if (q01.eof())
        throw platform::Error(
            fmt::format("A empresa {} não está cadastrada em OBRIX_FIS.EMPRESA.", dados.Empresa));
    for (; !q01.eof(); q01.next()) {
        const platform::DateTime agora = q01.fieldByName("DATA_HORA").asDateTime();
        FixedRecord r("01");
        r.code("CR", "01", 2)
            .code("TIPODOCTO", "01", 2)
            .date("DATAGERACAO", agora, "YYYYMMDD")
            .code("HORAGERACAO", platform::formatDate(agora, "HH24MISS"), 6)
            .number("VERSAOFRONTEND", Versao("01", "VERSAOFRONTEND", gia::Texto(q01, "VERSAO_FRONT_END")), 4)
            .number("VERSAOPREF", Versao("01", "VERSAOPREF", gia::Texto(q01, "VERSAO_PREF")), 4)
            .code("Q05", "0001", 4);
        arquivo.writeLine(r.finish(30));
    }

    Query q05;
    gia::Abre(q05, "sp/cabecalho", dados);
    for (; !q05.eof(); q05.next()) {
        const std::string cgc = gia::Texto(q05, "CGC");
        const double saldo =
            dados.Versao0210 ? platform::truncDecimal(gia::Valor(q05, "SALDO_CREDOR_ANTERIOR"), 2) : 0.0;
        FixedRecord r("05");
        r.code("CR", "05", 2)
            .digits("IE", gia::Inscricao(q05, dados, "05", "IE"), 12)
            .digits("CNPJ", cgc, 14)
            .code("CNAE", "0000000", 7)
            .code("REGTRIB", "01", 2)
            .date("REFGIA", dados.DataInicial, "YYYYMM")
            .code("REFINICIAL", "000000", 6)
            .code("TIPO", "01", 2)
            .code("MOVIMENTO", "1", 1)
            .code("TRANSMITIDA", "0", 1)
            .amount("SALDOCREDPERIODOANT", saldo, kValor)
            .amount("SALDOCREDPERIODOANTST", 0, kValor)
            .digits("ORIGEMSOFTWARE", cgc, 14)
            .code("ORIGEMPREDIG", "0", 1)
            .amount("ICMSFIXPER", 0, kValor)
            .code("CHAVEINTERNA", std::string(32, '0'), 32)
            .number("Q07", 0, 4)
            .number("Q10", linhas10, 4)
            .number("Q20", static_cast<long long>(linhas20.size()), 4)
            .number("Q30", static_cast<long long>(linhas30.size()), 4)
            .number("Q31", static_cast<long long>(linhas31.size()), 4);
        arquivo.writeLine(r.finish(165));
    }

    Query q14, q18;
    for (; !q10.eof(); q10.next()) {
        const std::string direcao = gia::Texto(q10, "DIRECAO");
        const long long cfop = q10.fieldByName("CFOP_CHAVE").asInt64();
        const std::string doc = fmt::format("CFOP {}", cfop);
        gia::Abre(q14, "sp/detalhes_interestaduais", dados,
                  {{"DIRECAO", platform::Variant(direcao)}, {"CFOP", platform::Variant(cfop)}});
        FixedRecord r("10", doc);
        r.code("CR", "10", 2)
            .number("CFOP", cfop * 100, 6)
            .amount("VALOR_CONTABIL", gia::Valor(q10, "VALOR_CONTABIL"), kValor)
            .amount("BASE_CALCULO", gia::Valor(q10, "BASE_CALCULO"), kValor)
            .amount("IMPOSTO", gia::Valor(q10, "IMPOSTO"), kValor)
            .amount("ISENTA", gia::Valor(q10, "ISENTA"), kValor)
            .amount("OUTRAS", gia::Valor(q10, "OUTRAS"), kValor)
            .amount("IMPOSTO_RETIDO_ST", 0, kValor)
            .amount("IMP_RET_SUBSTITUTO_ST", gia::Valor(q10, "IMP_RET_SUBSTITUTO_ST"), kValor)
            .amount("IMP_RET_SUBSTITUIDO", gia::Valor(q10, "IMP_RET_SUBSTITUIDO"), kValor)
            .amount("OUTROS_IMPOSTOS", gia::Valor(q10, "OUTROS_IMPOSTOS"), kValor)
            .number("Q14", q14.recordCount(), 4);
        arquivo.writeLine(r.finish(147));

        for (; !q14.eof(); q14.next()) {
            const std::string uf = gia::Texto(q14, "CODIGO_UF_GIA");
            int linhas18 = 0;
            if (direcao == "S") {
                gia::Abre(q18, "sp/zfm_alc", dados,
                          {{"CFOP", platform::Variant(cfop)}, {"UF", platform::Variant(uf)}});
                linhas18 = q18.recordCount();
            }
            const std::string doc14 = doc + ", UF " + uf;
            FixedRecord d("14", doc14);
            d.code("CR", "14", 2)
                .digits("UF", uf, 2)
                .amount("VALOR_CONTABIL_1", gia::Valor(q14, "VALOR_CONTABIL"), kValor)
                .amount("BASE_CALCULO_1", gia::Valor(q14, "BASE_CALCULO"), kValor)
                .amount("VALOR_CONTABIL_2", 0, kValor)
                .amount("BASE_CALCULO_2", 0, kValor)
                .amount("IMPOSTOS", gia::Valor(q14, "IMPOSTOS"), kValor)
                .amount("OUTRAS", gia::Valor(q14, "OUTRAS"), kValor)
                .amount("ICMS_COBRADO_ST", gia::Valor(q14, "ICMS_COBRADO_ST"), kValor)
                .amount("PETROLEO_ENERGIA", 0, kValor)
                .amount("OUTROS_PRODUTOS", gia::Valor(q14, "OUTROS_PRODUTOS"), kValor)
                .code("BENEF", linhas18 > 0 ? "1" : "0", 1)
                .number("Q18", linhas18, 4);
            arquivo.writeLine(d.finish(144));
            if (linhas18 == 0) continue;
            for (; !q18.eof(); q18.next()) {
                const std::string nf = gia::Texto(q18, "DOCUMENTO");
                FixedRecord z("18", "NF " + nf);
                z.code("CR", "18", 2)
                    .digits("NF", nf, dados.Versao0210 ? 9 : 6)
                    .date("DATA", q18.fieldByName("DATA_EMISSAO").asDateTime(), "YYYYMMDD")
                    .amount("VALOR", gia::Valor(q18, "VALOR_TOTAL"), kValor)
                    .digits("CNPJ_DEST", gia::Texto(q18, "CPF_CNPJ"), 14)
                    .number("MUNICIPIO_DEST", q18.fieldByName("CODIGO_DOMICILIO_TRIBUTARIO").asInt64(), 5);
                arquivo.writeLine(z.finish(dados.Versao0210 ? 53 : 50));
            }
        }
    }

    for (const Linha20& l : linhas20) {
        std::vector<Ressarcimento> rs;
        if (TemRessarcimento(l.codigo)) rs = LeRessarcimentos(dados, l);
        auto conta = [&](const char* tipo) {
            return static_cast<long long>(
                std::count_if(rs.begin(), rs.end(), [&](const Ressarcimento& r) { return r.tipo == tipo; }));
        };
        FixedRecord r("20", "subitem " + l.codigo);
        r.code("CR", "20", 2)
            .code("CODIGO_SUBITEM", l.codigo, 5)
            .amount("VALOR", l.valor, kValor)
            .code("PROPRIA_OU_ST", std::string(1, l.proprioOuSt), 1)
            .text("FLEGAL", l.flegal, 100)
            .text("OCORRENCIA", l.ocorrencia, 300)
            .number("Q25", conta("25"), 4)
            .number("Q26", conta("26"), 4)
            .number("Q27", conta("27"), 4)
            .number("Q28", conta("28"), 4);
        arquivo.writeLine(r.finish(439));
        for (const Ressarcimento& x : rs) {
            FixedRecord d(x.tipo,
                          "subitem " + l.codigo + (x.nota.empty() ? std::string() : ", NF " + x.nota));
            d.code("CR", x.tipo, 2);
            if (x.tipo == "28") {
                d.code("CODIGO_AUTORIZACAO", x.autorizacao, 12);
            } else {
                d.digits("IE", x.ie, 12).digits("NOTA_FISCAL", x.nota, 6);
            }
            d.amount("VALOR", x.valor, kValor);
            arquivo.writeLine(d.finish(x.tipo == "28" ? 29 : 35));
        }
    }

    for (const Linha30& l : linhas30) {
        FixedRecord r("30", "DIPAM " + l.codDip + ", município " + l.municipio);
        r.code("CR", "30", 2)
            .digits("COD_DIP", l.codDip, 2)
            .digits("MUNICIPIO", l.municipio, 5)
            .amount("VALOR", l.valor, kValor);
        arquivo.writeLine(r.finish(24));
    }

    for (const std::string& n : linhas31) {
        FixedRecord r("31", "RE " + n);
        r.code("CR", "31", 2).digits("RE", n, 15);
        arquivo.writeLine(r.finish(17));
    }
}
