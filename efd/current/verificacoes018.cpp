// The checks of layouts "017" and "018" that refuse a run the data cannot support, and the
// documents the file cannot carry, listed for the user: whatever the run refuses is named in its
// message, so the user knows what to complete before generating again.
#include <algorithm>
#include <string>

#include "efd/current/perfil018.h"

namespace efd {

using platform::db::Query;

namespace {

bool SoZerosOuVazio(const std::string& digitos) {
    return std::all_of(digitos.begin(), digitos.end(), [](char c) { return c == '0' || c == ' '; });
}

// 0000 IE is required: a company without a state registration (missing, blank or zeros) would
// write an empty or zero registration the tax authority refuses.
void VerificaInscricaoEmpresa(TGeracaoEFD& g) {
    Query& q = g.Plano().AbreSql("018/empresa_inscricao");
    if (q.eof()) {
        q.close();
        throw TGeracaoRecusada("A empresa " + std::to_string(g.Opcoes().CodigoEmpresa) +
                               " não está cadastrada!");
    }
    const std::string inscricao = q.fieldByName("INSCRICAO_ESTADUAL").asString();
    const std::string digitos = q.fieldByName("DIGITOS").asString();
    const std::string empresa =
        q.fieldByName("CODIGO_EMPRESA").asString() + " - " + q.fieldByName("RAZAO_SOCIAL").asString();
    q.close();
    std::string maiusculas = inscricao;
    std::transform(maiusculas.begin(), maiusculas.end(), maiusculas.begin(), ::toupper);
    if (maiusculas != "ISENTO" && SoZerosOuVazio(digitos))
        throw TGeracaoRecusada("A empresa " + empresa +
                               " não tem Inscrição Estadual cadastrada! O arquivo EFD exige a Inscrição "
                               "Estadual do estabelecimento (registro 0000). Por favor, verifique o cadastro "
                               "da empresa! ");
}

} // namespace

void Verificacoes018_Cadastros(TGeracaoEFD& g) {
    VerificaInscricaoEmpresa(g);
}

void Verificacoes018_Contador(TGeracaoEFD& g) {
    Query& contador = g.Plano().AbreSql("018/0100");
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
    for (Query& q = g.Plano().AbreSql("018/documentos_sem_registro"); !q.eof(); q.next())
        g.Listas().Inclui(kChaveDocumentosSemRegistro, platform::Variant(), q.fields(0).value());
}

} // namespace efd
