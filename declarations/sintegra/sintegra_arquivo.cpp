#include "declarations/sintegra/sintegra_arquivo.h"
#include "platform/db/snapshot.h"

#include <cctype>
#include <functional>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "declarations/common/consulta.h"
#include "declarations/common/estabelecimento.h"
#include "declarations/common/registros.h"
#include "framework/datamodule_library.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

using platform::FixedRecord;
using platform::db::Query;

namespace {

constexpr int kLinha = 126;

std::string Texto(Query& q, std::string_view campo) {
    auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : RetiraBrancos(f.asString());
}

double Valor(Query& q, std::string_view campo) {
    auto& f = q.fieldByName(campo);
    return f.isNull() ? 0.0 : f.asFloat();
}

std::optional<platform::DateTime> Data(Query& q, std::string_view campo) {
    auto& f = q.fieldByName(campo);
    if (f.isNull()) return std::nullopt;
    return f.asDateTime();
}

using platform::text::digitsOnly;

std::string Ultimos(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(s.size() - n) : s;
}

std::string Sem(std::string s, std::string_view caracteres) {
    std::string out;
    for (char c : s)
        if (caracteres.find(c) == std::string_view::npos) out += c;
    return out;
}

// The informant's registration in records 10 and 90: its characters without ".", "-" and "/",
// leading zeros kept.
std::string InscricaoInformante(const std::string& ie) {
    return Sem(ie, ".-/ ");
}

// The partner's CNPJ/CPF: 14 zeros for a foreign partner, else its digits zero-filled.
FixedRecord& Cnpj(FixedRecord& r, std::string_view campo, const std::string& uf, const std::string& cpfCnpj) {
    return r.digits(campo, uf == "EX" ? std::string() : cpfCnpj, 14);
}

// The partner's registration: "ISENTO" for a foreign partner or a natural person, else the
// registration without its separators and issuing-body marks.
std::string InscricaoParceiro(const std::string& tipo, const std::string& uf, std::string rg) {
    if (uf == "EX" || tipo == "F" || tipo == "E") return "ISENTO";
    for (const char* x : {"SSP/MS", ".", "-", "RG", "SSP/MT", "SSPMS", "SSP/PR", "SSP/SP", "SSP/RN", "/"}) {
        for (auto p = rg.find(x); p != std::string::npos; p = rg.find(x))
            rg.erase(p, std::string_view(x).size());
    }
    if (auto p = rg.find("I S E N T O"); p != std::string::npos) rg.replace(p, 11, "ISENTO");
    rg = Sem(rg, " \r\n\t");
    return rg.empty() ? "ISENTO" : rg;
}

std::string Modelo(const std::string& m) {
    if (m.empty()) return "01";
    return m.size() == 1 ? "0" + m : m;
}

std::string Serie(const std::string& s) {
    const std::string d = digitsOnly(s);
    return d.empty() ? "1" : d;
}

// A document number as a number; the field that writes it refuses one wider than itself, so
// a number is never cut to its last digits.
long long Numero(const std::string& documento) {
    std::string d = digitsOnly(documento);
    d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
    if (d.empty()) return 0;
    return d.size() > 18 ? std::numeric_limits<long long>::max() : std::stoll(d);
}

// The tax situation code of record 54: its last three digits.
long long Cst(const std::string& cst) {
    const std::string d = Ultimos(digitsOnly(cst), 3);
    return d.empty() ? 0 : std::stoll(d);
}

// The document's situation as the layout codes it: "S" cancelled, "2" denied, "4" a voided
// number, "N" normal.
std::string Situacao(const std::string& s) {
    if (s == "C") return "S";
    if (s == "G") return "2";
    if (s == "I") return "4";
    return "N";
}

// A cancelled or denied document, or a voided number, reports no operation: its amounts are
// zero, its identification and situation stay.
bool SemValores(const std::string& situacao) {
    return situacao == "C" || situacao == "G" || situacao == "I";
}

class Gravador {
public:
    Gravador(const TOpcoesSintegra& o, platform::TextFileWriter& a) : o_(o), linhas_(a) {}

    void escreve(const std::string& tipo, const FixedRecord& r) { linhas_.linha(tipo, r.finish(kLinha)); }

    // The statement `nome` with every parameter it names bound from the run's values and the
    // `extras`, then opened; a parameter without a value raises.
    void Abre(Query& q, std::string_view nome, const ValoresConsulta& extras = {}) {
        q.close();
        q.setDatabaseName(kDataBase);
        q.sql().setText(sintegraSql().text(nome));
        using platform::Variant;
        ValoresConsulta valores = {
            {"CODIGO_EMPRESA", Variant(o_.Empresa)},
            {"DATA_INICIAL", Variant(platform::truncDate(o_.DataInicial))},
            {"DATA_FINAL", Variant(platform::truncDate(o_.DataFinal))},
            {"CHAVE_EMPRESAS", Variant(kChaveEmpresasSintegra)},
            {"CHAVE_EXPORTACAO", Variant(kChaveExportacaoSintegra)},
            {"SAIDA", Variant(o_.Saida ? "S" : "N")},
            {"ENTRADA", Variant(o_.Entrada ? "S" : "N")},
            {"UF", Variant(o_.Uf)},
            {"GRF", Variant(o_.Grf ? 1 : 0)},
            {"DATA_BASE", o_.DataBase ? Variant(*o_.DataBase) : Variant(std::string())},
        };
        for (const auto& [k, v] : extras)
            valores[k] = v;
        AtribuiParametros(q, valores);
        q.open();
    }

