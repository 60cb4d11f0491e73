#include "framework/validainscricao.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/textfile.h"
#include "platform/inscricao/entry.h"

namespace {

// The folder of the running executable (the host's), with a trailing separator.
std::string pastaAplicacao() {
    std::error_code erro;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro || exe.empty()) return {};
    std::string pasta = exe.parent_path().string();
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    return pasta;
}

} // namespace

std::string CaminhoDllInscricao() {
    // Always a full path: a bare file name would let the system's library search pick up
    // whatever library of that name comes first.
    std::string pasta = CaminhoAplicacao.empty() ? pastaAplicacao() : CaminhoAplicacao;
    return pasta + platform::inscricao::kLibraryFileName;
}

int ValidaInscricaoEstadual(const std::string& inscricao, const std::string& uf) {
    if (inscricao == "ISENTO") return 0;
    const std::string registro = SubstituiTexto(inscricao, ".", "");

    const std::string caminho = CaminhoDllInscricao();
    void* biblioteca = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) throw platform::Error("DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    auto* consiste = reinterpret_cast<platform::inscricao::ConsisteInscricaoEstadualFn>(
        dlsym(biblioteca, platform::inscricao::kEntryName));
    if (!consiste) {
        dlclose(biblioteca);
        throw platform::Error(
            "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual");
    }
    const std::string registroAnsi = platform::utf8ToCp1252(registro);
    const std::string ufAnsi = platform::utf8ToCp1252(uf);
    const int resultado = consiste(registroAnsi.c_str(), ufAnsi.c_str());
    dlclose(biblioteca);
    return resultado;
}

std::string DecideInscricao(const std::string& inscricao, const std::string& uf, bool verificar,
                            const std::function<std::optional<TInscricaoEntidade>()>& daEntidade,
                            bool& invalida) {
    invalida = false;
    // An exempt partner (no registration) has nothing to check.
    if (!verificar || platform::text::trim(inscricao).empty()) return inscricao;
    const bool valida = ValidaInscricaoEstadual(inscricao, uf) != 1;
    if (valida && uf != "PE") return inscricao;
    const TInscricaoEntidade atual = daEntidade().value_or(TInscricaoEntidade{inscricao, uf});
    if (valida && atual.Inscricao == inscricao) return inscricao; // "PE": the same registration
    invalida = !platform::text::trim(atual.Inscricao).empty() &&
               ValidaInscricaoEstadual(atual.Inscricao, atual.Uf) == 1;
    return atual.Inscricao;
}
