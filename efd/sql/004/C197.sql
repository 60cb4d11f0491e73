/* Q_RegistroC197 of the first generation: the adjustments of a note under its first book
   observation (C195 with ORDEM_OBS 1): the rate differential of its incoming items, per item, under
   the item's or its category's adjustment code, of a company whose C197 switch is on, its ICMS in
   VL_ICMS or in VL_OUTROS as the company's switch sends it (the special debit SP70000001 of the
   goods for use and consumption: Guia Prático 2.0.0 to 2.0.7, E110 field 15, "de ajustes do campo
   VL_ICMS do registro C197, se o terceiro caractere ... for igual a 7"), as the later codes' C197
   writes it. E110 DEB_ESP and E116 take the special debits among these lines
   (OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS, class "X") of the same notes. The lines come in the order of
   C195 (the notes' ORDEM, then ORDEM_OBS), which the run follows in step, a note's by code and
   item. */
SELECT 'C197' REG,
       SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10) COD_AJ,
       ' ' DESCR_COMPL_AJ,
       NVL(V.CODIGO_PRODUTO, NVL2(V.CODIGO_MATERIAL, 'M' || TO_CHAR(V.CODIGO_MATERIAL), ' ')) COD_ITEM,
       NVL(V.BASE_DIFERENCIAL_ALIQUOTA, 0) VL_BC_ICMS,
       NVL(V.DIFERENCIAL_ALIQUOTA_ICMS, 0) ALIQ_ICMS,
       DECODE(E.CONS_DIF_ALIQUOTA_C197, 'I', TRUNC(NVL(V.VALOR_ICMS_DIFERENCIAL, 0), 2), 0) VL_ICMS,
       DECODE(E.CONS_DIF_ALIQUOTA_C197, 'O', TRUNC(NVL(V.VALOR_ICMS_DIFERENCIAL, 0), 2), 0) VL_OUTROS,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL,
       B.ORDEM_OBS
  FROM OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA B
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = B.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_NOTA_ENTRADA_ICMS V ON V.ID_NOTA_FISCAL = B.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND B.DATA_EFD >= :data_inicial AND B.DATA_EFD < TRUNC(:data_final) + 1
   AND B.ORDEM_OBS = 1
   AND E.GERAR_REGISTRO_C197 = 1
   AND V.COD_SIT NOT IN ('02', '03', '04', '05')
   AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0
   AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
 ORDER BY B.ORDEM, B.ORDEM_OBS, 2, 4
