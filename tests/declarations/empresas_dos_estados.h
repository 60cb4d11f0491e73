#pragma once
// The companies the tests of the state declarations open their months with, one per state's
// declaration: the registration, address and city that state's file wants, and beside the company
// what the declaration reads of the company's registers (the city's state code, the activity, the
// accountant of the year). A test that needs a second company of the same establishment takes the
// same data under another name.
#include <string>

#include "erpdb/fixture.h"

namespace decltest {

// Mato Grosso do Sul (PGVAT).
inline erpdb::CompanySpec EmpresaMatoGrossoDoSul(const std::string& razao) {
    return {.razaoSocial = razao,
            .cnpj = "03.016.411/0001-60",
            .inscricaoEstadual = "28.123.456-7",
            .uf = "MS",
            .cep = "79002-000",
            .cidade = "Campo Grande",
            .codigoMunicipioIbge = "5002704"};
}

// Bahia (DMA).
inline erpdb::CompanySpec EmpresaBahia(const std::string& razao) {
    return {.razaoSocial = razao,
            .cnpj = "13937073000156",
            .inscricaoEstadual = "12.345.678",
            .uf = "BA",
            .cep = "40010-000",
            .cidade = "Salvador",
            .codigoMunicipioIbge = "2927408"};
}

// Pará (DIEF).
inline erpdb::CompanySpec EmpresaPara(const std::string& razao) {
    return {.razaoSocial = razao,
            .cnpj = "04.902.979/0001-44",
            .inscricaoEstadual = "15.123.456-7",
            .uf = "PA",
            .cep = "66010-000",
            .cidade = "Belém",
            .codigoMunicipioIbge = "1501402",
            .telefone = "(91) 3222-1234"};
}

// Santa Catarina (DIME).
inline erpdb::CompanySpec EmpresaSantaCatarina(const std::string& razao) {
    return {.razaoSocial = razao,
            .cnpj = "82901000000127",
            .inscricaoEstadual = "251.040.852",
            .uf = "SC",
            .cep = "88010-000",
            .cidade = "Florianópolis",
            .codigoMunicipioIbge = "4205407"};
}

// São Paulo (Sintegra): a registration with leading zeros.
inline erpdb::CompanySpec EmpresaSaoPaulo(const std::string& razao) {
    return {.razaoSocial = razao,
            .cnpj = "11222333000181",
            .inscricaoEstadual = "0012345",
            .uf = "SP",
            .cep = "01310-100",
            .cidade = "São Paulo",
            .telefone = "(11) 3000-0000"};
}

// A Mato Grosso do Sul meat company under its registration as each file's test writes it (GIA,
// Sintegra).
inline erpdb::CompanySpec EmpresaPantanalCarnes(const std::string& inscricao) {
    return {.razaoSocial = "Pantanal Carnes",
            .inscricaoEstadual = inscricao,
            .uf = "MS",
            .cep = "79002-000",
            .cidade = "Campo Grande",
            .codigoMunicipioIbge = "5002704"};
}

// Mato Grosso (its GIA).
inline erpdb::CompanySpec EmpresaMatoGrosso(const std::string& razao) {
    return {.razaoSocial = razao,
            .inscricaoEstadual = "13.123.456-7",
            .uf = "MT",
            .cep = "78005-000",
            .cidade = "Cuiabá",
            .codigoMunicipioIbge = "5103403",
            .telefone = "(65) 3000-1000"};
}

// What the DMA reads beside the Bahia company: Salvador's state code, the company's activity and
// inspectorate, and the accountant of 2024 with the office's address.
inline void CadastroDma(erpdb::Fixture& f, int emp) {
    f.connection().execute("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '03202' WHERE CODIGO_MUNICIPIO_IBGE = "
                           "'2927408'");
    f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '4711302', CODIGO_INSPETORIA = '13' "
                           "WHERE CODIGO_EMPRESA = " +
                           std::to_string(emp));
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, "
        "DATA_INICIO, DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF, CONTADOR_CRC, CEP_ESCRITORIO_CONTABIL, "
        "END_ESCRITORIO_CONTABIL, NUM_ESCRITORIO_CONTABIL, BAIRRO_ESCRITORIO_CONTABIL, "
        "FONE_ESCRITORIO_CONTABIL) VALUES (1, " +
        std::to_string(emp) +
        ", DATE '2024-01-01', DATE '2024-12-31', 'Carlos Contador', '123.456.789-09', 'BA12345', "
        "'40010-000', 'Rua Chile', '10', 'Centro', '(71) 3333-4444')");
}

// What the DIEF reads beside the Pará company: Belém's state code.
inline void CadastroDief(erpdb::Fixture& f) {
    f.connection().execute("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '427' WHERE CODIGO_MUNICIPIO_IBGE = "
                           "'1501402'");
}

// What the DIME reads beside the Santa Catarina company: the accountant of 2024.
inline void CadastroDime(erpdb::Fixture& f, int emp) {
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, "
        "CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF) VALUES (1, " +
        std::to_string(emp) + ", DATE '2024-01-01', DATE '2024-12-31', 'Maria Contadora', '123.456.789-09')");
}

// What the Mato Grosso GIA reads beside the company: Cuiabá's state code, the activity, the kind
// of taxpayer and the program's version of the Mato Grosso companies, and the accountant of 2024
// with the CRC.
inline void CadastroGiaMatoGrosso(erpdb::Fixture& f, int emp) {
    f.connection().execute("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '09102' WHERE NOME = 'Cuiabá'");
    f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '0115600', TIPO_CONTRIBUINTE = '1', "
                           "VERSAO_FRONT_END = '3.1' WHERE UF = 'MT'");
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, "
        "CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL, CONTADOR_NOME, CONTADOR_CRC) VALUES (1, " +
        std::to_string(emp) +
        ", TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('31/12/2024', 'DD/MM/YYYY'), "
        "'Contador', 'MT-012345/O-9')");
}

} // namespace decltest
