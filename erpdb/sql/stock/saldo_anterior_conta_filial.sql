SELECT SUM(S.SALDO)
  FROM OBRIX_FIS.SALDO_CONTA_CONTABIL S
 WHERE S.CODIGO_CONTA_CONTABIL = :conta
   AND S.DATA = (SELECT MAX(T.DATA)
                   FROM OBRIX_FIS.SALDO_CONTA_CONTABIL T
                  WHERE T.CODIGO_CONTA_CONTABIL = :conta
                    AND T.DATA < :data
                    AND ID_FILIAL = :filial)
   AND S.ID_FILIAL = :filial
