// The records under each C100 note of the first generation (layout codes "002", "003", "004"): a
// month of one company with a customer's return of an own sale, a paper note (model 01) sold with
// carriage, a delivery place and two instalments, soft drinks bought with ST before it, an import
// on a paper note, a sale with ISSQN and a note that replaces fiscal coupons; each code's file read
// back against its register table, its lines against the documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "efd/layouts/primeira_blocos.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/db/params.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::db::Params;

struct Mes {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Bebidas Ltda",
                             .cnpj = "11.222.333/0001-81",
                             .inscricaoEstadual = "110.042.490.114"});
    std::int64_t cliente =
        f.participant({.nome = "Mercado Bom Preço Ltda", .inscricaoEstadual = "114.863.441.110"});
    std::int64_t fornecedor =
        f.participant({.nome = "Refrigerantes do Vale Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t outroFornecedor =
        f.participant({.nome = "Águas da Serra Ltda", .inscricaoEstadual = "244.110.998.116"});
    std::int64_t transportadora =
        f.participant({.nome = "Transportes Rápidos Ltda", .inscricaoEstadual = "116.350.188.110"});
    std::int64_t exportador = f.participant({.nome = "Pacific Harbor Trading Inc.", .tipo = "E", .uf = "EX"});
    std::int64_t refrigerante =
        f.item({.nome = "Refrigerante de cola 2 L", .unidade = "FD", .ncm = "22021000"});
    std::int64_t agua = f.item({.nome = "Água mineral sem gás 500 ml", .unidade = "FD", .ncm = "22011000"});
    std::int64_t bomba = f.item({.nome = "Bomba hidráulica centrífuga", .ncm = "84137080"});
    std::int64_t venda, devolucao, compraSt, compraAgua, papel, importacao, servico, cupom;
    // With maisCompras, three more purchases of the soft drinks with ST: before the paper note's
    // day, on its day after it, and the day after it.
    std::int64_t compraAntes = 0, compraNoDia = 0, compraDepois = 0;

    explicit Mes(int a, bool maisCompras = false) : ano(a) {
        // Soft drinks under ST: bought from the manufacturer, who withheld the ST (no own credit).
        compraSt = f.document({.empresa = empresa,
                               .saida = false,
                               .participante = fornecedor,
                               .emissao = DateTime::fromCivil(ano, 11, 2),
                               .itens = {{.material = refrigerante,
                                          .quantidade = 100,
                                          .valorUnitario = 4.5,
                                          .cfop = 1403,
                                          .cstIcms = "010",
                                          .aliquotaIcms = 0,
                                          .mvaSt = 70}}});
        compraAgua = f.document({.empresa = empresa,
                                 .saida = false,
                                 .participante = outroFornecedor,
                                 .emissao = DateTime::fromCivil(ano, 11, 3),
                                 .itens = {{.material = agua,
                                            .quantidade = 50,
                                            .valorUnitario = 1.2,
                                            .cfop = 1403,
                                            .cstIcms = "010",
                                            .aliquotaIcms = 0,
                                            .mvaSt = 40}}});
        if (maisCompras) {
            const auto compra = [&](DateTime emissao, double quantidade) {
                return f.document({.empresa = empresa,
                                   .saida = false,
                                   .participante = fornecedor,
                                   .emissao = emissao,
                                   .itens = {{.material = refrigerante,
                                              .quantidade = quantidade,
                                              .valorUnitario = 4.8,
                                              .cfop = 1403,
                                              .cstIcms = "010",
                                              .aliquotaIcms = 0,
                                              .mvaSt = 70}}});
            };
            compraAntes = compra(DateTime::fromCivil(ano, 11, 8), 60);
            compraNoDia = compra(DateTime::fromCivil(ano, 11, 20, 18, 30), 30);
            compraDepois = compra(DateTime::fromCivil(ano, 11, 21), 80);
        }
        // Sold under ST (no ICMS), then partly returned by the customer on its own NF-e.
        venda = f.document({.empresa = empresa,
                            .participante = cliente,
                            .emissao = DateTime::fromCivil(ano, 11, 5),
                            .observacoes = "Mercadoria com ICMS retido por substituicao tributaria",
                            .itens = {{.material = refrigerante,
                                       .quantidade = 40,
                                       .valorUnitario = 7,
                                       .cfop = 5405,
                                       .cstIcms = "060",
                                       .aliquotaIcms = 0}}});
        devolucao = f.document({.empresa = empresa,
                                .saida = false,
                                .participante = cliente,
                                .emissao = DateTime::fromCivil(ano, 11, 12),
                                .origem = "DS",
                                .observacoes = "Devolução parcial da NF-e de 05/11: mercadoria\r\navariada",
                                .devolveNota = venda,
                                .itens = {{.material = refrigerante,
                                           .quantidade = 4,
                                           .valorUnitario = 7,
                                           .cfop = 1411,
                                           .cstIcms = "060",
                                           .aliquotaIcms = 0}}});
        // A paper note (model 01) to another state: carried by a carrier, delivered to a
        // delivery place, paid in two instalments; the soft drinks entered with ST, the water too.
        papel = f.document({.empresa = empresa,
                            .participante = cliente,
                            .modelo = "01",
                            .emissao = DateTime::fromCivil(ano, 11, 20),
                            .observacoes = "Pedido 4471",
                            .itens = {{.material = refrigerante,
                                       .quantidade = 10,
                                       .valorUnitario = 7,
                                       .cfop = 6404,
                                       .cstIcms = "060",
                                       .aliquotaIcms = 0},
                                      {.material = bomba,
                                       .quantidade = 1,
                                       .valorUnitario = 930,
                                       .cfop = 6102,
                                       .cstIcms = "000",
                                       .aliquotaIcms = 12}}});
        importacao = f.document({.empresa = empresa,
                                 .saida = false,
                                 .participante = exportador,
                                 .emitente = 0,
                                 .modelo = "01",
                                 .emissao = DateTime::fromCivil(ano, 11, 14),
                                 .itens = {{.material = bomba,
                                            .quantidade = 2,
                                            .valorUnitario = 3000,
                                            .cfop = 3102,
                                            .aliquotaIcms = 18}}});
        servico = f.document({.empresa = empresa,
                              .participante = cliente,
                              .modelo = "01",
                              .emissao = DateTime::fromCivil(ano, 11, 22),
                              .itens = {{.material = bomba, .valorUnitario = 500, .cfop = 5102}}});
        cupom = f.document({.empresa = empresa,
                            .participante = cliente,
                            .modelo = "01",
                            .emissao = DateTime::fromCivil(ano, 11, 25),
                            .observacoes = "Nota fiscal emitida em substituição ao cupom fiscal",
                            .itens = {{.material = agua,
                                       .quantidade = 2,
                                       .valorUnitario = 1.8,
                                       .cfop = 5929,
                                       .cstIcms = "060",
                                       .aliquotaIcms = 0}}});
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
        Executa("UPDATE OBRIX_VEN.CATEGORIA_PEDIDO SET EFD_REGISTROC110 = 1, EFD_REGISTROC113 = 1, "
                "EFD_REGISTROC115 = 1, EFD_REGISTROC130 = 1, EFD_REGISTROC140 = 1, EFD_REGISTROC141 = 1, "
                "EFD_REGISTROC160 = 1, EFD_REGISTROC172 = 1, EFD_REGISTROC176 = 1");
        Executa("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTROC110 = 1, EFD_REGISTROC113 = 1, "
                "EFD_REGISTROC120 = 1, EFD_REGISTROC140 = 1, EFD_REGISTROC141 = 1");
        Carga();
    }

    void Executa(const std::string& sql, Params p = {}) { f.connection().execute(sql, p); }

    // What the documents' business side holds beyond the invoice: carriage, delivery place,
    // titles, import declaration, ISSQN, the replaced coupon.
    void Carga() {
        Executa("UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_TRANSPORTADORA = :t, PLACA = 'DKA1234', UF_PLACA = 'SP', "
                "QUANTIDADE_VOLUMES = 12, PESO_BRUTO = 260.5, PESO_LIQUIDO = 240 WHERE ID_NOTA_FISCAL = :n",
                Valores({{"t", transportadora}, {"n", papel}}));
        Executa("INSERT INTO OBRIX_FIN.LOCAL_ENTREGA (ID_LOCAL_ENTREGA, ID_ENTIDADE, CEP) VALUES (901, :e, "
                "'01310-100')",
                Valores({{"e", cliente}}));
        Executa(
            "INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, ID_ENTIDADE, ID_LOCAL_ENTREGA) "
            "VALUES (4471, :c, :e, 901)",
            Valores({{"c", empresa}, {"e", cliente}}));
        Executa("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 4471 WHERE ID_NOTA_FISCAL = :n",
                Valores({{"n", papel}}));
        Executa(
            "INSERT INTO OBRIX_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, CODIGO, DESCRICAO) VALUES (91, 'DUP', "
            "'Duplicata')");
        const DateTime v1 = DateTime::fromCivil(ano, 12, 20), v2 = DateTime::fromCivil(ano + 1, 1, 20);
        int titulo = 0;
        for (const auto& [vencimento, valor] : {std::pair{v2, 400.0}, std::pair{v1, 600.0}}) {
            ++titulo;
            Executa("INSERT INTO OBRIX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                    "ID_ENTIDADE, "
                    "ID_ESPECIE_TITULO, NUMERO_TITULO, DATA_VENCIMENTO, VALOR) VALUES (:id, :c, :e, 91, "
                    ":num, :v, "
                    ":valor)",
                    Valores({{"id", 700 + titulo},
                             {"c", empresa},
                             {"e", cliente},
                             {"num", "4471/" + std::to_string(titulo)},
                             {"v", vencimento},
                             {"valor", valor}}));
            Executa(
                "INSERT INTO OBRIX_FIN.RELACIONAMENTO_TITULO_RECEBER (ID_RELACIONAMENTO_TITULO, "
                "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) SELECT :id, :id, SEQUENCIAL_NOTA_SAIDA "
                "FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :n",
                Valores({{"id", 700 + titulo}, {"n", papel}}));
        }
        // The import: its own category of imports, the declaration, PIS and COFINS on the items.
        Executa("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
                "LIVRO_FISCAL, IMPORTACAO, EFD_REGISTROC100, EFD_REGISTROC170, EFD_REGISTROC190, "
                "EFD_REGISTROC120) "
                "VALUES (950, 'Importações', 1, 1, 1, 1, 1, 1)");
        Executa("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 950, TIPO_DI = 0, "
                "NUMERO_DI = '0912345678' WHERE ID_NOTA_FISCAL = :n",
                Valores({{"n", importacao}}));
        Executa("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_PIS = 99, VALOR_COFINS = 456 WHERE ID_NOTA_FISCAL = :n",
                Valores({{"n", importacao}}));
        // The ISSQN of the installation on the sale of the pump; one on the NF-e, which its line
        // does not carry.
        Executa("INSERT INTO OBRIX_FIS.TRIBUTACAO_SAIDA (ID_TRIBUTACAO_SAIDA, ID_NOTA_FISCAL, TIPO_IMPOSTO, "
                "BASE_CALCULO, ALIQUOTA, VALOR) VALUES (9001, :n, 11, 500, 5, 25)",
                Valores({{"n", servico}}));
        Executa("INSERT INTO OBRIX_FIS.TRIBUTACAO_SAIDA (ID_TRIBUTACAO_SAIDA, ID_NOTA_FISCAL, TIPO_IMPOSTO, "
                "BASE_CALCULO, ALIQUOTA, VALOR) VALUES (9002, :n, 11, 100, 5, 5)",
                Valores({{"n", venda}}));
        // The coupon the note replaces, of a fiscal printer of the store.
        Executa("INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO) "
                "VALUES (902, '2D', 'Cupom fiscal')");
        Executa("INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, NUMERO_SERIE, "
                "ID_MODELO_DOCUMENTO_EFD) VALUES (903, :c, '001', 'BE091010100011204567', 902)",
                Valores({{"c", empresa}}));
        Executa("INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, DATA, "
                "VALOR) "
                "VALUES (904, :c, 903, '012345', :d, 3.6)",
                Valores({{"c", empresa}, {"d", DateTime::fromCivil(ano, 11, 24)}}));
        Executa(
            "INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
            "EFD_REGISTROC100, EFD_REGISTROC170, EFD_REGISTROC190, EFD_REGISTROC110, EFD_REGISTROC114, "
            "EFD_REGISTROC176) VALUES (905, 'Notas de cupom', 1, 1, 1, 1, 1, 1, 1)");
        Executa("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 905, SEQUENCIAL_PDV = 903, "
                "ID_CUPOM = 904 WHERE ID_NOTA_FISCAL = :n",
                Valores({{"n", cupom}}));
    }

    std::string Documento(std::int64_t nota) {
        return f.connection()
            .selectValue("SELECT DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :n",
                         Valores({{"n", nota}}))
            .asString();
    }
    std::string NumDoc(std::int64_t nota) { return std::to_string(std::stoll(Documento(nota))); }
    std::string CodInf(std::int64_t nota) {
        std::string c = std::to_string(nota % 1000000);
        return std::string(6 - c.size(), '0') + c;
    }

    ArquivoEFD Gera(const std::string& codigo, const TempDir& dir) {
        const auto caminho = dir / ("efd-" + codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(codigo));
        return LeArquivoEFD(caminho, codigo);
    }
};

// The lines of a register under the C100 of a note (its direction, model and number), up to the
// next C100 or the end of the note group.
std::vector<LinhaEFD> Sob(const ArquivoEFD& a, Mes& m, std::int64_t nota, const std::string& reg) {
    Params p;
    p.set("n", nota);
    auto cur = m.f.connection().openCursor(
        "SELECT TO_CHAR(TIPO_DOCUMENTO), TRIM(MODELO) FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :n",
        p);
    EXPECT_TRUE(cur.next());
    const std::string indOper = cur.value(0).asString(), modelo = cur.value(1).asString();
    const std::string numDoc = m.NumDoc(nota);
    std::vector<LinhaEFD> r;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C100")
            dentro = l.Campo("NUM_DOC") == numDoc && l.Campo("IND_OPER") == indOper &&
                     l.Campo("COD_MOD") == modelo;
        else if (l.Reg().front() != 'C' || l.Reg() >= "C200")
            dentro = false;
        if (dentro && l.Reg() == reg) r.push_back(l);
    }
    return r;
}

