// The Mato Grosso GIA: an XML document (ISO-8859-1) written line by line: the general data,
// the stock at the period's start and end, the assessment per month, the payments, one
// group per CFOP and, when the user answered "Sim" to "Movimentação Exercício", the annexes
// I (freight by municipality), III (interstate entries and exits by state) and VI (other
// credits). Every value is escaped; the file is written in ISO 8859-1, so the writer puts the
// characters the encoding lacks in their plain form.
#include "framework/datamodule_library.h"
#include "platform/db/snapshot.h"
#include <array>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "declarations/gia/gia_interno.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"

using platform::db::Query;

namespace {

// The five characters XML reserves, escaped; control characters become blanks.
std::string Xml(std::string_view texto) {
    std::string out;
    for (char c : texto) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\r':
        case '\n':
        case '\t':
            out += ' ';
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A decimal with two places and a point ("0.00", "-12.50").
std::string Decimal(double v) {
    double r = platform::roundHalfAway(v, 2);
    if (r == 0) r = 0; // no "-0.00"
    return fmt::format("{:.2f}", r);
}

std::string Data(std::optional<platform::DateTime> d) {
    return d ? platform::formatDate(*d, "DD/MM/YYYY") : std::string();
}

std::string Remove(std::string s, std::string_view caracteres) {
    std::string out;
    for (char c : s)
        if (caracteres.find(c) == std::string_view::npos) out += c;
    return out;
}

class Documento {
public:
    explicit Documento(platform::TextFileWriter& a) : arquivo_(a) {}
    void grupo(int nivel, std::string_view tag) {
        arquivo_.writeLine(std::string(static_cast<std::size_t>(nivel), ' ') + "<" + std::string(tag) + ">");
    }
    void fim(int nivel, std::string_view tag) {
        arquivo_.writeLine(std::string(static_cast<std::size_t>(nivel), ' ') + "</" + std::string(tag) + ">");
    }
    void valor(int nivel, std::string_view tag, std::string_view v) {
        arquivo_.writeLine(std::string(static_cast<std::size_t>(nivel), ' ') + "<" + std::string(tag) + ">" +
                           Xml(v) + "</" + std::string(tag) + ">");
    }
    void decimal(int nivel, std::string_view tag, double v) { valor(nivel, tag, Decimal(v)); }

private:
    platform::TextFileWriter& arquivo_;
};

std::optional<platform::DateTime> DataCampo(Query& q, std::string_view campo) {
    auto& f = q.fieldByName(campo);
    if (f.isNull()) return std::nullopt;
    return f.asDateTime();
}

struct Estoque {
    double t = 0, i = 0, o = 0;
};

} // namespace

void GravaGiaMT(const TDadosGIA& dados, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    gia::PreencheEmpresas(dados);

    // The general row; what the declaration cannot do without refuses the run.
    Query g;
    gia::Abre(g, "mt/geral", dados);
    if (g.eof())
        throw platform::Error(
            fmt::format("A empresa {} não está cadastrada em OBRIX_FIS.EMPRESA.", dados.Empresa));
    const std::string cep = gia::Texto(g, "CEP");
    if (g.fieldByName("ID_CIDADE").isNull())
        throw platform::Error(fmt::format(
            "O CEP \"{}\" da empresa {} não foi encontrado no cadastro de CEPs.", cep, dados.Empresa));
    const std::string municipio = gia::Texto(g, "CODIGO_GIA");
    if (municipio.empty())
        throw platform::Error("Código GIA não cadastrado para a cidade (" + gia::Texto(g, "NOME_CIDADE") +
                              ").");
    const std::string cnae = Remove(gia::Texto(g, "CNAE"), " .-/");
    if (cnae.empty())
        throw platform::Error(fmt::format(
            "Informe o CNAE da empresa {} no seu cadastro: a GIA de Mato Grosso o exige.", dados.Empresa));
    std::string ie = Remove(gia::Texto(g, "INSCRICAO_ESTADUAL"), ".-/ ");
    if (ie.empty() || ie.find_first_not_of("0123456789") != std::string::npos)
        throw platform::Error(fmt::format("Inscrição estadual \"{}\" da empresa {} inválida para a GIA.",
                                          gia::Texto(g, "INSCRICAO_ESTADUAL"), dados.Empresa));
    ie.erase(0, std::min(ie.find_first_not_of('0'), ie.size() - 1));
    if (ie.size() > 10)
        throw platform::Error(fmt::format("Inscrição estadual \"{}\" da empresa {} tem mais de dez dígitos.",
                                          gia::Texto(g, "INSCRICAO_ESTADUAL"), dados.Empresa));
    Query c;
    gia::Abre(c, "mt/contabilista", dados,
              {{"EMPRESA_MATRIZ", platform::Variant(g.fieldByName("EMPRESA_MATRIZ").asInt64())}});
    if (c.eof())
        throw platform::Error(
            fmt::format("Não há configuração do exercício (contabilista) da empresa {} para {}.",
                        g.fieldByName("EMPRESA_MATRIZ").asInt64(), Data(dados.DataFinal)));
    const std::string crc = Remove(gia::Texto(c, "CONTADOR_CRC"), "/-").substr(0, 11);

    Documento x(arquivo);
    arquivo.writeLine(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
    arquivo.writeLine(R"(<!DOCTYPE GIA SYSTEM "DTDGia.DTD">)");
    x.grupo(0, "GIA");
    x.grupo(1, "GERAL");
    x.grupo(2, "IDENTIFICACAO");
    x.valor(3, "ie", ie);
    x.valor(3, "perIni", Data(dados.DataInicial));
    x.valor(3, "perFin", Data(dados.DataFinal));
    x.valor(3, "tipo", std::string(1, dados.Tipo));
    x.valor(3, "motivo", std::string(1, dados.Motivo));
    x.fim(2, "IDENTIFICACAO");
    x.grupo(2, "CONTRIBUINTE");
    x.valor(3, "tipoCont", gia::Texto(g, "TIPO_CONTRIBUINTE"));
    x.valor(3, "razaosocial", gia::Texto(g, "RAZAO_SOCIAL"));
    std::string fone = Remove(gia::Texto(g, "TELEFONE"), "(");
    for (char& ch : fone)
        if (ch == ')') ch = '-';
    x.valor(3, "fone", "(0XX)" + fone);
    x.valor(3, "escrtcontabil", gia::Texto(g, "ESCRITA_CONTABIL_REGULAR"));
    x.valor(3, "datajucemat", Data(DataCampo(g, "DATA_JUCEMAT")));
    x.valor(3, "datasefaz", Data(DataCampo(g, "DATA_SEFAZ")));
    x.fim(2, "CONTRIBUINTE");
    x.grupo(2, "OUTRASINFORMACOES");
    x.valor(3, "periodicidade", std::string(1, dados.Periodicidade));
    x.valor(3, "municipioOrigem", municipio);
    x.valor(3, "cnaeFiscal", cnae);
    x.decimal(3, "caixaInicio", dados.CaixaInicio.value_or(0));
    x.decimal(3, "caixaFinal", dados.CaixaFinal.value_or(0));
    x.valor(3, "funcionariosInicio", std::to_string(dados.FuncionariosInicio.value_or(0)));
    x.valor(3, "funcionariosFinal", std::to_string(dados.FuncionariosFinal.value_or(0)));
    x.valor(3, "tipoContabilista", std::string(1, dados.TipoContabilista));
    x.valor(3, "crcContabilista", crc);
    x.valor(3, "dataGeracaoArquivo", Data(g.fieldByName("DATA_GERACAO").asDateTime()));
    x.valor(3, "movimentacaoPeriodo", dados.MovimentacaoPeriodo ? "S" : "N");
    x.valor(3, "movimentacaoExercicio", dados.MovimentacaoExercicio ? "S" : "N");
    x.valor(3, "versaoprog", gia::Texto(g, "VERSAO_FRONT_END"));
    x.fim(2, "OUTRASINFORMACOES");
    x.fim(1, "GERAL");

    // Stock at the start and the end of the period, per GIA class. A stored inventory line the
    // group cannot class (its code names no product or material) refuses the run.
    std::map<std::string, std::array<Estoque, 2>> estoque;
    Query q;
    gia::Abre(q, "mt/estoque_item_desconhecido", dados);
    if (!q.eof())
        throw platform::Error(fmt::format(
            "O inventário gravado da empresa {} com data base {} tem o item \"{}\", que não é produto nem "
            "material cadastrado: o grupo de estoque da GIA não o pode classificar. Corrija o inventário.",
            dados.Empresa, Data(q.fieldByName("DATA_BASE").asDateTime()), gia::Texto(q, "COD_ITEM")));
    gia::Abre(q, "mt/estoque", dados);
    for (; !q.eof(); q.next()) {
        auto& e = estoque[gia::Texto(q, "TIPO")];
        e[0] = {gia::Valor(q, "INICIAL_TRIBUTADA"), gia::Valor(q, "INICIAL_ISENTA"),
                gia::Valor(q, "INICIAL_OUTRA")};
        e[1] = {gia::Valor(q, "FINAL_TRIBUTADA"), gia::Valor(q, "FINAL_ISENTA"),
                gia::Valor(q, "FINAL_OUTRA")};
    }
    x.grupo(1, "ESTOQUE");
    for (std::size_t momento = 0; momento < 2; ++momento) {
        const char* tag = momento == 0 ? "INICIAL" : "FINAL";
        auto de = [&](const char* classe) { return estoque[classe][momento]; };
        x.grupo(2, tag);
        const struct {
            const char* classe;
            const char* nome;
        } classes[] = {{"PR", "MateriaPrima"},
                       {"ME", "Mercadoria"},
                       {"PA", "ProdutosAcabados"},
                       {"PE", "ProdutosElaboracao"}};
        for (const auto& k : classes) {
            const Estoque e = de(k.classe);
            x.decimal(3, fmt::format("valr{}Tributada", k.nome), e.t);
            x.decimal(3, fmt::format("valr{}Isenta", k.nome), e.i);
            x.decimal(3, fmt::format("valr{}Outras", k.nome), e.o);
        }
        x.decimal(3, "valrMaterialConsumoOutras", de("MC").o);
        x.decimal(3, "valrBensAtivoOutras", de("BA").o);
        x.valor(3, "valrEstoqueTerceirosOutras", "0");
        x.fim(2, tag);
    }
    x.fim(1, "ESTOQUE");

    // The principal assessments of the period, per month; each assessment's own figures once.
    struct Mes {
        double saidas = 0, entradas = 0, outrosDeb = 0, outrosCred = 0, estCred = 0, estDeb = 0, saldoAnt = 0,
               saldoCredor = 0, saldoDevedor = 0;
    };
    std::map<std::string, Mes> meses;
    gia::Abre(q, "apuracao", dados);
    for (; !q.eof(); q.next()) {
        Mes& m = meses[platform::formatDate(q.fieldByName("DATA_INICIAL").asDateTime(), "MM")];
        m.saidas += gia::Valor(q, "VALOR_SAIDA");
        m.entradas += gia::Valor(q, "VALOR_ENTRADA");
        m.outrosDeb += gia::Valor(q, "OUTROS_DEBITOS");
        m.outrosCred += gia::Valor(q, "OUTROS_CREDITOS");
        m.estCred += gia::Valor(q, "ESTORNO_CREDITO");
        m.estDeb += gia::Valor(q, "ESTORNO_DEBITO");
        m.saldoAnt += gia::Valor(q, "SALDO_CREDOR_PERIODO_ANTERIOR");
        m.saldoCredor += gia::Valor(q, "SALDO_CREDOR_TRANSPORTAR");
        m.saldoDevedor += gia::Valor(q, "SALDO_DEVEDOR");
    }
    for (const auto& [mes, m] : meses) {
        x.grupo(1, "APURACAO");
        x.valor(2, "mesReferencia", mes);
        x.decimal(2, "valrDebitoImpostoSaidas", m.saidas);
        x.decimal(2, "valrCreditoImpostoEntradas", m.entradas);
        x.decimal(2, "valrOutrosDebitos", m.outrosDeb);
        x.decimal(2, "valrOutrosCreditos", m.outrosCred);
        x.decimal(2, "valrEstornoCreditos", m.estCred);
        x.decimal(2, "valrEstornoDebitos", m.estDeb);
        x.decimal(2, "valrSaldoCredorPeriodoAnterior", m.saldoAnt);
        x.decimal(2, "valrSaldoCredorFimPeriodo", m.saldoCredor);
        x.decimal(2, "valrSaldoDevedorFimPeriodo", m.saldoDevedor);
        x.fim(1, "APURACAO");
    }

    x.grupo(1, "RECOLHIMENTO");
    x.valor(2, "mesReferencia", platform::formatDate(dados.DataInicial, "MM"));
    for (const char* tag :
         {"valrRecolhidoPrazoIcmsNormal", "valrRecolhidoPrazoIcmsImportacao",
          "valrRecolhidoPrazoIcmsDiferencial", "valrRecolhidoPrazoIcmsDiferencialConsumo",
          "valrRecolhidoPrazoIcmsSubstituicao", "valrRecolhidoPrazoIcmsGarantido",
          "valrRecolhidoVencidoIcmsNormal", "valrRecolhidoVencidoIcmsImportacao",
          "valrRecolhidoVencidoIcmsDiferencial", "valrRecolhidoVencidoIcmsDiferencialConsumo",
          "valrRecolhidoVencidoIcmsSubstituicao", "valrVencidoNaoRecolhidoIcmsNormal",
          "valrVencidoNaoRecolhidoIcmsImportacao", "valrVencidoNaoRecolhidoIcmsDiferencial",
          "valrVencidoNaoRecolhidoIcmsDiferencialConsumo", "valrVencidoNaoRecolhidoIcmssubstituicao",
          "valrBeneficiosFiscaisIcmsNormal", "valrSaldoDevedorEstimativa", "valrSaldoCredorEstimativa"})
        x.decimal(2, tag, 0);
    x.fim(1, "RECOLHIMENTO");

    gia::Abre(q, "mt/entradas_saidas", dados);
    for (; !q.eof(); q.next()) {
        const double cfop = gia::Valor(q, "CFOP");
        x.grupo(1, "ENTRADASSAIDAS");
        x.valor(2, "codgCfop",
                cfop == std::trunc(cfop) ? fmt::format("{}", static_cast<long long>(cfop))
                                         : fmt::format("{:.1f}", platform::truncDecimal(cfop, 1)));
        x.decimal(2, "valrContabil", gia::Valor(q, "VALOR_CONTABIL"));
        x.decimal(2, "valrBaseCalculo", gia::Valor(q, "BASE_CALCULO"));
        x.decimal(2, "valrImposto", gia::Valor(q, "IMPOSTO"));
        x.decimal(2, "valrIsentasNaoTributadas", gia::Valor(q, "ISENTAS"));
        x.decimal(2, "valrOutras", gia::Valor(q, "OUTRAS"));
        x.decimal(2, "valrIpi", gia::Valor(q, "IPI"));
        x.decimal(2, "valrImpostoRetido", 0);
        x.fim(1, "ENTRADASSAIDAS");
    }

    if (dados.MovimentacaoExercicio) {
        x.grupo(1, "ANEXO");
        gia::Abre(q, "mt/anexo1", dados);
        for (; !q.eof(); q.next()) {
            x.grupo(2, "ANEXOI");
            x.valor(3, "tipoAnexo", "1");
            x.valor(3, "codgMunicipio", gia::Texto(q, "CODIGO_GIA"));
            x.valor(3, "codgCop", "3");
            x.decimal(3, "valrContabil", gia::Valor(q, "VALOR"));
            x.fim(2, "ANEXOI");
        }
        x.fim(1, "ANEXO");

        x.grupo(1, "ANEXOIII");
        gia::Abre(q, "mt/anexo3_entradas", dados);
        for (; !q.eof(); q.next()) {
            x.grupo(2, "ENTRADAS");
            x.valor(3, "codgUfExtendida", gia::Texto(q, "CODIGO_UF_GIA"));
            x.decimal(3, "valrContabil", gia::Valor(q, "VALOR_CONTABIL"));
            x.decimal(3, "valrBaseCalculo", gia::Valor(q, "BASE_CALCULO"));
            x.decimal(3, "valrOutras", gia::Valor(q, "OUTRAS"));
            x.decimal(3, "valrPetroleoEnergia", 0);
            x.decimal(3, "valrOutrosProdutos", 0);
            x.decimal(3, "valrDemaisValores", gia::Valor(q, "ISENTAS"));
            x.fim(2, "ENTRADAS");
        }
        gia::Abre(q, "mt/anexo3_saidas", dados);
        for (; !q.eof(); q.next()) {
            x.grupo(2, "SAIDAS");
            x.valor(3, "codgUfExtendida", gia::Texto(q, "CODIGO_UF_GIA"));
            x.decimal(3, "valrContabilNaoContribuinte", gia::Valor(q, "CONTABIL_NAO_CONTRIBUINTE"));
            x.decimal(3, "valrContabilContribuinte", gia::Valor(q, "CONTABIL_CONTRIBUINTE"));
            x.decimal(3, "valrBaseCalculoNaoContribuinte", gia::Valor(q, "BASE_NAO_CONTRIBUINTE"));
            x.decimal(3, "valrBaseCalculoContribuinte", gia::Valor(q, "BASE_CONTRIBUINTE"));
            x.decimal(3, "valrOutras", gia::Valor(q, "OUTRAS"));
            x.decimal(3, "valrDemaisValores", gia::Valor(q, "ISENTAS"));
            x.decimal(3, "valrIcmsCobradoPorSubstituicao", 0);
            x.fim(2, "SAIDAS");
        }
        x.fim(1, "ANEXOIII");

        gia::Abre(q, "outros_creditos", dados);
        for (; !q.eof(); q.next()) {
            x.grupo(1, "ANEXOVI");
            x.valor(2, "mesReferencia", gia::Texto(q, "MES"));
            x.valor(2, "codgEspecfOutrosCreditos",
                    CodigoSubitemGIA(gia::Subitem(q, "ANEXOVI", "codgEspecfOutrosCreditos")));
            x.decimal(2, "valrEspecfOutrosCreditos", gia::Valor(q, "VALOR"));
            x.fim(1, "ANEXOVI");
        }
    }
    x.fim(0, "GIA");
}
