// The stock and production of the demo's older months, made after the month's documents and before
// it is calculated, for the principal company of the São Paulo group:
//
// - the valued stock of the month's end (the inventory's base date the EFD window proposes): the
//   opening balance of each product and material the company makes, sells or buys for production,
//   entered on the last day of the month before in its own warehouse; its wheat kept in a general
//   warehouse (its own goods held by a third party) and the wheat of a cooperative it holds for
//   milling (a third party's goods in its possession), each warehouse with its related entity;
// - from the company's block K start date on (2017): the month's pasta order on the plant's own line
//   (K230) with the wheat and packaging served to it (K235), the mill's joint production of flour and
//   bran from wheat (K290 to K292 where the layout has it, production elsewhere), and the base demo's
//   movements of block K (a transformation, K220; the pasta made by a third party, K250/K255, with its
//   notes; the sauce reprocessed, K260/K265); the technical sheets of the products made (0210);
// - every lot made enters the warehouse and every requisition leaves it, so that the month's end
//   balance is what the month moved; the day after the month the balance the month left is carried
//   out (ORIGEM "FM"), so that no month's stock reaches another month or the base month;
// - the inventory's account (H010 COD_CTA): the company's stock account, kept by the month's
//   assessment as the EFD window's last choice.
//
// Unit costs are the base demo's (60 % of the item's price), so the average cost of the base month
// is the one its own stock gives.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/variant.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

// The base month's block K movements (demo_efd_k.cpp), made again for an older month that keeps
// block K.
void demoEfdK(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum);

namespace demo {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

namespace {

std::string sql(const char* nome) {
    return erpdbSql().text(std::string("meses_anteriores/") + nome);
}

struct Item {
    Variant material;
    Variant produto;
    double custo = 0; // unit cost of the stock
};

class EstoqueDoMes {
public:
    EstoqueDoMes(DemoBase& b, int empresa)
        : b_(b), empresa_(empresa), rng_(b.o.seed ^ 0x48010u),
          inicio_(DateTime::fromCivil(b.o.year, b.o.month, 1)), fim_(platform::lastDayOfMonth(inicio_)),
          abertura_(inicio_ - 1.0) {}

    void faz() {
        propria_ = b_.conn.selectValue(erpdbSql().text("demo/efd_k_almoxarifado"), empresaParam());
        if (propria_.isNull()) return;
        const Item trigo = item("Trigo em grão");
        const Item farinha = item("Farinha de trigo tipo 1 5 kg");
        if (trigo.material.isNull() || farinha.material.isNull()) return;
        const Variant armazem = almoxarifadoTerceiros(
            1, "Armazém geral - Armazéns Gerais Bandeirantes", "Armazéns Gerais Bandeirantes Ltda",
            {"SP", "13211-000", "Rodovia Anhanguera km 58", "5800", "Distrito Industrial"});
        const Variant deposito = almoxarifadoTerceiros(
            2, "Trigo em depósito - Cooperativa Campos Gerais", "Cooperativa Agroindustrial Campos Gerais",
            {"PR", "84015-000", "Rua Coronel Dulcídio", "1200", "Centro"});

        // The opening balance of the month: what the company makes and sells, and what it buys for
        // its production, in its own warehouse.
        for (const DemoCompany& c : b_.companies) {
            if (c.codigo != empresa_) continue;
            std::vector<std::int64_t> itens = c.products;
            itens.insert(itens.end(), c.materials.begin(), c.materials.end());
            for (const std::int64_t m : itens) {
                const ItemInfo& info = b_.itemOf(m);
                const double custo = info.preco * 0.6;
                double quantidade = std::floor(static_cast<double>(rng_.range(15000, 45000)) / custo);
                if (quantidade > 5000)
                    quantidade = std::floor(quantidade / 50) * 50; // whole bags and packs of 50
                entra(propria_, Variant(m), custo, quantidade, abertura_, "SI");
            }
        }
        // Wheat in the general warehouse; the cooperative's wheat the mill holds.
        if (!armazem.isNull())
            entra(armazem, trigo.material, trigo.custo, 50.0 * rng_.range(400, 800), abertura_, "SI");
        if (!deposito.isNull())
            entra(deposito, trigo.material, trigo.custo, 50.0 * rng_.range(200, 500), abertura_, "SI");

        // The inventory's account: the company's stock account, the month's assessment's choice.
        Params conta = empresaParam();
        conta.set("classificacao", std::string("1.1.04.001"));
        conta.set("descricao", std::string("Estoques de produtos, mercadorias e matérias-primas"));
        conta.set("cadastro", DateTime::fromCivil(2009, 1, 2));
        conta.set("inicio", inicio_);
        b_.conn.execute(sql("estoque_insere_conta"), conta);
        b_.conn.execute(sql("estoque_conta_apuracao"), conta);

        Params v = empresaParam();
        v.set("inicio", inicio_);
        if (b_.conn.selectValue(sql("producao_vigencia"), v).asInt64() > 0) producao(trigo, farinha);
        encerra();
    }

private:
    Params empresaParam() const {
        Params p;
        p.set("empresa", empresa_);
        return p;
    }

