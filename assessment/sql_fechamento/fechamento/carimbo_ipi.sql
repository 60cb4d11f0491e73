/*PRG#3024*/
-- The same stamp on the IPI rows of the period and of its partial assessments.
UPDATE OBRIX_FIS.APURACAO_IPI
   SET USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO,
       DATA_FECHAMENTO = :DATA_FECHAMENTO
 WHERE ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL
                             FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                            WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS
                           UNION
                           SELECT :ID_APURACAO_ICMS FROM DUAL)
