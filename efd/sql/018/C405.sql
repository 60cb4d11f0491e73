/* Q_RegistroC405: the Z reductions of one terminal (:sequencial_pdv) of the establishment group
   in the period. ID_REDUCAO_Z is read by the run. */
SELECT 'C405' REG,
       TO_CHAR(R.DATA, 'DDMMYYYY') DT_DOC,
       SUBSTR(TO_CHAR(R.CONTADOR_REINICIO), 1, 3) CRO,
       SUBSTR(TO_CHAR(R.CONTADOR_REDUCAO_Z), 1, 6) CRZ,
       SUBSTR(TO_CHAR(R.NUMERO_COO), 1, 6) NUM_COO_FIN,
       REPLACE(TO_CHAR(TRUNC(NVL(R.VALOR_GRANDE_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') GT_FIN,
       REPLACE(TO_CHAR(TRUNC(NVL(R.VALOR_VENDA_BRUTA, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_BRT,
       R.ID_REDUCAO_Z
  FROM OBRIX_FIS.REDUCAO_Z R
 WHERE R.SEQUENCIAL_PDV = :sequencial_pdv
   AND R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND R.DATA >= :data_inicial AND R.DATA < TRUNC(:data_final) + 1
 ORDER BY R.DATA, R.NUMERO_COO
