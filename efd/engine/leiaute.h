#pragma once
// The published registers of one EFD ICMS/IPI layout code, as data: per register its field
// count (REG included), its parent register, its hierarchy level and the numbers of its fields
// with decimals and the form of each field (a number's decimals and whether it is cut or rounded at
// them, a date's mask); per layout the order of the blocks. Read once from the embedded tables of
// efd/registers/efd-icms-ipi.json (the Guia Prático of the version in force for each code): a guide
// that changes a field's decimals is one row of its "forms" table from that code on.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"

namespace efd {

// How the writer gives a field its text when the statement returns a plain value (a number, a
// date); a text the statement composed is written as it comes.
struct TFormaCampo {
    enum class TTipo { Texto, Numero, Data };
    TTipo Tipo = TTipo::Texto;
    int Decimais = 0;      // Numero: the decimals written, always that many
    bool Trunca = false;   // Numero: cut at the decimals (TRUNC) rather than rounded half away from zero
    std::string Mascara{}; // Data: the date mask ("DDMMYYYY")
};

struct TRegistroLeiaute {
    std::string Reg;
    int Campos = 0;  // REG included
    std::string Pai; // empty for a block's opening and closing records and 0000
    int Nivel = 0;
    std::vector<std::string> Nomes;  // field names in order (empty text where unknown)
    std::vector<int> Decimais;       // 1-based numbers of the fields with decimals
    std::vector<TFormaCampo> Formas; // one per field, REG included (0-based, as the statement's columns)

    // The form of the 0-based field `indice`; a plain text beyond the register's fields.
    const TFormaCampo& Forma(std::size_t indice) const;
};

// The text of a value in the field's form: a number with the form's decimals and the decimal
// comma (cut first when the form cuts; no minus sign on a value that is zero at those decimals),
// a date in the form's mask; an empty text for a null. A value of another kind raises
// platform::Error (the plan check refuses such a column before a run).
std::string TextoNaForma(const TFormaCampo& forma, const platform::Variant& valor);

class TLeiaute {
public:
    // The table of a layout code ("002" ... "018"); raises platform::Error for an unknown code.
    static const TLeiaute& DoCodigo(std::string_view codigo);
    // Every code of the tables, ascending.
    static std::vector<std::string> Codigos();

    const std::string& Codigo() const { return codigo_; }
    const std::string& Guia() const { return guia_; }
    // The blocks in file order ("0", "B", "C", ...).
    const std::vector<std::string>& Blocos() const { return blocos_; }
    // nullptr when the layout has no such register.
    const TRegistroLeiaute* Registro(std::string_view reg) const;
    // The register's field count; raises platform::Error naming the layout when it has none.
    int Campos(std::string_view reg) const;
    // The registers in the published order.
    const std::vector<std::string>& Ordem() const { return ordem_; }
    // Position of a block in the file order; -1 when the layout has no such block.
    int PosicaoBloco(std::string_view bloco) const;

private:
    std::string codigo_;
    std::string guia_;
    std::vector<std::string> blocos_;
    std::vector<std::string> ordem_;
    std::map<std::string, TRegistroLeiaute, std::less<>> registros_;
    friend struct LeitorLeiautes;
};

} // namespace efd
