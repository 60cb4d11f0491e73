/* Whether the company's assessment of the demo month writes block K in the complete layout. */
SELECT COUNT(*)
  FROM OBRIX_FIS.APURACAO_ICMS
 WHERE CODIGO_EMPRESA = :empresa
   AND DATA_INICIAL = :inicio
   AND TIPO = 'P'
   AND GERA_BLOCO_K = 1
   AND BLOCO_K_COMPLETO = 0
