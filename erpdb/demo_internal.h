#pragma once
// The pieces of the base demo (erpdb/demo.cpp calls them in order, in one transaction): what
// they share while the demo is generated. Not for the areas' demo rows: those read what the
// base demo made through SQL (erpdb/demo_<area>.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace erpdb::demo {

// One seeded generator; every value is derived from its raw numbers so that a seed gives the
// same data with any standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : gen_(seed) {}
    std::uint64_t raw() { return gen_(); }
    int range(int lo, int hi) {
        return lo + static_cast<int>(raw() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double unit() { return static_cast<double>(raw() >> 11) * (1.0 / 9007199254740992.0); }
    template <class T> const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(raw() % v.size())];
    }
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + raw() % 10);
        return s;
    }

private:
    std::mt19937_64 gen_;
};

struct City {
    std::string uf, nome, ibge, cep, logradouro, ddd;
};

const std::vector<City>& cities();
const City& cityOf(const std::string& uf, int which = 0);
// A valid state registration for the state, made from the generator's digits.
std::string stateRegistration(Rng& rng, const std::string& uf);
// A valid registration of the state whose base number, after the state's prefix, is
// `digits(n)` for the first length n the state's forms complete with their check digits;
// nothing when no length does.
std::optional<std::string> stateRegistrationOfBase(const std::string& uf,
                                                   const std::function<std::string(int)>& digits);
std::string cnpjWithDigits(const std::string& base8, const std::string& branch4);

// A supplier or carrier of the month's new documents at its address, with a valid registration
// of its state (demo_efd_cd.cpp).
struct Endereco {
    const char* uf;
    const char* cep;
    const char* logradouro;
    const char* numero;
    const char* bairro;
};
std::int64_t novoFornecedor(DataWriter& w, DemoSummary& sum, Rng& rng, const char* nome, const Endereco& e,
                            const std::string& cnpj);
// An item line of a material as its register describes it (name, unit, NCM and main product),
// found by its name or its code; no material when there is none (demo_efd_cd.cpp).
DocumentItemSpec ItemDoMaterial(platform::db::Connection& conn, const std::string& nome,
                                std::int64_t codigo = 0);
std::string cpfFromDigits(const std::string& base9);
// The demo accountant's CPF (one accountant keeps the books of every company of the group): its
// eleven digits, the check digits by the mod-11 rule.
std::string cpfContadorDemo();
double internalRate(const std::string& uf);
// The poverty fund's rate of a destination state.
double fcpRate(const std::string& uf);
double interstateRate(const std::string& from, const std::string& to, int origem);

// The range of document keys that holds every document of the assessment's period (issued or
// entered in it): sets "nota_de" and "nota_ate" (null when the period has none), which the closings
// bind to read the document adjustments of that range alone.
void faixaDasNotasDoPeriodo(platform::db::Connection& conn, std::int64_t apuracao, platform::db::Params& p);

// Inserts the rows of one reference table: the column names, then each row's values in that
// order. Every reference table of the demo goes through it.
void insereTabela(platform::db::Connection& conn, const std::string& tabela,
                  const std::vector<std::string>& colunas,
                  const std::vector<std::vector<platform::Variant>>& linhas);

struct DemoCompany {
    int codigo;
    std::string razao, fantasia, uf, cnpj, ie, perfil;
    std::vector<std::int64_t> products;  // materials sold
    std::vector<std::int64_t> materials; // materials bought for production or resale
    std::vector<std::int64_t> consumo;   // materials bought for use and consumption
    double ipi = 0;                      // IPI rate of its products
    bool st = false;                     // sells goods under ICMS-ST
};

struct ItemInfo {
    std::int64_t codigo;
    int origem;
    double preco;
    std::string ncm;
    std::string tipoEfd; // "00" goods for resale, "01"/"02" inputs, "07" use and consumption, "08" asset
    // The IPI an industrial supplier charges on the material (its TIPI rate) and the entry CST of an
    // input for industrialisation ("00" with credit, "01" zero rate, "03" not taxed).
    double ipi;
    const char* cstIpiEntrada;
};

struct Issued {
    std::int64_t id;
    std::int64_t participante;
    DocumentItemSpec item;
    int dia; // the day of the month it was issued (a sale) or entered (a purchase)
};

struct Part {
    std::int64_t id;
    std::string uf, tipo;
};

