/* Q_Registro0305: the use of one 0300 asset: its cost object, its location, its useful life in
   months. */
SELECT '0305' REG,
       NVL(DECODE(NVL(O.ATIVO, 1), 1, SUBSTR(O.CODIGO, 1, 60)), ' ') COD_CCUS,
       NVL(SUBSTR(TRIM(B.LOCALIZACAO), 1, 255), '.') FUNC,
       TO_CHAR(ROUND(NVL(B.VIDA_UTIL, 0) * 12)) VIDA_UTIL
  FROM OBRIX_FIS.BEM B
  LEFT JOIN OBRIX_GER.OBJETO_CUSTO O ON O.ID_OBJETO_CUSTO = B.ID_OBJETO_CUSTO
 WHERE B.ID_BEM = :id_bem
