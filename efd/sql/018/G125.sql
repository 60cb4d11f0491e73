/* Q_RegistroG125: the movements of the CIAP assets of the period, ordered by asset and installment:
   the balance at the start ("SI") or the entry in the period ("IM") with the installment
   appropriated; then the two exits from the CIAP, each the second line of its asset, beside the
   "SI" line that appropriates the period's installment:
   - "BA", the end of the appropriation, in the period of the asset's last installment, the
     forty-eighth (Lei Complementar 87/96, art. 20, § 5º), for an asset still held;
   - the asset's exit in the period (its write-off, DATA_BAIXA), by the document of the exit
     (SEQUENCIAL_ITEM_SAIDA): "AT" a sale, transfer or return of the asset (CFOP x551, x552, x553),
     "PE" a loss, theft or deterioration (x927), "OT" any other exit, or one without a document.
   An exit line leaves VL_IMOB_ICMS_OP to VL_PARC_PASS empty: the Guia Prático (2.0.7 on, G125
   items 1.5 and 1.6, fields 05 to 08 item 4) says they are not informed. */
SELECT 'G125' REG, X.COD_IND_BEM, X.DT_MOV, X.TIPO_MOV,
       CASE WHEN X.ORDEM = 1 THEN REPLACE(TO_CHAR(X.VL_OP, 'FM9999999999999990.00'), '.', ',') ELSE ' ' END
         VL_IMOB_ICMS_OP,
       CASE WHEN X.ORDEM = 1 THEN '0,00' ELSE ' ' END VL_IMOB_ICMS_ST,
       CASE WHEN X.ORDEM = 1 THEN '0,00' ELSE ' ' END VL_IMOB_ICMS_FRT,
       CASE WHEN X.ORDEM = 1 THEN '0,00' ELSE ' ' END VL_IMOB_ICMS_DIF,
       CASE WHEN X.ORDEM = 1 THEN LPAD(TO_CHAR(X.NUM_PARC), 3, '0') ELSE ' ' END NUM_PARC,
       CASE WHEN X.ORDEM = 1 THEN REPLACE(TO_CHAR(X.VL_PARC, 'FM9999999999999990.00'), '.', ',') ELSE ' ' END
         VL_PARC_PASS,
       X.ID_BEM,
       REPLACE(TO_CHAR(X.VL_OP, 'FM9999999999999990.00'), '.', ',') VL_OP_TEXTO
  FROM (SELECT SUBSTR(B.CODIGO_BEM, 1, 60) COD_IND_BEM,
               TO_CHAR(CASE WHEN B.DATA_AQUISICAO >= :data_inicial AND B.DATA_AQUISICAO < TRUNC(:data_final) + 1 THEN B.DATA_AQUISICAO
                            ELSE :data_inicial END, 'DDMMYYYY') DT_MOV,
               CASE WHEN B.DATA_AQUISICAO >= :data_inicial AND B.DATA_AQUISICAO < TRUNC(:data_final) + 1 THEN 'IM' ELSE 'SI' END TIPO_MOV,
               TRUNC(SUM(NVL(C.VALOR_ORIGINAL_CIAP, 0)), 2) VL_OP,
               NVL(C.NUMERO_PARCELA, 0) NUM_PARC,
               TRUNC(NVL(C.VALOR, 0), 2) VL_PARC,
               B.ID_BEM, 1 ORDEM
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA >= :data_inicial AND C.DATA_REFERENCIA < TRUNC(:data_final) + 1
           AND ((NVL(C.ATIVO, 0) = 1 AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :data_inicial))
                OR (NVL(C.ATIVO, 0) = 0 AND B.DATA_BAIXA >= :data_inicial AND B.DATA_BAIXA < TRUNC(:data_final) + 1))
         GROUP BY B.ID_BEM, B.CODIGO_BEM, B.DATA_AQUISICAO, C.NUMERO_PARCELA, TRUNC(NVL(C.VALOR, 0), 2)
        UNION ALL
        SELECT SUBSTR(B.CODIGO_BEM, 1, 60), TO_CHAR(MIN(C.DATA_REFERENCIA), 'DDMMYYYY'), 'BA', 0, 0, 0, B.ID_BEM, 2
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA >= :data_inicial AND C.DATA_REFERENCIA < TRUNC(:data_final) + 1
           AND NVL(C.ATIVO, 0) = 1
           AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= TRUNC(:data_final) + 1)
           AND C.NUMERO_PARCELA >= 48
           AND C.NUMERO_PARCELA = (SELECT MAX(U.NUMERO_PARCELA) FROM OBRIX_FIS.CONTA_CORRENTE_CIAP U
                                    WHERE U.ID_BEM = B.ID_BEM)
         GROUP BY B.ID_BEM, B.CODIGO_BEM
        UNION ALL
        SELECT SUBSTR(B.CODIGO_BEM, 1, 60), TO_CHAR(B.DATA_BAIXA, 'DDMMYYYY'),
               CASE WHEN MOD((SELECT MAX(S.CFOP) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                               WHERE S.SEQUENCIAL_ITEM_SAIDA = B.SEQUENCIAL_ITEM_SAIDA), 1000) IN (551, 552, 553)
                      THEN 'AT'
                    WHEN MOD((SELECT MAX(S.CFOP) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                               WHERE S.SEQUENCIAL_ITEM_SAIDA = B.SEQUENCIAL_ITEM_SAIDA), 1000) = 927
                      THEN 'PE'
                    ELSE 'OT' END,
               0, 0, 0, B.ID_BEM, 3
          FROM OBRIX_FIS.BEM B
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND B.DATA_BAIXA >= :data_inicial AND B.DATA_BAIXA < TRUNC(:data_final) + 1
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
                        WHERE C.ID_BEM = B.ID_BEM
                          AND C.DATA_REFERENCIA >= :data_inicial AND C.DATA_REFERENCIA < TRUNC(:data_final) + 1)) X
 ORDER BY X.COD_IND_BEM, X.ORDEM, X.NUM_PARC
