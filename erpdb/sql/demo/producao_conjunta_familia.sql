/* The family of the milled products, with its cost order. */
INSERT INTO OBRIX_PCP.FAMILIA (CODIGO_FAMILIA, DESCRICAO, ORDEM_CUSTO)
VALUES (:familia, 'Moagem de trigo', 5)
