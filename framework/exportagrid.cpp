#include "framework/exportagrid.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <filesystem>
#include <vector>

#include "platform/core/errors.h"
#include "platform/office/xlsx.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace ui = platform::ui;

namespace {

enum class Formato { Xlsx, Xls };

Formato formatoDoArquivo(const std::string& arquivo) {
    const QString ext = ui::qs(std::filesystem::path(arquivo).extension().string()).toUpper();
    if (ext == ".XLSX") return Formato::Xlsx;
    if (ext == ".XLS") return Formato::Xls;
    throw platform::Error("Extensão de arquivo não suportada!");
}

bool temHora(platform::DateTime d) {
    const double f = d.julian() - std::floor(d.julian());
    return std::fabs(f) > 1e-9;
}

// A date mask of the column, or the short date format (with the time when it has one).
std::string formatoData(const ui::GridColumn* c, platform::DateTime d) {
    const std::string f = c->displayFormat();
    if (!f.empty() && (f.find('d') != std::string::npos || f.find('y') != std::string::npos)) return f;
    return temHora(d) ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy";
}

// A number mask of the column ("#,##0.00"); empty: the general format.
std::string formatoNumero(const ui::GridColumn* c) {
    const std::string f = c->displayFormat();
    if (f.find('0') != std::string::npos || f.find('#') != std::string::npos) return f;
    return {};
}

void exportaXlsx(ui::DBGrid* grid, const std::string& arquivo) {
    const std::vector<ui::GridColumn*> colunas = grid->visibleColumns();
    platform::office::Workbook livro(arquivo);
    platform::office::Sheet& folha = livro.addSheet("Planilha1");
    std::vector<std::string> titulos;
    for (const ui::GridColumn* c : colunas) titulos.push_back(c->caption());
    folha.writeHeader(0, titulos);
    for (size_t j = 0; j < colunas.size(); ++j) {
        const double largura = std::max<double>(static_cast<double>(titulos[j].size()) + 2, colunas[j]->width() / 7.0);
        folha.setColumnWidth(static_cast<int>(j), std::min(largura, 80.0));
    }
    const int linhas = grid->rowCount();
    for (int r = 1; r <= linhas; ++r) {
        for (size_t j = 0; j < colunas.size(); ++j) {
            const ui::GridColumn* c = colunas[j];
            const platform::Variant v = grid->valueAt(r, c);
            const int col = static_cast<int>(j);
            if (v.isNull()) continue;
            if (v.isDate()) folha.writeDate(r, col, v.asDateTime(), formatoData(c, v.asDateTime()));
            else if (v.type() == platform::VarType::Boolean) folha.writeBoolean(r, col, v.asBoolean());
            else if (v.isNumeric()) folha.writeNumber(r, col, v.asFloat(), formatoNumero(c));
            else folha.writeText(r, col, v.asString());
        }
    }
    livro.close();
}

}  // namespace

void exportaXls(ui::DBGrid* grid, const std::string& arquivo);

std::string EscolheArquivoExcel() {
    ui::FileDialogRequest pedido;
    pedido.title = "Exportar dados do grid";
    pedido.filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
    // A name typed without an extension becomes a spreadsheet of the first type.
    pedido.defaultExt = "xlsx";
    std::optional<std::string> escolhido = ui::dialogs().saveFile(pedido);
    if (!escolhido || escolhido->empty()) return {};
    std::string arquivo = *escolhido;
    if (std::filesystem::path(arquivo).extension().empty()) arquivo += ".xlsx";
    std::error_code erro;
    if (std::filesystem::exists(arquivo, erro)) {
        if (ui::messageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgKind::Confirmation, ui::Buttons::YesNo) !=
            ui::mrYes)
            return {};
    }
    return arquivo;
}

void ExportaGridParaArquivo(ui::DBGrid* grid, const std::string& arquivo) {
    if (!grid) throw platform::Error("Nenhum grid para exportar.");
    switch (formatoDoArquivo(arquivo)) {
    case Formato::Xlsx: exportaXlsx(grid, arquivo); break;
    case Formato::Xls: exportaXls(grid, arquivo); break;
    }
}

void ExportaGridExcel(ui::DBGrid* grid) {
    const std::string arquivo = EscolheArquivoExcel();
    if (arquivo.empty()) return;
    ExportaGridParaArquivo(grid, arquivo);
    ui::messageDlg("Exportação do grid concluída.", ui::MsgKind::Information, ui::Buttons::Ok);
}

