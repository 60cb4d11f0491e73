/* Q_Registro0400 of the first generation: the operation natures of the period's item lines
   (C170, the run's month OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM), each once: COD_NAT is the CFOP in
   four digits, as C170 writes it; DESCR_NAT the nature's name (the CFOP itself when the nature is
   not registered). */
SELECT '0400' REG,
       LPAD(TO_CHAR(X.CFOP), 4, '0') COD_NAT,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(MAX(O.DESCRICAO))), 1, 255), LPAD(TO_CHAR(X.CFOP), 4, '0')) DESCR_NAT
  FROM (SELECT DISTINCT T.CFOP
          FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM T
         WHERE T.CFOP IS NOT NULL) X
  LEFT JOIN OBRIX_MAT.NATUREZA_OPERACAO O ON O.CFOP = X.CFOP
 GROUP BY X.CFOP
 ORDER BY X.CFOP