bool Lista(const ArquivoEFD& a, std::int64_t participante) {
    const auto p = a.Valores("0150", "COD_PART");
    return std::find(p.begin(), p.end(), std::to_string(participante)) != p.end();
}

struct Caso {
    std::string codigo;
    int ano;
};
const Caso kCasos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};

// A customer's return names the sale it returns (not itself) in C113, under the return's C110,
// once; the customer is listed in 0150. The own NF-e of the sale has neither (C100 and C190 alone).
TEST(EfdPrimeiraC100Filhos, TheReturnNamesTheReturnedSale) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano);
        TempDir dir;
        const ArquivoEFD a = m.Gera(c.codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});

        const auto c110 = Sob(a, m, m.devolucao, "C110");
        ASSERT_EQ(c110.size(), 1u);
        EXPECT_EQ(c110[0].Campo("COD_INF"), m.CodInf(m.devolucao));
        EXPECT_EQ(c110[0].Campo("TXT_COMPL").find('\r'), std::string::npos);
        EXPECT_NE(c110[0].Campo("TXT_COMPL").find("Devolucao parcial da NF-e"), std::string::npos);
        const auto c113 = Sob(a, m, m.devolucao, "C113");
        ASSERT_EQ(c113.size(), 1u);
        EXPECT_EQ(c113[0].Campo("IND_OPER"), "1");
        EXPECT_EQ(c113[0].Campo("IND_EMIT"), "0");
        EXPECT_EQ(c113[0].Campo("COD_PART"), std::to_string(m.cliente));
        EXPECT_EQ(c113[0].Campo("COD_MOD"), "55");
        EXPECT_EQ(c113[0].Campo("NUM_DOC"), m.NumDoc(m.venda));
        EXPECT_EQ(c113[0].Campo("DT_DOC"), "0511" + std::to_string(c.ano));
        EXPECT_TRUE(Lista(a, m.cliente));
        EXPECT_EQ(a.Registros("C113").size(), 1u);

        EXPECT_TRUE(Sob(a, m, m.venda, "C110").empty());
        EXPECT_EQ(Sob(a, m, m.venda, "C190").size(), 1u);
    }
}

