#pragma once
// The official files of an assessment period as the detail window generates them: the group
// "Arquivos" (TF_ApuracaoIcmsIPIDetalhe::CriaAbaArquivos) and the launch of each generator
// through the registry of framework/geradores.h. Each run of a generator window checks the
// period's stored closing before it writes, and records its generation (the user and date stamps
// of its kind and, for the kinds that keep one, a copy of the bytes it wrote), committed, before
// its file replaces the earlier one.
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

// Default file names of the folder buttons, each naming the company so that two companies never
// propose one name: "EFD-" + month + "-Empresa" + code + ".txt" ("EFD-03-Empresa7.txt") and the
// like; the declarations without a month "ADMA-Empresa7.txt", "DIME-Empresa7.txt",
// "DIEF-Empresa7.txt".
std::string NomeArquivoPadrao(const std::string& tipo, platform::DateTime dataInicial, int codigoEmpresa);

// Stores the text a run wrote (UTF-8, read from the run's own finished file) into the row's column
// of the kind ("EFD", "GIA", "SINTEGRA", "PGVAT", "DIEF"). Returns false, storing nothing, for a
// kind that keeps no copy. Runs in the caller's transaction.
bool GravaArquivoApuracao(platform::db::Connection& c, std::int64_t id, const std::string& texto,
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
