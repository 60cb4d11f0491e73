#include "efd/engine/leiaute.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

#include "platform/core/errors.h"

const std::string& efdLeiautesJson();

namespace efd {

struct LeitorLeiautes {
    static std::map<std::string, TLeiaute, std::less<>> Le() {
        const std::string& texto = efdLeiautesJson();
        QJsonParseError erro{};
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray(texto.data(), static_cast<int>(texto.size())), &erro);
        if (doc.isNull())
            throw platform::Error("Tabelas de leiaute do EFD ilegíveis: " + erro.errorString().toStdString());
        std::map<std::string, TLeiaute, std::less<>> todos;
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
