/* Q_RegistroD162 of the first generation: the sales documents of one D160 cargo (:id_nota_fiscal
   of the bill of lading, :id_entidade_remetente, :id_entidade_destinatario) when the bill's
   category takes D162 (OBRIX_FIS.V_EFD_FRETE_PRIMEIRA), one line per document neither cancelled
   nor denied. COD_MOD is the model of the document carried (guides 2.0.0 to 2.0.7, D162 field 02:
   01, 1B, 04 or 55), not the bill's; none for a bill of CFOP 5359 or 6359 ("não informar este
   registro"). The first generation's own statement: the record follows the category's switch. */
SELECT 'D162' REG,
       TRIM(V.MODELO) COD_MOD,
       NVL(SUBSTR(TRIM(V.SERIE), 1, 4), ' ') SER,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(V.DOCUMENTO))) NUM_DOC,
       V.DATA_EMISSAO DT_DOC,
       NVL(V.VALOR_TOTAL, 0) VL_DOC,
       NVL(V.TOTAL_PRODUTOS, 0) VL_MERC,
       TO_CHAR(TRUNC(NVL(T.QUANTIDADE_VOLUMES, 0))) QTD_VOL,
       NVL(T.PESO_BRUTO, 0) PESO_BRT,
       NVL(T.PESO_LIQUIDO, 0) PESO_LIQ
  FROM (SELECT DISTINCT F.SEQUENCIAL_NOTA_CARGA
          FROM OBRIX_FIS.V_EFD_FRETE_PRIMEIRA F
         WHERE F.ID_NOTA_FISCAL = :id_nota_fiscal
           AND F.ID_ENTIDADE_REMETENTE = :id_entidade_remetente
           AND F.ID_ENTIDADE_DESTINATARIO = :id_entidade_destinatario
           AND F.EFD_REGISTROD162 = 1
           AND NOT EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                            WHERE I.ID_NOTA_FISCAL = F.ID_NOTA_FISCAL AND I.CFOP IN (5359, 6359))) F
  JOIN OBRIX_MAT.NOTA_SAIDA T ON T.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_CARGA
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA V ON V.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
 WHERE V.COD_SIT_NOTA NOT IN ('02', '04')
 ORDER BY V.DATA_EMISSAO, V.DOCUMENTO
