// Layouts "014", "015" and "016" on a period of one company: each file is valid against its own
// register table and is the "018" file but for COD_VER and the registers its table lacks, so every
// text, width, unit conversion and number form of the newer code holds for the older ones. The
// table names the behaviours of the fixture and the line each code writes for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "efd_fixture.h"
#include "support/ajustes.h"
#include "support/anteriores.h"
#include "support/comparacao_efd.h"

namespace {

using namespace efdtest;
using platform::DateTime;

std::string Repete(char c, std::size_t n) {
    return std::string(n, c);
}

// The file one code writes for the company's assessment, checked against the code's own table.
ArquivoEFD ArquivoDoCodigo(platform::db::Connection& c, int empresa, std::int64_t apuracao,
                           const std::string& codigo, const efd::TPerfilEFD& perfil) {
    TempDir dir;
    efd::TOpcoesEFD o = Opcoes(empresa, apuracao, (dir / "efd.txt").string());
    Gera(c, o, perfil);
    ArquivoEFD arq = LeArquivoEFD(o.Caminho);
    EXPECT_EQ(VerificaArquivoEFD(arq, codigo), std::vector<std::string>{});
    return arq;
}

TEST(EfdLeiautes014a016, EachOlderCodeWritesTheSoundLinesOfLayout018) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    // A participant whose name and street exceed the layout's widths (its number and district
    // are stored in the layout's widths).
    const auto longo =
        f.participant({.logradouro = Repete('R', 80), .numero = "1234567890", .bairro = Repete('B', 60)});
    c.execute("UPDATE OBRIX_VEN.ENTIDADE SET NOME = '" + Repete('N', 120) +
              "' WHERE ID_ENTIDADE = " + std::to_string(longo));
    // An item whose CEST is the "no CEST" placeholder, another with a real CEST, and one sold in
    // boxes by two documents.
    const auto semCest = f.item({.nome = "Parafuso", .cest = "9999999"});
    const auto comCest = f.item({.nome = "Lampada", .cest = "0900500"});
    const auto caixa = f.item({.nome = "Porca", .unidade = "UN"});
    f.writer().unit("CX", "Caixa com 12");
    c.execute("INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, FATOR) VALUES (" +
              std::to_string(caixa) + ", 'CX', 12)");
    f.document({.empresa = a,
                .participante = longo,
                .modelo = "01",
                .itens = {{.material = caixa, .unidade = "CX", .quantidade = 1, .cfop = 5102}}});
    f.document({.empresa = a,
                .participante = longo,
                .modelo = "01",
                .observacoesLivro = {"Base reduzida\r\nconforme\nRICMS | art. 12"},
                .itens = {{.material = semCest, .cfop = 5102},
                          {.material = comCest, .cfop = 5102},
                          {.material = caixa, .unidade = "CX", .quantidade = 2.5, .cfop = 5102}}});

    efd::TOpcoesEFD o = Opcoes(a, apuracao, "");
    o.GeraBlocoH = true; // a base date without stock
    TempDir dir;
    std::map<std::string, ArquivoEFD> arquivos;
    auto codigos = Anteriores();
    codigos.emplace_back("018", &efd::Perfil018());
    for (const auto& [codigo, perfil] : codigos) {
        o.Caminho = (dir / (std::string(codigo) + ".txt")).string();
        Gera(c, o, *perfil);
        arquivos.emplace(codigo, LeArquivoEFD(o.Caminho));
        EXPECT_EQ(VerificaArquivoEFD(arquivos.at(codigo), codigo), std::vector<std::string>{}) << codigo;
    }

