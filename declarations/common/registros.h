#pragma once
// The record lines of a declaration file: each line goes to the checked writer (which counts
// the file's lines), counted also per record type and per block for the totals and closing
// records that report them. A writer asked to keep a copy keeps the text written (the copy a
// declaration stores with its assessment).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/block9.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/textfile.h"
#include "platform/db/query.h"

class EscritorRegistros {
public:
    enum class Copia { Nao, Guarda };
    explicit EscritorRegistros(platform::TextFileWriter& arquivo, Copia copia = Copia::Nao);

    // Writes one line of the record type `tipo`.
    void linha(const std::string& tipo, std::string_view texto);
    // Writes the record under its type, after checking that it has the layout's length.
    void registro(const platform::FixedRecord& r, int largura);
    // The current row of `q` (its first `campos` fields, "|" between them) as one line of `tipo`;
    // refused by a writer that keeps a copy.
    void registro(const std::string& tipo, platform::db::Query& q, int campos);
    // The record type and its fields, "|" between them, as one line of `tipo`; a "|" inside a
    // field becomes a blank, as in the lines written from a query.
    void campos(const std::string& tipo, const std::vector<std::string>& campos);

    // Starts counting the lines of a new block.
    void abreBloco() { bloco_ = 0; }
    // Block 9 after its 9001: one 9900 line per record type written (in the order of their
    // codes), then its closing lines; 9990 counts itself but not the 9999 after it.
    void bloco9();

    // Lines written through this writer, all types / of one type / of the open block.
    long long linhas() const;
    long long linhas(const std::string& tipo) const;
    long long linhasBloco() const { return bloco_; }
    const std::map<std::string, long long>& porTipo() const { return porTipo_; }
    // The text written, when kept (empty otherwise).
    const std::string& copia() const { return copia_; }

private:
    void conta(const std::string& tipo);

    platform::TextFileWriter& arquivo_;
    std::uint64_t inicio_;
    bool guarda_;
    long long bloco_ = 0;
    std::map<std::string, long long> porTipo_;
    std::string copia_;
};
