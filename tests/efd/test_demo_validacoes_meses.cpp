// Every demo month's EFD file, "002" (November 2009) to "018" (November 2024), as the demo's pieces
// write it in the host, against the validations of the Guia Prático EFD ICMS/IPI of its year. A rule
// row names the guide's register and field it comes from and the periods it holds for (a rule that
// changed with a version is two rows); a test per month runs the rows of its period and names the
// guide. A second test per month checks E110 against plain SQL over that month's documents and the
// closed assessment's stored row, and the freight and conversion fields against what is stored.
// `EfdDemoMeses.Figures` prints per code the file's line count and E110's debits, credits and
// amount to pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "efd/engine/leiaute.h"
#include "erpdb/schema.h"
#include "platform/db/params.h"
#include "support/arquivo_efd.h"
#include "support/demo_tocada.h"
#include "support/regras_demo.h"

namespace {

using namespace efdtest;

// A demo month: its layout code, its period, the guide of the code's register table and whether
// the month's assessment is the group's (the companies sharing company 1's CNPJ and registration:
// the demo closes every month from March 2012 so) or company 1's alone (the months to 2011, whose
// documents are company 1's).
struct Mes {
    const char* codigo;
    int ano, mes;
    const char* guia;
    bool grupo;
    int Periodo() const { return ano * 100 + mes; }
    std::string Arquivo() const { return "efd-" + std::string(codigo) + ".txt"; }
};

void PrintTo(const Mes& m, std::ostream* os) {
    *os << m.codigo << " " << m.mes << "/" << m.ano << " (guide " << m.guia << ")";
}

const Mes kMeses[] = {
    {"002", 2009, 11, "2.0.0", false}, {"003", 2010, 11, "2.0.3", false}, {"004", 2011, 11, "2.0.7", false},
    {"005", 2012, 3, "2.0.9", true},   {"006", 2012, 9, "2.0.10", true},  {"007", 2013, 11, "2.0.13", true},
    {"008", 2014, 11, "2.0.15", true}, {"009", 2015, 11, "2.0.17", true}, {"010", 2016, 11, "2.0.19", true},
    {"011", 2017, 11, "2.0.20", true}, {"012", 2018, 11, "2.0.22", true}, {"013", 2019, 11, "3.0.3", true},
    {"014", 2020, 11, "3.0.6", true},  {"015", 2021, 11, "3.0.8", true},  {"016", 2022, 11, "3.1.2", true},
    {"017", 2023, 12, "3.1.6", true},  {"018", 2024, 11, "3.1.8", true},
};

using Problemas = std::vector<std::string>;

// A number in `largura` digits, zeros to the left.
std::string Digitos(int v, std::size_t largura) {
    std::string t = std::to_string(v);
    return std::string(t.size() < largura ? largura - t.size() : 0, '0') + t;
}

// The first day of the month `depois` months after the demo month's, as an SQL date literal.
std::string DataSql(const Mes& m, int depois = 0) {
    const int meses = m.ano * 12 + m.mes - 1 + depois;
    return "DATE '" + Digitos(meses / 12, 4) + "-" + Digitos(meses % 12 + 1, 2) + "-01'";
}

platform::db::Params Parametros(const std::vector<std::pair<std::string, std::string>>& valores) {
    platform::db::Params p;
    for (const auto& [nome, valor] : valores)
        p.set(nome, valor);
    return p;
}

std::string Linha(const LinhaEFD& l) {
    std::string t = "line " + std::to_string(l.Numero) + " |";
    for (const auto& c : l.Campos)
        t += c + "|";
    return t;
}

// The lines beneath a line (its children and theirs), in file order.
std::vector<const LinhaEFD*> Filhos(const ArquivoEFD& a, std::size_t i) {
    std::vector<const LinhaEFD*> v;
    const int nivel = a.Linhas[i].Registro ? a.Linhas[i].Registro->Nivel : 0;
    for (std::size_t j = i + 1; j < a.Linhas.size(); ++j) {
        const auto* r = a.Linhas[j].Registro;
        if (!r || r->Nivel <= nivel) break;
        v.push_back(&a.Linhas[j]);
    }
    return v;
}

// The field's 0-based position by its name in the line's register (npos when it has none).
std::size_t Posicao(const LinhaEFD& l, const std::string& nome) {
    if (!l.Registro) return std::string::npos;
    for (std::size_t i = 0; i < l.Registro->Nomes.size(); ++i)
        if (l.Registro->Nomes[i] == nome) return i;
    return std::string::npos;
}

bool DataValida(const std::string& d) {
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return false;
    const int dia = std::stoi(d.substr(0, 2)), mes = std::stoi(d.substr(2, 2)), ano = std::stoi(d.substr(4));
    static const int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12 || dia < 1 || ano < 1900) return false;
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return dia <= (mes == 2 && !bissexto ? 28 : dias[mes - 1]);
}

int Decimais(const std::string& v) {
    const auto p = v.find(',');
    return p == std::string::npos ? 0 : static_cast<int>(v.size() - p - 1);
}

// The most decimals a numeric field takes (the guide's "Dec" column); -1 where no row here says.
int DecimaisDoGuia(const LinhaEFD& l, std::size_t campo, const Mes& m) {
    const std::string nome = l.Registro && campo < l.Registro->Nomes.size() ? l.Registro->Nomes[campo] : "";
    if (l.Reg() == "C170") {
        // C170 (guide 2.0.0 on): QTD 5; ALIQ_PIS and ALIQ_COFINS in percent (fields 27 and 33) 2
        // until December 2011 and 4 from January 2012; the quantity bases 3; the rates in reais 4.
        switch (campo + 1) {
        case 5:
            return 5;
        case 27:
        case 33:
            return m.Periodo() < 201201 ? 2 : 4;
        case 28:
        case 34:
            return 3;
        case 29:
        case 35:
            return 4;
        default:
            break;
        }
    }
    // The quantities of the consumer-sale, fiscal-printer, utility-bill and communication items
    // (C321, C370, C425, C470, C510 and D510, guide 2.0.0 on): 3.
    static const std::set<std::string> kQuantidadesEm3 = {"C321", "C370", "C425", "C470", "C510", "D510"};
    if ((nome == "QTD" || nome == "QTD_CANC") && kQuantidadesEm3.count(l.Reg())) return 3;
    if (nome == "GT_FIN" || nome == "VLR_ACUM_TOT") return 2;
    // D162 PESO_BRT and PESO_LIQ (fields 09 and 10), in kg: 2 (guide 2.0.0 on).
    if (l.Reg() == "D162" && (nome == "PESO_BRT" || nome == "PESO_LIQ")) return 2;
    if (nome.rfind("VL_", 0) == 0 && nome.find("UNIT") == std::string::npos) return 2; // "N - 02"
    if (nome == "ALIQ_ICMS" || nome == "ALIQ_ST" || nome == "ALIQ_IPI") return 2;
    // 0220 FAT_CONV "N - 06"; K200 QTD "N - 03"; 1400 VALOR and the card totals of 1600 and 1601
    // "N - 02".
    if (l.Reg() == "0220" && nome == "FAT_CONV") return 6;
    if (l.Reg() == "K200" && nome == "QTD") return 3;
    if ((l.Reg() == "1400" && nome == "VALOR") ||
        ((l.Reg() == "1600" || l.Reg() == "1601") && nome.rfind("TOT_", 0) == 0))
        return 2;
    // C120 fields 04-05 and C160 fields 05-06: "N - 02"; C176 fields 07-09 (guide 2.0.2 on): "N - 03".
    if (nome == "PIS_IMP" || nome == "COFINS_IMP" || nome == "PESO_BRT" || nome == "PESO_LIQ") return 2;
    if (l.Reg() == "C176" && (nome == "QUANT_ULT_E" || nome == "VL_UNIT_ULT_E" || nome == "VL_UNIT_BC_ST"))
        return 3;
    return -1;
}

