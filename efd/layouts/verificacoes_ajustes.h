#pragma once
// The check of the adjustment lines of block E without an adjustment code, one for every
// view-based code ("005" to "018"); the first generation ("002" to "004") codes every line its
// E111 and E220 carry by the line's history and lists the others (Verificacoes004).
#include <vector>

#include "efd/engine/geracao.h"

namespace efd {

// What a run does with an adjustment line of E111 or E220 without COD_AJ_APUR (required by every
// guide: "Código do ajuste da apuração e dedução, conforme a Tabela indicada no item 5.1.1"):
// `Recusa` refuses the run naming the line (the rows "005" to "009"); `Lista` writes the file with
// the line as stored and lists it among the run's inconsistencies (key 21, the rows "010" to
// "018", whose runs always wrote the file), for the user to give the line its code. A code made up
// for the line would be one the state's table may not have.
enum class TAjusteSemCodigo { Recusa, Lista };

// The checks of layouts "005" to "009": those of "018", refusing an adjustment line without code.
void Verificacoes007(TGeracaoEFD& geracao);
// The one check: E111 and E220 through the same statements block E writes with, so that it sees
// exactly the lines written (E220 of "008" and "009" with the codes their history gives).
void VerificaCodigosAjuste(TGeracaoEFD& geracao, TAjusteSemCodigo seSemCodigo);

} // namespace efd
