/* Q_Registro0400: the operation natures (CFOPs) of the period's item lines (C170: document items
   that generate item records, with a quantity the line writes). COD_NAT is the CFOP, as C170
   names it: 0400 lists only what a written line names. */
SELECT '0400' REG,
       LPAD(TO_CHAR(X.CFOP), 4, '0') COD_NAT,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(N.DESCRICAO)), 1, 255), LPAD(TO_CHAR(X.CFOP), 4, '0')) DESCR_NAT
  FROM (SELECT DISTINCT D.CFOP
          FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D
         WHERE D.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND D.DATA_EFD BETWEEN :data_inicial AND :data_final
           AND ((D.TIPO_DOCUMENTO = 0 AND D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D500'))
             OR (D.TIPO_DOCUMENTO = 1 AND D.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')))
           AND D.GERA_ITEM = 1
           AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA Q
                        WHERE Q.ID_ITEM_NOTA = D.ID_ITEM_NOTA AND TRUNC(NVL(Q.QUANTIDADE, 0), 3) > 0)) X
  LEFT JOIN OBRIX_MAT.NATUREZA_OPERACAO N ON N.CFOP = X.CFOP
 ORDER BY X.CFOP
