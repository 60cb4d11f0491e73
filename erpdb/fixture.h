#pragma once
// Compact builders of test data: an in-memory database with the real schema and only the rows
// a test needs. Every builder fills the columns a test leaves out with consistent values (valid
// CNPJ/CPF check digits, a postal code with its city, tax values computed from base and rate).
//
//   erpdb::Fixture f;
//   int emp = f.company({.razaoSocial = "Alfa Ltda", .uf = "SP"});
//   long cli = f.participant({.nome = "Cliente", .uf = "RJ"});
//   long mat = f.item({.nome = "Parafuso"});
//   long nf = f.document({.empresa = emp, .saida = true, .participante = cli,
//                         .itens = {{.material = mat, .quantidade = 10, .valorUnitario = 2.5, .cfop =
//                         6102}}});
//   long apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"

namespace erpdb {

struct CompanySpec {
    int codigo = 0; // 0: the next free code
    std::string razaoSocial = "Empresa de Teste Ltda";
    std::string fantasia{}; // empty: the first word of the name
    std::string tipoPessoa = "J";
    std::string cnpj{};              // digits or formatted; empty: a valid one made from the code
    std::string inscricaoEstadual{}; // empty: a valid one of the state made from the code
    std::string uf = "SP";
    std::string cep = "01310-100"; // created with its city when missing
    std::string cidade = "São Paulo";
    std::string codigoMunicipioIbge = "3550308";
    std::string logradouro = "Avenida Paulista";
    std::string numero = "1000";
    std::string bairro = "Bela Vista";
    std::string telefone = "(11) 3000-0000";
    std::string perfilEfd = "A";
    int gerarRegistroC197 = 0;
    int gerarRegistroD197 = 0;
};

struct ParticipantSpec {
    std::int64_t id = 0; // 0: the next free id
    std::string nome = "Participante de Teste Ltda";
    std::string tipo = "J";          // "J", "F", "E"
    std::string cpfCnpj{};           // empty: a valid CNPJ/CPF made from the id (none for "E")
    std::string inscricaoEstadual{}; // empty: "ISENTO" ("J"), none otherwise
    std::string uf = "SP";
    std::string cep = "01310-100";
    std::string cidade = "São Paulo";
    std::string codigoMunicipioIbge = "3550308";
    std::string codigoPais = "1058";
    std::string logradouro = "Rua das Flores";
    std::string numero = "100";
    std::string bairro = "Centro";
    std::string email{};
};

struct ItemSpec {
    std::int64_t codigoMaterial = 0; // 0: the next free code
    std::string codigoProduto{};     // empty: no sales product; "auto": "P" + material code
    std::string nome = "Material de Teste";
    std::string unidade = "UN"; // created when missing
    std::string ncm = "84719012";
    std::string cest{};
    int origem = 0;
    std::string tipoEfd = "00";
    std::string tipoMaterial = "M";
};

struct DocumentItemSpec {
    std::int64_t material = 0; // 0: no material
    std::string produto{};     // product code, empty: the material's main product if any
    std::string descricao{};   // empty: the material's name
    std::string unidade{};     // empty: the material's unit ("UN" without material)
    double quantidade = 1;
    double valorUnitario = 100;
    double desconto = 0;
    double frete = 0;
    int cfop = 5102;
    std::string cstIcms = "000"; // origin digit + CST
    std::string csosn{};
    double aliquotaIcms = 18;   // on the base (after reduction)
    double reducaoBase = 0;     // percent of the base reduced (CST x20)
    double mvaSt = 0;           // ST margin in percent; > 0 computes ST
    double aliquotaIcmsSt = 18; // internal rate of the ST
    std::string cstIpi{};       // empty: no IPI
    double aliquotaIpi = 0;
    std::string cstPis = "01";
    double aliquotaPis = 1.65;
    std::string cstCofins = "01";
    double aliquotaCofins = 7.6;
    double aliquotaDifalDestino = 0; // > 0: DIFAL to a non-contributor (internal rate of the destination)
    double aliquotaFcp = 0;          // poverty fund of the destination
    double diferencialAliquota = 0;  // incoming use-and-consumption differential (rate)
    std::string codigoAjusteDifal{};
    std::string ncm{}; // empty: the material's
    std::string codigoContaContabil{};
    int geraRegistroItem = 1;
};

struct DocumentSpec {
    int empresa = 0;
    bool saida = true; // outgoing (1) or incoming (0)
    std::int64_t participante = 0;
    std::optional<int> emitente{}; // default: 0 own issue for outgoing, 1 third party for incoming
    std::string modelo = "55";
    std::string serie = "1";
    std::string documento{}; // empty: the next number of the company, model and series
    platform::DateTime emissao = platform::DateTime::fromCivil(2024, 11, 5);
    std::optional<platform::DateTime> entradaSaida{}; // default: the issue date
    std::string situacaoNfe = "A";                    // "A", "C" cancelled, "G" denied
    std::string codSit{};                             // empty: from the situation ("00", "02", "04")
    std::string registroEfd{};                        // empty: from the model (C100, C500, D100, D500, C800)
    std::string chaveAcesso{};                        // empty: computed for electronic models
    std::string origem{};                             // business origin; empty: "FE" incoming, "V" outgoing
    std::string observacoes{};
    std::vector<std::string> observacoesLivro{}; // book observations (OBRIX_FIS.OBSERVACAO_LIVRO)
    std::int64_t devolveNota = 0; // the document this one returns (OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO)
    int modalidadeFrete = 0;
    int formaEmissao = 1;      // 1 normal; 2 or 5 contingency
    int codigoTipoLigacao = 0; // utility bills
    int codigoGrupoTensao = 0;
    std::vector<DocumentItemSpec> itens = {DocumentItemSpec{}};
};

struct AssessmentSpec {
    int empresa = 0;
    int ano = 2024;
    int mes = 11;
    std::string tipo = "P";
    bool fechada = false;
    std::optional<int> atividadePreponderante = 0;
    std::string nomeContador = "Contador de Teste";
    std::int64_t cpfContador = 12345678909;
    std::string crcContador = "SP-123456/O-1";
};

// The tax values of one document item as the builders store them.
struct ItemTaxes {
    double total = 0, baseIcms = 0, icms = 0, reducao = 0, isentas = 0, outras = 0;
    double baseSt = 0, st = 0, baseIpi = 0, ipi = 0, basePis = 0, pis = 0, baseCofins = 0, cofins = 0;
    double difalDestino = 0, fcp = 0, baseDifal = 0, diferencial = 0, contabil = 0;
    double difalRemetente = 0; // the origin state's share of the difference (2016 to 2018)
};
// `anoDocumento`: the year of the document's issue. The difference of a sale to a final consumer of
// another state goes to the destination alone from 2019 on (and when no year is given); from 2016
// to 2018 it is shared with the origin (EC 87/2015, ADCT art. 99).
ItemTaxes computeTaxes(const DocumentItemSpec& item, int anoDocumento = 0);

// Writes documents, participants and items into a database; shared by the fixture and the demo
// generator. Keys are drawn from the tables' current maxima when the writer is made.
class DataWriter {
public:
    explicit DataWriter(platform::db::Connection& connection);
    ~DataWriter();
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    platform::db::Connection& connection() { return conn_; }

