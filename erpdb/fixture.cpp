#include "erpdb/fixture.h"

#include <map>
#include <tuple>

#include <fmt/format.h>

#include "erpdb/demo_internal.h"
#include "erpdb/schema.h"
#include "erpdb/text.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;

namespace {

double r2(double v) {
    return platform::roundHalfAway(v, 2);
}

const std::map<std::string, std::string>& ufIbgeCodes() {
    static const std::map<std::string, std::string> m = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"}};
    return m;
}

std::string formattedCnpj(const std::string& digits) {
    return text::formataCnpj(digits);
}

// A valid CNPJ (14 digits) made from a number.
std::string cnpjFrom(std::int64_t n) {
    std::string base = fmt::format("{:08d}0001", (n * 7919 + 10000000) % 100000000);
    return base + text::cnpjCheckDigits(base);
}

std::string cpfFrom(std::int64_t n) {
    std::string base = fmt::format("{:09d}", (n * 104729 + 100000000) % 1000000000);
    if (base.find_first_not_of(base[0]) == std::string::npos) base[8] = base[8] == '9' ? '0' : base[8] + 1;
    return base + text::cpfCheckDigits(base);
}

std::string registroFromModel(const std::string& modelo, bool saida) {
    if (modelo == "06" || modelo == "28" || modelo == "29" || modelo == "66") return "C500";
    if (modelo == "07" || modelo == "08" || modelo == "8B" || modelo == "09" || modelo == "10" ||
        modelo == "11" || modelo == "26" || modelo == "27" || modelo == "57" || modelo == "67")
        return "D100";
    if (modelo == "21" || modelo == "22") return "D500";
    if (modelo == "59") return "C800";
    if (modelo == "2D" || modelo == "02") return "C400";
    (void)saida;
    return "C100";
}

bool electronicModel(const std::string& m) {
    return m == "55" || m == "65" || m == "57" || m == "67" || m == "66" || m == "59";
}

} // namespace

namespace {

// The destination state's share, in percent, of the difference between its internal rate and the
// interstate rate (EC 87/2015, ADCT art. 99, in effect from 2016): 40 % in 2016, 60 % in 2017,
// 80 % in 2018, the whole from 2019 on; the rest is the origin state's.
double parteDoDestino(int ano) {
    switch (ano) {
    case 2016:
        return 40;
    case 2017:
        return 60;
    case 2018:
        return 80;
    default:
        return 100;
    }
}

} // namespace

ItemTaxes computeTaxes(const DocumentItemSpec& it, int anoDocumento) {
    ItemTaxes t;
    t.total = r2(it.quantidade * it.valorUnitario);
    const double base0 = r2(t.total + it.frete - it.desconto);
    const std::string cst = it.cstIcms.size() >= 2 ? it.cstIcms.substr(it.cstIcms.size() - 2) : it.cstIcms;
    if (it.cstIpi.size() && it.aliquotaIpi > 0) {
        t.baseIpi = base0;
        t.ipi = r2(t.baseIpi * it.aliquotaIpi / 100);
    }
    if (!it.csosn.empty()) {
        t.outras = base0;
    } else if (cst == "00" || cst == "10" || cst == "90") {
        t.baseIcms = base0;
    } else if (cst == "20" || cst == "70") {
        t.reducao = r2(base0 * it.reducaoBase / 100);
        t.baseIcms = r2(base0 - t.reducao);
        t.isentas = t.reducao;
    } else if (cst == "30" || cst == "40" || cst == "41") {
        t.isentas = base0;
    } else {
        t.outras = base0;
    }
    t.icms = r2(t.baseIcms * it.aliquotaIcms / 100);
    if (it.mvaSt > 0 && (cst == "10" || cst == "30" || cst == "70" || cst == "90")) {
        t.baseSt = r2((base0 + t.ipi) * (1 + it.mvaSt / 100));
        double st = r2(t.baseSt * it.aliquotaIcmsSt / 100 - t.icms);
        t.st = st > 0 ? st : 0;
    }
    t.basePis = r2(t.total - it.desconto);
    t.pis = it.aliquotaPis > 0 ? r2(t.basePis * it.aliquotaPis / 100) : 0;
    t.baseCofins = t.basePis;
    t.cofins = it.aliquotaCofins > 0 ? r2(t.baseCofins * it.aliquotaCofins / 100) : 0;
    if (it.aliquotaDifalDestino > 0) {
        t.baseDifal = t.baseIcms;
        double d = r2(t.baseDifal * (it.aliquotaDifalDestino - it.aliquotaIcms) / 100);
        if (d < 0) d = 0;
        // The origin's share is what the destination's leaves, so that the two make the difference.
        t.difalDestino = r2(d * parteDoDestino(anoDocumento) / 100);
        t.difalRemetente = r2(d - t.difalDestino);
        // The poverty fund is the destination's alone.
        t.fcp = r2(t.baseDifal * it.aliquotaFcp / 100);
    }
    if (it.diferencialAliquota > 0) {
        t.baseDifal = base0;
        t.diferencial = r2(base0 * it.diferencialAliquota / 100);
    }
    t.contabil = r2(base0 + t.ipi + t.st);
    return t;
}

