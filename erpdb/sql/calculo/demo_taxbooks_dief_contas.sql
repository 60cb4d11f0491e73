/* The accounts of the DIEF expense and stock lines: their account code and the company of the
   lines that name them. */
UPDATE OBRIX_FIS.CONTA_CONTABIL C
   SET CONTA = NVL(C.CONTA, C.CODIGO_CONTA_CONTABIL),
       CODIGO_EMPRESA = (SELECT MIN(L.CODIGO_EMPRESA)
                           FROM (SELECT P.CODIGO_EMPRESA, A.CODIGO_CONTA_CONTABIL
                                   FROM OBRIX_FIS.PARAMETROS_DESPESAS_DIEF P
                                   JOIN OBRIX_FIS.DESPESAS_CONTAS_DIEF A
                                     ON A.ID_PARAMETROS_DESPESAS_DIEF = P.ID_PARAMETROS_DESPESAS_DIEF
                                 UNION ALL
                                 SELECT P.CODIGO_EMPRESA, A.CODIGO_CONTA_CONTABIL
                                   FROM OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF P
                                   JOIN OBRIX_FIS.ESTOQUE_CONTAS_DIEF A
                                     ON A.ID_PARAMETROS_ESTOQUE_DIEF = P.ID_PARAMETROS_ESTOQUE_DIEF) L
                          WHERE L.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)
 WHERE C.CODIGO_EMPRESA IS NULL
   AND C.CODIGO_CONTA_CONTABIL IN (SELECT D.CODIGO_CONTA_CONTABIL FROM OBRIX_FIS.DESPESAS_CONTAS_DIEF D
                                   UNION
                                   SELECT E.CODIGO_CONTA_CONTABIL FROM OBRIX_FIS.ESTOQUE_CONTAS_DIEF E)
