/* Q_RegistroC120 of the first generation: the import of each incoming C100 note of model 01 whose
   category is of imports and takes C120: per import declaration (its kind and number) and drawback
   act, the PIS and COFINS paid on the import, summed over the note's items that carry them. Layout
   "002" writes the first five fields (its C120 has no drawback act). The notes are those of the run
   (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period), in the order
   of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows
   in step; the lines of a note C100 does not write are passed over. Each incoming note's import
   declaration and category are read from its entry note, before the note itself and its items. */
SELECT 'C120' REG,
       TO_CHAR(NVL(E.TIPO_DI, 0)) COD_DOC_IMP,
       NVL(SUBSTR(E.NUMERO_DI, 1, 10), ' ') NUM_DOC__IM,
       SUM(NVL(I.VALOR_PIS, 0)) PIS_IMP,
       SUM(NVL(I.VALOR_COFINS, 0)) COFINS_IMP,
       NVL(TO_CHAR(E.NUMERO_ACDRAW), ' ') NUM_ACDRAW,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = E.SEQUENCIAL_CATEGORIA_ENTRADA
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
 WHERE O.TIPO_DOCUMENTO = 0
   AND CE.IMPORTACAO = 1
   AND CE.EFD_REGISTROC120 = 1
   AND (NVL(I.VALOR_PIS, 0) > 0 OR NVL(I.VALOR_COFINS, 0) > 0)
 GROUP BY O.ORDEM, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL,
          E.TIPO_DI, E.NUMERO_DI, E.NUMERO_ACDRAW
 ORDER BY O.ORDEM
