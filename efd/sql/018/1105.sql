/* Q_Registro1105: the items of the outgoing notes carried by the invoice's containers. A
   cancelled or denied note counts only when the assessment says so. ID_CONTAINER, CODIGO_PRODUTO
   and the invoice's NAT_EXP are read by 1110 and the collection pass, not written. Only the notes
   of the file's companies (:chave_empresas): a container may carry another establishment's notes. */
SELECT '1105' REG,
       NVL(TRIM(S.MODELO), '55') COD_MOD,
       SUBSTR(S.SERIE, 1, 3) SERIE,
       SUBSTR(S.DOCUMENTO, 1, 9) NUM_DOC,
       S.CHAVE_ACESSO CHV_NFE,
       TO_CHAR(S.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       NVL(TO_CHAR(S.CODIGO_PRODUTO), 'M' || TO_CHAR(S.CODIGO_MATERIAL)) COD_ITEM,
       C.ID_CONTAINER,
       S.CODIGO_PRODUTO,
       S.CODIGO_MATERIAL,
       :nat_exp NAT_EXP
  FROM OBRIX_VEN.CONTAINER C
  JOIN OBRIX_FIS.V_NOTA_SAIDA_ICMS S ON S.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms
 WHERE C.ID_INVOICE = :id_invoice
   AND S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND (NVL(S.COD_SIT, '00') NOT IN ('02', '03', '04', '05') OR NVL(A.CONSIDERA_NOTA_CANCELADA_1100, 0) = 1)
 ORDER BY C.ID_CONTAINER, S.DOCUMENTO, S.NUMERO_ITEM
