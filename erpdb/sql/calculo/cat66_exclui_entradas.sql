/* The CAT 66 adjustments of the assessment on the documents of one side, replaced by a new run. */
DELETE FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE
 WHERE ID_APURACAO_ICMS = :id
   AND ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                           WHERE V.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                       WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1
                                                       AND (:consolidar <> 0 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE)))
