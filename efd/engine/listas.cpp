#include "efd/engine/listas.h"

#include "platform/db/sqlfiles.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

OBX_SQL_CATALOG(efdmotor);

namespace efd {

const platform::db::Params& ValoresDasListas() {
    static const platform::db::Params valores = [] {
        platform::db::Params v;
        for (const auto& [chave, nome] : std::initializer_list<std::pair<TChave, const char*>>{
                 {kChaveContagens, "chave_contagens"},
                 {kChaveBens, "chave_bens"},
                 {kChaveEmpresas, "chave_empresas"},
                 {kChaveMateriais, "chave_materiais"},
                 {kChaveInscricoesInvalidas, "chave_inscricoes_invalidas"},
                 {kChaveItensSemNcm, "chave_itens_sem_ncm"},
                 {kChaveDescricoesSemNcm, "chave_descricoes_sem_ncm"},
                 {kChaveProdutos, "chave_produtos"},
                 {kChaveUnidades, "chave_unidades"},
                 {kChaveSeriesEcf, "chave_series_ecf"},
                 {kChaveParticipantes, "chave_participantes"},
                 {kChaveNotasDifal, "chave_notas_difal"},
                 {kChaveDocumentosSemRegistro, "chave_documentos_sem_registro"},
                 {kChaveContadorSemEmail, "chave_contador_sem_email"},
                 {kChaveItensSelecionados, "chave_itens_selecionados"},
                 {kChaveInventarioSemConta, "chave_inventario_sem_conta"},
                 {kChaveAjustesSemCodigo, "chave_ajustes_sem_codigo"},
                 {kChaveUnidadesSemConversao, "chave_unidades_sem_conversao"},
                 {kChaveExportacoesIncompletas, "chave_exportacoes_incompletas"},
                 {kChaveContingenciaSemAutorizacao, "chave_contingencia_sem_autorizacao"},
                 {kChaveSaldosNegativos, "chave_saldos_negativos"},
                 {kChaveInventarioNaoEscrito, "chave_inventario_nao_escrito"},
                 {kChaveNfceRecebidas, "chave_nfce_recebidas"},
                 {kChaveExportacoesSemInvoice, "chave_exportacoes_sem_invoice"},
                 {kChaveProducaoConjunta, "chave_producao_conjunta"},
             })
            v.set(nome, static_cast<std::int64_t>(chave));
        return v;
    }();
    return valores;
}

TListasChave::TListasChave(platform::db::Connection& conexao) : conexao_(conexao), lista_(conexao) {}

void TListasChave::Limpa(TChave chave) {
    lista_.Limpa(chave);
}

void TListasChave::Inclui(TChave chave, const platform::Variant& caracter, const platform::Variant& numero) {
    lista_.Inclui(chave, caracter, numero);
}

} // namespace efd
