#include "efd/engine/leiaute.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"

const std::string& efdLeiautesJson();

namespace efd {

namespace {

// The "forms" table: the date rule and, per register field, its number forms by the first code
// each holds for.
struct TTabelaFormas {
    std::string PrefixoData, MascaraData;
    std::map<std::pair<std::string, std::string>, std::map<std::string, TFormaCampo>> Numeros;

    explicit TTabelaFormas(const QJsonObject& formas) {
        const QJsonObject data = formas.value("date").toObject();
        PrefixoData = data.value("prefix").toString().toStdString();
        MascaraData = data.value("mask").toString().toStdString();
        for (const auto& linha : formas.value("numbers").toArray()) {
            const QJsonObject o = linha.toObject();
            TFormaCampo f;
            f.Tipo = TFormaCampo::TTipo::Numero;
            f.Decimais = o.value("dec").toInt(-1);
            const std::string regra = o.value("rule").toString().toStdString();
            const std::string reg = o.value("reg").toString().toStdString();
            const std::string campo = o.value("field").toString().toStdString();
            const std::string desde = o.value("from").toString().toStdString();
            if (f.Decimais < 0 || (regra != "cut" && regra != "round") || reg.empty() || campo.empty() ||
                desde.empty())
                throw platform::Error("Forma de campo ilegível na tabela de leiautes do EFD: " + reg + " " +
                                      campo + " " + desde);
            f.Trunca = regra == "cut";
            if (!Numeros[{reg, campo}].emplace(desde, f).second)
                throw platform::Error("Forma de campo repetida na tabela de leiautes do EFD: " + reg + " " +
                                      campo + " " + desde);
        }
    }

    TFormaCampo Forma(const std::string& codigo, const std::string& reg, const std::string& campo) const {
        if (auto it = Numeros.find({reg, campo}); it != Numeros.end()) {
            // The row of the latest code not after this one.
            auto r = it->second.upper_bound(codigo);
            if (r != it->second.begin()) return std::prev(r)->second;
        }
        TFormaCampo f;
        if (!PrefixoData.empty() && campo.compare(0, PrefixoData.size(), PrefixoData) == 0) {
            f.Tipo = TFormaCampo::TTipo::Data;
            f.Mascara = MascaraData;
        }
        return f;
    }
};

} // namespace

struct LeitorLeiautes {
    static std::map<std::string, TLeiaute, std::less<>> Le() {
        const std::string& texto = efdLeiautesJson();
        QJsonParseError erro{};
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray(texto.data(), static_cast<int>(texto.size())), &erro);
        if (doc.isNull())
            throw platform::Error("Tabelas de leiaute do EFD ilegíveis: " + erro.errorString().toStdString());
        std::map<std::string, TLeiaute, std::less<>> todos;
        const TTabelaFormas formas(doc.object().value("forms").toObject());
        const QJsonObject leiautes = doc.object().value("layouts").toObject();
        for (auto it = leiautes.begin(); it != leiautes.end(); ++it) {
            TLeiaute l;
            l.codigo_ = it.key().toStdString();
            const QJsonObject o = it.value().toObject();
            l.guia_ = o.value("guide").toString().toStdString();
            for (const auto& b : o.value("blocks").toArray())
                l.blocos_.push_back(b.toString().toStdString());
            const QJsonObject regs = o.value("registers").toObject();
            // The JSON object keeps the published order only in its text; QJsonObject sorts by key,
            // so the order is rebuilt from the blocks and the register codes (the layout's order
            // within a block is ascending by code).
            for (auto r = regs.begin(); r != regs.end(); ++r) {
                TRegistroLeiaute reg;
                reg.Reg = r.key().toStdString();
                const QJsonObject ro = r.value().toObject();
                reg.Campos = ro.value("fields").toInt();
                reg.Pai = ro.value("parent").isString() ? ro.value("parent").toString().toStdString()
                                                        : std::string();
                reg.Nivel = ro.value("level").toInt();
                for (const auto& n : ro.value("names").toArray())
                    reg.Nomes.push_back(n.toString().toStdString());
                for (const auto& d : ro.value("dec").toArray())
                    reg.Decimais.push_back(d.toInt());
                for (const auto& nome : reg.Nomes)
                    reg.Formas.push_back(formas.Forma(l.codigo_, reg.Reg, nome));
                l.ordem_.push_back(reg.Reg);
                l.registros_.emplace(reg.Reg, std::move(reg));
            }
            std::stable_sort(
                l.ordem_.begin(), l.ordem_.end(), [&l](const std::string& a, const std::string& b) {
                    const int pa = l.PosicaoBloco(a.substr(0, 1)), pb = l.PosicaoBloco(b.substr(0, 1));
                    if (pa != pb) return pa < pb;
                    return a < b;
                });
            todos.emplace(l.codigo_, std::move(l));
        }
        return todos;
    }
};