    const std::string p = std::to_string(longo);
    struct Linha {
        const char* comportamento;
        const char* reg;
        std::string chave; // the first field of the line asked for ("" for the register's only line)
        std::size_t campo;
        std::string esperado;
    };
    const Linha casos[] = {
        {"0150 name cut to 100 characters", "0150", p, 2, Repete('N', 100)},
        {"0150 street cut to 60 characters", "0150", p, 9, Repete('R', 60)},
        {"0150 number in 10 characters", "0150", p, 10, "1234567890"},
        {"0150 district in 60 characters", "0150", p, 12, Repete('B', 60)},
        {"0200 CEST 9999999 is blank", "0200", "M" + std::to_string(semCest), 12, ""},
        {"0200 a real CEST is written", "0200", "M" + std::to_string(comCest), 12, "0900500"},
        {"0220 one line for the unit, factor with six decimals", "0220", "CX", 2, "12,000000"},
        {"0460 text without line feeds or pipes", "0460", "", 2, "Base reduzida  conforme RICMS   art. 12"},
        {"C170 quantity with the comma and five decimals", "C170", "3", 4, "2,50000"},
        {"H005 an inventory worth nothing is zero", "H005", "", 2, "0,00"},
        {"H001 the block has data", "H001", "", 1, "0"},
    };
    for (const auto& [codigo, arq] : arquivos) {
        SCOPED_TRACE(codigo);
        for (const Linha& caso : casos) {
            SCOPED_TRACE(caso.comportamento);
            std::vector<std::string> valores;
            for (const auto& l : arq.Registros(caso.reg))
                if (caso.chave.empty() || l.Campo(1) == caso.chave) valores.push_back(l.Campo(caso.campo));
            EXPECT_EQ(valores, std::vector<std::string>{caso.esperado});
        }
        EXPECT_EQ(arq.Registros("H010").size(), 0u);
        EXPECT_EQ(arq.Linhas.front().Campo(1), codigo);
        // Beyond its version code, the registers its table lacks (K010 before "017") and the fields
        // it lacks (COD_BARRA of 0220 before "016"), the file is the "018" one; block 9 and the
        // block closings count what each writes.
        const auto diferencas = DiferencasEFD(arq, arquivos.at("018"), [](const LinhaEFD& l) {
            return l.Reg() != "0000" && l.Reg()[0] != '9' && l.Reg().substr(1) != "990" && l.Reg() != "K010";
        });
        const std::vector<std::string> semCodBarra = {"-0220|CX|12,000000", "+0220|CX|12,000000|"};
        EXPECT_EQ(diferencas, codigo == "014" || codigo == "015" ? semCodBarra : std::vector<std::string>{});
    }
    EXPECT_EQ(arquivos.at("016").Registros("K010").size(), 0u);
    EXPECT_EQ(arquivos.at("014").Registros("1601").size(), 0u);
}

