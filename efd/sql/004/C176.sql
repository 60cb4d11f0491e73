/* Q_RegistroC176 of the first generation: the last entry of the goods of each outgoing item line
   whose note's category takes C176, for the refund of the ICMS withheld by substitution: the
   company's latest incoming note in the books, up to the exit's date, with the same material and
   an ST base, with its model (01, else 55), number, series, entry date and supplier (as 0150 lists
   it), and that item's quantity, unit value and ST base per unit. None when the goods never entered
   with ST. The exits are the run's outgoing notes (OBRIX_FIS.TEMP_EFD_NOTA: the notes of the
   companies issued or entered in the period) whose exit note names a category that takes C176,
   found before any of their items is read; the items in the order of C170 (the note's order
   NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL, then NUMERO_ITEM, ID_ITEM_NOTA), which the run
   follows in step; the line of an item C170 does not write is passed over. */
SELECT 'C176' REG,
       CASE WHEN X.MODELO = '01' THEN '01' ELSE '55' END COD_MOD_ULT_E,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(X.DOCUMENTO))) NUM_DOC_ULT_E,
       NVL(TRIM(X.SERIE), ' ') SER_ULT_E,
       X.DATA_EFD DT_ULT_E,
       TO_CHAR(X.ID_ENTIDADE) COD_PART_ULT_E,
       X.QUANTIDADE QUANT_ULT_E,
       X.VALOR_UNITARIO VL_UNIT_ULT_E,
       X.BASE_ST / X.QUANTIDADE VL_UNIT_BC_ST,
       X.NOTA_TIPO, X.NOTA_EMITENTE, X.NOTA_ENTIDADE, X.NOTA_MODELO, X.NOTA_SERIE, X.NOTA_DOCUMENTO,
       X.ID_NOTA_FISCAL, X.NUMERO_ITEM, X.ID_ITEM_NOTA
  FROM (SELECT NS.TIPO_DOCUMENTO NOTA_TIPO, NS.EMITENTE NOTA_EMITENTE, NS.ID_ENTIDADE NOTA_ENTIDADE,
               TRIM(NS.MODELO) NOTA_MODELO, NS.SERIE NOTA_SERIE, NS.DOCUMENTO NOTA_DOCUMENTO, NS.ID_NOTA_FISCAL,
               S.NUMERO_ITEM, S.ID_ITEM_NOTA,
               TRIM(E.MODELO) MODELO, E.DOCUMENTO, E.SERIE, E.DATA_EFD, E.ID_ENTIDADE, EI.QUANTIDADE,
               EI.VALOR_UNITARIO, EI.BASE_CALCULO_ICMS_ST BASE_ST,
               ROW_NUMBER() OVER (PARTITION BY S.ID_ITEM_NOTA
                                  ORDER BY E.DATA_EFD DESC, E.ID_NOTA_FISCAL DESC, EI.ID_ITEM_NOTA DESC) ORDEM
          FROM OBRIX_NFE.NOTA_FISCAL NS
          JOIN OBRIX_NFE.ITEM_NOTA S ON S.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.ITEM_NOTA EI ON EI.CODIGO_MATERIAL = S.CODIGO_MATERIAL AND EI.TIPO_DOCUMENTO = 0
          JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA E ON E.ID_NOTA_FISCAL = EI.ID_NOTA_FISCAL
         WHERE NS.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL
                                       FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                       JOIN OBRIX_MAT.NOTA_SAIDA SC ON SC.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
                                       JOIN OBRIX_VEN.CATEGORIA_PEDIDO CC
                                         ON CC.SEQUENCIAL_CATEGORIA_PEDIDO = SC.SEQUENCIAL_CATEGORIA_PEDIDO
                                      WHERE O.TIPO_DOCUMENTO = 1
                                        AND CC.EFD_REGISTROC176 = 1)
           AND E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
           AND E.LIVRO_FISCAL = 1
           AND E.COD_SIT_NOTA NOT IN ('02', '04')
           AND E.DATA_EFD < TRUNC(NS.DATA_EMISSAO) + 1
           AND NVL(EI.BASE_CALCULO_ICMS_ST, 0) > 0
           AND NVL(EI.QUANTIDADE, 0) > 0) X
 WHERE X.ORDEM = 1
 ORDER BY X.NOTA_TIPO, X.NOTA_EMITENTE, X.NOTA_ENTIDADE, X.NOTA_MODELO, X.NOTA_SERIE, X.NOTA_DOCUMENTO, X.ID_NOTA_FISCAL,
          X.NUMERO_ITEM, X.ID_ITEM_NOTA