namespace {

// The 43 digits of a key followed by its check digit (modulo 11, weights 2 to 9 from the right).
std::string withCheckDigit(const std::string& k) {
    int sum = 0, w = 2;
    for (auto i = k.size(); i-- > 0;) {
        sum += (k[i] - '0') * w;
        w = w == 9 ? 2 : w + 1;
    }
    int r = sum % 11;
    int dv = r < 2 ? 0 : 11 - r;
    return k + static_cast<char>('0' + dv);
}

} // namespace

std::string accessKey(const std::string& ufIbge, int year, int month, const std::string& cnpj,
                      const std::string& modelo, int serie, std::int64_t numero, int tipoEmissao,
                      std::int64_t codigoNumerico) {
    return withCheckDigit(fmt::format("{}{:02d}{:02d}{}{}{:03d}{:09d}{:01d}{:08d}", ufIbge, year % 100, month,
                                      cnpj, modelo, serie % 1000, numero % 1000000000, tipoEmissao,
                                      codigoNumerico % 100000000));
}

std::string cfeSatKey(const std::string& ufIbge, int year, int month, const std::string& cnpj,
                      std::int64_t serieSat, std::int64_t numero, std::int64_t codigoNumerico) {
    return withCheckDigit(fmt::format("{}{:02d}{:02d}{}59{:09d}{:06d}{:06d}", ufIbge, year % 100, month, cnpj,
                                      serieSat % 1000000000, numero % 1000000, codigoNumerico % 1000000));
}

// --- DataWriter ---------------------------------------------------------------------------

struct MaterialInfo {
    std::string nome, unidade, ncm, cest, produto;
    std::int64_t produtoSeq = 0;
};

struct CompanyInfo {
    std::string uf, cnpj;
};

struct DataWriter::Impl {
    std::int64_t nextCompany = 1, nextEntity = 1, nextMaterial = 1, nextProduct = 1, nextNota = 1,
                 nextItem = 1, nextEntrada = 1, nextItemEntrada = 1, nextSaida = 1, nextItemSaida = 1,
                 nextObs = 1, nextCity = 1, nextStock = 1, nextWarehouse = 1;
    // The last number of a CNPJ's own documents ("E" and the CNPJ) or of the documents received from
    // third parties ("T"), per model and series.
    std::map<std::tuple<std::string, std::string, std::string>, std::int64_t> numbers;
    std::map<std::int64_t, MaterialInfo> materials;
    std::map<int, CompanyInfo> companies;
    std::map<int, std::int64_t> warehouses;
    std::map<std::string, bool> units;
    std::map<std::string, std::int64_t> ceps;
};

