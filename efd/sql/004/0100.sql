/* Q_Registro0100 of the first generation: the accountant of the exercise configuration that covers
   the period, the run company's (the latest one), else the latest of another company of the run;
   no row without a configuration (the run refuses). CNPJ is the accounting office's, its digits (Guia Prático 2.0.0 to 2.0.7, 0100
   field 05: "Número de inscrição do escritório de contabilidade no CNPJ, se houver"), empty when the
   configuration names none. COD_MUN by the office's postal code. */
SELECT '0100' REG,
       SUBSTR(OBRIX.RETIRA_ESPACOS(X.CONTADOR_NOME), 1, 100) NOME,
       NVL(LPAD(OBRIX.SO_NUMERO(X.CONTADOR_CPF), 11, '0'), ' ') CPF,
       NVL(SUBSTR(REPLACE(REPLACE(REPLACE(X.CONTADOR_CRC, '.', ''), '-', ''), '/', ''), 1, 15), ' ') CRC,
       NVL(LPAD(OBRIX.SO_NUMERO(X.CNPJ_ESCRITORIO_CONTABIL), 14, '0'), ' ') CNPJ,
       NVL(LPAD(OBRIX.SO_NUMERO(X.CEP_ESCRITORIO_CONTABIL), 8, '0'), ' ') CEP,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(X.END_ESCRITORIO_CONTABIL), 1, 60), ' ') END,
       NVL(SUBSTR(X.NUM_ESCRITORIO_CONTABIL, 1, 10), ' ') NUM,
       ' ' COMPL,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(X.BAIRRO_ESCRITORIO_CONTABIL), 1, 60), ' ') BAIRRO,
       NVL(SUBSTR(OBRIX.SO_NUMERO(NVL(X.FONE_ESCRITORIO_CONTABIL, X.CONTADOR_FONE)), 1, 10), ' ') FONE,
       ' ' FAX,
       NVL(SUBSTR(TRIM(X.CONTADOR_EMAIL), 1, 100), ' ') EMAIL,
       NVL(LPAD(C.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') COD_MUN
  FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO X
  LEFT JOIN OBRIX_FIN.CEP P ON P.CEP = X.CEP_ESCRITORIO_CONTABIL
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
 WHERE X.ID_CONFIGURACAO_EXERCICIO =
       NVL((SELECT MAX(Y.ID_CONFIGURACAO_EXERCICIO)
              FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO Y
             WHERE Y.CODIGO_EMPRESA = :codigo_empresa
               AND Y.DATA_INICIO <= :data_inicial
               AND Y.DATA_FINAL >= :data_final
               AND TRIM(Y.CONTADOR_NOME) IS NOT NULL),
           (SELECT MAX(Y.ID_CONFIGURACAO_EXERCICIO)
              FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO Y
             WHERE Y.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
               AND Y.DATA_INICIO <= :data_inicial
               AND Y.DATA_FINAL >= :data_final
               AND TRIM(Y.CONTADOR_NOME) IS NOT NULL))
