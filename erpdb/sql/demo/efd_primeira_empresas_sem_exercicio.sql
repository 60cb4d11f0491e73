/* The companies without an exercise configuration that covers the year. */
SELECT E.CODIGO_EMPRESA
  FROM OBRIX_FIS.EMPRESA E
 WHERE NOT EXISTS (SELECT 1 FROM OBRIX_FIS.CONFIGURACAO_EXERCICIO X
                    WHERE X.CODIGO_EMPRESA = E.CODIGO_EMPRESA
                      AND X.DATA_INICIO <= :inicio_ano AND X.DATA_FINAL >= :fim_ano)
 ORDER BY E.CODIGO_EMPRESA