    // An item by its name; its unit cost is the base demo's (60 % of its price), or `custo` for an
    // item the base demo's registers do not price (the mill's bran).
    Item item(const char* nome, double custo = 0) {
        Params p;
        p.set("nome", std::string(nome));
        auto c = b_.conn.openCursor(erpdbSql().text("demo/efd_k_item"), p);
        Item i;
        if (c.next()) {
            i.material = c.value(0);
            i.produto = c.value(1);
            i.custo = custo > 0 ? custo : b_.itemOf(i.material.asInt64()).preco * 0.6;
        }
        return i;
    }

    // The company's warehouse of goods held by (1) or for (2) a third party, made with its related
    // entity the first time.
    Variant almoxarifadoTerceiros(int terceiros, const char* descricao, const char* entidade,
                                  const Endereco& endereco) {
        Params p = empresaParam();
        p.set("terceiros", terceiros);
        Variant w = b_.conn.selectValue(sql("estoque_almoxarifado_terceiros"), p);
        if (!w.isNull()) return w;
        const std::int64_t id =
            novoFornecedor(b_.w, b_.sum, rng_, entidade, endereco, cnpjWithDigits(rng_.digits(8), "0001"));
        p.set("descricao", std::string(descricao));
        p.set("entidade", id);
        b_.conn.execute(sql("estoque_insere_almoxarifado"), p);
        return b_.conn.selectValue(sql("estoque_almoxarifado_terceiros"), p);
    }

    void movimento(const Variant& almoxarifado, const Variant& material, const char* operacao, double custo,
                   double quantidade, const DateTime& data, const char* origem) {
        Params p = empresaParam();
        p.set("almoxarifado", almoxarifado);
        p.set("material", material);
        b_.conn.execute(sql("estoque_insere_posicao"), p);
        p.set("data", data);
        p.set("operacao", std::string(operacao));
        p.set("quantidade", quantidade);
        p.set("valor", platform::roundHalfAway(quantidade * custo, 2));
        p.set("origem", std::string(origem));
        b_.conn.execute(sql("estoque_insere_movimento"), p);
    }
    void entra(const Variant& almoxarifado, const Variant& material, double custo, double quantidade,
               const DateTime& data, const char* origem) {
        movimento(almoxarifado, material, "E", custo, quantidade, data, origem);
    }

    DateTime dia(int d) const { return inicio_ + static_cast<double>(d - 1); }

    void ficha(const Item& produto, const Item& material, double quantidade) {
        Params p;
        p.set("produto", produto.produto);
        p.set("material", material.material);
        p.set("quantidade", quantidade);
        b_.conn.execute(sql("producao_insere_ficha"), p);
    }

    Variant linha(const char* descricao, const char* tipoProcesso, std::int64_t& proxima) {
        Params p = empresaParam();
        p.set("descricao", std::string(descricao));
        p.set("tipo_processo", std::string(tipoProcesso));
        Variant id = b_.conn.selectValue(sql("producao_linha"), p);
        if (!id.isNull()) return id;
        p.set("id", ++proxima);
        b_.conn.execute(erpdbSql().text("demo/efd_k_insere_linha"), p);
        return Variant(proxima);
    }

