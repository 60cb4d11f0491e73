/* The exercise configuration of a company for the year: the accountant of its assessment of the
   month (a default accountant without one) and the office of that assessment. */
INSERT INTO OBRIX_FIS.CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL,
                                              CONTADOR_NOME, CONTADOR_CPF, CONTADOR_CRC, CONTADOR_EMAIL,
                                              CEP_ESCRITORIO_CONTABIL, END_ESCRITORIO_CONTABIL,
                                              NUM_ESCRITORIO_CONTABIL, BAIRRO_ESCRITORIO_CONTABIL,
                                              FONE_ESCRITORIO_CONTABIL)
SELECT (SELECT NVL(MAX(ID_CONFIGURACAO_EXERCICIO), 0) + 1 FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO),
       B.EMPRESA, :inicio_ano, :fim_ano,
       NVL(A.NOME_CONTADOR, 'Contador da Empresa'), LPAD(TO_CHAR(NVL(A.CPF_CONTADOR, 12345678909)), 11, '0'),
       NVL(A.CRC_CONTADOR, 'SP-123456/O-1'), X.E_MAIL, X.CEP, X.LOGRADOURO, X.NUMERO, X.BAIRRO, X.TELEFONE
  FROM (SELECT :empresa EMPRESA FROM DUAL) B
  LEFT JOIN OBRIX_FIS.APURACAO_ICMS A
    ON A.CODIGO_EMPRESA = B.EMPRESA AND A.TIPO = 'P' AND A.DATA_INICIAL = :inicio
  LEFT JOIN OBRIX_VEN.ENTIDADE X ON X.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO
