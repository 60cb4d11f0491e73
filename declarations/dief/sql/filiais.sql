/* Key 55 of the DIEF: the head office (0) and the active, non-affiliated branches of the
   company (of every company when it is 0). */
SELECT 0 CODIGO, '<Matriz>' RAZAO_SOCIAL FROM DUAL
UNION ALL
SELECT F.ID_FILIAL, F.DESCRICAO
  FROM OBRIX_FIS.FILIAL F
 WHERE NVL(F.ATIVO, 1) = 1
   AND NVL(F.COLIGADA, 0) = 0
   AND (F.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
 ORDER BY 1
