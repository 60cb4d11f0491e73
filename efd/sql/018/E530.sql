/* Q_RegistroE530: the IPI adjustments of the assessment and of its partial assessments, credits
   (IND_AJ 1) and debits (IND_AJ 0), so that E520's other credits and debits have their lines. */
SELECT 'E530' REG,
       DECODE(H.TIPO, 'C', '1', '0') IND_AJ,
       NVL(I.VALOR, 0) VL_AJ,
       NVL(TRIM(I.CODIGO_AJUSTE), ' ') COD_AJ,
       '9' IND_DOC,
       ' ' NUM_DOC,
       NVL(SUBSTR(TRIM(OBRIX.TIRA_ACENTO(REPLACE(REPLACE(REPLACE(I.OBSERVACAO, CHR(13), ''), CHR(10), ''), CHR(9), ''))),
                  1, 250), ' ') DESCR_AJ
  FROM OBRIX_FIS.APURACAO_IPI_ITEM I
  JOIN OBRIX_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI
 WHERE (I.ID_APURACAO_IPI = :id_apuracao_icms
        OR I.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                  WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id_apuracao_icms))
   AND H.TIPO IN ('C', 'D')
   AND NVL(H.ESTORNO, 0) = 0
 ORDER BY DECODE(H.TIPO, 'C', 1, 0) DESC, I.ID_APURACAO_IPI_ITEM
