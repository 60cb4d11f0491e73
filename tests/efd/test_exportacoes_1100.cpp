// The exports of the period in block 1 of the view-based codes: written from the invoice and the
// notes its containers carry whether or not a sales order names them, one 1100 per declaration
// and export registration with each note item once in 1105 (guide 3.1.8, register 1100: "um
// registro 1100 para cada RE"), and an invoice without what the register requires listed as an
// inconsistency of the run instead of written with empty fields. Against plain SQL over the notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "support/listagem.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Codigo {
    const char* codigo;
    int ano, mes;
};

// Two invoices of one declaration (DE 2241187650 with its registration), neither naming a sales
// order, their containers naming none either: the first's containers carry notes 1 (two items) and
// 2 (one item twice), the second's note 1 again. A third invoice has no declaration number. The
// customer abroad is in the United States (BACEN 2496, SISCOMEX 249); those invoices name no
// country. A fourth invoice, of another declaration, names its own (SISCOMEX 160) and carries
// note 4.
TEST(EfdExportacoes, AnExportWithoutSalesOrderIsOneLinePerDeclaration) {
    const Codigo casos[] = {
        {"005", 2012, 5}, {"009", 2015, 11}, {"013", 2019, 11}, {"016", 2022, 11}, {"018", 2024, 11}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        erpdb::Fixture f;
        auto& c = f.connection();
        const int empresa = f.company({.razaoSocial = "Alfa Exportadora Ltda"});
        const auto apuracao = f.assessment({.empresa = empresa, .ano = k.ano, .mes = k.mes});
        Contador(f);
        const auto cliente = f.participant(
            {.nome = "Pacific Harbor Trading Inc.", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
        const auto cafe =
            f.item({.codigoProduto = "auto", .nome = "Café em grão", .unidade = "KG", .tipoMaterial = "P"});
        const auto soja =
            f.item({.codigoProduto = "auto", .nome = "Soja em grão", .unidade = "KG", .tipoMaterial = "P"});
        const auto nota = [&](std::vector<std::int64_t> itens) {
            erpdb::DocumentSpec d{
                .empresa = empresa, .participante = cliente, .emissao = DateTime::fromCivil(k.ano, k.mes, 5)};
            d.itens.clear();
            for (const auto m : itens)
                d.itens.push_back({.material = m, .quantidade = 1000, .cfop = 7101});
            const auto id = f.document(d);
            return c
                .selectValue(
                    "SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                    std::to_string(id))
                .asString();
        };
        const std::string n1 = nota({cafe, soja}), n2 = nota({cafe, cafe}), n3 = nota({soja}),
                          n4 = nota({cafe});
        const std::string a4 = std::to_string(k.ano), m2 = (k.mes < 10 ? "0" : "") + std::to_string(k.mes);
        const auto dia = [&](int d) {
            return "TO_DATE('" + std::to_string(d) + "/" + m2 + "/" + a4 + "', 'DD/MM/YYYY')";
        };
        const auto invoice = [&](int id, const std::string& declaracao, const std::string& pais = "NULL") {
            c.execute("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_INVOICE, DATA_BL, "
                      "NUMERO_BL, NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE, DATA_AVERBACAO_SD, "
                      "CODIGO_PAIS) VALUES (" +
                      std::to_string(id) + ", " + std::to_string(empresa) + ", 'INV-" + std::to_string(id) +
                      "', " + dia(15 + id / 4) + ", 'MSCU778120" + std::to_string(id) + "', " + declaracao +
                      ", " + dia(14) + ", '24/1187650-001', " + dia(20) + ", " + pais + ")");
        };
        const auto container = [&](int id, int inv, const std::string& ns) {
            c.execute(
                "INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_NOTA_SAIDA) VALUES (" +
                std::to_string(id) + ", " + std::to_string(inv) + ", " + ns + ")");
        };
        invoice(1, "'2241187650'");
        invoice(2, "'2241187650'");
        invoice(3, "NULL");
        invoice(4, "'2241187651'", "'160'");
        // The registration's own date, where the invoice holds it, is the one DT_RE declares (as the
        // Sintegra's record 85 does); the fourth invoice holds none and keeps its bill of lading's.
        c.execute("UPDATE OBRIX_VEN.INVOICE SET DATA_RE = " + dia(13) + " WHERE ID_INVOICE = 1");
        container(1, 1, n1);
        container(2, 1, n2);
        container(3, 2, n1);
        container(4, 3, n3);
        container(5, 4, n4);

        TempDir dir;
        Gera(c, Opcoes(empresa, apuracao, (dir / "efd.txt").string(), k.ano, k.mes),
             efd::PerfilEFD(k.codigo));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", k.codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, k.codigo), std::vector<std::string>{});
        ASSERT_EQ(a.Registros("1100").size(), 2u);
        const auto l1100 = a.Registros("1100")[0];
        EXPECT_EQ(l1100.Campo("IND_DOC"), "0");
        EXPECT_EQ(l1100.Campo("NRO_DE"), "2241187650");
        EXPECT_EQ(l1100.Campo("NRO_RE"), "241187650001");
        EXPECT_EQ(l1100.Campo("PAIS"), "249");
        EXPECT_EQ(l1100.Campo("DT_AVB"), "20" + m2 + a4);
        EXPECT_EQ(l1100.Campo("DT_RE"), "13" + m2 + a4);
        EXPECT_EQ(l1100.Campo("DT_CHC"), "15" + m2 + a4);
        EXPECT_EQ(a.Registros("1100")[1].Campo("NRO_DE"), "2241187651");
        EXPECT_EQ(a.Registros("1100")[1].Campo("DT_RE"), "16" + m2 + a4);
        EXPECT_EQ(a.Registros("1100")[1].Campo("PAIS"), "160");
        // Every item of notes 1, 2 and 4 once, by plain SQL over the notes.
        std::vector<std::string> esperado, escrito;
        auto cur = c.openCursor(
            "SELECT DISTINCT N.DOCUMENTO, NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) "
            "FROM OBRIX_MAT.NOTA_SAIDA S JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
            "S.ID_NOTA_FISCAL JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
            "WHERE S.SEQUENCIAL_NOTA_SAIDA IN (" +
            n1 + ", " + n2 + ", " + n4 + ")");
        while (cur.next())
            esperado.push_back(cur.value(0).asString() + "|" + cur.value(1).asString());
        for (const auto& l : a.Registros("1105"))
            escrito.push_back(l.Campo("NUM_DOC") + "|" + l.Campo("COD_ITEM"));
        std::sort(esperado.begin(), esperado.end());
        std::sort(escrito.begin(), escrito.end());
        EXPECT_EQ(esperado.size(), 4u);
        EXPECT_EQ(escrito, esperado);
        if (!a.Registros("1010").empty()) {
            EXPECT_EQ(a.Registros("1010")[0].Campo("IND_EXP"), "S");
        }
        // The third invoice, and only it, is listed with what it lacks.
        const DateTime inicio = DateTime::fromCivil(k.ano, k.mes, 1);
        EXPECT_EQ(LinhasDaSecao(c, efd::PerfilEFD(k.codigo), inicio, platform::lastDayOfMonth(inicio),
                                "Exportações sem os Dados do Registro 1100 (não escritas)", "RG_INSCRICAO"),
                  std::vector<std::string>{"INV-3: número da declaração"});
    }
}

} // namespace
