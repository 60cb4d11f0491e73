#include "erpdb/demo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "erpdb/fixture.h"
#include "erpdb/text.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/inscricao/inscricao.h"

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;

namespace {

// A column of a reference table written as text: bound to the parameter `nome` as the text
// itself, as a whole number, or as a whole number that is null where the text is empty.
struct Coluna {
    enum Tipo { Texto, Inteiro, InteiroOuNulo };
    const char* nome;
    Tipo tipo = Texto;
};

// Inserts every row of `linhas` with `sql`, column k bound as `colunas[k]` says.
template <std::size_t L, std::size_t N>
void insereTabela(Connection& conn, const std::string& sql, const char* (&linhas)[L][N], const Coluna (&colunas)[N]) {
    for (const auto& linha : linhas) {
        Params p;
        for (std::size_t k = 0; k < N; ++k) {
            const char* texto = linha[k];
            switch (colunas[k].tipo) {
                case Coluna::Texto: p.set(colunas[k].nome, texto); break;
                case Coluna::Inteiro: p.set(colunas[k].nome, std::atoi(texto)); break;
                case Coluna::InteiroOuNulo: p.set(colunas[k].nome, texto[0] ? Variant(std::atoi(texto)) : Variant()); break;
            }
        }
        conn.execute(sql, p);
    }
}

// One seeded generator; every value is derived from its raw numbers so that a seed gives the
// same data with any standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : gen_(seed) {}
    std::uint64_t raw() { return gen_(); }
    int range(int lo, int hi) { return lo + static_cast<int>(raw() % static_cast<std::uint64_t>(hi - lo + 1)); }
    double unit() { return static_cast<double>(raw() >> 11) * (1.0 / 9007199254740992.0); }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(raw() % v.size())];
    }
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + raw() % 10);
        return s;
    }

private:
    std::mt19937_64 gen_;
};

struct City {
    std::string uf, nome, ibge, cep, logradouro, ddd;
};

const std::vector<City>& cities() {
    static const std::vector<City> c = {
        {"SP", "São Paulo", "3550308", "04571-010", "Avenida Engenheiro Luís Carlos Berrini", "11"},     {"SP", "Campinas", "3509502", "13010-111", "Rua Barão de Jaguara", "19"},
        {"MS", "Campo Grande", "5002704", "79002-000", "Avenida Afonso Pena", "67"},  {"MS", "Dourados", "5003702", "79800-000", "Rua Marcelino Pires", "67"},
        {"MT", "Cuiabá", "5103403", "78005-000", "Avenida Getúlio Vargas", "65"},        {"MT", "Rondonópolis", "5107602", "78700-000", "Avenida Amazonas", "66"},
        {"SC", "Joinville", "4209102", "89201-000", "Rua do Príncipe", "47"},     {"SC", "Florianópolis", "4205407", "88010-000", "Rua Felipe Schmidt", "48"},
        {"BA", "Salvador", "2927408", "40010-000", "Avenida da França", "71"},      {"BA", "Feira de Santana", "2910800", "44001-000", "Avenida Getúlio Vargas", "75"},
        {"PA", "Belém", "1501402", "66010-000", "Avenida Presidente Vargas", "91"},         {"PA", "Santarém", "1506807", "68005-000", "Avenida Tapajós", "93"},
        {"RJ", "Rio de Janeiro", "3304557", "20010-000", "Rua Primeiro de Março", "21"}, {"MG", "Belo Horizonte", "3106200", "30110-000", "Avenida Afonso Pena", "31"},
        {"PR", "Curitiba", "4106902", "80010-000", "Rua XV de Novembro", "41"},      {"RS", "Porto Alegre", "4314902", "90010-000", "Rua dos Andradas", "51"},
        {"GO", "Goiânia", "5208707", "74003-010", "Avenida Goiás", "62"},       {"PE", "Recife", "2611606", "50010-000", "Avenida Rio Branco", "81"},
        {"DF", "Brasília", "5300108", "70040-000", "Setor Bancário Sul", "61"}};
    return c;
}

const City& cityOf(const std::string& uf, int which = 0) {
    int seen = 0;
    for (const auto& c : cities())
        if (c.uf == uf && seen++ == which) return c;
    for (const auto& c : cities())
        if (c.uf == uf) return c;
    throw platform::Error("Estado sem cidade de demonstração: " + uf);
}

// A valid state registration for the state, made from the generator's digits.
std::string stateRegistration(Rng& rng, const std::string& uf) {
    static const std::map<std::string, std::string> prefixes = {
        {"MS", "28"}, {"PA", "15"}, {"GO", "10"}, {"DF", "07"}, {"AP", "03"}, {"RR", "24"},
        {"AC", "01"}, {"AL", "24"}, {"RN", "20"}, {"MA", "12"}, {"AM", "04"}};
    std::string prefix;
    if (auto it = prefixes.find(uf); it != prefixes.end()) prefix = it->second;
    for (int attempt = 0; attempt < 40; ++attempt) {
        for (int len = 6; len <= 13; ++len) {
            if (static_cast<int>(prefix.size()) >= len) continue;
            std::string base = prefix + rng.digits(len - static_cast<int>(prefix.size()));
            if (base.find_first_not_of('0') == std::string::npos) continue;
            if (auto ie = platform::inscricao::completeCheckDigits(uf, base)) {
                if (platform::inscricao::check(*ie, uf) == platform::inscricao::Result::Valid) return *ie;
            }
        }
    }
    throw platform::Error("Não foi possível compor uma inscrição estadual válida para " + uf);
}

std::string cnpjWithDigits(const std::string& base8, const std::string& branch4) {
    std::string b = base8 + branch4;
    return b + text::cnpjCheckDigits(b);
}

std::string cpfFromDigits(const std::string& base9) { return base9 + text::cpfCheckDigits(base9); }

double internalRate(const std::string& uf) {
    static const std::map<std::string, double> r = {{"SP", 18},   {"MS", 17}, {"MT", 17}, {"SC", 17}, {"BA", 20.5},
                                                    {"PA", 19},   {"RJ", 20}, {"MG", 18}, {"PR", 19.5},
                                                    {"RS", 17},   {"GO", 19}, {"PE", 20.5}, {"DF", 20}};
    auto it = r.find(uf);
    return it == r.end() ? 18 : it->second;
}

double fcpRate(const std::string& uf) { return uf == "RJ" ? 2 : (uf == "PE" || uf == "BA") ? 1 : 0; }

bool southSoutheast(const std::string& uf) {
    return uf == "SP" || uf == "RJ" || uf == "MG" || uf == "PR" || uf == "RS" || uf == "SC";
}

double interstateRate(const std::string& from, const std::string& to, int origem) {
    if (origem == 1 || origem == 2 || origem == 3 || origem == 8) return 4;
    if (southSoutheast(from) && !southSoutheast(to)) return 7;
    return 12;
}

struct DemoCompany {
    int codigo;
    std::string razao, fantasia, uf, cnpj, ie, perfil;
    std::vector<std::int64_t> products;   // materials sold
    std::vector<std::int64_t> materials;  // materials bought
    double ipi = 0;                       // IPI rate of its products
    bool st = false;                      // sells goods under ICMS-ST
};

struct ItemInfo {
    std::int64_t codigo;
    int origem;
    double preco;
    std::string ncm;
};

struct Issued {
    std::int64_t id;
    std::int64_t participante;
    DocumentItemSpec item;
};

}  // namespace

