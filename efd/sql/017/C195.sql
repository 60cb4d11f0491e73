/* Q_RegistroC195: the book observations of one C100 document, coded as 0460 lists them (the
   observation id's last six digits); none for a cancelled, denied or unused document or an NFC-e.
   Every observation is an ordinary one (no CAT 66 adjustment of its own). GERA_C197 (not written)
   is 1 for the document's first observation, which carries the document's adjustments. */
SELECT 'C195' REG, X.COD_OBS, X.TXT_COMPL, X.ID_NOTA_FISCAL, X.ID_OBSERVACAO_LIVRO, X.DESC_COMPLEMENTAR,
       0 ID_OBSERVACAO_FISCAL_AJUSTE,
       CASE WHEN ROW_NUMBER() OVER (ORDER BY X.DESC_COMPLEMENTAR, X.ID_OBSERVACAO_LIVRO) = 1
            THEN 1 ELSE 0 END GERA_C197
  FROM (SELECT LPAD(TO_CHAR(MOD(O.ID_OBSERVACAO_LIVRO, 1000000)), 6, '0') COD_OBS,
               SUBSTR(TRIM(REPLACE(REPLACE(O.DESCRICAO, CHR(13), ' '), CHR(10), ' ')), 1, 247) TXT_COMPL,
               O.ID_NOTA_FISCAL, O.ID_OBSERVACAO_LIVRO,
               CASE WHEN TRIM(O.DESCRICAO) = 'Recolhimento da contribuição destinada ao FUNDERSUL' THEN 'MS70000002'
                    WHEN O.DESCRICAO LIKE '%Dif. Aliquota no vr de%' THEN 'MS70000001'
                    ELSE 'OUTROS' END DESC_COMPLEMENTAR
          FROM OBRIX_FIS.OBSERVACAO_LIVRO O
         WHERE O.ID_NOTA_FISCAL = :id_nota_fiscal
           AND TRIM(O.DESCRICAO) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D WHERE D.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL)) X
 ORDER BY X.DESC_COMPLEMENTAR, X.ID_OBSERVACAO_LIVRO
