#include "efd/engine/geracao.h"

#include "platform/core/text.h"
#include "platform/db/snapshot.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <fmt/ranges.h>

OBX_SQL_CATALOG(efdmotor);

namespace efd {

namespace {

using TVisita = std::function<void(const TRegistroPlano&, int nivel)>;

void Percorre(const TRegistroPlano& r, int nivel, const TVisita& visita) {
    visita(r, nivel);
    for (const auto& filho : r.Filhos)
        Percorre(filho, nivel + 1, visita);
}

// Every record of the profile's blocks, in the layout's block order, depth first.
void PercorreBlocos(const TPerfilEFD& perfil, const TVisita& visita) {
    for (const auto& letra : TLeiaute::DoCodigo(perfil.Leiaute).Blocos()) {
        const TBlocoPlano* bloco = perfil.Bloco(letra);
        if (!bloco) continue;
        if (bloco->Abertura) Percorre(*bloco->Abertura, 0, visita);
        for (const auto* lista : {&bloco->Registros, &bloco->DosGanchos})
            for (const auto& r : *lista)
                Percorre(r, 0, visita);
    }
}

// The steps of the row (its work tables, its checks, then its collection passes), each with its kind.
template <class Visita> void PercorrePassos(const TPerfilEFD& perfil, Visita&& visita) {
    for (const auto& passo : perfil.Preparos)
        visita("preparo", passo);
    for (const auto& passo : perfil.Verificacoes)
        visita("verificacao", passo);
    for (const auto& passo : perfil.Coletas)
        visita("coleta", passo);
}

// Every record of the row's plan: its blocks', then those its steps read.
void PercorrePerfil(const TPerfilEFD& perfil, const TVisita& visita) {
    PercorreBlocos(perfil, visita);
    PercorrePassos(perfil, [&](const char*, const TPassoPlano& passo) {
        for (const auto& r : passo.Registros)
            Percorre(r, 0, visita);
    });
}

// Every child of the row's plan with its parent.
void PercorreFilhos(
    const TPerfilEFD& perfil,
    const std::function<void(const TRegistroPlano& pai, const TRegistroPlano& filho)>& visita) {
    std::function<void(const TRegistroPlano&)> desce = [&](const TRegistroPlano& pai) {
        for (const auto& filho : pai.Filhos) {
            visita(pai, filho);
            desce(filho);
        }
    };
    PercorrePerfil(perfil, [&](const TRegistroPlano& r, int nivel) {
        if (nivel == 0) desce(r);
    });
}

// Every statement the row opens by name, with where it is opened ("K", "coleta BlocoE_Coleta").
void PercorreInstrucoes(
    const TPerfilEFD& perfil,
    const std::function<void(const std::string& onde, const TInstrucao& instrucao)>& visita) {
    for (const auto& letra : TLeiaute::DoCodigo(perfil.Leiaute).Blocos())
        if (const TBlocoPlano* bloco = perfil.Bloco(letra))
            for (const auto& instrucao : bloco->Instrucoes)
                visita(letra, instrucao);
    PercorrePassos(perfil, [&](const char* tipo, const TPassoPlano& passo) {
        for (const auto& instrucao : passo.Instrucoes)
            visita(std::string(tipo) + " " + passo.Nome, instrucao);
    });
}

using TNomes = std::set<std::string, std::less<>>;

std::string Minusculas(std::string_view nome) {
    return platform::text::lowerAscii(nome);
}

// The statements the row opens, each with the values of its own declared for it.
TInstrucoesDeclaradas Declaradas(const TPerfilEFD& perfil) {
    TInstrucoesDeclaradas declaradas;
    PercorrePerfil(perfil, [&](const TRegistroPlano& r, int) {
        if (!r.Composto) declaradas[r.Instrucao()];
    });
    PercorreInstrucoes(perfil, [&](const std::string&, const TInstrucao& instrucao) {
        auto& valores = declaradas[instrucao.Nome];
        for (const auto& v : instrucao.Valores)
            valores.insert(Minusculas(v));
    });
    return declaradas;
}

// The columns of a record's statement, prepared with the values given bound (those whose types
// the run knows before it reads anything: a bare bind column takes the type of its value).
using TColunas = std::function<TColunasInstrucao(const TRegistroPlano&, const platform::db::Params&)>;

// The run values the row's statements may read beyond those the run starts with: those its blocks
// and steps declare, and the columns of a record that gives its columns beyond its fields as run
// values (0000).
TNomes ValoresDoPlano(const TPerfilEFD& perfil, const TLeiaute& leiaute, const TColunas& colunas) {
    TNomes valores;
    for (const auto& bloco : perfil.Blocos)
        for (const auto& v : bloco.Valores)
            valores.insert(Minusculas(v));
    PercorrePassos(perfil, [&](const char*, const TPassoPlano& passo) {
        for (const auto& v : passo.Valores)
            valores.insert(Minusculas(v));
    });
    PercorrePerfil(perfil, [&](const TRegistroPlano& r, int) {
        if (!r.ValoresAlemDosCampos || perfil.Omitidos.count(r.Reg) || !leiaute.Registro(r.Reg)) return;
        const std::vector<std::string> nomes = colunas(r, {}).Nomes;
        for (std::size_t i = static_cast<std::size_t>(leiaute.Campos(r.Reg)); i < nomes.size(); ++i)
            valores.insert(Minusculas(nomes[i]));
    });
    return valores;
}

// The parameters a statement names, read from its text without running it.
std::vector<std::string> ParametrosDa(const TCatalogoEFD& catalogo, const std::string& nome) {
    platform::db::Query q;
    q.setSql(catalogo.Texto(nome));
    return q.params().names();
}

// Why a column of this declared type cannot stand for a field of this form; empty when it can. A
// text the statement composed fits any field; a number fits a numeric field (a plain text field
// too, as its digits); a date fits only a date field. A number or date field takes no column whose
// type the text does not declare (a CASE whose first arm is NULL, a bare NULL, a function of
// unknown result): the type would be read from the first row's value, and a cancelled document
// first would make it a text, every later figure of the column written unformatted.
std::string TipoNaoCabe(const TFormaCampo& forma, platform::db::FieldType tipo) {
    using platform::db::FieldType;
    const bool texto = tipo == FieldType::String || tipo == FieldType::Memo;
    const bool numero = tipo == FieldType::Integer || tipo == FieldType::Float;
    switch (forma.Tipo) {
    case TFormaCampo::TTipo::Numero:
        return texto || numero              ? ""
               : tipo == FieldType::Unknown ? "não declara o seu tipo (número ou texto)"
                                            : "não é número nem texto";
    case TFormaCampo::TTipo::Data:
        return texto || tipo == FieldType::DateTime ? ""
               : tipo == FieldType::Unknown         ? "não declara o seu tipo (data ou texto)"
                                                    : "não é data nem texto";
    case TFormaCampo::TTipo::Texto:
        return tipo == FieldType::DateTime ? "é data num campo sem forma de data" : "";
    }
    return "";
}

// Whether the profile lets the column stand for the field of its register (a renamed field).
bool Renomeado(const TPerfilEFD& perfil, const std::string& reg, const std::string& campo,
               const std::string& coluna) {
    return std::any_of(perfil.CamposRenomeados.begin(), perfil.CamposRenomeados.end(),
                       [&](const TCampoRenomeado& r) {
                           return r.Reg == reg && platform::text::iequals(r.Campo, campo) &&
                                  platform::text::iequals(r.Coluna, coluna);
                       });
}

std::vector<std::string> Falhas(const TPerfilEFD& perfil, const TCatalogoEFD& catalogo,
                                const TColunas& colunas, const platform::db::Params& iniciais) {
    const TLeiaute& leiaute = TLeiaute::DoCodigo(perfil.Leiaute);
    std::vector<std::string> falhas;
    for (const auto& n : perfil.NaoEscritos)
        if (!leiaute.Registro(n.Reg))
            falhas.push_back(fmt::format("{}: declarado não escrito, mas o leiaute {} não tem o registro",
                                         n.Reg, leiaute.Codigo()));
    // Each folder of the chain but the shared one holds what the row declares of it: a deleted
    // overlay would have the row read the shared text without a word.
    for (const auto& pasta : perfil.Pastas) {
        if (pasta == "018") continue;
        const auto declarada = perfil.DasPastas.find(pasta);
        if (declarada == perfil.DasPastas.end()) continue;
        const std::vector<std::string> tem = catalogo.DaPasta(pasta);
        for (const auto& nome : declarada->second)
            if (!std::binary_search(tem.begin(), tem.end(), nome))
                falhas.push_back(fmt::format(
                    "{}: a pasta {} não tem a instrução que declara ({})", nome, pasta,
                    catalogo.Tem(nome) ? "a linha leria " + catalogo.Arquivo(nome) : "nenhuma pasta a tem"));
        for (const auto& nome : tem)
            if (!declarada->second.count(nome))
                falhas.push_back(
                    fmt::format("{}/{}: instrução que a linha não declara da pasta", pasta, nome));
    }
    PercorreInstrucoes(perfil, [&](const std::string& onde, const TInstrucao& instrucao) {
        if (!catalogo.Tem(instrucao.Nome))
            falhas.push_back(fmt::format("[{}]: nenhuma pasta tem a instrução {}", onde, instrucao.Nome));
    });
    // A record's statement's columns, prepared with the values it is opened with whose types are
    // known before the run reads anything: the run's, the record's own, and its parent's columns,
    // typed as the parent's statement declares them (a NULL of that type). Each statement is
    // prepared once: a parent's columns serve all its children.
    std::map<const TRegistroPlano*, const TRegistroPlano*> pais;
    PercorreFilhos(perfil,
                   [&](const TRegistroPlano& pai, const TRegistroPlano& filho) { pais[&filho] = &pai; });
    std::map<const TRegistroPlano*, TColunasInstrucao> preparadas;
    std::function<const TColunasInstrucao&(const TRegistroPlano&)> colunasLigadas =
        [&](const TRegistroPlano& r) -> const TColunasInstrucao& {
        if (const auto feita = preparadas.find(&r); feita != preparadas.end()) return feita->second;
        platform::db::Params valores = iniciais;
        for (const auto& [nome, valor] : r.Fixos)
            valores.set(nome, valor);
        const auto pai = pais.find(&r);
        if (!r.ParametrosPai.empty() && pai != pais.end() && !pai->second->Composto &&
            catalogo.Tem(pai->second->Instrucao())) {
            const TColunasInstrucao& doPai = colunasLigadas(*pai->second);
            for (const auto& [nome, campo] : r.ParametrosPai)
                for (std::size_t i = 0; i < doPai.Nomes.size() && i < doPai.Tipos.size(); ++i)
                    if (platform::text::iequals(doPai.Nomes[i], campo)) {
                        platform::db::Param& p = valores.add(nome);
                        p.setDataType(doPai.Tipos[i]);
                        p.clear();
                        break;
                    }
        }
        return preparadas.emplace(&r, colunas(r, valores)).first->second;
    };
    PercorrePerfil(perfil, [&](const TRegistroPlano& r, int) {
        if (perfil.Omitidos.count(r.Reg)) return;
        const TRegistroLeiaute* publicado = leiaute.Registro(r.Reg);
        if (!publicado) {
            falhas.push_back(fmt::format("{}: o leiaute {} não tem o registro", r.Reg, leiaute.Codigo()));
            return;
        }
        // Every field the guide gives decimals takes its form from the forms table: without a row
        // a number would be written as it reads ("0" for "0,00").
        for (const int n : publicado->Decimais)
            if (publicado->Forma(static_cast<std::size_t>(n - 1)).Tipo != TFormaCampo::TTipo::Numero)
                falhas.push_back(fmt::format("{}: o campo {} ({}) tem decimais no leiaute {} e nenhuma forma",
                                             r.Reg, n,
                                             static_cast<std::size_t>(n) <= publicado->Nomes.size()
                                                 ? publicado->Nomes[static_cast<std::size_t>(n - 1)]
                                                 : std::string("?"),
                                             leiaute.Codigo()));
        if (r.Composto) return;
        if (!catalogo.Tem(r.Instrucao())) {
            falhas.push_back(fmt::format("{}: nenhuma pasta tem a instrução {}", r.Reg, r.Instrucao()));
            return;
        }
        const TColunasInstrucao& instrucao = colunasLigadas(r);
        const std::vector<std::string>& nomes = instrucao.Nomes;
        const auto campos = static_cast<std::size_t>(publicado->Campos);
        if (!r.Variavel && nomes.size() < campos)
            falhas.push_back(fmt::format("{}: {} tem {} colunas, o leiaute {} pede {} campos", r.Reg,
                                         catalogo.Arquivo(r.Instrucao()), nomes.size(), leiaute.Codigo(),
                                         campos));
        for (std::size_t i = 0; i < std::min({campos, nomes.size(), publicado->Nomes.size()}); ++i) {
            const std::string& esperado = publicado->Nomes[i];
            if (!esperado.empty() && !platform::text::iequals(esperado, nomes[i]) &&
                !Renomeado(perfil, r.Reg, esperado, nomes[i]))
                falhas.push_back(fmt::format("{}: a coluna {} de {} é {}, o campo {} do leiaute {}", r.Reg,
                                             i + 1, catalogo.Arquivo(r.Instrucao()), nomes[i], esperado,
                                             leiaute.Codigo()));
        }
        for (std::size_t i = 1; i < std::min(campos, instrucao.Tipos.size()); ++i) {
            const std::string porque = TipoNaoCabe(publicado->Forma(i), instrucao.Tipos[i]);
            if (!porque.empty())
                falhas.push_back(fmt::format("{}: a coluna {} ({}) de {} {}, o campo do leiaute {}", r.Reg,
                                             i + 1, nomes[i], catalogo.Arquivo(r.Instrucao()), porque,
                                             leiaute.Codigo()));
        }
    });
    // A merged child takes nothing of its parent's row but the order both statements share: each
    // yields every merge column.
    PercorreFilhos(perfil, [&](const TRegistroPlano& pai, const TRegistroPlano& filho) {
        if (filho.Intercala.empty() || perfil.Omitidos.count(filho.Reg) || perfil.Omitidos.count(pai.Reg))
            return;
        if (!filho.ParametrosPai.empty())
            falhas.push_back(fmt::format("{}: intercalado com {}, não toma parâmetros da linha do pai",
                                         filho.Reg, pai.Reg));
        for (const TRegistroPlano* r : {&pai, &filho}) {
            if (r->Composto || !catalogo.Tem(r->Instrucao())) {
                falhas.push_back(
                    fmt::format("{}: intercalado com {}, que não tem instrução", filho.Reg, pai.Reg));
                return;
            }
            const std::vector<std::string> nomes = colunas(*r, {}).Nomes;
            for (const auto& coluna : filho.Intercala)
                if (std::none_of(nomes.begin(), nomes.end(),
                                 [&](const std::string& n) { return platform::text::iequals(n, coluna); }))
                    falhas.push_back(fmt::format("{}: {} não tem a coluna {} da intercalação de {} com {}",
                                                 r->Reg, catalogo.Arquivo(r->Instrucao()), coluna, filho.Reg,
                                                 pai.Reg));
        }
    });
    // Every parameter of a statement is bound by something of the row: a misspelt run value would
    // pass every month whose data never opens the statement and fail the first that does.
    TNomes doRun = ValoresDoPlano(perfil, leiaute, colunas);
    for (const std::string& nome : iniciais.names())
        doRun.insert(Minusculas(nome));
    const TInstrucoesDeclaradas declaradas = Declaradas(perfil);
    const auto proprios = [&](const std::string& nome) -> const TNomes* {
        const auto it = declaradas.find(nome);
        return it == declaradas.end() ? nullptr : &it->second;
    };
    const auto confere = [&](const std::string& onde, const std::string& nome, const TNomes& doRegistro) {
        if (!catalogo.Tem(nome)) return;
        const TNomes* seus = proprios(nome);
        for (const std::string& parametro : ParametrosDa(catalogo, nome)) {
            const std::string p = Minusculas(parametro);
            if (doRun.count(p) || doRegistro.count(p) || (seus && seus->count(p))) continue;
            falhas.push_back(fmt::format("{}: {} lê :{}, que nada da linha liga", onde,
                                         catalogo.Arquivo(nome), parametro));
        }
    };
    TNomes conferidas;
    PercorrePerfil(perfil, [&](const TRegistroPlano& r, int) {
        if (r.Composto || perfil.Omitidos.count(r.Reg)) return;
        TNomes doRegistro;
        for (const auto& [nome, valor] : r.Fixos)
            doRegistro.insert(Minusculas(nome));
        for (const auto& [nome, campo] : r.ParametrosPai)
            doRegistro.insert(Minusculas(nome));
        confere(r.Reg, r.Instrucao(), doRegistro);
        conferidas.insert(r.Instrucao());
    });
    PercorreInstrucoes(perfil, [&](const std::string& onde, const TInstrucao& instrucao) {
        if (conferidas.insert(instrucao.Nome).second) confere("[" + onde + "]", instrucao.Nome, {});
    });
    return falhas;
}

} // namespace

bool TBlocoAberto::TemLinhas(std::string_view reg) const {
    for (const auto& [r, tem] : linhas_)
        if (r == reg) return tem;
    return false;
}

const TBlocoPlano* TPerfilEFD::Bloco(std::string_view letra) const {
    for (const auto& b : Blocos)
        if (b.Letra == letra) return &b;
    return nullptr;
}

namespace {

const char* ArquivoEscopo(TEscopoEmpresas escopo) {
    return escopo == TEscopoEmpresas::Empresa     ? "empresas_empresa"
           : escopo == TEscopoEmpresas::MesmoCnpj ? "empresas_cnpj"
                                                  : "empresas_cnpj_inscricao";
}

} // namespace

void PreencheEmpresas(TListasChave& listas, TEscopoEmpresas escopo, int codigoEmpresa) {
    listas.Limpa(kChaveEmpresas);
    platform::db::Query q(listas.Conexao());
    q.setSql(efdmotorSql().text(ArquivoEscopo(escopo)));
    q.paramByName("codigo_empresa").setValue(codigoEmpresa);
    for (q.open(); !q.eof(); q.next())
        listas.Inclui(kChaveEmpresas, platform::Variant(), q.fields(0).value());
}

void PreencheEmpresasListadas(TListasChave& listas, TEscopoEmpresas escopo,
                              const std::vector<int>& empresas) {
    listas.Limpa(kChaveEmpresas);
    platform::db::Query existe(listas.Conexao());
    existe.setSql(efdmotorSql().text("empresa_existe"));
    platform::db::Query q(listas.Conexao());
    q.setSql(efdmotorSql().text(ArquivoEscopo(escopo)));
    std::set<std::int64_t> incluidas;
    for (int codigo : empresas) {
        existe.close();
        existe.paramByName("codigo_empresa").setValue(codigo);
        existe.open();
        if (existe.eof()) throw TGeracaoRecusada(fmt::format("Empresa ({}) não cadastrada!", codigo));
        q.close();
        q.paramByName("codigo_empresa").setValue(codigo);
        for (q.open(); !q.eof(); q.next())
            if (incluidas.insert(q.fields(0).asInt64()).second)
                listas.Inclui(kChaveEmpresas, platform::Variant(), q.fields(0).value());
    }
}

std::vector<std::string> VerificaPlano(const TPerfilEFD& perfil, platform::db::Connection& conexao) {
    if (!perfil.Sql) return {"Perfil do leiaute " + perfil.Leiaute + " sem instruções SQL"};
    const TCatalogoEFD catalogo(*perfil.Sql, perfil.Pastas, perfil.PastaPorInstrucao);
    return Falhas(
        perfil, catalogo,
        [&](const TRegistroPlano& r, const platform::db::Params& valores) {
            platform::db::Query q(conexao);
            q.setSql(catalogo.Texto(r.Instrucao()));
            platform::db::assignParams(q, valores);
            return TColunasInstrucao{q.columnNames(), q.columnTypes()};
        },
        ValoresIniciais(perfil, TOpcoesEFD{}));
}

std::set<std::string, std::less<>> OmitidosDoPlano(const TPerfilEFD& perfil) {
    const TLeiaute& leiaute = TLeiaute::DoCodigo(perfil.Leiaute);
    std::set<std::string, std::less<>> omitidos;
    PercorrePerfil(perfil, [&](const TRegistroPlano& r, int) {
        if (!leiaute.Registro(r.Reg)) omitidos.insert(r.Reg);
    });
    for (const auto& n : perfil.NaoEscritos)
        omitidos.insert(n.Reg);
    return omitidos;
}

std::vector<std::string> Manifesto(const TPerfilEFD& perfil) {
    std::vector<std::string> linhas;
    const TCatalogoEFD catalogo(*perfil.Sql, perfil.Pastas, perfil.PastaPorInstrucao);
    const auto arquivo = [&](const std::string& nome) {
        return catalogo.Tem(nome) ? catalogo.Arquivo(nome) : "? " + nome;
    };
    const auto registro = [&](const std::string& prefixo) {
        return [&, prefixo](const TRegistroPlano& r, int nivel) {
            const std::string lido = perfil.Omitidos.count(r.Reg) ? "-"
                                     : r.Composto                 ? "*"
                                                                  : arquivo(r.Instrucao());
            std::string linha =
                prefixo + std::string(static_cast<std::size_t>(2 * nivel), ' ') + r.Reg + " " + lido;
            if (!r.Intercala.empty() && lido != "-")
                linha += fmt::format(" (intercalado por {})", fmt::join(r.Intercala, ", "));
            linhas.push_back(std::move(linha));
        };
    };
    PercorreBlocos(perfil, registro(""));
    for (const auto& letra : TLeiaute::DoCodigo(perfil.Leiaute).Blocos())
        if (const TBlocoPlano* bloco = perfil.Bloco(letra))
            for (const auto& r : bloco->Registros)
                if (!r.Antes.Nome.empty())
                    linhas.push_back("[" + letra + "] gancho " + r.Antes.Nome + " antes de " + r.Reg);
    PercorreInstrucoes(perfil, [&](const std::string& onde, const TInstrucao& instrucao) {
        linhas.push_back("[" + onde + "] sql " + instrucao.Nome + " " + arquivo(instrucao.Nome));
    });
    PercorrePassos(perfil, [&](const char* tipo, const TPassoPlano& passo) {
        for (const auto& r : passo.Registros)
            Percorre(r, 0, registro("[" + std::string(tipo) + " " + passo.Nome + "] "));
    });
    return linhas;
}

platform::db::Params ValoresIniciais(const TPerfilEFD& perfil, const TOpcoesEFD& opcoes) {
    platform::db::Params v = ValoresDasListas();
    v.set("codigo_empresa", opcoes.CodigoEmpresa);
    v.set("id_apuracao_icms", opcoes.IdApuracaoIcms);
    v.set("data_inicial", opcoes.DataInicial);
    v.set("data_final", opcoes.DataFinal);
    v.set("codigo_finalidade", opcoes.CodigoFinalidade);
    v.set("admite_cod_sit_04_05", !perfil.SituacoesDenegadaInutilizadaAte ||
                                          opcoes.DataInicial <= *perfil.SituacoesDenegadaInutilizadaAte
                                      ? 1
                                      : 0);
    v.set("casas_vl_unit_produto", perfil.CasasValorUnitarioProduto);
    v.set("conjunta_como_producao", perfil.ConjuntaComoProducao ? 1 : 0);
    v.set("frete_d100_ate_junho_2012", perfil.FreteD100AteJunho2012 ? 1 : 0);
    v.set("pagamento_ate_junho_2012", perfil.PagamentoAteJunho2012 ? 1 : 0);
    v.set("frete_sem_transporte_proprio", perfil.FreteSemTransporteProprio ? 1 : 0);
    v.set("insumo_substituido", perfil.InsumoSubstituido ? 1 : 0);
    v.set("documentos_relacionados", perfil.DocumentosRelacionados ? 1 : 0);
    v.set("grupo_tensao_com_ligacao", perfil.GrupoTensaoComLigacao ? 1 : 0);
    v.set("transporte_sem_dipam", perfil.TransporteSemDipam ? 1 : 0);
    v.set("nfce_nas_entradas", perfil.NfceNasEntradas ? 1 : 0);
    v.set("exportacao_do_periodo", perfil.ExportacaoDoPeriodo ? 1 : 0);
    v.set("e220_codigo_pelo_historico", perfil.AjusteStPeloHistorico ? 1 : 0);
    v.set("so_recebiveis_1601", perfil.SoRecebiveis1601 ? 1 : 0);
    v.set("k200_peso_so_kg", perfil.SaldoK200PesoSoKg ? 1 : 0);
    v.set("k230_inicio_programado", perfil.InicioK230Programado ? 1 : 0);
    v.set("k_sem_simplificado", perfil.BlocoKSemSimplificado ? 1 : 0);
    v.set("analiticas_com_cod_obs", fmt::format("{}", fmt::join(perfil.AnaliticasComObservacao, " ")));
    v.set("d500_cod_inf_sem_0450", perfil.CodInfD500SemRegistro0450 ? 1 : 0);
    v.set("c110_qualquer_emitente", perfil.C110DeQualquerEmitente ? 1 : 0);
    v.set("cod_sit_08", perfil.CupomSubstituidoRegimeEspecial ? 1 : 0);
    v.set("nfe_propria_so_analiticos", perfil.NfePropriaSoAnaliticos ? 1 : 0);
    v.set("chave_documento_cancelado", perfil.ChaveDoDocumentoCancelado ? 1 : 0);
    v.set("numeros_inutilizados", perfil.NumerosInutilizados ? 1 : 0);
    v.set("sem_chave_nfe_terceiros", perfil.SemChaveNfeDeTerceiros ? 1 : 0);
    v.set("sem_chave_cte_terceiros", perfil.SemChaveCteDeTerceiros ? 1 : 0);
    v.set("gado_sem_icms", perfil.GadoSemIcms ? 1 : 0);
    v.set("cod_ver", perfil.CodVer.empty() ? platform::Variant() : platform::Variant(perfil.CodVer));
    return v;
}

TGeracaoEFD::TGeracaoEFD(platform::db::Connection& conexao, const TPerfilEFD& perfil, TOpcoesEFD opcoes)
    : conexao_(conexao), perfil_(perfil), opcoes_(std::move(opcoes)),
      leiaute_(TLeiaute::DoCodigo(perfil.Leiaute)),
      catalogo_(perfil.Sql ? *perfil.Sql : efdmotorSql(), perfil.Pastas, perfil.PastaPorInstrucao),
      listas_(conexao), parametros_(ValoresIniciais(perfil, opcoes_)) {}

TGeracaoEFD::~TGeracaoEFD() = default;

int TGeracaoEFD::Valor(std::string_view nome) const {
    const auto* p = parametros_.findParam(nome);
    return p && !p->isNull() ? static_cast<int>(p->asInteger()) : 0;
}

void TGeracaoEFD::DefineValor(std::string_view nome, const platform::Variant& valor) {
    if (!parametros_.findParam(nome) && !valoresDeclarados_.count(Minusculas(nome)))
        throw platform::Error("O valor " + std::string(nome) + " não está declarado no plano do leiaute " +
                              leiaute_.Codigo());
    parametros_.set(nome, valor);
}

void TGeracaoEFD::BlocoVazio(const std::string& bloco) {
    escritor_->AbreBloco(bloco, false);
    escritor_->FechaBloco(bloco);
}

// The opening record of a block (0000): refused without a row; its columns beyond its fields,
// when the record says so, become run values.
void TGeracaoEFD::EmiteAbertura(const TBlocoPlano& bloco) {
    const TRegistroPlano& r = *bloco.Abertura;
    platform::db::Query& q = plano_->Abre(r);
    if (q.eof()) throw TGeracaoRecusada(bloco.SemAbertura);
    if (r.ValoresAlemDosCampos)
        for (int i = leiaute_.Campos(r.Reg); i < q.fieldCount(); ++i)
            DefineValor(q.fields(i).fieldName(), q.fields(i).value());
    plano_->EscreveLinha(r, q);
    if (r.PorLinha) r.PorLinha(*this, q);
    q.close();
    plano_->GravaContagens(r);
}

// Whether the walk opens a leading record: the layout has it and its guard lets it.
bool TGeracaoEFD::Abre(const TRegistroPlano& r, const TBlocoAberto& aberto) {
    return !plano_->Omitido(r.Reg) && (!r.Quando || r.Quando(*this, aberto));
}

void TGeracaoEFD::EmiteLider(const TRegistroPlano& r, platform::db::Query& q) {
    if (!q.eof() || r.ContaSemLinhas) {
        if (r.PorLinha)
            plano_->EmiteAberto(r, q, [this, &r](platform::db::Query& linha) { r.PorLinha(*this, linha); });
        else
            plano_->EmiteAberto(r, q);
    }
    q.close();
}

void TGeracaoEFD::EmiteBloco(const TBlocoPlano& bloco) {
    if (bloco.Quando && !bloco.Quando(*this)) {
        BlocoVazio(bloco.Letra);
        return;
    }
    if (bloco.Abertura) EmiteAbertura(bloco);
    TBlocoAberto aberto;
    // A block walked in order opens each leading record in its turn, after the hook before it.
    if (bloco.EmOrdem) {
        aberto.movimento_ = bloco.Movimento == TMovimento::Sempre;
        escritor_->AbreBloco(bloco.Letra, aberto.movimento_, !bloco.Abertura);
        if (bloco.Antes) bloco.Antes(*this, aberto);
        for (const auto& r : bloco.Registros) {
            if (r.Antes.Executa) r.Antes.Executa(*this);
            const bool abre = Abre(r, aberto);
            platform::db::Query* q = abre ? &plano_->Abre(r) : nullptr;
            aberto.linhas_.emplace_back(r.Reg, q && !q->eof());
            if (q) EmiteLider(r, *q);
        }
        if (bloco.Depois) bloco.Depois(*this, aberto);
        escritor_->FechaBloco(bloco.Letra);
        return;
    }
    std::vector<platform::db::Query*> consultas;
    for (const auto& r : bloco.Registros) {
        if (r.Antes.Executa) r.Antes.Executa(*this);
        platform::db::Query* q = Abre(r, aberto) ? &plano_->Abre(r) : nullptr;
        const bool tem = q && !q->eof();
        aberto.linhas_.emplace_back(r.Reg, tem);
        aberto.movimento_ = aberto.movimento_ || tem;
        consultas.push_back(q);
    }
    if (bloco.Movimento == TMovimento::Sempre) aberto.movimento_ = true;
    if (!aberto.movimento_ && bloco.ComMovimento) aberto.movimento_ = bloco.ComMovimento(*this);
    escritor_->AbreBloco(bloco.Letra, aberto.movimento_, !bloco.Abertura);
    if (bloco.Antes) bloco.Antes(*this, aberto);
    for (std::size_t i = 0; i < consultas.size(); ++i)
        if (platform::db::Query* q = consultas[i]) EmiteLider(bloco.Registros[i], *q);
    if (bloco.Depois) bloco.Depois(*this, aberto);
    escritor_->FechaBloco(bloco.Letra);
}

void TGeracaoEFD::ExecutaColetas() {
    for (const auto& coleta : perfil_.Coletas)
        if (coleta.Executa) coleta.Executa(*this);
}

void TGeracaoEFD::MarcaInscricaoInvalida(const platform::Variant& idEntidade) {
    if (idEntidade.isNull()) return;
    if (inscricoesInvalidas_.insert(idEntidade.asInt64()).second)
        listas_.Inclui(kChaveInscricoesInvalidas, std::string("I"), idEntidade);
}

void TGeracaoEFD::Executa() {
    Escreve();
    escritor_->Confirma();
}

void TGeracaoEFD::Escreve() {
    if (!perfil_.Sql) throw platform::Error("Perfil do leiaute " + perfil_.Leiaute + " sem instruções SQL");
    // The whole run reads the database of one moment: another user's commit lands before the file
    // or after it, never between two of its statements (and never waits for it).
    platform::db::ReadSnapshot instante(conexao_);
    escritor_ = std::make_unique<TEscritorEFD>(leiaute_, opcoes_.Caminho, listas_);
    plano_ = std::make_unique<TExecutorPlano>(catalogo_, conexao_, *escritor_, parametros_,
                                              Declaradas(perfil_), perfil_.Omitidos);
    // The plan against the layout's table before anything is read: a register the layout lacks, a
    // statement whose fields are not the layout's or a parameter nothing binds would write a file
    // the validator refuses, or fail the first month whose data opens the statement.
    const TColunas colunas = [this](const TRegistroPlano& r, const platform::db::Params& valores) {
        return plano_->Colunas(r, valores);
    };
    const auto falhas = Falhas(perfil_, catalogo_, colunas, parametros_);
    if (!falhas.empty()) {
        std::string texto =
            "O plano do leiaute " + leiaute_.Codigo() + " não confere com a tabela de registros:";
        for (const auto& f : falhas)
            texto += "\n" + f;
        throw platform::Error(texto);
    }
    valoresDeclarados_ = ValoresDoPlano(perfil_, leiaute_, colunas);
    for (TChave chave : perfil_.ChavesDaGeracao)
        listas_.Limpa(chave);
    if (opcoes_.Empresas.empty())
        PreencheEmpresas(listas_, perfil_.Escopo, opcoes_.CodigoEmpresa);
    else
        PreencheEmpresasListadas(listas_, perfil_.Escopo, opcoes_.Empresas);
    for (const auto& preparo : perfil_.Preparos)
        if (preparo.Executa) preparo.Executa(*this);
    for (const auto& verificacao : perfil_.Verificacoes)
        if (verificacao.Executa) verificacao.Executa(*this);
    for (const auto& letra : leiaute_.Blocos()) {
        if (letra == "9") continue;
        if (const TBlocoPlano* bloco = perfil_.Bloco(letra))
            EmiteBloco(*bloco);
        else
            BlocoVazio(letra);
    }
    escritor_->Bloco9();
    escritor_->Arquivo().finish();
}

} // namespace efd
