#pragma once
// A fresh in-memory ERP database with the real schema, reachable as "Data_Base".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/db/db.h"

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        conexao = erpdb::openMemoryDatabase();
        conexao->setUser("FISCAL");
        erpdb::journal::clear();
        erpdb::clearPackageFailures();
    }
    void TearDown() override { erpdb::clearPackageFailures(); }

    platform::Variant valor(const std::string& sql) { return conexao->selectValue(sql); }
    void executa(const std::string& sql) { conexao->execute(sql); }
    void empresa(int codigo, const std::string& razao) {
        platform::db::Params p;
        p.add("c").setAsInteger(codigo);
        p.add("r").setAsString(razao);
        conexao->execute("INSERT INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA, CGC, UF) "
                         "VALUES (:c, :r, 'J', '11222333000181', 'SP')",
                         p);
    }

    std::unique_ptr<platform::db::Connection> conexao;
};

// The same, with the database "Data_Base" attached to the connection.
class DataBaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(conexao.get());
    }
    void TearDown() override {
        dataBase.reset();
        DatabaseTest::TearDown();
    }
    std::unique_ptr<platform::db::Database> dataBase;
};