// A rule row: its name, the guide's register and field it comes from, the periods (YYYYMM) it
// holds for, and what breaks it.
struct RegraAno {
    const char* nome;
    const char* guia;
    int desde, ate;
    std::function<Problemas(const ArquivoEFD&, const Mes&)> verifica;
};

const std::string kNumero = "^-?[0-9]+(,[0-9]+)?$";

// Codes a table of block 0 lists, and the fields that name them.
struct Tabela {
    const char* reg;
    std::vector<std::string> campos; // field names that name a code of the table
};
const Tabela kTabelas[] = {
    {"0150", {"COD_PART"}},
    {"0190", {"UNID", "UNID_INV", "UNID_CONV"}},
    {"0200", {"COD_ITEM", "COD_ITEM_COMP", "COD_INS_SUBST", "COD_ITEM_ORI", "COD_ITEM_DEST"}},
    {"0400", {"COD_NAT"}},
    {"0450", {"COD_INF"}},
    {"0460", {"COD_OBS"}},
};

// The state of an IBGE municipality code (its first two digits).
std::string UfDoMunicipio(const std::string& municipio) {
    static const std::map<std::string, std::string> ufs = {
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
        {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
        {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
        {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};
    const auto it = ufs.find(municipio.substr(0, 2));
    return it == ufs.end() ? std::string() : it->second;
}

// E310 fields VL_TOT_DEBITOS_DIFAL and VL_TOT_DEB_FCP against the C101 and D101 of the exits
// (COD_SIT other than 01 and 07): for the state of 0000 the sender's share (VL_ICMS_UF_REM), for
// another state the destination's share (VL_ICMS_UF_DEST) and the fund (VL_FCP_UF_DEST) of the
// exits to it (C100 by its participant's municipality in 0150, D100 by COD_MUN_ORIG and
// COD_MUN_DEST where the layout has them).
Problemas VerificaDifal(const ArquivoEFD& a) {
    Problemas p;
    std::string ufArquivo;
    std::map<std::string, std::string> ufParticipante;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "0000") ufArquivo = l.Campo(8);
        if (l.Reg() == "0150") ufParticipante[l.Campo(1)] = UfDoMunicipio(l.Campo(7));
    }
    std::map<std::string, long long> difal, fcp; // by state
    long long soltoDifal = 0, soltoFcp = 0;      // of D101 lines the layout gives no state to
    std::string destino, origem;
    bool saida = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C100" || l.Reg() == "D100") {
            saida = l.Campo(1) == "1" && l.Campo(5) != "01" && l.Campo(5) != "07";
            const bool c100 = l.Reg() == "C100";
            destino = c100                   ? ufParticipante[l.Campo(3)]
                      : l.Campos.size() > 24 ? UfDoMunicipio(l.Campo(24))
                                             : "";
            origem = c100 ? ufArquivo : l.Campos.size() > 24 ? UfDoMunicipio(l.Campo(23)) : "";
        }
        if ((l.Reg() != "C101" && l.Reg() != "D101") || !saida) continue;
        if (destino.empty() || origem.empty()) { // a D100 of a layout without its municipalities
            soltoDifal += Centavos(l.Campo(2)) + Centavos(l.Campo(3));
            soltoFcp += Centavos(l.Campo(1));
            continue;
        }
        difal[origem] += Centavos(l.Campo(3));
        difal[destino] += Centavos(l.Campo(2));
        fcp[destino] += Centavos(l.Campo(1));
    }
    std::string uf;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "E300") uf = l.Campo(1);
        if (l.Reg() != "E310") continue;
        // A D101 whose state the layout does not tell may fall to any state: the state's total then
        // lies between its C101 and D101 and that plus those lines.
        auto confere = [&](const char* campo, long long arquivo, long long soma, long long solto) {
            if (arquivo < soma || arquivo > soma + solto)
                p.push_back(uf + " " + Linha(l) + " " + campo + " " + Valor(arquivo) +
                            " where the records it sums give " + Valor(soma) +
                            (solto ? " (to " + Valor(soma + solto) + " with the D101 of no state)" : ""));
        };
        confere("VL_TOT_DEBITOS_DIFAL", Centavos(l.Campo(Posicao(l, "VL_TOT_DEBITOS_DIFAL"))), difal[uf],
                soltoDifal);
        confere("VL_TOT_DEB_FCP", Centavos(l.Campo(Posicao(l, "VL_TOT_DEB_FCP"))),
                uf == ufArquivo ? 0 : fcp[uf], uf == ufArquivo ? 0 : soltoFcp);
    }
    return p;
}

// C100 exception 1: a cancelled, denied or voided document fills REG to NUM_DOC only (and, with
// `chave`, the access key, though never for a voided number) and has no child line.
Problemas VerificaAnulados(const ArquivoEFD& a, bool chave) {
    Problemas p;
    for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
        const auto& l = a.Linhas[i];
        const std::string s = l.Campo(5);
        if (l.Reg() != "C100" || (s != "02" && s != "03" && s != "04" && s != "05")) continue;
        bool cheio = !l.Campo(3).empty() || ((!chave || s == "05") && !l.Campo(8).empty());
        for (std::size_t c = 9; c < l.Campos.size(); ++c)
            cheio = cheio || !l.Campos[c].empty();
        if (cheio) p.push_back(Linha(l) + " fills a field the exception leaves empty");
        if (!Filhos(a, i).empty()) p.push_back(Linha(l) + " has child lines");
    }
    return p;
}

