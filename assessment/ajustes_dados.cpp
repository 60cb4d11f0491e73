// The rules of the adjustment lines that need no window.
#include "assessment/ajustes_dados.h"

#include <cmath>
#include <optional>
#include <vector>

#include "assessment/apuracao_dados.h"
#include "platform/core/displayformat.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"

using platform::Variant;
using platform::db::Connection;
using platform::db::Params;

namespace assessment {

const char* const kExtraApuracao = "Valores recolhidos ou a recolher extra-apuração";
const char* const kMsgApuracaoJaFechada = "Apuração já está fechada.";

TributoAjuste TributoDoTipo(const std::string& tipo) {
    const std::string t = platform::text::upper(tipo);
    static const std::pair<const char*, TributoAjuste> ordem[] = {{"ICMS", TributoAjuste::ICMS},
                                                                  {"IPI", TributoAjuste::IPI},
                                                                  {"ST", TributoAjuste::ST},
                                                                  {"DIFAL", TributoAjuste::DIFAL},
                                                                  {"FCP", TributoAjuste::FCP}};
    for (const auto& [palavra, tributo] : ordem)
        if (t.find(palavra) != std::string::npos) return tributo;
    throw platform::Error("Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!");
}

const char* ArquivoDoTributo(TributoAjuste t) {
    switch (t) {
    case TributoAjuste::ICMS:
        return "icms";
    case TributoAjuste::IPI:
        return "ipi";
    case TributoAjuste::ST:
        return "st";
    case TributoAjuste::DIFAL:
    case TributoAjuste::FCP:
        return "difal";
    }
    return "icms";
}

GrupoAjuste GrupoDoDetalhe(const std::string& detalhe) {
    static const struct {
        const char* frase;
        GrupoAjuste grupo;
    } grupos[] = {
        {"Outros Débitos", {"D", 0, 0}},  {"Estorno de Créditos", {"C", 1, 0}},
        {"Outros Créditos", {"C", 0, 0}}, {"Estorno de Débitos", {"D", 1, 0}},
        {kExtraApuracao, {"D", 0, 1}},
    };
    for (const auto& g : grupos)
        if (detalhe.find(g.frase) != std::string::npos) return g.grupo;
    return {"E", 0, 0};
}

std::int64_t ApuracaoDasLinhas(Connection& c, TributoAjuste t, std::int64_t idApuracao) {
    if (t == TributoAjuste::ICMS || t == TributoAjuste::IPI) return idApuracao;
    Params p;
    p.set("ID_APURACAO", Variant(idApuracao));
    const Variant v = c.selectValue(
        ajustesSql().text(t == TributoAjuste::ST ? "linha/apuracao_st" : "linha/apuracao_difal"), p);
    return v.isNull() ? 0 : v.asInt64();
}

bool ApuracaoAberta(Connection& c, TributoAjuste t, std::int64_t idApuracao) {
    return !PeriodoFechadoNoBanco(c, ApuracaoDasLinhas(c, t, idApuracao));
}

long CodigoSubitem(double subitemGravado) {
    // The column keeps two decimals: a fraction means the code was stored as item.subitem.
    const double centesimos = std::round(subitemGravado * 100);
    if (std::fmod(centesimos, 100) != 0) return std::lround(centesimos);
    return std::lround(subitemGravado);
}

namespace {
// The subitems that take a refund, by refund table, with the fields each table asks for.
struct TabelaDeRessarcimento {
    const char* tabela;
    const char* campos;
    std::vector<long> subitens;
};
const std::vector<TabelaDeRessarcimento>& TabelasRessarcimento() {
    static const std::vector<TabelaDeRessarcimento> tabelas = {
        {"Q25", "I.E., Valor", {218, 219, 704, 705, 706, 707, 729, 730}},
        {"Q26", "I.E.Substituído, Nota Fiscal, Data, Valor", {210, 211}},
        {"Q27", "I.E.Substituído, Nota Fiscal, Valor", {701, 702}},
        {"Q28", "Código Autorização, Valor", {220, 221, 223, 740, 741, 744, 745}},
    };
    return tabelas;
}
} // namespace

std::string TabelaRessarcimento(double subitemGravado) {
    const long centesimos = CodigoSubitem(subitemGravado);
    if (centesimos == 0) return {};
    for (const auto& t : TabelasRessarcimento())
        for (long s : t.subitens)
            if (s == centesimos) return t.tabela;
    return {};
}

std::string NotaRessarcimento() {
    std::string nota = "SubItens que admitem ressarcimento:";
    for (const auto& t : TabelasRessarcimento()) {
        nota += std::string("\n") + t.tabela + " (" + t.campos + "):";
        const char* sep = " ";
        for (long s : t.subitens) {
            nota += sep;
            nota += std::to_string(s / 100) + (s % 100 < 10 ? ".0" : ".") + std::to_string(s % 100);
            sep = ", ";
        }
    }
    return nota;
}

std::string TextoParaArquivo(const std::string& texto, bool& trocou) {
    trocou = false;
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char ch = texto[i];
        if (ch == '\r' || ch == '\n' || ch == '|') {
            trocou = true;
            if (ch == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            r += ' ';
        } else {
            r += ch;
        }
    }
    return r;
}

std::string MensagemTextoTrocado(const std::string& campo) {
    return "O campo " + campo +
           " vai para os arquivos fiscais, que não aceitam quebras de linha nem o caractere \"|\": eles "
           "foram "
           "substituídos por espaços.";
}

std::string MensagemSomaItens(double soma, double valorAjuste) {
    return "A Soma dos Itens (R$" + platform::formatFloat("#,0.00", soma) +
           ") Não pode ser maior do que o Valor do Ajuste (R$" +
           platform::formatFloat("#,0.00", valorAjuste) + ")";
}

double MaiorSomaDocumento(Connection& c, std::int64_t idLinha) {
    Params p;
    p.set("ID_APURACAO_ICMS_ITEM", Variant(idLinha));
    return c.selectValue(ajustesSql().text("linha/maior_documento"), p).asFloat();
}

void AplicaPendentes(platform::db::Query& q) {
    auto& c = q.connection();
    platform::db::TransactionScope tx(c);
    q.applyUpdates();
    tx.commit();
    q.commitUpdates();
}

void ExcluiDependentesLinha(Connection& c, std::int64_t idLinha) {
    for (const char* arquivo :
         {"grava/exclui_ressarcimentos", "grava/exclui_adicionais", "grava/exclui_itens_documentos",
          "grava/exclui_documentos", "grava/icms_exclui_copias"}) {
        Params p;
        p.set("ID_APURACAO_ICMS_ITEM", Variant(idLinha));
        c.execute(ajustesSql().text(arquivo), p);
    }
}

} // namespace assessment
