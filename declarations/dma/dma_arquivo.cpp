#include "declarations/dma/dma_arquivo.h"
#include "platform/db/snapshot.h"

#include <array>
#include <map>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "declarations/common/consulta.h"
#include "declarations/common/registros.h"
#include "framework/datamodule_library.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

using platform::DateTime;
using platform::FixedRecord;
using platform::db::Query;

namespace dma {

namespace {

struct Faixa {
    int de, ate;
};
using Lista = std::vector<Faixa>;

bool contem(const Lista& l, int cfop) {
    for (const auto& f : l)
        if (cfop >= f.de && cfop <= f.ate) return true;
    return false;
}

// Entry CFOPs within the state (1xxx; the same lists with 2 for other states) and from
// abroad (3xxx), by detail type.
const std::vector<std::pair<std::string, Lista>>& entradasEstado() {
    static const std::vector<std::pair<std::string, Lista>> t = {
        {"01",
         {{1101, 1102},
          {1111, 1111},
          {1113, 1113},
          {1116, 1118},
          {1120, 1122},
          {1124, 1126},
          {1401, 1401},
          {1403, 1403},
          {1501, 1501}}},
        {"02", {{1151, 1154}, {1408, 1409}}},
        {"03", {{1201, 1209}, {1410, 1411}, {1503, 1504}}},
        {"04", {{1251, 1257}}},
        {"05", {{1301, 1306}}},
        {"06", {{1351, 1356}}},
        {"07", {{1406, 1406}, {1551, 1552}}},
        {"08", {{1407, 1407}, {1556, 1557}}},
        {"09", {{1414, 1415}, {1451, 1452}, {1553, 1555}, {1901, 1926}, {1949, 1949}}},
    };
    return t;
}
const std::vector<std::pair<std::string, Lista>>& entradasExterior() {
    static const std::vector<std::pair<std::string, Lista>> t = {
        {"01", {{3101, 3102}, {3126, 3127}}},
        {"02", {{3201, 3202}, {3205, 3207}, {3211, 3211}, {3503, 3503}}},
        {"03", {{3251, 3251}, {3301, 3301}, {3351, 3356}}},
        {"04", {{3551, 3551}}},
        {"05", {{3556, 3556}}},
        {"06", {{3553, 3553}, {3930, 3930}, {3949, 3949}}},
    };
    return t;
}
const std::vector<std::pair<std::string, Lista>>& saidas() {
    static const std::vector<std::pair<std::string, Lista>> t = {
        {"01",
         {{5101, 5106},
          {5109, 5120},
          {5122, 5125},
          {5401, 5403},
          {5405, 5405},
          {5501, 5502},
          {6101, 6120},
          {6122, 6125},
          {6401, 6404},
          {6501, 6502},
          {7101, 7102},
          {7105, 7106},
          {7127, 7127},
          {7501, 7501}}},
        {"02",
         {{5151, 5153},
          {5155, 5156},
          {5408, 5409},
          {6151, 6153},
          {6155, 6156},
          {6408, 6409},
          {7201, 7202},
          {7205, 7207},
          {7210, 7211}}},
        {"03",
         {{5201, 5202},
          {5205, 5210},
          {5410, 5411},
          {5503, 5503},
          {6201, 6202},
          {6205, 6210},
          {6410, 6411},
          {6503, 6503},
          {7251, 7251},
          {7301, 7301},
          {7358, 7358}}},
        {"04",
         {{5251, 5258}, {6251, 6258}, {7551, 7551}, {7553, 7553}, {7556, 7556}, {7930, 7930}, {7949, 7949}}},
        {"05", {{5301, 5307}, {6301, 6307}}},
        {"06", {{5351, 5357}, {6351, 6357}}},
        {"07",
         {{5412, 5415},
          {5451, 5451},
          {5551, 5557},
          {5901, 5929},
          {5931, 5932},
          {5949, 5949},
          {6412, 6415},
          {6551, 6554},
          {6556, 6557},
          {6901, 6925},
          {6929, 6929},
          {6931, 6932},
          {6949, 6949}}},
    };
    return t;
}

// The CFOP listed under the type, for 1xxx and 2xxx alike.
bool listadaEntrada(const std::string& tipo, int cfop) {
    const int base = cfop / 1000 == 2 ? cfop - 1000 : cfop;
    for (const auto& [t, l] : entradasEstado())
        if (t == tipo && contem(l, base)) return true;
    return false;
}
bool listadaSaida(const std::string& tipo, int cfop) {
    for (const auto& [t, l] : saidas())
        if (t == tipo && contem(l, cfop)) return true;
    return false;
}

class Consulta : public ConsultaDeclaracao {
public:
    Consulta(const char* nome, const Periodo& p)
        : ConsultaDeclaracao(nome, dmaSql().text(nome), valores(p)) {}

private:
    static ValoresConsulta valores(const Periodo& p) {
        ValoresConsulta v = LimitesDoMes(p.ano, p.mes);
        v["CODIGO_EMPRESA"] = platform::Variant(p.codigoEmpresa);
        v["ID_APURACAO_ICMS"] = platform::Variant(p.idApuracaoIcms);
        return v;
    }
};

using platform::text::digitsOnly;

// The eight digits of a registration, zero-filled on the left; "00000000" when none. A
// registration of more digits is refused, never cut.
std::string inscricao(const std::string& ie, const std::string& registro = "00") {
    const std::string d = digitsOnly(ie);
    if (d.size() > 8)
        throw platform::FixedWidthError(registro, "INSCRICAO_ESTADUAL", "IE " + ie,
                                        fmt::format("\"{}\" tem mais de 8 dígitos.", d));
    return std::string(8 - d.size(), '0') + d;
}

FixedRecord cabecalho(const std::string& tipo, const Periodo& p, const std::string& ie,
                      const std::string& doc = {}) {
    FixedRecord r(tipo, doc.empty() ? "IE " + ie : doc);
    r.code("TIPO_REGISTRO", tipo, 2).number("ANO_REFERENCIA", p.ano, 4).number("MES_REFERENCIA", p.mes, 2);
    if (!ie.empty()) r.code("INSCRICAO_ESTADUAL", inscricao(ie, tipo), 8);
    return r;
}

struct Somas {
    double contabil = 0, base = 0, isenta = 0, outra = 0;
};

} // namespace

std::string TipoDetalhamentoEntrada(int cfop) {
    if (cfop / 1000 == 3) {
        for (const auto& [t, l] : entradasExterior())
            if (contem(l, cfop)) return t;
        return "06";
    }
    const int base = cfop / 1000 == 2 ? cfop - 1000 : cfop;
    for (const auto& [t, l] : entradasEstado())
        if (contem(l, base)) return t;
    return "09";
}

std::string TipoDetalhamentoSaida(int cfop) {
    for (const auto& [t, l] : saidas())
        if (contem(l, cfop)) return t;
    return cfop / 1000 == 7 ? "04" : "07";
}

int GeraArquivo(const Periodo& p, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    EscritorRegistros out(arquivo);

    // The declarant companies: each needs a registered city, its activity, tax office and
    // municipality code.
    struct Declarante {
        std::string ie, razao;
        std::string cnae, inspetoria, municipio;
    };
    std::vector<Declarante> declarantes;
    {
        Consulta q("declarantes", p);
        for (; !q->eof(); q->next()) {
            const std::string nome = q.texto("RAZAO_SOCIAL");
            if (q->fieldByName("ID_CIDADE").isNull())
                throw platform::Error(fmt::format("DMA: o CEP \"{}\" da empresa {} não está cadastrado com "
                                                  "uma cidade; sem ele não há os registros "
                                                  "00 e 01. Por favor, verifique o cadastro da empresa.",
                                                  q.texto("CEP"), nome));
            Declarante d{q.texto("INSCRICAO_ESTADUAL"), nome, digitsOnly(q.texto("CNAE_FISCAL")),
                         digitsOnly(q.texto("CODIGO_INSPETORIA")), digitsOnly(q.texto("CODIGO_GIA"))};
            inscricao(d.ie, "00");
            if (d.cnae.size() != 7)
                throw platform::Error(fmt::format(
                    "DMA: a empresa {} não tem o código CNAE-Fiscal (sete algarismos) no seu cadastro.",
                    nome));
            if (d.inspetoria.empty())
                throw platform::Error(fmt::format(
                    "DMA: a empresa {} não tem o código da inspetoria fazendária no seu cadastro.", nome));
            if (d.municipio.empty())
                throw platform::Error(fmt::format(
                    "DMA: a cidade {} da empresa {} não tem o código de município da Secretaria da Fazenda.",
                    q.texto("CIDADE"), nome));
            declarantes.push_back(std::move(d));
        }
    }
    if (declarantes.empty())
        throw platform::Error("DMA: a empresa da apuração não foi encontrada; não há os registros 00 e 01.");

    // 00.
    {
        Consulta q("tipo00", p);
        if (!q->eof()) {
            std::string cpf = digitsOnly(q.texto("CONTADOR_CPF"));
            if (cpf.size() > 11) cpf.resize(11);
            FixedRecord r("00");
            r.code("TIPO_REGISTRO", "00", 2)
                .text("ID_ARQUIVO", "DMA", 5)
                .code("INF_PADRAO", "O", 1)
                .digits("CPF_RESPONSAVEL", cpf, 11)
                .text("NOME_RESPONSAVEL", q.texto("CONTADOR_NOME"), 35)
                .code("ANO_LAYOUT", "2000", 4);
            out.registro(r, 58);
        }
    }
    // 01.
    for (const auto& d : declarantes) {
        FixedRecord r = cabecalho("01", p, d.ie, d.razao);
        r.code("RETIFICACAO", "N", 1)
            .code("BAIXA_EMPRESA", "N", 1)
            .code("INSC_UNICA", "N", 1)
            .code("MUDANCA_CONDICAO", "N", 1)
            .code("DATA_ENCERRACAO_BALANCO", fmt::format("01{:02d}{:04d}", p.mes, p.ano), 8)
            .text("RAZAO_SOCIAL", d.razao, 50)
            .digits("CODIGO_MUNICIPIO", d.municipio, 5)
            .digits("CNAE", d.cnae, 7)
            .digits("CODIGO_INSPETORIA", d.inspetoria, 2)
            .code("CONSOLADACAO_PERIODO", "N", 1);
        out.registro(r, 93);
    }
    const int quantidade01 = static_cast<int>(declarantes.size());

    // The month's entries and exits, grouped by the queries; records 08 to 13 and 16 are built
    // from them.
    struct Linha {
        std::string ie, uf, ufEmpresa;
        int cfop = 0;
        bool outroEstado = false, contribuinte = false;
        double contabil = 0, contabilUf = 0, base = 0, baseUf = 0, isenta = 0, outra = 0, outraUf = 0,
               baseSt = 0, st = 0;
    };
    std::vector<Linha> entradas, saidasMes;
    for (int s = 0; s < 2; ++s) {
        Consulta q(s == 0 ? "entradas" : "saidas", p);
        for (; !q->eof(); q->next()) {
            Linha l;
            l.ie = q.texto("INSCRICAO_EMPRESA");
            l.uf = q.texto("UF");
            l.ufEmpresa = q.texto("UF_EMPRESA");
            l.cfop = static_cast<int>(q.valor("CFOP"));
            l.outroEstado = q.valor("OUTRO_ESTADO") == 1;
            l.contabil = q.valor("VALOR_CONTABIL");
            l.base = q.valor("BASE_CALCULO");
            l.isenta = q.valor("ISENTA");
            l.outra = q.valor("OUTRA");
            l.baseSt = q.valor("BASE_ST");
            l.st = q.valor("ICMS_ST");
            if (s == 0) {
                l.contabilUf = q.valor("VALOR_CONTABIL_UF");
                l.baseUf = q.valor("BASE_ICMS_UF");
                l.outraUf = q.valor("OUTRA_UF");
                entradas.push_back(l);
            } else {
                l.contribuinte = q.valor("CONTRIBUINTE") == 1;
                saidasMes.push_back(l);
            }
        }
    }
    // 08: entries from other states, by registration and state.
    {
        std::map<std::pair<std::string, std::string>, std::array<double, 4>> m;
        for (const auto& l : entradas) {
            if (!l.outroEstado) continue;
            auto& v = m[{inscricao(l.ie), l.uf}];
            v[0] += l.contabilUf;
            v[1] += l.baseUf;
            v[2] += l.outraUf;
            v[3] += l.baseSt;
        }
        for (const auto& [k, v] : m) {
            FixedRecord r = cabecalho("08", p, k.first, "IE " + k.first + " UF " + k.second);
            r.text("UF", k.second, 2)
                .amount("VALOR_CONTABIL", v[0], 12)
                .amount("BASE_ICMS", v[1], 12)
                .amount("OUTRA", v[2], 12)
                .amount("ICMS_ST_PRODUTOS_ESPECIFICOS", 0, 12)
                .amount("ICMS_ST_OUTROS_PRODUTOS", v[3], 12);
            out.registro(r, 78);
        }
    }
    // 09: exits to other states, to non-contributors and to contributors.
    {
        std::map<std::pair<std::string, std::string>, std::array<double, 6>> m;
        for (const auto& l : saidasMes) {
            if (!l.outroEstado) continue;
            auto& v = m[{inscricao(l.ie), l.uf}];
            v[l.contribuinte ? 1 : 0] += l.contabil;
            v[l.contribuinte ? 3 : 2] += l.base;
            v[4] += l.outra;
            v[5] += l.baseSt;
        }
        for (const auto& [k, v] : m) {
            FixedRecord r = cabecalho("09", p, k.first, "IE " + k.first + " UF " + k.second);
            r.text("UF", k.second, 2)
                .amount("VALOR_CONTABIL_NAO_CONTR", v[0], 12)
                .amount("VALOR_CONTABIL_CONTR", v[1], 12)
                .amount("BASE_CALCULO_NAO_CONTRIBUINTE", v[2], 12)
                .amount("BASE_CALCULO_CONTRIBUINTE", v[3], 12)
                .amount("OUTRA", v[4], 12)
                .amount("ICMS_ST", v[5], 12);
            out.registro(r, 90);
        }
    }
    // 10 and 11: detail by kind of operation.
    for (int s = 0; s < 2; ++s) {
        const bool entrada = s == 0;
        std::map<std::tuple<std::string, int, std::string>, Somas> m;
        for (const auto& l : entrada ? entradas : saidasMes) {
            int numero = 1;
            if (l.uf.empty())
                numero = entrada ? 1 : 0;
            else if (l.uf == l.ufEmpresa)
                numero = 0;
            else if (l.uf == "EX")
                numero = 2;
            const std::string tipo =
                entrada ? TipoDetalhamentoEntrada(l.cfop) : TipoDetalhamentoSaida(l.cfop);
            auto& v = m[{inscricao(l.ie), numero, tipo}];
            v.contabil += l.contabil;
            v.base += l.base;
            v.isenta += l.isenta;
            v.outra += l.outra;
        }
        const std::string reg = entrada ? "10" : "11";
        for (const auto& [k, v] : m) {
            FixedRecord r = cabecalho(reg, p, std::get<0>(k),
                                      fmt::format("IE {} tipo {}", std::get<0>(k), std::get<2>(k)));
            r.code("STATUS", entrada ? "E" : "S", 1)
                .number("NUMERO_DETALHAMENTO", std::get<1>(k), 1)
                .code("TIPO_DETALHAMENTO", std::get<2>(k), 2)
                .amount("VALOR_CONTABIL", v.contabil, 12)
                .amount("BASE_CALCULO", v.base, 12)
                .amount("ISENTA", v.isenta, 12)
                .amount("OUTRA", v.outra, 12);
            out.registro(r, 68);
        }
    }
    // 13: fixed assets, material for use and others: per registration the exits, then the entries.
    {
        std::map<std::string, std::array<double, 3>> ent, sai;
        for (const auto& l : entradas) {
            auto& v = ent[inscricao(l.ie)];
            if (listadaEntrada("07", l.cfop) || l.cfop == 3551)
                v[0] += l.contabil;
            else if (listadaEntrada("08", l.cfop) || l.cfop == 3556)
                v[1] += l.contabil;
            else if (listadaEntrada("09", l.cfop) || l.cfop == 3553 || l.cfop == 3930 || l.cfop == 3949)
                v[2] += l.contabil;
        }
        for (const auto& l : saidasMes) {
            auto& v = sai[inscricao(l.ie)];
            const bool exterior04 = l.cfop / 1000 == 7 && listadaSaida("04", l.cfop);
            if ((l.cfop / 1000 != 7 && listadaSaida("07", l.cfop)) || exterior04) v[2] += l.contabil;
        }
        std::map<std::string, bool> ies;
        for (const auto& [k, v] : ent)
            ies[k] = true;
        for (const auto& [k, v] : sai)
            ies[k] = true;
        for (const auto& [ie, _] : ies) {
            for (int s = 0; s < 2; ++s) {
                auto& m = s == 0 ? sai : ent;
                auto it = m.find(ie);
                if (it == m.end()) continue;
                const auto& v = it->second;
                FixedRecord r = cabecalho("13", p, ie);
                r.code("STATUS", s == 0 ? "S" : "E", 1)
                    .amount("COMPRA_ATIVO_IMOBILIZADO", v[0], 12)
                    .amount("AQUISICAO_MATERIAL_USO", v[1], 12)
                    .amount("TRANSF_ATIVO_IMOBILIZADO", 0, 12)
                    .amount("TRANSF_MAT_USO_CONSUMO", 0, 12)
                    .amount("ENTRADA_RETORNO", 0, 12)
                    .amount("OUTRAS", v[2], 11)
                    .amount("TOTAL", v[0] + v[1] + v[2], 12);
                out.registro(r, 100);
            }
        }
    }
    // 14 and 15: the assessment.
    {
        Consulta q("apuracao", p);
        if (!q->eof()) {
            const std::string ie = q.texto("INSCRICAO_ESTADUAL");
            FixedRecord r = cabecalho("14", p, ie);
            r.amount("TRIBUTADO_SAIDA", q.valor("VALOR_SAIDA"), 12)
                .amount("OUTRAS_SAIDA", q.valor("OUTRAS_SAIDA"), 12)
                .amount("ESTORNO_CREDITO", q.valor("ESTORNO_CREDITO"), 12)
                .amount("TRIBUTADO_ENTRADA", q.valor("VALOR_ENTRADA"), 12)
                .amount("OUTRAS_ENTRADA", q.valor("OUTRAS_ENTRADA"), 12)
                .amount("ESTORNO_DEBITO", q.valor("ESTORNO_DEBITO"), 12)
                .amount("SALDO_CREDOR_ANTERIOR", q.valor("SALDO_CREDOR_PERIODO_ANTERIOR"), 12);
            out.registro(r, 100);
            FixedRecord r15 = cabecalho("15", p, ie);
            r15.amount("CC_DEDUCOES", q.valor("DEDUCAO"), 12)
                .amount("CC_IMPOSTO_RECOLHER", q.valor("IMPOSTO_RECOLHER"), 12)
                .amount("IMPOSTO_DEBITADO", q.valor("TOTAL_DEBITO"), 12)
                .amount("IMPOSTO_CREDITADO", q.valor("TOTAL_CREDITO"), 12)
                .amount("SALDO_DEVEDOR", q.valor("SALDO_DEVEDOR"), 12)
                .amount("SALDO_CREDOR", q.valor("SALDO_CREDOR_TRANSPORTAR"), 12)
                .amount("DIFERENCA_ALIQUOTA", 0, 12);
            out.registro(r15, 100);
        }
    }
    // 16: tax substitution per registration.
    {
        std::map<std::string, std::array<double, 2>> m;
        for (const auto& l : entradas)
            if (l.st > 0) m[inscricao(l.ie)][0] += l.st;
        for (const auto& l : saidasMes)
            if (l.st > 0) m[inscricao(l.ie)][1] += l.st;
        for (const auto& [ie, v] : m) {
            FixedRecord r = cabecalho("16", p, ie);
            r.amount("ICMS_ST_ANTECIPACAO", v[0], 12)
                .amount("ICMS_ST_RETENCAO", v[1], 12)
                .number("ICMS_IMPORT_IND", 0, 12)
                .number("ICMS_IMPORT_IMOB", 0, 12)
                .number("VALOR_INDEFERIMENTO", 0, 12)
                .number("IMPOSTO_RECOLHIDO", 0, 12);
            out.registro(r, 88);
        }
    }
    // 17: other information per declarant company.
    for (const auto& d : declarantes) {
        FixedRecord r = cabecalho("17", p, d.ie, d.razao);
        r.number("NUMERO_EMPREGADOS", 0, 6)
            .number("KWH_CONSUMIDOS", 0, 7)
            .number("VALOR_RECOLHIDO_COFINS", 0, 11);
        for (const char* c : {"VALOR_ICMS_ATIVO_7", "VALOR_ICMS_ATIVO_12", "VALOR_ICMS_ATIVO_17",
                              "VALOR_ICMS_USO_7", "VALOR_ICMS_USO_12"})
            r.amount(c, 0, 12);
        out.registro(r, 100);
    }
    // 21 and 22: the accountant.
    {
        Consulta q("contabilista", p);
        if (!q->eof()) {
            const std::string ie = q.texto("INSCRICAO_ESTADUAL");
            FixedRecord r = cabecalho("21", p, ie);
            r.text("CRC_CONTABILISTA", q.texto("CONTADOR_CRC"), 7)
                .text("UF_CONTABILISTA", q.texto("UF"), 2)
                .text("NOME_CONTABILISTA", q.texto("CONTADOR_NOME"), 35)
                .blanks("TIPO_LOGRADOURO_CONTABILISTA", 3)
                .text("ENDERECO_CONTABILISTA", q.texto("END_ESCRITORIO_CONTABIL"), 30)
                .text("UF_ENDERECO", q.texto("UF"), 2);
            out.registro(r, 95);
            std::string gia = digitsOnly(q.texto("CODIGO_GIA"));
            if (gia.empty()) gia = "0";
            FixedRecord r22 = cabecalho("22", p, ie);
            r22.text("BAIRRO_LOGRADOURO", q.texto("BAIRRO_ESCRITORIO_CONTABIL"), 16)
                .text("NUMERO_LOGRADOURO", q.texto("NUM_ESCRITORIO_CONTABIL"), 9)
                .text("TELEFONE_CONTABILISTA", digitsOnly(q.texto("FONE_ESCRITORIO_CONTABIL")), 16)
                .text("CEP_CONTABILISTA", digitsOnly(q.texto("CEP_ESCRITORIO_CONTABIL")), 8)
                .code("ENDERECO_CONTABILISTA", gia, 5)
                .text("MUNICIPIO_CONTABILISTA", q.texto("NOME"), 30);
            out.registro(r22, 100);
        }
    }
    // 99.
    {
        FixedRecord r("99");
        r.code("TIPO_REGISTRO", "99", 2).number("QUANTIDADE_DMA", quantidade01, 5);
        out.registro(r, 7);
    }
    return static_cast<int>(out.linhas());
}

} // namespace dma
