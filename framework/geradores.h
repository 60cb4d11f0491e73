#pragma once
// The generators of the period's official files, as the assessment's detail window launches
// them. Each generator module registers one entry per kind when the taxcalc library starts:
//
//   "EFD:002" ... "EFD:018"   the EFD ICMS/IPI window of that layout code (VERSAO_EFD)
//   "SINTEGRA"                 TF_ExportacaoSintegra
//   "GIA", "GIA0210"           TF_ExportacaoNovaGIA, TF_ExportacaoNovaGIA0210 (VERSAO_PREF "0210")
//   "DMA", "DIME", "DIEF"      TF_ExportacaoDMA, TF_ExportacaoDIME, TF_ExportacaoDIEF
//   "PGVAT:01"                 TF_ExportacaoPGVAT (VERSAO_PGVAT)
//
// An entry creates its window for one run, runs it the way the launch runs that kind (shown
// modally, or its generation handler called directly), releases it and answers whether the
// file was written in this run (a window the user closed without generating, a run refused by
// a check or a failed run answer NaoGerado).
//
// Each run of the window records itself, through the launch's TRegistroGeracao it was given:
// ConfereGeracao before it writes anything (the period's stored closing), ConcluiGeracao once
// every line is written (the stamps and the copy of the very bytes written, committed, and only
// then the file under its name over the earlier one). So a period never holds a copy of a file
// another run or another user wrote at the same path, and a database that refuses the record
// leaves the earlier file where it was.
#include <functional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

class QWidget;
namespace platform {
class TextFileWriter;
}

// What the launch does around each run of a generator window. Empty when the window runs on its
// own (a test, a tool): the run then only names its file.
struct TRegistroGeracao {
    // Before the run writes anything: the period's stored state read again. Returns when the
    // period may take the file; otherwise tells the user why and raises platform::Abort.
    std::function<void()> Confere;
    // Between the finished file and its name: the generation's stamps, the copy of the text
    // written (UTF-8) and `daJanela` (what the window itself records with them), in one
    // transaction, committed. Raises when nothing was recorded (platform::Abort once the user
    // has been told why).
    std::function<void(const std::string& texto, const std::function<void()>& daJanela)> Registra;
};

struct TParametrosGeracao {
    QWidget* Owner = nullptr; // the detail window
    int IdApuracaoIcms = 0;
    int CodigoEmpresa = 0;
    int GeraBloco1010 = 0; // gera_bloco_1010_efd_fiscal
    platform::DateTime DataInicial;
    platform::DateTime DataFinal;
    std::string Versao;              // VERSAO_EFD for the EFD, VERSAO_PGVAT for PGVAT
    std::string CaminhoArquivo;      // the tab's path, trimmed
    platform::Variant ContaContabil; // codigo_conta_contabil, Null when empty
    std::string UfEmpresa;           // the company's state
    TRegistroGeracao Registro;       // the launch's check and record of each run
};

// The start of a run that writes a period's file, before anything is written: the launch's
// check (nothing when the window runs on its own). Raises platform::Abort after its message.
void ConfereGeracao(const TRegistroGeracao& registro);
// The end of that run, once every line is written: the file finished on the disk (a disk that
// refuses it raises platform::IoError and records nothing), the generation recorded with what
// the window records itself (`daJanela`, given the text written; on its own when the window runs
// without the launch), and only then the file renamed over the earlier one. A record the
// database refuses drops the new file, keeps the earlier one, tells the user in plain words that
// nothing was recorded and raises platform::Abort.
void ConcluiGeracao(const TRegistroGeracao& registro, platform::TextFileWriter& arquivo,
                    const std::function<void(const std::string& texto)>& daJanela = {});
// The message of a record the database refused (`causa`: the database's own text).
std::string MensagemRegistroRecusado(const std::string& caminho, const std::string& causa);

enum class TResultadoGeracao { NaoGerado, Gerado };

using TGerador = std::function<TResultadoGeracao(const TParametrosGeracao&)>;

// Registers (or replaces) the entry of a kind.
void RegistraGerador(const std::string& tipo, TGerador gerador);
// The entry of a kind; nullptr when no generator of that kind exists in this version.
const TGerador* ProcuraGerador(const std::string& tipo);
// The companies whose documents the EFD file of a layout code ("009") counts, as the EFD module
// declares them from its profile table when it registers its generators: "EMPRESA" (the run's
// company alone), "CNPJ" (every company of its CNPJ), "CNPJ_INSCRICAO" (of its CNPJ and state
// registration). The assessment's summary counts the special debits of the documents (E110 DEB_ESP)
// over the same companies as the period's file.
void RegistraEscopoEFD(const std::string& versaoEFD, const std::string& escopo);
// The declared scope of a layout code; empty when no module declared one.
std::string EscopoEFD(const std::string& versaoEFD);
// What a period's row must carry for the EFD file of a layout code, as the EFD module declares it
// from its profile table: the establishment's industrial classification (EFD_CLAS_ESTAB_IND) of an
// industrial period, the accounting office with the accountant's e-mail.
struct TExigenciasEFD {
    bool ClassificacaoIndustrial = false;
    bool EmailDoContador = false;
};
void RegistraExigenciasEFD(const std::string& versaoEFD, TExigenciasEFD exigencias);
// The declared requirements of a layout code; none when no module declared any.
TExigenciasEFD ExigenciasEFD(const std::string& versaoEFD);

// Removes every entry, every declared scope and requirement (library exit, tests).
void LimpaGeradores();