// ---- The binary spreadsheet format (BIFF8 in a compound document) ----

namespace {

class Bytes {
public:
    void u8(unsigned v) { b_.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f64(double v) {
        std::uint64_t x;
        std::memcpy(&x, &v, sizeof x);
        u32(static_cast<std::uint32_t>(x));
        u32(static_cast<std::uint32_t>(x >> 32));
    }
    void raw(const std::string& s) { b_ += s; }
    void patch32(size_t pos, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b_[pos + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    size_t size() const { return b_.size(); }
    const std::string& str() const { return b_; }
    void clear() { b_.clear(); }

private:
    std::string b_;
};

constexpr size_t kMaxDadosRegistro = 8224;

// One record: type, length, data.
void registro(Bytes& out, unsigned tipo, const Bytes& dados) {
    out.u16(tipo);
    out.u16(static_cast<unsigned>(dados.size()));
    out.raw(dados.str());
}

std::u16string utf16(const std::string& texto) {
    const QString q = ui::qs(texto);
    std::u16string r(reinterpret_cast<const char16_t*>(q.utf16()), static_cast<size_t>(q.size()));
    if (r.size() > 32767) r.resize(32767);  // the longest text of a cell
    return r;
}

// A short text with a one-byte length (font and sheet names), in UTF-16.
void textoCurto(Bytes& d, const std::string& texto) {
    std::u16string t = utf16(texto);
    if (t.size() > 255) t.resize(255);
    d.u8(static_cast<unsigned>(t.size()));
    d.u8(1);
    for (char16_t c : t) d.u16(c);
}

// A text with a two-byte length (number formats): one byte a character when every
// character fits in one, as readers expect of format texts.
void textoLongo(Bytes& d, const std::string& texto) {
    const std::u16string t = utf16(texto);
    const bool curto = std::all_of(t.begin(), t.end(), [](char16_t c) { return c < 0x100; });
    d.u16(static_cast<unsigned>(t.size()));
    d.u8(curto ? 0 : 1);
    for (char16_t c : t) curto ? d.u8(c) : d.u16(c);
}

// The shared string table, split over CONTINUE records as the format asks: a text never
// splits inside its header, and a text that continues in the next record starts it with
// its flags byte again.
void tabelaTextos(Bytes& out, const std::vector<std::string>& textos, std::uint32_t total, size_t inicioFluxo) {
    Bytes dados;
    unsigned tipo = 0x00FC;
    std::vector<std::pair<std::uint32_t, unsigned>> indice;  // every 8th text: stream position, offset in its record
    auto fecha = [&] {
        registro(out, tipo, dados);
        dados.clear();
        tipo = 0x003C;
    };
    // At most 128 index entries: one every `passo` texts.
    const size_t passo = std::max<size_t>(8, (textos.size() + 127) / 128);
    dados.u32(total);
    dados.u32(static_cast<std::uint32_t>(textos.size()));
    for (size_t i = 0; i < textos.size(); ++i) {
        const std::u16string t = utf16(textos[i]);
        if (dados.size() + 5 > kMaxDadosRegistro) fecha();
        if (i % passo == 0)
            indice.emplace_back(static_cast<std::uint32_t>(inicioFluxo + out.size() + 4 + dados.size()),
                                static_cast<unsigned>(4 + dados.size()));
        dados.u16(static_cast<unsigned>(t.size()));
        dados.u8(1);
        for (char16_t c : t) {
            if (dados.size() + 2 > kMaxDadosRegistro) {
                fecha();
                dados.u8(1);
            }
            dados.u16(c);
        }
    }
    fecha();
    Bytes ext;
    ext.u16(static_cast<unsigned>(passo));
    for (auto& [pos, desloc] : indice) {
        ext.u32(pos);
        ext.u16(desloc);
        ext.u16(0);
    }
    registro(out, 0x00FF, ext);
}

void bof(Bytes& out, unsigned tipoSubfluxo) {
    Bytes d;
    d.u16(0x0600);
    d.u16(tipoSubfluxo);
    d.u16(0x0DBB);
    d.u16(0x07CC);
    d.u32(0);
    d.u32(6);
    registro(out, 0x0809, d);
}

void eof(Bytes& out) { registro(out, 0x000A, Bytes()); }

void xf(Bytes& out, unsigned fonte, unsigned formato, bool estilo) {
    Bytes d;
    d.u16(fonte);
    d.u16(formato);
    d.u16(estilo ? 0xFFF5 : 0x0001);
    d.u8(0x20);
    d.u8(0);
    d.u8(0);
    d.u8(estilo ? 0x00 : 0xF8);
    d.u32(0);
    d.u32(0);
    d.u16(0x20C0);
    registro(out, 0x00E0, d);
}

// The compound document around one stream named "Workbook", written sector by sector.
class DocumentoComposto {
public:
    static constexpr std::uint32_t kFim = 0xFFFFFFFE, kLivre = 0xFFFFFFFF, kFat = 0xFFFFFFFD, kDifat = 0xFFFFFFFC;

    explicit DocumentoComposto(const std::string& caminho) : caminho_(caminho) {
        f_ = std::fopen(caminho.c_str(), "wb");
        if (!f_) throw platform::IoError(caminho, std::strerror(errno));
        escreve(std::string(512, '\0'));  // the header, written at the end
    }
    ~DocumentoComposto() {
        if (f_) std::fclose(f_);
    }
    void fluxo(const std::string& bytes) {
        escreve(bytes);
        tamanho_ += bytes.size();
    }
    void fecha() {
        // Streams shorter than 4096 bytes would go to the small-sector stream: pad instead.
        if (tamanho_ < 4096) fluxo(std::string(4096 - tamanho_, '\0'));
        const std::uint32_t setoresFluxo = static_cast<std::uint32_t>((tamanho_ + 511) / 512);
        escreve(std::string(setoresFluxo * 512 - tamanho_, '\0'));
        const std::uint32_t diretorio = setoresFluxo;
        std::uint32_t nFat = 1, nDifat = 0;
        for (;;) {
            const std::uint32_t total = setoresFluxo + 1 + nFat + nDifat;
            const std::uint32_t fat = (total + 127) / 128;
            const std::uint32_t difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
            if (fat == nFat && difat == nDifat) break;
            nFat = fat;
            nDifat = difat;
        }
        const std::uint32_t primeiroFat = diretorio + 1, primeiroDifat = primeiroFat + nFat;

        Bytes dir;
        entrada(dir, "Root Entry", 5, 1, kFim, 0);
        entrada(dir, "Workbook", 2, kLivre, 0, static_cast<std::uint32_t>(tamanho_));
        entrada(dir, "", 0, kLivre, 0, 0);
        entrada(dir, "", 0, kLivre, 0, 0);
        escreve(dir.str());

        Bytes fat;
        for (std::uint32_t s = 0; s < setoresFluxo; ++s) fat.u32(s + 1 < setoresFluxo ? s + 1 : kFim);
        fat.u32(kFim);
        for (std::uint32_t s = 0; s < nFat; ++s) fat.u32(kFat);
        for (std::uint32_t s = 0; s < nDifat; ++s) fat.u32(kDifat);
        while (fat.size() < nFat * 512u) fat.u32(kLivre);
        escreve(fat.str());

        Bytes difat;
        for (std::uint32_t k = 0; k < nDifat; ++k) {
            for (std::uint32_t j = 0; j < 127; ++j) {
                const std::uint32_t i = 109 + k * 127 + j;
                difat.u32(i < nFat ? primeiroFat + i : kLivre);
            }
            difat.u32(k + 1 < nDifat ? primeiroDifat + k + 1 : kFim);
        }
        escreve(difat.str());

        Bytes h;
        h.raw(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        h.raw(std::string(16, '\0'));
        h.u16(0x003E);
        h.u16(0x0003);
        h.u16(0xFFFE);
        h.u16(9);
        h.u16(6);
        h.raw(std::string(6, '\0'));
        h.u32(0);
        h.u32(nFat);
        h.u32(diretorio);
        h.u32(0);
        h.u32(4096);
        h.u32(kFim);
        h.u32(0);
        h.u32(nDifat ? primeiroDifat : kFim);
        h.u32(nDifat);
        for (std::uint32_t i = 0; i < 109; ++i) h.u32(i < nFat ? primeiroFat + i : kLivre);
        if (std::fseek(f_, 0, SEEK_SET) != 0) throw platform::IoError(caminho_, std::strerror(errno));
        escreve(h.str());
        const int r = std::fclose(f_);
        f_ = nullptr;
        if (r != 0) throw platform::IoError(caminho_, std::strerror(errno));
    }

private:
    static void entrada(Bytes& d, const std::string& nome, unsigned tipo, std::uint32_t filho, std::uint32_t inicio,
                        std::uint32_t tamanho) {
        const std::u16string n = utf16(nome);
        for (size_t i = 0; i < 32; ++i) d.u16(i < n.size() ? n[i] : 0);
        d.u16(nome.empty() ? 0 : static_cast<unsigned>((n.size() + 1) * 2));
        d.u8(tipo);
        d.u8(tipo ? 1 : 0);
        d.u32(kLivre);
        d.u32(kLivre);
        d.u32(filho);
        d.raw(std::string(16 + 4 + 8 + 8, '\0'));
        d.u32(inicio);
        d.u32(tamanho);
        d.u32(0);
    }
    void escreve(const std::string& bytes) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
            throw platform::IoError(caminho_, std::strerror(errno));
    }
    std::string caminho_;
    std::FILE* f_ = nullptr;
    size_t tamanho_ = 0;
};

}  // namespace

void exportaXls(ui::DBGrid* grid, const std::string& arquivo) {
    const std::vector<ui::GridColumn*> colunas = grid->visibleColumns();
    const int linhas = grid->rowCount();
    if (linhas + 1 > 65536 || colunas.size() > 256)
        throw platform::Error("O grid tem mais linhas ou colunas do que o formato XLS comporta; exporte em XLSX.");

    // Texts and number formats first: both belong to the workbook's part before the sheet.
    std::vector<std::string> textos;
    std::map<std::string, std::uint32_t> posicaoTexto;
    std::uint32_t usosTexto = 0;
    auto texto = [&](const std::string& t) {
        ++usosTexto;
        auto [it, novo] = posicaoTexto.emplace(t, static_cast<std::uint32_t>(textos.size()));
        if (novo) textos.push_back(t);
        return it->second;
    };
    for (const ui::GridColumn* c : colunas) texto(c->caption());
    for (int r = 1; r <= linhas; ++r)
        for (const ui::GridColumn* c : colunas) {
            const platform::Variant v = grid->valueAt(r, c);
            if (v.isString()) texto(v.asString());
        }
    std::vector<std::string> formatos{"dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss"};
    std::vector<unsigned> xfNumero;  // per column: its XF for numbers
    for (const ui::GridColumn* c : colunas) {
        const std::string f = formatoNumero(c);
        if (f.empty()) {
            xfNumero.push_back(15);
            continue;
        }
        auto it = std::find(formatos.begin(), formatos.end(), f);
        if (it == formatos.end()) it = formatos.insert(formatos.end(), f);
        xfNumero.push_back(19 + static_cast<unsigned>(it - formatos.begin()) - 2);
    }
    constexpr unsigned kXfData = 16, kXfDataHora = 17, kXfTitulo = 18;

    Bytes globais;
    bof(globais, 0x0005);
    { Bytes d; d.u16(1200); registro(globais, 0x0042, d); }
    {
        Bytes d;
        d.u16(0); d.u16(0); d.u16(0x4000); d.u16(0x3000); d.u16(0x0038); d.u16(0); d.u16(0); d.u16(1); d.u16(0x0258);
        registro(globais, 0x003D, d);
    }
    for (int i = 0; i < 5; ++i) {
        Bytes d;
        d.u16(200);
        d.u16(0);
        d.u16(0x7FFF);
        d.u16(i == 4 ? 700 : 400);  // the fifth record is font 5, the bold one
        d.u16(0);
        d.u8(0);
        d.u8(0);
        d.u8(0);
        d.u8(0);
        textoCurto(d, "Arial");
        registro(globais, 0x0031, d);
    }
    for (size_t i = 0; i < formatos.size(); ++i) {
        Bytes d;
        d.u16(164 + static_cast<unsigned>(i));
        textoLongo(d, formatos[i]);
        registro(globais, 0x041E, d);
    }
    for (int i = 0; i < 15; ++i) xf(globais, 0, 0, true);
    xf(globais, 0, 0, false);        // 15: plain cells
    xf(globais, 0, 164, false);      // 16: dates
    xf(globais, 0, 165, false);      // 17: dates with time
    xf(globais, 5, 0, false);        // 18: bold titles
    for (size_t i = 2; i < formatos.size(); ++i) xf(globais, 0, 164 + static_cast<unsigned>(i), false);
    { Bytes d; d.u16(0x8000); d.u8(0); d.u8(0xFF); registro(globais, 0x0293, d); }
    size_t posicaoFolha = 0;
    {
        Bytes d;
        d.u32(0);
        d.u8(0);
        d.u8(0);
        textoCurto(d, "Planilha1");
        posicaoFolha = globais.size() + 4;
        registro(globais, 0x0085, d);
    }
    tabelaTextos(globais, textos, usosTexto, 0);
    eof(globais);
    globais.patch32(posicaoFolha, static_cast<std::uint32_t>(globais.size()));

    const std::string temporario = arquivo + ".tmp";
    std::error_code erro;
    try {
        DocumentoComposto doc(temporario);
        doc.fluxo(globais.str());

        Bytes folha;
        bof(folha, 0x0010);
        {
            Bytes d;
            d.u32(0);
            d.u32(static_cast<std::uint32_t>(linhas + 1));
            d.u16(0);
            d.u16(static_cast<unsigned>(colunas.size()));
            d.u16(0);
            registro(folha, 0x0200, d);
        }
        for (size_t j = 0; j < colunas.size(); ++j) {
            const double largura = std::max<double>(colunas[j]->caption().size() + 2, colunas[j]->width() / 7.0);
            Bytes d;
            d.u16(static_cast<unsigned>(j));
            d.u16(static_cast<unsigned>(j));
            d.u16(static_cast<unsigned>(std::min(largura, 80.0) * 256));
            d.u16(15);
            d.u16(0);
            d.u16(0);
            registro(folha, 0x007D, d);
        }
        auto celulaTexto = [&](unsigned r, unsigned c, unsigned x, const std::string& t) {
            Bytes d;
            d.u16(r);
            d.u16(c);
            d.u16(x);
            d.u32(posicaoTexto.at(t));
            registro(folha, 0x00FD, d);
        };
        auto celulaNumero = [&](unsigned r, unsigned c, unsigned x, double v) {
            Bytes d;
            d.u16(r);
            d.u16(c);
            d.u16(x);
            d.f64(v);
            registro(folha, 0x0203, d);
        };
        for (size_t j = 0; j < colunas.size(); ++j) celulaTexto(0, static_cast<unsigned>(j), kXfTitulo, colunas[j]->caption());
        for (int r = 1; r <= linhas; ++r) {
            for (size_t j = 0; j < colunas.size(); ++j) {
                const platform::Variant v = grid->valueAt(r, colunas[j]);
                const unsigned lin = static_cast<unsigned>(r), col = static_cast<unsigned>(j);
                if (v.isNull()) continue;
                if (v.isDate()) {
                    celulaNumero(lin, col, temHora(v.asDateTime()) ? kXfDataHora : kXfData,
                                 platform::office::excelSerial(v.asDateTime()));
                } else if (v.type() == platform::VarType::Boolean) {
                    Bytes d;
                    d.u16(lin);
                    d.u16(col);
                    d.u16(15);
                    d.u8(v.asBoolean() ? 1 : 0);
                    d.u8(0);
                    registro(folha, 0x0205, d);
                } else if (v.isNumeric()) {
                    celulaNumero(lin, col, xfNumero[j], v.asFloat());
                } else {
                    celulaTexto(lin, col, 15, v.asString());
                }
            }
            if (folha.size() > 65536) {
                doc.fluxo(folha.str());
                folha.clear();
            }
        }
        {
            Bytes d;
            d.u16(0x06B6);
            d.u16(0);
            d.u16(0);
            d.u16(0x40);
            d.u16(0);
            d.u16(0);
            d.u16(0);
            d.u32(0);
            registro(folha, 0x023E, d);
        }
        eof(folha);
        doc.fluxo(folha.str());
        doc.fecha();
    } catch (...) {
        std::filesystem::remove(temporario, erro);
        throw;
    }
    std::filesystem::rename(temporario, arquivo, erro);
    if (erro) {
        const std::string motivo = erro.message();
        std::filesystem::remove(temporario, erro);
        throw platform::IoError(arquivo, motivo);
    }
}
