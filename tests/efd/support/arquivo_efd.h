#pragma once
// Reading back an EFD ICMS/IPI file for the tests, and checking it line by line against the
// published register table of its layout code (efd/registers/efd-icms-ipi.json through
// efd::TLeiaute): bytes (no BOM, CR LF after every line, no byte 0x80-0x9F, no empty line),
// every line "|" REG "|" ... "|" with the register's field count, every child under its
// parent, the blocks in the layout's order each opened by X001 and closed by X990 with its
// line count, and block 9's counts against the lines really written.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "efd/engine/leiaute.h"
#include "platform/core/textfile.h"

namespace efdtest {

struct LinhaEFD {
    int Numero = 0;                  // 1-based line number
    std::vector<std::string> Campos; // REG first, UTF-8
    // The register in the table of the layout the file was read with (nullptr: read without one).
    const efd::TRegistroLeiaute* Registro = nullptr;
    const std::string& Reg() const { return Campos.front(); }
    std::string Campo(std::size_t i) const { return i < Campos.size() ? Campos[i] : std::string(); }
    // A field by its name in the layout ("VL_DOC"); the file must have been read with its layout.
    std::string Campo(std::string_view nome) const {
        if (!Registro) throw std::logic_error("file read without its layout: no field " + std::string(nome));
        for (std::size_t i = 0; i < Registro->Nomes.size(); ++i)
            if (Registro->Nomes[i] == nome) return Campo(i);
        throw std::logic_error(Reg() + " has no field " + std::string(nome));
    }
};

struct ArquivoEFD {
    std::string Bytes;
    std::vector<LinhaEFD> Linhas;
    std::vector<std::string> Problemas; // of the physical form (bytes, line ends, pipes)

