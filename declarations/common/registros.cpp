#include "declarations/common/registros.h"

EscritorRegistros::EscritorRegistros(platform::TextFileWriter& arquivo)
    : arquivo_(arquivo), inicio_(arquivo.linesWritten()) {}

void EscritorRegistros::linha(const std::string& tipo, std::string_view texto) {
    arquivo_.writeLine(texto);
    ++porTipo_[tipo];
}

void EscritorRegistros::registro(const platform::FixedRecord& r, int largura) {
    linha(r.record(), r.finish(largura));
}

long long EscritorRegistros::linhas() const {
    return static_cast<long long>(arquivo_.linesWritten() - inicio_);
}

long long EscritorRegistros::linhas(const std::string& tipo) const {
    const auto it = porTipo_.find(tipo);
    return it == porTipo_.end() ? 0 : it->second;
}
