/* The credit reversals the fiscal-book parameters of the company ask for: own consumption and
   benefited outputs, each with its switch, assessment adjustment code and history. */
SELECT ID_PARAMETRO_LIVRO,
       NVL(GERA_ESTORNO_CONSUMO_PROPRIO, 0), TRIM(CODIGO_AJUSTE_CONSUMO_PROPRIO), ID_HISTORICO_CONSUMO_PROPRIO,
       NVL(GERA_EST_SAIDAS_BENEFICIADAS, 0), TRIM(COD_AJUSTE_SAIDAS_BENEFICIADAS), ID_HIST_SAIDAS_BENEFICIADAS
  FROM OBRIX_FIS.PARAMETRO_LIVROS
 WHERE CODIGO_EMPRESA = :empresa
 ORDER BY ID_PARAMETRO_LIVRO
