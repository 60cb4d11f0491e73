#include "efd/engine/plano.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/errors.h"

namespace efd {

using platform::db::Query;

namespace {
bool MesmoNome(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

TExecutorPlano::TExecutorPlano(const platform::db::SqlCatalog& sql, platform::db::Connection& conexao,
                               TEscritorEFD& escritor, platform::db::Params& parametros)
    : sql_(sql), conexao_(conexao), escritor_(escritor), parametros_(parametros) {}

Query& TExecutorPlano::Consulta(const std::string& arquivo, bool leitura) {
    auto& q = consultas_[arquivo];
    if (!q) {
        q = std::make_unique<Query>();
        q->setConnection(&conexao_);
        q->setName(arquivo);
        q->setSql(sql_.text(arquivo));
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
        if (valores) {
            if (const auto* v = valores->findParam(p.name())) {
                p.setValue(v->value());
                continue;
            }
        }
        if (registro && pai) {
            for (const auto& [nome, campo] : registro->ParametrosPai) {
                if (MesmoNome(nome, p.name())) {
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
    Query& q = Consulta(registro.Sql);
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

void TExecutorPlano::EscreveLinhas(const TRegistroPlano& registro, Query& q) {
    for (; !q.eof(); q.next()) {
        escritor_.EscreveLinha(q, registro.Reg, registro.Variavel);
        for (const auto& filho : registro.Filhos) {
            if (filho.QuandoPai && !filho.QuandoPai(q)) continue;
            Query& qf = Abre(filho, &q);
            EscreveLinhas(filho, qf);
        }
    }
}

void TExecutorPlano::GravaContagens(const TRegistroPlano& registro) {
    escritor_.GravaContagem(registro.Reg);
    for (const auto& filho : registro.Filhos)
        GravaContagens(filho);
}

void TExecutorPlano::EmiteAberto(const TRegistroPlano& registro, Query& q) {
    EscreveLinhas(registro, q);
    GravaContagens(registro);
}

void TExecutorPlano::Emite(const TRegistroPlano& registro) {
    EmiteAberto(registro, Abre(registro));
}

} // namespace efd
