/* Q_RegistroG110 of the first generation: the CIAP of the period, one row when the run's companies
   have installments in it (none otherwise). SALDO_IN_ICMS is the ICMS of the assets brought from
   earlier periods (the "SI" lines of G125), SOM_PARC the installments of the period, of the
   assets G125 moves. The sales
   ratio divides the taxed and exported exits by all exits of the period's notes of C100 (not
   cancelled or denied), both by the operations' value (guide 2.0.7, G110 fields 06 and 07): the
   accounting value of the items that bear ICMS and of the items of export (CFOP 7xxx), IPI and ST
   included as in the note's total, not their ICMS base, over the document totals, each document
   counted once; a period without exits has the ratio 0 and appropriates nothing. The exits are read among the run's exits
   (OBRIX_FIS.TEMP_EFD_NOTA: an exit dated in the period was issued in it), not among every note of
   the companies, each with its category from its exit note row (one at most), as the notes'
   category view gives them: in the fiscal books, taking C100, neither cancelled ("C") nor denied
   ("G" of the company's own issue). */
SELECT 'G110' REG,
       :data_inicial DT_INI,
       :data_final DT_FIN,
       P.SALDO SALDO_IN_ICMS,
       P.SOM_PARC,
       V.TRIB_EXP VL_TRIB_EXP,
       V.TOTAL VL_TOTAL,
       CASE WHEN V.TOTAL > 0 THEN ROUND(V.TRIB_EXP / V.TOTAL, 4) ELSE 0 END IND_PER_SAI,
       P.SOM_PARC * CASE WHEN V.TOTAL > 0 THEN ROUND(V.TRIB_EXP / V.TOTAL, 4) ELSE 0 END ICMS_APROP,
       '0,00' SOM_ICMS_OC
  FROM (SELECT SUM(TRUNC(NVL(C.VALOR, 0), 2)) SOM_PARC,
               NVL(SUM(CASE WHEN B.DATA_AQUISICAO IS NOT NULL AND B.DATA_AQUISICAO >= :data_inicial
                             AND B.DATA_AQUISICAO < TRUNC(:data_final) + 1 THEN 0
                            ELSE TRUNC(NVL(C.VALOR_ORIGINAL_CIAP, 0), 2) END), 0) SALDO
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA >= :data_inicial AND C.DATA_REFERENCIA < TRUNC(:data_final) + 1
           AND ((NVL(C.ATIVO, 0) = 1 AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :data_inicial))
                OR (NVL(C.ATIVO, 0) = 0 AND B.DATA_BAIXA >= :data_inicial AND B.DATA_BAIXA < TRUNC(:data_final) + 1))
        HAVING COUNT(*) > 0) P,
       (SELECT NVL(SUM(D.TRIB_EXP), 0) TRIB_EXP, NVL(SUM(D.TOTAL), 0) TOTAL
          FROM (SELECT TRUNC(NVL(MAX(N.VALOR_TOTAL), 0), 2) TOTAL,
                       SUM(CASE WHEN SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '7' THEN TRUNC(NVL(I.VALOR_CONTABIL, 0), 2)
                                WHEN NVL(I.VALOR_ICMS, 0) > 0 THEN TRUNC(NVL(I.VALOR_CONTABIL, 0), 2)
                                ELSE 0 END) TRIB_EXP
                  FROM OBRIX_NFE.NOTA_FISCAL N
                  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                  JOIN OBRIX_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
                  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                 WHERE N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.TIPO_DOCUMENTO = 1)
                   AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.TIPO_DOCUMENTO = 1
                   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND C.LIVRO_FISCAL = 1 AND C.EFD_REGISTROC100 = 1
                   AND NVL(N.SITUACAO_NFE, ' ') <> 'C' AND NOT (NVL(N.SITUACAO_NFE, ' ') = 'G' AND NVL(N.EMITENTE, 1) = 0)
                   AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
                 GROUP BY N.ID_NOTA_FISCAL) D) V