namespace {

std::int64_t nextKey(Connection& c, const std::string& sql) {
    auto v = c.selectValue(sql);
    return v.isNull() ? 1 : v.asInt64() + 1;
}

} // namespace

DataWriter::DataWriter(Connection& connection) : conn_(connection), impl_(std::make_unique<Impl>()) {
    auto& i = *impl_;
    i.nextCompany = nextKey(conn_, erpdbSql().text("fixture/ultima_empresa"));
    i.nextEntity = nextKey(conn_, erpdbSql().text("fixture/ultima_entidade"));
    i.nextMaterial = nextKey(conn_, erpdbSql().text("fixture/ultimo_material"));
    i.nextProduct = nextKey(conn_, erpdbSql().text("fixture/ultimo_produto"));
    i.nextNota = nextKey(conn_, erpdbSql().text("fixture/ultima_nota_fiscal"));
    i.nextItem = nextKey(conn_, erpdbSql().text("fixture/ultimo_item_nota"));
    i.nextEntrada = nextKey(conn_, erpdbSql().text("fixture/ultima_nota_entrada"));
    i.nextItemEntrada = nextKey(conn_, erpdbSql().text("fixture/ultimo_item_entrada"));
    i.nextSaida = nextKey(conn_, erpdbSql().text("fixture/ultima_nota_saida"));
    i.nextItemSaida = nextKey(conn_, erpdbSql().text("fixture/ultimo_item_saida"));
    i.nextObs = nextKey(conn_, erpdbSql().text("fixture/ultima_observacao_livro"));
    i.nextCity = nextKey(conn_, erpdbSql().text("fixture/ultima_cidade"));
    i.nextStock = nextKey(conn_, erpdbSql().text("fixture/ultimo_movimento_estoque"));
    i.nextWarehouse = nextKey(conn_, erpdbSql().text("fixture/ultimo_almoxarifado"));
}

DataWriter::~DataWriter() = default;

std::int64_t DataWriter::city(const std::string& cep, const std::string& name, const std::string& uf,
                              const std::string& ibge) {
    auto& i = *impl_;
    if (auto it = i.ceps.find(cep); it != i.ceps.end()) return it->second;
    Params p;
    p.set("cep", cep);
    auto existing = conn_.selectValue(erpdbSql().text("fixture/cidade_do_cep"), p);
    if (!existing.isNull()) return i.ceps[cep] = existing.asInt64();
    Params q;
    q.set("ibge", ibge);
    auto cityId = conn_.selectValue(erpdbSql().text("fixture/cidade_do_municipio"), q);
    std::int64_t id;
    if (cityId.isNull()) {
        id = i.nextCity++;
        Params c;
        c.set("id", id);
        c.set("nome", name);
        c.set("uf", uf);
        c.set("ibge", ibge);
        conn_.execute(erpdbSql().text("fixture/insere_cidade"), c);
    } else {
        id = cityId.asInt64();
    }
    p.set("cidade", id);
    conn_.execute(erpdbSql().text("fixture/insere_cep"), p);
    return i.ceps[cep] = id;
}

void DataWriter::unit(const std::string& code, const std::string& description) {
    auto& i = *impl_;
    if (i.units.count(code)) return;
    Params p;
    p.set("u", code);
    if (conn_.selectValue(erpdbSql().text("fixture/unidade_existe"), p).asInt64() == 0) {
        p.set("d", description.empty() ? code : description);
        conn_.execute(erpdbSql().text("fixture/insere_unidade"), p);
    }
    i.units[code] = true;
}

namespace {

// A company's default state registration: valid in its state, its base number the company's
// code (zeros on the left), so that every file that requires one can be written.
std::string companyRegistration(const std::string& uf, int code) {
    const std::string padded = fmt::format("{:013d}", code);
    if (auto ie = demo::stateRegistrationOfBase(
            uf, [&](int n) { return padded.substr(padded.size() - static_cast<std::size_t>(n)); }))
        return *ie;
    throw platform::Error("Não há inscrição estadual de teste para o estado " + uf);
}

} // namespace