// The paper note: its carrier (not the customer) in C160, listed in 0150; one invoice of both
// instalments in C140, each instalment in C141 by due date; a C172 per item; the place of
// collection (the note's company) and delivery in C115 where C110 is written ("002", "003": a
// paper note of the company's own issue has C110; "004": only a note replacing coupons). Each
// item is followed by its own last ST entry (C176), or none.
TEST(EfdPrimeiraC100Filhos, PaperNoteWithCarriageInvoiceAndLastEntries) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano);
        TempDir dir;
        const ArquivoEFD a = m.Gera(c.codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});

        const auto c160 = Sob(a, m, m.papel, "C160");
        ASSERT_EQ(c160.size(), 1u);
        EXPECT_EQ(c160[0].Campo("COD_PART"), std::to_string(m.transportadora));
        EXPECT_EQ(c160[0].Campo("VEIC_ID"), "DKA1234");
        EXPECT_EQ(c160[0].Campo("QTD_VOL"), "12");
        EXPECT_EQ(c160[0].Campo("PESO_BRT"), "260,50");
        EXPECT_EQ(c160[0].Campo("UF_ID"), "SP");
        EXPECT_TRUE(Lista(a, m.transportadora));

        const auto c140 = Sob(a, m, m.papel, "C140");
        ASSERT_EQ(c140.size(), 1u);
        EXPECT_EQ(c140[0].Campo("IND_TIT"), "00");
        EXPECT_EQ(c140[0].Campo("NUM_TIT"), "4471/2");
        EXPECT_EQ(c140[0].Campo("QTD_PARC"), "2");
        EXPECT_EQ(c140[0].Campo("VL_TIT"), "1000,00");
        const auto c141 = Sob(a, m, m.papel, "C141");
        ASSERT_EQ(c141.size(), 2u);
        EXPECT_EQ(c141[0].Campo("NUM_PARC"), "1");
        EXPECT_EQ(c141[0].Campo("DT_VCTO"), "2012" + std::to_string(c.ano));
        EXPECT_EQ(c141[0].Campo("VL_PARC"), "600,00");
        EXPECT_EQ(c141[1].Campo("VL_PARC"), "400,00");

        EXPECT_EQ(Sob(a, m, m.papel, "C170").size(), 2u);
        EXPECT_EQ(Sob(a, m, m.papel, "C172").size(), 2u);

        const auto c115 = Sob(a, m, m.papel, "C115");
        if (c.codigo == "004") {
            EXPECT_TRUE(Sob(a, m, m.papel, "C110").empty());
            EXPECT_TRUE(c115.empty());
        } else {
            ASSERT_EQ(c115.size(), 1u);
            EXPECT_EQ(c115[0].Campo(2), "11222333000181") << "CNPJ_COL";
            EXPECT_EQ(c115[0].Campo(3), "110042490114") << "IE_COL";
            EXPECT_EQ(c115[0].Campo(5), "3550308") << "COD_MUN_COL";
            EXPECT_EQ(c115[0].Campo(7), "114863441110") << "IE_ENTG";
        }

        // The soft drinks' last entry with ST: the purchase of the 2nd (the pump has none).
        const auto c176 = Sob(a, m, m.papel, "C176");
        ASSERT_EQ(c176.size(), 1u);
        EXPECT_EQ(c176[0].Campo("NUM_DOC_ULT_E"), m.NumDoc(m.compraSt));
        EXPECT_EQ(c176[0].Campo("COD_PART_ULT_E"), std::to_string(m.fornecedor));
        EXPECT_EQ(c176[0].Campo("DT_ULT_E"), "0211" + std::to_string(c.ano));
        EXPECT_EQ(c176[0].Campo("QUANT_ULT_E"), "100,000");
        EXPECT_EQ(c176[0].Campo("VL_UNIT_ULT_E"), "4,500");
        EXPECT_EQ(c176[0].Campo("VL_UNIT_BC_ST"), "7,650");
        EXPECT_TRUE(Lista(a, m.fornecedor));
        // Right after the soft drinks' item line.
        const auto itens = Sob(a, m, m.papel, "C170");
        EXPECT_EQ(itens[0].Campo("CFOP"), "6404");
        EXPECT_GT(c176[0].Numero, itens[0].Numero);
        EXPECT_LT(c176[0].Numero, itens[1].Numero);
        // The water of the coupons' note names its own last entry.
        const auto agua = Sob(a, m, m.cupom, "C176");
        ASSERT_EQ(agua.size(), 1u);
        EXPECT_EQ(agua[0].Campo("NUM_DOC_ULT_E"), m.NumDoc(m.compraAgua));
        EXPECT_EQ(agua[0].Campo("COD_PART_ULT_E"), std::to_string(m.outroFornecedor));
        EXPECT_EQ(a.Registros("C176").size(), 2u);
    }
}

