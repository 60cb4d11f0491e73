/* An outgoing document of the month takes its order category and, a fiscal-printer sale, its
   terminal. */
UPDATE OBRIX_MAT.NOTA_SAIDA
   SET SEQUENCIAL_CATEGORIA_PEDIDO = :categoria, SEQUENCIAL_PDV = :pdv
 WHERE ID_NOTA_FISCAL = :id