Problemas VerificaE110(const ArquivoEFD& a) {
    const LinhaEFD& e = E110(a);
    auto v = [&](std::size_t i) { return Centavos(e.Campo(i)); };
    Problemas p;
    auto junta = [&p](Problemas q) { p.insert(p.end(), q.begin(), q.end()); };
    junta(Compara("VL_TOT_DEBITOS", v(1), IcmsAnalitico(a, "567")));
    junta(Compara("VL_AJ_DEBITOS", v(2), AjustesDocumento(a, "345", kEfeitoApuracao)));
    junta(Compara("VL_TOT_AJ_DEBITOS", v(3), AjustesApuracao(a, '0')));
    junta(Compara("VL_ESTORNOS_CRED", v(4), AjustesApuracao(a, '1')));
    junta(Compara("VL_TOT_CREDITOS", v(5), IcmsAnalitico(a, "123")));
    junta(Compara("VL_AJ_CREDITOS", v(6), AjustesDocumento(a, "012", kEfeitoApuracao)));
    junta(Compara("VL_TOT_AJ_CREDITOS", v(7), AjustesApuracao(a, '2')));
    junta(Compara("VL_ESTORNOS_DEB", v(8), AjustesApuracao(a, '3')));
    junta(Compara("VL_TOT_DED", v(11), AjustesDocumento(a, "6", "0") + AjustesApuracao(a, '4')));
    junta(Compara("DEB_ESP", v(14), AjustesDocumento(a, "7", "02") + AjustesApuracao(a, '5')));
    // Fields 11, 13 and 14: the balance of debits and credits, what is due after the deductions,
    // and the credit carried when the balance is negative.
    const long long saldo = v(1) + v(2) + v(3) + v(4) - (v(5) + v(6) + v(7) + v(8) + v(9));
    junta(Compara("VL_SLD_APURADO", v(10), saldo > 0 ? saldo : 0));
    junta(Compara("VL_ICMS_RECOLHER", v(12), v(10) - v(11) > 0 ? v(10) - v(11) : 0));
    if (saldo < 0 || v(11) <= saldo)
        junta(Compara("VL_SLD_CREDOR_TRANSPORTAR", v(13), saldo < 0 ? -saldo : 0));
    junta(Compara("VL_ICMS_RECOLHER + DEB_ESP", v(12) + v(14),
                  SomaCampo(a, "E116", 2, [](const LinhaEFD&) { return true; })));
    return p;
}

