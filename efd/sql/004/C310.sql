/* Q_RegistroC310 of the first generation: the cancelled consumer-sale notes of one C300 line,
   those of its series (:serie) and day (:dia) within its range (:num_ini to :num_fin), of the
   run's companies, whose order category takes C310. */
SELECT 'C310' REG,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_DOC_CANC
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.TIPO_DOCUMENTO = 1
   AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
   AND TRUNC(N.DATA_EMISSAO) = :dia
   AND NVL(TRIM(N.SERIE), ' ') = :serie
   AND TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO)) BETWEEN :num_ini AND :num_fin
   AND N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC300 = 1
   AND N.EFD_REGISTROC310 = 1
   AND TRIM(N.MODELO) = '02'
   AND N.COD_SIT_NOTA = '02'
 ORDER BY TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))
