/* The assessment of the window (:idApuracao, :idEmpresa) and its company's Block K start date. */
SELECT E.DATA_VIGENCIA_BLOCO_K
  FROM OBRIX_FIS.APURACAO_ICMS A
  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = :idApuracao
   AND A.CODIGO_EMPRESA = :idEmpresa
