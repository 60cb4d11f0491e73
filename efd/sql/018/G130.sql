/* Q_RegistroG130: the incoming documents through which the asset of a G125 movement (:id_bem) entered,
   for the movement types that name them (:tipo_mov); the G125 row's value (:vl_op) is passed on to
   the item lines of G140. */
SELECT DISTINCT 'G130' REG,
       '1' IND_EMIT,
       TO_CHAR(N.ID_ENTIDADE) COD_PART,
       N.MODELO COD_MOD,
       SUBSTR(TRIM(N.SERIE), 1, 3) SERIE,
       SUBSTR(TO_CHAR(N.DOCUMENTO), 1, 9) NUM_DOC,
       N.CHAVE_ACESSO CHV_NFE_CTE,
       TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       ' ' NUM_DA,
       N.ID_NOTA_FISCAL,
       N.ID_ITEM_NOTA,
       B.ID_BEM,
       :vl_op VL_OP_TEXTO
  FROM OBRIX_FIS.BEM B
  JOIN OBRIX_FIS.V_NOTA_ENTRADA_ICMS N ON N.SEQUENCIAL_ITEM_ENTRADA = B.SEQUENCIAL_ITEM_ENTRADA
 WHERE B.ID_BEM = :id_bem
   AND :tipo_mov IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT')
   AND N.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