    void producao(const Item& trigo, const Item& farinha) {
        const Item macarrao = item("Macarrão espaguete 500 g");
        const Item embalagem = item("Embalagem plástica laminada");
        const Item farelo = item("Farelo de trigo", 0.55);
        if (macarrao.produto.isNull() || embalagem.material.isNull()) return;
        auto chaves = b_.conn.openCursor(erpdbSql().text("demo/efd_k_chaves"));
        chaves.next();
        std::int64_t linhas = chaves.value(0).asInt64(), ordem = chaves.value(1).asInt64(),
                     lote = chaves.value(3).asInt64(), requisicao = chaves.value(4).asInt64();
        const auto executa = [&](const char* arquivo, Params p) {
            p.set("empresa", empresa_);
            b_.conn.execute(erpdbSql().text(std::string("demo/") + arquivo), p);
        };

        // The technical sheets, per unit of the product: a bale of pasta (20 packs of 500 g) takes
        // 13.4 kg of wheat (semolina milled on the line) and its 20 packagings; a bale of flour (6
        // packs of 5 kg) 40 kg of wheat and its 6 packagings.
        constexpr double kTrigoPorFardoMassa = 13.4, kEmbalagensPorFardoMassa = 20;
        ficha(macarrao, trigo, kTrigoPorFardoMassa);
        ficha(macarrao, embalagem, kEmbalagensPorFardoMassa);
        ficha(farinha, trigo, 40);
        ficha(farinha, embalagem, 6);

        // The pasta order on the plant's own line: programmed on the 6th, two lots (the 10th and
        // the 17th, when it closes), the wheat served on the 6th and the 11th, the packaging on the
        // 7th, with the losses of the line (1 % of the wheat, 0.5 % of the packaging).
        const Variant massas = linha("Massas - linha própria", "P", linhas);
        Params o;
        o.set("id", ++ordem);
        o.set("linha", massas);
        o.set("familia", Variant());
        o.set("programacao", dia(6));
        o.set("encerramento", dia(17));
        o.set("fechamento", dia(17));
        o.set("operacao", std::string("P"));
        o.set("origem", std::string("M"));
        executa("efd_k_insere_ordem", o);
        const std::int64_t ordemMassa = ordem;
        double fardos = 0;
        for (const int d : {10, 17}) {
            const double q = 10.0 * rng_.range(25, 40);
            fardos += q;
            Params p;
            p.set("id", ++lote);
            p.set("almoxarifado", propria_);
            p.set("ordem", ordemMassa);
            p.set("produto", macarrao.produto);
            p.set("especie", std::string("PRD"));
            p.set("data", dia(d));
            p.set("peso", q * 10);
            p.set("quantidade", q);
            executa("efd_k_insere_lote", p);
            entra(propria_, macarrao.material, macarrao.custo, q, dia(d), "PR");
        }
        const double trigoMassa = std::round(fardos * kTrigoPorFardoMassa * 1.01);
        const double embalagensMassa = std::ceil(fardos * kEmbalagensPorFardoMassa * 1.005);
        struct Servico {
            const Item* material;
            double quantidade;
            int dia;
        };
        const auto serve = [&](std::int64_t ordemId, const Servico& s) {
            Params p;
            p.set("id", ++requisicao);
            p.set("material", s.material->material);
            p.set("almoxarifado", propria_);
            p.set("data", dia(s.dia));
            p.set("quantidade", s.quantidade);
            p.set("ordem", ordemId);
            executa("efd_k_insere_requisicao", p);
            movimento(propria_, s.material->material, "S", s.material->custo, s.quantidade, dia(s.dia), "RQ");
        };
        const double primeiroTrigo = std::round(trigoMassa * 0.6);
        for (const Servico& s :
             {Servico{&trigo, primeiroTrigo, 6}, Servico{&trigo, trigoMassa - primeiroTrigo, 11},
              Servico{&embalagem, embalagensMassa, 7}})
            serve(ordemMassa, s);

        // The mill's joint production: wheat milled from the 20th to the 24th into flour (bales) and
        // bran (kg), the flour packed as it is made.
        if (!farelo.produto.isNull()) {
            Params f;
            f.set("descricao", std::string("Moagem de trigo"));
            const Variant familia = b_.conn.selectValue(sql("producao_familia"), f);
            const Variant moinho = linha("Moinho de trigo", "P", linhas);
            Params k = empresaParam();
            k.set("familia", familia);
            k.set("linha", moinho);
            k.set("ordem", ++ordem);
            k.set("almoxarifado", propria_);
            k.set("programacao", dia(20));
            k.set("encerramento", dia(24));
            b_.conn.execute(erpdbSql().text("demo/producao_conjunta_ordem"), k);
            const double trigoMoido = 1000.0 * rng_.range(6, 12);
            const double fardosFarinha = std::floor(trigoMoido * 0.75 / 30);
            const double farelos = std::round(trigoMoido * 0.24);
            struct Lote {
                const Item* produto;
                double quantidade;
                double peso;
                int dia;
            };
            const double primeiraFarinha = std::floor(fardosFarinha / 2);
            for (const Lote& l :
                 {Lote{&farinha, primeiraFarinha, primeiraFarinha * 30, 22},
                  Lote{&farinha, fardosFarinha - primeiraFarinha, (fardosFarinha - primeiraFarinha) * 30, 24},
                  Lote{&farelo, farelos, farelos, 24}}) {
                k.set("lote", ++lote);
                k.set("produto", l.produto->produto);
                k.set("producao", dia(l.dia));
                k.set("peso", l.peso);
                k.set("quantidade", l.quantidade);
                b_.conn.execute(erpdbSql().text("demo/producao_conjunta_lote"), k);
                entra(propria_, l.produto->material, l.produto->custo, l.quantidade, dia(l.dia), "PR");
            }
            const double metade = std::round(trigoMoido / 2);
            for (const Servico& s : {Servico{&trigo, metade, 20}, Servico{&trigo, trigoMoido - metade, 22},
                                     Servico{&embalagem, fardosFarinha * 6, 21}}) {
                k.set("requisicao", ++requisicao);
                k.set("material", s.material->material);
                k.set("atendimento", dia(s.dia));
                k.set("quantidade", s.quantidade);
                b_.conn.execute(erpdbSql().text("demo/producao_conjunta_requisicao"), k);
                movimento(propria_, s.material->material, "S", s.material->custo, s.quantidade, dia(s.dia),
                          "RQ");
            }
        }

        // The base month's movements of block K: the transformation, the industrialisation by a
        // third party with its notes, the reprocessing.
        demoEfdK(b_.conn, b_.o, b_.sum);
    }

