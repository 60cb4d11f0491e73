#include "efd/engine/geracao.h"

namespace efd {

TGeracaoEFD::TGeracaoEFD(platform::db::Connection& conexao, const TPerfilEFD& perfil, TOpcoesEFD opcoes)
    : conexao_(conexao), perfil_(perfil), opcoes_(std::move(opcoes)),
      leiaute_(TLeiaute::DoCodigo(perfil.Leiaute)), listas_(conexao) {
    parametros_.set("codigo_empresa", opcoes_.CodigoEmpresa);
    parametros_.set("id_apuracao_icms", opcoes_.IdApuracaoIcms);
    parametros_.set("data_inicial", opcoes_.DataInicial);
    parametros_.set("data_final", opcoes_.DataFinal);
    parametros_.set("codigo_finalidade", opcoes_.CodigoFinalidade);
    parametros_.set("admite_cod_sit_04_05",
                    !perfil.SituacoesDenegadaInutilizadaAte ||
                            opcoes_.DataInicial <= *perfil.SituacoesDenegadaInutilizadaAte
                        ? 1
                        : 0);
    parametros_.set("cod_ver",
                    perfil.CodVer.empty() ? platform::Variant() : platform::Variant(perfil.CodVer));
}

TGeracaoEFD::~TGeracaoEFD() = default;

int TGeracaoEFD::Chave(std::string_view nome) const {
    const auto* p = parametros_.findParam(nome);
    return p && !p->isNull() ? static_cast<int>(p->asInteger()) : 0;
}

void TGeracaoEFD::DefineChave(std::string_view nome, const platform::Variant& valor) {
    parametros_.set(nome, valor);
}

void TGeracaoEFD::BlocoVazio(const std::string& bloco) {
    escritor_->AbreBloco(bloco, false);
    escritor_->FechaBloco(bloco);
}

void TGeracaoEFD::ExecutaColetas() {
    for (const auto& coleta : perfil_.Coletas)
        if (coleta) coleta(*this);
}

void TGeracaoEFD::MarcaInscricaoInvalida(const platform::Variant& idEntidade) {
    if (idEntidade.isNull()) return;
    if (inscricoesInvalidas_.insert(idEntidade.asInt64()).second)
        listas_.Inclui(7, std::string("I"), idEntidade);
}

void TGeracaoEFD::Executa() {
    if (!perfil_.Sql) throw platform::Error("Perfil do leiaute " + perfil_.Leiaute + " sem instruções SQL");
    escritor_ = std::make_unique<TEscritorEFD>(leiaute_, opcoes_.Caminho, listas_);
    plano_ = std::make_unique<TExecutorPlano>(*perfil_.Sql, conexao_, *escritor_, parametros_);
    for (int chave : perfil_.ChavesDaGeracao)
        listas_.Limpa(chave);
    if (perfil_.Verificacoes) perfil_.Verificacoes(*this);
    for (const auto& bloco : leiaute_.Blocos()) {
        if (bloco == "9") continue;
        auto it = perfil_.Blocos.find(bloco);
        if (it != perfil_.Blocos.end() && it->second)
            it->second(*this);
        else
            BlocoVazio(bloco);
    }
    escritor_->Bloco9();
    escritor_->Confirma();
}

} // namespace efd
