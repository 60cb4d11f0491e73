/* Q_RegistroE115: the additional information of the assessment (:id_apuracao_icms) in a state that
   publishes its own table of it: the state-fund lines and the informative lines of history "T". */
SELECT 'E115' REG,
       TRIM(I.CODIGO_AJUSTE) COD_INF_ADIC,
       NVL(I.VALOR, 0) VL_INF_ADIC,
       CASE WHEN NVL(I.ORIGEM, 'M') = 'F' THEN TRIM(I.OBSERVACAO) ELSE TRIM(H.DESCRICAO) END DESCR_COMPL_AJ
  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE I.ID_APURACAO_ICMS = :id_apuracao_icms
   AND A.TIPO = 'P'
   AND E.UF IN ('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')
   AND NVL(H.ESTORNO, 0) = 0
   AND NVL(H.EFD_GIA, 0) = 1
   AND (I.ORIGEM IN ('F', 'U') OR (I.ORIGEM = 'I' AND H.TIPO = 'T'))
 ORDER BY I.ID_APURACAO_ICMS_ITEM