const std::vector<RegraAno>& Regras() {
    static const std::vector<RegraAno> regras = {
        {"the register table: field counts, parents, block order, X990 and block 9 counts",
         "section 2 of every guide (blocks and registers), X990 field 02, 9900 field 03, 9999 field 02", 0,
         999999, [](const ArquivoEFD& a, const Mes& m) { return VerificaArquivoEFD(a, m.codigo); }},
        {"0000 COD_VER is the layout code, DT_INI and DT_FIN the month", "0000 fields 02, 04 and 05", 0,
         999999,
         [](const ArquivoEFD& a, const Mes& m) {
             Problemas p;
             static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
             const int ultimo = m.mes == 2 && m.ano % 4 == 0 ? 29 : dias[m.mes - 1];
             const std::string ini = "01" + Digitos(m.mes, 2) + Digitos(m.ano, 4);
             const std::string fim = Digitos(ultimo, 2) + Digitos(m.mes, 2) + Digitos(m.ano, 4);
             for (const auto& l : a.Registros("0000"))
                 if (l.Campo(1) != m.codigo || l.Campo(3) != ini || l.Campo(4) != fim) p.push_back(Linha(l));
             return p;
         }},
        {"X001 IND_MOV is 1 exactly when the block holds only its opening and closing",
         "C001 field 02 (and every block's opening record)", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
                 const auto& l = a.Linhas[i];
                 if (l.Reg().size() != 4 || l.Reg().substr(1) != "001") continue;
                 const bool vazio =
                     i + 1 < a.Linhas.size() && a.Linhas[i + 1].Reg() == l.Reg().substr(0, 1) + "990";
                 if (l.Campo(1) != (vazio ? "1" : "0")) p.push_back(Linha(l));
             }
             return p;
         }},
        {"dates in ddmmaaaa", "the fields DT_* of every register (type N 008*, \"ddmmaaaa\")", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Linhas) {
                 if (!l.Registro) continue;
                 for (std::size_t i = 1; i < l.Campos.size() && i < l.Registro->Nomes.size(); ++i)
                     if (l.Registro->Nomes[i].rfind("DT_", 0) == 0 && !l.Campos[i].empty() &&
                         !DataValida(l.Campos[i]))
                         p.push_back(Linha(l) + " " + l.Registro->Nomes[i]);
             }
             return p;
         }},
        {"numbers with a decimal comma, no thousands separator, no more decimals than the guide gives",
         "the \"Dec\" column of every register of the guide of the period (C170 fields 05, 27-29, 33-35)", 0,
         999999,
         [](const ArquivoEFD& a, const Mes& m) {
             Problemas p;
             static const std::regex numero(kNumero);
             for (const auto& l : a.Linhas) {
                 if (!l.Registro) continue;
                 std::set<std::size_t> decimais;
                 for (int n : l.Registro->Decimais)
                     decimais.insert(static_cast<std::size_t>(n - 1));
                 for (std::size_t i = 1; i < l.Campos.size(); ++i) {
                     const std::string& c = l.Campos[i];
                     if (c.empty()) continue;
                     const int limite = DecimaisDoGuia(l, i, m);
                     if (!decimais.count(i) && limite < 0) continue;
                     const std::string nome = i < l.Registro->Nomes.size() ? l.Registro->Nomes[i] : "";
                     if (!std::regex_match(c, numero))
                         p.push_back(Linha(l) + " " + nome + " is not a number");
                     else if (limite >= 0 && Decimais(c) > limite)
                         p.push_back(Linha(l) + " " + nome + " with " + std::to_string(Decimais(c)) +
                                     " decimals, the guide " + std::to_string(limite));
                 }
             }
             return p;
         }},
        {"every code of 0150, 0190, 0200, 0400, 0450 and 0460 is named by some other record",
         "0150, 0400, 0450, 0460 field 02 (\"deve existir em pelo menos um registro dos demais blocos\"), "
         "0200 field 02, 0190 field 02",
         0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& t : kTabelas) {
                 std::set<std::string> nomeados;
                 for (const auto& l : a.Linhas) {
                     if (l.Reg() == t.reg || l.Reg()[0] == '9') continue;
                     // 0190's units may be named in block 0 (0200, 0220); the other tables' codes
                     // by the other blocks.
                     if (std::string(t.reg) != "0190" && l.Reg()[0] == '0') continue;
                     for (std::size_t i = 1; i < l.Campos.size(); ++i)
                         nomeados.insert(l.Campos[i]);
                 }
                 for (const auto& l : a.Registros(t.reg))
                     if (!nomeados.count(l.Campo(1))) p.push_back(Linha(l) + " named by no record");
             }
             return p;
         }},
        {"every code a record names is listed in its table of block 0",
         "C100 field 04 and every COD_PART (0150), C170 fields 03, 06, 12 (0200, 0190, 0400), "
         "COD_INF (0450), COD_OBS (0460)",
         0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& t : kTabelas) {
                 std::set<std::string> listados;
                 for (const auto& l : a.Registros(t.reg))
                     listados.insert(l.Campo(1));
                 for (const auto& l : a.Linhas) {
                     if (l.Reg() == t.reg || !l.Registro) continue;
                     for (const auto& nome : t.campos) {
                         const std::size_t i = Posicao(l, nome);
                         if (i != std::string::npos && !l.Campo(i).empty() && !listados.count(l.Campo(i)))
                             p.push_back(Linha(l) + " " + nome + " " + l.Campo(i) + " not in " + t.reg);
                     }
                 }
             }
             return p;
         }},
        {"C100 cancelled, denied or voided: only REG to NUM_DOC, no child",
         "C100 exception 1 (guides 2.0.0 and 2.0.2: REG, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC)",
         0, 201012, [](const ArquivoEFD& a, const Mes&) { return VerificaAnulados(a, false); }},
        {"C100 cancelled, denied or voided: only REG to NUM_DOC and the key (none for a voided number), no "
         "child",
         "C100 exception 1 (guides 2.0.3 on: the key of own NF-e from January 2011; COD_SIT 05 without it)",
         201101, 999999, [](const ArquivoEFD& a, const Mes&) { return VerificaAnulados(a, true); }},
        {"own NF-e: only C190 (C195, C197; C170 only with C176; C105) beneath",
         "C100 exception 2 (guides 2.0.0 to 2.0.9; C110 and C120 admitted from July 2012)", 0, 201206,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             static const std::set<std::string> admitidos = {"C105", "C190", "C195", "C197", "C170", "C176"};
             for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
                 const auto& l = a.Linhas[i];
                 if (l.Reg() != "C100" || l.Campo(2) != "0" || l.Campo(4) != "55") continue;
                 const auto filhos = Filhos(a, i);
                 for (std::size_t f = 0; f < filhos.size(); ++f) {
                     const auto& r = filhos[f]->Reg();
                     const bool comC176 = f + 1 < filhos.size() && filhos[f + 1]->Reg() == "C176";
                     if (!admitidos.count(r) || (r == "C170" && !comC176))
                         p.push_back(Linha(*filhos[f]) + " under own NF-e " + l.Campo(7));
                 }
             }
             return p;
         }},
        {"C100 CHV_NFE only for own NF-e",
         "C100 field 09 (guide 2.0.0: \"A chave da NF-e de emissão de terceiros não pode ser informada\")", 0,
         200912,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("C100"))
                 if (l.Campo(2) == "1" && !l.Campo(8).empty()) p.push_back(Linha(l));
             return p;
         }},
        {"C100 VL_DOC is the sum of the VL_OPR of its C190",
         "C100 field 12 (guide 2.0.0; a warning from 2.0.7)", 0, 200912,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
                 const auto& l = a.Linhas[i];
                 if (l.Reg() != "C100") continue;
                 long long soma = 0;
                 bool c190 = false;
                 for (const auto* f : Filhos(a, i))
                     if (f->Reg() == "C190") {
                         c190 = true;
                         soma += Centavos(f->Campo(4));
                     }
                 if (c190)
                     for (auto& q : Compara("VL_DOC", Centavos(l.Campo(11)), soma))
                         p.push_back(Linha(l) + " " + q);
             }
             return p;
         }},
        {"C170 CFOP of the document's direction, the same first digit on every item",
         "C170 field 11 (IND_OPER 0: CFOP 1, 2, 3; 1: 5, 6, 7)", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             std::string operacao, primeiro;
             for (const auto& l : a.Linhas) {
                 if (l.Reg() == "C100") {
                     operacao = l.Campo(1);
                     primeiro.clear();
                 }
                 if (l.Reg() != "C170" || l.Campo(10).empty()) continue;
                 const char c = l.Campo(10)[0];
                 const bool certo = operacao == "0" ? std::string("123").find(c) != std::string::npos
                                                    : std::string("567").find(c) != std::string::npos;
                 if (!certo || (!primeiro.empty() && primeiro[0] != c)) p.push_back(Linha(l));
                 primeiro = std::string(1, c);
             }
             return p;
         }},
        {"C170 of an exit: ICMS by the CST",
         "C170 field 10 (exits: CST 30, 40, 41, 50, 60 without ICMS; "
         "20, 51, 90 zero or more; the others more than zero)",
         0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             std::string operacao;
             for (const auto& l : a.Linhas) {
                 if (l.Reg() == "C100") operacao = l.Campo(1);
                 if (l.Reg() != "C170" || operacao != "1" || l.Campo(9).size() != 3) continue;
                 const std::string cst = l.Campo(9).substr(1);
                 const long long bc = Centavos(l.Campo(12)), aliq = Centavos(l.Campo(13)),
                                 icms = Centavos(l.Campo(14));
                 const bool sem = cst == "30" || cst == "40" || cst == "41" || cst == "50" || cst == "60";
                 const bool livre = cst == "20" || cst == "51" || cst == "90";
                 if ((sem && (bc != 0 || aliq != 0 || icms != 0)) ||
                     (!sem && !livre && (bc <= 0 || aliq <= 0 || icms <= 0)))
                     p.push_back(Linha(l));
             }
             return p;
         }},
        {"C100 VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST and VL_ICMS_ST are the sums of its C190",
         "C100 fields 21 to 24", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
                 const auto& l = a.Linhas[i];
                 if (l.Reg() != "C100") continue;
                 long long soma[4] = {0, 0, 0, 0};
                 bool c190 = false;
                 for (const auto* f : Filhos(a, i))
                     if (f->Reg() == "C190") {
                         c190 = true;
                         for (std::size_t k = 0; k < 4; ++k)
                             soma[k] += Centavos(f->Campo(5 + k));
                     }
                 if (!c190) continue;
                 const char* nomes[] = {"VL_BC_ICMS", "VL_ICMS", "VL_BC_ICMS_ST", "VL_ICMS_ST"};
                 for (std::size_t k = 0; k < 4; ++k)
                     for (auto& q : Compara(nomes[k], Centavos(l.Campo(20 + k)), soma[k]))
                         p.push_back(Linha(l) + " " + q);
             }
             return p;
         }},
        {"C170 and D100 indicators in the year's table", "C170 field 09 [0, 1], D100 field 17 [0, 1, 2, 9]",
         0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("C170"))
                 if (l.Campo(8) != "0" && l.Campo(8) != "1") p.push_back(Linha(l) + " IND_MOV");
             for (const auto& l : a.Registros("D100"))
                 if (!l.Campo(16).empty() && std::string("0129").find(l.Campo(16)) == std::string::npos)
                     p.push_back(Linha(l) + " IND_FRT");
             return p;
         }},
        {"C510 only under exits", "C510 (entries: \"não apresentar\")", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             std::string operacao;
             for (const auto& l : a.Linhas) {
                 if (l.Reg() == "C500") operacao = l.Campo(1);
                 if (l.Reg() == "C510" && operacao == "0") p.push_back(Linha(l) + " under an entry");
             }
             return p;
         }},
        {"COD_SIT 04 and 05 only in periods up to December 2022", "C100 field 06 (guides 3.1.x)", 202301,
         999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const char* reg : {"C100", "C500", "D100", "D500"})
                 for (const auto& l : a.Registros(reg))
                     if (l.Campo(5) == "04" || l.Campo(5) == "05") p.push_back(Linha(l));
             return p;
         }},
        {"E110: the analytic records, the document adjustments and E111 it sums, its balance, E116",
         "E110 fields 02 to 15 (VL_ICMS_RECOLHER + DEB_ESP = the VL_OR of E116)", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) { return VerificaE110(a); }},
        {"E111 COD_AJ_APUR of 8 characters, the third 0", "E111 field 02 (table 5.1.1)", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("E111"))
                 if (l.Campo(1).size() != 8 || l.Campo(1)[2] != '0') p.push_back(Linha(l));
             return p;
         }},
        {"G110 ICMS_APROP reaches E111",
         "G110 field 09 (\"apropriado diretamente no Registro de Apuração do ICMS, "
         "como ajuste de apuração\")",
         201201, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             std::vector<std::string> ajustes = a.Valores("E111", 3);
             for (const auto& l : a.Registros("G110"))
                 if (Centavos(l.Campo(8)) > 0 &&
                     std::find(ajustes.begin(), ajustes.end(), l.Campo(8)) == ajustes.end())
                     p.push_back(Linha(l) + " without an E111 of its ICMS_APROP");
             return p;
         }},
        {"G125 exit lines leave fields 05 to 10 empty",
         "G125 fields 05 to 10 (items 1.5, 1.6: \"não devem ser "
         "informados\")",
         201201, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("G125")) {
                 const std::string tipo = l.Campo(3);
                 if (tipo != "BA" && tipo != "AT" && tipo != "PE" && tipo != "OT") continue;
                 for (std::size_t i = 4; i <= 9; ++i)
                     if (!l.Campo(i).empty()) p.push_back(Linha(l));
             }
             return p;
         }},
        {"E116 DT_VCTO required", "E116 field 04", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("E116"))
                 if (l.Campo(3).empty()) p.push_back(Linha(l));
             return p;
         }},
        {"one E200 for each state of 0015", "0015 and E200 (one ST assessment per state of 0015)", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             std::set<std::string> apurados;
             for (const auto& l : a.Registros("E200"))
                 apurados.insert(l.Campo(1));
             Problemas p;
             for (const auto& l : a.Registros("0015"))
                 if (!apurados.count(l.Campo(1))) p.push_back(Linha(l) + " without E200");
             return p;
         }},
        {"E220 COD_AJ_APUR of 8 characters", "E220 field 02 (C 008*, table 5.1.1)", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("E220"))
                 if (l.Campo(1).size() != 8) p.push_back(Linha(l));
             return p;
         }},
        {"E310 balances of DIFAL and FCP, and E316 what they leave to pay",
         "E310 fields 08, 10, 11, 18, 20, 21 (guides 2.0.20 to 3.1.8)", 201701, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
                 const auto& l = a.Linhas[i];
                 if (l.Reg() != "E310" || l.Campos.size() != 22) continue;
                 auto v = [&](std::size_t k) { return Centavos(l.Campo(k)); };
                 // DIFAL from field 03, FCP ten fields on.
                 for (const std::size_t o : {std::size_t{0}, std::size_t{10}}) {
                     const long long saldo = v(3 + o) + v(4 + o) - (v(2 + o) + v(5 + o) + v(6 + o));
                     for (auto& q : Compara("saldo devedor", v(7 + o), saldo > 0 ? saldo : 0))
                         p.push_back(Linha(l) + " " + q);
                     for (auto& q :
                          Compara("a recolher", v(9 + o), v(7 + o) - v(8 + o) > 0 ? v(7 + o) - v(8 + o) : 0))
                         p.push_back(Linha(l) + " " + q);
                     const long long credor =
                         v(2 + o) + v(5 + o) + v(6 + o) + v(8 + o) - (v(3 + o) + v(4 + o));
                     for (auto& q : Compara("credor a transportar", v(10 + o), credor > 0 ? credor : 0))
                         p.push_back(Linha(l) + " " + q);
                 }
                 long long e316 = 0;
                 for (const auto* f : Filhos(a, i))
                     if (f->Reg() == "E316") e316 += Centavos(f->Campo(2));
                 for (auto& q :
                      Compara("VL_RECOL + DEB_ESP of DIFAL and FCP", v(9) + v(11) + v(19) + v(21), e316))
                     p.push_back(Linha(l) + " " + q);
             }
             return p;
         }},
        {"E310 DIFAL and FCP debits of each state are the C101 and D101 of the exits",
         "E310 fields 04 and 14 (as guide 3.1.8 words them; C101 and E300 from 2016)", 201601, 999999,
         [](const ArquivoEFD& a, const Mes&) { return VerificaDifal(a); }},
        {"H005 VL_INV is the sum of its H010 VL_ITEM", "H005 field 03", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
                 if (a.Linhas[i].Reg() != "H005") continue;
                 long long soma = 0;
                 for (const auto* f : Filhos(a, i))
                     if (f->Reg() == "H010") soma += Centavos(f->Campo(5));
                 for (auto& q : Compara("VL_INV", Centavos(a.Linhas[i].Campo(2)), soma))
                     p.push_back(Linha(a.Linhas[i]) + " " + q);
             }
             return p;
         }},
        {"0220 only for a unit other than the item's, with a factor", "0220 fields 02 and 03", 0, 999999,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             std::string unidade;
             for (const auto& l : a.Linhas) {
                 if (l.Reg() == "0200") unidade = l.Campo(5);
                 if (l.Reg() == "0220" && (l.Campo(1) == unidade || Centavos(l.Campo(2)) <= 0))
                     p.push_back(Linha(l) + " under an item of unit " + unidade);
             }
             return p;
         }},
        {"block K only from January 2016",
         "block K (guide 2.0.17: \"a partir do período de apuração de janeiro de 2016\"; no K in the "
         "year's table of blocks, not even its frame)",
         0, 201512,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Linhas)
                 if (l.Reg()[0] == 'K') p.push_back(Linha(l));
             return p;
         }},
        {"0210 only where block K is written", "0210 (the technical sheet of block K, from January 2016)", 0,
         201512,
         [](const ArquivoEFD& a, const Mes&) {
             Problemas p;
             for (const auto& l : a.Registros("0210"))
                 p.push_back(Linha(l));
             return p;
         }},
    };
    return regras;
}

