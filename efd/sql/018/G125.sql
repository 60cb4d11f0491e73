/* Q_RegistroG125: the movements of the CIAP assets of the period, ordered by asset and installment:
   the balance at the start ("SI") or the entry in the period ("IM") with the installment
   appropriated, the write-off in the CIAP ("BA") and the write-off from the asset register ("OT").
   With :ciap_ba_na_ultima_parcela 1 (the row's BaixaCiapNaUltimaParcela: "010", the two exits of the
   CIAP of the Guia Prático 2.0.18) "BA" is the end of the appropriation, in the period of the
   asset's last installment, the forty-eighth (Lei Complementar 87/96, art. 20, § 5º), beside the
   "SI" line that appropriates it, for an asset still held; "OT" (other exits) is for an asset
   written off in the period that has an installment in it, active or not. */
SELECT 'G125' REG, X.COD_IND_BEM, X.DT_MOV, X.TIPO_MOV,
       REPLACE(TO_CHAR(X.VL_OP, 'FM9999999999999990.00'), '.', ',') VL_IMOB_ICMS_OP,
       '0,00' VL_IMOB_ICMS_ST,
       '0,00' VL_IMOB_ICMS_FRT,
       '0,00' VL_IMOB_ICMS_DIF,
       LPAD(TO_CHAR(X.NUM_PARC), 3, '0') NUM_PARC,
       REPLACE(TO_CHAR(X.VL_PARC, 'FM9999999999999990.00'), '.', ',') VL_PARC_PASS,
       X.ID_BEM,
       REPLACE(TO_CHAR(X.VL_OP, 'FM9999999999999990.00'), '.', ',') VL_OP_TEXTO
  FROM (SELECT SUBSTR(B.CODIGO_BEM, 1, 60) COD_IND_BEM,
               TO_CHAR(CASE WHEN B.DATA_AQUISICAO BETWEEN :data_inicial AND :data_final THEN B.DATA_AQUISICAO
                            ELSE :data_inicial END, 'DDMMYYYY') DT_MOV,
               CASE WHEN B.DATA_AQUISICAO BETWEEN :data_inicial AND :data_final THEN 'IM' ELSE 'SI' END TIPO_MOV,
               TRUNC(SUM(NVL(C.VALOR_ORIGINAL_CIAP, 0)), 2) VL_OP,
               NVL(C.NUMERO_PARCELA, 0) NUM_PARC,
               TRUNC(NVL(C.VALOR, 0), 2) VL_PARC,
               B.ID_BEM, 1 ORDEM
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA BETWEEN :data_inicial AND :data_final
           AND ((NVL(C.ATIVO, 0) = 1 AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= :data_inicial))
                OR (NVL(C.ATIVO, 0) = 0 AND B.DATA_BAIXA BETWEEN :data_inicial AND :data_final))
         GROUP BY B.ID_BEM, B.CODIGO_BEM, B.DATA_AQUISICAO, C.NUMERO_PARCELA, TRUNC(NVL(C.VALOR, 0), 2)
        UNION ALL
        SELECT SUBSTR(B.CODIGO_BEM, 1, 60), TO_CHAR(MIN(C.DATA_REFERENCIA), 'DDMMYYYY'), 'BA', 0, 0, 0, B.ID_BEM, 2
          FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
          JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA_REFERENCIA BETWEEN :data_inicial AND :data_final
           AND ((:ciap_ba_na_ultima_parcela = 0 AND B.DATA_BAIXA BETWEEN :data_inicial AND :data_final)
                OR (:ciap_ba_na_ultima_parcela = 1
                    AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA > :data_final)
                    AND C.NUMERO_PARCELA >= 48
                    AND C.NUMERO_PARCELA = (SELECT MAX(U.NUMERO_PARCELA) FROM OBRIX_FIS.CONTA_CORRENTE_CIAP U
                                             WHERE U.ID_BEM = B.ID_BEM)))
         GROUP BY B.ID_BEM, B.CODIGO_BEM
        UNION ALL
        SELECT SUBSTR(B.CODIGO_BEM, 1, 60), TO_CHAR(B.DATA_BAIXA, 'DDMMYYYY'), 'OT', 0, 0, 0, B.ID_BEM, 3
          FROM OBRIX_FIS.BEM B
         WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND B.DATA_BAIXA BETWEEN :data_inicial AND :data_final
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
                        WHERE C.ID_BEM = B.ID_BEM AND (NVL(C.ATIVO, 0) = 1 OR :ciap_ba_na_ultima_parcela = 1)
                          AND C.DATA_REFERENCIA BETWEEN :data_inicial AND :data_final)) X
 ORDER BY X.COD_IND_BEM, X.ORDEM, X.NUM_PARC
