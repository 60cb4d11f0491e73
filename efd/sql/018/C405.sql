/* Q_RegistroC405: the Z reductions of one terminal (:sequencial_pdv) of the establishment group
   in the period. ID_REDUCAO_Z is read by the run. */
SELECT 'C405' REG,
       R.DATA DT_DOC,
       SUBSTR(TO_CHAR(R.CONTADOR_REINICIO), 1, 3) CRO,
       SUBSTR(TO_CHAR(R.CONTADOR_REDUCAO_Z), 1, 6) CRZ,
       SUBSTR(TO_CHAR(R.NUMERO_COO), 1, 6) NUM_COO_FIN,
       NVL(R.VALOR_GRANDE_TOTAL, 0) GT_FIN,
       NVL(R.VALOR_VENDA_BRUTA, 0) VL_BRT,
       R.ID_REDUCAO_Z
  FROM OBRIX_FIS.REDUCAO_Z R
 WHERE R.SEQUENCIAL_PDV = :sequencial_pdv
   AND R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND R.DATA >= :data_inicial AND R.DATA < TRUNC(:data_final) + 1
 ORDER BY R.DATA, R.NUMERO_COO
