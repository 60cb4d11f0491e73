/* The month's CIAP credit of the establishment (:empresa, with :consolidar 1 every company of its
   CNPJ and state registration): the installments of the month of the assets not written off before
   it, times the share of the taxed and export sales in the month's sales (the accounting value of
   the taxed items outside an export, the whole value of an export document, CFOP 7xxx; every
   regular document's value once, CF-e SAT sales included, as G110 sums them), rounded to four places, the credit to two (Lei Complementar 87/96,
   art. 20, § 5º, II and III). With :so_notas_c100 1 (a month of the first generation's files, whose
   G110 divides by the notes of C100 alone) only the exits of C100 count. Null when the month has
   no installment. */
SELECT ROUND(P.SOM_PARC * CASE WHEN V.TOTAL > 0 THEN ROUND(V.TRIB_EXP / V.TOTAL, 4) ELSE 0 END, 2)
  FROM (SELECT SUM(TRUNC(NVL(C.VALOR, 0), 2)) SOM_PARC
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
          JOIN OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST ON EST.CODIGO_EMPRESA = B.CODIGO_EMPRESA
         WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1
           AND (:consolidar = 1 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE)
           AND C.DATA_REFERENCIA BETWEEN :inicio AND :fim
           AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :inicio)
        HAVING COUNT(*) > 0) P,
       (SELECT NVL(SUM(CASE WHEN Y.EXPORTACAO = 1 THEN 0
                            WHEN NVL(Y.VALOR_ICMS, 0) > 0 THEN NVL(Y.VALOR_CONTABIL, 0) ELSE 0 END)
                   + SUM(CASE WHEN Y.EXPORTACAO = 1 AND Y.ORDEM = 1 THEN NVL(Y.VALOR_TOTAL, 0) ELSE 0 END), 0) TRIB_EXP,
               NVL(SUM(CASE WHEN Y.ORDEM = 1 THEN NVL(Y.VALOR_TOTAL, 0) ELSE 0 END), 0) TOTAL
          FROM (SELECT S.VALOR_ICMS, S.VALOR_CONTABIL, S.VALOR_TOTAL,
                       MAX(CASE WHEN S.CFOP BETWEEN 7000 AND 7999 THEN 1 ELSE 0 END)
                         OVER (PARTITION BY S.ID_NOTA_FISCAL) EXPORTACAO,
                       ROW_NUMBER() OVER (PARTITION BY S.ID_NOTA_FISCAL ORDER BY S.ID_ITEM_NOTA) ORDEM
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                  JOIN OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST ON EST.CODIGO_EMPRESA = S.CODIGO_EMPRESA
                 WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1
                   AND (:consolidar = 1 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE)
                   AND S.DATA_EMISSAO >= :inicio AND S.DATA_EMISSAO < TRUNC(:fim) + 1
                   AND NVL(S.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                   AND S.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'C800', 'D100', 'D500')
                   AND (:so_notas_c100 = 0 OR S.REGISTRO_EFD = 'C100')) Y) V
