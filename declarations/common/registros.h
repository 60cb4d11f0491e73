#pragma once
// The record lines of a declaration file: each line goes to the checked writer (which counts
// the file's lines), counted also per record type for the totals and closing records that
// report them.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/fixedrecord.h"
#include "platform/core/textfile.h"

class EscritorRegistros {
public:
    explicit EscritorRegistros(platform::TextFileWriter& arquivo);

    // Writes one line of the record type `tipo`.
    void linha(const std::string& tipo, std::string_view texto);
    // Writes the record under its type, after checking that it has the layout's length.
    void registro(const platform::FixedRecord& r, int largura);

    // Lines written through this writer, all types / of one type.
    long long linhas() const;
    long long linhas(const std::string& tipo) const;
    const std::map<std::string, long long>& porTipo() const { return porTipo_; }

private:
    platform::TextFileWriter& arquivo_;
    std::uint64_t inicio_;
    std::map<std::string, long long> porTipo_;
};
