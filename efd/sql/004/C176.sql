/* Q_RegistroC176 of the first generation: the last entry of the goods of each outgoing item line
   whose note's category takes C176, for the refund of the ICMS withheld by substitution: the
   company's latest incoming note in the books, up to the exit's date, with the same material and
   an ST base, with its model (01, else 55), number, series, entry date and supplier (as 0150 lists
   it), and that item's quantity, unit value and ST base per unit. None when the goods never entered
   with ST. The exits are the run's outgoing notes (OBRIX_FIS.TEMP_EFD_NOTA: the notes of the
   companies issued or entered in the period) whose exit note names a category that takes C176
   (OBRIX_FIS.V_EFD_SAIDA_CATEGORIA_PRIMEIRA), found before any of their items is read; the items in the order of C170 (the note's order
   NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL, then NUMERO_ITEM, ID_ITEM_NOTA), which the run
   follows in step; the line of an item C170 does not write is passed over. Each company's
   exit items and its entries with ST of the exits' materials are read once and sorted together
   by material and moment (an exit at the start of the day after its issue, after every entry of
   its day): the last entry is the greatest of the entries before the exit, by entry date, note
   and item (their key in one text that sorts the same way), not a search of the material's
   entries for every exit item. */
WITH S AS (SELECT NS.CODIGO_EMPRESA, NS.DATA_EMISSAO, NS.TIPO_DOCUMENTO NOTA_TIPO, NS.EMITENTE NOTA_EMITENTE,
                  NS.ID_ENTIDADE NOTA_ENTIDADE, TRIM(NS.MODELO) NOTA_MODELO, NS.SERIE NOTA_SERIE,
                  NS.DOCUMENTO NOTA_DOCUMENTO, NS.ID_NOTA_FISCAL, S.NUMERO_ITEM, S.ID_ITEM_NOTA, S.CODIGO_MATERIAL
             FROM OBRIX_NFE.NOTA_FISCAL NS
             JOIN OBRIX_NFE.ITEM_NOTA S ON S.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
            WHERE NS.ID_NOTA_FISCAL IN (SELECT C.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_SAIDA_CATEGORIA_PRIMEIRA C
                                         WHERE C.EFD_REGISTROC176 = 1)
              AND NS.DATA_EMISSAO IS NOT NULL
              AND S.CODIGO_MATERIAL IS NOT NULL),
     W AS (SELECT U.*,
                  MAX(U.CHAVE) OVER (PARTITION BY U.CODIGO_EMPRESA, U.CODIGO_MATERIAL ORDER BY U.MOMENTO, U.TIPO
                                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) ULTIMA
             FROM (SELECT S.CODIGO_EMPRESA, S.CODIGO_MATERIAL, TRUNC(S.DATA_EMISSAO) + 1 MOMENTO, 0 TIPO,
                          CAST(NULL AS VARCHAR2(42)) CHAVE, S.NOTA_TIPO, S.NOTA_EMITENTE, S.NOTA_ENTIDADE,
                          S.NOTA_MODELO, S.NOTA_SERIE, S.NOTA_DOCUMENTO, S.ID_NOTA_FISCAL, S.NUMERO_ITEM,
                          S.ID_ITEM_NOTA
                     FROM S
                   UNION ALL
                   SELECT E.CODIGO_EMPRESA, EI.CODIGO_MATERIAL, E.DATA_EFD, 1,
                          TO_CHAR(E.DATA_EFD, 'YYYYMMDDHH24MISS') || LPAD(TO_CHAR(E.ID_NOTA_FISCAL), 14, '0')
                          || LPAD(TO_CHAR(EI.ID_ITEM_NOTA), 14, '0'),
                          NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
                     FROM OBRIX_NFE.ITEM_NOTA EI
                     JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA E ON E.ID_NOTA_FISCAL = EI.ID_NOTA_FISCAL
                    WHERE EI.CODIGO_MATERIAL IN (SELECT S.CODIGO_MATERIAL FROM S)
                      AND EI.TIPO_DOCUMENTO = 0
                      AND NVL(EI.BASE_CALCULO_ICMS_ST, 0) > 0
                      AND NVL(EI.QUANTIDADE, 0) > 0
                      AND E.CODIGO_EMPRESA IN (SELECT S.CODIGO_EMPRESA FROM S)
                      AND E.LIVRO_FISCAL = 1
                      AND E.COD_SIT_NOTA NOT IN ('02', '04')
                      AND E.DATA_EFD IS NOT NULL) U)
SELECT 'C176' REG,
       CASE WHEN TRIM(E.MODELO) = '01' THEN '01' ELSE '55' END COD_MOD_ULT_E,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(E.DOCUMENTO))) NUM_DOC_ULT_E,
       NVL(TRIM(E.SERIE), ' ') SER_ULT_E,
       E.DATA_EFD DT_ULT_E,
       TO_CHAR(E.ID_ENTIDADE) COD_PART_ULT_E,
       EI.QUANTIDADE QUANT_ULT_E,
       EI.VALOR_UNITARIO VL_UNIT_ULT_E,
       EI.BASE_CALCULO_ICMS_ST / EI.QUANTIDADE VL_UNIT_BC_ST,
       W.NOTA_TIPO, W.NOTA_EMITENTE, W.NOTA_ENTIDADE, W.NOTA_MODELO, W.NOTA_SERIE, W.NOTA_DOCUMENTO,
       W.ID_NOTA_FISCAL, W.NUMERO_ITEM, W.ID_ITEM_NOTA
  FROM W
  JOIN OBRIX_NFE.ITEM_NOTA EI ON EI.ID_ITEM_NOTA = TO_NUMBER(SUBSTR(W.ULTIMA, 29))
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA E ON E.ID_NOTA_FISCAL = EI.ID_NOTA_FISCAL
 WHERE W.TIPO = 0
   AND W.ULTIMA IS NOT NULL
 ORDER BY W.NOTA_TIPO, W.NOTA_EMITENTE, W.NOTA_ENTIDADE, W.NOTA_MODELO, W.NOTA_SERIE, W.NOTA_DOCUMENTO, W.ID_NOTA_FISCAL,
          W.NUMERO_ITEM, W.ID_ITEM_NOTA