// The documents of an adjustment line (E113) each with its own model and issuer, listed in 0150,
// in every code.
TEST(EfdLeiautes014a016, EachAdjustmentDocumentCarriesItsOwnModelAndIssuer) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto x = f.participant({.nome = "Fornecedor X Ltda"});
    const auto y = f.participant({.nome = "Fornecedor Y Ltda"});
    const auto mat = f.item({.nome = "Parafuso"});
    // The run's own note names neither supplier.
    f.document({.empresa = a, .modelo = "01", .itens = {{.material = mat, .cfop = 5102}}});
    Ajustes aj(c);
    const auto item =
        aj.ajuste({.apuracao = apuracao, .historico = aj.historico({}), .codigo = "SP000099", .valor = 7});
    c.execute(
        "INSERT INTO OBRIX_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO, DESCRICAO, ELETRONICO) "
        "VALUES (901, '55', 'Nota Fiscal Eletrônica', 1), (902, '01', 'Nota Fiscal', 0)");
    const std::pair<std::int64_t, int> docs[] = {{x, 901}, {y, 902}};
    int n = 0;
    for (const auto& [emitente, modelo] : docs) {
        ++n;
        platform::db::Params p;
        p.set("id", n);
        p.set("item", item);
        p.set("emitente", emitente);
        p.set("modelo", modelo);
        p.set("emissao", DateTime::fromCivil(2024, 11, 3 + n));
        c.execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC (ID_HISTORICO_ICMS_DOC, ID_APURACAO_ICMS_ITEM, "
            "ID_ENTIDADE_EMITENTE, NUMERO_DOCUMENTO, SERIE, EMISSAO, MODELO) VALUES (:id, :item, :emitente, "
            "100 + :id, '1', :emissao, :modelo)",
            p);
        c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS (ID_DOC_ITEM, ID_HISTORICO_ICMS_DOC, "
                  "CODIGO_MATERIAL, VALOR_AJUSTE) VALUES (:id, :id, " +
                      std::to_string(mat) + ", 3.5)",
                  p);
    }
    auto codigos = Anteriores();
    codigos.emplace_back("018", &efd::Perfil018());
    for (const auto& [codigo, perfil] : codigos) {
        SCOPED_TRACE(codigo);
        TempDir dir;
        efd::TOpcoesEFD o = Opcoes(a, apuracao, (dir / "efd.txt").string());
        Gera(c, o, *perfil);
        const ArquivoEFD arq = LeArquivoEFD(o.Caminho);
        EXPECT_EQ(VerificaArquivoEFD(arq, codigo), std::vector<std::string>{});
        std::vector<std::string> e113;
        for (const auto& l : arq.Registros("E113"))
            e113.push_back(l.Campo(1) + "|" + l.Campo(2) + "|" + l.Campo(5));
        EXPECT_EQ(e113,
                  (std::vector<std::string>{std::to_string(x) + "|55|101", std::to_string(y) + "|01|102"}));
        const auto parts = arq.Valores("0150", 1);
        for (const auto id : {x, y})
            EXPECT_NE(std::find(parts.begin(), parts.end(), std::to_string(id)), parts.end()) << id;
    }
}

// The FUNDERSUL of an outgoing transport document of an establishment of Mato Grosso do Sul: its
// D197 line carries the adjustment code of the establishment's fiscal-book parameters (a code of
// the informant's state, as the PVA checks it), in every code; an establishment of another state
// writes no FUNDERSUL line.
TEST(EfdLeiautes014a016, TransportFundersulCarriesTheEstablishmentsOwnAdjustmentCode) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int ms = f.company({.razaoSocial = "Frigorifico Pantanal Ltda",
                              .uf = "MS",
                              .cep = "79002-000",
                              .cidade = "Campo Grande",
                              .codigoMunicipioIbge = "5002704"});
    const int sp = f.company({.razaoSocial = "Transportes Paulista Ltda"});
    const auto tomador = f.participant({.nome = "Cliente Frete Ltda"});
    c.execute("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (901, "
              "'Fretes')");
    c.execute("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, "
              "CODIGO_AJUSTE_FUNDERSUL) "
              "VALUES (901, " +
              std::to_string(ms) + ", 'MS70000002')");
    auto codigos = Anteriores();
    codigos.emplace_back("018", &efd::Perfil018());
    for (const int empresa : {ms, sp}) {
        SCOPED_TRACE(empresa);
        const auto apuracao = f.assessment({.empresa = empresa});
        const auto cte =
            f.document({.empresa = empresa,
                        .participante = tomador,
                        .modelo = "57",
                        .observacoesLivro = {"Recolhimento da contribuição destinada ao FUNDERSUL",
                                             "Frete pago\r\nna origem\nICMS | art. 12"},
                        .itens = {{.valorUnitario = 500, .cfop = 5353, .aliquotaIcms = 12}}});
        const std::string nf = std::to_string(cte);
        c.execute("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_FUNDERSUL = 12.5 WHERE ID_NOTA_FISCAL = " + nf);
        c.execute(
            "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 901 WHERE ID_NOTA_FISCAL = " + nf);
        for (const auto& [codigo, perfil] : codigos) {
            SCOPED_TRACE(codigo);
            const ArquivoEFD arq = ArquivoDoCodigo(c, empresa, apuracao, codigo, *perfil);
            std::vector<std::string> d197;
            for (const auto& l : arq.Registros("D197")) {
                std::string linha;
                for (const auto& campo : l.Campos)
                    linha += campo + "|";
                d197.push_back(linha);
            }
            // The observation texts as in "018": line feeds, returns and pipes become blanks.
            EXPECT_EQ(arq.Valores("D195", std::size_t{2}),
                      (std::vector<std::string>{"Recolhimento da contribuição destinada ao FUNDERSUL",
                                                "Frete pago  na origem ICMS   art. 12"}));
            EXPECT_EQ(d197, empresa == ms
                                ? std::vector<std::string>{"D197|MS70000002|||0,00|0,00|12,50|0,00|"}
                                : std::vector<std::string>{});
        }
    }
}

