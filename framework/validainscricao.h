#pragma once
// The state-registration (inscrição estadual) check through the outside library
// "DllInscE32.Dll" and its entry "ConsisteInscricaoEstadual".
#include <functional>
#include <optional>
#include <string>

// Result of the outside library for the registration in the state (two-letter code);
// callers read 1 as an invalid registration and any other value as valid. "ISENTO"
// (exact) is valid at once (0) without the library. The dots of the registration are
// removed; the library is loaded, by its full path in the application's folder (or in
// CaminhoAplicacao when that is set), and unloaded on every call.
// Raises "DllInscE32.Dll Checagem Inscrição Estadual não carregada" when it does not load
// and "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual"
// when it lacks the entry.
int ValidaInscricaoEstadual(const std::string& inscricao, const std::string& uf);

// The full path the library is loaded from.
std::string CaminhoDllInscricao();

// A partner's registration and state as its register holds them now.
struct TInscricaoEntidade {
    std::string Inscricao;
    std::string Uf;
};

// The registration a file writes for a partner's row (its registration and state). Without
// `verificar` (the run does not check registrations, or the partner is no legal person or
// the row is a third party's invoice) and for a blank registration, the row's. Otherwise a
// valid registration of a state other than "PE" is kept; an invalid one, and a valid one of
// "PE" that is not the partner's current one, give way to the partner's current registration
// (`daEntidade`; the row's when the partner is not found), and `invalida` tells whether that
// one fails the check too (the run lists the partner).
std::string DecideInscricao(const std::string& inscricao, const std::string& uf, bool verificar,
                            const std::function<std::optional<TInscricaoEntidade>()>& daEntidade,
                            bool& invalida);
