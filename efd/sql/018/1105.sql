/* Q_Registro1105: the items of the outgoing notes of the file's companies (:chave_empresas: a
   container may carry another establishment's notes) that the containers of the 1100 line's
   invoices carry: the invoices of the period (as 1100 reads it) of its declaration and
   registration (:ind_doc, :nro_de, :nro_re, as 1100 writes them), each item of a note once however
   many containers or invoices of the declaration carry the note or lines of the note repeat the
   item. A cancelled or denied note counts only when the assessment says so.
   SEQUENCIAL_NOTA_SAIDA, CODIGO_PRODUTO, CODIGO_MATERIAL (of an item without product) and the
   declaration's NAT_EXP are read by 1110 and the collection pass, not written. The notes are
   reached by their keys from the containers' exit notes (every container's, a superset of the
   line's), not by reading every outgoing note of the companies. */
SELECT '1105' REG,
       NVL(TRIM(S.MODELO), '55') COD_MOD,
       SUBSTR(S.SERIE, 1, 3) SERIE,
       SUBSTR(S.DOCUMENTO, 1, 9) NUM_DOC,
       S.CHAVE_ACESSO CHV_NFE,
       S.DATA_EMISSAO DT_DOC,
       NVL(TO_CHAR(S.CODIGO_PRODUTO), 'M' || TO_CHAR(S.CODIGO_MATERIAL)) COD_ITEM,
       S.SEQUENCIAL_NOTA_SAIDA,
       S.CODIGO_PRODUTO,
       CASE WHEN S.CODIGO_PRODUTO IS NULL THEN S.CODIGO_MATERIAL END CODIGO_MATERIAL,
       :nat_exp NAT_EXP
  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms
 WHERE S.SEQUENCIAL_NOTA_SAIDA IN
       (SELECT C.SEQUENCIAL_NOTA_SAIDA
          FROM OBRIX_VEN.CONTAINER C
          JOIN OBRIX_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE
         WHERE TRIM(I.NUMERO_DECLARACAO_EXP) = :nro_de
           AND NVL(TRIM(I.TIPO_DECLARACAO_EXP), CASE WHEN TRIM(I.NUMERO_RE) IS NOT NULL THEN '0' END) = :ind_doc
           AND CASE WHEN NVL(TRIM(I.TIPO_DECLARACAO_EXP), '0') = '0'
                    THEN SUBSTR(OBRIX.SO_NUMERO(I.NUMERO_RE), 1, 12) ELSE ' ' END = :nro_re
           AND ((NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 0 AND I.DATA_BL >= :data_inicial AND I.DATA_BL < TRUNC(:data_final) + 1)
                OR (NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1
                    AND I.DATA_AVERBACAO_SD >= :data_inicial AND I.DATA_AVERBACAO_SD < TRUNC(:data_final) + 1)))
   AND S.ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL
                              FROM OBRIX_VEN.CONTAINER C
                              JOIN OBRIX_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA)
   AND S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND (NVL(S.COD_SIT, '00') NOT IN ('02', '03', '04', '05') OR NVL(A.CONSIDERA_NOTA_CANCELADA_1100, 0) = 1)
 GROUP BY S.SEQUENCIAL_NOTA_SAIDA, S.MODELO, S.SERIE, S.DOCUMENTO, S.CHAVE_ACESSO, S.DATA_EMISSAO, S.CODIGO_PRODUTO,
          CASE WHEN S.CODIGO_PRODUTO IS NULL THEN S.CODIGO_MATERIAL END
 ORDER BY S.DOCUMENTO, MIN(S.NUMERO_ITEM)