// Two company codes of one CNPJ and state registration (one establishment): every code reads the
// documents of both.
TEST(EfdLeiautes014a016, TheCompaniesReadFollowEachCodesScope) {
    erpdb::Fixture f;
    const int a = f.company(
        {.razaoSocial = "Alfa Ltda", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    const int b = f.company(
        {.razaoSocial = "Alfa Ltda", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto cliente = f.participant({.nome = "Cliente Ltda"});
    const auto mat = f.item({.nome = "Parafuso"});
    f.document({.empresa = a, .participante = cliente, .documento = "101", .itens = {{.material = mat}}});
    f.document({.empresa = b, .participante = cliente, .documento = "202", .itens = {{.material = mat}}});
    const std::map<std::string, std::vector<std::string>> esperado = {
        {"014", {"101", "202"}}, {"015", {"101", "202"}}, {"016", {"101", "202"}}};
    for (const auto& [codigo, perfil] : Anteriores()) {
        SCOPED_TRACE(codigo);
        const ArquivoEFD arq = ArquivoDoCodigo(f.connection(), a, apuracao, codigo, *perfil);
        std::vector<std::string> numeros;
        for (const auto& l : arq.Registros("C100"))
            numeros.push_back(l.Campo(7));
        std::sort(numeros.begin(), numeros.end());
        EXPECT_EQ(numeros, esperado.at(codigo));
    }
}

// A company of profile "B": its incoming electricity bills are written in C500 by every code, its
// outgoing bills of model 06 by none (they are not restricted by profile alone).
TEST(EfdLeiautes014a016, ProfileBKeepsIncomingBillsAndLeavesOutItsOutgoingOnes) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda", .perfilEfd = "B"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto concessionaria = f.participant({.nome = "Energia Eletrica SA"});
    const auto consumidor = f.participant({.nome = "Cliente Ltda"});
    f.document({.empresa = a,
                .saida = false,
                .participante = concessionaria,
                .modelo = "06",
                .codigoTipoLigacao = 1,
                .codigoGrupoTensao = 8,
                .itens = {{.valorUnitario = 250, .cfop = 1253}}});
    f.document({.empresa = a,
                .participante = consumidor,
                .modelo = "06",
                .codigoTipoLigacao = 1,
                .codigoGrupoTensao = 8,
                .itens = {{.valorUnitario = 90, .cfop = 5253}}});
    for (const auto& [codigo, perfil] : Anteriores()) {
        SCOPED_TRACE(codigo);
        const ArquivoEFD arq = ArquivoDoCodigo(f.connection(), a, apuracao, codigo, *perfil);
        std::vector<std::string> c500;
        for (const auto& l : arq.Registros("C500"))
            c500.push_back(l.Campo(1) + "|" + l.Campo(3) + "|" + std::to_string(l.Campos.size()));
        // IND_OPER, the participant and the field count of the code's layout.
        EXPECT_EQ(c500, std::vector<std::string>{"0|" + std::to_string(concessionaria) + "|" +
                                                 (codigo == "016" ? "40" : "33")});
    }
}

} // namespace
