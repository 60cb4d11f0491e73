#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <utility>

#include "framework/mapasjson.h"

namespace {

TEST(MapasJSON, BuiltAtLoadWithTheirSizes) {
    ASSERT_NE(MapaTitulo, nullptr);
    ASSERT_NE(MapaImpressao, nullptr);
    ASSERT_NE(MapaCedente, nullptr);
    ASSERT_NE(MapaConta, nullptr);
    ASSERT_NE(MapaConvenio, nullptr);
    EXPECT_EQ(MapaTitulo->count(), 58);
    EXPECT_EQ(MapaImpressao->count(), 1);
    EXPECT_EQ(MapaCedente->count(), 11);
    EXPECT_EQ(MapaConta->count(), 10);
    EXPECT_EQ(MapaConvenio->count(), 15);
}

// A body written through a map and read back: every entry gives one field of its own (the
// service's name, else the key), and each type travels as its JSON kind with its value whole.
TEST(MapasJSON, ABodyWrittenThroughEachMapReadsBackEveryField) {
    auto exemplo = [](TJSONTipoCampo tipo, int i) -> QJsonValue {
        switch (tipo) {
        case tpMoney:
            return 1234567.89 + i;
        case tpNumeric:
            return 0.125 * i;
        case tpInteger:
            return 40 + i;
        case tpBoolean:
            return i % 2 == 0;
        case tpDate:
            return QStringLiteral("2024-11-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        case tpDateTime:
            return QStringLiteral("2024-11-30T23:59:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        case tpString:
            break;
        }
        return QStringLiteral("Sacado \u00c1gua %1").arg(i);
    };
    const std::pair<const char*, TMapaJSON*> mapas[] = {{"Titulo", MapaTitulo},
                                                        {"Impressao", MapaImpressao},
                                                        {"Cedente", MapaCedente},
                                                        {"Conta", MapaConta},
                                                        {"Convenio", MapaConvenio}};
    for (auto [nome, mapa] : mapas) {
        SCOPED_TRACE(nome);
        QJsonObject corpo;
        for (int i = 0; i < mapa->count(); ++i) {
            const TDeDadosParaJSON& o = mapa->objects(i);
            const QString campo =
                QString::fromStdString(o.NomeColunaAPI().empty() ? mapa->strings(i) : o.NomeColunaAPI());
            EXPECT_FALSE(campo.isEmpty()) << i;
            EXPECT_FALSE(corpo.contains(campo)) << campo.toStdString() << " twice";
            corpo.insert(campo, exemplo(o.TipoDoCampoJSON(), i));
        }
        const QJsonObject lido = QJsonDocument::fromJson(QJsonDocument(corpo).toJson()).object();
        ASSERT_EQ(lido.size(), mapa->count());
        for (int i = 0; i < mapa->count(); ++i) {
            const TDeDadosParaJSON& o = mapa->objects(i);
            const QString campo =
                QString::fromStdString(o.NomeColunaAPI().empty() ? mapa->strings(i) : o.NomeColunaAPI());
            EXPECT_EQ(lido.value(campo), exemplo(o.TipoDoCampoJSON(), i)) << campo.toStdString();
        }
    }
}

TEST(MapasJSON, OnlyValorIsMoneyInTheTitleMap) {
    int dinheiro = 0;
    for (int i = 0; i < MapaTitulo->count(); ++i) {
        if (MapaTitulo->objects(i).TipoDoCampoJSON() == tpMoney)
            ++dinheiro;
        else
            EXPECT_EQ(MapaTitulo->objects(i).TipoDoCampoJSON(), tpString) << i;
    }
    EXPECT_EQ(dinheiro, 1);
    EXPECT_EQ(MapaTitulo->indexOf("VALOR"), 22);
}

TEST(MapasJSON, FinalisationFreesAndClearsTheVariables) {
    FinalizaMapasJSON();
    EXPECT_EQ(MapaTitulo, nullptr);
    EXPECT_EQ(MapaConvenio, nullptr);
    FinalizaMapasJSON(); // twice is harmless
    InicializaMapasJSON();
    ASSERT_NE(MapaTitulo, nullptr);
    EXPECT_EQ(MapaTitulo->count(), 58);
}

} // namespace
