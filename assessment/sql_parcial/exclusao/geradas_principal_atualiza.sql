/* The principal's generated lines carry the month less what its partials carry: the lines the
   partial being deleted generated go back into the principal's line of the same origin, history,
   adjustment code and type, unless the principal is closed. */
UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM P
   SET P.VALOR = NVL(P.VALOR, 0) + (SELECT SUM(NVL(I.VALOR, 0))
                                      FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                                     WHERE I.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL
                                       AND NVL(I.AUTOMATICO, 0) = 1
                                       AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL
                                       AND NVL(I.ORIGEM, 'M') = NVL(P.ORIGEM, 'M')
                                       AND I.ID_HISTORICO_ICMS = P.ID_HISTORICO_ICMS
                                       AND NVL(I.CODIGO_AJUSTE, ' ') = NVL(P.CODIGO_AJUSTE, ' ')
                                       AND NVL(I.TIPO_AJUSTE, ' ') = NVL(P.TIPO_AJUSTE, ' '))
 WHERE P.ID_APURACAO_ICMS = :P_ID_APURACAO_ICMS
   AND NVL(P.AUTOMATICO, 0) = 1
   AND P.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL
   AND EXISTS (SELECT 1
                 FROM OBRIX_FIS.APURACAO_ICMS A
                WHERE A.ID_APURACAO_ICMS = :P_ID_APURACAO_ICMS
                  AND A.DATA_FECHAMENTO IS NULL AND A.USUARIO_FECHAMENTO IS NULL)
   AND EXISTS (SELECT 1
                 FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                WHERE I.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL
                  AND NVL(I.AUTOMATICO, 0) = 1
                  AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL
                  AND NVL(I.ORIGEM, 'M') = NVL(P.ORIGEM, 'M')
                  AND I.ID_HISTORICO_ICMS = P.ID_HISTORICO_ICMS
                  AND NVL(I.CODIGO_AJUSTE, ' ') = NVL(P.CODIGO_AJUSTE, ' ')
                  AND NVL(I.TIPO_AJUSTE, ' ') = NVL(P.TIPO_AJUSTE, ' '))
