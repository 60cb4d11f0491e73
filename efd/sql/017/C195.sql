/* Q_RegistroC195: the book observations of each C100 document, coded as 0460 lists them (the
   observation id's last six digits); none for a cancelled, denied or unused document or an NFC-e.
   Every observation is an ordinary one (no CAT 66 adjustment of its own). GERA_C197 (not written)
   is 1 for the document's first observation, which carries the document's adjustments.
   The documents are those of the run's month that the file's blocks write (OBRIX_FIS.
   TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens: V_EFD_DOCUMENTO_ITEM's rows of the companies and
   period); their lines come in the order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL),
   which the run follows in step. */
SELECT 'C195' REG, X.COD_OBS, X.TXT_COMPL, X.ID_NOTA_FISCAL, X.ID_OBSERVACAO_LIVRO, X.DESC_COMPLEMENTAR,
       X.TIPO_DOCUMENTO, X.DATA_EMISSAO,
       0 ID_OBSERVACAO_FISCAL_AJUSTE,
       CASE WHEN ROW_NUMBER() OVER (PARTITION BY X.ID_NOTA_FISCAL ORDER BY X.DESC_COMPLEMENTAR, X.ID_OBSERVACAO_LIVRO) = 1
            THEN 1 ELSE 0 END GERA_C197
  FROM (SELECT LPAD(TO_CHAR(MOD(O.ID_OBSERVACAO_LIVRO, 1000000)), 6, '0') COD_OBS,
               SUBSTR(TRIM(REPLACE(REPLACE(O.DESCRICAO, CHR(13), ' '), CHR(10), ' ')), 1, 247) TXT_COMPL,
               O.ID_NOTA_FISCAL, O.ID_OBSERVACAO_LIVRO, N.TIPO_DOCUMENTO, N.DATA_EMISSAO,
               CASE WHEN TRIM(O.DESCRICAO) = 'Recolhimento da contribuição destinada ao FUNDERSUL' THEN 'MS70000002'
                    WHEN O.DESCRICAO LIKE '%Dif. Aliquota no vr de%' THEN 'MS70000001'
                    ELSE 'OUTROS' END DESC_COMPLEMENTAR
          FROM OBRIX_FIS.OBSERVACAO_LIVRO O
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
         WHERE O.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D)
           AND TRIM(O.DESCRICAO) IS NOT NULL) X
 ORDER BY X.TIPO_DOCUMENTO, X.DATA_EMISSAO, X.ID_NOTA_FISCAL, X.DESC_COMPLEMENTAR, X.ID_OBSERVACAO_LIVRO
