/* Q_Registro0400 of the first generation: the operation natures of the period's item lines
   (C170, OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA), each once: COD_NAT is the CFOP in four digits, as
   C170 writes it; DESCR_NAT the nature's name (the CFOP itself when the nature is not
   registered). */
SELECT '0400' REG,
       LPAD(TO_CHAR(X.CFOP), 4, '0') COD_NAT,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(MAX(O.DESCRICAO))), 1, 255), LPAD(TO_CHAR(X.CFOP), 4, '0')) DESCR_NAT
  FROM (SELECT DISTINCT I.CFOP
          FROM OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA I
         WHERE I.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND I.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
           AND I.DATA_EFD >= :data_inicial AND I.DATA_EFD < TRUNC(:data_final) + 1
           AND I.CFOP IS NOT NULL) X
  LEFT JOIN OBRIX_MAT.NATUREZA_OPERACAO O ON O.CFOP = X.CFOP
 GROUP BY X.CFOP
 ORDER BY X.CFOP
