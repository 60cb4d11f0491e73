/* Q_RegistroG110: the CIAP of the period, one row when the establishment group has installments in
   it (none otherwise). The sales ratio divides the taxed and export outgoing total by the total of
   the period's outgoing documents, each document counted once; with no sales it is zero. Both sum
   the operations' value (Guia Prático, G110 field 06: "o somatório do valor das operações e/ou
   prestações tributadas pelo ICMS e do valor das operações e/ou prestações ... destinadas ao
   exterior", field 07 "o valor total das operações e/ou prestações"): a taxed item (one bearing
   ICMS) counts its accounting value, IPI and ST included as in the document's total, not its ICMS
   base. An export is a document whose operation is one of the exterior (CFOP 7xxx), its whole
   value counted. The outgoing documents are those of every register of exits: notes (C100),
   fiscal-printer (C400) and CF-e SAT (C800) sales, utility bills (C500) and transport (D100, D500).
   Each document is summed once, from its items grouped by document: its taxed value, whether an
   item is an export, and its total (the document's own, the same on every item).
   SALDO_IN_ICMS and SOM_PARC sum the movements of G125. */
SELECT 'G110' REG,
       :data_inicial DT_INI,
       :data_final DT_FIN,
       CAST((SELECT NVL(SUM(TRUNC(NVL(C.VALOR_ORIGINAL_CIAP, 0), 2)), 0)
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA >= :data_inicial AND C.DATA_REFERENCIA < TRUNC(:data_final) + 1
           AND NOT (B.DATA_AQUISICAO IS NOT NULL AND B.DATA_AQUISICAO >= :data_inicial AND B.DATA_AQUISICAO < TRUNC(:data_final) + 1)
           AND ((NVL(C.ATIVO, 0) = 1 AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :data_inicial))
                OR (NVL(C.ATIVO, 0) = 0 AND B.DATA_BAIXA >= :data_inicial AND B.DATA_BAIXA < TRUNC(:data_final) + 1))) AS NUMBER)
         SALDO_IN_ICMS,
       P.SOM_PARC,
       V.TRIB_EXP VL_TRIB_EXP,
       V.TOTAL VL_TOTAL,
       CASE WHEN V.TOTAL > 0 THEN ROUND(V.TRIB_EXP / V.TOTAL, 4) ELSE 0 END IND_PER_SAI,
       P.SOM_PARC * CASE WHEN V.TOTAL > 0 THEN ROUND(V.TRIB_EXP / V.TOTAL, 4) ELSE 0 END ICMS_APROP,
       '0,00' SOM_ICMS_OC
  FROM (SELECT SUM(TRUNC(NVL(C.VALOR, 0), 2)) SOM_PARC
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA >= :data_inicial AND C.DATA_REFERENCIA < TRUNC(:data_final) + 1
           AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :data_inicial)
        HAVING COUNT(*) > 0) P,
       (SELECT NVL(SUM(CASE WHEN X.EXPORTACAO = 1 THEN X.VALOR_TOTAL ELSE X.TRIBUTADO END), 0) TRIB_EXP,
               NVL(SUM(X.VALOR_TOTAL), 0) TOTAL
          FROM (SELECT MAX(CASE WHEN S.CFOP BETWEEN 7000 AND 7999 THEN 1 ELSE 0 END) EXPORTACAO,
                       SUM(CASE WHEN NVL(S.VALOR_ICMS, 0) > 0 THEN NVL(S.VALOR_CONTABIL, 0) ELSE 0 END) TRIBUTADO,
                       MAX(NVL(S.VALOR_TOTAL, 0)) VALOR_TOTAL
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                 WHERE S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND NVL(S.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                   AND S.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'C800', 'D100', 'D500')
                 GROUP BY S.ID_NOTA_FISCAL) X) V
