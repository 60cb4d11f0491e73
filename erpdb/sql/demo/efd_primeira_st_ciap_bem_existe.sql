/* Whether the asset :codigo is registered (1) or not (0). */
SELECT COUNT(*) FROM OBRIX_FIS.BEM WHERE CODIGO_BEM = :codigo