// Of several entries of the goods with ST, C176 names the latest up to the exit's day: a purchase
// later on the paper note's own day, not the earlier ones nor the next day's.
TEST(EfdPrimeiraC100Filhos, TheLastEntryIsTheLatestUpToTheExitsDay) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano, true);
        TempDir dir;
        const ArquivoEFD a = m.Gera(c.codigo, dir);
        const auto c176 = Sob(a, m, m.papel, "C176");
        ASSERT_EQ(c176.size(), 1u);
        EXPECT_EQ(c176[0].Campo("NUM_DOC_ULT_E"), m.NumDoc(m.compraNoDia));
        EXPECT_EQ(c176[0].Campo("DT_ULT_E"), "2011" + std::to_string(c.ano));
        EXPECT_EQ(c176[0].Campo("QUANT_ULT_E"), "30,000");
        EXPECT_EQ(c176[0].Campo("VL_UNIT_ULT_E"), "4,800");
        EXPECT_EQ(a.Registros("C176").size(), 2u);
    }
}

// The import on a paper note of the company's own issue: C120 with the declaration and the PIS
// and COFINS of its items ("002": five fields, no drawback act); the paper note with ISSQN: C130 in
// amounts with the decimal comma, in every code; the paper note that replaces a fiscal coupon:
// C114 under its C110. An NF-e of the company's own issue has neither C110 nor C130
// in any code (Guia Prático 2.0.x, C100 "Exceção 2").
TEST(EfdPrimeiraC100Filhos, ImportWithheldTaxesAndReplacedCoupons) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano);
        TempDir dir;
        const ArquivoEFD a = m.Gera(c.codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});

        const auto c120 = Sob(a, m, m.importacao, "C120");
        ASSERT_EQ(c120.size(), 1u);
        EXPECT_EQ(c120[0].Campos.size(), c.codigo == "002" ? 5u : 6u);
        EXPECT_EQ(c120[0].Campo(1), "0") << "COD_DOC_IMP";
        EXPECT_EQ(c120[0].Campo(2), "0912345678") << "NUM_DOC__IMP";
        EXPECT_EQ(c120[0].Campo("PIS_IMP"), "99,00");
        EXPECT_EQ(c120[0].Campo("COFINS_IMP"), "456,00");

        const auto c130 = a.Registros("C130");
        ASSERT_EQ(c130.size(), 1u);
        EXPECT_EQ(Sob(a, m, m.servico, "C130").size(), 1u);
        EXPECT_EQ(c130[0].Campo("VL_BC_ISSQN"), "500,00");
        EXPECT_EQ(c130[0].Campo("VL_ISSQN"), "25,00");
        EXPECT_EQ(c130[0].Campo("VL_BC_IRRF"), "0,00");
        const auto c114 = Sob(a, m, m.cupom, "C114");
        ASSERT_EQ(c114.size(), 1u);
        EXPECT_EQ(c114[0].Campo("COD_MOD"), "2D");
        EXPECT_EQ(c114[0].Campo("ECF_FAB"), "BE091010100011204567");
        EXPECT_EQ(c114[0].Campo("ECF_CX"), "001");
        EXPECT_EQ(c114[0].Campo("NUM_DOC"), "012345");
        EXPECT_EQ(c114[0].Campo("DT_DOC"), "2411" + std::to_string(c.ano));
        EXPECT_EQ(Sob(a, m, m.cupom, "C110").size(), 1u);
        for (const std::int64_t nfe : {m.venda})
            EXPECT_TRUE(Sob(a, m, nfe, "C110").empty() && Sob(a, m, nfe, "C130").empty());
    }
}

