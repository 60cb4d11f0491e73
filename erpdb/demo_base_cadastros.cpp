// The base demo's registers: items, companies and partners.
#include <cmath>
#include <cstdlib>

#include "erpdb/text.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"

#include "erpdb/demo_internal.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::demo {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

void insereItens(DemoBase& b) {
    auto& w = b.w;
    auto& items = b.items;
    auto& genreIds = b.genreIds;
    struct ItemDef {
        const char* nome;
        const char* unidade;
        const char* ncm;
        const char* cest;
        int origem;
        const char* tipoEfd;
        bool produto;
        double preco;
        double ipi;                // TIPI rate an industrial supplier charges
        const char* cstIpiEntrada; // entry CST of an input for industrialisation
    };
    static const ItemDef itemDefs[] = {
        {"Biscoito recheado de chocolate 140 g", "CX", "19053100", "1705600", 0, "04", true, 86.40, 0, "01"},
        {"Macarrão espaguete 500 g", "FD", "19021900", "1704900", 0, "04", true, 58.90, 0, "01"},
        {"Molho de tomate tradicional 340 g", "CX", "21032010", "1703000", 0, "04", true, 72.00, 0, "01"},
        {"Farinha de trigo tipo 1 5 kg", "FD", "11010010", "1706200", 0, "04", true, 95.50, 0, "01"},
        {"Carne bovina resfriada - traseiro", "KG", "02013000", "", 0, "04", true, 32.80, 0, "03"},
        {"Charque bovino embalado 500 g", "CX", "02102000", "", 0, "04", true, 210.00, 0, "03"},
        {"Soja em grãos", "TON", "12019000", "", 0, "04", true, 2150.00, 0, "03"},
        {"Milho em grãos", "TON", "10059010", "", 0, "04", true, 980.00, 0, "03"},
        {"Tecido plano de algodão", "M", "52081200", "", 0, "04", true, 18.75, 0, "01"},
        {"Camiseta de malha de algodão", "UN", "61091000", "2806300", 0, "04", true, 24.90, 0, "01"},
        {"Refrigerante de cola 2 L", "FD", "22021000", "0300700", 0, "04", true, 41.40, 0, "01"},
        {"Água mineral sem gás 500 ml", "FD", "22011000", "0300100", 0, "04", true, 14.40, 0, "01"},
        {"Trator agrícola 75 cv", "UN", "87019100", "", 2, "00", true, 189000.00, 0, "01"},
        {"Bomba hidráulica centrífuga", "UN", "84137080", "", 1, "00", true, 7450.00, 0, "01"},
        {"Trigo em grão", "KG", "10019900", "", 0, "01", false, 1.62, 0, "03"},
        {"Açúcar cristal", "KG", "17019900", "", 0, "01", false, 3.10, 0, "01"},
        {"Embalagem plástica laminada", "UN", "39232190", "", 0, "02", false, 0.42, 9.75, "00"},
        {"Caixa de papelão ondulado", "UN", "48191000", "", 0, "02", false, 2.35, 0, "01"},
        {"Óleo de soja refinado", "L", "15079011", "", 0, "01", false, 7.80, 0, "01"},
        {"Algodão em pluma", "KG", "52010020", "", 0, "01", false, 9.40, 0, "01"},
        {"Papel sulfite A4 (pacote)", "PCT", "48025610", "", 0, "07", false, 27.50, 0, "01"},
        {"Luvas de proteção nitrílica", "PAR", "40151900", "", 0, "07", false, 6.90, 0, "01"},
        {"Empilhadeira elétrica 2,5 t", "UN", "84271019", "", 1, "08", false, 128000.00, 0, "01"},
        {"Peças de reposição para máquinas", "UN", "84314929", "", 5, "00", false, 315.00, 0, "01"}};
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
        items.push_back(ItemInfo{code, d.origem, d.preco, d.ncm, d.tipoEfd, d.ipi, d.cstIpiEntrada});
        Params p;
        p.set("m", code);
        p.set("g", genreIds.count(std::string(d.ncm).substr(0, 2))
                       ? Variant(genreIds[std::string(d.ncm).substr(0, 2)])
                       : Variant());
        p.set("a", 18.0);
        b.exec(erpdbSql().text("demo/material_genero_aliquota"), p);
    }
    // Unit conversions: the unit a material is also traded in, and its factor.
    static const std::pair<int, std::pair<const char*, double>> conversions[] = {
        {0, {"UN", 1.0 / 24}}, {1, {"UN", 1.0 / 20}},  {3, {"KG", 0.2}}, {6, {"SC", 0.06}}, {7, {"SC", 0.06}},
        {10, {"UN", 1.0 / 6}}, {11, {"UN", 1.0 / 12}}, {14, {"SC", 50}}, {15, {"SC", 50}},  {18, {"CX", 20}}};
    for (const auto& [idx, conv] : conversions) {
        Params p;
        p.set("m", items[static_cast<std::size_t>(idx)].codigo);
        p.set("u", conv.first);
        p.set("f", conv.second);
        b.exec(erpdbSql().text("demo/insere_conversao_unidade"), p);
    }
    b.sum.items = static_cast<int>(items.size());
}