// What the base demo's pieces share.
struct DemoBase {
    DemoBase(platform::db::Connection& c, const DemoOptions& options)
        : conn(c), o(options), rng(options.seed), w(c) {}
    platform::db::Connection& conn;
    const DemoOptions& o;
    Rng rng;
    DataWriter w;
    DemoSummary sum;
    std::map<std::string, int> genreIds;
    std::vector<ItemInfo> items;
    std::vector<DemoCompany> companies;
    std::vector<Part> parts;
    std::int64_t foreignId = 0, carrierId = 0, officeId = 0;
    std::map<std::string, std::int64_t> utilities; // the electricity distributor of each company's state
    // The forklift bought in the month with its CIAP record (rows of fixed keys): the base month's only.
    bool ativoImobilizado = true;
    // Some outgoing NF-e issued in contingency (FS-DA) at random: the base month's only, so that
    // the launch asks about them there and nowhere else.
    bool contingencia = true;
    // A plant's month (a demo larger than the default one): a catalogue that grows with the month
    // (demo_planta.cpp), documents of a few items each that mix the company's own production with
    // goods bought for resale, each item under the CFOP of its kind. The older months take the
    // base month's choice.
    bool planta = false;

    void exec(const std::string& sql, platform::db::Params p = {}) { conn.execute(sql, p); }
    const ItemInfo& itemOf(std::int64_t code) const {
        if (itemIndex_.size() != items.size()) {
            itemIndex_.clear();
            for (std::size_t k = 0; k < items.size(); ++k)
                itemIndex_.emplace(items[k].codigo, k);
        }
        const auto it = itemIndex_.find(code);
        return it == itemIndex_.end() ? items.front() : items[it->second];
    }

private:
    // The position of each item by its code, made again whenever items were added.
    mutable std::map<std::int64_t, std::size_t> itemIndex_;
};

// The documents of the default demo's month: a larger demo is a plant's month (DemoBase::planta).
inline constexpr int kDocumentosDemoPadrao = 3500;

// The pieces, in the order generateDemo calls them.
void insereReferencias(DemoBase& b); // demo_base_referencias.cpp
void insereItens(DemoBase& b);       // demo_base_cadastros.cpp
void insereEmpresas(DemoBase& b);
void insereParticipantes(DemoBase& b);
void insereApuracoes(DemoBase& b); // demo_base_documentos.cpp
void insereDocumentos(DemoBase& b);
void insereUltimoDia(DemoBase& b); // demo_ultimo_dia.cpp: the month's last day, after midnight
void insereEstoque(DemoBase& b);
// A plant's month (demo_planta.cpp): per 30,000 documents about 1,500 partners more (legal
// entities of the companies' and other states, and persons), called before the partners become
// suppliers; and about 1,000 materials and products more, each a variant of a base item bought or
// sold by the same companies, with goods for resale of the São Paulo establishment, after the
// companies.
void insereParticipantesDaPlanta(DemoBase& b);
void insereItensDaPlanta(DemoBase& b);

// The older months of the São Paulo group (demo_meses_anteriores.cpp), after every area's rows of
// the base month: each month's documents, calculated and closed.
void insereMesesAnteriores(const DemoBase& base);
// The second company's documents of the older months marked `segundaEmpresaAoFim`, made after
// every other document of the demo, each month's CIAP credit set again and the month calculated
// and closed again (demo_meses_anteriores.cpp).
void segundaEmpresaAoFim(const DemoBase& base);
// The first generation's consumer sales, fiscal printer and communication bills of an older
// month up to 2011 (demo_efd_primeira_c300_d500.cpp), before the month is calculated.
void insereConsumidorPrimeiraGeracao(DemoBase& b);
// The stock and production of an older month (demo_meses_estoque.cpp), after its documents and
// before it is calculated: the valued inventory of the month's base date, and block K's
// production, consumption and movements in the years the company keeps block K.
void insereEstoqueMesAnterior(DemoBase& b, const MesAnteriorDemo& mes);
// Calculates and closes the principal assessment of an older month (again, when an area adds
// documents to the month): of every company of its CNPJ (`consolida`), or of the company alone.
void calculaEFecha(platform::db::Connection& conn, int empresa, const std::string& uf,
                   const platform::DateTime& inicio, bool consolida);

} // namespace erpdb::demo
