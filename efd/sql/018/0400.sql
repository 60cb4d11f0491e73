/* Q_Registro0400: the operation natures (CFOPs) of the period's item lines (C170: document items
   that generate item records, with a quantity the line writes). COD_NAT is the CFOP, as C170
   names it: 0400 lists only what a written line names.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
SELECT '0400' REG,
       LPAD(TO_CHAR(X.CFOP), 4, '0') COD_NAT,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(N.DESCRICAO)), 1, 255), LPAD(TO_CHAR(X.CFOP), 4, '0')) DESCR_NAT
  FROM (SELECT DISTINCT D.CFOP
          FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
         WHERE ((D.TIPO_DOCUMENTO = 0 AND D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D500'))
             OR (D.TIPO_DOCUMENTO = 1 AND D.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')))
           AND D.GERA_ITEM = 1
           AND TRUNC(NVL(D.QUANTIDADE, 0), 3) > 0) X
  LEFT JOIN OBRIX_MAT.NATUREZA_OPERACAO N ON N.CFOP = X.CFOP
 ORDER BY X.CFOP
