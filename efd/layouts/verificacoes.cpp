// The checks before the file: Verificacoes018 (the rows "008", "009" and "011" to "018") and its
// parts, which Verificacoes010 and Verificacoes007 take too (Verificacoes018_Cadastros every code
// "002" to "018"). They refuse a run the data cannot support, and the documents the file cannot
// carry, listed for the user: whatever the run refuses is named in its message, so the user knows
// what to complete before generating again.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "efd/layouts/blocos.h"
#include "efd/layouts/data_inventario.h"
#include "framework/validainscricao.h"
#include "platform/core/datetime.h"

namespace efd {

using platform::db::Query;

namespace {

bool SoZerosOuVazio(const std::string& digitos) {
    return std::all_of(digitos.begin(), digitos.end(), [](char c) { return c == '0' || c == ' '; });
}

// 0000 IE is required and its check digits are the validator's (every guide from 2.0.0, 0000 field
// IE): a company without a state registration (missing, blank, zeros or the word "ISENTO", which
// holds no digit) would write an empty or zero registration, and one whose digits fail its state's
// rule a registration the tax authority refuses; either is refused before the file, naming the
// company.
void VerificaInscricaoEmpresa(TGeracaoEFD& g) {
    Query& q = g.Plano().AbreSql("empresa_inscricao");
    if (q.eof()) {
        q.close();
        throw TGeracaoRecusada("A empresa " + std::to_string(g.Opcoes().CodigoEmpresa) +
                               " não está cadastrada!");
    }
    const std::string digitos = q.fieldByName("DIGITOS").asString();
    const std::string inscricao = q.fieldByName("INSCRICAO_ESTADUAL").asString();
    const std::string uf = q.fieldByName("UF").asString();
    const std::string empresa =
        q.fieldByName("CODIGO_EMPRESA").asString() + " - " + q.fieldByName("RAZAO_SOCIAL").asString();
    q.close();
    if (SoZerosOuVazio(digitos))
        throw TGeracaoRecusada("A empresa " + empresa +
                               " não tem Inscrição Estadual cadastrada! O arquivo EFD exige a Inscrição "
                               "Estadual do estabelecimento (registro 0000). Por favor, verifique o cadastro "
                               "da empresa! ");
    if (ValidaInscricaoEstadual(inscricao, uf) == 1)
        throw TGeracaoRecusada("A empresa " + empresa + " tem a Inscrição Estadual " + inscricao +
                               " inválida para a UF " + uf +
                               " (dígito verificador)! O arquivo EFD exige a Inscrição Estadual do "
                               "estabelecimento válida (registro 0000). Por favor, verifique o cadastro da "
                               "empresa! ");
}

// A guide version ("2.0.13") as its numbers, for ordering.
std::array<int, 3> VersaoGuia(const std::string& guia) {
    std::array<int, 3> v{0, 0, 0};
    std::size_t i = 0;
    for (int& n : v) {
        while (i < guia.size() && guia[i] >= '0' && guia[i] <= '9')
            n = n * 10 + (guia[i++] - '0');
        if (i < guia.size() && guia[i] == '.') ++i;
    }
    return v;
}

int IndiceMes(platform::DateTime d) {
    const platform::CivilDateTime c = d.civil();
    return c.year * 12 + (c.month - 1);
}

std::string Data(platform::DateTime d) {
    return platform::formatDate(d, "DD/MM/YYYY");
}

void VerificaDataInventario(TGeracaoEFD& g) {
    const TOpcoesEFD& o = g.Opcoes();
    if (!o.GeraBlocoH || !o.DataBase) return;
    if (auto recusa =
            RecusaDataInventario(o.DataBase->date(), o.DataInicial, o.DataFinal, g.Leiaute().Guia()))
        throw TGeracaoRecusada(*recusa);
}

} // namespace

// H005 DT_INV, the inventory's base date (the period's end without one), as the guide of the
// layout code admits it (Guia Prático, H005 field 02): never after DT_FIN of 0000, in every
// guide; and from guide 2.0.13 (layout "007") an inventory of MOT_INV 01, the reason H005 is
// written with, is presented at the latest in the file of the second month after its date
// (31/12 in the file of February). A base date before the period is otherwise the rule (the
// inventory of 31/12 declared in February), and the guides set no earliest date.
std::optional<std::string> RecusaDataInventario(platform::DateTime dataBase, platform::DateTime inicio,
                                                platform::DateTime final_, const std::string& guia) {
    const platform::DateTime base = dataBase.date();
    const platform::DateTime fim = final_.date();
    if (base > fim)
        return "A Data Base do inventário (" + Data(base) + ") é posterior ao fim do período do arquivo (" +
               Data(fim) +
               ")! O registro H005 (DT_INV) não admite data posterior à data final do "
               "arquivo. Por favor, verifique a Data Base do Bloco H! ";
    if (VersaoGuia(guia) < std::array<int, 3>{2, 0, 13}) return std::nullopt;
    const int primeiroMes = IndiceMes(inicio) - 2;
    if (IndiceMes(base) < primeiroMes) {
        const platform::DateTime desde =
            platform::DateTime::fromCivil(primeiroMes / 12, primeiroMes % 12 + 1, 1);
        return "A Data Base do inventário (" + Data(base) +
               ") é anterior ao prazo de apresentação! O inventário (registro H005, "
               "motivo 01) só pode ser apresentado até o 2º mês subsequente à sua data: "
               "neste arquivo, a Data Base deve ser a partir de " +
               Data(desde) + ". Por favor, verifique a Data Base do Bloco H! ";
    }
    return std::nullopt;
}

void Verificacoes018_Cadastros(TGeracaoEFD& g) {
    VerificaInscricaoEmpresa(g);
    VerificaDataInventario(g);
}

void Verificacoes018_Contador(TGeracaoEFD& g) {
    Query& contador = g.Plano().AbreSql("0100");
    if (contador.eof()) {
        contador.close();
        throw TGeracaoRecusada(
            "Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado! ");
    }
    // 0100 EMAIL is required by the published layout: a period whose accountant has none is listed
    // (key 18) for the user to complete, as the file would not pass the validation without it.
    const bool temEmail =
        contador.fieldByName("EMAIL").asString().find_first_not_of(' ') != std::string::npos;
    contador.close();
    if (!temEmail)
        g.Listas().Inclui(kChaveContadorSemEmail, platform::Variant(),
                          platform::Variant(g.Opcoes().IdApuracaoIcms));
}

void Verificacoes018_DocumentosSemRegistro(TGeracaoEFD& g) {
    for (Query& q = g.Plano().AbreSql("documentos_sem_registro"); !q.eof(); q.next())
        g.Listas().Inclui(kChaveDocumentosSemRegistro, platform::Variant(), q.fields(0).value());
}

void Verificacoes018_NaoEscrituraveis(TGeracaoEFD& g) {
    for (const auto& [arquivo, chave] : {std::pair{"nfce_recebidas", kChaveNfceRecebidas},
                                         std::pair{"exportacoes_sem_invoice", kChaveExportacoesSemInvoice}})
        for (Query& q = g.Plano().AbreSql(arquivo); !q.eof(); q.next())
            g.Listas().Inclui(chave, platform::Variant(), q.fields(0).value());
}

} // namespace efd
