// The Mato Grosso do Sul GIA: fixed-width lines without separators, each beginning with the
// 18-character prefix of the taxpayer and the reference period: the header (00), the
// operations per CFOP, rate and state (01), the ICMS assessment (02), the ICMS by tax
// substitution (03), the rate differential on purchases from other states (04) and the
// other credits (51).
#include "framework/datamodule_library.h"
#include "platform/db/snapshot.h"
#include <map>
#include <string>

#include <fmt/format.h>

#include "declarations/gia/gia_interno.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"

using platform::FixedRecord;
using platform::db::Query;

namespace {

constexpr int kValor = 15;

// A rate of 5 characters: the percentage times 100 ("01700" for 17).
long long Aliquota(double v) {
    return static_cast<long long>(platform::roundHalfAway(v * 100, 0));
}

bool Retificadora(const TDadosGIA& d) {
    return d.Tipo == '3';
}

// A normal GIA reports the normal monthly delivery, whatever the hidden "Retificadora"
// fields hold.
char FormaEntrega(const TDadosGIA& d) {
    return Retificadora(d) ? d.FormaEntrSubstituida : '1';
}

} // namespace

void GravaGiaMS(const TDadosGIA& dados, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    gia::PreencheEmpresas(dados);
    Query cab;
    gia::Abre(cab, "ms/cabecalho", dados);
    if (cab.eof())
        throw platform::Error(
            fmt::format("A empresa {} não está cadastrada em OBRIX_FIS.EMPRESA.", dados.Empresa));
    const std::string ie = gia::Inscricao(cab, dados, "00", "Contrib_InscEstad");
    const bool anual = FormaEntrega(dados) == '2';

    // The prefix of every line, for the record `tipo`.
    auto linha = [&](const std::string& tipo, const std::string& documento = {}) {
        FixedRecord r(tipo, documento);
        r.digits("Contrib_InscEstad", ie, 9)
            .number("Gia_AnoRef", dados.DataInicial.year(), 4)
            .number("Gia_MesIRef", anual ? dados.DataInicial.month() : 0, 2)
            .number("Gia_MesFRef", dados.DataFinal.month(), 2)
            .code("TipoGia_Codigo", std::string(1, dados.Tipo), 1)
            .code("Gia_TipoNumero", tipo, 2);
        return r;
    };

    {
        FixedRecord r = linha("00");
        const bool ret = Retificadora(dados);
        r.code("Gia_TipoGiaSubstituta", ret ? std::string(1, dados.TipoGiaSubstituta) : "0", 1)
            .code("Gia_AnoSubstituida", ret ? dados.AnoSubstituida : "", 4)
            .code("Gia_MesISubstituida", ret ? dados.MesISubstituida : "", 2)
            .code("Gia_MesFSubstituida", ret ? dados.MesFSubstituida : "", 2)
            .code("Gia_TipoGiaSubstituida", ret ? std::string(1, dados.TipoGiaSubstituida) : "0", 1)
            .code("Gia_FormaEntrSubstituida", std::string(1, FormaEntrega(dados)), 1)
            .code("Gia_AnoMudanca", ret ? dados.AnoMudanca : "", 4)
            .code("Gia_MesMudanca", ret ? dados.MesMudanca : "", 2)
            .code("Justif_Codigo", ret ? std::string(1, dados.JustifCodigo) : "0", 1);
        arquivo.writeLine(r.finish(38));
    }

    Query q;
    gia::Abre(q, "ms/operacoes", dados);
    for (; !q.eof(); q.next()) {
        const long long cfop = q.fieldByName("CFOP_CHAVE").asInt64();
        const std::string uf = gia::Texto(q, "UF");
        FixedRecord r = linha("01", fmt::format("CFOP {}{}", cfop, uf.empty() ? "" : ", UF " + uf));
        r.number("Cfop_Codigo", cfop, 4)
            .number("CargaTribLiquida", Aliquota(gia::Valor(q, "ALIQUOTA")), 5)
            .code("UF_Sigla", uf, 2)
            .amount("ValorContabil", gia::Valor(q, "VALOR_CONTABIL"), kValor)
            .amount("BaseCalcIntegral", gia::Valor(q, "BASE_CALCULO"), kValor)
            .amount("Imposto", gia::Valor(q, "IMPOSTO"), kValor)
            .amount("IsentaNaoTributada", gia::Valor(q, "ISENTA"), kValor)
            .amount("Outras", gia::Valor(q, "OUTRAS"), kValor)
            .amount("BaseCalcSubstTrib", gia::Valor(q, "BASE_ST"), kValor)
            .amount("ImpostoRetidoSubstTrib", gia::Valor(q, "IMPOSTO_ST"), kValor);
        arquivo.writeLine(r.finish(136));
    }

    // One 02 and one 03 line per principal assessment of the period.
    int apuracoes = 0;
    gia::Abre(q, "apuracao", dados);
    for (; !q.eof(); q.next()) {
        ++apuracoes;
        const std::string doc = fmt::format("apuração {}", q.fieldByName("ID_APURACAO_ICMS").asInt64());
        FixedRecord r = linha("02", doc);
        r.amount("SaidPrestDebImposto", gia::Valor(q, "VALOR_SAIDA"), kValor)
            .amount("OutrosDeb", gia::Valor(q, "OUTROS_DEBITOS"), kValor)
            .amount("EstornoCredSaidBCeCP", 0, kValor)
            .amount("EstornoCred", gia::Valor(q, "ITENS_ESTORNO_CREDITO"), kValor)
            .amount("TotalDeb", gia::Valor(q, "TOTAL_DEBITO"), kValor)
            .amount("EntrAquisCredImposto", gia::Valor(q, "VALOR_ENTRADA"), kValor)
            .amount("SaldoCredorExAnterior", gia::Valor(q, "SALDO_CREDOR_PERIODO_ANTERIOR"), kValor)
            .amount("OutrosCred", gia::Valor(q, "OUTROS_CREDITOS"), kValor)
            .amount("EstornoDeb", gia::Valor(q, "ITENS_ESTORNO_DEBITO"), kValor)
            .amount("TotalCred", gia::Valor(q, "TOTAL_CREDITO"), kValor)
            .amount("SaldoDevedor", gia::Valor(q, "SALDO_DEVEDOR"), kValor)
            .amount("SaldoCredor", 0, kValor)
            .amount("Deducoes", gia::Valor(q, "DEDUCAO"), kValor)
            .amount("ImpostoRecolher", gia::Valor(q, "IMPOSTO_RECOLHER"), kValor)
            .amount("SaldoCredorTransportar", gia::Valor(q, "SALDO_CREDOR_TRANSPORTAR"), kValor)
            .amount("SaldoCredorTransferir", 0, kValor);
        arquivo.writeLine(r.finish(260));
    }
    for (int i = 0; i < apuracoes; ++i) {
        FixedRecord r = linha("03");
        for (const char* campo :
             {"BaseCalcSubsTrib", "ICMSSubsTrib", "SaldoCredorAnterior", "Devolucoes", "ImpostoRecolher",
              "SaldoCredorTransportar", "OutrosCred", "BaseCalcSTTransp", "ImpostoDevidoTransp"})
            r.amount(campo, 0, kValor);
        arquivo.writeLine(r.finish(155));
    }

    gia::Abre(q, "ms/diferencial", dados);
    if (!q.eof() && q.fieldByName("QUANTIDADE").asInt64() > 0) {
        FixedRecord r = linha("04");
        r.number("AliquotaX", Aliquota(gia::Valor(q, "ALIQUOTA_X")), 5)
            .number("AliquotaY", Aliquota(gia::Valor(q, "ALIQUOTA_Y")), 5)
            .amount("BaseCalculoX", gia::Valor(q, "BASE_X"), kValor)
            .amount("BaseCalculoY", gia::Valor(q, "BASE_Y"), kValor)
            .amount("ICMSApuradoX", gia::Valor(q, "ICMS_X"), kValor)
            .amount("ICMSApuradoY", gia::Valor(q, "ICMS_Y"), kValor);
        arquivo.writeLine(r.finish(90));
    }

    // Other credits per two-digit item code of the sub-item.
    std::map<int, double> creditos;
    gia::Abre(q, "outros_creditos", dados);
    for (; !q.eof(); q.next())
        creditos[ItemSubitemGIA(gia::Subitem(q, "51", "Credito_Codigo"))] += gia::Valor(q, "VALOR");
    for (const auto& [codigo, valor] : creditos) {
        FixedRecord r = linha("51", fmt::format("crédito {:02}", codigo));
        r.number("Credito_Codigo", codigo, 2).amount("Valor", valor, kValor);
        arquivo.writeLine(r.finish(37));
    }
}