// A regular exit whose category takes C114 (a note that replaces fiscal coupons) is situation 08
// in every code, its line carrying what the note holds (C100 "Exceção 4" of guides 2.0.0 ("002"),
// 2.0.3 ("003") and 2.0.7 ("004"), whose example is the note issued in place of the fiscal coupon,
// CFOP 5.929: the other fields are filled when there is information; CHV_NFE of an own NF-e is
// required), with C110 and then C114 after it and its C190; an own NF-e of that category keeps
// C100 and C190 alone.
TEST(EfdPrimeiraC100Filhos, NotesReplacingCouponsAreSituation08) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano);
        const std::int64_t nfe = m.f.document({.empresa = m.empresa,
                                               .participante = m.cliente,
                                               .emissao = DateTime::fromCivil(c.ano, 11, 26),
                                               .itens = {{.material = m.agua,
                                                          .quantidade = 3,
                                                          .valorUnitario = 1.8,
                                                          .cfop = 5929,
                                                          .cstIcms = "060",
                                                          .aliquotaIcms = 0}}});
        m.Executa(
            "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 905 WHERE ID_NOTA_FISCAL = :n",
            Valores({{"n", nfe}}));
        TempDir dir;
        const ArquivoEFD a = m.Gera(c.codigo, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        const std::string situacao = "08";

        const auto papel = Sob(a, m, m.cupom, "C100");
        ASSERT_EQ(papel.size(), 1u);
        EXPECT_EQ(papel[0].Campo("COD_SIT"), situacao);
        EXPECT_EQ(papel[0].Campo("COD_PART"), std::to_string(m.cliente));
        EXPECT_EQ(papel[0].Campo("CHV_NFE"), "");
        EXPECT_EQ(papel[0].Campo("DT_DOC"), "2511" + std::to_string(c.ano));
        EXPECT_EQ(papel[0].Campo("VL_DOC"), "3,60");
        const auto c110 = Sob(a, m, m.cupom, "C110");
        const auto c114 = Sob(a, m, m.cupom, "C114");
        ASSERT_EQ(c110.size(), 1u);
        ASSERT_EQ(c114.size(), 1u);
        EXPECT_LT(c110[0].Numero, c114[0].Numero);
        ASSERT_EQ(Sob(a, m, m.cupom, "C190").size(), 1u);
        EXPECT_GT(Sob(a, m, m.cupom, "C190")[0].Numero, c114[0].Numero);

        const auto propria = Sob(a, m, nfe, "C100");
        ASSERT_EQ(propria.size(), 1u);
        EXPECT_EQ(propria[0].Campo("COD_SIT"), situacao);
        const std::string chave =
            m.f.connection()
                .selectValue("SELECT CHAVE_ACESSO FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :n",
                             Valores({{"n", nfe}}))
                .asString();
        EXPECT_EQ(propria[0].Campo("CHV_NFE"), chave);
        EXPECT_EQ(propria[0].Campo("VL_DOC"), "5,40");
        EXPECT_TRUE(Sob(a, m, nfe, "C110").empty());
        EXPECT_TRUE(Sob(a, m, nfe, "C170").empty());
        EXPECT_EQ(Sob(a, m, nfe, "C190").size(), 1u);
        // Every other note keeps its situation.
        for (const auto& l : a.Registros("C100")) {
            if (l.Campo("NUM_DOC") == m.NumDoc(m.cupom) || l.Campo("NUM_DOC") == m.NumDoc(nfe)) continue;
            EXPECT_NE(l.Campo("COD_SIT"), "08") << l.Campo("NUM_DOC");
        }
    }
}

} // namespace

