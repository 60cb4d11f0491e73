// The assessment period's SQL and record rules (see apuracao_dados.h).
#include "assessment/apuracao_dados.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/codigoreceita.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/transaction.h"

OBX_SQL_CATALOG(assessment);
OBX_SQL_CATALOG(parcial);

namespace assessment {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;

namespace {

// A statement of the module's catalog (assessment/sql/dados), read once and kept for the life of
// the program (a statement run again is not read again).
const char* dados(std::string_view nome) {
    static std::map<std::string, std::string, std::less<>> textos;
    auto it = textos.find(nome);
    if (it == textos.end())
        it =
            textos.emplace(std::string(nome), assessmentSql().text(std::string("dados/") + std::string(nome)))
                .first;
    return it->second.c_str();
}

} // namespace

const char* const kSqlQryEmpresa = dados("empresas");
const char* const kSqlGruposNaoPermitidos = dados("grupos_nao_permitidos");
const char* const kSqlMainTable = dados("periodos");
const char* const kSqlMainTableModify = dados("periodo_modifica");
const char* const kSqlMainTableInsert = dados("periodo_insere");
const char* const kSqlMainTableDelete = dados("periodo_exclui");
const char* const kSqlQryResumo = dados("resumo");
const char* const kSqlResumoIcmsST = dados("resumo_icms_st");
const char* const kSqlResumoDIFAL = dados("resumo_difal");
const char* const kSqlResumoFCP = dados("resumo_fcp");
const char* const kSqlResumoFundersul = dados("resumo_fundersul");
const char* const kSqlResumoFundersulModify = dados("resumo_fundersul_modifica");
const char* const kSqlResumoFundeinfra = dados("resumo_fundeinfra");
const char* const kSqlTabelaObrigacaoIcms = dados("tabela_obrigacao_icms");
const char* const kSqlClassificacaoEstabelecimento = dados("classificacao_estabelecimento");
const char* const kSqlUfSaida = dados("totais_uf_saida");
const char* const kSqlCfopSaida = dados("totais_cfop_saida");
const char* const kSqlUfEntrada = dados("totais_uf_entrada");
const char* const kSqlCfopEntrada = dados("totais_cfop_entrada");
const char* const kSqlDebitoPortariaCAT = dados("portaria_cat_debito");
const char* const kSqlCreditoPortariaCAT = dados("portaria_cat_credito");
const char* const kSqlDebitoPortariaC197D197 = dados("portaria_cat_ajustes_debito");
const char* const kSqlCreditoPortariaC197D197 = dados("portaria_cat_ajustes_credito");

// --- Record rules ---------------------------------------------------------------------------

const char* const kMsgApuracaoFechada = "Operação não permitida! \r O Regsitro de Apuração está fechado.";

bool VerificaSeDataDisponivel(Connection& c, std::int64_t empresa, DateTime data,
                              std::optional<std::int64_t> excluir) {
    Params p;
    p.set("empresa", empresa);
    p.set("primeiro", platform::firstDayOfMonth(data));
    p.set("ultimo", platform::lastDayOfMonth(data));
    p.set("excluir", excluir ? Variant(*excluir) : Variant());
    Variant n = c.selectValue(dados("periodo_livre"), p);
    return n.asInt64() == 0;
}

DateTime BuscaPeriodoCadastrar(Connection& c, std::int64_t empresa, DateTime hoje) {
    if (VerificaSeDataDisponivel(c, empresa, hoje)) return hoje;
    Params p;
    p.set("empresa", empresa);
    Variant ultima = c.selectValue(dados("ultimo_periodo"), p);
    return platform::addMonths(ultima.asDateTime(), 1);
}

bool PeriodoFechadoNoBanco(Connection& c, std::int64_t idApuracao) {
    Params p;
    p.set("id", idApuracao);
    Variant n = c.selectValue(dados("periodo_fechado"), p);
    return n.asInt64() > 0;
}

std::string EscopoEmpresasResumo(Connection& c, DateTime dataInicial) {
    Params p;
    p.set("data", dataInicial);
    const Variant versao = c.selectValue(dados("versao_efd"), p);
    return versao.isNull() ? std::string() : EscopoEFD(std::string(platform::text::trim(versao.asString())));
}

void DefineEscopoResumo(Query& resumo, DateTime dataInicial) {
    const std::string escopo = EscopoEmpresasResumo(resumo.connection(), dataInicial);
    resumo.paramByName("ESCOPO_EMPRESAS").setValue(escopo.empty() ? Variant() : Variant(escopo));
}

Variant DebitoEspecialDoResumo(Connection& c, std::int64_t id, std::int64_t empresa, DateTime inicial,
                               DateTime final_, const Variant& principal) {
    const bool parcial = !principal.isNull();
    Query resumo(c);
    resumo.setSql(parcial ? parcialSql().text("resumo/qry_resumo") : kSqlQryResumo);
    resumo.paramByName("DATA_INICIAL").setAsDateTime(inicial);
    resumo.paramByName("DATA_FINAL").setAsDateTime(final_);
    resumo.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
    resumo.paramByName("ID_APURACAO").setAsInteger(id);
    if (parcial) resumo.paramByName("ID_APURACAO_PRINCIPAL").setAsInteger(principal.asInt64());
    DefineEscopoResumo(resumo, inicial);
    resumo.open();
    const Variant debito =
        resumo.isEmpty() ? Variant(0.0) : resumo.fieldByName("DEBITOS_EXTRA_APURACAO").value();
    resumo.close();
    return debito;
}

namespace {

struct ApuracaoLida {
    Variant id, empresa, inicial, final_, principal;
};

std::vector<ApuracaoLida> leApuracoes(Connection& c, const char* arquivo, Params& p) {
    std::vector<ApuracaoLida> lidas;
    auto cur = c.openCursor(dados(arquivo), p);
    while (cur.next())
        lidas.push_back({cur.value("ID_APURACAO_ICMS"), cur.value("CODIGO_EMPRESA"),
                         cur.value("DATA_INICIAL"), cur.value("DATA_FINAL"),
                         cur.value("ID_APURACAO_ICMS_PRINCIPAL")});
    return lidas;
}

void gravaDebitoEspecial(Connection& c, const char* arquivo, const ApuracaoLida& a) {
    Params p;
    p.set("DEBITO_ESPECIAL",
          DebitoEspecialDoResumo(c, a.id.asInt64(), a.empresa.asInt64(), a.inicial.asDateTime(),
                                 a.final_.asDateTime(), a.principal));
    p.set("ID_APURACAO_ICMS", a.id.asInt64());
    c.execute(dados(arquivo), p);
}

} // namespace

int GravaDebitosEspeciaisNaoGravados(Connection& c) {
    Params semParametros;
    const std::vector<ApuracaoLida> faltam = leApuracoes(c, "deb_esp_nao_gravados", semParametros);
    if (faltam.empty()) return 0;
    platform::db::Transaction tx(c);
    for (const ApuracaoLida& a : faltam)
        gravaDebitoEspecial(c, "deb_esp_grava", a);
    tx.commit();
    return static_cast<int>(faltam.size());
}

void GravaDebitosEspeciaisParciais(Connection& c, std::int64_t principal) {
    Params p;
    p.set("principal", principal);
    for (const ApuracaoLida& a : leApuracoes(c, "deb_esp_parciais", p))
        gravaDebitoEspecial(c, "deb_esp_parcial_grava", a);
}

namespace {

void setIfPresent(Query& q, const char* name, const Variant& v) {
    if (auto* f = q.findField(name)) f->setValue(v);
}

bool nuloOuZero(const Variant& v) {
    return v.isNull() || v.asFloat() == 0;
}

} // namespace

void PreencheNovoPeriodo(Connection& c, Query& row, std::int64_t empresa, DateTime hoje) {
    // New record: company, key, zero totals, type and month.
    row.fieldByName("CODIGO_EMPRESA").setValue(Variant(empresa));
    Variant id = c.selectValue(dados("proximo_id"));
    row.fieldByName("ID_APURACAO_ICMS").setValue(Variant(id.asInt64()));
    for (const char* col : {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
                            "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER",
                            "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO",
                            "TOTAL_CREDITO", "TIPO_ESCRITURACAO", "SALDO_DEVEDOR", "ATIVIDADE_PREPONDERANTE"})
        row.fieldByName(col).setValue(Variant(0));
    row.fieldByName("TIPO").setValue(Variant("P"));
    const DateTime d = BuscaPeriodoCadastrar(c, empresa, hoje);
    row.fieldByName("DATA_INICIAL").setValue(Variant(platform::firstDayOfMonth(d)));
    row.fieldByName("DATA_FINAL").setValue(Variant(platform::lastDayOfMonth(d)));

    // The values the list derives per row, for the new row too (layout code, profile, flags).
    {
        Params pv;
        pv.set("empresa", empresa);
        pv.set("data", platform::firstDayOfMonth(d));
        auto cv = c.openCursor(dados("valores_derivados"), pv);
        if (cv.next()) {
            const char* const nomes[] = {
                "PERFIL_EFD",   "VERSAO_EFD",  "GERA_BLOCO_1010_EFD_FISCAL", "GERA_BLOCO_1010",
                "VERSAO_PGVAT", "VERSAO_DIEF", "GERA_REGISTRO_C197_PCAT66",  "GERA_REGISTRO_D197_PCAT66"};
            for (int i = 0; i < 8; ++i)
                setIfPresent(row, nomes[i], cv.value(i));
        }
    }

    // After insert: the company's record 1400 switch and the option defaults.
    Params pe;
    pe.set("empresa", empresa);
    Variant g1400 = c.selectValue(dados("gera_bloco_1400"), pe);
    row.fieldByName("GERA_BLOCO_1400").setValue(g1400);
    const std::pair<const char*, Variant> padroes[] = {{"GERA_BLOCO_K", 0},
                                                       {"BLOCO_K_COMPLETO", 0},
                                                       {"TIPO_DOC_BLOCO_K", 0},
                                                       {"UTILIZA_DATA_AVERBACAO_1100", 0},
                                                       {"EFD_CLAS_ESTAB_IND", Variant()},
                                                       {"CONSIDERA_NOTA_CANCELADA_1100", 0},
                                                       {"GERA_REGISTRO_C197", 1},
                                                       {"SAIDA_CREDITO_REGISTRO_E110", 1},
                                                       {"SAIDA_REGISTRO_E111", 0},
                                                       {"DEVOLUCAO_SAIDA_DEBITO_E110", 1},
                                                       {"DEVOLUCAO_SAIDA_CREDITO_E110", 1},
                                                       {"DEVOLUCAO_SAIDA_E111", 1}};
    for (const auto& [col, v] : padroes)
        row.fieldByName(col).setValue(v);

    // What the company's latest period carries over (the company's 1400 switch stays).
    auto cur = c.openCursor(dados("opcoes_periodo_anterior"), pe);
    if (!cur.next()) return;
    row.fieldByName("ATIVIDADE_PREPONDERANTE").setValue(cur.value(0));
    row.fieldByName("NOME_CONTADOR").setValue(cur.value(1));
    row.fieldByName("CPF_CONTADOR")
        .setValue(cur.value(2).isNull() ? Variant() : Variant(cur.value(2).asFloat()));
    row.fieldByName("CRC_CONTADOR").setValue(cur.value(3));
    if (!nuloOuZero(cur.value(4))) {
        row.fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(cur.value(4));
        setIfPresent(row, "NOME", cur.value(13));
    }
    row.fieldByName("GERA_REGISTRO_C197").setValue(cur.value(5));
    row.fieldByName("SAIDA_CREDITO_REGISTRO_E110").setValue(cur.value(6));
    row.fieldByName("SAIDA_REGISTRO_E111").setValue(cur.value(7));
    row.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(cur.value(8));
    row.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setValue(cur.value(9));
    if (!nuloOuZero(cur.value(10))) {
        row.fieldByName("ID_HISTORICO_ICMS").setValue(cur.value(10));
        setIfPresent(row, "DESCRICAO_HISTORICO_ICMS", cur.value(11));
    }
    row.fieldByName("DEVOLUCAO_SAIDA_E111").setValue(cur.value(12));
}

std::optional<Recusa> ValidaHistoricoDevolucao(Connection& c, const std::string& idTexto,
                                               std::string& descricao) {
    Params p;
    p.set("id", Variant(idTexto));
    auto cur = c.openCursor(dados("historico_devolucao"), p);
    if (!cur.next())
        return Recusa{"Código Histórico " + idTexto + " inválido ou não cadastrado.", Recusa::Tipo::Aviso,
                      "DBEdt_HistoricoDevolucaoSaida"};
    const std::string desc = cur.value(1).asString();
    if (cur.value(4).asString() != "D")
        return Recusa{"Atenção! O Histórico \"" + desc + "\" Não é do tipo \"Débito\".", Recusa::Tipo::Aviso,
                      ""};
    if (cur.value(5).asFloat() > 0)
        return Recusa{"Atenção! O Histórico \"" + desc + "\" Não pode ser do tipo \"Estorno\".",
                      Recusa::Tipo::Aviso, ""};
    descricao = desc;
    return std::nullopt;
}

std::optional<Recusa> ValidaPeriodo(Connection& c, Query& row, bool inserindo, bool geraBlocoK) {
    const DateTime inicio = row.fieldByName("DATA_INICIAL").asDateTime();
    row.fieldByName("ANO").setValue(Variant(inicio.year()));
    row.fieldByName("MES").setValue(Variant(inicio.month()));

    auto& classe = row.fieldByName("EFD_CLAS_ESTAB_IND");
    const Variant atividade = row.fieldByName("ATIVIDADE_PREPONDERANTE").value();
    const bool industrial = atividade.isNull() || atividade.asInteger() == 0;
    const platform::db::Field* versao = row.findField("VERSAO_EFD");
    if (!classe.isNull() && !industrial)
        classe.setValue(Variant());
    else if (industrial && versao &&
             ExigenciasEFD(std::string(platform::text::trim(versao->asString()))).ClassificacaoIndustrial &&
             classe.isNull())
        return Recusa{"A Classificação Estabecimento não foi informada. Por favor verifique!",
                      Recusa::Tipo::Informacao, "cmbClassificacaoEstabelecimento"};

    const Variant escritorio = row.fieldByName("ID_ENTIDADE_ESCRITORIO").value();
    if (!escritorio.isNull()) {
        Params p;
        p.set("id", Variant(escritorio.asInt64()));
        if (c.selectValue(dados("fornecedor_ativo"), p).asInt64() == 0)
            return Recusa{"Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!",
                          Recusa::Tipo::Informacao, "edtEscritorioContabilidade"};
    }

    // The month overlap is checked on every save, the row itself left out.
    std::optional<std::int64_t> proprio;
    if (!inserindo) proprio = row.fieldByName("ID_APURACAO_ICMS").asInt64();
    if (!VerificaSeDataDisponivel(c, row.fieldByName("CODIGO_EMPRESA").asInt64(), inicio, proprio))
        return Recusa{"Existem apurações no período informado, Verifique!", Recusa::Tipo::Informacao,
                      "dtpDataInicial"};

    if (const auto problema =
            ProblemaCodigoReceita(row.fieldByName("CODIGO_RECEITA_EFD").asString(), "Código Receita"))
        return Recusa{*problema, Recusa::Tipo::Informacao, "dbeCodigoReceita"};

    if (row.fieldByName("CRC_CONTADOR").isNull())
        return Recusa{"É obrigatório informar o crc do contador! Verifique!", Recusa::Tipo::Informacao,
                      "DBEdit4"};
    // The accountant's registration at the regional council as the files take it (EFD 0100: up to 15
    // characters): its number, with the state's and the category's letters and separators.
    {
        const std::string crc(platform::text::trim(row.fieldByName("CRC_CONTADOR").asString()));
        const auto digitos =
            std::count_if(crc.begin(), crc.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        const bool permitidos = std::all_of(crc.begin(), crc.end(), [](char ch) {
            return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                   ch == '-' || ch == '/' || ch == '.' || ch == ' ';
        });
        if (crc.size() > 15 || digitos < 4 || !permitidos)
            return Recusa{
                "O CRC do contador \"" + crc +
                    "\" não é válido: informe o número do registro (ao menos 4 dígitos, até 15 caracteres, "
                    "com letras, \"-\", \"/\" ou \".\"). Verifique!",
                Recusa::Tipo::Informacao, "DBEdit4"};
    }

    row.fieldByName("GERA_BLOCO_K").setValue(Variant(geraBlocoK ? 1 : 0));

    if (row.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").asFloat() == 1 &&
        row.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").asFloat() == 1) {
        std::string id = row.fieldByName("ID_HISTORICO_ICMS").asString();
        while (!id.empty() && id.back() == ' ')
            id.pop_back();
        while (!id.empty() && id.front() == ' ')
            id.erase(id.begin());
        if (id.empty())
            return Recusa{"O Histórico da Devoluções de Saída deve ser informado.", Recusa::Tipo::Aviso,
                          "DBEdt_HistoricoDevolucaoSaida"};
        std::string descricao;
        if (auto r = ValidaHistoricoDevolucao(c, id, descricao)) return r;
        setIfPresent(row, "DESCRICAO_HISTORICO_ICMS", Variant(descricao));
    }
    return std::nullopt;
}

void ExcluiApuracao(Connection& c, std::int64_t idApuracao) {
    // Inside a caller's transaction the commit is the caller's; otherwise the delete is one
    // transaction of its own, rolled back when any part fails.
    platform::db::TransactionScope tx(c);
    ExcluiDependentesApuracao(c, idApuracao);
    Params p;
    p.set("id", idApuracao);
    c.execute(dados("periodo_exclui_id"), p);
    tx.commit();
}

void ExcluiDependentesApuracao(Connection& c, std::int64_t idApuracao) {
    if (PeriodoFechadoNoBanco(c, idApuracao)) throw platform::Error(kMsgApuracaoFechada);
    // Inside a caller's transaction (a period's delete) the commit is the caller's; otherwise
    // every statement below is one transaction of its own.
    platform::db::TransactionScope tx(c);
    Params p;
    p.set("id", idApuracao);
    // The period and its partial assessments, deepest children first.
    for (const char* arquivo :
         {"historico_doc_itens", "historico_doc", "historico_inf_adicionais", "ressarcimento", "icms_item",
          "ipi_item", "ipi", "icms_st_item", "icms_st", "difal_item", "difal"})
        c.execute(dados(std::string("dependentes/") + arquivo), p);
    // The partials' ids before their links go.
    std::vector<std::int64_t> parciais;
    {
        auto cur = c.openCursor(dados("parciais"), p);
        while (cur.next())
            parciais.push_back(cur.value(0).asInt64());
    }
    c.execute(dados("relacionamentos_exclui"), p);
    for (auto parcial : parciais) {
        Params pp;
        pp.set("id", parcial);
        c.execute(dados("periodo_exclui_parcial"), pp);
    }
    tx.commit();
}

void GravaPagamentoEstado(Connection& c, const std::string& tipo, std::int64_t idEstado,
                          const Variant& idObrigacao, const Variant& codigoReceita,
                          const Variant& vencimento) {
    if (!codigoReceita.isNull())
        if (const auto problema = ProblemaCodigoReceita(codigoReceita.asString(), "Código Receita"))
            throw platform::Error(*problema);
    Params p;
    p.set("vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.set("receita", codigoReceita.isNull() ? Variant() : Variant(codigoReceita.asString()));
    p.set("obrigacao", idObrigacao.isNull() || idObrigacao.asString().empty()
                           ? Variant()
                           : Variant(idObrigacao.asInt64()));
    p.set("id", idEstado);
    if (tipo == "ST")
        c.execute(dados("pagamento_st"), p);
    else
        c.execute(dados("pagamento_difal"), p);
}

void GravaVencimentoLinha(Connection& c, std::int64_t idItem, const Variant& vencimento) {
    Params p;
    p.set("vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.set("id", idItem);
    c.execute(dados("vencimento_linha"), p);
}

void GravaVencimentoFundeinfra(Connection& c, std::int64_t idApuracao, std::int64_t empresa,
                               DateTime dataFinal, const Variant& anterior, const Variant& vencimento) {
    Params p;
    p.set("vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.set("id", idApuracao);
    p.set("anterior", anterior.isNull() ? Variant() : Variant(anterior.asDateTime()));
    p.set("empresa", empresa);
    p.set("data_final", dataFinal);
    c.execute(dados("vencimento_fundeinfra"), p);
}

} // namespace assessment
