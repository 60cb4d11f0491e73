#pragma once
// The official files of an assessment period as the detail window generates them: the group
// "Arquivos" (TF_ApuracaoIcmsIPIDetalhe::CriaAbaArquivos) and the launch of each generator
// through the registry of framework/geradores.h. A generation is recorded (the user and date
// stamps of its kind and, for the kinds that keep one, a copy of the file) only when the
// generator answers that it wrote the file in this run.
#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(fechamento);

namespace assessment {

// The registry kind of the EFD of a layout code ("EFD:018") and of the PGVAT of a layout
// ("PGVAT:01").
std::string TipoGeradorEFD(const std::string& versaoEFD);
std::string TipoGeradorPGVAT(const std::string& versaoPGVAT);

// "Atenção! Para gerar o Arquivo <tipo> é necessário que a Apuração ICMS para este período
// esteja Fechada! Por favor, verifique! "
std::string MensagemApuracaoAberta(const std::string& tipo);
// "A geração do arquivo <declaracao> não está disponível nesta versão."
std::string MensagemGeradorIndisponivel(const std::string& declaracao);

// Default file names of the folder buttons: "EFD-" + month + ".txt" and the like.
std::string NomeArquivoPadrao(const std::string& tipo, platform::DateTime dataInicial);

// Stores the file at `caminho` (Windows-1252 text) into the row's column of the kind ("EFD",
// "GIA", "SINTEGRA", "PGVAT", "DIEF"). Returns false, storing nothing, for a kind that keeps
// no copy; raises platform::Error when the file cannot be read. Runs in the caller's
// transaction.
bool GravaArquivoApuracao(platform::db::Connection& c, std::int64_t id, const std::string& caminho,
                          const std::string& tipo);

// Writes the generation stamps of a kind ("EFD", "SINTEGRA", "GIA", "DMA", "DIME", "PGVAT")
// in the caller's transaction.
void GravaCarimboGeracao(platform::db::Connection& c, std::int64_t id, const std::string& tipo,
                         const std::string& usuario, platform::DateTime data);

// The open production orders that keep a Block K period from being generated, as the message
// lists them: "id-DD/MM/YYYY" joined by ", ", the tenth followed by " e mais ...".
std::string OrdensProducaoAbertas(platform::db::Connection& c, int codigoEmpresa,
                                  platform::DateTime dataInicial, platform::DateTime dataFinal,
                                  platform::DateTime hoje);

} // namespace assessment
