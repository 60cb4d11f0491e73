/* The demo month's assessment of a company when it writes block K in the complete layout. */
SELECT A.ID_APURACAO_ICMS
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :empresa
   AND A.TIPO = 'P'
   AND A.DATA_INICIAL = :inicio
   AND A.GERA_BLOCO_K = 1
   AND A.BLOCO_K_COMPLETO = 0
