#pragma once
// The key lists of OBRIX.CLAUSULA_IN that the declarations' runs fill and read. The table is
// session-private, so two users generating at once never see each other's keys. A statement
// reads a list by the run value that names it (`K.CHAVE = :CHAVE_EMPRESAS`), never by its
// number; each declaration binds the names of the keys it reads with its other values.

// DIME: the company of the declaration (record 32's and record 51's documents and assessments).
inline constexpr int kChaveEmpresaDime = 1;
// PGVAT: (record, count) of each record type written, for block 9.
inline constexpr int kChaveContagensPgvat = 2;
// Sintegra: the export notes whose items record 86 lists.
inline constexpr int kChaveExportacaoSintegra = 3;
// PGVAT: the participants whose state registration failed the check.
inline constexpr int kChaveInscricoesInvalidasPgvat = 7;
// PGVAT: the materials without the NCM their type requires.
inline constexpr int kChaveMateriaisSemNcmPgvat = 8;
// PGVAT: the item descriptions (items without material) without NCM.
inline constexpr int kChaveDescricoesSemNcmPgvat = 9;
// PGVAT: the fiscal-printer exit notes whose series has no equipment.
inline constexpr int kChaveSeriesEcfPgvat = 12;
// GIA: the companies whose documents the run reads (every company of the establishment).
inline constexpr int kChaveEmpresasGIA = 21;
// GIA São Paulo: the assessment items whose reimbursements the run lists.
inline constexpr int kChaveItensGIA = 22;
// Sintegra: the establishment's companies.
inline constexpr int kChaveEmpresasSintegra = 31;
// DIEF: the head office (0) and the branches whose account balances the run sums.
inline constexpr int kChaveFiliaisDief = 55;
