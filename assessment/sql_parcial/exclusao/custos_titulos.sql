/*PRG#3105*/
-- The cost lines of every payable title generated for a partial assessment.
DELETE FROM OBRIX_FIN.CUSTO_TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR IN (SELECT T.SEQUENCIAL_TITULO_PAGAR
                                     FROM OBRIX_FIN.TITULO_PAGAR T
                                    WHERE T.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL)
