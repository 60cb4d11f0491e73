/* A production line of the company by its description and kind of process (the first one). */
SELECT MIN(L.ID_LINHA_PRODUCAO)
  FROM OBRIX_PCP.LINHA_PRODUCAO L
 WHERE L.CODIGO_EMPRESA = :empresa
   AND L.DESCRICAO = :descricao
   AND L.TIPO_PROCESSO = :tipo_processo