void generateDemoGia(Connection& conn, const DemoOptions& o, DemoSummary& sum);  // demo_gia.cpp

DemoSummary generateDemo(Connection& conn, const DemoOptions& o) {
    const auto started = std::chrono::steady_clock::now();
    if (o.documents < 0 || o.documents > 10000000) throw platform::Error("Número de documentos fora do intervalo.");
    if (o.year < 2009 || o.year > 2100 || o.month < 1 || o.month > 12)
        throw platform::Error("Mês de demonstração inválido: escolha um mês de 2009 em diante.");
    if (conn.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA").asInt64() > 0)
        throw platform::Error("A base de dados já contém empresas; os dados de demonstração exigem uma base vazia.");

    Rng rng(o.seed);
    DemoSummary sum;
    conn.startTransaction();
    try {
        DataWriter w(conn);
        w.setWriteStock(true);
        auto exec = [&](const std::string& sql, Params p = {}) { conn.execute(sql, p); };

        // --- Reference tables ----------------------------------------------------------
        exec("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, ATIVA_LOG_AUDITORIA, VALIDAR_INSCRICAO_ESTADUAL, "
             "INICIO_VIGENCIA_CODIGO_CEST, NOME_SISTEMA) VALUES (1, 0, 1, TO_DATE('01/01/2017', 'DD/MM/YYYY'), "
             "'OBRIX ERP')");
        static const char* states[][3] = {
            {"AC", "Acre", "01"},         {"AL", "Alagoas", "02"},          {"AP", "Amapá", "03"},
            {"AM", "Amazonas", "04"},     {"BA", "Bahia", "05"},            {"CE", "Ceará", "06"},
            {"DF", "Distrito Federal", "07"}, {"ES", "Espírito Santo", "08"}, {"GO", "Goiás", "10"},
            {"MA", "Maranhão", "12"},     {"MT", "Mato Grosso", "13"},      {"MS", "Mato Grosso do Sul", "28"},
            {"MG", "Minas Gerais", "14"}, {"PA", "Pará", "15"},             {"PB", "Paraíba", "16"},
            {"PR", "Paraná", "17"},       {"PE", "Pernambuco", "18"},       {"PI", "Piauí", "19"},
            {"RN", "Rio Grande do Norte", "20"}, {"RS", "Rio Grande do Sul", "21"}, {"RJ", "Rio de Janeiro", "22"},
            {"RO", "Rondônia", "23"},     {"RR", "Roraima", "24"},          {"SC", "Santa Catarina", "25"},
            {"SP", "São Paulo", "26"},    {"SE", "Sergipe", "27"},          {"TO", "Tocantins", "29"}};
        for (auto& s : states) {
            Params p;
            p.set("uf", s[0]);
            p.set("nome", s[1]);
            p.set("gia", s[2]);
            p.set("aliq", internalRate(s[0]));
            exec("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, ALIQUOTA_ICMS_INTERNA) VALUES (:uf, :nome, :gia, :aliq)", p);
        }
        static const char* countries[][4] = {{"1", "Brasil", "1058", "105"},
                                             {"2", "Estados Unidos", "2496", "249"},
                                             {"3", "Argentina", "0639", "063"},
                                             {"4", "Chile", "1589", "158"},
                                             {"5", "China", "1600", "160"}};
        insereTabela(conn, "INSERT INTO OBRIX_FIS.PAIS (ID_PAIS, NOME, CODIGO_BACEN, CODIGO_SISCOMEX) VALUES (:id, :nome, :bacen, :sis)",
                     countries, {{"id", Coluna::Inteiro}, {"nome"}, {"bacen"}, {"sis"}});
        static const char* models[][3] = {
            {"01", "Nota Fiscal", "0"}, {"1B", "Nota Fiscal Avulsa", "0"}, {"02", "Nota Fiscal de Venda a Consumidor", "0"},
            {"2D", "Cupom Fiscal emitido por ECF", "0"}, {"04", "Nota Fiscal de Produtor", "0"},
            {"06", "Nota Fiscal/Conta de Energia Elétrica", "0"}, {"07", "Nota Fiscal de Serviço de Transporte", "0"},
            {"08", "Conhecimento de Transporte Rodoviário de Cargas", "0"}, {"21", "Nota Fiscal de Serviço de Comunicação", "0"},
            {"22", "Nota Fiscal de Serviço de Telecomunicação", "0"}, {"28", "Nota Fiscal/Conta de Fornecimento de Gás Canalizado", "0"},
            {"29", "Nota Fiscal/Conta de Fornecimento de Água Canalizada", "0"}, {"55", "Nota Fiscal Eletrônica", "1"},
            {"57", "Conhecimento de Transporte Eletrônico", "1"}, {"59", "Cupom Fiscal Eletrônico - CF-e (SAT)", "1"},
            {"63", "Bilhete de Passagem Eletrônico", "1"}, {"65", "Nota Fiscal Eletrônica para Consumidor Final", "1"},
            {"66", "Nota Fiscal de Energia Elétrica Eletrônica", "1"}, {"67", "Conhecimento de Transporte Eletrônico para Outros Serviços", "1"}};
        int mid = 0;
        for (auto& m : models) {
            Params p;
            p.set("id", ++mid);
            p.set("cod", m[0]);
            p.set("d", m[1]);
            p.set("e", std::atoi(m[2]));
            exec("INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO, ELETRONICO) VALUES (:id, :cod, :d, :e)", p);
        }
        static const char* itemTypes[][2] = {
            {"00", "Mercadoria para Revenda"}, {"01", "Matéria-prima"}, {"02", "Embalagem"}, {"03", "Produto em Processo"},
            {"04", "Produto Acabado"}, {"05", "Subproduto"}, {"06", "Produto Intermediário"}, {"07", "Material de Uso e Consumo"},
            {"08", "Ativo Imobilizado"}, {"09", "Serviços"}, {"10", "Outros insumos"}, {"99", "Outras"}};
        insereTabela(conn, "INSERT INTO OBRIX_FIS.TIPO_ITEM_EFD (CODIGO_TIPO_EFD, DESCRICAO) VALUES (:c, :d)", itemTypes,
                     {{"c"}, {"d"}});
        static const char* classes[][2] = {
            {"00", "Industrial - Transformação"}, {"01", "Industrial - Beneficiamento"}, {"02", "Industrial - Montagem"},
            {"03", "Industrial - Acondicionamento ou Reacondicionamento"}, {"04", "Industrial - Renovação ou Recondicionamento"},
            {"05", "Equiparado a industrial - Por opção"}, {"06", "Equiparado a industrial - Importação Direta"},
            {"07", "Equiparado a industrial - Por lei específica"}, {"08", "Equiparado a industrial - Não enquadrado nos códigos 05, 06 ou 07"},
            {"09", "Outros"}};
        insereTabela(conn, "INSERT INTO OBRIX_FIS.EFD_CLAS_ESTABELECIMENTO (EFD_CLAS_ESTAB_IND, DESCRICAO) VALUES (:c, :d)",
                     classes, {{"c"}, {"d"}});
        static const char* obligations[][3] = {
            {"1", "000", "ICMS a recolher"}, {"2", "001", "ICMS da substituição tributária pelas entradas"},
            {"3", "002", "ICMS da substituição tributária pelas saídas para o Estado"},
            {"4", "003", "Antecipação do diferencial de alíquotas do ICMS"}, {"5", "004", "Antecipação do ICMS da importação"},
            {"6", "005", "Antecipação tributária"}, {"7", "006", "ICMS resultante da alíquota adicional dos itens incluídos no Fundo de Combate à Pobreza"},
            {"8", "090", "Outras obrigações do ICMS"}, {"9", "999", "ICMS da substituição tributária pelas saídas para outro Estado"}};
        insereTabela(conn,
                     "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO) VALUES (:id, :c, :d)",
                     obligations, {{"id", Coluna::Inteiro}, {"c"}, {"d"}});
        static const char* histories[][6] = {
            // id, description, type, reversal, outside the assessment, subitem
            {"1", "Outros débitos", "D", "0", "0", "2"},
            {"2", "Estorno de créditos", "C", "1", "0", "3"},
            {"3", "Outros créditos", "C", "0", "0", "6"},
            {"4", "Estorno de débitos", "D", "1", "0", "7"},
            {"5", "Deduções do imposto apurado", "E", "0", "0", "14"},
            {"6", "Devolução de vendas - estorno de débito", "D", "1", "0", "7"},
            {"7", "Crédito presumido", "C", "0", "0", "6"},
            {"8", "Diferencial de alíquota - uso e consumo", "D", "0", "0", "2"},
            {"9", "Débitos especiais - extra apuração", "D", "0", "1", "2"},
            {"10", "Ressarcimento de ICMS-ST", "C", "0", "0", "6"}};
        insereTabela(conn,
                     "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, ESTORNO, "
                     "EXTRA_APURACAO, EFD_GIA, DIEF) VALUES (:id, :d, :s, :t, :e, :x, 1, 0)",
                     histories,
                     {{"id", Coluna::Inteiro}, {"d"}, {"t"}, {"e", Coluna::Inteiro}, {"x", Coluna::Inteiro},
                      {"s", Coluna::Inteiro}});
        static const char* ipiHistories[][4] = {{"1", "Outros débitos de IPI", "D", "0"}, {"2", "Estorno de créditos de IPI", "C", "1"},
                                                {"3", "Outros créditos de IPI", "C", "0"}, {"4", "Estorno de débitos de IPI", "D", "1"}};
        insereTabela(conn, "INSERT INTO OBRIX_FIS.HISTORICO_IPI (ID_HISTORICO_IPI, DESCRICAO, TIPO, ESTORNO) VALUES (:id, :d, :t, :e)",
                     ipiHistories, {{"id", Coluna::Inteiro}, {"d"}, {"t"}, {"e", Coluna::Inteiro}});
        static const char* natures[][3] = {
            {"1101", "Compra para industrialização", "E"}, {"1102", "Compra para comercialização", "E"},
            {"1201", "Devolução de venda de produção do estabelecimento", "E"},
            {"1202", "Devolução de venda de mercadoria adquirida ou recebida de terceiros", "E"},
            {"1252", "Compra de energia elétrica por estabelecimento industrial", "E"},
            {"1352", "Aquisição de serviço de transporte por estabelecimento industrial", "E"},
            {"1551", "Compra de bem para o ativo imobilizado", "E"}, {"1556", "Compra de material para uso ou consumo", "E"},
            {"2101", "Compra para industrialização", "E"}, {"2102", "Compra para comercialização", "E"},
            {"2201", "Devolução de venda de produção do estabelecimento", "E"},
            {"2202", "Devolução de venda de mercadoria adquirida ou recebida de terceiros", "E"},
            {"2352", "Aquisição de serviço de transporte por estabelecimento industrial", "E"},
            {"2551", "Compra de bem para o ativo imobilizado", "E"}, {"2556", "Compra de material para uso ou consumo", "E"},
            {"3101", "Compra para industrialização", "E"}, {"3102", "Compra para comercialização", "E"},
            {"5101", "Venda de produção do estabelecimento", "S"},
            {"5102", "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
            {"5201", "Devolução de compra para industrialização", "S"},
            {"5202", "Devolução de compra para comercialização", "S"},
            {"5401", "Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto", "S"},
            {"6101", "Venda de produção do estabelecimento", "S"},
            {"6102", "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
            {"6107", "Venda de produção do estabelecimento, destinada a não contribuinte", "S"},
            {"6108", "Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte", "S"},
            {"6201", "Devolução de compra para industrialização", "S"},
            {"6202", "Devolução de compra para comercialização", "S"},
            {"7101", "Venda de produção do estabelecimento", "S"},
            {"7102", "Venda de mercadoria adquirida ou recebida de terceiros", "S"}};
        insereTabela(conn, "INSERT INTO OBRIX_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO, OPERACAO) VALUES (:c, :d, :o)", natures,
                     {{"c", Coluna::Inteiro}, {"d"}, {"o"}});
        static const char* accounts[][5] = {
            {"1", "1", "ATIVO", "01", ""}, {"2", "1.1", "ATIVO CIRCULANTE", "01", "1"},
            {"3", "1.1.01.001", "Caixa geral", "01", "2"}, {"4", "1.1.04.001", "Estoque de mercadorias", "01", "2"},
            {"5", "1.1.04.002", "Estoque de matérias-primas", "01", "2"}, {"6", "1.2", "ATIVO NÃO CIRCULANTE", "01", "1"},
            {"7", "1.2.03.001", "Máquinas e equipamentos", "01", "6"}, {"8", "1.2.03.002", "Veículos", "01", "6"},
            {"9", "2", "PASSIVO", "02", ""}, {"10", "2.1.01.001", "Fornecedores", "02", "9"},
            {"11", "2.1.03.001", "ICMS a recolher", "02", "9"}, {"12", "3", "RECEITAS", "04", ""},
            {"13", "3.1.01.001", "Receita de vendas de produtos", "04", "12"}, {"14", "4", "CUSTOS E DESPESAS", "04", ""},
            {"15", "4.1.01.001", "Custo dos produtos vendidos", "04", "14"}, {"16", "4.2.01.001", "Material de uso e consumo", "04", "14"}};
        insereTabela(conn,
                     "INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS, "
                     "CONTA_PAI, DATA_CADASTRO) VALUES (:id, :c, :d, :g, :pai, TO_DATE('02/01/2009', 'DD/MM/YYYY'))",
                     accounts, {{"id", Coluna::Inteiro}, {"c"}, {"d"}, {"g"}, {"pai", Coluna::InteiroOuNulo}});
        static const char* genres[][2] = {{"02", "Carnes e miudezas, comestíveis"}, {"10", "Cereais"},
                                          {"11", "Produtos da indústria de moagem"}, {"12", "Sementes e frutos oleaginosos"},
                                          {"15", "Gorduras e óleos animais ou vegetais"}, {"17", "Açúcares e produtos de confeitaria"},
                                          {"19", "Preparações à base de cereais"}, {"21", "Preparações alimentícias diversas"},
                                          {"22", "Bebidas, líquidos alcoólicos e vinagres"}, {"27", "Combustíveis minerais, óleos minerais"},
                                          {"39", "Plásticos e suas obras"}, {"40", "Borracha e suas obras"},
                                          {"48", "Papel e cartão"}, {"52", "Algodão"}, {"61", "Vestuário de malha"},
                                          {"84", "Reatores nucleares, caldeiras, máquinas"}, {"87", "Veículos automóveis, tratores"}};
        int gid = 0;
        std::map<std::string, int> genreIds;
        for (auto& g : genres) {
            Params p;
            p.set("id", ++gid);
            p.set("c", g[0]);
            p.set("d", g[1]);
            exec("INSERT INTO OBRIX_FIS.GENERO_ITEM (ID_GENERO_ITEM, CODIGO, DESCRICAO) VALUES (:id, :c, :d)", p);
            genreIds[g[0]] = gid;
        }
        static const char* units[][2] = {{"UN", "Unidade"}, {"KG", "Quilograma"}, {"CX", "Caixa"}, {"FD", "Fardo"},
                                         {"L", "Litro"}, {"M", "Metro"}, {"SC", "Saco"}, {"TON", "Tonelada"},
                                         {"KWH", "Quilowatt-hora"}, {"PCT", "Pacote"}, {"PAR", "Par"}};
        for (auto& u : units) w.unit(u[0], u[1]);

        static const char* expenses[] = {"Salários e encargos sociais", "Aluguéis", "Energia elétrica", "Comunicação",
                                         "Combustíveis e lubrificantes", "Fretes e carretos", "Serviços de terceiros",
                                         "Impostos, taxas e contribuições", "Despesas financeiras",
                                         "Propaganda e publicidade", "Outras despesas"};
        for (std::size_t k = 0; k < std::size(expenses); ++k) {
            Params p;
            p.set("id", static_cast<int>(k + 1));
            p.set("d", expenses[k]);
            exec("INSERT INTO OBRIX_FIS.DESPESAS_DIEF (ID, DESCRICAO) VALUES (:id, :d)", p);
        }
        static const char* stocks[] = {"Mercadorias para revenda", "Matérias-primas e materiais", "Produtos em elaboração",
                                       "Produtos acabados"};
        for (std::size_t k = 0; k < std::size(stocks); ++k) {
            Params p;
            p.set("id", static_cast<int>(k + 1));
            p.set("d", stocks[k]);
            exec("INSERT INTO OBRIX_FIS.ESTOQUE_DIEF (ID, DESCRICAO) VALUES (:id, :d)", p);
        }

        // --- Items ---------------------------------------------------------------------
        struct ItemDef {
            const char* nome;
            const char* unidade;
            const char* ncm;
            const char* cest;
            int origem;
            const char* tipoEfd;
            bool produto;
            double preco;
        };
        static const ItemDef itemDefs[] = {
            {"Biscoito recheado de chocolate 140 g", "CX", "19053100", "1705600", 0, "04", true, 86.40},
            {"Macarrão espaguete 500 g", "FD", "19021900", "1704900", 0, "04", true, 58.90},
            {"Molho de tomate tradicional 340 g", "CX", "21032010", "1703000", 0, "04", true, 72.00},
            {"Farinha de trigo tipo 1 5 kg", "FD", "11010010", "1706200", 0, "04", true, 95.50},
            {"Carne bovina resfriada - traseiro", "KG", "02013000", "", 0, "04", true, 32.80},
            {"Charque bovino embalado 500 g", "CX", "02102000", "", 0, "04", true, 210.00},
            {"Soja em grãos", "TON", "12019000", "", 0, "04", true, 2150.00},
            {"Milho em grãos", "TON", "10059010", "", 0, "04", true, 980.00},
            {"Tecido plano de algodão", "M", "52081200", "", 0, "04", true, 18.75},
            {"Camiseta de malha de algodão", "UN", "61091000", "2806300", 0, "04", true, 24.90},
            {"Refrigerante de cola 2 L", "FD", "22021000", "0300700", 0, "04", true, 41.40},
            {"Água mineral sem gás 500 ml", "FD", "22011000", "0300100", 0, "04", true, 14.40},
            {"Trator agrícola 75 cv", "UN", "87019100", "", 2, "00", true, 189000.00},
            {"Bomba hidráulica centrífuga", "UN", "84137080", "", 1, "00", true, 7450.00},
            {"Trigo em grão", "KG", "10019900", "", 0, "01", false, 1.62},
            {"Açúcar cristal", "KG", "17019900", "", 0, "01", false, 3.10},
            {"Embalagem plástica laminada", "UN", "39232190", "", 0, "02", false, 0.42},
            {"Caixa de papelão ondulado", "UN", "48191000", "", 0, "02", false, 2.35},
            {"Óleo de soja refinado", "L", "15079011", "", 0, "01", false, 7.80},
            {"Algodão em pluma", "KG", "52010020", "", 0, "01", false, 9.40},
            {"Papel sulfite A4 (pacote)", "PCT", "48025610", "", 0, "07", false, 27.50},
            {"Luvas de proteção nitrílica", "PAR", "40151900", "", 0, "07", false, 6.90},
            {"Empilhadeira elétrica 2,5 t", "UN", "84271019", "", 1, "08", false, 128000.00},
            {"Peças de reposição para máquinas", "UN", "84314929", "", 5, "00", false, 315.00}};
        std::vector<ItemInfo> items;
        for (const auto& d : itemDefs) {
            ItemSpec s;
            s.nome = d.nome;
            s.unidade = d.unidade;
            s.ncm = d.ncm;
            s.cest = d.cest;
            s.origem = d.origem;
            s.tipoEfd = d.tipoEfd;
            s.tipoMaterial = d.produto ? "P" : "M";
            s.codigoProduto = d.produto ? "auto" : "";
            auto code = w.item(s);
            items.push_back(ItemInfo{code, d.origem, d.preco, d.ncm});
            Params p;
            p.set("m", code);
            p.set("g", genreIds.count(std::string(d.ncm).substr(0, 2)) ? Variant(genreIds[std::string(d.ncm).substr(0, 2)]) : Variant());
            p.set("a", 18.0);
            exec("UPDATE OBRIX_MAT.MATERIAL SET ID_GENERO_ITEM = :g, ALIQUOTA_ICMS_INTERNA = :a WHERE CODIGO_MATERIAL = :m", p);
        }
        // Unit conversions: the unit a material is also traded in, and its factor.
        static const std::pair<int, std::pair<const char*, double>> conversions[] = {
            {0, {"UN", 1.0 / 24}}, {1, {"UN", 1.0 / 20}}, {3, {"KG", 0.2}}, {6, {"SC", 0.06}}, {7, {"SC", 0.06}},
            {10, {"UN", 1.0 / 6}}, {11, {"UN", 1.0 / 12}}, {14, {"SC", 50}}, {15, {"SC", 50}}, {18, {"CX", 20}}};
        for (const auto& [idx, conv] : conversions) {
            Params p;
            p.set("m", items[static_cast<std::size_t>(idx)].codigo);
            p.set("u", conv.first);
            p.set("f", conv.second);
            exec("INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, FATOR) VALUES (:m, :u, :f)", p);
        }
        sum.items = static_cast<int>(items.size());

        // --- Companies -------------------------------------------------------------------
        std::vector<DemoCompany> companies;
        {
            std::string spCnpj = cnpjWithDigits("43215678", "0001");
            std::string spIe = stateRegistration(rng, "SP");
            auto add = [&](int code, const char* razao, const char* fantasia, const std::string& uf, std::string cnpj,
                           std::string ie, const char* perfil, std::vector<int> prods, std::vector<int> mats, double ipi,
                           bool st) {
                DemoCompany c{code, razao, fantasia, uf, std::move(cnpj), std::move(ie), perfil, {}, {}, ipi, st};
                for (int i : prods) c.products.push_back(items[static_cast<std::size_t>(i)].codigo);
                for (int i : mats) c.materials.push_back(items[static_cast<std::size_t>(i)].codigo);
                companies.push_back(std::move(c));
            };
            add(1, "Aurora Alimentos Industriais Ltda", "Aurora Alimentos", "SP", spCnpj, spIe, "A", {0, 1, 2, 3},
                {14, 15, 16, 17, 18, 20, 21, 22}, 0, false);
            add(2, "Aurora Alimentos Industriais Ltda - Faturamento", "Aurora Faturamento", "SP", spCnpj, spIe, "A",
                {0, 1, 2, 3}, {16, 17, 20}, 0, false);
            add(3, "Pantanal Carnes e Derivados Ltda", "Pantanal Carnes", "MS", cnpjWithDigits("27654321", "0001"),
                stateRegistration(rng, "MS"), "A", {4, 5}, {16, 17, 21, 23}, 0, false);
            add(4, "Cerrado Grãos e Insumos Agrícolas Ltda", "Cerrado Grãos", "MT", cnpjWithDigits("31987654", "0001"),
                stateRegistration(rng, "MT"), "B", {6, 7}, {20, 21, 23}, 0, false);
            add(5, "Litoral Sul Têxtil S.A.", "Litoral Sul", "SC", cnpjWithDigits("45678123", "0001"),
                stateRegistration(rng, "SC"), "A", {8, 9}, {19, 16, 20, 22}, 0, false);
            add(6, "Recôncavo Bebidas e Distribuição Ltda", "Recôncavo Bebidas", "BA", cnpjWithDigits("13579246", "0001"),
                stateRegistration(rng, "BA"), "A", {10, 11}, {15, 16, 17, 20}, 4, true);
            add(7, "Tapajós Máquinas e Equipamentos Ltda", "Tapajós Máquinas", "PA", cnpjWithDigits("24681357", "0001"),
                stateRegistration(rng, "PA"), "A", {12, 13}, {23, 20, 21}, 5, false);
        }
        std::string groupPhone;
        for (const auto& c : companies) {
            const City& city = cityOf(c.uf);
            CompanySpec s;
            s.codigo = c.codigo;
            s.razaoSocial = c.razao;
            s.fantasia = c.fantasia;
            s.cnpj = c.cnpj;
            s.inscricaoEstadual = c.ie;
            s.uf = c.uf;
            s.cep = city.cep;
            s.cidade = city.nome;
            s.codigoMunicipioIbge = city.ibge;
            s.logradouro = city.logradouro;
            // Codes 1 and 2 are one establishment: one address and one phone.
            s.numero = std::to_string(100 + 37 * (c.codigo == 2 ? 1 : c.codigo));
            s.bairro = "Centro";
            if (c.codigo != 2) groupPhone = "(" + city.ddd + ") 3" + rng.digits(3) + "-" + rng.digits(4);
            s.telefone = groupPhone;
            s.perfilEfd = c.perfil;
            s.gerarRegistroC197 = 1;
            s.gerarRegistroD197 = 1;
            w.company(s);
            Params p;
            p.set("e", c.codigo);
            p.set("ie", text::formataRgInscricao(c.ie, "J", c.uf));
            p.set("bk", DateTime::fromCivil(2017, 1, 1));
            p.set("versao", c.uf == "SP" ? std::string("2.00") : std::string("1.00"));
            exec("UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = :ie, DATA_VIGENCIA_BLOCO_K = :bk, VERSAO_PREF = :versao, "
                 "RAMO_ATIVIDADE = 'IND', GERA_BLOCO_1400 = DECODE(UF, 'SP', 1, 0) WHERE CODIGO_EMPRESA = :e", p);
            Params q;
            q.set("id", c.codigo);
            q.set("e", c.codigo);
            exec("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, ABREVIACAO_ENTRADA, "
                 "EXIBIR_IPI_OBSERVACOES, ABREVIACAO_SAIDA, CALCULA_FEEF, GERA_ESTORNO_CONSUMO_PROPRIO, "
                 "GERA_EST_SAIDAS_BENEFICIADAS) VALUES (:id, :e, 0, 0, 0, 0, 0, 0)", q);
        }
        sum.companies = static_cast<int>(companies.size());
        {
            // The beverage distributor is registered as substitute taxpayer in Pernambuco.
            Params p;
            p.set("ie", stateRegistration(rng, "PE"));
            exec("INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF, "
                 "INSCRICAO_ESTADUAL) VALUES (1, 6, 'PE', :ie)", p);
        }

        // --- Participants ----------------------------------------------------------------
        struct Part {
            std::int64_t id;
            std::string uf, tipo;
        };
        std::vector<Part> parts;
        static const char* legalNames[] = {
            "Distribuidora Paulista de Alimentos Ltda", "Mercado Bom Preço Comércio Ltda", "Atacadão Central de Cereais Ltda",
            "Frigorífico Vale do Ivinhema Ltda", "Casa de Carnes Pantaneira Ltda", "Agropecuária Três Lagoas S.A.",
            "Cooperativa Agrícola do Planalto", "Armazéns Gerais Rondon Ltda", "Confecções Vale Europeu Ltda",
            "Malharia Catarinense Ltda", "Supermercados Baía de Todos os Santos Ltda", "Empório Soteropolitano Ltda",
            "Comercial Amazônia Peças Ltda", "Agroindústria Rio Tapajós Ltda", "Rede Carioca de Varejo S.A.",
            "Mineira Embalagens Industriais Ltda", "Moinho Paranaense de Trigo Ltda", "Gaúcha Distribuição de Bebidas Ltda",
            "Goiás Implementos Agrícolas Ltda", "Pernambuco Atacado de Alimentos Ltda", "Brasília Comercial Atacadista Ltda",
            "Papelaria e Suprimentos Campinas Ltda"};
        static const char* legalStates[] = {"SP", "SP", "SP", "MS", "MS", "MS", "MT", "MT", "SC", "SC", "BA",
                                            "BA", "PA", "PA", "RJ", "MG", "PR", "RS", "GO", "PE", "DF", "SP"};
        for (std::size_t k = 0; k < std::size(legalNames); ++k) {
            std::string uf = legalStates[k];
            const City& city = cityOf(uf, static_cast<int>(k % 2));
            ParticipantSpec s;
            s.nome = legalNames[k];
            s.tipo = "J";
            s.cpfCnpj = cnpjWithDigits(rng.digits(8), "0001");
            s.inscricaoEstadual = stateRegistration(rng, uf);
            s.uf = uf;
            s.cep = city.cep;
            s.cidade = city.nome;
            s.codigoMunicipioIbge = city.ibge;
            s.logradouro = "Rua " + std::string(k % 2 ? "Sete de Setembro" : "Quinze de Novembro");
            s.numero = std::to_string(rng.range(10, 2999));
            parts.push_back({w.participant(s), uf, "J"});
        }
        static const char* personNames[] = {"Maria Aparecida Souza", "João Carlos Pereira", "Ana Beatriz Lima",
                                            "José Roberto Almeida", "Francisca das Chagas Rocha", "Antônio Marcos Ribeiro",
                                            "Luana Ferreira Gomes", "Paulo Henrique Castro", "Juliana Martins Barros",
                                            "Raimundo Nonato Silva"};
        static const char* personStates[] = {"SP", "RJ", "MG", "PR", "PE", "GO", "RS", "DF", "BA", "PA"};
        for (std::size_t k = 0; k < std::size(personNames); ++k) {
            const City& city = cityOf(personStates[k]);
            ParticipantSpec s;
            s.nome = personNames[k];
            s.tipo = "F";
            std::string base = rng.digits(9);
            if (base.find_first_not_of(base[0]) == std::string::npos) base[0] = base[0] == '1' ? '2' : '1';
            s.cpfCnpj = cpfFromDigits(base);
            s.uf = personStates[k];
            s.cep = city.cep;
            s.cidade = city.nome;
            s.codigoMunicipioIbge = city.ibge;
            s.numero = std::to_string(rng.range(1, 999));
            parts.push_back({w.participant(s), personStates[k], "F"});
        }
        ParticipantSpec foreign;
        foreign.nome = "Pacific Harbor Trading Inc.";
        foreign.tipo = "E";
        foreign.uf = "EX";
        foreign.codigoPais = "2496";
        foreign.logradouro = "Harbor Boulevard";
        foreign.numero = "1200";
        foreign.bairro = "Long Beach";
        const std::int64_t foreignId = w.participant(foreign);
        parts.push_back({foreignId, "EX", "E"});
        auto addService = [&](const char* nome, const std::string& uf) {
            const City& city = cityOf(uf);
            ParticipantSpec s;
            s.nome = nome;
            s.tipo = "J";
            s.cpfCnpj = cnpjWithDigits(rng.digits(8), "0001");
            s.inscricaoEstadual = stateRegistration(rng, uf);
            s.uf = uf;
            s.cep = city.cep;
            s.cidade = city.nome;
            s.codigoMunicipioIbge = city.ibge;
            return w.participant(s);
        };
        const std::int64_t carrierId = addService("Transportadora Rota Certa Ltda", "SP");
        std::map<std::string, std::int64_t> utilities;  // the electricity distributor of each company's state
        for (const auto& c : companies)
            if (!utilities.count(c.uf))
                utilities[c.uf] = addService(c.uf == "SP" ? "Companhia Energética Horizonte S.A."
                                                          : "Distribuidora de Energia Horizonte S.A.",
                                             c.uf);
        const std::int64_t officeId = addService("Escritório Contábil Exatidão Ltda", "SP");
        exec("INSERT INTO OBRIX_MAT.FORNECEDOR (ID_ENTIDADE, SITUACAO) SELECT ID_ENTIDADE, 'A' FROM OBRIX_VEN.ENTIDADE");
        sum.participants = static_cast<int>(parts.size() + 2 + utilities.size());

        // --- Assessments of the month ------------------------------------------------------
        for (const auto& c : companies) {
            AssessmentSpec a;
            a.empresa = c.codigo;
            a.ano = o.year;
            a.mes = o.month;
            a.atividadePreponderante = (c.uf == "MT" || c.uf == "BA") ? 2 : 0;
            a.nomeContador = "Marcelo Augusto Figueiredo";
            a.cpfContador = std::stoll(cpfFromDigits("258369147"));
            a.crcContador = "SP-215874/O-3";
            auto id = w.assessment(a);
            Params p;
            p.set("id", id);
            p.set("esc", officeId);
            exec("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_ENTIDADE_ESCRITORIO = :esc, EFD_CLAS_ESTAB_IND = "
                 "DECODE(ATIVIDADE_PREPONDERANTE, 0, '00', NULL) WHERE ID_APURACAO_ICMS = :id", p);
        }

        // --- Documents of the month -------------------------------------------------------
        const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
        const int days = platform::daysInMonth(o.year, o.month);
        const bool difalEra = o.year >= 2016;
        const bool nfceEra = o.year >= 2015;
        auto itemOf = [&](std::int64_t code) -> const ItemInfo& {
            for (const auto& i : items)
                if (i.codigo == code) return i;
            return items.front();
        };
        auto partsIn = [&](const std::string& uf, const std::string& tipo, bool same) {
            std::vector<std::int64_t> v;
            for (const auto& p : parts)
                if (p.tipo == tipo && ((p.uf == uf) == same) && p.uf != "EX") v.push_back(p.id);
            return v;
        };
        auto ufOf = [&](std::int64_t id) {
            for (const auto& p : parts)
                if (p.id == id) return p.uf;
            return std::string("SP");
        };

        for (std::size_t ci = 0; ci < companies.size(); ++ci) {
            const DemoCompany& c = companies[ci];
            const int count = ci < 2 ? o.documents / 4 : o.documents / 10;
            const double rate = internalRate(c.uf);
            const auto localJ = partsIn(c.uf, "J", true);
            const auto remoteJ = partsIn(c.uf, "J", false);
            const auto remoteF = partsIn(c.uf, "F", false);
            const auto localF = partsIn(c.uf, "F", true);
            std::deque<Issued> lastIn, lastOut;

            auto dayDate = [&](int day) { return first + static_cast<double>(day - 1); };
            auto saleItems = [&](bool interstate, const std::string& destUf, bool consumer, bool st, int cfop) {
                std::vector<DocumentItemSpec> its;
                int n = 1 + static_cast<int>(rng.raw() % 4);
                for (int k = 0; k < n; ++k) {
                    const ItemInfo& info = itemOf(c.products[rng.raw() % c.products.size()]);
                    DocumentItemSpec it;
                    it.material = info.codigo;
                    it.quantidade = rng.range(1, info.preco > 1000 ? 2 : 120);
                    it.valorUnitario = platform::roundHalfAway(info.preco * (0.9 + 0.2 * rng.unit()), 2);
                    it.cfop = cfop;
                    it.aliquotaIcms = interstate ? interstateRate(c.uf, destUf, info.origem) : rate;
                    it.cstIcms = std::to_string(info.origem) + "00";
                    if (c.uf == "MS" && !interstate) {  // basic-basket reduction of the base
                        it.cstIcms = std::to_string(info.origem) + "20";
                        it.reducaoBase = 41.18;
                    }
                    if (c.uf == "MT" && !interstate && !consumer) {  // deferred internal grain sales
                        it.cstIcms = std::to_string(info.origem) + "51";
                    }
                    if (st && !interstate) {
                        it.cstIcms = std::to_string(info.origem) + "10";
                        it.mvaSt = 70;
                        it.aliquotaIcmsSt = rate;
                    }
                    if (c.ipi > 0) {
                        it.cstIpi = "50";
                        it.aliquotaIpi = c.ipi;
                    }
                    if (consumer && interstate && difalEra) {
                        it.aliquotaDifalDestino = internalRate(destUf);
                        it.aliquotaFcp = fcpRate(destUf);
                    }
                    if (cfop / 1000 == 7) {  // exports are outside the ICMS
                        it.cstIcms = std::to_string(info.origem) + "41";
                        it.aliquotaIcms = 0;
                        it.cstIpi = it.cstIpi.empty() ? "" : "53";
                        it.aliquotaIpi = 0;
                        it.cstPis = "08";
                        it.aliquotaPis = 0;
                        it.cstCofins = "08";
                        it.aliquotaCofins = 0;
                    }
                    its.push_back(it);
                }
                return its;
            };
            auto purchaseItems = [&](bool interstate, const std::string& fromUf, int cfop, bool simples, bool useConsumption) {
                std::vector<DocumentItemSpec> its;
                int n = 1 + static_cast<int>(rng.raw() % 3);
                for (int k = 0; k < n; ++k) {
                    const ItemInfo& info = itemOf(c.materials[rng.raw() % c.materials.size()]);
                    DocumentItemSpec it;
                    it.material = info.codigo;
                    it.quantidade = rng.range(1, info.preco > 10000 ? 1 : info.preco > 100 ? 10 : 2000);
                    it.valorUnitario = platform::roundHalfAway(info.preco * (0.9 + 0.2 * rng.unit()), 2);
                    it.cfop = cfop;
                    it.aliquotaIcms = interstate ? interstateRate(fromUf, c.uf, info.origem) : rate;
                    it.cstIcms = std::to_string(info.origem) + "00";
                    if (simples) {
                        it.csosn = "101";
                        it.aliquotaIcms = 0;
                    }
                    if (useConsumption && interstate) {
                        it.diferencialAliquota = rate - it.aliquotaIcms;
                        it.codigoAjusteDifal = c.uf + "40000001";
                    }
                    it.cstIpi = "00";
                    it.aliquotaIpi = info.preco > 10000 ? 5 : 0;
                    it.cstPis = "50";
                    it.cstCofins = "50";
                    its.push_back(it);
                }
                return its;
            };

            for (int k = 0; k < count; ++k) {
                DocumentSpec d;
                d.empresa = c.codigo;
                const int day = 1 + static_cast<int>(rng.raw() % static_cast<std::uint64_t>(days));
                d.emissao = dayDate(day);
                const double r = rng.unit();
                bool outgoing = true;
                if (r < 0.38) {  // internal sale to a company
                    d.participante = rng.pick(localJ.empty() ? remoteJ : localJ);
                    d.itens = saleItems(false, c.uf, false, c.st, c.st ? 5401 : 5101);
                } else if (r < 0.56) {  // interstate sale to a company
                    d.participante = rng.pick(remoteJ);
                    std::string uf = ufOf(d.participante);
                    d.itens = saleItems(true, uf, false, false, 6101);
                } else if (r < 0.60) {  // interstate sale to a consumer (DIFAL)
                    d.participante = rng.pick(remoteF);
                    std::string uf = ufOf(d.participante);
                    d.itens = saleItems(true, uf, true, false, 6107);
                } else if (r < 0.66) {  // consumer sale inside the state
                    d.participante = rng.pick(localF.empty() ? remoteF : localF);
                    if (nfceEra && !localF.empty()) {
                        d.modelo = "65";
                        d.serie = "1";
                    }
                    d.itens = saleItems(false, c.uf, true, false, 5101);
                    if (localF.empty()) d.itens = saleItems(true, ufOf(d.participante), true, false, 6107);
                } else if (r < 0.67) {  // export
                    d.participante = foreignId;
                    d.itens = saleItems(false, "EX", false, false, 7101);
                } else if (r < 0.70) {  // return of a purchase
                    if (!lastIn.empty()) {
                        const Issued& ref = lastIn[rng.raw() % lastIn.size()];
                        d.participante = ref.participante;
                        d.devolveNota = ref.id;
                        DocumentItemSpec it = ref.item;
                        it.quantidade = std::max(1.0, std::floor(it.quantidade / 2));
                        it.cfop = it.cfop / 1000 == 2 ? 6202 : 5202;
                        it.diferencialAliquota = 0;
                        it.codigoAjusteDifal.clear();
                        d.itens = {it};
                        d.observacoes = "Devolução parcial de mercadoria recebida com avaria.";
                    } else {
                        d.participante = rng.pick(localJ.empty() ? remoteJ : localJ);
                        d.itens = saleItems(false, c.uf, false, false, 5101);
                    }
                } else {
                    outgoing = false;
                    d.saida = false;
                    const int dEntry = std::min(days, day + static_cast<int>(rng.raw() % 3));
                    d.entradaSaida = dayDate(dEntry);
                    if (r < 0.88) {  // purchase
                        bool interstate = rng.unit() < 0.45;
                        d.participante = rng.pick(interstate ? remoteJ : (localJ.empty() ? remoteJ : localJ));
                        std::string uf = ufOf(d.participante);
                        interstate = uf != c.uf;
                        bool simples = rng.unit() < 0.12;
                        d.itens = purchaseItems(interstate, uf, interstate ? 2101 : 1101, simples, false);
                        if (simples)
                            d.observacoes = "Documento emitido por ME ou EPP optante pelo Simples Nacional. Permite o "
                                            "aproveitamento do crédito de ICMS.";
                    } else if (r < 0.92) {  // use and consumption from another state
                        d.participante = rng.pick(remoteJ);
                        std::string uf = ufOf(d.participante);
                        d.itens = purchaseItems(true, uf, 2556, false, true);
                        for (auto& it : d.itens) it.material = items[20].codigo;  // office paper
                        d.observacoesLivro = {"Dif. Aliquota no vr de uso e consumo - recolhimento no período"};
                    } else if (r < 0.95) {  // import
                        d.participante = foreignId;
                        d.itens = purchaseItems(false, c.uf, 3101, false, false);
                        for (auto& it : d.itens) {
                            it.cstIcms = "100";
                            it.aliquotaIcms = rate;
                        }
                        d.emitente = 0;
                        d.origem = "ES";
                    } else if (!lastOut.empty()) {  // a customer returns a sale
                        const Issued& ref = lastOut[rng.raw() % lastOut.size()];
                        d.participante = ref.participante;
                        d.devolveNota = ref.id;
                        DocumentItemSpec it = ref.item;
                        it.quantidade = std::max(1.0, std::floor(it.quantidade / 3));
                        it.cfop = it.cfop / 1000 == 6 ? 2201 : 1201;
                        it.aliquotaDifalDestino = 0;
                        it.aliquotaFcp = 0;
                        d.itens = {it};
                        d.origem = "DS";
                        for (const auto& pt : parts)  // a person's return comes in on the company's own document
                            if (pt.id == d.participante && pt.tipo == "F") d.emitente = 0;
                    } else {
                        d.participante = rng.pick(localJ.empty() ? remoteJ : localJ);
                        d.itens = purchaseItems(false, c.uf, 1101, false, false);
                    }
                }
                if (outgoing) {
                    double s = rng.unit();
                    if (s < 0.02) d.situacaoNfe = "C";
                    else if (s < 0.025) d.situacaoNfe = "G";
                    else if (s < 0.035 && d.modelo == "55") d.formaEmissao = 5;  // issued in contingency (FS-DA)
                }
                if (rng.unit() < 0.08 && d.observacoes.empty())
                    d.observacoes = fmt::format("Pedido {} - entrega programada.", rng.range(10000, 99999));
                auto id = w.document(d);
                ++sum.documents;
                sum.documentItems += static_cast<std::int64_t>(d.itens.size());
                if (d.situacaoNfe == "A" && d.devolveNota == 0 && d.modelo == "55") {
                    auto& q = outgoing ? lastOut : lastIn;
                    if (d.participante != foreignId) q.push_back(Issued{id, d.participante, d.itens.front()});
                    if (q.size() > 40) q.pop_front();
                }
            }

            if (c.codigo == 1) {
                // A forklift bought for the plant: its ICMS is credited through the CIAP, 1/48 a month.
                DocumentSpec d;
                d.empresa = c.codigo;
                d.saida = false;
                d.participante = localJ.front();
                d.emissao = dayDate(3);
                d.entradaSaida = dayDate(4);
                DocumentItemSpec it;
                it.material = items[22].codigo;
                it.valorUnitario = 128000;
                it.cfop = 1551;
                it.aliquotaIcms = rate;
                it.cstPis = "50";
                it.cstCofins = "50";
                d.itens = {it};
                auto nf = w.document(d);
                ++sum.documents;
                ++sum.documentItems;
                const double icms = computeTaxes(it).icms;
                Params p;
                p.set("nf", nf);
                p.set("e", c.codigo);
                p.set("d", dayDate(4));
                p.set("icms", icms);
                p.set("parcela", platform::roundHalfAway(icms / 48, 2));
                exec("INSERT INTO OBRIX_GER.OBJETO_CUSTO (ID_OBJETO_CUSTO, CODIGO_EMPRESA, CODIGO, DESCRICAO, ATIVO, "
                     "DATA_CADASTRO) VALUES (1, :e, '1.02.003', 'Expedição e armazenagem', 1, TO_DATE('02/01/2009', "
                     "'DD/MM/YYYY'))", p);
                exec("INSERT INTO OBRIX_FIS.CATEGORIA_BEM (ID_CATEGORIA_BEM, DESCRICAO, ID_CONTA_AQUISICAO) "
                     "VALUES (1, 'Máquinas e equipamentos', 7)", p);
                exec("INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, ID_CATEGORIA_BEM, "
                     "ID_OBJETO_CUSTO, SEQUENCIAL_ITEM_ENTRADA, LOCALIZACAO, VIDA_UTIL, DATA_AQUISICAO, VALOR) "
                     "SELECT 1, :e, 'IMB-000157', 'Empilhadeira elétrica 2,5 t', 1, 1, I.SEQUENCIAL_ITEM_ENTRADA, "
                     "'Galpão de expedição', 10, :d, I.QUANTIDADE * I.VALOR_UNITARIO FROM OBRIX_MAT.ITEM_ENTRADA I "
                     "JOIN OBRIX_NFE.ITEM_NOTA N ON N.ID_ITEM_NOTA = I.ID_ITEM_NOTA WHERE N.ID_NOTA_FISCAL = :nf", p);
                exec("INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
                     "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (1, 1, :d, 1, :parcela, :icms, 1)", p);
                // The product's description changed during the month (EFD 0205).
                Params h;
                h.set("chave", std::to_string(c.products.front()));
                h.set("d", dayDate(std::min(days, 10)));
                exec("INSERT INTO OBRIX.PARAMETRO_LOG (ID_PARAMETRO_LOG, TABELA, CAMPO, CHAVE, VALOR_ANTERIOR, "
                     "VALOR_NOVO, DATA, USUARIO) VALUES (1, 'OBRIX_VEN.PRODUTO', 'DESCRICAO', :chave, "
                     "'Biscoito recheado de chocolate 130 g', 'Biscoito recheado de chocolate 140 g', :d, 'CADASTRO')", h);
                exec("INSERT INTO OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA (ID_PARAMETROS_NFE_CONTINGENCIA, CODIGO_EMPRESA, "
                     "COD_DISP, COD_MOD, SER, NUMERO_AUTORIZACAO) VALUES (1, 1, '01', '55', '1', "
                     "'Autorização FS-DA 2009/000157')");
            }

            // Freight (CT-e) and electricity bill of the month.
            const int freights = std::max(1, count / 200);
            for (int k = 0; k < freights; ++k) {
                DocumentSpec d;
                d.empresa = c.codigo;
                d.saida = false;
                d.modelo = "57";
                d.participante = carrierId;
                int day = 1 + static_cast<int>(rng.raw() % static_cast<std::uint64_t>(days));
                d.emissao = dayDate(day);
                d.entradaSaida = d.emissao;
                DocumentItemSpec it;
                it.descricao = "Serviço de transporte rodoviário de cargas";
                it.unidade = "UN";
                it.valorUnitario = platform::roundHalfAway(800 + 2400 * rng.unit(), 2);
                bool interstate = c.uf != "SP";
                it.cfop = interstate ? 2352 : 1352;
                it.aliquotaIcms = interstate ? interstateRate("SP", c.uf, 0) : 12;
                it.cstPis = "50";
                it.cstCofins = "50";
                d.itens = {it};
                w.document(d);
                Params p;
                p.set("cidade", std::string(cityOf("SP").ibge));
                p.set("dest", std::string(cityOf(c.uf).ibge));
                p.set("id", conn.selectValue("SELECT MAX(ID_NOTA_FISCAL) FROM OBRIX_NFE.NOTA_FISCAL"));
                exec("UPDATE OBRIX_NFE.NOTA_FISCAL SET MUNICIPIO_ORIGEM_FRETE = :cidade, MUNICIPIO_DESTINO_FRETE = :dest "
                     "WHERE ID_NOTA_FISCAL = :id", p);
                ++sum.documents;
                ++sum.documentItems;
            }
            {
                DocumentSpec d;
                d.empresa = c.codigo;
                d.saida = false;
                d.modelo = "06";
                d.serie = "U";
                d.participante = utilities[c.uf];
                d.emissao = dayDate(std::min(days, 10));
                d.entradaSaida = dayDate(std::min(days, 12));
                d.codigoTipoLigacao = 3;
                d.codigoGrupoTensao = 4;
                DocumentItemSpec it;
                it.descricao = "Energia elétrica - consumo do mês";
                it.unidade = "KWH";
                it.quantidade = rng.range(18000, 64000);
                it.valorUnitario = 0.72;
                it.cfop = 1252;
                it.aliquotaIcms = rate;
                it.cstPis = "50";
                it.cstCofins = "50";
                d.itens = {it};
                w.document(d);
                ++sum.documents;
                ++sum.documentItems;
            }
        }
        // Opening stock of the month and the current stock per warehouse.
        {
            std::int64_t next = conn.selectValue("SELECT NVL(MAX(ID_CONTA_CORRENTE_ESTOQUE), 0) + 1 FROM "
                                                 "OBRIX_MAT.CONTA_CORRENTE_ESTOQUE").asInt64();
            for (const auto& c : companies) {
                Params q;
                q.set("e", c.codigo);
                auto alm = conn.selectValue("SELECT MIN(CODIGO_ALMOXARIFADO) FROM OBRIX_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA = :e", q);
                if (alm.isNull()) continue;
                std::vector<std::int64_t> stocked = c.products;
                stocked.insert(stocked.end(), c.materials.begin(), c.materials.end());
                for (auto m : stocked) {
                    const ItemInfo& info = itemOf(m);
                    // More than the month can take out: a sale has at most 4 items of at most 120
                    // units (2 of the costly goods).
                    double qty = info.preco > 1000 ? 3.0 * o.documents + 100 : 130.0 * o.documents + 1000;
                    Params p;
                    p.set("id", next++);
                    p.set("e", c.codigo);
                    p.set("alm", alm);
                    p.set("m", m);
                    p.set("d", first - 1.0);
                    p.set("q", qty);
                    p.set("v", platform::roundHalfAway(qty * info.preco * 0.6, 2));
                    exec("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
                         "CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR, ORIGEM) "
                         "VALUES (:id, :e, :alm, :m, :d, 'E', :q, :v, 'SI')", p);
                }
            }
            exec("INSERT INTO OBRIX_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, PESO) "
                 "SELECT CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SUM(DECODE(OPERACAO, 'E', QUANTIDADE, -QUANTIDADE)), "
                 "SUM(DECODE(OPERACAO, 'E', QUANTIDADE, -QUANTIDADE)) FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE "
                 "GROUP BY CODIGO_ALMOXARIFADO, CODIGO_MATERIAL");
        }
        generateDemoGia(conn, o, sum);
        conn.commit();
    } catch (...) {
        if (conn.inTransaction()) conn.rollback();
        throw;
    }
    sum.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return sum;
}

}  // namespace erpdb
