/* The assessment of the window (:idApuracao, :idEmpresa) and whether it asks for block K: from
   the first base date on when GERA_BLOCO_K is 1 (the stock is then reported by block K and the
   stored lines are read-only), never otherwise. */
SELECT CASE WHEN NVL(A.GERA_BLOCO_K, 0) = 1 THEN TO_DATE('01/01/1900', 'DD/MM/YYYY') END DATA_VIGENCIA_BLOCO_K
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :idApuracao
   AND A.CODIGO_EMPRESA = :idEmpresa
