-- A sale to another state of Mato Grosso's establishment with a presumed credit of 5 % of its base, under the
-- state's code: the benefit its FEEF is owed on.
UPDATE OBRIX_NFE.ITEM_NOTA
   SET BASE_CREDITO_PRESUMIDO = BASE_CALCULO_ICMS,
       ALIQUOTA_CREDITO_PRESUMIDO = 5,
       VALOR_CREDITO_PRESUMIDO = ROUND(BASE_CALCULO_ICMS * 0.05, 2),
       ID_HISTORICO_CRED_PRESUMIDO = 7,
       COD_AJUSTE_PRESUMIDO_APURACAO = 'MT020001'
 WHERE ID_NOTA_FISCAL = :nf
   AND CFOP IN (6101, 6107)