std::string NomeDoMes(const ::testing::TestParamInfo<Mes>& info) {
    static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string guia = info.param.guia;
    for (auto& c : guia)
        if (c == '.') c = '_';
    return "L" + std::string(info.param.codigo) + "_" + meses[info.param.mes - 1] +
           std::to_string(info.param.ano) + "_Guide" + guia;
}

// The demo played once for this program (the same play as the other demo validation tests).
const DemoTocada& Demo() {
    static const DemoTocada d = TocaDemo("efd-validacoes", PecasDemoApuracao(), PecasDemoEfd());
    return d;
}

const ArquivoEFD* Arquivo(const Mes& m) {
    static std::map<std::string, std::unique_ptr<ArquivoEFD>> lidos;
    auto& a = lidos[m.codigo];
    if (!a && std::filesystem::exists(Demo().Saida(m.Arquivo())))
        a = std::make_unique<ArquivoEFD>(LeArquivoEFD(Demo().Saida(m.Arquivo()), m.codigo));
    return a.get();
}

class EfdDemoMeses : public ::testing::TestWithParam<Mes> {
protected:
    void SetUp() override {
        ASSERT_EQ(Demo().Erro, "");
        EXPECT_EQ(Demo().ErroDe(PecaDoCodigo(GetParam().codigo)), "") << "the month's piece";
        arquivo_ = Arquivo(GetParam());
        ASSERT_NE(arquivo_, nullptr) << "the demo's pieces did not write " << GetParam().Arquivo();
        ASSERT_GT(arquivo_->Linhas.size(), 10u);
    }
    const ArquivoEFD* arquivo_ = nullptr;
};

