/* The contingency NF-e (model 55, issue form 2 or 5) of a company's own issue in a period, by
   series and number (a supplier's note numbers the supplier's forms, not the company's): what the runs of OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA are made of. */
SELECT SERIE,
       ID_PARAMETROS_NFE_CONTINGENCIA,
       TO_NUMBER(DOCUMENTO) NUMERO
  FROM OBRIX_NFE.NOTA_FISCAL
 WHERE CODIGO_EMPRESA = :empresa
   AND EMITENTE = 0
   AND CODIGO_FORMA_EMISSAO IN (2, 5)
   AND DATA_EMISSAO >= TRUNC(:inicio)
   AND DATA_EMISSAO < TRUNC(:fim) + 1
   AND MODELO = '55'
   AND SERIE IS NOT NULL
 ORDER BY SERIE, NUMERO