void insereEmpresas(DemoBase& b) {
    auto& w = b.w;
    auto& rng = b.rng;
    auto& items = b.items;
    auto& companies = b.companies;
    auto& sum = b.sum;
    {
        std::string spCnpj = cnpjWithDigits("43215678", "0001");
        std::string spIe = stateRegistration(rng, "SP");
        // What each company buys: inputs for its production or goods for resale (items 14 to 19 and
        // 23), and material for its own use and consumption (20, 21). The forklift (22) is the São
        // Paulo plant's fixed asset, bought once.
        auto add = [&](int code, const char* razao, const char* fantasia, const std::string& uf,
                       std::string cnpj, std::string ie, const char* perfil, std::vector<int> prods,
                       std::vector<int> mats, std::vector<int> consumo, double ipi, bool st) {
            DemoCompany c{code, razao, fantasia, uf, std::move(cnpj), std::move(ie), perfil, {},
                          {},   {},    ipi,      st};
            for (int i : prods)
                c.products.push_back(items[static_cast<std::size_t>(i)].codigo);
            for (int i : mats)
                c.materials.push_back(items[static_cast<std::size_t>(i)].codigo);
            for (int i : consumo)
                c.consumo.push_back(items[static_cast<std::size_t>(i)].codigo);
            companies.push_back(std::move(c));
        };
        add(1, "Aurora Alimentos Industriais Ltda", "Aurora Alimentos", "SP", spCnpj, spIe, "A", {0, 1, 2, 3},
            {14, 15, 16, 17, 18}, {20, 21}, 0, false);
        add(2, "Aurora Alimentos Industriais Ltda - Faturamento", "Aurora Faturamento", "SP", spCnpj, spIe,
            "A", {0, 1, 2, 3}, {16, 17}, {20}, 0, false);
        add(3, "Pantanal Carnes e Derivados Ltda", "Pantanal Carnes", "MS",
            cnpjWithDigits("27654321", "0001"), stateRegistration(rng, "MS"), "A", {4, 5}, {16, 17}, {20, 21},
            0, false);
        add(4, "Cerrado Grãos e Insumos Agrícolas Ltda", "Cerrado Grãos", "MT",
            cnpjWithDigits("31987654", "0001"), stateRegistration(rng, "MT"), "B", {6, 7}, {23}, {20, 21}, 0,
            false);
        add(5, "Litoral Sul Têxtil S.A.", "Litoral Sul", "SC", cnpjWithDigits("45678123", "0001"),
            stateRegistration(rng, "SC"), "A", {8, 9}, {19, 16}, {20, 21}, 0, false);
        add(6, "Recôncavo Bebidas e Distribuição Ltda", "Recôncavo Bebidas", "BA",
            cnpjWithDigits("13579246", "0001"), stateRegistration(rng, "BA"), "A", {10, 11}, {15, 16, 17},
            {20}, 4, true);
        add(7, "Tapajós Máquinas e Equipamentos Ltda", "Tapajós Máquinas", "PA",
            cnpjWithDigits("24681357", "0001"), stateRegistration(rng, "PA"), "A", {12, 13}, {23}, {20, 21},
            5, false);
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
        b.exec(erpdbSql().text("demo/empresa_dados_fiscais"), p);
        Params q;
        q.set("id", c.codigo);
        q.set("e", c.codigo);
        b.exec(erpdbSql().text("demo/insere_parametro_livros"), q);
    }
    sum.companies = static_cast<int>(companies.size());
    {
        // The beverage distributor is registered as substitute taxpayer in Pernambuco.
        Params p;
        p.set("ie", stateRegistration(rng, "PE"));
        b.exec(erpdbSql().text("demo/insere_substituto_pe"), p);
    }
}

