#include "declarations/pgvat/pgvat_arquivo.h"
#include "platform/db/snapshot.h"

#include <fmt/format.h>

#include "declarations/common/chaves.h"
#include "declarations/common/consulta.h"
#include "declarations/common/registros.h"
#include "framework/datamodule_library.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "framework/validainscricao.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

using platform::DateTime;
using platform::Variant;
using platform::db::Query;

namespace pgvat {

namespace {

ValoresConsulta valores(const Periodo& p) {
    return {{"CODIGO_EMPRESA", Variant(p.codigoEmpresa)},
            {"ID_APURACAO_ICMS", Variant(p.idApuracaoIcms)},
            {"DATA_INICIAL", Variant(platform::truncDate(p.dataInicial))},
            {"DATA_FINAL", Variant(platform::truncDate(p.dataFinal))},
            {"CODIGO_FINALIDADE", Variant(p.finalidade)},
            {"CHAVE_INSCRICOES_INVALIDAS", Variant(kChaveInscricoesInvalidasPgvat)},
            {"CHAVE_MATERIAIS_SEM_NCM", Variant(kChaveMateriaisSemNcmPgvat)},
            {"CHAVE_DESCRICOES_SEM_NCM", Variant(kChaveDescricoesSemNcmPgvat)},
            {"CHAVE_SERIES_ECF", Variant(kChaveSeriesEcfPgvat)}};
}

class Consulta : public ConsultaDeclaracao {
public:
    explicit Consulta(const char* nome) : ConsultaDeclaracao(nome, pgvatSql().text(nome), {}, false) {}
    Query& abre(const Periodo& p) { return reabre(valores(p)); }
    Query& q() { return **this; }
};

std::string semAcentoNemQuebra(std::string s) {
    for (auto& c : s)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return RetiraBrancos(s);
}

std::string utf8Prefixo(const std::string& s, int n) {
    std::string out;
    int k = 0;
    for (std::size_t i = 0; i < s.size() && k < n; ++k) {
        std::size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out += s.substr(i, len);
        i += len;
    }
    return out;
}

} // namespace

void AbreInconsistencias(Query& q, const Periodo& p) {
    q.close();
    AtribuiParametros(q, valores(p));
    q.open();
}

Resultado GeraArquivo(const Periodo& p, platform::TextFileWriter& arquivo) {
    // The whole file reads the database of one moment (another user's commit lands before it or
    // after it, never between two of its statements, and never waits for it).
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    EscritorRegistros out(arquivo);
    for (int chave : {kChaveContagensPgvat, kChaveInscricoesInvalidasPgvat, kChaveMateriaisSemNcmPgvat,
                      kChaveDescricoesSemNcmPgvat, kChaveSeriesEcfPgvat})
        LimpaClausulaIn(chave);

    // Block 0.
    Consulta r0000("registro0000");
    Query& q0000 = r0000.abre(p);
    if (q0000.eof())
        throw platform::Error("PGVAT: o CEP da empresa ou a sua cidade não está cadastrado; sem eles não há "
                              "o registro 0000. Por favor, "
                              "verifique o cadastro da empresa.");
    out.registro("0000", q0000, 8);
    out.campos("0001", {"0001", "0"});

    // Participants: the work table of the session, refilled.
    {
        Query limpa;
        limpa.setDatabaseName(kDataBase);
        limpa.sql().setText(pgvatSql().text("limpa0150"));
        limpa.execSql();
        const bool valida = [] {
            const Variant v = ValorConfig("validar_inscricao_estadual");
            return !v.isNull() && v.asInteger() == 1;
        }();
        Consulta part("participantes");
        Query& q = part.abre(p);
        Query inclui;
        inclui.setDatabaseName(kDataBase);
        inclui.sql().setText(pgvatSql().text("inclui0150"));
        TClausulaIn invalidas;
        Query entidade;
        entidade.setDatabaseName(kDataBase);
        entidade.sql().setText(pgvatSql().text("inscricao_entidade"));
        for (; !q.eof(); q.next()) {
            bool invalida = false;
            const std::string ie = DecideInscricao(
                q.fieldByName("IE").asString(), q.fieldByName("UF").asString(),
                valida && q.fieldByName("TIPO").asString() == "J" &&
                    q.fieldByName("ORIGEM").asString() != "FE",
                [&]() -> std::optional<TInscricaoEntidade> {
                    entidade.close();
                    entidade.paramByName("ID_ENTIDADE").setValue(q.fieldByName("ID_ENTIDADE").value());
                    entidade.open();
                    if (entidade.eof()) return std::nullopt;
                    return TInscricaoEntidade{entidade.fieldByName("IE").asString(),
                                              entidade.fieldByName("UF").asString()};
                },
                invalida);
            if (invalida)
                invalidas.Inclui(kChaveInscricoesInvalidasPgvat, Variant("I"),
                                 Variant(q.fieldByName("ID_ENTIDADE").asFloat()));
            for (const char* c : {"COD_PART", "TIPO", "NOME", "COD_PAIS", "CNPJ", "CPF", "COD_MUN",
                                  "ENDERECO", "NUM", "BAIRRO", "CODIGO_CLIENTE", "UF", "CEP", "FONE"})
                inclui.paramByName(c).setAsString(q.fieldByName(c).asString());
            inclui.paramByName("IE").setAsString(ie);
            inclui.execSql();
        }
    }
    {
        Consulta r("registro0150");
        Query& q = r.abre(p);
        for (; !q.eof(); q.next())
            out.registro("0150", q, 14);
    }
    // 0300: the first row of each item code (the newest document's data).
    {
        static const char* const servicos[] = {"1306", "1356", "2306", "2356", "3356"};
        Consulta r("itens");
        Query& q = r.abre(p);
        std::string anterior;
        bool primeiro = true;
        for (; !q.eof(); q.next()) {
            const std::string cod = q.fieldByName("COD_MERC").asString();
            if (!primeiro && cod == anterior) continue;
            primeiro = false;
            anterior = cod;
            const std::string cfop = q.fieldByName("CFOP").asString();
            bool servico = false;
            for (const char* s : servicos)
                servico |= cfop == s;
            std::string ncm, descricao, unidade;
            if (!servico) {
                const std::string d = platform::text::digitsOnly(q.fieldByName("NCM").asString());
                const std::string tipo = q.fieldByName("TIPO_EFD").asString();
                if (!d.empty())
                    ncm = d.substr(0, 8);
                else if (tipo != "07" && tipo != "08" && tipo != "09" && tipo != "10" && tipo != "99") {
                    std::string alt = q.fieldByName("CODIGO_MATERIAL").isNull()
                                          ? q.fieldByName("DESCRICAO").asString()
                                          : "I" + q.fieldByName("CODIGO_MATERIAL").asString();
                    for (char c : alt)
                        if (c != ' ' && c != '.') ncm += c;
                    ncm = utf8Prefixo(ncm, 8);
                }
                std::string u;
                for (char c : q.fieldByName("UNIDADE").asString())
                    if (c != ' ') u += c;
                unidade = utf8Prefixo(u, 6);
            }
            if (cfop == "1356" || cfop == "2356" || cfop == "3356")
                descricao = "SERVIÇO DE TRANSPORTE";
            else if (cfop == "1306" || cfop == "2306")
                descricao = "SERVIÇO DE COMUNICAÇÃO";
            else
                descricao = utf8Prefixo(semAcentoNemQuebra(q.fieldByName("DESCRICAO").asString()), 250);
            out.campos("0300", {"0300", cod, ncm, descricao, unidade});
        }
    }
    // 0990 counts the block's lines, itself included.
    out.campos("0990", {"0990", std::to_string(out.linhasBloco() + 1)});

    // Block 5.
    out.abreBloco();
    Consulta r5200("registro5200"), r5400("registro5400");
    Query& q5200 = r5200.abre(p);
    Query& q5400 = r5400.abre(p);
    out.campos("5001", {"5001", !q5200.eof() || !q5400.eof() ? "0" : "1"});
    for (int s = 0; s < 2; ++s) {
        Query& docs = s == 0 ? q5200 : q5400;
        Consulta itens(s == 0 ? "registro5220" : "registro5440");
        for (; !docs.eof(); docs.next()) {
            out.registro(s == 0 ? "5200" : "5400", docs, s == 0 ? 12 : 11);
            Query& it = itens.q();
            it.close();
            it.paramByName("ID_NOTA_FISCAL").setValue(docs.fieldByName("ID_NOTA_FISCAL").value());
            it.open();
            for (; !it.eof(); it.next())
                out.registro(s == 0 ? "5220" : "5440", it, s == 0 ? 7 : 8);
        }
    }
    {
        Consulta r("registro5800");
        Query& q = r.abre(p);
        for (; !q.eof(); q.next())
            out.registro("5800", q, 3);
    }
    out.campos("5990", {"5990", std::to_string(out.linhasBloco() + 1)});

    // Block 9.
    out.abreBloco();
    out.campos("9001", {"9001", "0"});
    TClausulaIn contagens;
    for (const auto& [tipo, n] : out.porTipo())
        contagens.Inclui(kChaveContagensPgvat, Variant(tipo), Variant(static_cast<double>(n)));
    out.bloco9();

    Resultado r;
    r.linhas = static_cast<int>(out.linhas());
    return r;
}

} // namespace pgvat