    // The balance the month left in each warehouse leaves it the day after the month; a month that
    // took out more than it had opens with what it lacked instead, so that it never ends below zero.
    void encerra() {
        struct Saldo {
            Variant almoxarifado, material;
            double quantidade, valor;
        };
        std::vector<Saldo> saldos;
        {
            Params p = empresaParam();
            p.set("abertura", abertura_);
            p.set("fim", fim_);
            auto c = b_.conn.openCursor(sql("estoque_saldos_mes"), p);
            while (c.next())
                saldos.push_back({c.value(0), c.value(1), c.value(2).asFloat(), c.value(3).asFloat()});
        }
        for (const Saldo& s : saldos) {
            Params p = empresaParam();
            p.set("almoxarifado", s.almoxarifado);
            p.set("material", s.material);
            p.set("data", s.quantidade > 0 ? fim_ + 1.0 : abertura_);
            p.set("operacao", std::string(s.quantidade > 0 ? "S" : "E"));
            p.set("quantidade", std::fabs(s.quantidade));
            p.set("valor", platform::roundHalfAway(std::fabs(s.valor), 2));
            p.set("origem", std::string(s.quantidade > 0 ? "FM" : "SI"));
            b_.conn.execute(sql("estoque_insere_movimento"), p);
        }
    }

    DemoBase& b_;
    int empresa_;
    Rng rng_;
    DateTime inicio_, fim_, abertura_;
    Variant propria_;
};

} // namespace

void insereEstoqueMesAnterior(DemoBase& b, const MesAnteriorDemo& /*mes*/) {
    EstoqueDoMes(b, kDemoCompanies[0]).faz();
}

} // namespace demo

} // namespace erpdb
