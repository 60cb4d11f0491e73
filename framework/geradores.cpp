#include "framework/geradores.h"

#include <map>

#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/ui/dialogs.h"

namespace {
std::map<std::string, TGerador>& geradores() {
    static std::map<std::string, TGerador> mapa;
    return mapa;
}
std::map<std::string, std::string>& escopos() {
    static std::map<std::string, std::string> mapa;
    return mapa;
}
std::map<std::string, TExigenciasEFD>& exigencias() {
    static std::map<std::string, TExigenciasEFD> mapa;
    return mapa;
}
} // namespace

void RegistraGerador(const std::string& tipo, TGerador gerador) {
    geradores()[tipo] = std::move(gerador);
}

const TGerador* ProcuraGerador(const std::string& tipo) {
    auto& mapa = geradores();
    auto it = mapa.find(tipo);
    return it == mapa.end() ? nullptr : &it->second;
}

void RegistraEscopoEFD(const std::string& versaoEFD, const std::string& escopo) {
    escopos()[versaoEFD] = escopo;
}

std::string EscopoEFD(const std::string& versaoEFD) {
    auto& mapa = escopos();
    auto it = mapa.find(versaoEFD);
    return it == mapa.end() ? std::string() : it->second;
}

void RegistraExigenciasEFD(const std::string& versaoEFD, TExigenciasEFD exigenciasDoLeiaute) {
    exigencias()[versaoEFD] = exigenciasDoLeiaute;
}

TExigenciasEFD ExigenciasEFD(const std::string& versaoEFD) {
    auto& mapa = exigencias();
    auto it = mapa.find(versaoEFD);
    return it == mapa.end() ? TExigenciasEFD{} : it->second;
}

void LimpaGeradores() {
    geradores().clear();
    escopos().clear();
    exigencias().clear();
}

void ConfereGeracao(const TRegistroGeracao& registro) {
    if (registro.Confere) registro.Confere();
}

std::string MensagemRegistroRecusado(const std::string& caminho, const std::string& causa) {
    return "A geração não foi registrada na apuração: o banco de dados recusou a gravação (" + causa +
           "). Nada foi gravado, e o arquivo " + caminho +
           " ficou como estava antes desta geração. Gere o arquivo novamente quando o banco de dados "
           "voltar a gravar.";
}

void ConcluiGeracao(const TRegistroGeracao& registro, platform::TextFileWriter& arquivo,
                    const std::function<void(const std::string& texto)>& daJanela) {
    if (!arquivo.isFinished()) arquivo.finish();
    if (registro.Registra || daJanela) {
        try {
            // The copy is the text this run wrote, read from its own finished file (every code page
            // of the generated files reads back through the Windows-1252 table: none writes a byte
            // between 0x80 and 0x9F that Latin-1 would read otherwise).
            const std::string texto = platform::cp1252ToUtf8(arquivo.finishedBytes());
            const std::function<void()> janela = [&] {
                if (daJanela) daJanela(texto);
            };
            if (registro.Registra)
                registro.Registra(texto, janela);
            else
                janela();
        } catch (const platform::Abort&) {
            arquivo.discard();
            throw;
        } catch (const std::exception& e) {
            arquivo.discard();
            platform::ui::messageDlg(MensagemRegistroRecusado(arquivo.path(), e.what()),
                                     platform::ui::MsgKind::Error, platform::ui::Buttons::Ok);
            throw platform::Abort();
        }
    }
    arquivo.commit();
}
