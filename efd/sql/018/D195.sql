/* Q_RegistroD195: the book observations of one D100 document, coded as 0460 lists them; none for
   a cancelled, denied or unused document. GERA_D197 (not written) is 1 for the document's first
   observation without a CAT 66 adjustment, which carries the document's own adjustments, and for
   each observation of a CAT 66 adjustment, which carries that adjustment. */
SELECT 'D195' REG, X.COD_OBS, X.TXT_COMPL, X.ID_NOTA_FISCAL, X.ID_OBSERVACAO_LIVRO,
       CASE WHEN X.CAT66 = 1 THEN 1
            WHEN ROW_NUMBER() OVER (PARTITION BY X.CAT66 ORDER BY X.ID_OBSERVACAO_LIVRO) = 1 THEN 1 ELSE 0 END GERA_D197
  FROM (SELECT LPAD(TO_CHAR(MOD(O.ID_OBSERVACAO_LIVRO, 1000000)), 6, '0') COD_OBS,
               SUBSTR(TRIM(REPLACE(REPLACE(O.DESCRICAO, CHR(13), ' '), CHR(10), ' ')), 1, 247) TXT_COMPL,
               O.ID_NOTA_FISCAL, O.ID_OBSERVACAO_LIVRO,
               CASE WHEN EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
                                  WHERE A.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL AND A.ID_OBSERVACAO_LIVRO = O.ID_OBSERVACAO_LIVRO
                                    AND A.TIPO_AJUSTE = 'PC') THEN 1 ELSE 0 END CAT66
          FROM OBRIX_FIS.OBSERVACAO_LIVRO O
         WHERE O.ID_NOTA_FISCAL = :id_nota_fiscal
           AND TRIM(O.DESCRICAO) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D WHERE D.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL)) X
 ORDER BY X.ID_OBSERVACAO_LIVRO
