/* Q_RegistroG130: the document of a G125 movement (:id_bem, :tipo_mov). An entry ("SI", "IM", "IA",
   "MC") names the incoming document through which the asset entered, issued by a third party
   ("1", the issuer); an exit ("AT", "PE", "OT") names the document of the exit, the establishment's
   own ("0", the purchaser), when the asset's write-off has one; the end of the appropriation ("BA")
   names none (Guia Prático, G130: the document "que acobertou a entrada ou a saída do bem"). The
   G125 row's value (:vl_op) is passed on to the item lines of G140. */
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
   AND :tipo_mov IN ('SI', 'IM', 'IA', 'MC')
   AND N.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
UNION
SELECT 'G130' REG,
       '0' IND_EMIT,
       TO_CHAR(S.ID_ENTIDADE) COD_PART,
       S.MODELO COD_MOD,
       SUBSTR(TRIM(S.SERIE), 1, 3) SERIE,
       SUBSTR(TO_CHAR(S.DOCUMENTO), 1, 9) NUM_DOC,
       S.CHAVE_ACESSO CHV_NFE_CTE,
       TO_CHAR(S.DATA_EMISSAO, 'DDMMYYYY') DT_DOC,
       ' ' NUM_DA,
       S.ID_NOTA_FISCAL,
       S.ID_ITEM_NOTA,
       B.ID_BEM,
       :vl_op VL_OP_TEXTO
  FROM OBRIX_FIS.BEM B
  JOIN OBRIX_FIS.V_NOTA_SAIDA_ICMS S ON S.SEQUENCIAL_ITEM_SAIDA = B.SEQUENCIAL_ITEM_SAIDA
 WHERE B.ID_BEM = :id_bem
   AND :tipo_mov IN ('AT', 'PE', 'OT')
   AND S.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
