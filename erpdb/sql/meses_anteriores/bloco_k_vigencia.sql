UPDATE OBRIX_FIS.APURACAO_ICMS
   SET GERA_BLOCO_K = CASE WHEN EXISTS (SELECT 1
                                          FROM OBRIX_FIS.EMPRESA E
                                         WHERE E.CODIGO_EMPRESA = OBRIX_FIS.APURACAO_ICMS.CODIGO_EMPRESA
                                           AND TRUNC(E.DATA_VIGENCIA_BLOCO_K) <= OBRIX_FIS.APURACAO_ICMS.DATA_INICIAL)
                           THEN 1 ELSE 0 END
 WHERE ID_APURACAO_ICMS = :id
