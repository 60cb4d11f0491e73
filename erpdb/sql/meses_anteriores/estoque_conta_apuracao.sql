/* The inventory account of the EFD of the company's principal assessment of the month (the one the
   file's H010 names), when the assessment has none: the company's account of the classification. */
UPDATE OBRIX_FIS.APURACAO_ICMS
   SET CODIGO_CONTA_CONTABIL = (SELECT TO_CHAR(MIN(C.CODIGO_CONTA_CONTABIL))
                                  FROM OBRIX_FIS.CONTA_CONTABIL C
                                 WHERE C.CODIGO_EMPRESA = :empresa
                                   AND C.CLASSIFICACAO = :classificacao)
 WHERE CODIGO_EMPRESA = :empresa
   AND TIPO = 'P'
   AND DATA_INICIAL = :inicio
   AND TRIM(CODIGO_CONTA_CONTABIL) IS NULL