    void Gera() {
        if (o_.UfEmpresa == "MS") LeSoftwareHouse();
        PreencheEmpresasMesmoEstabelecimento(kChaveEmpresasSintegra, o_.Empresa);
        LimpaClausulaIn(kChaveExportacaoSintegra);
        Query cab;
        Abre(cab, "cabeca");
        // Records 10, 11 and 90 describe the informant: without them the file is no Sintegra file.
        if (cab.eof())
            throw platform::Error(fmt::format(
                "Registros 10, 11 e 90: o estabelecimento da empresa {} não tem empresa que não seja "
                "filial (OBRIX_FIS.FILIAL) para informar; o arquivo não foi gerado.",
                o_.Empresa));
        const std::string cnpj = Texto(cab, "CGC");
        const std::string ie = InscricaoInformante(Texto(cab, "INSCRICAO_ESTADUAL"));
        if (digitsOnly(cnpj).empty())
            throw platform::Error(fmt::format("Registro 10, campo \"CGC/MF\": a empresa {} não tem CNPJ "
                                              "cadastrado; o arquivo não foi gerado.",
                                              Texto(cab, "CODIGO_EMPRESA")));
        if (ie.empty())
            throw platform::Error(fmt::format("Registro 10, campo \"Inscrição Estadual\": a empresa {} não "
                                              "tem inscrição estadual cadastrada; o arquivo não foi gerado.",
                                              Texto(cab, "CODIGO_EMPRESA")));
        R10(cab, cnpj, ie);
        R11(cab);
        R50();
        R51();
        R53();
        if (o_.Registros5475) R54();
        R61();
        R70();
        R71();
        bool estoque = false;
        if (o_.Registro74) estoque = R74();
        if (o_.Registros5475) R75(estoque);
        R76();
        R77();
        R85();
        R86(cnpj, ie, Texto(cab, "UF"));
        if (o_.UfEmpresa == "MS") R88MS(cnpj, ie, Texto(cab, "CODIGO_EMPRESA"));
        if (o_.Grf) R88GRF(cnpj);
        R90(cnpj, ie);
    }

    TResultadoSintegra res;

private:
    void R10(Query& c, const std::string& cnpj, const std::string& ie) {
        FixedRecord r("10", "empresa " + Texto(c, "CODIGO_EMPRESA"));
        std::string fax = digitsOnly(Texto(c, "FAX"));
        if (fax.empty()) fax = "0";
        r.code("Tipo", "10", 2)
            .digits("CGC/MF", cnpj, 14)
            .code("Inscrição Estadual", ie.empty() ? "ISENTO" : ie, 14)
            .text("Nome do Contribuinte", Texto(c, "RAZAO_SOCIAL"), 35)
            .text("Município", Texto(c, "CIDADE"), 30)
            .code("Unidade da Federação", Texto(c, "UF"), 2)
            .digits("Fax", fax, 10)
            .date("Data Inicial", o_.DataInicial, "YYYYMMDD")
            .date("Data Final", o_.DataFinal, "YYYYMMDD")
            .code("Código da identificação do Convênio", "3", 1)
            .number("Código da identificação da natureza das operações", o_.NaturezaOperacao, 1)
            .number("Código da finalidade do arquivo", o_.Finalidade == 1 ? 1 : 2, 1);
        escreve("10", r);
    }

    void R11(Query& c) {
        FixedRecord r("11", "empresa " + Texto(c, "CODIGO_EMPRESA"));
        const std::string numero = digitsOnly(Texto(c, "NUMERO"));
        const std::string complemento = Texto(c, "COMPLEMENTO");
        const std::string contato = Texto(c, "DIRETOR");
        r.code("Tipo", "11", 2)
            .text("Logradouro", Texto(c, "LOGRADOURO"), 34)
            .number("Número", numero.empty() ? 0 : std::stoll(Ultimos(numero, 5)), 5)
            .text("Complemento", complemento.empty() ? (numero.empty() ? "S/N" : "") : complemento, 22)
            .text("Bairro", Texto(c, "BAIRRO"), 15)
            .digits("CEP", Texto(c, "CEP"), 8)
            .text("Nome do Contato", contato.empty() ? "X" : contato, 28)
            .digits("Telefone", Texto(c, "TELEFONE"), 12);
        escreve("11", r);
    }

    // The document fields records 50 and 53 share.
    void Cabecalho(FixedRecord& r, Query& q, bool comModelo) {
        const std::string uf = Texto(q, "UF");
        Cnpj(r, "CNPJ", uf, Texto(q, "CPF_CNPJ"))
            .text("Inscrição Estadual",
                  InscricaoParceiro(Texto(q, "TIPO_ENTIDADE"), uf, Texto(q, "RG_INSCRICAO")), 14)
            .date("Data", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
            .code("Unidade da Federação", uf, 2);
        if (comModelo) r.code("Modelo", Modelo(Texto(q, "MODELO")), 2);
        r.code("Série", Serie(Texto(q, "SERIE")), 3).number("Número", Numero(Texto(q, "DOCUMENTO")), 6);
    }

    std::string Doc(Query& q) { return "NF " + Texto(q, "DOCUMENTO") + " série " + Serie(Texto(q, "SERIE")); }

    void R50() {
        Query q;
        for (Abre(q, "r50"); !q.eof(); q.next()) {
            const std::string situacao = Texto(q, "SITUACAO_NFE");
            const bool zera = SemValores(situacao);
            auto v = [&](const char* campo) { return zera ? 0.0 : Valor(q, campo); };
            FixedRecord r("50", Doc(q));
            r.code("Tipo", "50", 2);
            Cabecalho(r, q, true);
            r.number("CFOP", q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .code("Emitente", q.fieldByName("EMITENTE").asInt64() == 1 ? "T" : "P", 1)
                .amount("Valor total", std::abs(v("VALOR_CONTABIL")), 13)
                .amount("Base de Cálculo do ICMS", v("BASE_CALCULO"), 13)
                .amount("Valor do ICMS", v("VALOR_ICMS"), 13)
                .amount("Isenta ou não-tributada", v("ISENTAS"), 13)
                .amount("Outras", v("OUTRAS"), 13)
                .amount("Alíquota", v("ALIQUOTA"), 4)
                .code("Situação", Situacao(situacao), 1);
            escreve("50", r);
        }
    }

    void R51() {
        Query q;
        for (Abre(q, "r51"); !q.eof(); q.next()) {
            const std::string situacao = Texto(q, "SITUACAO_NFE");
            const bool zera = SemValores(situacao);
            auto v = [&](const char* campo) { return zera ? 0.0 : Valor(q, campo); };
            FixedRecord r("51", Doc(q));
            const std::string uf = Texto(q, "UF");
            r.code("Tipo", "51", 2);
            Cnpj(r, "CNPJ", uf, Texto(q, "CPF_CNPJ"))
                .text("Inscrição Estadual",
                      InscricaoParceiro(Texto(q, "TIPO_ENTIDADE"), uf, Texto(q, "RG_INSCRICAO")), 14)
                .date("Data", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
                .code("Unidade da Federação", uf, 2)
                .code("Série", Serie(Texto(q, "SERIE")), 3)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 6)
                .number("CFOP", q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .amount("Valor Total", std::abs(v("VALOR_CONTABIL")), 13)
                .amount("Valor do IPI", v("VALOR_IPI"), 13)
                .amount("Isenta ou não-tributada - IPI", v("IPI_ISENTAS"), 13)
                .amount("Outras - IPI", v("IPI_OUTRAS"), 13)
                .blanks("Brancos", 20)
                .code("Situação", Situacao(situacao), 1);
            escreve("51", r);
        }
    }

    void R53() {
        Query q;
        for (Abre(q, "r53"); !q.eof(); q.next()) {
            const std::string situacao = Texto(q, "SITUACAO_NFE");
            const bool zera = SemValores(situacao);
            auto v = [&](const char* campo) { return zera ? 0.0 : Valor(q, campo); };
            FixedRecord r("53", Doc(q));
            r.code("Tipo", "53", 2);
            Cabecalho(r, q, true);
            r.number("CFOP", q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .code("Emitente", q.fieldByName("EMITENTE").asInt64() == 1 ? "T" : "P", 1)
                .amount("Base de cálculo do ICMS Substituição Tributária", v("BASE_ST"), 13)
                .amount("ICMS retido", v("ICMS_ST"), 13)
                .amount("Despesas acessórias", v("DESPESAS"), 13)
                .code("Situação", Situacao(situacao), 1)
                .code("Código da antecipação", " ", 1)
                .blanks("Brancos", 29);
            escreve("53", r);
        }
    }

    void R54() {
        Query q;
        for (Abre(q, "r54"); !q.eof(); q.next()) {
            const long long item = q.fieldByName("NUMERO_ITEM").asInt64();
            const std::string cfop = fmt::format(
                "{:04}", q.fieldByName("CFOP_CHAVE").isNull() ? 0 : q.fieldByName("CFOP_CHAVE").asInt64());
            const std::string serie = Serie(Texto(q, "SERIE"));
            const std::string cst = item > 990 ? "   " : fmt::format("{:03}", Cst(Texto(q, "CST_ICMS")));
            FixedRecord r("54", Doc(q) + fmt::format(", item {}", item));
            r.code("Tipo", "54", 2);
            Cnpj(r, "CNPJ", Texto(q, "UF"), Texto(q, "CPF_CNPJ"))
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .code("Série", serie, 3)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 6)
                .code("CFOP", cfop, 4)
                .code("CST", cst, 3)
                .number("Número do Item", item, 3)
                .text("Código do Produto ou Serviço", item > 990 ? "" : Texto(q, "CODIGO_PRODUTO"), 14)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 11, 3)
                .amount("Valor do Produto", Valor(q, "TOTAL_ITEM"), 12)
                .amount("Valor do Desconto / Despesa Acessória", Valor(q, "DESCONTO"), 12)
                .amount("Base de Cálculo do ICMS", Valor(q, "BASE_CALCULO"), 12)
                .amount("Base de Cálculo do ICMS para Substituição Tributária", Valor(q, "BASE_ST"), 12)
                .amount("Valor do IPI", Valor(q, "VALOR_IPI"), 12)
                .amount("Alíquota do ICMS", Valor(q, "ALIQUOTA"), 4);
            escreve("54", r);
            if (cfop == "0000") {
                res.inconsistencias54.push_back(
                    fmt::format("REGISTRO: 54 ORIGEM: {} NOTA: {:06} SERIE: {:<3} NATUREZA OPERAÇÃO: {} "
                                "SITUAÇÃO TRIBUTÁRIA: {}",
                                Texto(q, "DIRECAO") == "S" ? "SAÍDA" : "ENTRADA",
                                Numero(Texto(q, "DOCUMENTO")), serie, cfop, cst));
            }
            // A unit the product has no stored factor for: the line keeps the billed quantity,
            // which record 75's unit does not measure; the user registers the factor.
            if (!q.fieldByName("UNIDADE_SEM_FATOR").isNull()) {
                res.inconsistencias54.push_back(fmt::format(
                    "REGISTRO: 54 ORIGEM: {} NOTA: {:06} SERIE: {:<3} ITEM: {:03} PRODUTO: {} UNIDADE: {} "
                    "SEM FATOR DE CONVERSÃO PARA {}",
                    Texto(q, "DIRECAO") == "S" ? "SAÍDA" : "ENTRADA", Numero(Texto(q, "DOCUMENTO")), serie,
                    item, Texto(q, "CODIGO_PRODUTO"), Texto(q, "UNIDADE_SEM_FATOR"),
                    Texto(q, "UNIDADE_PRODUTO")));
            }
        }
    }

    void R61() {
        Query q;
        for (Abre(q, "r61"); !q.eof(); q.next()) {
            std::string serie = Texto(q, "SERIE");
            for (char& c : serie)
                if (c == '-') c = ' ';
            FixedRecord r("61", "série " + serie);
            r.code("Tipo", "61", 2)
                .blanks("Brancos", 14)
                .blanks("Brancos", 14)
                .date("Data de emissão", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
                .code("Modelo", "02", 2)
                .text("Série", serie, 3)
                .blanks("Subsérie", 2)
                .number("Número inicial de ordem", q.fieldByName("PRIMEIRO").asInt64(), 6)
                .number("Número final de ordem", q.fieldByName("ULTIMO").asInt64(), 6)
                .amount("Valor total", Valor(q, "VALOR_CONTABIL"), 13)
                .amount("Base de cálculo ICMS", Valor(q, "BASE_CALCULO"), 13)
                .amount("Valor do ICMS", Valor(q, "VALOR_ICMS"), 12)
                .amount("Isenta ou não-tributadas", Valor(q, "ISENTAS"), 13)
                .amount("Outras", Valor(q, "OUTRAS"), 13)
                .amount("Alíquota", Valor(q, "ALIQUOTA"), 4)
                .blanks("Branco", 1);
            escreve("61", r);
        }
    }

    // First character of the series and characters 2 and 3 (subseries) of transport documents.
    static std::pair<std::string, std::string> SerieSubserie(std::string s) {
        s = Sem(s, "D");
        for (char& c : s)
            if (c == '-' || c == '.') c = ' ';
        const std::string serie = s.empty() ? " " : s.substr(0, 1);
        std::string sub = s.size() > 1 ? s.substr(1, 2) : "";
        sub = Sem(sub, " ");
        return {serie, sub};
    }

    void R70() {
        Query q;
        for (Abre(q, "r70"); !q.eof(); q.next()) {
            const std::string situacao = Texto(q, "SITUACAO_NFE");
            const bool zera = SemValores(situacao);
            auto v = [&](const char* campo) { return zera ? 0.0 : Valor(q, campo); };
            const auto [serie, sub] = SerieSubserie(Texto(q, "SERIE"));
            const long long modalidade =
                q.fieldByName("MODALIDADE_FRETE").isNull() ? 9 : q.fieldByName("MODALIDADE_FRETE").asInt64();
            FixedRecord r("70", Doc(q));
            r.code("Tipo", "70", 2);
            const std::string uf = Texto(q, "UF");
            Cnpj(r, "CNPJ", uf, Texto(q, "CPF_CNPJ"))
                .text("Inscrição Estadual",
                      InscricaoParceiro(Texto(q, "TIPO_ENTIDADE"), uf, Texto(q, "RG_INSCRICAO")), 14)
                .date("Data de emissão/utilização", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
                .code("Unidade da Federação", uf, 2)
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", serie, 1)
                .text("Subsérie", sub, 2)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 6)
                .number("CFOP", q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .amount("Valor total do documento fiscal", v("VALOR_CONTABIL"), 13)
                .amount("Base de Cálculo do ICMS", v("BASE_CALCULO"), 14)
                .amount("Valor do ICMS", v("VALOR_ICMS"), 14)
                .amount("Isenta ou não tributada", v("ISENTAS"), 14)
                .amount("Outras", v("OUTRAS"), 14)
                .code("Modalidade do frete",
                      modalidade == 0   ? "1"
                      : modalidade == 1 ? "2"
                                        : "0",
                      1)
                .code("Situação", Situacao(situacao), 1);
            escreve("70", r);
        }
        // The voided numbers, in every mode.
        Abre(q, "r70_inutilizados");
        for (; !q.eof(); q.next()) {
            const long long ini = q.fieldByName("NUM_DOC_INI").asInt64();
            const long long fim = std::max(
                ini, q.fieldByName("NUM_DOC_FIM").isNull() ? ini : q.fieldByName("NUM_DOC_FIM").asInt64());
            const auto [serie, sub] = SerieSubserie(Texto(q, "SERIE"));
            for (long long n = ini; n <= fim; ++n) {
                FixedRecord r("70", fmt::format("CT-e inutilizado {}", n));
                r.code("Tipo", "70", 2)
                    .digits("CNPJ", "", 14)
                    .blanks("Inscrição Estadual", 14)
                    .date("Data", Data(q, "DATA"), "YYYYMMDD")
                    .blanks("Unidade da Federação", 2)
                    .code("Modelo", "08", 2)
                    .text("Série", serie, 1)
                    .text("Subsérie", sub, 2)
                    .number("Número", n, 6)
                    .code("CFOP", "0000", 4)
                    .amount("Valor total", 0, 13)
                    .amount("Base de Cálculo do ICMS", 0, 14)
                    .amount("Valor do ICMS", 0, 14)
                    .amount("Isenta", 0, 14)
                    .amount("Outras", 0, 14)
                    .code("Modalidade do frete", "0", 1)
                    .code("Situação", "4", 1);
                escreve("70", r);
            }
        }
    }

    void R71() {
        Query q;
        for (Abre(q, "r71"); !q.eof(); q.next()) {
            const auto [serie, sub] = SerieSubserie(Texto(q, "SERIE"));
            const std::string uf = Texto(q, "UF");
            const bool temNota = !q.fieldByName("SEQUENCIAL_NOTA").isNull();
            FixedRecord r("71", Doc(q));
            r.code("Tipo", "71", 2);
            Cnpj(r, "CNPJ do tomador", uf, Texto(q, "CPF_CNPJ"))
                .text("Inscrição Estadual do tomador",
                      InscricaoParceiro(Texto(q, "TIPO_ENTIDADE"), uf, Texto(q, "RG_INSCRICAO")), 14)
                .date("Data de emissão", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
                .code("Unidade da Federação do tomador", uf, 2)
                .code("Modelo", "08", 2)
                .text("Série", serie, 1)
                .text("Subsérie", sub, 2)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 6);
            std::string nuf, nserie;
            if (temNota) {
                nuf = Texto(q, "NOTA_UF");
                nserie = Texto(q, "NOTA_SERIE");
                for (char& c : nserie)
                    if (c == '-' || c == 'U') c = ' ';
            }
            const std::string situacao = Texto(q, "NOTA_SITUACAO");
            const double valor =
                !temNota || situacao == "C" || situacao == "G" ? 0.0 : Valor(q, "NOTA_VALOR");
            r.code("Unidade da Federação do remetente/destinatário da nota fiscal", nuf, 2);
            Cnpj(r, "CNPJ do remetente/destinatário da nota fiscal", nuf,
                 temNota ? Texto(q, "NOTA_CPF_CNPJ") : "")
                .text("Inscrição Estadual do remetente/destinatário da nota fiscal",
                      temNota ? InscricaoParceiro(Texto(q, "NOTA_TIPO_ENTIDADE"), nuf,
                                                  Texto(q, "NOTA_RG_INSCRICAO"))
                              : "",
                      14)
                .date("Data de emissão da nota fiscal", temNota ? Data(q, "NOTA_DATA") : std::nullopt,
                      "YYYYMMDD")
                .code("Modelo da nota fiscal", temNota ? Modelo(Texto(q, "NOTA_MODELO")) : "00", 2)
                .text("Série da nota fiscal", nserie.substr(0, std::min<std::size_t>(3, nserie.size())), 3)
                .number("Número da nota fiscal", temNota ? Numero(Texto(q, "NOTA_DOCUMENTO")) : 0, 6)
                .amount("Valor total da nota fiscal", valor, 14)
                .blanks("Brancos", 12);
            escreve("71", r);
            if (!temNota)
                res.inconsistencias71.push_back(fmt::format(
                    "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: {:06}",
                    Numero(Texto(q, "DOCUMENTO"))));
        }
    }

    bool R74() {
        Query q;
        bool linhas = false;
        for (Abre(q, "r74"); !q.eof(); q.next()) {
            const std::string produto = Texto(q, "CODIGO_PRODUTO");
            FixedRecord r("74", "produto " + produto);
            r.code("Tipo", "74", 2)
                .date("Data do Inventário", o_.DataBase, "YYYYMMDD")
                .text("Código do Produto", produto, 14)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 13, 3)
                .amount("Valor do Produto", Valor(q, "VALOR"), 13)
                .code("Código de Posse das Mercadorias Inventariadas", "1", 1)
                .digits("CNPJ do Possuidor/Proprietário", "", 14)
                .blanks("Inscrição Estadual do Possuidor/Proprietário", 14)
                .blanks("UF do Possuidor/Proprietário", 2)
                .blanks("Brancos", 45);
            escreve("74", r);
            linhas = true;
        }
        return linhas;
    }

    void R75(bool estoque) {
        Query q;
        for (Abre(q, "r75", {{"REGISTRO_74", platform::Variant(estoque ? "S" : "N")}}); !q.eof(); q.next()) {
            const std::string produto = Texto(q, "CODIGO_PRODUTO");
            FixedRecord r("75", "produto " + produto);
            r.code("Tipo", "75", 2)
                .date("Data Inicial", o_.DataInicial, "YYYYMMDD")
                .date("Data Final", o_.DataFinal, "YYYYMMDD")
                .text("Código do Produto ou Serviço", produto, 14)
                .text("Código NCM", Texto(q, "NCM"), 8)
                .text("Descrição", JuntaLinhas(Texto(q, "DESCRICAO")), 53)
                .text("Unidade de Medida de Comercialização", Texto(q, "UNIDADE"), 6)
                .amount("Alíquota do IPI", Valor(q, "ALIQUOTA_IPI"), 5)
                .amount("Alíquota do ICMS", Valor(q, "ALIQUOTA_ICMS"), 4)
                .amount("Redução da Base de Cálculo do ICMS", Valor(q, "REDUCAO"), 5)
                .amount("Base de Cálculo do ICMS de Substituição Tributária", Valor(q, "BASE_ST"), 13);
            escreve("75", r);
        }
    }

    void R76() {
        Query q;
        for (Abre(q, "r76"); !q.eof(); q.next()) {
            const std::string situacao = Texto(q, "SITUACAO_NFE");
            const bool zera = SemValores(situacao);
            auto v = [&](const char* campo) { return zera ? 0.0 : Valor(q, campo); };
            const std::string serie = Serie(Texto(q, "SERIE"));
            const std::string uf = Texto(q, "UF");
            FixedRecord r("76", Doc(q));
            r.code("Tipo", "76", 2);
            Cnpj(r, "CNPJ/CPF", uf, Texto(q, "CPF_CNPJ"))
                .text("Inscrição Estadual",
                      InscricaoParceiro(Texto(q, "TIPO_ENTIDADE"), uf, Texto(q, "RG_INSCRICAO")), 14)
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", serie.substr(0, 1), 2)
                .text("Subsérie", serie.size() > 1 ? serie.substr(1, 2) : "", 2)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 10)
                .number("CFOP", q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .code("Tipo de receita", "1", 1)
                .date("Data", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
                .code("Unidade da Federação", uf, 2)
                .amount("Valor total", v("VALOR_CONTABIL"), 13)
                .amount("Base de Cálculo do ICMS", v("BASE_CALCULO"), 13)
                .amount("Valor do ICMS", v("VALOR_ICMS"), 12)
                .amount("Isenta/não tributada", v("ISENTAS"), 12)
                .amount("Outras", v("OUTRAS"), 12)
                .amount("Alíquota", v("ALIQUOTA"), 2, 0)
                .code("Situação", Situacao(situacao), 1);
            escreve("76", r);
        }
    }

    void R77() {
        Query q;
        for (Abre(q, "r77"); !q.eof(); q.next()) {
            const std::string serie = Serie(Texto(q, "SERIE"));
            FixedRecord r("77", Doc(q));
            r.code("Tipo", "77", 2);
            Cnpj(r, "CNPJ/CPF", Texto(q, "UF"), Texto(q, "CPF_CNPJ"))
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", serie.substr(0, 1), 2)
                .text("Subsérie", serie.size() > 1 ? serie.substr(1, 2) : "", 2)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 10)
                .number("CFOP",
                        q.fieldByName("CFOP_CHAVE").isNull() ? 0 : q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .code("Tipo de receita", "1", 1)
                .number("Número do item", q.fieldByName("NUMERO_ITEM").asInt64(), 3)
                .text("Código do serviço", Texto(q, "CODIGO_PRODUTO"), 11)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 13, 3)
                .amount("Valor do serviço", Valor(q, "TOTAL_ITEM"), 12)
                .amount("Desconto", Valor(q, "DESCONTO"), 12)
                .amount("Base de cálculo do ICMS", Valor(q, "BASE_CALCULO"), 12)
                .amount("Alíquota", Valor(q, "ALIQUOTA"), 2, 0)
                .digits("CNPJ da operadora de destino", "", 14)
                .digits("Código do terminal", "", 10);
            escreve("77", r);
        }
    }

    void R85() {
        Query q;
        for (Abre(q, "r85"); !q.eof(); q.next()) {
            const std::string nf = Texto(q, "DOCUMENTO");
            // The export nature: 1 direct export, 2 indirect; the items of an indirect one go to 86.
            const long long natureza =
                q.fieldByName("NAT_EXP").isNull() ? 1 : q.fieldByName("NAT_EXP").asInt64();
            // The dates the layout requires come from the export data; a document without them
            // cannot be declared.
            for (const auto& [coluna, campo] : {std::pair{"DATA_DECLARACAO_EXP", "Data da Declaração"},
                                                std::pair{"DATA_RE", "Data do Registro"},
                                                std::pair{"DATA_AVERBACAO_SD", "Data da Averbação"}})
                if (!Data(q, coluna))
                    throw platform::FixedWidthError(
                        "85", campo, "NF " + nf,
                        "a data não consta dos dados de exportação da nota (invoice " +
                            Texto(q, "ID_INVOICE") + ").");
            FixedRecord r("85", "NF " + nf);
            r.code("Tipo", "85", 2)
                .digits("Declaração", Texto(q, "NUMERO_DECLARACAO_EXP"), 11)
                .date("Data da Declaração", Data(q, "DATA_DECLARACAO_EXP"), "YYYYMMDD")
                .number("Natureza da Exportação", natureza, 1)
                .digits("Registro de Exportação", Texto(q, "NUMERO_RE"), 12)
                .date("Data do Registro", Data(q, "DATA_RE"), "YYYYMMDD")
                .text("Conhecimento de embarque", Texto(q, "NUMERO_BL"), 16)
                .date("Data do conhecimento", Data(q, "DATA_BL"), "YYYYMMDD")
                .code("Tipo do conhecimento", "99", 2)
                .digits("País", Texto(q, "CODIGO_PAIS"), 4)
                .digits("Reservado", "", 8)
                .date("Data da Averbação", Data(q, "DATA_AVERBACAO_SD"), "YYYYMMDD")
                .number("Número da Nota Fiscal", Numero(nf), 6)
                .date("Data da emissão da Nota Fiscal", Data(q, "DATA_EMISSAO"), "YYYYMMDD")
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", Serie(Texto(q, "SERIE")), 3)
                .blanks("Brancos", 19);
            escreve("85", r);
            if (natureza != 1)
                InsereClausulaIn(kChaveExportacaoSintegra,
                                 platform::Variant(q.fieldByName("ID_NOTA_FISCAL").asInt64()));
        }
    }

    // The items of the exports that are no direct export, the establishment as their sender.
    void R86(const std::string& cnpj, const std::string& ie, const std::string& uf) {
        Query q;
        for (Abre(q, "r86"); !q.eof(); q.next()) {
            const std::string nf = Texto(q, "DOCUMENTO");
            FixedRecord r("86", "NF " + nf);
            r.code("Tipo", "86", 2)
                .digits("Registro de Exportação", Texto(q, "NUMERO_RE"), 12)
                .date("Data do Registro", Data(q, "DATA_RE"), "YYYYMMDD")
                .digits("CNPJ do remetente", uf == "EX" ? "" : cnpj, 14)
                .text("Inscrição Estadual do remetente", ie.empty() ? "ISENTO" : ie, 14)
                .code("Unidade da Federação", uf, 2)
                .number("Número da Nota Fiscal", Numero(nf), 6)
                .date("Data de emissão", Data(q, "DATA_EMISSAO"), "YYYYMMDD")
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", Serie(Texto(q, "SERIE")), 3)
                .text("Código do produto", Texto(q, "CODIGO_PRODUTO"), 14)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 11, 3)
                .amount("Valor unitário do produto", Valor(q, "VALOR_UNITARIO"), 12, 3)
                .amount("Valor do Produto", Valor(q, "TOTAL_ITEM"), 12)
                .code("Relacionamento", "1", 1)
                .blanks("Brancos", 5);
            escreve("86", r);
        }
    }

    // The Mato Grosso do Sul set: the entry (01) and exit (02) items, the cattle purchases
    // from rural producers (ST), the no-movement lines, the accountant (EC) and the software
    // house (SF).
    void R88MS(const std::string& cnpj, const std::string& ie, const std::string& empresa) {
        Query q;
        for (Abre(q, "r88_01"); !q.eof(); q.next()) {
            FixedRecord r("88", Doc(q) + ", subtipo 01");
            r.code("Tipo", "88", 2)
                .code("Subtipo", "01", 2)
                .date("Ano e mês", Data(q, "DATA_DOCUMENTO"), "YYYYMM")
                .code("Entrada", "E", 1)
                .text("Descrição", Texto(q, "DESCRICAO"), 49)
                .number("CFOP",
                        q.fieldByName("CFOP_CHAVE").isNull() ? 0 : q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .code("UF", Texto(q, "UF"), 2)
                .text("Unidade", Texto(q, "UNIDADE_MEDIDA"), 6)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 11, 3)
                .amount("Valor contábil", Valor(q, "VALOR_CONTABIL"), 13)
                .amount("Base de cálculo do ICMS", Valor(q, "BASE_CALCULO"), 13)
                .amount("Valor do ICMS", Valor(q, "VALOR_ICMS"), 13)
                .amount("Alíquota do ICMS", Valor(q, "ALIQUOTA"), 4);
            escreve("88", r);
        }
        for (Abre(q, "r88_02"); !q.eof(); q.next()) {
            FixedRecord r("88", Doc(q) + ", subtipo 02");
            r.code("Tipo", "88", 2)
                .code("Subtipo", "02", 2)
                .date("Ano e mês", Data(q, "DATA_DOCUMENTO"), "YYYYMM")
                .code("Saída", "S", 1)
                .text("Descrição", Texto(q, "DESCRICAO"), 50)
                .number("CFOP",
                        q.fieldByName("CFOP_CHAVE").isNull() ? 0 : q.fieldByName("CFOP_CHAVE").asInt64(), 4)
                .text("Unidade", Texto(q, "UNIDADE_MEDIDA"), 6)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 11, 3)
                .code("Incentivo fiscal", "S", 1)
                .amount("Valor contábil", Valor(q, "VALOR_CONTABIL"), 13)
                .amount("Base de cálculo do ICMS", Valor(q, "BASE_CALCULO"), 13)
                .amount("Valor do ICMS", Valor(q, "VALOR_ICMS"), 13)
                .amount("Alíquota do ICMS", Valor(q, "ALIQUOTA"), 4);
            escreve("88", r);
        }
        for (Abre(q, "r88_st"); !q.eof(); q.next()) {
            const std::string documento = Texto(q, "DOCUMENTO");
            std::string notaProdutor = digitsOnly(Texto(q, "NUMERO_NOTA_FISCAL_PRODUTOR"));
            if (notaProdutor.empty()) notaProdutor = digitsOnly(documento);
            const std::string uf = Texto(q, "UF");
            std::string unidade = Texto(q, "UNIDADE_MEDIDA");
            if (unidade.empty()) unidade = "CB";
            FixedRecord r("88", Doc(q) + ", subtipo ST");
            r.code("Tipo", "88", 2)
                .code("Subtipo", "ST", 2)
                .number("Número da nota fiscal de entrada", Numero(documento), 6)
                .date("Data de entrada", Data(q, "DATA_DOCUMENTO"), "YYYYMMDD")
                .digits("Número da nota fiscal do produtor", notaProdutor, 7);
            // The producer's registration; a foreign partner has none.
            if (uf == "EX")
                r.digits("Inscrição estadual do produtor", "", 9);
            else
                r.code("Inscrição estadual do produtor", digitsOnly(Texto(q, "INSCRICAO_PRODUTOR")), 9);
            r.digits("Código do produto", Texto(q, "CODIGO_PRODUTO"), 5)
                .text("Descrição", Texto(q, "DESCRICAO"), 25)
                .number("Quantidade", static_cast<long long>(Valor(q, "QUANTIDADE")), 8)
                .amount("Valor total", Valor(q, "TOTAL_ITEM"), 9)
                .text("Unidade", unidade, 2)
                .amount("Peso de entrada", Valor(q, "QUANTIDADE"), 10, 3)
                .digits("Diferença de peso", "", 7)
                .digits("Base de cálculo da diferença de peso", "", 9)
                .amount("ICMS", Valor(q, "VALOR_ICMS"), 9)
                .amount("ICMS do item", Valor(q, "VALOR_ICMS"), 8);
            escreve("88", r);
        }
        Abre(q, "movimento");
        const bool entradas = !q.eof() && Valor(q, "ENTRADAS") > 0;
        const bool saidas = !q.eof() && Valor(q, "SAIDAS") > 0;
        // Each no-movement line only when there really was no movement in that direction.
        auto semMovimento = [&](const char* sub, const char* texto) {
            FixedRecord r("88", std::string("subtipo ") + sub);
            r.code("Tipo", "88", 2)
                .code("Subtipo", sub, 3)
                .digits("CNPJ", cnpj, 14)
                .text("Inscrição Estadual", ie, 14)
                .text("Mensagem", texto, 34)
                .blanks("Brancos", 59);
            escreve("88", r);
        };
        if (!entradas) semMovimento("SME", "Sem movimento de entradas");
        if (!saidas) semMovimento("SMS", "Sem movimento de saidas");
        Abre(q, "r88_ec");
        for (; !q.eof(); q.next()) {
            FixedRecord r("88", "subtipo EC, empresa " + empresa);
            r.code("Tipo", "88", 2)
                .code("Subtipo", "EC", 2)
                .text("Nome do contabilista", Texto(q, "CONTADOR_NOME"), 39)
                .digits("CPF do contabilista", Texto(q, "CPF_CNPJ"), 11)
                .text("CRC do contabilista", Texto(q, "CONTADOR_CRC"), 10)
                .digits("Telefone do contabilista", Texto(q, "TELEFONE"), 11)
                .text("E-mail do contabilista", Texto(q, "E_MAIL"), 50)
                .code("Indicador de alteração", "1", 1);
            escreve("88", r);
        }
        FixedRecord r("88", "subtipo SF");
        r.code("Tipo", "88", 2)
            .code("Subtipo", "SF", 2)
            .text("Nome da empresa de software", sh_.nome, 35)
            .digits("CNPJ da empresa de software", sh_.cnpj, 14)
            .digits("CPF do técnico", sh_.cpf, 11)
            .digits("Telefone", sh_.fone, 11)
            .text("E-mail", sh_.email, 50)
            .code("Indicador de alteração", "1", 1);
        escreve("88", r);
    }

    // The software house the Mato Grosso do Sul set names, from the system's configuration;
    // a line without it would name nobody, so the run refuses before writing.
    void LeSoftwareHouse() {
        Query q;
        Abre(q, "software_house");
        if (!q.eof()) {
            sh_.nome = Texto(q, "SOFTWARE_HOUSE_NOME");
            sh_.cnpj = digitsOnly(Texto(q, "SOFTWARE_HOUSE_CNPJ"));
            sh_.cpf = digitsOnly(Texto(q, "SOFTWARE_HOUSE_CPF_TECNICO"));
            sh_.fone = digitsOnly(Texto(q, "SOFTWARE_HOUSE_FONE"));
            sh_.email = Texto(q, "SOFTWARE_HOUSE_EMAIL");
        }
        std::vector<std::string> faltam;
        if (sh_.nome.empty()) faltam.push_back("nome");
        if (sh_.cnpj.size() != 14) faltam.push_back("CNPJ");
        if (sh_.cpf.size() != 11) faltam.push_back("CPF do técnico");
        if (sh_.fone.empty()) faltam.push_back("telefone");
        if (sh_.email.empty()) faltam.push_back("e-mail");
        if (faltam.empty()) return;
        std::string lista;
        for (std::size_t i = 0; i < faltam.size(); ++i)
            lista += (i == 0 ? "" : i + 1 == faltam.size() ? " e " : ", ") + faltam[i];
        throw platform::Error(
            "Registro 88, subtipo SF: a configuração do sistema (OBRIX.CONFIG_OBRIX) não informa " + lista +
            " da software house.");
    }

    struct SoftwareHouse {
        std::string nome, cnpj, cpf, fone, email;
    } sh_;

    void R88GRF(const std::string& cnpj) {
        Query q;
        Abre(q, "r88_grf");
        if (q.eof()) {
            FixedRecord r("88", "subtipo M");
            r.code("Tipo", "88", 2)
                .code("Subtipo", "M", 1)
                .digits("CNPJ", cnpj, 14)
                .text("Mensagem", "Sem Movimento de Entradas/Saídas", 32)
                .blanks("Brancos", 77);
            escreve("88", r);
            return;
        }
        std::vector<std::string> docs;
        std::set<std::string> vistos;
        std::set<std::string> produtos;
        std::vector<std::string> linhasE;
        for (; !q.eof(); q.next()) {
            const std::string cfop = fmt::format(
                "{:04}", q.fieldByName("CFOP_CHAVE").isNull() ? 0 : q.fieldByName("CFOP_CHAVE").asInt64());
            const bool entradaEstadual = !cfop.empty() && cfop[0] == '1';
            FixedRecord c("88", Doc(q) + ", subtipo C");
            c.code("Tipo", "88", 2)
                .code("Subtipo", "C", 1)
                .text("CNPJ/CPF", digitsOnly(Texto(q, "CPF_CNPJ")), 14)
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", Serie(Texto(q, "SERIE")), 3)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 6)
                .code("CFOP", cfop, 4)
                .number("Número do item", q.fieldByName("NUMERO_ITEM").asInt64(), 3)
                .text("Código do produto", Texto(q, "CODIGO_PRODUTO"), 14)
                .amount("Quantidade", Valor(q, "QUANTIDADE"), 11, 3)
                .amount("Base de cálculo da ST de origem", entradaEstadual ? 0 : Valor(q, "BASE_ST"), 12)
                .amount("ICMS ST", entradaEstadual ? 0 : Valor(q, "ICMS_ST"), 12)
                .amount("ICMS ST complementar", 0, 12)
                .amount("Base de cálculo da retenção", 0, 12)
                .amount("Parcela do imposto retido", 0, 12)
                .blanks("Brancos", 6);
            escreve("88", c);
            const std::string chave = Texto(q, "ID_NOTA_FISCAL");
            if (vistos.insert(chave).second) {
                FixedRecord d("88", Doc(q) + ", subtipo D");
                const std::string uf = Texto(q, "UF");
                const auto data = Data(q, "DATA_SAIDA_ENTRADA");
                d.code("Tipo", "88", 2)
                    .code("Subtipo", "D", 1)
                    .text("CNPJ/CPF", digitsOnly(Texto(q, "CPF_CNPJ")), 14)
                    .text("IE", digitsOnly(Texto(q, "RG_INSCRICAO")), 14)
                    .code("UF", uf, 2)
                    .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                    .text("Série", Serie(Texto(q, "SERIE")), 3)
                    .number("Número", Numero(Texto(q, "DOCUMENTO")), 6)
                    .code("Emitente", q.fieldByName("EMITENTE").asInt64() == 1 ? "T" : "P", 1)
                    .date("Data de emissão", data, "YYYYMMDD")
                    .date("Data de entrada", data, "YYYYMMDD")
                    .text("CNPJ/CPF de entrada", digitsOnly(Texto(q, "CPF_CNPJ")), 14)
                    .code("UF de entrada", uf, 2)
                    .text("IE de entrada", digitsOnly(Texto(q, "RG_INSCRICAO")), 14)
                    .text("CNPJ do destinatário", digitsOnly(Texto(q, "CNPJ_EMPRESA")), 14)
                    .code("UF do destinatário", Texto(q, "UF_EMPRESA"), 2)
                    .text("IE do destinatário", digitsOnly(Texto(q, "INSCRICAO_EMPRESA")), 14)
                    .blanks("Brancos", 5);
                docs.push_back(d.finish(kLinha));
            }
            const std::string produto = Texto(q, "CODIGO_PRODUTO");
            if (produtos.insert(produto + "|" + Texto(q, "CODIGO_PRODUTO_GRF")).second) {
                FixedRecord e("88", "produto " + produto + ", subtipo E");
                e.code("Tipo", "88", 2)
                    .code("Subtipo", "E", 1)
                    .text("CNPJ", digitsOnly(Texto(q, "CNPJ_EMPRESA")), 14)
                    .text("IE", digitsOnly(Texto(q, "INSCRICAO_EMPRESA")), 14)
                    .text("Código do produto", produto, 14)
                    .text("Código do produto SEFAZ", Texto(q, "CODIGO_PRODUTO_GRF"), 14)
                    .blanks("Brancos", 67);
                linhasE.push_back(e.finish(kLinha));
            }
        }
        for (const auto& l : docs) {
            linhas_.linha("88", l);
        }
        for (const auto& l : linhasE) {
            linhas_.linha("88", l);
        }
        R88GRFTransporte();
    }

    // GRF subtype T: the carrier, transport mode and plate of each GRF entry note.
    void R88GRFTransporte() {
        Query q;
        for (Abre(q, "r88_grf_t"); !q.eof(); q.next()) {
            const bool transportadora = !q.fieldByName("ID_TRANSPORTADORA").isNull();
            const bool placa = q.fieldByName("UTILIZA_PLACA").asInt64() == 1;
            // The note's own plate when it was filled and differs from the carrier's.
            const std::string placaNota = Sem(Texto(q, "PLACA_VEICULO"), " -");
            const std::string placaTransportadora = Sem(Texto(q, "PLACA_TRANSPORTADORA"), " -");
            const bool daNota = !placaNota.empty() && placaNota != placaTransportadora;
            const std::string ufNota = Texto(q, "UF_PLACA");
            const std::string ufTransportadora = Texto(q, "UF_PLACA_TRANSPORTADORA");
            const bool ufDaNota = !ufNota.empty() && ufNota != ufTransportadora;
            FixedRecord t("88", Doc(q) + ", subtipo T");
            t.code("Tipo", "88", 2)
                .code("Subtipo", "T", 1)
                .text("CNPJ/CPF", digitsOnly(Texto(q, "CPF_CNPJ")), 14)
                .date("Data de recebimento", Data(q, "DATA_RECEBIMENTO"), "YYYYMMDD")
                .code("UF", Texto(q, "UF"), 2)
                .code("Modelo", Modelo(Texto(q, "MODELO")), 2)
                .text("Série", Serie(Texto(q, "SERIE")), 3)
                .number("Número", Numero(Texto(q, "DOCUMENTO")), 6)
                .code("Emitente", q.fieldByName("EMITENTE").asInt64() == 1 ? "T" : "P", 1)
                .code("CIF/FOB", q.fieldByName("MODALIDADE_FRETE").asInt64() == 0 ? "1" : "2", 1)
                .digits("CNPJ/CPF do transportador", transportadora ? Texto(q, "CNPJ_TRANSPORTADORA") : "",
                        14)
                .code("UF do transportador", transportadora ? Texto(q, "UF_TRANSPORTADORA") : "", 2)
                .text("IE do transportador", transportadora ? digitsOnly(Texto(q, "IE_TRANSPORTADORA")) : "",
                      14)
                .number("Modal", q.fieldByName("MODALIDADE").asInt64(), 1)
                .text("Placa 1", placa ? (daNota ? placaNota : placaTransportadora) : "", 7)
                .code("UF 1", placa ? (ufDaNota ? ufNota : ufTransportadora) : "", 2)
                .blanks("Placa 2", 7)
                .blanks("UF 2", 2)
                .blanks("Placa 3", 7)
                .blanks("UF 3", 2)
                .blanks("Brancos", 28);
            escreve("88", t);
        }
    }

    void R90(const std::string& cnpj, const std::string& ie) {
        auto conta = [&](const char* t) { return linhas_.linhas(t); };
        const long long total = linhas_.linhas() + 2; // with the two record-90 lines
        FixedRecord a("90", "totalização");
        a.code("Tipo", "90", 2)
            .digits("CGC/MF", cnpj, 14)
            .code("Inscrição Estadual", ie.empty() ? "ISENTO" : ie, 14);
        for (const char* t : {"50", "51", "53", "54", "60", "61", "70", "71", "74"})
            a.code("Tipo a ser totalizado", t, 2).number("Total de registros", conta(t), 8);
        a.blanks("Brancos", 5).code("Número de registros tipo 90", "2", 1);
        linhas_.linha("90", a.finish(kLinha));
        FixedRecord b("90", "totalização");
        b.code("Tipo", "90", 2)
            .digits("CGC/MF", cnpj, 14)
            .code("Inscrição Estadual", ie.empty() ? "ISENTO" : ie, 14);
        for (const char* t : {"75", "76", "77", "85", "86", "88"})
            b.code("Tipo a ser totalizado", t, 2).number("Total de registros", conta(t), 8);
        b.code("Tipo a ser totalizado", "99", 2).number("Total geral de registros", total, 8);
        b.blanks("Brancos", 25).code("Número de registros tipo 90", "2", 1);
        linhas_.linha("90", b.finish(kLinha));
        res.linhas = linhas_.porTipo();
    }

    const TOpcoesSintegra& o_;
    EscritorRegistros linhas_;
};

} // namespace

TResultadoSintegra GravaSintegra(const TOpcoesSintegra& opcoes, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    Gravador g(opcoes, arquivo);
    g.Gera();
    return g.res;
}