namespace {
const std::map<std::string, TLeiaute, std::less<>>& Tabelas() {
    static const auto tabelas = LeitorLeiautes::Le();
    return tabelas;
}
} // namespace

const TLeiaute& TLeiaute::DoCodigo(std::string_view codigo) {
    const auto& t = Tabelas();
    auto it = t.find(codigo);
    if (it == t.end()) throw platform::Error("Leiaute do EFD desconhecido: \"" + std::string(codigo) + "\"");
    return it->second;
}

std::vector<std::string> TLeiaute::Codigos() {
    std::vector<std::string> v;
    for (const auto& [k, _] : Tabelas())
        v.push_back(k);
    return v;
}

const TFormaCampo& TRegistroLeiaute::Forma(std::size_t indice) const {
    static const TFormaCampo texto;
    return indice < Formas.size() ? Formas[indice] : texto;
}

namespace {

// The number form of a field with `decimais` decimals: no blanks, at least one integer digit, that
// many decimals after the decimal comma. Read once per count of decimals.
platform::NumberFormat FormatoNumerico(int decimais) {
    platform::NlsSettings virgula;
    virgula.decimalSep = ',';
    std::string mascara = "FM9999999999999990";
    if (decimais > 0) mascara += "D" + std::string(static_cast<std::size_t>(decimais), '0');
    return platform::NumberFormat(mascara, virgula);
}

// The text of a number with `decimais` decimals; the forms of up to 12 decimals (every field of the
// layouts) read once.
std::string NumeroNaForma(double valor, int decimais) {
    static const std::vector<platform::NumberFormat> formatos = [] {
        std::vector<platform::NumberFormat> f;
        for (int d = 0; d <= 12; ++d)
            f.push_back(FormatoNumerico(d));
        return f;
    }();
    if (decimais >= 0 && decimais < static_cast<int>(formatos.size()))
        return formatos[static_cast<std::size_t>(decimais)].format(valor);
    return FormatoNumerico(decimais).format(valor);
}

} // namespace

std::string TextoNaForma(const TFormaCampo& forma, const platform::Variant& valor) {
    if (valor.isNull()) return {};
    switch (forma.Tipo) {
    case TFormaCampo::TTipo::Numero: {
        if (!valor.isNumeric())
            throw platform::Error("Valor " + valor.asString() + " num campo numérico do EFD");
        const double v =
            forma.Trunca ? platform::truncDecimal(valor.asFloat(), forma.Decimais) : valor.asFloat();
        return NumeroNaForma(v, forma.Decimais);
    }
    case TFormaCampo::TTipo::Data:
        if (!valor.isDate()) throw platform::Error("Valor " + valor.asString() + " num campo de data do EFD");
        return platform::dateFormatOf(forma.Mascara).format(valor.asDateTime());
    case TFormaCampo::TTipo::Texto:
        break;
    }
    return valor.asString();
}

const TRegistroLeiaute* TLeiaute::Registro(std::string_view reg) const {
    auto it = registros_.find(reg);
    return it == registros_.end() ? nullptr : &it->second;
}

int TLeiaute::Campos(std::string_view reg) const {
    const TRegistroLeiaute* r = Registro(reg);
    if (!r) throw platform::Error("O leiaute " + codigo_ + " do EFD não tem o registro " + std::string(reg));
    return r->Campos;
}

int TLeiaute::PosicaoBloco(std::string_view bloco) const {
    auto it = std::find(blocos_.begin(), blocos_.end(), bloco);
    return it == blocos_.end() ? -1 : static_cast<int>(it - blocos_.begin());
}

} // namespace efd
