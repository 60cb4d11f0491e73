/* The DIPAM item of the purchases from rural producers under one book parameter. */
INSERT INTO OBRIX_FIS.PARAMETRO_DIPAM (ID_PARAMETRO_DIPAM, ID_PARAMETRO_LIVRO, SEQUENCIAL_CATEGORIA_ENTRADA,
                                       CODIGO_IPM, DESCRICAO_IPM)
SELECT NVL(MAX(D.ID_PARAMETRO_DIPAM), 0) + 1, :livro,
       (SELECT MAX(C.SEQUENCIAL_CATEGORIA_ENTRADA) FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C
         WHERE C.DESCRICAO = 'Compra de produtor rural'),
       'SPDIPAM11', 'Compras de produtores rurais'
  FROM OBRIX_FIS.PARAMETRO_DIPAM D
