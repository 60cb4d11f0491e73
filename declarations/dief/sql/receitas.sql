/* The revenue codes offered by the lookup of the Anexo III editor. */
SELECT O.CODIGO "Código", O.DESCRICAO "Descrição"
  FROM OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES O
