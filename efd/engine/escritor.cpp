#include "efd/engine/escritor.h"

#include <fmt/format.h>

#include "framework/rotinas.h"
#include "platform/core/block9.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(efdmotor);

namespace efd {

TEscritorEFD::TEscritorEFD(const TLeiaute& leiaute, std::string caminho, TListasChave& listas)
    : leiaute_(leiaute), listas_(listas), arquivo_(std::move(caminho), platform::CodePage::Latin1) {}

TEscritorEFD::TContagem& TEscritorEFD::Contagem(std::string_view reg) {
    auto it = contadores_.find(reg);
    if (it == contadores_.end()) it = contadores_.emplace(std::string(reg), TContagem{}).first;
    return it->second;
}

void TEscritorEFD::Conta(TContagem& contagem) {
    ++linhasArquivo_;
    ++linhasBloco_;
    contagem.Linhas += 1;
}

void TEscritorEFD::Conta(std::string_view reg) {
    Conta(Contagem(reg));
}

double TEscritorEFD::Contador(std::string_view reg) const {
    auto it = contadores_.find(reg);
    return it == contadores_.end() ? 0 : it->second.Linhas;
}

void TEscritorEFD::AbreBloco(std::string_view bloco, bool temMovimento, bool zeraContador) {
    if (zeraContador) linhasBloco_ = 0;
    const std::string reg = std::string(bloco) + "001";
    EscreveCampos(reg, {temMovimento ? "0" : "1"});
    GravaContagem(reg);
}

void TEscritorEFD::EscreveLinha(platform::db::Query& query, std::string_view reg, bool variavel) {
    // One look-up a line: the record type's count keeps its table.
    TContagem& contagem = Contagem(reg);
    if (!contagem.Registro) contagem.Registro = leiaute_.Registro(reg);
    const TRegistroLeiaute* registro = contagem.Registro;
    if (!registro)
        throw platform::Error("O leiaute " + leiaute_.Codigo() + " do EFD não tem o registro " +
                              std::string(reg));
    GravaLinhaRegistro(query, variavel ? 0 : registro->Campos, "|", arquivo_, 1,
                       [registro](int i, const platform::db::Field& campo) {
                           return TextoDoCampo(*registro, static_cast<std::size_t>(i), campo);
                       });
    Conta(contagem);
}

std::string TextoDoCampo(const TRegistroLeiaute& registro, std::size_t indice,
                         const platform::db::Field& campo) {
    const TFormaCampo& forma = registro.Forma(indice);
    const platform::db::FieldType tipo = campo.dataType();
    if (forma.Tipo == TFormaCampo::TTipo::Texto || tipo == platform::db::FieldType::String ||
        tipo == platform::db::FieldType::Memo)
        return campo.asString();
    const platform::Variant valor = campo.value();
    const bool cabe = forma.Tipo == TFormaCampo::TTipo::Numero ? valor.isNull() || valor.isNumeric()
                                                               : valor.isNull() || valor.isDate();
    if (!cabe)
        throw platform::Error(fmt::format("A coluna {} de {} ({}) não cabe no campo {} do registro {}, {}",
                                          indice + 1, campo.dataSet().name(), valor.asString(),
                                          indice < registro.Nomes.size() ? registro.Nomes[indice] : "",
                                          registro.Reg,
                                          forma.Tipo == TFormaCampo::TTipo::Numero ? "numérico" : "de data"));
    return TextoNaForma(forma, valor);
}

void TEscritorEFD::EscreveCampos(std::string_view reg, const std::vector<std::string>& campos) {
    if (static_cast<int>(campos.size()) + 1 != leiaute_.Campos(reg))
        throw platform::Error(fmt::format("Registro {} composto com {} campos; o leiaute {} pede {}", reg,
                                          campos.size() + 1, leiaute_.Codigo(), leiaute_.Campos(reg)));
    std::string linha = "|";
    linha += reg;
    linha += '|';
    for (const auto& c : campos) {
        linha += platform::text::delimitedField(c, "|");
        linha += '|';
    }
    arquivo_.writeLine(linha);
    Conta(reg);
}

void TEscritorEFD::GravaContagem(std::string_view reg) {
    auto [it, novo] = gravados_.emplace(std::string(reg), true);
    if (!novo)
        throw platform::Error(fmt::format("Contagem do registro {} gravada duas vezes na geração", reg));
    listas_.Inclui(kChaveContagens, std::string(reg), Contador(reg));
}

void TEscritorEFD::FechaBloco(std::string_view bloco) {
    const std::string reg = std::string(bloco) + "990";
    arquivo_.writeLine(fmt::format("|{}|{}|", reg, linhasBloco_ + 1));
    ++linhasArquivo_;
    listas_.Inclui(kChaveContagens, reg, 1.0);
    gravados_.emplace(reg, true);
}

void TEscritorEFD::Bloco9() {
    AbreBloco("9", true);
    platform::db::Query q9900;
    q9900.setConnection(&listas_.Conexao());
    q9900.setSql(efdmotorSql().text("9900"));
    platform::db::assignParams(q9900, ValoresDasListas());
    q9900.setUniDirectional(true);
    q9900.open();
    std::int64_t linhas9900 = 0;
    for (; !q9900.eof(); q9900.next()) {
        EscreveLinha(q9900, "9900");
        ++linhas9900;
    }
    q9900.close();
    // 9990 counts every line of block 9, itself and 9999 included; neither is counted by type.
    for (const auto& l : platform::block9End(linhas9900, linhasBloco_, linhasArquivo_, true)) {
        if (l.reg == "9900") {
            EscreveCampos(l.reg, l.fields);
            continue;
        }
        arquivo_.writeLine(fmt::format("|{}|{}|", l.reg, l.fields.front()));
        ++linhasArquivo_;
    }
}

void TEscritorEFD::Confirma() {
    arquivo_.commit();
}

} // namespace efd
