/* Q_RegistroD197: the adjustments of one D195 line (:id_nota_fiscal, :id_observacao_livro), only
   where the D195 line carries them (:gera_d197 = 1): the document's rate differential and
   FUNDERSUL once, after its first observation; a CAT 66 adjustment after its own observation.
   Amounts cut to 2 decimals. */
SELECT 'D197' REG, X.COD_AJ, X.DESCR_COMPL_AJ, X.COD_ITEM,
       NVL(X.BC, 0) VL_BC_ICMS,
       NVL(X.ALIQ, 0) ALIQ_ICMS,
       NVL(X.ICMS, 0) VL_ICMS,
       NVL(X.OUTROS, 0) VL_OUTROS
  FROM (SELECT SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10) COD_AJ, ' ' DESCR_COMPL_AJ,
               NVL(V.CODIGO_PRODUTO, NVL2(V.CODIGO_MATERIAL, 'M' || TO_CHAR(V.CODIGO_MATERIAL), ' ')) COD_ITEM,
               V.BASE_DIFERENCIAL_ALIQUOTA BC, V.DIFERENCIAL_ALIQUOTA_ICMS ALIQ,
               DECODE(E.CONS_DIF_ALIQUOTA_D197, 'I', V.VALOR_ICMS_DIFERENCIAL, 0) ICMS,
               DECODE(E.CONS_DIF_ALIQUOTA_D197, 'O', V.VALOR_ICMS_DIFERENCIAL, 0) OUTROS
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND :gera_d197 = 1
           AND NOT EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
                            WHERE A.ID_OBSERVACAO_LIVRO = :id_observacao_livro AND A.TIPO_AJUSTE = 'PC')
           AND E.GERAR_REGISTRO_D197 = 1
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0
           AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
        UNION
        /* FUNDERSUL of the outgoing documents of an establishment of Mato Grosso do Sul, under the
           adjustment code of its fiscal-book parameters (a code of the informant's state). */
        SELECT P.CODIGO_AJUSTE_FUNDERSUL, ' ', NVL(V.CODIGO_PRODUTO, NVL2(V.CODIGO_MATERIAL, 'M' || TO_CHAR(V.CODIGO_MATERIAL), ' ')), 0, 0, V.VALOR_FUNDERSUL, 0
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          JOIN OBRIX_VEN.CATEGORIA_PEDIDO K ON K.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO
          JOIN OBRIX_FIS.EMPRESA EF ON EF.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          JOIN OBRIX_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND EF.UF = 'MS'
           AND TRIM(P.CODIGO_AJUSTE_FUNDERSUL) IS NOT NULL
           AND :gera_d197 = 1
           AND NOT EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
                            WHERE A.ID_OBSERVACAO_LIVRO = :id_observacao_livro AND A.TIPO_AJUSTE = 'PC')
           AND V.VALOR_FUNDERSUL > 0
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
        UNION
        SELECT SUBSTR(A.COD_AJUSTE, 1, 10), NVL(A.DECRICAO, ' '), ' ', SUM(A.BASE_CALCULO_ICMS), SUM(A.ALIQUOTA_ICMS),
               SUM(A.VALOR_ICMS), SUM(A.OUTROS_VALORES)
          FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
         WHERE A.ID_NOTA_FISCAL = :id_nota_fiscal
           AND A.ID_OBSERVACAO_LIVRO = :id_observacao_livro
           AND A.TIPO_AJUSTE = 'PC'
           AND :gera_d197 = 1
         GROUP BY A.COD_AJUSTE, A.DECRICAO) X
 ORDER BY X.COD_AJ, X.COD_ITEM
