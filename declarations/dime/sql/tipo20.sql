/* DIME record 20: the accountants of the fiscal-year configurations that cover the month,
   of the run's company or of the head office it is a branch of. */
SELECT DISTINCT C.CONTADOR_NOME, C.CONTADOR_CPF
  FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO C
 WHERE :INICIO BETWEEN TRUNC(C.DATA_INICIO, 'MM') AND LAST_DAY(TRUNC(C.DATA_FINAL))
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR EXISTS (SELECT 1
                     FROM OBRIX_FIS.FILIAL F
                    WHERE F.CODIGO_EMPRESA = C.CODIGO_EMPRESA
                      AND F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
 ORDER BY C.CONTADOR_NOME, C.CONTADOR_CPF