int DataWriter::company(const CompanySpec& s) {
    auto& i = *impl_;
    int code = s.codigo > 0 ? s.codigo : static_cast<int>(i.nextCompany);
    if (code >= i.nextCompany) i.nextCompany = code + 1;
    std::string digits = text::soNumero(s.cnpj);
    if (digits.empty()) digits = s.tipoPessoa == "F" ? cpfFrom(code) : cnpjFrom(code);
    city(s.cep, s.cidade, s.uf, s.codigoMunicipioIbge);
    Params p;
    p.set("codigo", code);
    p.set("razao", s.razaoSocial);
    p.set("fantasia", s.fantasia.empty() ? s.razaoSocial.substr(0, s.razaoSocial.find(' ')) : s.fantasia);
    p.set("tipo", s.tipoPessoa);
    p.set("cgc", formattedCnpj(digits));
    p.set("ie", s.inscricaoEstadual.empty() ? companyRegistration(s.uf, code) : s.inscricaoEstadual);
    p.set("uf", s.uf);
    p.set("cep", s.cep);
    p.set("perfil", s.perfilEfd);
    p.set("log", s.logradouro);
    p.set("num", s.numero);
    p.set("bairro", s.bairro);
    p.set("fone", s.telefone);
    p.set("email", "fiscal@" +
                       text::tiraAcento(p.paramByName("fantasia")
                                            .asString()
                                            .substr(0, p.paramByName("fantasia").asString().find(' '))) +
                       ".com.br");
    p.set("c197", s.gerarRegistroC197);
    p.set("d197", s.gerarRegistroD197);
    conn_.execute(erpdbSql().text("fixture/insere_empresa"), p);
    i.companies[code] = CompanyInfo{s.uf, digits};
    return code;
}

std::int64_t DataWriter::participant(const ParticipantSpec& s) {
    auto& i = *impl_;
    std::int64_t id = s.id > 0 ? s.id : i.nextEntity;
    if (id >= i.nextEntity) i.nextEntity = id + 1;
    std::string doc = text::soNumero(s.cpfCnpj);
    if (doc.empty() && s.tipo == "J") doc = cnpjFrom(id + 500);
    if (doc.empty() && s.tipo == "F") doc = cpfFrom(id + 500);
    std::int64_t cidade = s.tipo == "E" ? 0 : city(s.cep, s.cidade, s.uf, s.codigoMunicipioIbge);
    Params p;
    p.set("id", id);
    p.set("codigo", fmt::format("{:06d}", id));
    p.set("nome", s.nome);
    p.set("tipo", s.tipo);
    p.set("doc", doc);
    p.set("ie", s.inscricaoEstadual.empty() ? (s.tipo == "J" ? std::string("ISENTO") : std::string())
                                            : s.inscricaoEstadual);
    p.set("cep", s.tipo == "E" ? std::string() : s.cep);
    p.set("cidade", cidade > 0 ? Variant(cidade) : Variant());
    p.set("uf", s.tipo == "E" ? std::string("EX") : s.uf);
    p.set("log", s.logradouro);
    p.set("num", s.numero);
    p.set("bairro", s.bairro);
    p.set("pais", s.codigoPais);
    p.set("email", s.email.empty() ? Variant() : Variant(s.email));
    conn_.execute(erpdbSql().text("fixture/insere_entidade"), p);
    return id;
}

