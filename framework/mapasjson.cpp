#include "framework/mapasjson.h"

#include <initializer_list>

TMapaJSON* MapaTitulo = nullptr;
TMapaJSON* MapaImpressao = nullptr;
TMapaJSON* MapaCedente = nullptr;
TMapaJSON* MapaConta = nullptr;
TMapaJSON* MapaConvenio = nullptr;

void TMapaJSON::add(std::string chave, std::unique_ptr<TDeDadosParaJSON> objeto) {
    itens_.emplace_back(std::move(chave), std::move(objeto));
}

int TMapaJSON::indexOf(std::string_view chave) const {
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].first == chave) return static_cast<int>(i);
    return -1;
}

void TMapaJSON::clear() {
    for (auto& item : itens_) {
        try {
            item.second.reset();
        } catch (...) {
            // an entry that fails to free is skipped; the next one is freed
        }
    }
    itens_.clear();
}

namespace {

struct Coluna {
    const char* coluna; // data-set column, "" when none
    const char* campo;  // JSON field
    TJSONTipoCampo tipo = tpString;
};

// Entries keyed by the data-set column.
TMapaJSON* mapaPorColuna(std::initializer_list<Coluna> colunas) {
    auto* mapa = new TMapaJSON;
    for (const Coluna& c : colunas)
        mapa->add(c.coluna, std::make_unique<TDeDadosParaJSON>(c.coluna, c.tipo, c.campo));
    return mapa;
}

struct Campo {
    const char* nome; // JSON field: the key; column and field of the object stay empty
    TJSONTipoCampo tipo = tpString;
};

TMapaJSON* mapaPorCampo(std::initializer_list<Campo> campos) {
    auto* mapa = new TMapaJSON;
    for (const Campo& c : campos)
        mapa->add(c.nome, std::make_unique<TDeDadosParaJSON>("", c.tipo, ""));
    return mapa;
}

void libera(TMapaJSON*& mapa) {
    if (!mapa) return;
    mapa->clear();
    delete mapa;
    mapa = nullptr;
}

} // namespace

void InicializaMapasJSON() {
    FinalizaMapasJSON();
    MapaTitulo = mapaPorColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento"},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco"},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ"},
        {"EMAIL_FINANCEIRO", "SacadoEmail"},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"},
        {"BAIRRO", "SacadoEnderecoBairro"},
        {"CEP", "SacadoEnderecoCep"},
        {"CIDADE", "SacadoEnderecoCidade"},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"},
        {"ENDERECO", "SacadoEnderecoLogradouro"},
        {"SacadoEnderecoPais", "SacadoEnderecoPais"},
        {"UF", "SacadoEnderecoUf"},
        {"NOME_CLIENTE", "SacadoNome"},
        {"SacadoTelefone", "SacadoTelefone"},
        {"SacadoCelular", "SacadoCelular"},
        {"DATA_EMISSAO", "TituloDataEmissao"},
        {"DATA_VENCIMENTO", "TituloDataVencimento"},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero"},
        {"NUMERO_TITULO", "TituloNumeroDocumento"},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite"},
        {"TituloDocEspecie", "TituloDocEspecie"},
        {"", "TituloCodDesconto"},
        {"DATA_DESCONTO", "TituloDataDesconto"},
        {"DESCONTO", "TituloValorDescontoTaxa"},
        {"", "TituloCodDesconto2"},
        {"", "TituloDataDesconto2"},
        {"", "TituloValorDescontoTaxa2"},
        {"", "TituloCodigoJuros"},
        {"", "TituloDataJuros"},
        {"", "TituloValorJuros"},
        {"TituloCodigoMulta", "TituloCodigoMulta"},
        {"TituloDataMulta", "TituloDataMulta"},
        {"MULTA", "TituloValorMultaTaxa"},
        {"TituloCodProtesto", "TituloCodProtesto"},
        {"DIAS_PROTESTO", "TituloPrazoProtesto"},
        {"", "TituloCodBaixaDevolucao"},
        {"", "TituloPrazoBaixa"},
        {"", "TituloSacadorAvalista"},
        {"", "TituloSacadorAvalistaEndereco"},
        {"", "TituloSacadorAvalistaCidade"},
        {"", "TituloSacadorAvalistaCEP"},
        {"", "TituloSacadorAvalistaUF"},
        {"", "TituloInscricaoSacadorAvalista"},
        {"", "TituloEmissaoBoleto"},
        {"", "TituloCategoria"},
        {"", "TituloPostagemBoleto"},
        {"", "TituloCodEmissaoBloqueto"},
        {"", "TituloOutrosAcrescimos"},
        {"", "TituloInformacoesAdicionais"},
        {"", "TituloInstrucoes"},
        {"", "TituloParcela"},
        {"", "TituloVariacaoCarteira"},
        {"", "TituloCodigoReferencia"},
        {"", "TituloTipoCobranca"},
    });
    MapaImpressao = mapaPorColuna({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}});
    MapaCedente = mapaPorCampo({
        {"CedenteRazaoSocial"},
        {"CedenteNomeFantasia"},
        {"CedenteCPFCNPJ"},
        {"CedenteEnderecoLogradouro"},
        {"CedenteEnderecoNumero"},
        {"CedenteEnderecoComplemento"},
        {"CedenteEnderecoBairro"},
        {"CedenteEnderecoCEP"},
        {"CedenteEnderecoCidadeIBGE"},
        {"CedenteTelefone"},
        {"CedenteEmail"},
    });
    MapaConta = mapaPorCampo({
        {"ContaCodigoBanco"},
        {"ContaAgencia"},
        {"ContaAgenciaDV"},
        {"ContaNumero"},
        {"ContaNumeroDV"},
        {"ContaTipo"},
        {"ContaCodigoBeneficiario"},
        {"ContaCodigoEmpresa"},
        {"ContaValidacaoAtiva", tpBoolean},
        {"ContaImpressaoAtualizada", tpBoolean},
    });
    MapaConvenio = mapaPorCampo({
        {"ConvenioNumero"},
        {"ConvenioDescricao"},
        {"ConvenioCarteira"},
        {"ConvenioEspecie"},
        {"ConvenioPadraoCNAB"},
        {"ConvenioReiniciarDiariamente", tpBoolean},
        {"ConvenioNumeroRemessa"},
        {"ConvenioUtilizaVan", tpBoolean},
        {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger},
        {"ConvenioApiId"},
        {"ConvenioApiKey"},
        {"ConvenioApiSecret"},
        {"ConvenioEstacao"},
        {"ConvenioNossoNumeroBanco", tpBoolean},
    });
}

void FinalizaMapasJSON() {
    libera(MapaTitulo);
    libera(MapaImpressao);
    libera(MapaCedente);
    libera(MapaConta);
    libera(MapaConvenio);
}

namespace {
// The unit's initialisation and finalisation.
struct UnidadeMapasJSON {
    UnidadeMapasJSON() { InicializaMapasJSON(); }
    ~UnidadeMapasJSON() { FinalizaMapasJSON(); }
} unidadeMapasJSON;
} // namespace