    // The lines of one register, in file order.
    std::vector<LinhaEFD> Registros(const std::string& reg) const {
        std::vector<LinhaEFD> v;
        for (const auto& l : Linhas)
            if (l.Reg() == reg) v.push_back(l);
        return v;
    }
    // The values of field `campo` (1 = the first after REG, or its layout name) of every line of
    // the register.
    std::vector<std::string> Valores(const std::string& reg, std::size_t campo) const {
        std::vector<std::string> v;
        for (const auto& l : Registros(reg))
            v.push_back(l.Campo(campo));
        return v;
    }
    std::vector<std::string> Valores(const std::string& reg, std::string_view campo) const {
        std::vector<std::string> v;
        for (const auto& l : Registros(reg))
            v.push_back(l.Campo(campo));
        return v;
    }
    // The lines as text without line ends, for exact comparisons.
    std::vector<std::string> Texto() const {
        std::vector<std::string> v;
        std::string linha;
        for (const auto& l : Linhas) {
            linha = "|";
            for (const auto& c : l.Campos)
                linha += c + "|";
            v.push_back(linha);
        }
        return v;
    }
};

// The file's lines; with `codigo`, each line also knows its register in that layout's table, so
// that fields are read by name.
inline ArquivoEFD LeArquivoEFD(const std::filesystem::path& caminho, const std::string& codigo = {}) {
    const efd::TLeiaute* leiaute = codigo.empty() ? nullptr : &efd::TLeiaute::DoCodigo(codigo);
    ArquivoEFD a;
    std::ifstream in(caminho, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    a.Bytes = ss.str();
    if (a.Bytes.size() >= 3 && a.Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        a.Problemas.push_back("BOM at start");
    for (const char ch : a.Bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F) {
            a.Problemas.push_back("byte 0x80-0x9F in the file");
            break;
        }
    }
    if (!a.Bytes.empty() && a.Bytes.size() >= 2 && a.Bytes.compare(a.Bytes.size() - 2, 2, "\r\n") != 0)
        a.Problemas.push_back("the last line does not end with CR LF");
    std::size_t pos = 0;
    int numero = 0;
    while (pos < a.Bytes.size()) {
        const std::size_t fim = a.Bytes.find("\r\n", pos);
        const std::string bruta =
            a.Bytes.substr(pos, fim == std::string::npos ? std::string::npos : fim - pos);
        pos = fim == std::string::npos ? a.Bytes.size() : fim + 2;
        ++numero;
        const std::string linha = platform::cp1252ToUtf8(bruta);
        if (linha.find('\n') != std::string::npos || linha.find('\r') != std::string::npos)
            a.Problemas.push_back("line " + std::to_string(numero) + ": a lone CR or LF");
        if (linha.size() < 2 || linha.front() != '|' || linha.back() != '|') {
            a.Problemas.push_back("line " + std::to_string(numero) + ": not framed by pipes: " + linha);
            continue;
        }
        LinhaEFD l;
        l.Numero = numero;
        std::size_t i = 1;
        while (i < linha.size()) {
            const std::size_t p = linha.find('|', i);
            l.Campos.push_back(linha.substr(i, p - i));
            i = p + 1;
        }
        if (leiaute && !l.Campos.empty()) l.Registro = leiaute->Registro(l.Reg());
        a.Linhas.push_back(std::move(l));
    }
    return a;
}

// Every disagreement of the file with the register table of `codigo` and with its own counts;
// empty when the file is consistent.
inline std::vector<std::string> VerificaArquivoEFD(const ArquivoEFD& a, const std::string& codigo) {
    const efd::TLeiaute& leiaute = efd::TLeiaute::DoCodigo(codigo);
    std::vector<std::string> p = a.Problemas;
    auto erro = [&p](const LinhaEFD& l, const std::string& texto) {
        p.push_back("line " + std::to_string(l.Numero) + " (" + l.Reg() + "): " + texto);
    };
    std::map<int, std::string> pilha; // level -> last register of that level
    std::map<std::string, long> contagem;
    std::string blocoAtual;
    int posicaoBloco = -1;
    long linhasBloco = 0;
    std::set<std::string> blocosVistos;
    for (const auto& l : a.Linhas) {
        const std::string& reg = l.Reg();
        ++contagem[reg];
        const efd::TRegistroLeiaute* r = leiaute.Registro(reg);
        if (!r) {
            erro(l, "register not in layout " + codigo);
            continue;
        }
        if (static_cast<int>(l.Campos.size()) != r->Campos)
            erro(l, "has " + std::to_string(l.Campos.size()) + " fields, the layout " +
                        std::to_string(r->Campos));
        const std::string bloco = reg.substr(0, 1);
        if (bloco != blocoAtual) {
            const int pos = leiaute.PosicaoBloco(bloco);
            if (pos <= posicaoBloco || blocosVistos.count(bloco)) erro(l, "block " + bloco + " out of order");
            posicaoBloco = pos;
            blocoAtual = bloco;
            blocosVistos.insert(bloco);
            linhasBloco = 0;
            if (reg != bloco + "001" && reg != "0000")
                erro(l, "block " + bloco + " does not open with " + bloco + "001");
        }
        ++linhasBloco;
        if (!r->Pai.empty()) {
            auto it = pilha.find(r->Nivel - 1);
            if (it == pilha.end() || it->second != r->Pai) erro(l, "not under its parent " + r->Pai);
        }
        pilha.erase(pilha.upper_bound(r->Nivel - 1), pilha.end());
        pilha[r->Nivel] = reg;
        if (reg.size() == 4 && reg.substr(1) == "990" && reg != "9990") {
            if (l.Campo(1) != std::to_string(linhasBloco))
                erro(l,
                     "QTD_LIN " + l.Campo(1) + ", the block has " + std::to_string(linhasBloco) + " lines");
        }
        if (reg == "9990" && l.Campo(1) != std::to_string(linhasBloco + 1))
            erro(l, "QTD_LIN " + l.Campo(1) + ", block 9 has " + std::to_string(linhasBloco + 1) + " lines");
    }
    for (const auto& b : leiaute.Blocos())
        if (!blocosVistos.count(b)) p.push_back("block " + b + " missing");
    if (a.Linhas.empty() || a.Linhas.back().Reg() != "9999")
        p.push_back("the file does not end with 9999");
    else if (a.Linhas.back().Campo(1) != std::to_string(a.Linhas.size()))
        p.push_back("9999 reads " + a.Linhas.back().Campo(1) + ", the file has " +
                    std::to_string(a.Linhas.size()));
    // 9900: one line per register written, with its count; none for a register not written.
    std::map<std::string, std::string> declarados;
    std::string anterior;
    const auto linhas9900 = a.Registros("9900");
    for (std::size_t i = 0; i < linhas9900.size(); ++i) {
        const LinhaEFD& l = linhas9900[i];
        if (declarados.count(l.Campo(1))) erro(l, "register " + l.Campo(1) + " counted twice");
        // The lines of the registers written come in ascending order, then 9900, 9990 and 9999.
        if (i + 3 < linhas9900.size() && !anterior.empty() && l.Campo(1) <= anterior)
            erro(l, "9900 lines out of ascending order: " + anterior + " before " + l.Campo(1));
        if (i + 3 >= linhas9900.size() &&
            l.Campo(1) != std::vector<std::string>{"9900", "9990", "9999"}[i + 3 - linhas9900.size()])
            erro(l, "the closing 9900 lines are not 9900, 9990, 9999");
        anterior = l.Campo(1);
        declarados[l.Campo(1)] = l.Campo(2);
    }
    for (const auto& [reg, n] : contagem)
        if (declarados[reg] != std::to_string(n))
            p.push_back("9900 of " + reg + " reads '" + declarados[reg] + "', the file has " +
                        std::to_string(n));
    for (const auto& [reg, n] : declarados)
        if (!contagem.count(reg)) p.push_back("9900 counts " + reg + ", which the file does not have");
    return p;
}

} // namespace efdtest