std::int64_t DataWriter::item(const ItemSpec& s) {
    auto& i = *impl_;
    std::int64_t code = s.codigoMaterial > 0 ? s.codigoMaterial : i.nextMaterial;
    if (code >= i.nextMaterial) i.nextMaterial = code + 1;
    unit(s.unidade, s.unidade);
    Params p;
    p.set("codigo", code);
    p.set("nome", s.nome);
    p.set("un", s.unidade);
    p.set("tipo", s.tipoMaterial);
    p.set("efd", s.tipoEfd);
    p.set("ncm", s.ncm);
    p.set("cest", s.cest);
    p.set("origem", s.origem);
    conn_.execute(erpdbSql().text("fixture/insere_material"), p);
    MaterialInfo info{s.nome, s.unidade, s.ncm, s.cest, {}, 0};
    if (!s.codigoProduto.empty()) {
        info.produto = s.codigoProduto == "auto" ? fmt::format("P{:05d}", code) : s.codigoProduto;
        info.produtoSeq = i.nextProduct++;
        Params q;
        q.set("seq", info.produtoSeq);
        q.set("codigo", info.produto);
        q.set("material", code);
        q.set("descricao", s.nome);
        q.set("un", s.unidade);
        conn_.execute(erpdbSql().text("fixture/insere_produto"), q);
    }
    i.materials[code] = info;
    return code;
}

std::int64_t DataWriter::document(const DocumentSpec& s) {
    auto& i = *impl_;
    auto company = i.companies.find(s.empresa);
    if (company == i.companies.end()) {
        Params p;
        p.set("e", s.empresa);
        auto cur = conn_.openCursor(erpdbSql().text("fixture/empresa_uf_cgc"), p);
        if (!cur.next()) throw platform::Error(fmt::format("Empresa {} não cadastrada.", s.empresa));
        company = i.companies
                      .emplace(s.empresa,
                               CompanyInfo{cur.value(0).asString(), text::soNumero(cur.value(1).asString())})
                      .first;
    }
    const std::int64_t id = i.nextNota++;
    const int emitente = s.emitente ? *s.emitente : (s.saida ? 0 : 1);
    std::string numero = s.documento;
    if (numero.empty()) {
        // Numbers are unique per issuer, model and series: the company's own documents (of any of its
        // codes sharing the CNPJ, in and out) run one sequence, and the documents received from third
        // parties (by any company) another, so no two received documents share a number either; both
        // go on after the documents already in the database.
        const bool proprio = emitente == 0 || s.participante <= 0;
        const std::tuple<std::string, std::string, std::string> chave{
            proprio ? "E" + company->second.cnpj : std::string("T"), s.modelo, s.serie};
        auto ultimo = i.numbers.find(chave);
        if (ultimo == i.numbers.end()) {
            Params p;
            p.set("modelo", s.modelo);
            p.set("serie", s.serie);
            p.set("cnpj", company->second.cnpj);
            p.set("proprio", proprio ? 1 : 0);
            const auto v = conn_.selectValue(erpdbSql().text("fixture/ultimo_numero_emitente"), p);
            ultimo = i.numbers.emplace(chave, v.isNull() ? 0 : v.asInt64()).first;
        }
        numero = std::to_string(++ultimo->second);
    }
    const std::string codSit = !s.codSit.empty()      ? s.codSit
                               : s.situacaoNfe == "C" ? "02"
                               : s.situacaoNfe == "G" ? "04"
                                                      : "00";
    const std::string registro = s.registroEfd.empty() ? registroFromModel(s.modelo, s.saida) : s.registroEfd;
    std::string chave = s.chaveAcesso;
    auto civil = s.emissao.civil();
    if (chave.empty() && electronicModel(s.modelo) && s.modelo != "59") {
        // The key names its issuer: the company for its own documents, the participant for a
        // third party's (a person's CPF padded to 14 digits).
        std::string uf = company->second.uf, emissor = company->second.cnpj;
        if (emitente == 1 && s.participante > 0) {
            Params p;
            p.set("id", s.participante);
            auto cur = conn_.openCursor(erpdbSql().text("fixture/entidade_uf_cpf_cnpj"), p);
            if (cur.next()) {
                const std::string digitos = text::soNumero(cur.value(1).asString());
                if (!digitos.empty() && digitos.size() <= 14) {
                    emissor = std::string(14 - digitos.size(), '0') + digitos;
                    if (!cur.value(0).isNull()) uf = cur.value(0).asString();
                }
            }
        }
        std::string ufCode = "35";
        if (auto u = ufIbgeCodes().find(uf); u != ufIbgeCodes().end()) ufCode = u->second;
        int serie = std::atoi(s.serie.c_str());
        chave = accessKey(ufCode, civil.year, civil.month, emissor, s.modelo, serie,
                          std::atoll(numero.c_str()), 1, (id * 7907) % 100000000);
    }

    // A material this writer made, or one made before it (a writer over a database that already
    // holds the registers, as the demo's older months): read once and kept.
    const auto material = [&](std::int64_t codigo) -> const MaterialInfo& {
        if (auto m = i.materials.find(codigo); m != i.materials.end()) return m->second;
        MaterialInfo info;
        Params p;
        p.set("material", codigo);
        auto cur = conn_.openCursor(erpdbSql().text("fixture/material_cadastrado"), p);
        if (cur.next()) {
            info.nome = cur.value(0).asString();
            info.unidade = cur.value(1).asString();
            info.ncm = cur.value(2).asString();
            info.cest = cur.value(3).asString();
            info.produto = cur.value(4).asString();
            info.produtoSeq = cur.value(5).isNull() ? 0 : cur.value(5).asInt64();
        }
        return i.materials.emplace(codigo, std::move(info)).first->second;
    };
    // Items first: the header carries their totals.
    struct Row {
        const DocumentItemSpec* definicao;
        ItemTaxes t;
        MaterialInfo mat;
    };
    std::vector<Row> rows;
    double totalContabil = 0, totalProdutos = 0, totalDifal = 0, totalRemetente = 0, totalFcp = 0,
           aliqDestino = 0;
    for (const auto& it : s.itens) {
        Row row{&it, computeTaxes(it, s.emissao.year()), {}};
        if (it.material > 0) row.mat = material(it.material);
        totalContabil += row.t.contabil;
        totalProdutos += row.t.total;
        totalDifal += row.t.difalDestino;
        totalRemetente += row.t.difalRemetente;
        totalFcp += row.t.fcp;
        if (it.aliquotaDifalDestino > 0) aliqDestino = it.aliquotaDifalDestino;
        rows.push_back(std::move(row));
    }
    const bool voided = s.situacaoNfe == "C" || s.situacaoNfe == "G";
    const DateTime entradaSaida = s.entradaSaida.value_or(s.emissao);

    Params h;
    h.set("id", id);
    h.set("empresa", s.empresa);
    h.set("tipo", s.saida ? 1 : 0);
    h.set("emitente", emitente);
    h.set("entidade", s.participante > 0 ? Variant(s.participante) : Variant());
    h.set("especie", s.modelo == "57"   ? std::string("CTE")
                     : s.modelo == "65" ? std::string("NFCE")
                                        : std::string("NFE"));
    h.set("modelo", s.modelo);
    h.set("serie", s.serie);
    h.set("documento", numero);
    h.set("chave", chave);
    h.set("emissao", s.emissao);
    h.set("entrada", entradaSaida);
    h.set("situacao", s.situacaoNfe);
    h.set("codsit", codSit);
    h.set("registro", registro);
    h.set("frete", s.modalidadeFrete);
    h.set("forma", s.formaEmissao);
    h.set("total", r2(totalContabil));
    h.set("produtos", r2(totalProdutos));
    h.set("difal", totalDifal > 0 ? Variant(r2(totalDifal)) : Variant());
    h.set("rem", totalDifal > 0 ? Variant(r2(totalRemetente)) : Variant());
    h.set("fcp", totalFcp > 0 ? Variant(r2(totalFcp)) : Variant());
    h.set("aliqdest", aliqDestino > 0 ? Variant(aliqDestino) : Variant());
    h.set("obs", s.observacoes);
    h.set("ligacao", s.codigoTipoLigacao > 0 ? Variant(s.codigoTipoLigacao) : Variant());
    h.set("tensao", s.codigoGrupoTensao > 0 ? Variant(s.codigoGrupoTensao) : Variant());
    h.set("cancel", voided ? Variant(s.emissao) : Variant());
    conn_.execute(erpdbSql().text("fixture/insere_nota_fiscal"), h);

    std::int64_t business = 0;
    Params b;
    b.set("id", id);
    b.set("empresa", s.empresa);
    if (s.saida) {
        business = i.nextSaida++;
        b.set("seq", business);
        b.set("origem", s.origem.empty() ? std::string("V") : s.origem);
        conn_.execute(erpdbSql().text("fixture/insere_nota_saida"), b);
    } else {
        business = i.nextEntrada++;
        b.set("seq", business);
        b.set("origem", s.origem.empty() ? std::string("FE") : s.origem);
        b.set("entrada", entradaSaida);
        conn_.execute(erpdbSql().text("fixture/insere_nota_entrada"), b);
    }

    int n = 0;
    for (const auto& row : rows) {
        const auto& it = *row.definicao;
        const auto& t = row.t;
        const std::int64_t itemId = i.nextItem++;
        Params p;
        p.set("id", itemId);
        p.set("nota", id);
        p.set("tipo", s.saida ? 1 : 0);
        p.set("num", ++n);
        p.set("material", it.material > 0 ? Variant(it.material) : Variant());
        p.set("produto", !it.produto.empty() ? it.produto : row.mat.produto);
        p.set("descricao", !it.descricao.empty()  ? it.descricao
                           : row.mat.nome.empty() ? std::string("Item")
                                                  : row.mat.nome);
        p.set("un", !it.unidade.empty()       ? it.unidade
                    : row.mat.unidade.empty() ? std::string("UN")
                                              : row.mat.unidade);
        p.set("qtd", it.quantidade);
        p.set("unit", it.valorUnitario);
        p.set("total", t.total);
        p.set("desc", it.desconto);
        p.set("frete", it.frete);
        p.set("contabil", t.contabil);
        p.set("cfop", it.cfop);
        p.set("cst", it.csosn.empty() ? it.cstIcms : std::string());
        p.set("csosn", it.csosn);
        p.set("ncm", !it.ncm.empty() ? it.ncm : row.mat.ncm);
        p.set("cest", row.mat.cest);
        p.set("bicms", t.baseIcms);
        p.set("aicms", t.baseIcms > 0 ? it.aliquotaIcms : 0.0);
        p.set("vicms", t.icms);
        p.set("red", t.reducao);
        p.set("isentas", t.isentas);
        p.set("outras", t.outras);
        p.set("bst", t.baseSt);
        p.set("ast", t.baseSt > 0 ? it.aliquotaIcmsSt : 0.0);
        p.set("vst", t.st);
        p.set("cstipi", it.cstIpi);
        p.set("bipi", t.baseIpi);
        p.set("aipi", it.aliquotaIpi);
        p.set("vipi", t.ipi);
        p.set("cstpis", it.cstPis);
        p.set("bpis", t.basePis);
        p.set("apis", it.aliquotaPis);
        p.set("vpis", t.pis);
        p.set("cstcof", it.cstCofins);
        p.set("bcof", t.baseCofins);
        p.set("acof", it.aliquotaCofins);
        p.set("vcof", t.cofins);
        p.set("bdif", t.baseDifal);
        p.set("adif", it.diferencialAliquota);
        p.set("vdif", t.diferencial);
        p.set("ajdif", it.codigoAjusteDifal);
        p.set("budest", it.aliquotaDifalDestino > 0 ? t.baseDifal : 0.0);
        p.set("audest", it.aliquotaDifalDestino);
        p.set("ainter", it.aliquotaDifalDestino > 0 ? it.aliquotaIcms : 0.0);
        p.set("vudest", t.difalDestino);
        p.set("vurem", t.difalRemetente);
        p.set("afcp", it.aliquotaFcp);
        p.set("vfcp", t.fcp);
        p.set("conta", it.codigoContaContabil);
        p.set("gera", it.geraRegistroItem);
        conn_.execute(erpdbSql().text("fixture/insere_item_nota"), p);
        Params q;
        q.set("item", itemId);
        q.set("nota", business);
        q.set("qtd", it.quantidade);
        q.set("unit", it.valorUnitario);
        std::int64_t businessItem;
        if (s.saida) {
            businessItem = i.nextItemSaida++;
            q.set("seq", businessItem);
            q.set("produto", row.mat.produtoSeq > 0 ? Variant(row.mat.produtoSeq) : Variant());
            conn_.execute(erpdbSql().text("fixture/insere_item_saida"), q);
        } else {
            businessItem = i.nextItemEntrada++;
            q.set("seq", businessItem);
            q.set("material", it.material > 0 ? Variant(it.material) : Variant());
            q.set("ajdif", it.codigoAjusteDifal);
            conn_.execute(erpdbSql().text("fixture/insere_item_entrada"), q);
        }
        if (writeStock_ && !voided && it.material > 0) {
            auto wh = i.warehouses.find(s.empresa);
            if (wh == i.warehouses.end()) {
                std::int64_t code = i.nextWarehouse++;
                Params w;
                w.set("codigo", code);
                w.set("empresa", s.empresa);
                conn_.execute(erpdbSql().text("fixture/insere_almoxarifado"), w);
                wh = i.warehouses.emplace(s.empresa, code).first;
            }
            Params m;
            m.set("id", i.nextStock++);
            m.set("empresa", s.empresa);
            m.set("alm", wh->second);
            m.set("material", it.material);
            m.set("data", entradaSaida);
            m.set("op", s.saida ? std::string("S") : std::string("E"));
            m.set("qtd", it.quantidade);
            m.set("valor", t.total);
            m.set("ie", s.saida ? Variant() : Variant(businessItem));
            m.set("is", s.saida ? Variant(businessItem) : Variant());
            conn_.execute(erpdbSql().text("fixture/insere_movimento_estoque"), m);
        }
    }

    for (const auto& obs : s.observacoesLivro) {
        Params o;
        o.set("id", i.nextObs++);
        o.set("nota", id);
        o.set("d", obs);
        conn_.execute(erpdbSql().text("fixture/insere_observacao_livro"), o);
    }
    if (s.devolveNota > 0) {
        Params d;
        d.set("dev", id);
        d.set("ref", s.devolveNota);
        conn_.execute(erpdbSql().text("fixture/insere_devolucao"), d);
    }
    return id;
}

