/* Q_Registro1105 of the first generation: the items of the outgoing notes of C100 (the run's
   companies, not cancelled or denied) that the containers of the invoice (:id_invoice) carry,
   each with its item code as 0200 lists it (the product code, else "M" and the material code);
   CODIGO_PRODUTO and CODIGO_MATERIAL (of an item without product) are read by the collection of
   block 0's items (Bloco0_Coleta004), not written. */
SELECT '1105' REG,
       TRIM(N.MODELO) COD_MOD,
       NVL(SUBSTR(TRIM(N.SERIE), 1, 3), ' ') SERIE,
       SUBSTR(TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))), 1, 9) NUM_DOC,
       NVL(N.CHAVE_ACESSO, ' ') CHV_NFE,
       N.DATA_EMISSAO DT_DOC,
       NVL(J.CODIGO_PRODUTO, 'M' || TO_CHAR(J.CODIGO_MATERIAL)) COD_ITEM,
       J.CODIGO_PRODUTO,
       CASE WHEN J.CODIGO_PRODUTO IS NULL THEN J.CODIGO_MATERIAL END CODIGO_MATERIAL
  FROM OBRIX_VEN.CONTAINER C
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA J ON J.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE C.ID_INVOICE = :id_invoice
   AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTROC100 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND (J.CODIGO_PRODUTO IS NOT NULL OR J.CODIGO_MATERIAL IS NOT NULL)
 ORDER BY C.ID_CONTAINER, N.DOCUMENTO, J.NUMERO_ITEM
