SELECT MAX(VALOR / QUANTIDADE)
  FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
 WHERE C.CODIGO_MATERIAL = :material
   AND C.OPERACAO = 'E'
   AND C.QUANTIDADE > 0
   AND C.DATA_SALDO = (SELECT MAX(D.DATA_SALDO)
                         FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE D
                        WHERE D.CODIGO_MATERIAL = :material
                          AND D.OPERACAO = 'E'
                          AND D.QUANTIDADE > 0
                          AND D.DATA_SALDO < TRUNC(:data) + 1)