void insereParticipantes(DemoBase& b) {
    auto& w = b.w;
    auto& rng = b.rng;
    auto& parts = b.parts;
    auto& utilities = b.utilities;
    const auto& companies = b.companies;
    static const char* legalNames[] = {"Distribuidora Paulista de Alimentos Ltda",
                                       "Mercado Bom Preço Comércio Ltda",
                                       "Atacadão Central de Cereais Ltda",
                                       "Frigorífico Vale do Ivinhema Ltda",
                                       "Casa de Carnes Pantaneira Ltda",
                                       "Agropecuária Três Lagoas S.A.",
                                       "Cooperativa Agrícola do Planalto",
                                       "Armazéns Gerais Rondon Ltda",
                                       "Confecções Vale Europeu Ltda",
                                       "Malharia Catarinense Ltda",
                                       "Supermercados Baía de Todos os Santos Ltda",
                                       "Empório Soteropolitano Ltda",
                                       "Comercial Amazônia Peças Ltda",
                                       "Agroindústria Rio Tapajós Ltda",
                                       "Rede Carioca de Varejo S.A.",
                                       "Mineira Embalagens Industriais Ltda",
                                       "Moinho Paranaense de Trigo Ltda",
                                       "Gaúcha Distribuição de Bebidas Ltda",
                                       "Goiás Implementos Agrícolas Ltda",
                                       "Pernambuco Atacado de Alimentos Ltda",
                                       "Brasília Comercial Atacadista Ltda",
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
    static const char* personNames[] = {"Maria Aparecida Souza",      "João Carlos Pereira",
                                        "Ana Beatriz Lima",           "José Roberto Almeida",
                                        "Francisca das Chagas Rocha", "Antônio Marcos Ribeiro",
                                        "Luana Ferreira Gomes",       "Paulo Henrique Castro",
                                        "Juliana Martins Barros",     "Raimundo Nonato Silva"};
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
    b.foreignId = foreignId;
    parts.push_back({foreignId, "EX", "E"});
    auto addService = [&](const char* nome, const std::string& uf, const char* email = "") {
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
        s.email = email;
        return w.participant(s);
    };
    b.carrierId = addService("Transportadora Rota Certa Ltda", "SP");
    for (const auto& c : companies)
        if (!utilities.count(c.uf))
            utilities[c.uf] = addService(c.uf == "SP" ? "Companhia Energética Horizonte S.A."
                                                      : "Distribuidora de Energia Horizonte S.A.",
                                         c.uf);
    // The accounting office answers for the accountant's e-mail of register 0100.
    b.officeId = addService("Escritório Contábil Exatidão Ltda", "SP", "fiscal@exatidaocontabil.com.br");
    insereParticipantesDaPlanta(b);
    b.exec(erpdbSql().text("demo/insere_fornecedores"));
    b.sum.participants = static_cast<int>(parts.size() + 2 + utilities.size());
}

} // namespace erpdb::demo
