#include "declarations/common/registros.h"

#include "framework/rotinas.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

EscritorRegistros::EscritorRegistros(platform::TextFileWriter& arquivo, Copia copia)
    : arquivo_(arquivo), inicio_(arquivo.linesWritten()), guarda_(copia == Copia::Guarda) {}

void EscritorRegistros::conta(const std::string& tipo) {
    ++porTipo_[tipo];
    ++bloco_;
}

void EscritorRegistros::linha(const std::string& tipo, std::string_view texto) {
    arquivo_.writeLine(texto);
    if (guarda_) {
        copia_ += texto;
        copia_ += "\r\n";
    }
    conta(tipo);
}

void EscritorRegistros::registro(const platform::FixedRecord& r, int largura) {
    linha(r.record(), r.finish(largura));
}

void EscritorRegistros::registro(const std::string& tipo, platform::db::Query& q, int campos) {
    if (guarda_) throw platform::Error("Registro " + tipo + " de uma consulta não entra na cópia do arquivo");
    GravaLinhaRegistro(q, campos, "|", arquivo_, 0);
    conta(tipo);
}

void EscritorRegistros::campos(const std::string& tipo, const std::vector<std::string>& campos) {
    std::string s;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (i) s += '|';
        s += platform::text::delimitedField(campos[i], "|");
    }
    linha(tipo, s);
}

void EscritorRegistros::bloco9() {
    const std::map<std::string, long long> contagens = porTipo_;
    long long tipos = 0;
    for (const auto& [tipo, n] : contagens) {
        if (n <= 0) continue;
        campos("9900", {"9900", tipo, std::to_string(n)});
        ++tipos;
    }
    for (const auto& l : platform::block9End(tipos, bloco_, linhas(), false)) {
        std::vector<std::string> c{l.reg};
        c.insert(c.end(), l.fields.begin(), l.fields.end());
        campos(l.reg, c);
    }
}

long long EscritorRegistros::linhas() const {
    return static_cast<long long>(arquivo_.linesWritten() - inicio_);
}

long long EscritorRegistros::linhas(const std::string& tipo) const {
    const auto it = porTipo_.find(tipo);
    return it == porTipo_.end() ? 0 : it->second;
}