std::int64_t DataWriter::assessment(const AssessmentSpec& s) {
    auto id = conn_.selectValue(erpdbSql().text("sequencia/apuracao_icms")).asInt64();
    DateTime first = DateTime::fromCivil(s.ano, s.mes, 1);
    DateTime last = platform::lastDayOfMonth(first);
    Params p;
    p.set("id", id);
    p.set("empresa", s.empresa);
    p.set("tipo", s.tipo);
    p.set("ini", first);
    p.set("fim", last);
    p.set("ano", s.ano);
    p.set("mes", s.mes);
    p.set("ativ", s.atividadePreponderante ? Variant(*s.atividadePreponderante) : Variant());
    p.set("nome", s.nomeContador);
    p.set("cpf", s.cpfContador);
    p.set("crc", s.crcContador);
    p.set("usuario", s.fechada ? Variant(std::string("OBRIX")) : Variant());
    p.set("data", s.fechada ? Variant(last + 5) : Variant());
    conn_.execute(erpdbSql().text("fixture/insere_apuracao_icms"), p);
    conn_.execute(erpdbSql().text("fixture/insere_apuracao_ipi"), p);
    return id;
}

// --- Fixture ------------------------------------------------------------------------------

Fixture::Fixture() : conn_(openMemoryDatabase()), writer_(std::make_unique<DataWriter>(*conn_)) {}

Fixture::~Fixture() = default;

} // namespace erpdb
