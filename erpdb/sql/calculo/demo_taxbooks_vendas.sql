/* The CFOPs and destinations of the sales of a company, each with its highest ICMS rate: the
   ICMS group items of its effective billing. */
SELECT TRUNC(S.CFOP), NVL(S.UF, S.UF_EMPRESA), MAX(NVL(S.ALIQUOTA_ICMS, 0))
  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
 WHERE S.CODIGO_EMPRESA = :empresa AND TRUNC(S.CFOP) IN (5101, 6101, 6107)
 GROUP BY TRUNC(S.CFOP), NVL(S.UF, S.UF_EMPRESA)
 ORDER BY 1, 2
