/* Whether the company keeps block K in the month: its block K start date on or before the month's
   first day. */
SELECT COUNT(*)
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :empresa
   AND TRUNC(E.DATA_VIGENCIA_BLOCO_K) <= :inicio
