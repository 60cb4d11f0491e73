/* A note paid in instalments: its form of payment "a prazo" (C100 IND_PGTO 1). */
UPDATE OBRIX_NFE.NOTA_FISCAL SET FORMA_PAGAMENTO = 1 WHERE ID_NOTA_FISCAL = :nota
