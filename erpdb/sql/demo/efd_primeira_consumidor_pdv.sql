/* The fiscal printer of the company's factory shop (model 2D coupons of its own series). */
INSERT INTO OBRIX_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, SERIE_NOTA, MODELO, NUMERO_SERIE,
                           ID_MODELO_DOCUMENTO_EFD)
SELECT NVL(MAX(SEQUENCIAL_PDV), 0) + 1, :empresa, :codigo, :serie, :modelo, :numero_serie,
       (SELECT MAX(M.ID_MODELO_DOCUMENTO_EFD) FROM OBRIX_FIS.MODELO_DOCUMENTO_EFD M WHERE M.CODIGO = '2D')
  FROM OBRIX_FIN.PDV
