#pragma once
// The frame of an EFD ICMS/IPI file, the same in every layout code: one record a line
// ("|" REG "|" field "|" ... CR LF), the opening X001 and closing X990 of every block, the
// counters (file lines, block lines, one per record type), the counts stored under key 2 and
// block 9 built from them. The file is ISO 8859-1 (Latin-1), the code page of the published
// layout: what it cannot hold is written in its plain form, and no control character stays inside
// a line. It goes to a temporary file beside the target and takes its name only on Confirma();
// destroyed without it, the target is left as it was.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "efd/engine/leiaute.h"
#include "efd/engine/listas.h"
#include "platform/core/textfile.h"
#include "platform/db/query.h"

namespace efd {

// The text the file holds for column `indice` of a record's statement: a number or a date in the
// form the register table gives the field (TextoNaForma); a text the statement composed, and any
// column of a field without a form, as the column reads. A value that does not fit its field (a
// number in a date field, a date in a numeric one) raises platform::Error naming both.
std::string TextoDoCampo(const TRegistroLeiaute& registro, std::size_t indice,
                         const platform::db::Field& campo);

class TEscritorEFD {
public:
    // Opens the temporary file; raises platform::IoError when the folder cannot be written.
    TEscritorEFD(const TLeiaute& leiaute, std::string caminho, TListasChave& listas);

    // Block line counter to 0 (unless `zeraContador` is false: block 0 counts its 0000), then
    // |X001|0| (with data) or |X001|1|.
    void AbreBloco(std::string_view bloco, bool temMovimento, bool zeraContador = true);
    // The current row of the query as one line of the record (field count from the layout, or
    // up to the "#FIM#" column when `variavel`), each column in the form of its field
    // (TextoDoCampo); counts it.
    void EscreveLinha(platform::db::Query& query, std::string_view reg, bool variavel = false);
    // A line composed by the program (each value followed by "|"); counts it.
    void EscreveCampos(std::string_view reg, const std::vector<std::string>& campos);
    // Stores the record type's count under key 2 (once per run and record type).
    void GravaContagem(std::string_view reg);
    // |X990|n| with the block's line count (file counter only), and (X990, 1) under key 2.
    void FechaBloco(std::string_view bloco);
    // Block 9: 9001, the 9900 lines from key 2, the three closing 9900 lines, 9990, 9999.
    void Bloco9();
    // Flushes, closes and gives the file its name. Raises platform::IoError.
    void Confirma();

    double Contador(std::string_view reg) const;
    std::int64_t LinhasArquivo() const { return linhasArquivo_; }
    std::int64_t LinhasBloco() const { return linhasBloco_; }
    const TLeiaute& Leiaute() const { return leiaute_; }
    platform::TextFileWriter& Arquivo() { return arquivo_; }

private:
    void Conta(std::string_view reg);

    const TLeiaute& leiaute_;
    TListasChave& listas_;
    platform::TextFileWriter arquivo_;
    std::int64_t linhasArquivo_ = 0;
    std::int64_t linhasBloco_ = 0;
    // Per record type: its lines written and, once a statement's row has been written, its table.
    struct TContagem {
        double Linhas = 0;
        const TRegistroLeiaute* Registro = nullptr;
    };
    TContagem& Contagem(std::string_view reg);
    void Conta(TContagem& contagem);

    std::map<std::string, TContagem, std::less<>> contadores_;
    std::map<std::string, bool, std::less<>> gravados_;
};

} // namespace efd
