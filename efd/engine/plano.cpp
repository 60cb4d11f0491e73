#include "efd/engine/plano.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace efd {

using platform::db::Query;

TCatalogoEFD::TCatalogoEFD(const platform::db::SqlCatalog& sql, std::vector<std::string> pastas,
                           TPastaPorInstrucao pastaPorInstrucao)
    : sql_(sql), pastas_(std::move(pastas)), pastaPorInstrucao_(std::move(pastaPorInstrucao)) {
    const std::vector<std::string> nomes = sql_.names();
    const auto existe = [&nomes](const std::string& pasta) {
        const std::string prefixo = pasta + "/";
        auto it = std::lower_bound(nomes.begin(), nomes.end(), prefixo);
        return it != nomes.end() && it->compare(0, prefixo.size(), prefixo) == 0;
    };
    for (const auto& pasta : pastas_)
        if (!existe(pasta))
            throw platform::Error("A pasta \"" + pasta +
                                  "\" da cadeia de instruções não existe no catálogo " + sql_.module());
    for (const auto& [nome, pasta] : pastaPorInstrucao_)
        if (!existe(pasta))
            throw platform::Error("A pasta \"" + pasta + "\" da instrução " + nome +
                                  " não existe no catálogo " + sql_.module());
}

bool TCatalogoEFD::Tem(std::string_view nome) const {
    if (auto it = pastaPorInstrucao_.find(nome); it != pastaPorInstrucao_.end())
        return sql_.contains(it->second + "/" + std::string(nome));
    for (const auto& pasta : pastas_)
        if (sql_.contains(pasta + "/" + std::string(nome))) return true;
    return false;
}

std::string TCatalogoEFD::Arquivo(std::string_view nome) const {
    if (auto it = pastaPorInstrucao_.find(nome); it != pastaPorInstrucao_.end()) {
        std::string arquivo = it->second + "/" + std::string(nome);
        if (sql_.contains(arquivo)) return arquivo;
        throw platform::Error("Instrução \"" + arquivo + "\" ausente do catálogo " + sql_.module());
    }
    std::string pastas;
    for (const auto& pasta : pastas_) {
        std::string arquivo = pasta + "/" + std::string(nome);
        if (sql_.contains(arquivo)) return arquivo;
        pastas += (pastas.empty() ? "" : ", ") + pasta;
    }
    throw platform::Error("Instrução \"" + std::string(nome) + "\" ausente das pastas " + pastas +
                          " do catálogo " + sql_.module());
}

std::string TCatalogoEFD::Texto(std::string_view nome) const {
    return sql_.text(Arquivo(nome));
}

TExecutorPlano::TExecutorPlano(const TCatalogoEFD& sql, platform::db::Connection& conexao,
                               TEscritorEFD& escritor, platform::db::Params& parametros,
                               std::set<std::string, std::less<>> omitidos)
    : sql_(sql), conexao_(conexao), escritor_(escritor), parametros_(parametros),
      omitidos_(std::move(omitidos)) {}

Query& TExecutorPlano::Consulta(const std::string& arquivo, bool leitura) {
    auto& q = consultas_[arquivo];
    if (!q) {
        q = std::make_unique<Query>();
        q->setConnection(&conexao_);
        q->setName(sql_.Arquivo(arquivo));
        q->setSql(sql_.Texto(arquivo));
        if (leitura) q->setUniDirectional(true);
        q->prepare();
    }
    return *q;
}

void TExecutorPlano::Liga(Query& q, const TRegistroPlano* registro, Query* pai,
                          const platform::db::Params* valores) {
    for (int i = 0; i < q.paramCount(); ++i) {
        auto& p = q.params()[i];
        bool ligado = false;
        if (registro) {
            for (const auto& [nome, valor] : registro->Fixos) {
                if (platform::text::iequals(nome, p.name())) {
                    p.setValue(valor);
                    ligado = true;
                    break;
                }
            }
            if (ligado) continue;
        }
        if (valores) {
            if (const auto* v = valores->findParam(p.name())) {
                p.setValue(v->value());
                continue;
            }
        }
        if (registro && pai) {
            for (const auto& [nome, campo] : registro->ParametrosPai) {
                if (platform::text::iequals(nome, p.name())) {
                    p.setValue(pai->fieldByName(campo).value());
                    ligado = true;
                    break;
                }
            }
        }
        if (ligado) continue;
        const auto* v = parametros_.findParam(p.name());
        if (!v) throw platform::Error("Parâmetro \"" + p.name() + "\" sem valor na consulta " + q.name());
        p.setValue(v->value());
    }
}

Query& TExecutorPlano::Abre(const TRegistroPlano& registro, Query* pai) {
    if (registro.Composto || Omitido(registro.Reg))
        throw platform::Error("O registro " + registro.Reg + " não tem instrução a abrir neste leiaute");
    Query& q = Consulta(registro.Instrucao());
    q.close();
    Liga(q, &registro, pai);
    q.open();
    return q;
}

Query& TExecutorPlano::AbreSql(const std::string& arquivo) {
    Query& q = Consulta(arquivo);
    q.close();
    Liga(q, nullptr, nullptr);
    q.open();
    return q;
}

Query& TExecutorPlano::AbreSql(const std::string& arquivo, const platform::db::Params& valores) {
    Query& q = Consulta(arquivo);
    q.close();
    Liga(q, nullptr, nullptr, &valores);
    q.open();
    return q;
}

void TExecutorPlano::ExecutaSql(const std::string& arquivo, const platform::db::Params& valores) {
    Query& q = Consulta(arquivo, false);
    Liga(q, nullptr, nullptr, &valores);
    q.execSql();
}

void TExecutorPlano::EscreveLinha(const TRegistroPlano& registro, Query& q) {
    escritor_.EscreveLinha(q, registro.Reg, registro.Variavel);
}

void TExecutorPlano::EscreveLinhas(const TRegistroPlano& registro, Query& q, const TPorLinha& porLinha) {
    for (; !q.eof(); q.next()) {
        escritor_.EscreveLinha(q, registro.Reg, registro.Variavel);
        if (porLinha) porLinha(q);
        for (const auto& filho : registro.Filhos) {
            if (Omitido(filho.Reg) || (filho.QuandoPai && !filho.QuandoPai(q))) continue;
            Query& qf = Abre(filho, &q);
            EscreveLinhas(filho, qf);
        }
    }
}

void TExecutorPlano::GravaContagens(const TRegistroPlano& registro) {
    if (Omitido(registro.Reg)) return;
    escritor_.GravaContagem(registro.Reg);
    for (const auto& filho : registro.Filhos)
        GravaContagens(filho);
}

void TExecutorPlano::EmiteAberto(const TRegistroPlano& registro, Query& q, const TPorLinha& porLinha) {
    if (Omitido(registro.Reg)) return;
    EscreveLinhas(registro, q, porLinha);
    GravaContagens(registro);
}

void TExecutorPlano::Emite(const TRegistroPlano& registro, const TPorLinha& porLinha) {
    if (Omitido(registro.Reg)) return;
    EmiteAberto(registro, Abre(registro), porLinha);
}

std::vector<std::string> TExecutorPlano::Colunas(const TRegistroPlano& registro) {
    return Consulta(registro.Instrucao()).columnNames();
}

} // namespace efd