    int company(const CompanySpec& dados);
    std::int64_t participant(const ParticipantSpec& dados);
    std::int64_t item(const ItemSpec& dados);
    std::int64_t document(const DocumentSpec& dados);
    std::int64_t assessment(const AssessmentSpec& dados);
    // A postal code with its city (created when missing); returns the city id.
    std::int64_t city(const std::string& cep, const std::string& name, const std::string& uf,
                      const std::string& ibge);
    void unit(const std::string& code, const std::string& description);
    // Stock movements are written for the items of each document when on (demo).
    void setWriteStock(bool on) { writeStock_ = on; }

private:
    struct Impl;
    platform::db::Connection& conn_;
    std::unique_ptr<Impl> impl_;
    bool writeStock_ = false;
};

class Fixture {
public:
    Fixture(); // a new in-memory database with the schema and the packages
    ~Fixture();

    platform::db::Connection& connection() { return *conn_; }
    DataWriter& writer() { return *writer_; }

    int company(const CompanySpec& dados = {}) { return writer_->company(dados); }
    std::int64_t participant(const ParticipantSpec& dados = {}) { return writer_->participant(dados); }
    std::int64_t item(const ItemSpec& dados = {}) { return writer_->item(dados); }
    std::int64_t document(const DocumentSpec& dados) { return writer_->document(dados); }
    std::int64_t assessment(const AssessmentSpec& dados) { return writer_->assessment(dados); }

private:
    std::unique_ptr<platform::db::Connection> conn_;
    std::unique_ptr<DataWriter> writer_;
};

// Access key of an electronic document (44 digits with its check digit).
std::string accessKey(const std::string& ufIbge, int year, int month, const std::string& cnpj,
                      const std::string& modelo, int serie, std::int64_t numero, int tipoEmissao,
                      std::int64_t codigoNumerico);
// Access key of a CF-e SAT (model 59): state, year and month, the issuer's CNPJ, the model, the SAT
// equipment's serial number (9 digits), the receipt's number (6) and a random code (6), then the
// check digit.
std::string cfeSatKey(const std::string& ufIbge, int year, int month, const std::string& cnpj,
                      std::int64_t serieSat, std::int64_t numero, std::int64_t codigoNumerico);

} // namespace erpdb
