/*PRG#3023*/
-- The closing stamp (or its removal) of a period and of every partial assessment linked to it.
UPDATE OBRIX_FIS.APURACAO_ICMS
   SET USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO,
       DATA_FECHAMENTO = :DATA_FECHAMENTO
 WHERE ID_APURACAO_ICMS IN (SELECT R.ID_APURACAO_ICMS_PARCIAL
                              FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                             WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS
                            UNION
                            SELECT :ID_APURACAO_ICMS FROM DUAL)
