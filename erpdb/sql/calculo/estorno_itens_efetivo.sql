/* The ICMS group items of the effective billing of a header row: an outgoing item is one
   of them when its sales category, CFOP, destination (any when the item names none) and tax
   situation are the group item's. */
SELECT G.SEQUENCIAL_CATEGORIA_PEDIDO, G.CODIGO_NATUREZA_OPERACAO, TRIM(G.DESTINO),
       SUBSTR(LPAD(TRIM(G.CODIGO_SITUACAO_TRIBUTARIA), 3, '0'), 2, 2)
  FROM OBRIX_FIS.ESTORNO_FATURAMENTO_EFETIVO L, OBRIX_VEN.ITEM_GRUPO_ICMS G
 WHERE L.ID_PARAMETRO_LIVRO = :parametro
   AND G.SEQUENCIAL_ITEM_GRUPO_ICMS = L.SEQUENCIAL_ITEM_GRUPO_ICMS
