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

std::vector<std::string> TCatalogoEFD::DaPasta(std::string_view pasta) const {
    const std::string prefixo = std::string(pasta) + "/";
    std::vector<std::string> nomes;
    for (const auto& nome : sql_.names())
        if (nome.compare(0, prefixo.size(), prefixo) == 0) nomes.push_back(nome.substr(prefixo.size()));
    return nomes;
}

std::string TCatalogoEFD::Texto(std::string_view nome) const {
    return sql_.text(Arquivo(nome));
}

TExecutorPlano::TExecutorPlano(const TCatalogoEFD& sql, platform::db::Connection& conexao,
                               TEscritorEFD& escritor, platform::db::Params& parametros,
                               TInstrucoesDeclaradas declaradas, std::set<std::string, std::less<>> omitidos)
    : sql_(sql), conexao_(conexao), escritor_(escritor), parametros_(parametros),
      declaradas_(std::move(declaradas)), omitidos_(std::move(omitidos)) {}

Query& TExecutorPlano::Consulta(const std::string& arquivo, bool leitura) {
    // What the plan check has seen is all a run reads: a statement the row does not declare has
    // been checked against nothing.
    if (!declaradas_.count(arquivo))
        throw platform::Error("A instrução " + arquivo + " não está declarada no plano do leiaute");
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

void TExecutorPlano::VerificaValores(const std::string& arquivo, const platform::db::Params& valores) const {
    const auto it = declaradas_.find(arquivo);
    for (const std::string& nome : valores.names())
        if (it == declaradas_.end() || !it->second.count(platform::text::lowerAscii(nome)))
            throw platform::Error("O valor " + nome + " da instrução " + arquivo +
                                  " não está declarado no plano do leiaute");
}

Query& TExecutorPlano::AbreSql(const std::string& arquivo, const platform::db::Params& valores) {
    VerificaValores(arquivo, valores);
    Query& q = Consulta(arquivo);
    q.close();
    Liga(q, nullptr, nullptr, &valores);
    q.open();
    return q;
}

void TExecutorPlano::ExecutaSql(const std::string& arquivo, const platform::db::Params& valores) {
    VerificaValores(arquivo, valores);
    Query& q = Consulta(arquivo, false);
    Liga(q, nullptr, nullptr, &valores);
    q.execSql();
}

void TExecutorPlano::EscreveLinha(const TRegistroPlano& registro, Query& q) {
    escritor_.EscreveLinha(q, registro.Reg, registro.Variavel);
}

void TExecutorPlano::EscreveLinhas(const TRegistroPlano& registro, Query& q, const TPorLinha& porLinha) {
    for (; !q.eof(); q.next())
        EscreveRegistro(registro, q, porLinha);
    EncerraIntercalados(registro);
}

void TExecutorPlano::EscreveRegistro(const TRegistroPlano& registro, Query& q, const TPorLinha& porLinha) {
    escritor_.EscreveLinha(q, registro.Reg, registro.Variavel);
    if (porLinha) porLinha(q);
    const std::uint64_t linha = ++linhasEscritas_;
    for (const auto& filho : registro.Filhos)
        EscreveFilho(filho, q, linha);
}

void TExecutorPlano::EscreveFilho(const TRegistroPlano& filho, Query& pai, std::uint64_t linhaPai) {
    if (Omitido(filho.Reg)) return;
    const bool escreve = !filho.QuandoPai || filho.QuandoPai(pai);
    if (!filho.Intercala.empty()) {
        EscreveIntercalado(filho, pai, escreve, linhaPai);
        return;
    }
    if (!escreve) return;
    Query& qf = Abre(filho, &pai);
    EscreveLinhas(filho, qf);
}

namespace {

// The positions of the merge columns in the statement of `q`.
std::vector<int> ColunasIntercalacao(const TRegistroPlano& filho, Query& q) {
    std::vector<int> colunas;
    colunas.reserve(filho.Intercala.size());
    for (const auto& coluna : filho.Intercala)
        colunas.push_back(q.fieldByName(coluna).index());
    return colunas;
}

// The values of the merge columns in the current row of `q`, into `valores`.
void ValoresIntercalacao(const std::vector<int>& colunas, Query& q, std::vector<platform::Variant>& valores) {
    valores.resize(colunas.size());
    for (std::size_t i = 0; i < colunas.size(); ++i)
        valores[i] = q.fields(colunas[i]).value();
}

int Compara(const TRegistroPlano& filho, const std::vector<platform::Variant>& a,
            const std::vector<platform::Variant>& b) {
    for (std::size_t i = 0; i < filho.Intercala.size(); ++i)
        if (int r = ComparaIntercalacao(a[i], b[i], filho.Intercala[i]); r != 0) return r;
    return 0;
}

std::string Ordem(const TRegistroPlano& filho) {
    std::string ordem;
    for (const auto& coluna : filho.Intercala)
        ordem += (ordem.empty() ? "" : ", ") + coluna;
    return ordem;
}

} // namespace

// The lines of a merged child under the parent's current row: the child's cursor (opened for
// the parent's first row) advances past the lines of parents sorting before this one, writes
// (when the child's guard lets it) the lines whose merge columns equal the row's and stops at
// the first line of a later parent. The parent's values are read once per row for the children
// that merge by the same columns, and the line the cursor stopped at is not read again.
void TExecutorPlano::EscreveIntercalado(const TRegistroPlano& filho, Query& pai, bool escreve,
                                        std::uint64_t linhaPai) {
    TIntercalado& estado = intercalados_[&filho];
    if (!estado.Pai) {
        estado.ColunasPai = ColunasIntercalacao(filho, pai);
        std::weak_ptr<TChavePai>& comum = chavesPai_[{&pai, estado.ColunasPai}];
        estado.Pai = comum.lock();
        if (!estado.Pai) {
            estado.Pai = std::make_shared<TChavePai>();
            comum = estado.Pai;
        }
    }
    TChavePai& chave = *estado.Pai;
    if (chave.Linha != linhaPai) {
        chave.Anteriores.swap(chave.Valores);
        ValoresIntercalacao(estado.ColunasPai, pai, chave.Valores);
        if (!chave.Anteriores.empty() && Compara(filho, chave.Anteriores, chave.Valores) > 0)
            throw platform::Error("As linhas de " + pai.name() + " não vêm na ordem de " + Ordem(filho) +
                                  " que " + filho.Reg + " intercala");
        chave.Linha = linhaPai;
    }
    if (!estado.Consulta) {
        estado.Consulta = &Abre(filho);
        estado.ColunasFilho = ColunasIntercalacao(filho, *estado.Consulta);
    }
    Query& q = *estado.Consulta;
    const std::vector<platform::Variant>& doPai = chave.Valores;
    for (; !q.eof(); q.next(), estado.FilhoLido = false) {
        if (!estado.FilhoLido) {
            ValoresIntercalacao(estado.ColunasFilho, q, estado.Linha);
            if (!estado.UltimoFilho.empty() && Compara(filho, estado.UltimoFilho, estado.Linha) > 0)
                throw platform::Error("As linhas de " + q.name() + " não vêm na ordem de " + Ordem(filho) +
                                      " do registro pai");
            estado.UltimoFilho.swap(estado.Linha);
            estado.FilhoLido = true;
        }
        const int ordem = Compara(filho, estado.UltimoFilho, doPai);
        if (ordem > 0) break;
        if (ordem == 0 && escreve) EscreveRegistro(filho, q, {});
    }
}

void TExecutorPlano::EncerraIntercalados(const TRegistroPlano& registro) {
    for (const auto& filho : registro.Filhos) {
        if (filho.Intercala.empty()) continue;
        EncerraIntercalados(filho);
        if (auto it = intercalados_.find(&filho); it != intercalados_.end()) {
            if (it->second.Consulta) it->second.Consulta->close();
            intercalados_.erase(it);
        }
    }
}

int ComparaIntercalacao(const platform::Variant& a, const platform::Variant& b, std::string_view coluna) {
    using platform::VarType;
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? 1 : -1);
    const auto inteiro = [](const platform::Variant& v) {
        switch (v.type()) {
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::Byte:
        case VarType::Int64:
        case VarType::Boolean:
            return true;
        default:
            return false;
        }
    };
    const auto sinal = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (inteiro(a) && inteiro(b)) return sinal(a.asInt64(), b.asInt64());
    if (a.isNumeric() && b.isNumeric()) return sinal(a.asFloat(), b.asFloat());
    if (a.isDate() && b.isDate()) return sinal(a.asDateTime(), b.asDateTime());
    if (a.isString() && b.isString()) {
        const int r = a.asString().compare(b.asString());
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    throw platform::Error("A coluna " + std::string(coluna) + " da intercalação tem valores " +
                          platform::Variant::typeName(a.type()) + " e " +
                          platform::Variant::typeName(b.type()) + ", que não se ordenam um com o outro");
}

void TExecutorPlano::GravaContagens(const TRegistroPlano& registro) {
    if (Omitido(registro.Reg)) return;
    escritor_.GravaContagem(registro.Reg);
    for (const auto& filho : registro.Filhos)
        GravaContagens(filho);
}

void TExecutorPlano::EmiteAberto(const TRegistroPlano& registro, Query& q, const TPorLinha& porLinha) {
    if (Omitido(registro.Reg)) return;
    EncerraIntercalados(registro);
    EscreveLinhas(registro, q, porLinha);
    GravaContagens(registro);
}

void TExecutorPlano::Emite(const TRegistroPlano& registro, const TPorLinha& porLinha) {
    if (Omitido(registro.Reg)) return;
    EmiteAberto(registro, Abre(registro), porLinha);
}

TColunasInstrucao TExecutorPlano::Colunas(const TRegistroPlano& registro,
                                          const platform::db::Params& valores) {
    Query& q = Consulta(registro.Instrucao());
    // The values are bound for their types only: the run binds its own when it opens the statement.
    const platform::db::Params antes = q.params();
    platform::db::assignParams(q, valores);
    TColunasInstrucao colunas{q.columnNames(), q.columnTypes()};
    q.params() = antes;
    return colunas;
}

} // namespace efd
