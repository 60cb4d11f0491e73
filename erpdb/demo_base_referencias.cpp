// The base demo's reference tables: states, countries, document models, item types, the
// EFD's tables, histories, operation natures, accounts, genres, the DIEF's lists and units.
// Every table goes through insereTabela, one row a line: (column values in the order named).
#include "erpdb/demo_internal.h"
#include "platform/core/datetime.h"

namespace erpdb::demo {

using platform::DateTime;
using platform::Variant;

void insereReferencias(DemoBase& b) {
    auto& conn = b.conn;
    const DateTime cadastro = DateTime::fromCivil(2009, 1, 2);
    insereTabela(conn, "OBRIX.CONFIG_OBRIX", {"ID_CONFIG", "ATIVA_LOG_AUDITORIA", "VALIDAR_INSCRICAO_ESTADUAL", "INICIO_VIGENCIA_CODIGO_CEST", "NOME_SISTEMA"},
                 {
                  {1, 0, 1, DateTime::fromCivil(2017, 1, 1), "OBRIX ERP"}});
    insereTabela(conn, "OBRIX_MAT.ESTADO", {"UF", "NOME", "CODIGO_UF_GIA", "ALIQUOTA_ICMS_INTERNA"},
                 {
                  {"AC", "Acre", "01", internalRate("AC")},
                  {"AL", "Alagoas", "02", internalRate("AL")},
                  {"AP", "Amapá", "03", internalRate("AP")},
                  {"AM", "Amazonas", "04", internalRate("AM")},
                  {"BA", "Bahia", "05", internalRate("BA")},
                  {"CE", "Ceará", "06", internalRate("CE")},
                  {"DF", "Distrito Federal", "07", internalRate("DF")},
                  {"ES", "Espírito Santo", "08", internalRate("ES")},
                  {"GO", "Goiás", "10", internalRate("GO")},
                  {"MA", "Maranhão", "12", internalRate("MA")},
                  {"MT", "Mato Grosso", "13", internalRate("MT")},
                  {"MS", "Mato Grosso do Sul", "28", internalRate("MS")},
                  {"MG", "Minas Gerais", "14", internalRate("MG")},
                  {"PA", "Pará", "15", internalRate("PA")},
                  {"PB", "Paraíba", "16", internalRate("PB")},
                  {"PR", "Paraná", "17", internalRate("PR")},
                  {"PE", "Pernambuco", "18", internalRate("PE")},
                  {"PI", "Piauí", "19", internalRate("PI")},
                  {"RN", "Rio Grande do Norte", "20", internalRate("RN")},
                  {"RS", "Rio Grande do Sul", "21", internalRate("RS")},
                  {"RJ", "Rio de Janeiro", "22", internalRate("RJ")},
                  {"RO", "Rondônia", "23", internalRate("RO")},
                  {"RR", "Roraima", "24", internalRate("RR")},
                  {"SC", "Santa Catarina", "25", internalRate("SC")},
                  {"SP", "São Paulo", "26", internalRate("SP")},
                  {"SE", "Sergipe", "27", internalRate("SE")},
                  {"TO", "Tocantins", "29", internalRate("TO")}});
    insereTabela(conn, "OBRIX_FIS.PAIS", {"ID_PAIS", "NOME", "CODIGO_BACEN", "CODIGO_SISCOMEX"},
                 {
                  {1, "Brasil", "1058", "105"},
                  {2, "Estados Unidos", "2496", "249"},
                  {3, "Argentina", "0639", "063"},
                  {4, "Chile", "1589", "158"},
                  {5, "China", "1600", "160"}});
    insereTabela(conn, "OBRIX_FIS.MODELO_DOCUMENTO_EFD", {"ID_MODELO_DOCUMENTO_EFD", "CODIGO", "DESCRICAO", "ELETRONICO"},
                 {
                  {1, "01", "Nota Fiscal", 0},
                  {2, "1B", "Nota Fiscal Avulsa", 0},
                  {3, "02", "Nota Fiscal de Venda a Consumidor", 0},
                  {4, "2D", "Cupom Fiscal emitido por ECF", 0},
                  {5, "04", "Nota Fiscal de Produtor", 0},
                  {6, "06", "Nota Fiscal/Conta de Energia Elétrica", 0},
                  {7, "07", "Nota Fiscal de Serviço de Transporte", 0},
                  {8, "08", "Conhecimento de Transporte Rodoviário de Cargas", 0},
                  {9, "21", "Nota Fiscal de Serviço de Comunicação", 0},
                  {10, "22", "Nota Fiscal de Serviço de Telecomunicação", 0},
                  {11, "28", "Nota Fiscal/Conta de Fornecimento de Gás Canalizado", 0},
                  {12, "29", "Nota Fiscal/Conta de Fornecimento de Água Canalizada", 0},
                  {13, "55", "Nota Fiscal Eletrônica", 1},
                  {14, "57", "Conhecimento de Transporte Eletrônico", 1},
                  {15, "59", "Cupom Fiscal Eletrônico - CF-e (SAT)", 1},
                  {16, "63", "Bilhete de Passagem Eletrônico", 1},
                  {17, "65", "Nota Fiscal Eletrônica para Consumidor Final", 1},
                  {18, "66", "Nota Fiscal de Energia Elétrica Eletrônica", 1},
                  {19, "67", "Conhecimento de Transporte Eletrônico para Outros Serviços", 1}});
    insereTabela(conn, "OBRIX_FIS.TIPO_ITEM_EFD", {"CODIGO_TIPO_EFD", "DESCRICAO"},
                 {
                  {"00", "Mercadoria para Revenda"},
                  {"01", "Matéria-prima"},
                  {"02", "Embalagem"},
                  {"03", "Produto em Processo"},
                  {"04", "Produto Acabado"},
                  {"05", "Subproduto"},
                  {"06", "Produto Intermediário"},
                  {"07", "Material de Uso e Consumo"},
                  {"08", "Ativo Imobilizado"},
                  {"09", "Serviços"},
                  {"10", "Outros insumos"},
                  {"99", "Outras"}});
    insereTabela(conn, "OBRIX_FIS.EFD_CLAS_ESTABELECIMENTO", {"EFD_CLAS_ESTAB_IND", "DESCRICAO"},
                 {
                  {"00", "Industrial - Transformação"},
                  {"01", "Industrial - Beneficiamento"},
                  {"02", "Industrial - Montagem"},
                  {"03", "Industrial - Acondicionamento ou Reacondicionamento"},
                  {"04", "Industrial - Renovação ou Recondicionamento"},
                  {"05", "Equiparado a industrial - Por opção"},
                  {"06", "Equiparado a industrial - Importação Direta"},
                  {"07", "Equiparado a industrial - Por lei específica"},
                  {"08", "Equiparado a industrial - Não enquadrado nos códigos 05, 06 ou 07"},
                  {"09", "Outros"}});
    insereTabela(conn, "OBRIX_FIS.TABELA_OBRIGACAO_ICMS", {"ID_TABELA_OBRIGACAO_ICMS", "CODIGO_OBRIGACAO", "DESCRICAO"},
                 {
                  {1, "000", "ICMS a recolher"},
                  {2, "001", "ICMS da substituição tributária pelas entradas"},
                  {3, "002", "ICMS da substituição tributária pelas saídas para o Estado"},
                  {4, "003", "Antecipação do diferencial de alíquotas do ICMS"},
                  {5, "004", "Antecipação do ICMS da importação"},
                  {6, "005", "Antecipação tributária"},
                  {7, "006", "ICMS resultante da alíquota adicional dos itens incluídos no Fundo de Combate à Pobreza"},
                  {8, "090", "Outras obrigações do ICMS"},
                  {9, "999", "ICMS da substituição tributária pelas saídas para outro Estado"}});
    // Id, description, type, reversal, outside the assessment, GIA subitem, EFD/GIA, DIEF. History 11 is the
    // period's adjustment of the returns of sales (E110), a debit that is no reversal.
    insereTabela(conn, "OBRIX_FIS.HISTORICO_ICMS", {"ID_HISTORICO_ICMS", "DESCRICAO", "TIPO", "ESTORNO", "EXTRA_APURACAO", "CODIGO_SUBITEM", "EFD_GIA", "DIEF"},
                 {
                  {1, "Outros débitos", "D", 0, 0, 2, 1, 0},
                  {2, "Estorno de créditos", "C", 1, 0, 3, 1, 0},
                  {3, "Outros créditos", "C", 0, 0, 6, 1, 0},
                  {4, "Estorno de débitos", "D", 1, 0, 7, 1, 0},
                  {5, "Deduções do imposto apurado", "E", 0, 0, 14, 1, 0},
                  {6, "Devolução de vendas - estorno de débito", "D", 1, 0, 7, 1, 0},
                  {7, "Crédito presumido", "C", 0, 0, 6, 1, 0},
                  {8, "Diferencial de alíquota - uso e consumo", "D", 0, 0, 2, 1, 0},
                  {9, "Débitos especiais - extra apuração", "D", 0, 1, 2, 1, 0},
                  {10, "Ressarcimento de ICMS-ST", "C", 0, 0, 6, 1, 0},
                  {11, "Devoluções de saídas - ajuste da apuração", "D", 0, 0, 2, 1, 0}});
    insereTabela(conn, "OBRIX_FIS.HISTORICO_IPI", {"ID_HISTORICO_IPI", "DESCRICAO", "TIPO", "ESTORNO"},
                 {
                  {1, "Outros débitos de IPI", "D", 0},
                  {2, "Estorno de créditos de IPI", "C", 1},
                  {3, "Outros créditos de IPI", "C", 0},
                  {4, "Estorno de débitos de IPI", "D", 1}});
    insereTabela(conn, "OBRIX_MAT.NATUREZA_OPERACAO", {"CFOP", "DESCRICAO", "OPERACAO"},
                 {
                  {1101, "Compra para industrialização", "E"},
                  {1102, "Compra para comercialização", "E"},
                  {1201, "Devolução de venda de produção do estabelecimento", "E"},
                  {1202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros", "E"},
                  {1252, "Compra de energia elétrica por estabelecimento industrial", "E"},
                  {1352, "Aquisição de serviço de transporte por estabelecimento industrial", "E"},
                  {1551, "Compra de bem para o ativo imobilizado", "E"},
                  {1556, "Compra de material para uso ou consumo", "E"},
                  {2101, "Compra para industrialização", "E"},
                  {2102, "Compra para comercialização", "E"},
                  {2201, "Devolução de venda de produção do estabelecimento", "E"},
                  {2202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros", "E"},
                  {2352, "Aquisição de serviço de transporte por estabelecimento industrial", "E"},
                  {2551, "Compra de bem para o ativo imobilizado", "E"},
                  {2556, "Compra de material para uso ou consumo", "E"},
                  {3101, "Compra para industrialização", "E"},
                  {3102, "Compra para comercialização", "E"},
                  {5101, "Venda de produção do estabelecimento", "S"},
                  {5102, "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
                  {5201, "Devolução de compra para industrialização", "S"},
                  {5202, "Devolução de compra para comercialização", "S"},
                  {5401, "Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto", "S"},
                  {6101, "Venda de produção do estabelecimento", "S"},
                  {6102, "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
                  {6107, "Venda de produção do estabelecimento, destinada a não contribuinte", "S"},
                  {6108, "Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte", "S"},
                  {6201, "Devolução de compra para industrialização", "S"},
                  {6202, "Devolução de compra para comercialização", "S"},
                  {7101, "Venda de produção do estabelecimento", "S"},
                  {7102, "Venda de mercadoria adquirida ou recebida de terceiros", "S"}});
    insereTabela(conn, "OBRIX_FIS.CONTA_CONTABIL", {"CODIGO_CONTA_CONTABIL", "CLASSIFICACAO", "DESCRICAO", "GRUPO_CONTAS", "CONTA_PAI", "DATA_CADASTRO"},
                 {
                  {1, "1", "ATIVO", "01", Variant(), cadastro},
                  {2, "1.1", "ATIVO CIRCULANTE", "01", 1, cadastro},
                  {3, "1.1.01.001", "Caixa geral", "01", 2, cadastro},
                  {4, "1.1.04.001", "Estoque de mercadorias", "01", 2, cadastro},
                  {5, "1.1.04.002", "Estoque de matérias-primas", "01", 2, cadastro},
                  {6, "1.2", "ATIVO NÃO CIRCULANTE", "01", 1, cadastro},
                  {7, "1.2.03.001", "Máquinas e equipamentos", "01", 6, cadastro},
                  {8, "1.2.03.002", "Veículos", "01", 6, cadastro},
                  {9, "2", "PASSIVO", "02", Variant(), cadastro},
                  {10, "2.1.01.001", "Fornecedores", "02", 9, cadastro},
                  {11, "2.1.03.001", "ICMS a recolher", "02", 9, cadastro},
                  {12, "3", "RECEITAS", "04", Variant(), cadastro},
                  {13, "3.1.01.001", "Receita de vendas de produtos", "04", 12, cadastro},
                  {14, "4", "CUSTOS E DESPESAS", "04", Variant(), cadastro},
                  {15, "4.1.01.001", "Custo dos produtos vendidos", "04", 14, cadastro},
                  {16, "4.2.01.001", "Material de uso e consumo", "04", 14, cadastro}});
    insereTabela(conn, "OBRIX_FIS.GENERO_ITEM", {"ID_GENERO_ITEM", "CODIGO", "DESCRICAO"},
                 {
                  {1, "02", "Carnes e miudezas, comestíveis"},
                  {2, "10", "Cereais"},
                  {3, "11", "Produtos da indústria de moagem"},
                  {4, "12", "Sementes e frutos oleaginosos"},
                  {5, "15", "Gorduras e óleos animais ou vegetais"},
                  {6, "17", "Açúcares e produtos de confeitaria"},
                  {7, "19", "Preparações à base de cereais"},
                  {8, "21", "Preparações alimentícias diversas"},
                  {9, "22", "Bebidas, líquidos alcoólicos e vinagres"},
                  {10, "27", "Combustíveis minerais, óleos minerais"},
                  {11, "39", "Plásticos e suas obras"},
                  {12, "40", "Borracha e suas obras"},
                  {13, "48", "Papel e cartão"},
                  {14, "52", "Algodão"},
                  {15, "61", "Vestuário de malha"},
                  {16, "84", "Reatores nucleares, caldeiras, máquinas"},
                  {17, "87", "Veículos automóveis, tratores"}});
    insereTabela(conn, "OBRIX_FIS.DESPESAS_DIEF", {"ID", "DESCRICAO"},
                 {
                  {1, "Salários e encargos sociais"},
                  {2, "Aluguéis"},
                  {3, "Energia elétrica"},
                  {4, "Comunicação"},
                  {5, "Combustíveis e lubrificantes"},
                  {6, "Fretes e carretos"},
                  {7, "Serviços de terceiros"},
                  {8, "Impostos, taxas e contribuições"},
                  {9, "Despesas financeiras"},
                  {10, "Propaganda e publicidade"},
                  {11, "Outras despesas"}});
    insereTabela(conn, "OBRIX_FIS.ESTOQUE_DIEF", {"ID", "DESCRICAO"},
                 {
                  {1, "Mercadorias para revenda"},
                  {2, "Matérias-primas e materiais"},
                  {3, "Produtos em elaboração"},
                  {4, "Produtos acabados"}});
    // The genres by their code, for the items.
    int genero = 0;
    for (const char* codigo : {"02", "10", "11", "12", "15", "17", "19", "21", "22", "27", "39", "40", "48", "52", "61", "84", "87"}) b.genreIds[codigo] = ++genero;
    // Units go through the data writer, which knows them when it writes items.
    static const char* units[][2] = {{"UN", "Unidade"}, {"KG", "Quilograma"}, {"CX", "Caixa"}, {"FD", "Fardo"}, {"L", "Litro"}, {"M", "Metro"}, {"SC", "Saco"}, {"TON", "Tonelada"}, {"KWH", "Quilowatt-hora"}, {"PCT", "Pacote"}, {"PAR", "Par"}};
    for (auto& u : units) b.w.unit(u[0], u[1]);
}

}  // namespace erpdb::demo