TEST_P(EfdDemoMeses, PassesThePublishedValidationsOfItsGuide) {
    const Mes& m = GetParam();
    EXPECT_EQ(efd::TLeiaute::DoCodigo(m.codigo).Guia(), m.guia) << "the register table's guide";
    for (const auto& r : Regras()) {
        if (m.Periodo() < r.desde || m.Periodo() > r.ate) continue;
        EXPECT_EQ(r.verifica(*arquivo_, m), Problemas{})
            << r.nome << " (guide " << m.guia << ", " << r.guia << ")";
    }
}

// Plain SQL over the month's documents, in cents: the ICMS of the items of the regular documents of
// the month's companies whose CFOP starts with one of `primeiros` (outgoing by issue date, incoming by
// the later of entry and issue date; extemporaneous documents (01, 07) and CFOP 1605/5605 as E110
// fields 02 and 06 say).
long long IcmsDosDocumentos(platform::db::Connection& c, const Mes& m, bool saidas) {
    const std::string empresas =
        m.grupo
            ? "SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1 JOIN OBRIX_FIS.EMPRESA G2 "
              "ON TRIM(G1.CGC) = TRIM(G2.CGC) AND TRIM(G1.INSCRICAO_ESTADUAL) = TRIM(G2.INSCRICAO_ESTADUAL) "
              "WHERE G1.CODIGO_EMPRESA = 1"
            : "SELECT 1 FROM DUAL";
    const std::string sql =
        "SELECT NVL(SUM(I.VALOR_ICMS), 0) FROM OBRIX_NFE.NOTA_FISCAL N "
        "JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
        "WHERE N.CODIGO_EMPRESA IN (" +
        empresas +
        ") AND N.COD_SIT IN ('00', '06', '08') "
        "AND DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO), "
        "N.DATA_EMISSAO)) >= " +
        DataSql(m) +
        " AND DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, GREATEST(NVL(N.DATA_SAIDA_ENTRADA, "
        "N.DATA_EMISSAO), "
        "N.DATA_EMISSAO)) < " +
        DataSql(m, 1) + " AND " +
        (saidas ? "((TRUNC(I.CFOP / 1000) IN (5, 6, 7) AND I.CFOP <> 5605) OR I.CFOP = 1605)"
                : "((TRUNC(I.CFOP / 1000) IN (1, 2, 3) AND I.CFOP <> 1605) OR I.CFOP = 5605)");
    return std::llround(c.selectValue(sql).asFloat() * 100);
}

TEST_P(EfdDemoMeses, E110AgainstPlainSqlOverTheMonthsDocumentsAndTheClosedAssessment) {
    const Mes& m = GetParam();
    auto c = erpdb::openDatabase(Demo().Db().string());
    const LinhaEFD& e = E110(*arquivo_);
    EXPECT_EQ(Centavos(e.Campo(1)), IcmsDosDocumentos(*c, m, true)) << "VL_TOT_DEBITOS";
    EXPECT_EQ(Centavos(e.Campo(5)), IcmsDosDocumentos(*c, m, false)) << "VL_TOT_CREDITOS";
    auto guardado = [&](const std::string& coluna) {
        return std::llround(c->selectValue("SELECT NVL(" + coluna +
                                           ", 0) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 "
                                           "AND TIPO = 'P' AND DATA_INICIAL = " +
                                           DataSql(m))
                                .asFloat() *
                            100);
    };
    EXPECT_EQ(
        c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 AND TIPO = 'P' "
                       "AND DATA_FECHAMENTO IS NOT NULL AND DATA_INICIAL = " +
                       DataSql(m))
            .asInt64(),
        1)
        << "the month's assessment is closed";
    EXPECT_EQ(Centavos(e.Campo(4)), guardado("ESTORNO_CREDITO")) << "VL_ESTORNOS_CRED";
    EXPECT_EQ(Centavos(e.Campo(8)), guardado("ESTORNO_DEBITO")) << "VL_ESTORNOS_DEB";
    EXPECT_EQ(Centavos(e.Campo(9)), guardado("SALDO_CREDOR_PERIODO_ANTERIOR")) << "VL_SLD_CREDOR_ANT";
    EXPECT_EQ(Centavos(e.Campo(11)), guardado("DEDUCAO")) << "VL_TOT_DED";
    EXPECT_EQ(Centavos(e.Campo(12)), guardado("IMPOSTO_RECOLHER")) << "VL_ICMS_RECOLHER";
    EXPECT_EQ(Centavos(e.Campo(13)), guardado("SALDO_CREDOR_TRANSPORTAR")) << "VL_SLD_CREDOR_TRANSPORTAR";
}

