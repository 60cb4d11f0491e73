/* Q_Registro1110: the purchases for indirect export registered on the containers that carry the
   note of the 1105 line, for its item, with the same rule for cancelled notes. QTD is the plain number with the
   decimal comma. */
SELECT '1110' REG,
       TO_CHAR(X.CODIGO_FORNECEDOR_IND) COD_PART,
       NVL(TRIM(N.MODELO), '55') COD_MOD,
       SUBSTR(N.SERIE, 1, 3) SER,
       SUBSTR(N.DOCUMENTO, 1, 9) NUM_DOC,
       N.DATA_EMISSAO DT_DOC,
       N.CHAVE_ACESSO CHV_NFE,
       ' ' NR_MEMO,
       REPLACE(RTRIM(TO_CHAR(N.QUANTIDADE, 'FM99999999999999990.999999'), '.'), '.', ',') QTD,
       N.UNIDADE_MEDIDA UNID
  FROM OBRIX_VEN.CONTAINER_EXPORT_INDIRETA X
  JOIN OBRIX_FIS.V_NOTA_ENTRADA_ICMS N ON N.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms
 WHERE X.ID_CONTAINER IN (SELECT C.ID_CONTAINER FROM OBRIX_VEN.CONTAINER C
                           WHERE C.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida)
   AND N.CODIGO_PRODUTO = :codigo_produto
   AND (NVL(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05') OR NVL(A.CONSIDERA_NOTA_CANCELADA_1100, 0) = 1)
 ORDER BY N.DOCUMENTO