namespace {

// The demo months of the first generation: the wholesaler's return names the corn sale it
// returns (C110 with C113), the stationery shop's paper note carries its two instalments (C140
// with C141), in each code's file (the month's E110 against its closed assessment: EfdDemoPrimeira).
// The paper is four boxes at the year's price: 110,00 in 2009, 120,00 in 2010, 130,00 in 2011, so
// the duplicate is 440,00, 480,00 or 520,00 in two equal instalments.
TEST(EfdPrimeiraC100FilhosDemo, EachMonthHasItsReturnAndItsInstalments) {
    auto conexao = BancoDemo({.documents = 300});
    TempDir dir;
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        const auto caminho = dir / ("efd-" + c.codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(erpdb::kDemoCompanies[0], 0, caminho.string(), c.ano, 11);
        o.Empresas = {erpdb::kDemoCompanies[0]};
        efdtest::Gera(*conexao, o, efd::PerfilEFD(c.codigo));
        const ArquivoEFD a = LeArquivoEFD(caminho, c.codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        const auto c113 = a.Registros("C113");
        ASSERT_EQ(c113.size(), 1u);
        EXPECT_EQ(c113[0].Campo("IND_OPER"), "1");
        EXPECT_EQ(c113[0].Campo("DT_DOC"), "0611" + std::to_string(c.ano));
        const auto c140 = a.Registros("C140");
        ASSERT_EQ(c140.size(), 1u);
        EXPECT_EQ(c140[0].Campo("QTD_PARC"), "2");
        const std::map<std::string, std::pair<std::string, std::string>> duplicata = {
            {"002", {"440,00", "220,00"}}, {"003", {"480,00", "240,00"}}, {"004", {"520,00", "260,00"}}};
        const auto& [titulo, parcela] = duplicata.at(c.codigo);
        EXPECT_EQ(c140[0].Campo("VL_TIT"), titulo);
        EXPECT_EQ(a.Valores("C141", "VL_PARC"), (std::vector<std::string>{parcela, parcela}));
    }
}

} // namespace