// D100 IND_FRT in the table of the month (guides up to 2.0.9, D100 field 17: 0 third parties,
// 1 issuer, 2 addressee; from July 2012 (2.0.10 on) C100's: 0 issuer, 1 addressee or sender,
// 2 third parties; 9 none in both), against the freight mode stored with the transport document
// (0 issuer, 1 addressee, 2 third parties, 9 none); and every 0220 against a stored conversion of
// its item (the material itself, or "M" and the material as the first generation names it); and C170 IND_MOV
// against the item's stored movement.
TEST_P(EfdDemoMeses, FreightMovementAndConversionsAgainstWhatIsStored) {
    const Mes& m = GetParam();
    auto c = erpdb::openDatabase(Demo().Db().string());
    for (const auto& l : arquivo_->Registros("D100")) {
        if (l.Campo(16).empty()) continue;
        const auto modos = c->selectValue(
            "SELECT NVL(MIN(MODALIDADE_FRETE), 9) || '/' || NVL(MAX(MODALIDADE_FRETE), 9) FROM "
            "OBRIX_NFE.NOTA_FISCAL "
            "WHERE REGISTRO_EFD = 'D100' AND TRIM(DOCUMENTO) = :doc AND TO_CHAR(TIPO_DOCUMENTO) = :oper",
            Parametros({{"doc", l.Campo(8)}, {"oper", l.Campo(1)}}));
        const std::string t = modos.asString();
        if (t.size() != 3 || t[0] != t[2]) continue; // no single stored document behind the line
        const char guardado = t[0];
        char esperado = guardado;
        if (m.Periodo() < 201207)
            esperado = guardado == '0' ? '1' : guardado == '1' ? '2' : guardado == '2' ? '0' : '9';
        EXPECT_EQ(l.Campo(16), std::string(1, esperado))
            << "D100 IND_FRT of " << Linha(l) << " (stored mode " << guardado << ")";
    }
    std::string item;
    for (const auto& l : arquivo_->Linhas) {
        if (l.Reg() == "0200") item = l.Campo(1);
        if (l.Reg() != "0220") continue;
        const auto n = c->selectValue(
            "SELECT COUNT(*) FROM OBRIX_MAT.CONVERSAO_UNIDADE WHERE (TO_CHAR(CODIGO_MATERIAL) = :item "
            "OR 'M' || TO_CHAR(CODIGO_MATERIAL) = :item) AND TRIM(UNIDADE_MEDIDA) = :unidade",
            Parametros({{"item", item}, {"unidade", l.Campo(1)}}));
        EXPECT_EQ(n.asInt64(), 1) << Linha(l) << " of item " << item << ": no stored conversion";
    }
    // C170 IND_MOV (field 09, every guide: 0 the goods move, 1 they do not) as the item's stored
    // mark says, where the mark is stated and the document is told apart by operation, issuer,
    // participant, series and number.
    std::map<std::string, std::set<std::string>> movimento;
    auto chave = [](const std::vector<std::string>& partes) {
        std::string k;
        for (const auto& x : partes)
            k += x + "|";
        return k;
    };
    auto itens = c->openCursor(
        "SELECT TO_CHAR(N.TIPO_DOCUMENTO), TO_CHAR(N.EMITENTE), NVL(TO_CHAR(N.ID_ENTIDADE), ' '), "
        "NVL(TRIM(N.SERIE), ' '), TRIM(N.DOCUMENTO), TO_CHAR(I.NUMERO_ITEM), NVL(TO_CHAR(I.IND_MOV), ' ') "
        "FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
        "WHERE N.REGISTRO_EFD = 'C100' AND N.DATA_EMISSAO >= " +
        DataSql(m, -3) + " AND N.DATA_EMISSAO < " + DataSql(m, 1));
    while (itens.next()) {
        std::vector<std::string> k;
        for (int i = 0; i < 6; ++i)
            k.push_back(itens.value(i).asString());
        movimento[chave(k)].insert(itens.value(6).asString());
    }
    std::vector<std::string> documento;
    for (const auto& l : arquivo_->Linhas) {
        if (l.Reg() == "C100")
            documento = {l.Campo(1), l.Campo(2), l.Campo(3).empty() ? " " : l.Campo(3),
                         l.Campo(6).empty() ? " " : l.Campo(6), l.Campo(7)};
        if (l.Reg() != "C170") continue;
        auto k = documento;
        k.push_back(l.Campo(1));
        const auto it = movimento.find(chave(k));
        if (it == movimento.end() || it->second.size() != 1 || *it->second.begin() == " ") continue;
        EXPECT_EQ(l.Campo(8), *it->second.begin()) << "C170 IND_MOV of " << Linha(l);
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, EfdDemoMeses, ::testing::ValuesIn(kMeses), NomeDoMes);

// November 2024 ("018", guide 3.1.8) shows what its layout writes beyond the common month: an item
// bought in another unit than its own (0220 with the stored factor of that unit), goods billed for a
// future delivery that do not move (C170 IND_MOV 1, CFOP 1922) and an export with its declaration
// (1010 IND_EXP "S"; a 1100 for the declaration of every invoice of the month whose container carries
// an invoiced order's export note, each 1100 a declaration stored for an invoice shipped in the month,
// and its 1105 naming an export note, CFOP 7101 or 7102, of the file's own C100).
TEST(EfdDemoMes018, ShowsAConversionGoodsThatDoNotMoveAndAnExport) {
    ASSERT_EQ(Demo().Erro, "");
    const Mes& m = kMeses[std::size(kMeses) - 1];
    ASSERT_EQ(std::string(m.codigo), "018");
    const ArquivoEFD* a = Arquivo(m);
    ASSERT_NE(a, nullptr);
    auto c = erpdb::openDatabase(Demo().Db().string());

    std::string item;
    int conversoes = 0;
    for (const auto& l : a->Linhas) {
        if (l.Reg() == "0200") item = l.Campo(1);
        if (l.Reg() != "0220") continue;
        ++conversoes;
        const auto fator =
            c->selectValue("SELECT MIN(FATOR) FROM OBRIX_MAT.CONVERSAO_UNIDADE WHERE "
                           "'M' || TO_CHAR(CODIGO_MATERIAL) = :item AND TRIM(UNIDADE_MEDIDA) = "
                           ":unidade",
                           Parametros({{"item", item}, {"unidade", l.Campo(1)}}));
        ASSERT_FALSE(fator.isNull()) << Linha(l);
        std::string campo = l.Campo(2);
        std::replace(campo.begin(), campo.end(), ',', '.');
        EXPECT_EQ(std::llround(std::stod(campo) * 1000000), std::llround(fator.asFloat() * 1000000))
            << Linha(l);
    }
    EXPECT_GT(conversoes, 0) << "no 0220";

    int semMovimento = 0;
    for (const auto& l : a->Registros("C170"))
        if (l.Campo("IND_MOV") == "1") {
            ++semMovimento;
            EXPECT_EQ(l.Campo("CFOP").substr(1), "922") << Linha(l);
        }
    EXPECT_GT(semMovimento, 0) << "no C170 IND_MOV 1";

    EXPECT_EQ(a->Valores("1010", "IND_EXP"), std::vector<std::string>{"S"});
    const auto r1100 = a->Valores("1100", "NRO_DE");
    const std::set<std::string> escritas(r1100.begin(), r1100.end());
    const std::string doMes =
        "FROM OBRIX_VEN.INVOICE I WHERE I.DATA_BL >= " + DataSql(m) + " AND I.DATA_BL < " + DataSql(m, 1);
    std::set<std::string> guardadas;
    for (auto q = c->openCursor("SELECT I.NUMERO_DECLARACAO_EXP " + doMes); q.next();)
        guardadas.insert(q.value(0).asString());
    for (const auto& d : escritas)
        EXPECT_EQ(guardadas.count(d), 1u) << "1100 " << d << " is no invoice of the month";
    int comPedido = 0;
    for (auto q = c->openCursor(
             "SELECT I.NUMERO_DECLARACAO_EXP " + doMes +
             " AND EXISTS (SELECT 1 FROM OBRIX_VEN.CONTAINER K"
             " JOIN OBRIX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO"
             " JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = K.SEQUENCIAL_NOTA_SAIDA"
             " WHERE K.ID_INVOICE = I.ID_INVOICE AND P.SITUACAO = 'F' AND S.CODIGO_EMPRESA = 1)");
         q.next();) {
        ++comPedido;
        EXPECT_EQ(escritas.count(q.value(0).asString()), 1u) << "no 1100 of " << q.value(0).asString();
    }
    EXPECT_GT(comPedido, 0);
    std::set<std::string> exportacoes;
    std::string nota;
    for (const auto& l : a->Linhas) {
        if (l.Reg() == "C100") nota = l.Campo("IND_EMIT") == "0" ? l.Campo("NUM_DOC") : std::string();
        if (l.Reg() == "C190" && !nota.empty() && (l.Campo("CFOP") == "7101" || l.Campo("CFOP") == "7102"))
            exportacoes.insert(nota);
    }
    ASSERT_FALSE(a->Registros("1105").empty());
    for (const auto& l : a->Registros("1105"))
        EXPECT_EQ(exportacoes.count(l.Campo("NUM_DOC")), 1u) << Linha(l);
}

// The figures of the closing note: per code, the file's lines and E110's debits, credits and amount
// to pay.
TEST(EfdDemoMesesNota, Figures) {
    ASSERT_EQ(Demo().Erro, "");
    for (const auto& m : kMeses) {
        const ArquivoEFD* a = Arquivo(m);
        ASSERT_NE(a, nullptr) << m.codigo;
        const LinhaEFD& e = E110(*a);
        const std::string linha = std::string(m.codigo) + " " + std::to_string(m.mes) + "/" +
                                  std::to_string(m.ano) + " guide " + m.guia + ": " +
                                  std::to_string(a->Linhas.size()) + " lines, E110 debits " +
                                  Valor(Centavos(e.Campo(1))) + ", credits " + Valor(Centavos(e.Campo(5))) +
                                  ", to pay " + Valor(Centavos(e.Campo(12)));
        std::cout << linha << std::endl;
        ::testing::Test::RecordProperty("efd_" + std::string(m.codigo), linha);
    }
}

// The rules on lines made by hand: each finds the fault it is about, in the years it holds for.
TEST(EfdDemoMesesRegras, EachYearRuleFindsItsFault) {
    auto arquivo = [](const std::string& codigo, std::vector<std::vector<std::string>> linhas) {
        ArquivoEFD a;
        int n = 0;
        const auto& leiaute = efd::TLeiaute::DoCodigo(codigo);
        for (auto& l : linhas) {
            LinhaEFD x{++n, std::move(l)};
            x.Registro = leiaute.Registro(x.Reg());
            a.Linhas.push_back(std::move(x));
        }
        return a;
    };
    auto regra = [](const std::string& inicio) -> const RegraAno& {
        for (const auto& r : Regras())
            if (std::string(r.nome).rfind(inicio, 0) == 0) return r;
        ADD_FAILURE() << inicio;
        return Regras().front();
    };
    const Mes nov2009 = kMeses[0], mar2012 = kMeses[3];
    std::vector<std::string> c100(29);
    c100[0] = "C100";
    // A cancelled own NF-e of 2009 with its key and a C190: exception 1 of guide 2.0.0 twice broken.
    auto cancelada = c100;
    for (auto [i, v] : std::vector<std::pair<std::size_t, std::string>>{
             {1, "1"}, {2, "0"}, {4, "55"}, {5, "02"}, {6, "1"}, {7, "10"}, {8, "3509"}})
        cancelada[i] = v;
    const auto a =
        arquivo("002", {cancelada, {"C190", "000", "5101", "18,00", "0", "0", "0", "0", "0", "0", "0", ""}});
    EXPECT_EQ(regra("C100 cancelled, denied or voided: only REG to NUM_DOC, no").verifica(a, nov2009).size(),
              2u);
    // From 2011 the key of the cancelled own NF-e is kept: only the child line breaks it.
    EXPECT_EQ(regra("C100 cancelled, denied or voided: only REG to NUM_DOC and").verifica(a, mar2012).size(),
              1u);
    // A third party's NF-e of 2009 with its key (kept from 2011), an entry item of CFOP 5102 and an
    // exit item of CST 00 without ICMS.
    auto terceiros = cancelada;
    terceiros[1] = "0";
    terceiros[2] = "1";
    terceiros[5] = "00";
    std::vector<std::string> item(37);
    item[0] = "C170";
    item[9] = "000";
    item[10] = "5102";
    const auto t = arquivo("002", {terceiros, item, cancelada, item});
    EXPECT_EQ(regra("C100 CHV_NFE only").verifica(t, nov2009).size(), 1u);
    EXPECT_EQ(regra("C170 CFOP").verifica(t, nov2009), Problemas{Linha(t.Linhas[1])});
    EXPECT_EQ(regra("C170 of an exit").verifica(t, nov2009), Problemas{Linha(t.Linhas[3])});
    // An own NF-e of March 2012 with a C110 beneath.
    auto propria = cancelada;
    propria[5] = "00";
    const auto b = arquivo("005", {propria, {"C110", "1", ""}, {"C190", "000", "5101", "18,00"}});
    EXPECT_EQ(regra("own NF-e").verifica(b, mar2012).size(), 1u);
    // ALIQ_PIS with four decimals in 2009, accepted in 2012.
    std::vector<std::string> c170(37);
    c170[0] = "C170";
    c170[8] = "0";
    c170[26] = "1,6500";
    const auto d = arquivo("002", {c170});
    EXPECT_EQ(regra("numbers").verifica(d, nov2009).size(), 1u);
    EXPECT_TRUE(regra("numbers").verifica(d, mar2012).empty());
    // A nature of 0400 that no record names, and a C170 naming one 0400 does not list.
    c170[11] = "5102";
    const auto e = arquivo("002", {{"0400", "5101", "Venda"}, c170});
    EXPECT_EQ(regra("every code of 0150").verifica(e, nov2009).size(), 1u);
    EXPECT_EQ(regra("every code a record").verifica(e, nov2009).size(), 1u);
    // E110 with a reversal stored and no E111 behind it; H005 against its H010; 0220 of the item's unit.
    const auto f = arquivo("002", {{"E110", "0,00", "0,00", "0,00", "7,00", "0,00", "0,00", "0,00", "0,00",
                                    "0,00", "7,00", "0,00", "7,00", "0,00", "0,00"},
                                   {"E116", "000", "7,00", "10122009", "046-2", "", "", "", "", "112009"},
                                   {"0200", "P1", "Trigo", "", "", "KG"},
                                   {"0220", "KG", "1"},
                                   {"H005", "30112009", "10,00"},
                                   {"H010", "P1", "KG", "1", "1", "9,00", "0", "", "", ""}});
    EXPECT_EQ(regra("E110").verifica(f, nov2009),
              (Problemas{"VL_ESTORNOS_CRED 7,00 where the records it sums give 0,00"}));
    EXPECT_EQ(regra("H005").verifica(f, nov2009).size(), 1u);
    EXPECT_EQ(regra("0220").verifica(f, nov2009).size(), 1u);
    // November 2016: a PR state's DIFAL debit above its C101, then covered by a transport
    // document's D101 whose state the layout of the year does not tell.
    std::vector<std::string> zero(14, "0,00"), d100(23);
    zero[0] = "E310";
    zero[3] = "18,52";
    d100[0] = "D100";
    d100[1] = "1";
    std::vector<std::string> c0000(15), saida = cancelada;
    c0000[0] = "0000";
    c0000[8] = "SP";
    saida[3] = "P9";
    saida[5] = "00";
    saida[8].clear();
    const std::vector<std::vector<std::string>> base = {
        c0000,
        {"0150", "P9", "Cliente", "01058", "", "", "", "4106902"},
        saida,
        {"C101", "0,00", "17,29", "0,00"},
        {"E300", "PR", "01112016", "30112016"},
        zero};
    const Mes nov2016 = kMeses[8];
    EXPECT_EQ(regra("E310 DIFAL").verifica(arquivo("010", base), nov2016).size(), 1u);
    auto comD101 = base;
    comD101.insert(comD101.begin() + 4, {d100, {"D101", "0,00", "1,23", "0,00"}});
    EXPECT_TRUE(regra("E310 DIFAL").verifica(arquivo("010", comD101), nov2016).empty());
    // Block K of a 2015 file with a line beyond its opening and closing.
    const auto g = arquivo("009", {{"K001", "0"}, {"K100", "01112015", "30112015"}, {"K990", "3"}});
    EXPECT_EQ(regra("block K").verifica(g, kMeses[7]).size(), 3u);
}

} // namespace
