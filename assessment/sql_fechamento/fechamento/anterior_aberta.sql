/*PRG#3020*/
-- An earlier own-operations period of the company that is still open (its own partial assessments
-- are part of it, not other periods).
SELECT COUNT(*)
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS
   AND A.TIPO = 'P'
   AND A.ID_APURACAO_ICMS NOT IN (SELECT R.ID_APURACAO_ICMS_PARCIAL
                                    FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                   WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS)
   AND A.DATA_FINAL < :DATA_INICIAL
   AND A.USUARIO_FECHAMENTO IS NULL
   AND A.DATA_FECHAMENTO IS NULL
