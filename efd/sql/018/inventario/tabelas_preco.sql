/* The lookup list of the price tables that are not cancelled. */
SELECT T.NUMERO_TABELA "Número Tabela", T.DESCRICAO "Descrição"
  FROM OBRIX_VEN.TABELA_PRECO T
 WHERE NVL(T.CANCELADO, 0) = 0
