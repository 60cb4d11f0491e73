// Layouts "010" to "014" over one fixture period: the files of two consecutive codes differ exactly
// where their register tables and rows say, nothing else. Block 9 and the X990 lines follow the
// counts, so they are left out of the comparison; every other line is compared as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "efd/layouts/blocos.h"
#include "efd_fixture.h"
#include "mes_de_teste.h"
#include "support/comparacao_efd.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// One month of one company: the shared month (mes_de_teste.h), its incoming items stated as
// physically received (IND_MOV 0), a sale to a consumer of another state with the destination's
// DIFAL and fund, a carrier's CT-e, and a card sale of 60.00 that the shared month's operator
// took but charged by the tariff of a payment institution.
struct Mes {
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110042490114"});
    long long apuracao = f.assessment({.empresa = empresa, .ano = 2019, .mes = 11});
    std::int64_t operadora = 0, instituicao = 0;

    Mes() {
        const MesDeTeste m = EscreveMesDeTeste(f, empresa, 2019, "0100100");
        const auto material = m.material;
        operadora = m.operadora;
        f.connection().execute("UPDATE OBRIX_NFE.ITEM_NOTA SET IND_MOV = 0 WHERE TIPO_DOCUMENTO = 0");
        instituicao = f.participant({.nome = "Instituição de Pagamento SA"});
        platform::db::Params p;
        p.set("e", empresa);
        p.set("o", operadora);
        p.set("i", instituicao);
        p.set("d", DateTime::fromCivil(2019, 11, 21));
        f.connection().execute("INSERT INTO OBRIX_PDV.CARTAO_TARIFA (ID_CARTAO_TARIFA, ID_ENTIDADE, "
                               "TIPO_CREDITO_DEBITO, PERCENTUAL) VALUES (1, :i, 'C', 3.1)",
                               p);
        f.connection().execute("INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, NUMERO_CUPOM, DATA, "
                               "VALOR) VALUES (2, :e, '2', :d, 60)",
                               p);
        f.connection().execute("INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
                               "CARTAO_OPERADORA, CARTAO_TARIFA, VALOR, ID_CARTAO_TARIFA) VALUES "
                               "(2, 2, :o, 1.86, 60, 1)",
                               p);
        const auto consumidor = f.participant({.nome = "Consumidor Final", .tipo = "F", .uf = "MG"});
        f.document({.empresa = empresa,
                    .participante = consumidor,
                    .emissao = DateTime::fromCivil(2019, 11, 12),
                    .itens = {{.material = material,
                               .quantidade = 1,
                               .valorUnitario = 80,
                               .cfop = 6108,
                               .aliquotaIcms = 12,
                               .aliquotaDifalDestino = 18,
                               .aliquotaFcp = 2}}});
        // A carrier's CT-e of the purchase's freight (D100).
        const auto transportadora = f.participant({.nome = "Transportes Ltda", .uf = "MG"});
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = transportadora,
                    .modelo = "57",
                    .emissao = DateTime::fromCivil(2019, 11, 4),
                    .itens = {{.quantidade = 1, .valorUnitario = 40, .cfop = 2353, .aliquotaIcms = 12}}});
    }
    ArquivoEFD Gera(const std::string& leiaute) {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), 2019, 11),
                      efd::PerfilEFD(leiaute));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{}) << leiaute;
        return a;
    }
};

bool Comparada(const LinhaEFD& l) {
    return l.Reg()[0] != '9' && l.Reg().substr(1) != "990";
}

// The registers of the lines only one of the two files has.
std::set<std::string> RegistrosDiferentes(const ArquivoEFD& a, const ArquivoEFD& b) {
    std::set<std::string> v;
    for (const auto& d : DiferencasEFD(a, b, Comparada))
        v.insert(d.substr(1, d.find('|') == std::string::npos ? std::string::npos : d.find('|') - 1));
    return v;
}

TEST(EfdLeiautes010a014, ConsecutiveCodesDifferOnlyWhereTheirTablesAndRowsSay) {
    Mes mes;
    std::map<std::string, ArquivoEFD> arquivos;
    for (const char* leiaute : {"010", "011", "012", "013", "014"})
        arquivos.emplace(leiaute, mes.Gera(leiaute));
    using Regs = std::set<std::string>;
    struct Caso {
        std::string de, para;
        Regs registros; // the registers of the lines that differ
    };
    const Caso casos[] = {
        // COD_VER; 0200 gains CEST; E310 of the DIFAL/FCP assessment in 22 fields.
        {"010", "011", {"0000", "0200", "E310"}},
        // COD_VER; D100 gains the municipalities of origin and destination.
        {"011", "012", {"0000", "D100"}},
        // COD_VER; block B (its frame: B001 with no data, its B990 left out here); C170 with
        // VL_ABAT_NT; 1010 with three more indicators; the card sale of the institution's tariff
        // in 1600 under the institution, which 0150 then lists.
        {"012", "013", {"0000", "0150", "B001", "C170", "1010", "1600"}},
        // COD_VER; 0002; 1010 with IND_REST_RESSARC; 1600 per the receipts' own operator, as up
        // to "012" (the table of "014" has 1600 too).
        {"013", "014", {"0000", "0002", "0150", "1010", "1600"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de + " -> " + c.para);
        EXPECT_EQ(RegistrosDiferentes(arquivos.at(c.de), arquivos.at(c.para)), c.registros);
    }
    // What stays: the card sales in 1600 up to "014", under the participant 0150 lists: one
    // operator with 150.00 + 60.00 by hand, but in "013" the 60.00 of the institution's tariff
    // under the institution.
    const std::string op = std::to_string(mes.operadora), ip = std::to_string(mes.instituicao);
    using Linhas = std::vector<std::vector<std::string>>;
    const Linhas porOperadora = {{"1600", op, "210,00", "0,00"}};
    const std::map<std::string, Linhas> esperado1600 = {
        {"010", porOperadora},
        {"011", porOperadora},
        {"012", porOperadora},
        {"013", {{"1600", op, "150,00", "0,00"}, {"1600", ip, "60,00", "0,00"}}},
        {"014", porOperadora}};
    for (const auto& [leiaute, linhas] : esperado1600) {
        SCOPED_TRACE(leiaute);
        Linhas lidas;
        for (const auto& l : arquivos.at(leiaute).Registros("1600"))
            lidas.push_back(l.Campos);
        EXPECT_EQ(lidas, linhas);
        const auto participantes = arquivos.at(leiaute).Valores("0150", "COD_PART");
        for (const auto& l : linhas)
            EXPECT_NE(std::find(participantes.begin(), participantes.end(), l[1]), participantes.end());
    }
    // C170's IND_MOV of the incoming items, stated 0: every code writes the item's own (the
    // physical movement, C170 field 09 of every guide).
    const std::map<std::string, std::string> indMov = {
        {"010", "0"}, {"011", "0"}, {"012", "0"}, {"013", "0"}, {"014", "0"}};
    for (const auto& [leiaute, valor] : indMov)
        for (const auto& v : arquivos.at(leiaute).Valores("C170", "IND_MOV"))
            EXPECT_EQ(v, valor) << leiaute;
}

} // namespace
